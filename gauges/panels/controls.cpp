// The panels' control patterns and power rules.
#include "gauges/panels/controls.h"

#include <algorithm>
#include <cmath>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick {

// Turns a panel click into a changed value or a key event, once the power rule and the click sound
// have been settled. The patterns ask power_allows before they touch their value: it reads
// DCEssBus, raises the click word where the rule wants it and answers whether the control may act.
// Sounds are not played here but counted up in m.sound_requests. A selector holds its click back
// until it knows that the value moved.
void request_click(Module& m, ClickSound sound) {
  switch (sound) {
    case ClickSound::Quiet: ++m.sound_requests.click_quiet; break;
    case ClickSound::Normal: ++m.sound_requests.click; break;
    case ClickSound::Loud: ++m.sound_requests.click_loud; break;
    case ClickSound::None: break;
  }
}

bool power_allows(Module& m, Power power, ClickSound sound, bool click_now) {
  const bool powered = m.state.DCEssBus;
  // This comes before the click request, since a silent control without power must not be heard.
  if (power == Power::Silent && !powered) return false;
  // Without power a gated control still clicks, even one that clicks only when it moves.
  if (click_now || (power == Power::Gated && !powered)) request_click(m, sound);
  return power == Power::None || powered;
}

bool right_button(std::uint32_t mouse_flags) { return (mouse_flags & platform::fsapi::mouse_flag::right_single) != 0; }

void toggle(Module& m, bool& value, Power power, ClickSound sound) {
  if (power_allows(m, power, sound)) value = !value;
}

void toggle(Module& m, std::int32_t& value, Power power, ClickSound sound) {
  if (power_allows(m, power, sound)) value = 1 - value;
}

bool select(Module& m, std::int32_t& value, std::int32_t low, std::int32_t high, bool up, Power power,
            ClickSound sound) {
  // The false holds the click back, yet a gated control without power has clicked inside this
  // call; it then stops here, so no click is asked for twice.
  if (!power_allows(m, power, sound, false)) return false;
  // The clamp also brings in a value from outside the range: 5 stepped down in 0..2 becomes 4,
  // then 2, and counts as a move.
  const std::int32_t moved = std::clamp(up ? value + 1 : value - 1, low, high);
  if (moved == value) return false;
  value = moved;
  request_click(m, sound);
  return true;
}

bool select_by_button(Module& m, std::int32_t& value, std::int32_t low, std::int32_t high, std::uint32_t mouse_flags,
                      Power power, ClickSound sound) {
  return select(m, value, low, high, right_button(mouse_flags), power, sound);
}

namespace {

// One step clamped to the range, or wrapped round it: whole-number values wrap over
// high - low + 1 values (one past the top is the bottom), fractional ones over high - low
// (0.0 and 360.0 are one heading).
double stepped(double value, double by, StepRange range, double span) {
  const double next = value + by;
  if (!range.wrap) return std::clamp(next, range.low, range.high);
  // With high equal to low the fractional span is 0, and fmod by zero would give NaN.
  if (span <= 0) return range.low;
  double r = std::fmod(next - range.low, span);
  // fmod keeps the sign of its first operand: 0 stepped by -1 over a span of 360 leaves -1, and
  // adding the span makes it 359.
  if (r < 0) r += span;
  return range.low + r;
}

}  // namespace

void step(Module& m, std::int32_t& value, std::int32_t small, std::int32_t large, StepRange range,
          std::uint32_t mouse_flags, Power power, ClickSound sound) {
  if (!power_allows(m, power, sound)) return;
  const double by = right_button(mouse_flags) ? large : small;
  // Both ends are values of their own, hence the + 1: 0..359 spans 360, so 355 + 10 = 365 leaves
  // 5.
  value = static_cast<std::int32_t>(stepped(value, by, range, range.high - range.low + 1));
}

void step(Module& m, double& value, double small, double large, StepRange range, std::uint32_t mouse_flags,
          Power power, ClickSound sound) {
  if (!power_allows(m, power, sound)) return;
  value = stepped(value, right_button(mouse_flags) ? large : small, range, range.high - range.low);
}

void guarded_switch(Module& m, std::int32_t& value, std::uint32_t mouse_flags, Power power, ClickSound sound) {
  const bool right = right_button(mouse_flags);
  // A left click on a closed guard does nothing at all.
  if (!right && (value & 1) == 0) return;
  if (!power_allows(m, power, sound)) return;
  // Flipping one bit keeps the other: a right click on 3 gives 2, the guard closed with the switch
  // still on.
  value ^= right ? 1 : 2;
}

void event_button(Module& m, std::int32_t event_id, Power power, ClickSound sound) {
  if (power_allows(m, power, sound)) m.panel.send_key_event(event_id, 0);
}

void event_knob(Module& m, std::int32_t left_event, std::int32_t right_event, std::uint32_t mouse_flags, Power power,
                ClickSound sound) {
  event_button(m, right_button(mouse_flags) ? right_event : left_event, power, sound);
}

}  // namespace pellwick
