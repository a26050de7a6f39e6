#pragma once
// The system display of the SD and SDZ gauges: a display canvas of 151 x 147 design units
// showing one of eleven system pages, the one `sd_Mode` selects, above a strip with the air
// temperatures, the time and the gross weight. Each page lives in its own file and reads the
// simulator's variables and the panel state afresh at every draw.

#include <cstdint>

#include "gauges/displays/canvas/display_canvas.h"

namespace pellwick {
struct Module;
}

namespace pellwick::displays {

inline constexpr std::int32_t kSdDesignWidth = 151, kSdDesignHeight = 147;

// The page numbers `sd_Mode` takes; any other value shows no page.
enum class SdPage : std::uint32_t {
  Engine = 0, Bleed, Press, Elec, Hyd, Fuel, Apu, Cond, DoorOxy, Wheel, Fctl,
};
inline constexpr std::uint32_t kSdLastPage = 10;

class SdDisplay final : public DisplayCanvas {
 public:
  // `sd_construct`: the child element it draws into and the zoom flag (false for the SD, true
  // for the SDZ); the module gives the simulator's variables and the panel state.
  SdDisplay(Module& module, platform::fsapi::ElementHeader* element, bool zoom);
  // `sd_delete` / `sd_destruct`: the background snapshot goes with it.
  ~SdDisplay() override;

  // `sd_display_draw`: the page and the strip while both power variables are on, else the
  // black square.
  void draw(draw::Dc& dc) override;
  // `sd_clear_background`: the rectangle (-76, -76)-(76, 76) in the black brush and pen.
  void clear_background(draw::Dc& dc) override;

  void sd_draw_engine_page(draw::Dc& dc);
  void sd_draw_bleed_page(draw::Dc& dc);
  void sd_draw_press_page(draw::Dc& dc);
  void sd_draw_elec_page(draw::Dc& dc);
  void sd_draw_hyd_page(draw::Dc& dc);
  void sd_draw_fuel_page(draw::Dc& dc);
  void sd_draw_apu_page(draw::Dc& dc);
  void sd_draw_cond_page(draw::Dc& dc);
  void sd_draw_door_oxy_page(draw::Dc& dc);
  void sd_draw_wheel_page(draw::Dc& dc);
  void sd_draw_fctl_page(draw::Dc& dc);
  void sd_draw_lower_strip(draw::Dc& dc);

  // The page shown (`sd_Mode`), copied in by the gauges before each draw.
  std::int32_t page = 0;

 private:
  // The title in the first font and white, underlined to its measured width: in the top-left
  // corner, or centred on x = 0.
  void left_heading(draw::Dc& dc, const char* title);
  void centred_heading(draw::Dc& dc, const char* title);
  // A text in a colour dimmed by the brightness.
  void text(draw::Dc& dc, double x, double y, const char* s, draw::ColorRef colour);
  // Arcs of radius 15 over the upper-left half of a dial, from bearing 225 clockwise to 45.
  void dial_arc(draw::Dc& dc, double cx, double cy);
  // The arc of the ellipse in the box, counterclockwise on the screen from the radial through
  // the start point to the radial through the end point.
  void arc_counterclockwise(draw::Dc& dc, double x1, double y1, double x2, double y2, double start_x, double start_y,
                            double end_x, double end_y);
  double variable(std::int32_t id);
  // Each engine's fuel used since its reset, in green at y = -50 and the engine's x: the total
  // its reset recorded minus the tanks' `gallons_now`, at 3 kg per gallon halved between the
  // engines, never below 0 (a reset records whole gallons, so the tanks' fraction would read as
  // fuel gained).
  void fuel_used_values(draw::Dc& dc, const double (&x)[2], double gallons_now);

  Module& m_;
};

// The colours the pages name, before dimming.
inline constexpr draw::ColorRef kSdWhite = draw::colorref(255, 255, 255);
inline constexpr draw::ColorRef kSdGreen = draw::colorref(0, 192, 0);
inline constexpr draw::ColorRef kSdCyan = draw::colorref(0, 255, 255);
inline constexpr draw::ColorRef kSdAmber = draw::colorref(255, 160, 25);
inline constexpr draw::ColorRef kSdRed = draw::colorref(255, 0, 0);

// Page texts are formatted into buffers of this size; the longest is well under it.
inline constexpr std::size_t kSdTextBuffer = 32;

}  // namespace pellwick::displays
