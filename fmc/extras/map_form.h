#pragma once
// The route map window "Map View": the flight plan on a plain latitude and longitude map,
// either as the program holds it (the internal view) or as the gauge module flies it from the
// shared flight-plan block, with the aircraft, redrawn every second (the file-map view). A
// list names the route points; choosing one highlights it on the map. Dragging a rectangle
// with the left button zooms into it; "Reset Map View" frames the route again. The window
// changes no plan and writes no block.
//
// Nothing in the program opens it: show_map_form makes and shows it, or brings it to the front.

#include <cstdint>
#include <string>
#include <string_view>

#include "fmc/extras/map_form_state.h"
#include "platform/draw/draw.h"

namespace lunavex {

struct Fmc;

// Makes and shows the window, framing the route; an open window is brought to the front (and
// framed afresh when another window of the program was active).
void show_map_form(Fmc& fmc);
// Unloads the window: it is destroyed with its timer and pictures.
void close_map_form(Fmc& fmc);
bool map_form_open(const Fmc& fmc);

// A point's list entry and map label: the ident cut or filled to five characters, " - ", and
// the altitude as five digits ("ABC   - 05000").
std::string map_point_label(std::string_view ident, std::int32_t altitude_feet);

// Where a control lies in the window's client area, in pixels at the desktop's twips per
// pixel when the window was made (the map: its picture).
platform::draw::Rect map_control_rect(const Fmc& fmc, MapControl control);

// The pixel of the map picture at a map position (x longitude, y latitude) in the scale of the
// window now, as a position of the window's client area.
int map_window_x(const Fmc& fmc, double lon);
int map_window_y(const Fmc& fmc, double lat);

namespace map_form {

// Events of the window, as the forms runtime raises them.
void Form_Activate(Fmc& fmc);
void Command1_Click(Fmc& fmc);
void List1_Click(Fmc& fmc);
void Option1_Click(Fmc& fmc);
void Option2_Click(Fmc& fmc);
// Mouse events on the map: button (1 left), shift bits, and the position in map units.
void map_MouseDown(Fmc& fmc, int button, int shift, float x, float y);
void map_MouseMove(Fmc& fmc, int button, int shift, float x, float y);
void map_MouseUp(Fmc& fmc, int button, int shift, float x, float y);
void Timer1_Timer(Fmc& fmc);

// The drawings: the internal view, the file-map view, the holds and the FIX INFO fix.
void draw_route(Fmc& fmc);
void draw_shared_route(Fmc& fmc);
void draw_holds(Fmc& fmc);
void draw_fix_info(Fmc& fmc);

}  // namespace map_form

}  // namespace lunavex
