#pragma once
// The terminal procedure chart: a plan view of one SID or STAR of the origin or destination,
// with the flight plan's route over it, drawn in the square picture `term_pic` that lies over
// the CDU screen while the chart view is shown. The CDU renderer writes the header lines and
// then calls draw_terminal_chart; the help face's buttons page through the records.

#include <cstdint>
#include <string>
#include <string_view>

#include "fmc/core/overlays/chart_canvas.h"
#include "fmc/core/overlays/chart_state.h"

namespace lunavex {

struct Fmc;

// The picture's place in design units of the 508 x 768 face, and its background colour.
inline constexpr int kChartLeft = 15, kChartTop = 140, kChartSize = 478;
inline constexpr platform::draw::Colour kChartBackground = platform::draw::rgb(13, 13, 13);
// The least distance, in degrees, from the airport to the edge of the procedure's fixes that
// the scale is taken from: a procedure without legs, or with every fix on the airport, is
// drawn at this extent rather than at none.
inline constexpr double kMinChartExtent = 0.01;

// Empties the display list and shows the picture at its place over the screen.
void show_square_display(Fmc& fmc);
// Puts the picture at its place for the current screen_scale (after a resize).
void place_chart_picture(Fmc& fmc);
// Hides the picture.
void hide_chart_picture(Fmc& fmc);

// The projection of the record shown: the reference airport at the centre, the scale from
// the extent of the record's fixes around it.
ChartFrame chart_projection(const Fmc& fmc);

// Clears the picture and draws the chart of the record shown, then copies the picture onto
// the CDU picture. A chart_index that names no record leaves the picture empty.
void draw_terminal_chart(Fmc& fmc);

// The header lines the renderer writes above the chart.
std::string chart_title(const Fmc& fmc);            // "KSEA DEPARTURES"
std::string chart_procedure_line(const Fmc& fmc);   // "SUMMA1.YKM RWY - 16L"
std::string chart_counter(const Fmc& fmc);          // "SID 2 of 7"

// The chart position under a pixel of the CDU picture; false when the pixel is outside the
// picture or the chart is not shown.
bool chart_position_at(const Fmc& fmc, int x, int y, float& lon, float& lat);

namespace fmc_form {
// The pick: the left button picks the flight-plan point or leg nearest to (x, y), which are
// longitude and latitude. Any other button does nothing.
void term_pic_MouseDown(Fmc& fmc, int button, int shift, float x, float y);
// Over the chart the CDU picture's pointer is the arrow again (the face's hand does not stay).
void term_pic_MouseMove(Fmc& fmc, int button, int shift, float x, float y);
}  // namespace fmc_form

}  // namespace lunavex
