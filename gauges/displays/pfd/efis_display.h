#pragma once
// The drawing object of the primary flight display and the navigation display, and the PFD's
// frame. The object keeps what the gauge sets before each frame (brightness, off state), the
// element it draws into, the frame's scale and design centre, three fonts and two text
// alignments that live as long as it does, and the pens and brushes that live for one frame.
// The ND's object is the same with two more brushes and two ND values.
//
// Every layer draws in design units (the PFD's picture is 181 x 178 with its centre at
// (90.5, 89.0)) on a graphics object made for the frame, and leaves the world transform, the
// clip and the colour pen's width as it found them; the colour pen's colour is each layer's
// to set.

#include <cstdint>
#include <memory>

#include "platform/draw/graphics.h"

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {
struct AircraftDataSnapshot;
struct Module;
}

namespace pellwick::displays {

namespace draw = platform::draw;

struct Painter;

// The PFD's design picture.
inline constexpr int kPfdDesignWidth = 181, kPfdDesignHeight = 178;
inline constexpr float kPfdCentreX = 90.5f, kPfdCentreY = 89.0f;
// The ND's.
inline constexpr int kNdDesignWidth = 178, kNdDesignHeight = 177;
inline constexpr float kNdCentreX = 89.0f, kNdCentreY = 88.5f;

// The frame's fixed colours, dimmed by the brightness when a pen or brush is made of them.
namespace efis_colour {
inline constexpr draw::Argb kGrey = 0xFF808080u, kWhite = 0xFFFFFFFFu, kSkyBlue = 0xFF00BFFFu,
                            kGreen = 0xFF7CFC00u, kBlack = 0xFF000000u, kOrange = 0xFFFFA500u,
                            kRed = 0xFFFF0000u, kMagenta = 0xFFFF00FFu, kYellow = 0xFFFFFF00u,
                            kGround = 0xFFB8860Bu, kCyan = 0xFF00FFFFu, kNdGrey = 0xFFA9A9A9u;
}  // namespace efis_colour

struct EfisDisplay {
  // `efis_construct`: stores the element and its device context and makes the small, medium
  // and large fonts ("Arial" 7, 8 and 9 points; the generic sans-serif family when Arial
  // cannot be made) and the centre and far formats, in that order. The module gives the
  // snapshot, the state and the shared blocks the layers read.
  EfisDisplay(Module& module, platform::fsapi::ElementHeader* element);
  // `efis_destroy`: the far format, the centre format, then the large, medium and small fonts.
  ~EfisDisplay();
  EfisDisplay(const EfisDisplay&) = delete;
  EfisDisplay& operator=(const EfisDisplay&) = delete;

  // The colour with red, green and blue each times the brightness / 100, truncated; alpha
  // kept.
  draw::Argb efis_dim_argb(draw::Argb colour) const;

  // The white and colour pens, then the grey, white, sky-blue, green, black, orange and red
  // brushes, each colour but black dimmed. A pen or brush that cannot be made stays null and
  // what it would draw is left out.
  void pfd_create_pens_brushes();
  // The brushes from red back to grey, then the colour pen, then the white pen.
  void pfd_delete_pens_brushes();
  // The world scale of the element's image against the design picture (0.99 at exactly
  // 181 x 178), prepended to the graphics object's transform; the centre set to (90.5, 89.0).
  void pfd_set_scale(draw::Graphics& g);
  // One PFD frame on the device context: cleared to black, the ten layers in their order
  // unless the display is off, and bit 31 of the element's image flags cleared in every case.
  void pfd_render(draw::Dc* dc);

  // The PFD's layers, in the frame's order.
  void pfd_draw_fma(draw::Graphics& g);
  void pfd_draw_speed_tape(draw::Graphics& g);
  void pfd_draw_altitude_tape(draw::Graphics& g);
  void pfd_draw_heading_scale(draw::Graphics& g);
  void pfd_draw_loc_scale(draw::Graphics& g);
  void pfd_draw_gs_scale(draw::Graphics& g);
  void pfd_draw_attitude(draw::Graphics& g);
  void pfd_draw_baro_ref(draw::Graphics& g);
  void pfd_draw_markers(draw::Graphics& g);
  void pfd_draw_ils_info(draw::Graphics& g);

  // One frame on the device context: a graphics object on it, scaled by `set_scale`, cleared
  // to black, smoothed; then, unless the display is off, the pens and brushes made, the
  // content drawn and the pens and brushes deleted; in every case bit 31 of the element's
  // image flags cleared. A frame is a few hundred small figures: smoothed by area, each
  // costs a small part of what Cairo takes to set one up.
  template <class SetScale, class Make, class Content, class Delete>
  void efis_frame(draw::Dc* frame_dc, SetScale set_scale, Make make, Content content, Delete remove) {
    dc = frame_dc;
    if (dc != nullptr) {
      draw::Graphics g(*dc);
      g.set_area_smoothing(true);
      set_scale(g);
      g.clear(efis_colour::kBlack);
      g.set_smoothing_mode(draw::SmoothingMode::HighQuality);
      g.set_text_rendering_hint(draw::TextRenderingHint::AntiAlias);
      if (!off) {
        make();
        content(g);
        remove();
      }
    }
    clear_image_flag();
  }
  // Gives the colour pen the colour, dimmed (nothing without the pen).
  void set_colour_pen(draw::Argb colour);
  // Clears bit 31 of the element's image flags, leaving the others.
  void clear_image_flag();
  // The world scale of the element's image against a design picture, prepended to the
  // transform, and the design centre.
  void efis_set_scale(draw::Graphics& g, int design_width, int design_height, float cx, float cy);

