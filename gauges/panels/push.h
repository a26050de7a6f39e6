#pragma once
// The pushback panel (PUSH): four command buttons written to the simulator's pushback command
// through the module's FSUIPC link, two event buttons, and the corner that toggles its window
// (window_clicks.h). No sound, no power condition.

namespace pellwick {

struct Module;

// The commands: 0x31F4 := 0 (top), 1 (left), 2 (right), 3 (bottom, stop); push_curcmd follows.
void push_cmd0_click(Module& m);
void push_cmd1_click(Module& m);
void push_cmd2_click(Module& m);
void push_cmd3_click(Module& m);
// The upper buttons: events 0x10355 and 0x10357.
void push_event_10355_click(Module& m);
void push_event_10357_click(Module& m);

}  // namespace pellwick
