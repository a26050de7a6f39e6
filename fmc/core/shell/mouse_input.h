#pragma once
// Mouse input on the CDU picture: the key under the pointer (the key rectangles of
// mouse_list.fmc at the current scale), its pressed image, the key action, the double-click
// repeat, the BRT and DIM hold, the three buttons of the help and chart faces, the window drag
// past RequiredMouseMove, the edge resize, the pointer shape and the context menu.
//
// The window system delivers a double click as down, up, click, double click, up: the second
// press arrives only as the double click, which repeats the last character key.

#include <cstdint>

#include "platform/win/system.h"

namespace lunavex {

struct Fmc;
struct CduKeyRecord;

// Whether a record of the key file can be used: its rectangle and its pressed image's place lie
// on the 508 x 768 face, the rectangle has a size, its name is printable text and its pressed
// image is "Null" or a plain file name (letters, digits, '_' and '-'). Any other record (a
// damaged key file) is inert: no press, key or pointer shape finds it.
bool usable_cdu_key(const CduKeyRecord& key);

// Index of the first usable key record whose rectangle (design units times screen_scale, edges
// included) holds the picture pixel (x, y); -1 when none does.
int cdu_key_at(const Fmc& fmc, float x, float y);
// The pointer the picture shows at (x, y): sizing near an edge, a hand over a key or over a
// button of the help face (help_face.h, which also handles the presses there).
platform::win::PointerShape pointer_shape_at(const Fmc& fmc, float x, float y);

// Gives the picture's mouse handlers to the window the CDU is shown in.
void connect_mouse_input(Fmc& fmc, platform::win::WindowHandlers& handlers);

namespace fmc_form {
// button: down/up the button concerned (1 left, 2 right), move the buttons held; shift: the
// Shift, Ctrl and Alt bits; x, y: picture pixels.
void BGpicture_MouseDown(Fmc& fmc, int button, int shift, float x, float y);
void BGpicture_MouseMove(Fmc& fmc, int button, int shift, float x, float y);
void BGpicture_MouseUp(Fmc& fmc, int button, int shift, float x, float y);
void BGpicture_Click(Fmc& fmc);
void BGpicture_DblClick(Fmc& fmc);
}  // namespace fmc_form

}  // namespace lunavex
