#pragma once
// The options panel (AOPT): six text lines, the first five showing an option of the options
// file with a click area at the right end that toggles it, the sixth resetting the fuel used.
// Every click clicks quietly and acts only with DC ESS power. A line's text is written only
// with power (the sixth only while Callouts is on too); otherwise it keeps what it last showed.

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

void aopt_fbw_click(Module& m);
void aopt_center_help_click(Module& m);
void aopt_callouts_click(Module& m);
// Also writes FM_Panel `nav1` and `nav2` (1 when Autotune is now on, 0 when off), when the
// block is mapped.
void aopt_autotune_click(Module& m);
void aopt_cold_dark_click(Module& m);
void aopt_reset_fuel_used_click(Module& m);

// Line `line` (1..6) written into `text` as the panel writes it; left untouched when the line
// is not written now.
void aopt_line_text(const Module& m, int line, char* text, int size);

template <int Line>
double aopt_line_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
