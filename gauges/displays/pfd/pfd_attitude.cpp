// The PFD's attitude indicator: sky and ground with the horizon and the pitch ladder, moved by
// the pitch and turned by the bank inside a round window with straight sides; the bank
// pointer and sideslip index; the radio altitude; on the ground the side-stick order; the
// flight director bars; the aircraft symbol; the windshear warning; and the bank scale.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "gauges/displays/pfd/efis_display.h"
#include "gauges/displays/pfd/efis_painter.h"
#include "gauges/module/module.h"
#include "link/blocks.h"
#include "runtime/rounding.h"

namespace pellwick::displays {

namespace {

using draw::CombineMode;
using draw::Point;

// Units per degree of pitch, for the horizon and the ladder.
constexpr float kPitchScale = 2.0588236f;
// The ground proximity alert code of the windshear warning.
constexpr std::int32_t kWindshearAlert = 8;

// What the layer reads, once per frame.
struct AttitudeInputs {
  float pitch = 0, bank = 0;  // degrees
  bool on_ground = false;
  float sideslip = 0;
  float radio_height = 0;            // ft
  std::int32_t decision_height = 0;  // ft
  float stick_pitch = 0, stick_roll = 0;  // degrees
  bool director_on = false;
  float director_roll_error = 0;     // degrees
  std::int32_t director_pitch = 0;   // degrees, whole
  std::int32_t alert_code = 0;
};

AttitudeInputs read_inputs(Module& m) {
  AttitudeInputs in;
  if (const AircraftDataSnapshot* a = m.acdata.get()) {
    in.pitch = a->pitch;
    in.bank = a->bank;
    in.on_ground = a->on_ground;
    in.sideslip = a->slip_ball;
    in.radio_height = a->radio_height;
    in.decision_height = a->decision_height;
    in.stick_pitch = a->elevator_deflection;
    in.stick_roll = a->aileron_deflection;
    in.director_on = a->fd_active;
    in.director_roll_error = a->fd_bank_error;
  }
  const platform::ipc::BlockView& view = m.fmc_blocks.view(fmlink::BlockId::Change);
  if (view.valid()) in.director_pitch = runtime::truncate_to_int32(m.fmc_blocks.as<fmlink::FM_Change>().FltDir_Vertical);
  in.alert_code = m.systems.gpws_alert_code;
  return in;
}

// A flight director bar's offset: the angle brought into -180..180 by whole turns, then held
// to -40..40; NaN (drawn nowhere) for one that is not a finite number.
float director_offset(float degrees) {
  return static_cast<float>(std::clamp(within_half_turn(degrees), -40.0, 40.0));
}

// A pitch limit mark on each side: two short lines 1 unit above and below y, from `inner` to
// `outer` units out.
void limit_marks(const Painter& p, const draw::GraphicsPen* pen, double y, double inner, double outer) {
  for (const double dy : {-1.0, 1.0}) {
    p.line(pen, -outer, y + dy, -inner, y + dy);
    p.line(pen, inner, y + dy, outer, y + dy);
  }
}

}  // namespace

void EfisDisplay::pfd_draw_attitude(draw::Graphics& g) {
  const AttitudeInputs in = read_inputs(module);
  const Painter p{g};
  const draw::StringFormat no_format{};
  draw::GraphicsPen* pen = colour_pen.get();
  auto set_pen = [&](draw::Argb colour, double width) {
    set_colour_pen(colour);
    if (pen != nullptr) pen->set_width(width);
  };
  const draw::SolidBrush ground{efis_dim_argb(efis_colour::kGround)};
  const draw::SolidBrush yellow{efis_dim_argb(efis_colour::kYellow)};
  const draw::SolidBrush red{efis_dim_argb(efis_colour::kRed)};
  const float cx = centre_x, cy = centre_y;
  const draw::GraphicsState entry = g.save();

  // 1. The window: the circle intersected with the rectangle, cleared to sky.
  draw::GraphicsPath circle, side_cut;
  circle.add_ellipse(cx - 55, cy - 50, 100, 100);
  side_cut.add_rectangle(cx - 50, cy - 51, 90, 102);
  auto clip_to_window = [&] {
    g.set_clip(circle, CombineMode::Replace);
    g.set_clip(side_cut, CombineMode::Intersect);
  };
  clip_to_window();
  g.clear(efis_dim_argb(efis_colour::kSkyBlue));

  // 2. The turned frame: origin at the attitude's centre, turned by the bank. Leaving it goes
  // back to the state saved before it, never by turning the other way.
  draw::GraphicsState unturned = g.save();
  auto turn = [&] {
    g.translate_transform(cx - 5, cy);
    g.rotate_transform(in.bank);
  };
  auto unturn = [&] {
    g.restore(unturned);
    unturned = g.save();
  };
  turn();

  // 3. Ground and horizon.
  const float h = in.pitch * -kPitchScale;
  g.fill_rectangle(ground, -200, h, 400, 200);
  p.line(white_pen.get(), -200, h, 200, h);
  for (const double x : {-30.0, -10.0, 10.0, 30.0}) p.line(white_pen.get(), x, h, x, h + 3);

  // 4, 5. The pitch ladder in tenths of a degree; on the ground nothing at or below the
  // horizon.
  set_pen(efis_colour::kGreen, 1);
  for (int i = -900; i <= 900; i += 5) {
    if (i == 0 || (in.on_ground && i <= 0)) continue;
    const float y = h - static_cast<float>(i) * 0.1f * kPitchScale;
    if (i % 100 == 0) {
      p.line(white_pen.get(), -10, y, 10, y);
      const Number label(std::abs(i / 10));
      // The figures stand a little clear of the rung's ends.
      p.text(label.text, small_font.get(), Point{-27, y - 5}, &no_format, white_brush.get());
      p.text(label.text, small_font.get(), Point{12, y - 5}, &no_format, white_brush.get());
      if (i == 300) limit_marks(p, pen, y, 12, 15);
    } else if (i % 50 == 0) {
      p.line(white_pen.get(), -5, y, 5, y);
      if (i == -150) limit_marks(p, pen, y, 7, 10);
    } else if (i % 25 == 0) {
      p.line(white_pen.get(), -2.5, y, 2.5, y);
    }
  }

  // 6. The top band, clipped in the turned frame, hides the ladder under it.
  draw::GraphicsPath top_band, bottom_band;
  top_band.add_rectangle(-50, -51, 100, 17);
  bottom_band.add_rectangle(-50, 35, 100, 17);
  unturn();
  clip_to_window();
  turn();
  g.set_clip(top_band, CombineMode::Intersect);
  g.clear(efis_dim_argb(efis_colour::kSkyBlue));
  p.line(white_pen.get(), -50, -35, 50, -35);

  // 7. Bank pointer and sideslip index.
  set_pen(efis_colour::kYellow, 1.5);
  p.polygon(pen, {{0, -50}, {-5, -45}, {5, -45}});
  const float s = in.sideslip * 0.1f;
  p.polygon(pen, {{s - 5, -45}, {s - 8, -42}, {s + 8, -42}, {s + 5, -45}});
  set_pen(efis_colour::kYellow, 1);

  // 8. The bottom band in ground colour.
  unturn();
  g.reset_clip();
  clip_to_window();
  turn();
  g.set_clip(bottom_band, CombineMode::Intersect);
  g.clear(ground.colour);
  if (!in.on_ground) p.line(white_pen.get(), -50, 35, 50, 35);

  // 9. Radio altitude: small and green from 400 ft, large and yellow down to the decision
  // height plus 100 ft, large and green below 400 ft otherwise.
  const std::int32_t r = in.on_ground ? 0 : runtime::truncate_to_int32(in.radio_height);
  const Number radio(r);
  if (r >= 400 && r < 2500) p.text(radio.text, small_font.get(), Point{0, 36}, centre_format.get(), green_brush.get());
  if (r <= static_cast<std::int64_t>(in.decision_height) + 100) {
    p.text(radio.text, large_font.get(), Point{0, 36}, centre_format.get(), &yellow);
  } else if (r < 400) {
    p.text(radio.text, large_font.get(), Point{0, 36}, centre_format.get(), green_brush.get());
  }

  // 10. Back to the attitude frame, not turned, without a clip.
  g.restore(unturned);
  g.reset_clip();
  g.translate_transform(cx - 5, cy);
  const draw::GraphicsState level = g.save();

  // 11. On the ground: the corner brackets and the side-stick order.
  if (in.on_ground) {
    const draw::GraphicsPen* white = white_pen.get();
    for (const double sx : {-1.0, 1.0}) {
      for (const double sy : {-1.0, 1.0}) {
        p.line(white, sx * 30, sy * 30, sx * 25, sy * 30);
        p.line(white, sx * 30, sy * 30, sx * 30, sy * 25);
      }
    }
    const float x = std::clamp(in.stick_roll * 1.3f, -25.0f, 25.0f);
    const float y = std::clamp(in.stick_pitch * -1.3f, -25.0f, 25.0f);
    for (const float sx : {-1.0f, 1.0f}) {
      for (const float sy : {-1.0f, 1.0f}) {
        p.line(white, x + sx * 4, y + sy * 2, x + sx * 2, y + sy * 2);
        p.line(white, x + sx * 2, y + sy * 2, x + sx * 2, y + sy * 4);
      }
    }
  }

  // 12. The flight director bars.
  if (in.director_on) {
    set_pen(efis_colour::kGreen, 2);
    const float roll = director_offset(-in.director_roll_error);
    p.line(pen, roll, -30, roll, 30);
    const float pitch = director_offset(static_cast<float>(in.director_pitch) + in.pitch);
    p.line(pen, -30, pitch, 30, pitch);
    set_pen(efis_colour::kGreen, 1);
  }

  // 13. The aircraft symbol: the square and the two wings, black inside a yellow outline.
  set_pen(efis_colour::kYellow, 1);
  if (black_brush) g.fill_rectangle(*black_brush, -2, -2, 4, 4);
  if (pen != nullptr) g.draw_rectangle(*pen, -2, -2, 4, 4);
  for (const float side : {-1.0f, 1.0f}) {
    const auto wing = {Point{side * 43, -2}, Point{side * 20, -2}, Point{side * 20, 7},
                       Point{side * 24, 7},  Point{side * 24, 2},  Point{side * 43, 2}};
    p.fill_polygon(black_brush.get(), wing);
    p.polygon(pen, wing);
  }

  // 14. Windshear.
  if (in.alert_code == kWindshearAlert) {
    p.text("WIND", medium_font.get(), Point{-42, -25}, &no_format, &red);
    p.text("SHEAR", medium_font.get(), Point{-42, -15}, &no_format, &red);
  }

  // 15. The bank scale: the arc over the top with its ticks (turned one after the other), the
  // yellow marks at 45 degrees, the green pairs at 60 and the fixed bank index.
  if (white_pen) {
    white_pen->set_width(1.5);
    g.draw_arc(*white_pen, -50, -50, 100, 100, -120, 60);
    const struct {
      double turn, length;
    } ticks[] = {{-30, 57}, {10, 55}, {10, 55}, {20, 55}, {10, 55}, {10, 57}};
    for (const auto& t : ticks) {
      g.rotate_transform(t.turn);
      g.draw_line(*white_pen, 0, -50, 0, -t.length);
    }
    white_pen->set_width(1);
    g.restore(level);
  }
  set_pen(efis_colour::kYellow, 1.5);
  for (const double a : {45.0, -45.0}) p.turned(a, [&] { p.line(pen, 0, -50, 0, -53); });
  set_pen(efis_colour::kGreen, 1.5);
  p.turned(-60, [&] {
    p.line(pen, -2, -50, -2, -53);
    p.line(pen, 0, -50, 0, -53);
  });
  p.turned(60, [&] {
    p.line(pen, 0, -50, 0, -53);
    p.line(pen, 2, -50, 2, -53);
  });
  set_pen(efis_colour::kYellow, 1.5);
  p.polygon(pen, {{0, -50}, {5, -55}, {-5, -55}});
  set_pen(efis_colour::kYellow, 1);

  // 16. The transform and clip the layer found.
  g.restore(entry);
}

}  // namespace pellwick::displays