  Module& module;
  std::int32_t brightness = 0;  // percent, set by the gauge before each frame
  bool off = false;             // set by the gauge: the frame is black
  platform::fsapi::ElementHeader* element;  // not owned
  draw::Dc* dc;                             // the element's, not owned
  float scale = 1.0f;                       // design units to pixels
  float centre_x = 0.0f, centre_y = 0.0f;   // the design centre

  std::unique_ptr<draw::GraphicsFont> small_font, medium_font, large_font;
  std::unique_ptr<draw::StringFormat> centre_format, far_format;

  // Made at the start of each frame and deleted at its end.
  std::unique_ptr<draw::GraphicsPen> white_pen, colour_pen;
  std::unique_ptr<draw::SolidBrush> grey_brush, white_brush, sky_blue_brush, green_brush, black_brush,
      orange_brush, red_brush;
};

// The ND's object: the EFIS object followed by its own brushes and values, with the ND's
// frame and its two mode renderers (the navigation display's folder).
struct NdDisplay : EfisDisplay {
  NdDisplay(Module& module, platform::fsapi::ElementHeader* element) : EfisDisplay(module, element) {}

  // The PFD's pens and brushes, then the magenta and yellow brushes.
  void nd_create_pens_brushes();
  // The yellow and magenta brushes, then the PFD's in their order.
  void nd_delete_pens_brushes();
  // As the PFD's, against the ND's 178 x 177 with the centre at (89.0, 88.5).
  void nd_set_scale(draw::Graphics& g);
  // One ND frame on the device context: cleared to black, the rose (modes 0 to 2) or the arc
  // (mode 3) unless the display is off, and bit 31 of the element's image flags cleared in
  // every case.
  void nd_render(draw::Dc* dc);
  // Whether the selected mode is one the ND draws (the rose's three and the arc).
  bool nd_draws_its_mode() const;
  // The compass rose about (cx, cy + 8): ROSE ILS, ROSE VOR and ROSE NAV.
  void nd_render_rose(draw::Graphics& g);
  // The 110 degree arc ahead of the aircraft, about (cx, cy + 60).
  void nd_render_arc(draw::Graphics& g);
  // The range selected on the EFIS control panel in NM (40 for a knob position it does not
  // have), halved on request.
  double nd_range_nm(bool halve) const;

  // The track diamond `diamond` units up, turned by the drift, and the selected-heading mark
  // on the scale of `scale_radius`, as the rose and the arc draw them.
  void draw_track_and_selected_heading(const Painter& p, const AircraftDataSnapshot& a, double diamond,
                                       double scale_radius);

  // The ND's layers.
  void nd_draw_map(draw::Graphics& g);
  void nd_draw_flight_plan(draw::Graphics& g);
  void nd_draw_waypoint_info(draw::Graphics& g);
  void nd_draw_nav1_block(draw::Graphics& g);
  void nd_draw_nav2_block(draw::Graphics& g);
  void nd_draw_speeds_wind(draw::Graphics& g);
  void nd_draw_chrono(draw::Graphics& g);
  void nd_draw_traffic(draw::Graphics& g);
  // The traffic layer's calls alone, as drawing it would raise them, for a frame the ND is
  // not drawn in.
  void nd_traffic_calls();

  // A map or route label: drawn whole or not at all. It must stand wholly inside the picture's
  // scale (the rose's ring, the arc's disc above the aircraft's level) and clear of the aircraft
  // symbol at the origin, so that no ident is cut at the ring or piled on the symbol.
  void nd_label(draw::Graphics& g, std::string_view text, draw::Point at, const draw::SolidBrush* brush);
  struct LabelRoom {
    double radius = 0, lowest = 0;  // the scale's radius and the lowest y a label may reach
  };
  LabelRoom label_room;  // set by the rose and the arc before their layers draw

  std::unique_ptr<draw::SolidBrush> magenta_brush, yellow_brush;  // per frame
  float heading_reference = 0.0f;  // degrees: the true heading with TRU, else the magnetic
  std::int32_t loaded_tile = 0;    // the map tile loaded last; 0 for none
  bool drawn_since_update = false;  // a frame drawn since the gauge's last post-update
};

// The scale of an element image of `width` x `height` pixels against a design picture: 0.99
// at exactly the design size, else the smaller of the two ratios (32-bit floats).
float efis_scale_for(int width, int height, int design_width, int design_height);

// The drift angle in degrees, which the ND's track diamond and the PFD's track mark are turned
// by: sin(wind direction - true heading) x wind speed / (true airspeed x 0.016666668); 0
// without wind, and 0 while the true airspeed is 0 or below (no drift can be worked out from it).
double acdata_crosswind_term(const AircraftDataSnapshot& snapshot);

}  // namespace pellwick::displays
