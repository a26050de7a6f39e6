// The radio management panel.
#include "gauges/panels/rmp.h"

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"
#include "gauges/panels/indicators.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

namespace var {
// Turns clicks into a stored mode or a course event, and simulator variables into readout text.
// The mode buttons just store 0 or 1 in RMPMode; both frequency readouts and both bars read it
// afresh, so they change together. The course is not kept here: a step reads the variable and
// sends the new value as an event, and the readout shows what the variable then holds. Power is
// tested separately for clicks and for drawing.
constexpr std::int32_t com1 = 0x17, com2 = 0x366;
constexpr std::int32_t nav1_course = 0x2D;
}  // namespace var
constexpr std::int32_t kSetNav1Course = 0x100B4;

// The BCD word of the frequency the panel shows.
std::uint32_t shown_frequency(const Module& m) {
  // A mode other than 1 falls back to the first variable.
  const std::int32_t id = m.state.RMPMode == 1 ? var::com2 : var::com1;
  return static_cast<std::uint32_t>(runtime::truncate_to_int32(m.panel.variable(id)));
}

// Digit 0 is the lowest four bits: in 0x2290, digit 3 is 2 and digit 1 is 9.
int digit(std::uint32_t bcd, int n) { return static_cast<int>((bcd >> (4 * n)) & 0xF); }

double mode1_bar(const Module& m) { return single_image(m.state.RMPMode == 0); }
double mode2_bar(const Module& m) { return single_image(m.state.RMPMode == 1); }

}  // namespace

void nav1_course_step(Module& m, std::uint32_t flags, bool up, Power power) {
  // The click sounds even when power refuses the step; returning here keeps the event from being
  // sent.
  if (!power_allows(m, power, ClickSound::Quiet)) return;
  const std::int32_t by = right_button(flags) ? 10 : 1;
  std::int32_t course = runtime::truncate_to_int32(m.panel.variable(var::nav1_course));
  course += up ? by : -by;
  // One correction is enough for a course of 0 to 360, as a step is at most 10: 5 - 10 = -5
  // becomes 355, 355 + 10 = 365 becomes 5, and 1 - 1 = 0 becomes 360.
  if (course < 1) course += 360;
  if (course > 360) course -= 360;
  m.panel.send_key_event(kSetNav1Course, course);
}

void rmp_mode1_click(Module& m) { direct_set(m, m.state.RMPMode, 0, Power::Gated, ClickSound::Quiet); }
void rmp_mode2_click(Module& m) { direct_set(m, m.state.RMPMode, 1, Power::Gated, ClickSound::Quiet); }
void rmp_course_dec_click(Module& m, std::uint32_t flags) { nav1_course_step(m, flags, false, Power::Gated); }
void rmp_course_inc_click(Module& m, std::uint32_t flags) { nav1_course_step(m, flags, true, Power::Gated); }

void rmp_whole_text(const Module& m, char* text, int size) {
  if (!m.state.DCEssBus) return format_text(text, size, "%s", "");
  const std::uint32_t f = shown_frequency(m);
  // The BCD word lacks the leading 1, so the format supplies it: 0x2290 gives 122 here and .90 in
  // the other window.
  format_text(text, size, "1%01d%01d", digit(f, 3), digit(f, 2));
}

void rmp_fraction_text(const Module& m, char* text, int size) {
  if (!m.state.DCEssBus) return format_text(text, size, "%s", "");
  const std::uint32_t f = shown_frequency(m);
  format_text(text, size, ".%01d%01d", digit(f, 1), digit(f, 0));
}

void nav1_course_text(const Module& m, char* text, int size) {
  if (!m.state.DCEssBus) return format_text(text, size, "%s", "");
  format_text(text, size, "%03d", runtime::truncate_to_int32(m.panel.variable(var::nav1_course)));
}

double rmp_whole_window_callback(platform::fsapi::ElementHeader* e) { return readout_callback<&rmp_whole_text>(e); }
double rmp_fraction_window_callback(platform::fsapi::ElementHeader* e) {
  return readout_callback<&rmp_fraction_text>(e);
}
double rmp_course_window_callback(platform::fsapi::ElementHeader* e) { return readout_callback<&nav1_course_text>(e); }
double rmp_mode1_bar_callback(platform::fsapi::ElementHeader* e) { return image_callback<&powered_image<&mode1_bar>>(e); }
double rmp_mode2_bar_callback(platform::fsapi::ElementHeader* e) { return image_callback<&powered_image<&mode2_bar>>(e); }

}  // namespace pellwick
