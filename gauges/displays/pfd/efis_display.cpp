/*
 * Builds the drawing resources of an EFIS display object and runs the PFD's frame with them. Fonts
 * and text formats are made once, in the constructor, while pens and brushes are made again for
 * each frame that is drawn, so a new brightness shows from the next frame on. pfd_render passes
 * its steps to efis_frame as callbacks, and the scale is set before a layer draws. A resource that
 * cannot be made stays null instead of stopping the frame.
 */
#include "gauges/displays/pfd/efis_display.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "gauges/frame/acdata.h"
#include "platform/draw/dc.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick::displays {

namespace {

// The flag the frame clears in the element's image flags when it has drawn.
constexpr std::uint32_t kImageFlagBit31 = 0x80000000u;

// A font of the family, or of the generic sans-serif family when that one cannot be made;
// null when neither can.
std::unique_ptr<draw::GraphicsFont> make_font(const char* family, double points) {
  for (const char* name : {family, "sans-serif"}) {
    std::unique_ptr<draw::GraphicsFont> font(new (std::nothrow) draw::GraphicsFont(name, points));
    // Both the allocation and the font's own status can fail; a font with a bad status is freed as
    // the loop goes on to the next name.
    if (font && font->status() == draw::Status::Ok) return font;
  }
  return nullptr;
}

std::unique_ptr<draw::StringFormat> make_format(draw::Alignment alignment) {
  std::unique_ptr<draw::StringFormat> format(new (std::nothrow) draw::StringFormat);
  if (format) format->alignment = alignment;
  return format;
}

std::unique_ptr<draw::GraphicsPen> make_pen(draw::Argb colour) {
  std::unique_ptr<draw::GraphicsPen> pen(new (std::nothrow) draw::GraphicsPen(colour, 1.0));
  // A pen that was allocated but is unusable becomes null too, so users need to test for null
  // alone.
  if (pen && pen->status() != draw::Status::Ok) pen.reset();
  return pen;
}

std::unique_ptr<draw::SolidBrush> make_brush(draw::Argb colour) {
  std::unique_ptr<draw::SolidBrush> brush(new (std::nothrow) draw::SolidBrush);
  if (brush) brush->colour = colour;
  return brush;
}

}  // namespace

float efis_scale_for(int width, int height, int design_width, int design_height) {
  // The scale jumps here: 181 x 178 gives 0.99, while 182 x 178 gives min(1.006, 1.0) = 1.0.
  if (width == design_width && height == design_height) return 0.99f;
  const float per_width = 1.0f / static_cast<float>(design_width);
  const float per_height = 1.0f / static_cast<float>(design_height);
  return std::min(static_cast<float>(width) * per_width, static_cast<float>(height) * per_height);
}

// A null element is accepted and leaves the device context null; efis_frame replaces that context
// with the one it is given.
EfisDisplay::EfisDisplay(Module& m, platform::fsapi::ElementHeader* e)
    : module(m), element(e), dc(e != nullptr ? static_cast<draw::Dc*>(e->dc) : nullptr) {
  small_font = make_font("Arial", 7);
  medium_font = make_font("Arial", 8);
  large_font = make_font("Arial", 9);
  centre_format = make_format(draw::Alignment::Centre);
  far_format = make_format(draw::Alignment::Far);
}

EfisDisplay::~EfisDisplay() {
  far_format.reset();
  centre_format.reset();
  large_font.reset();
  medium_font.reset();
  small_font.reset();
}

draw::Argb EfisDisplay::efis_dim_argb(draw::Argb colour) const {
  const auto b = static_cast<std::uint32_t>(brightness);
  // Multiplying before dividing keeps the precision: 128 at brightness 35 is 4480 / 100 = 44.
  // Brightness must stay within 0 to 100, since 255 at 120 would give 306 and spill into the next
  // channel.
  auto channel = [&](int shift) { return (((colour >> shift) & 255u) * b / 100u) << shift; };
  return (colour & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

void EfisDisplay::pfd_create_pens_brushes() {
  white_pen = make_pen(efis_dim_argb(efis_colour::kWhite));
  colour_pen = make_pen(efis_dim_argb(efis_colour::kWhite));
  grey_brush = make_brush(efis_dim_argb(efis_colour::kGrey));
  white_brush = make_brush(efis_dim_argb(efis_colour::kWhite));
  sky_blue_brush = make_brush(efis_dim_argb(efis_colour::kSkyBlue));
  green_brush = make_brush(efis_dim_argb(efis_colour::kGreen));
  // Black needs no dimming, as zero channels stay zero at any brightness.
  black_brush = make_brush(efis_colour::kBlack);
  orange_brush = make_brush(efis_dim_argb(efis_colour::kOrange));
  red_brush = make_brush(efis_dim_argb(efis_colour::kRed));
}

void EfisDisplay::pfd_delete_pens_brushes() {
  red_brush.reset();
  orange_brush.reset();
  black_brush.reset();
  green_brush.reset();
  sky_blue_brush.reset();
  white_brush.reset();
  grey_brush.reset();
  colour_pen.reset();
  white_pen.reset();
}

void EfisDisplay::efis_set_scale(draw::Graphics& g, int design_width, int design_height, float cx, float cy) {
  const int width = element != nullptr ? element->image_width : 0;
  const int height = element != nullptr ? element->image_height : 0;
  scale = efis_scale_for(width, height, design_width, design_height);
  // This multiplies into the transform already there, so it belongs once on each new graphics
  // object: a scale of 2 applied twice would draw at 4.
  g.scale_transform(scale, scale);
  centre_x = cx;
  centre_y = cy;
}

void EfisDisplay::pfd_set_scale(draw::Graphics& g) {
  efis_set_scale(g, kPfdDesignWidth, kPfdDesignHeight, kPfdCentreX, kPfdCentreY);
}

void EfisDisplay::set_colour_pen(draw::Argb colour) {
  // Expects the full colour; one already dimmed would be dimmed again, 255 going to 229 and then
  // 206 at brightness 90.
  if (colour_pen) colour_pen->set_colour(efis_dim_argb(colour));
}

void EfisDisplay::clear_image_flag() {
  if (element != nullptr) element->image_flags &= ~kImageFlagBit31;
}

void EfisDisplay::pfd_render(draw::Dc* frame_dc) {
  efis_frame(
      frame_dc, [&](draw::Graphics& g) { pfd_set_scale(g); }, [&] { pfd_create_pens_brushes(); },
      [&](draw::Graphics& g) {
        // The layers share one graphics object, and later ones paint over earlier ones where they
        // overlap.
        pfd_draw_fma(g);
        pfd_draw_speed_tape(g);
        pfd_draw_altitude_tape(g);
        pfd_draw_heading_scale(g);
        pfd_draw_loc_scale(g);
        pfd_draw_gs_scale(g);
        pfd_draw_attitude(g);
        pfd_draw_baro_ref(g);
        pfd_draw_markers(g);
        pfd_draw_ils_info(g);
      },
      [&] { pfd_delete_pens_brushes(); });
}

double acdata_crosswind_term(const AircraftDataSnapshot& a) {
  // Written as negated comparisons so that a NaN speed also gives 0.
  if (!(a.wind_speed > 0) || !(a.tas > 0)) return 0.0;
  // Small-angle estimate with both speeds in the same unit: wind 20 at 90 degrees to the heading
  // and airspeed 120 give 20 / 2 = 10 degrees. The angle difference needs no wrapping, because the
  // sine repeats every turn.
  return std::sin((a.wind_direction - a.true_heading) * 0.017453292) * a.wind_speed / (a.tas * 0.016666668f);
}

}  // namespace pellwick::displays
