// The APU page: the generator, the bleed valve and pressure, the N and EGT dials and the
// AVAIL and FLAP OPEN indications, every figure from the APU's run value.
#include <cstdio>

#include "gauges/displays/sd/sd_display.h"
#include "gauges/module/module.h"
#include "runtime/rounding.h"

namespace pellwick::displays {

void SdDisplay::sd_draw_apu_page(draw::Dc& dc) {
  const StateStore& s = m_.state;
  const std::int32_t r = s.APUEGT;
  char buf[kSdTextBuffer];

  centred_heading(dc, "APU");
  text(dc, -70, -70, "APU GEN", kSdWhite);
  text(dc, -25, -17, "N", kSdWhite);
  text(dc, -28, 13, "EGT", kSdWhite);
  text(dc, -25, -7, "%", kSdCyan);
  text(dc, -25, 23, "\xB0" "C", kSdCyan);

  // The generator block, while it is on line.
  if (s.APUGen) {
    dc.select_object(dc.objects().stock_object(draw::kHollowBrush));
    dc.select_object(pen(Pen::White));
    canvas_rectangle(dc, -72, -70, -23, -28);
    text(dc, -60, -60, "50", kSdGreen);
    text(dc, -60, -50, "115", kSdGreen);
    text(dc, -60, -40, "400", kSdGreen);
    text(dc, -40, -60, "%", kSdCyan);
    text(dc, -40, -50, "V", kSdCyan);
    text(dc, -40, -40, "Hz", kSdCyan);
    dc.select_object(brush(Brush::Black));
  }

  // The bleed box, the valve above it and the arrow above the valve.
  dc.select_object(pen(Pen::White));
  canvas_rectangle(dc, 23, -50, 63, -26);
  text(dc, 25, -50, "BLEED", kSdWhite);
  auto valve = [&] { canvas_ellipse(dc, 38, -65, 48, -55); };
  auto arrow = [&] { canvas_triangle(dc, {40, -68}, {46, -68}, {43, -74}); };
  auto closed_valve = [&] {
    dc.select_object(pen(Pen::Green));
    valve();
    canvas_line(dc, 43, -55, 43, -50);
    canvas_line(dc, 38, -60, 48, -60);
  };
  if (s.APUStatus >= 1) {
    std::snprintf(buf, sizeof buf, "%02d", r >> 1);
    text(dc, 25, -40, buf, kSdGreen);
    if (s.airc_apubleed) {
      dc.select_object(pen(Pen::Green));
      valve();
      canvas_line(dc, 43, -55, 43, -50);
      canvas_line(dc, 43, -65, 43, -55);
      arrow();
    } else {
      closed_valve();
    }
  } else {
    text(dc, 25, -40, "XX", kSdAmber);
    if (s.airc_apubleed) {
      dc.select_object(pen(Pen::Amber));
      valve();
      canvas_line(dc, 43, -68, 43, -50);
      arrow();
    } else {
      closed_valve();
    }
  }
  text(dc, 43, -40, "PSI", kSdCyan);

  // The separator and the N and EGT dials: N is r percent, EGT 9 r degrees.
  dc.select_object(pen(Pen::White));
  canvas_line(dc, -70, -25, 70, -25);
  dial_arc(dc, -45, 0);
  dial_arc(dc, -45, 30);
  // Each value below and right of its dial's centre, clear of the needle's root and of its
  // unit above.
  std::snprintf(buf, sizeof buf, "%03d", r);
  text(dc, -43, 2, buf, kSdGreen);
  std::snprintf(buf, sizeof buf, "%03lld", 9LL * r);
  text(dc, -43, 32, buf, kSdGreen);
  dc.select_object(pen(Pen::Green));
  canvas_rotated_line(dc, 0, 17, 225.0 + 2.0 * r, -45, 0);
  canvas_rotated_line(dc, 0, 17, 225.0 - runtime::truncate_to_int32(r * -1.5), -45, 30);

  if (s.lovh_apu_master_pos != 0) text(dc, 10, 0, "FLAP OPEN", kSdGreen);
  if (s.APUAvail) text(dc, -17, -60, "AVAIL", kSdGreen);
}

}  // namespace pellwick::displays
