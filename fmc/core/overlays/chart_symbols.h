#pragma once
// The pieces of the terminal procedure chart, drawn on the chart picture in the projection of
// the last draw_terminal_chart: the symbols of the flight plan's points and of the
// procedure's fixes, the north marker, and the data box of the picked point. The marker and
// the box each take the first corner of the picture that holds no point.

#include <cstdint>
#include <string>

#include "fmc/core/overlays/chart_state.h"
#include "runtime/fixed_text.h"

namespace lunavex {

struct Fmc;

// Symbol routines: the shape around (latitude, longitude); `selected` draws yellow only when
// it is exactly -1.
void draw_route_vor_symbol(Fmc& fmc, float latitude, float longitude, bool selected);
void draw_route_intersection_symbol(Fmc& fmc, float latitude, float longitude, bool selected);
void draw_route_ndb_symbol(Fmc& fmc, float latitude, float longitude, bool selected);
void draw_route_point_symbol(Fmc& fmc, float latitude, float longitude, bool selected);
void draw_chart_vor_symbol(Fmc& fmc, float latitude, float longitude, bool selected);
void draw_chart_intersection_symbol(Fmc& fmc, float latitude, float longitude, bool selected);
void draw_chart_ndb_symbol(Fmc& fmc, float latitude, float longitude, bool selected);

// A corner box in chart coordinates.
struct ChartBox {
  double top = 0, bottom = 0, left = 0, right = 0;
};
// True when a flight-plan point or a leg of the record shown lies strictly inside the box.
bool chart_box_taken(const Fmc& fmc, const ChartBox& box);

// Draws the arrow and "NORTH" in the first free corner (top left, bottom left, top right,
// bottom right; the last when all are taken). Returns the corner used, 0 to 3.
int draw_north_marker(Fmc& fmc);

// The altitude constraint line of the data box.
std::string constraint_text(char letter, std::int32_t altitude1, std::int32_t altitude2, std::int32_t transition_altitude);

// Prints the picked point's ident, position and constraint in the first free corner of top
// right, bottom right, bottom left (never top left; bottom left when all are taken). Returns
// the corner used, or -1 when the selection names no point of the plan or the record shown.
int draw_point_data_box(Fmc& fmc);

}  // namespace lunavex
