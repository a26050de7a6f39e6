// The aft pedestal.
#include "gauges/panels/aped.h"

#include <cmath>

#include "gauges/frame/acdata.h"
#include "gauges/frame/conversions.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"
#include "gauges/panels/indicators.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick {

namespace {

namespace var {
// Sends the pedestal's clicks to the simulator as key events and picks the pictures of its levers
// and knobs. The parking brake and speed brake keep no position here: their pictures are read back
// from simulator variables. The flap lever and the trim knob do keep theirs, in the module's
// systems and panels data. The callbacks at the end tie each reading function to its drawn
// element.
constexpr std::int32_t parking_brake = 0x143;
constexpr std::int32_t spoilers_armed = 0x144;
constexpr std::int32_t spoiler_handle = 0x145;
constexpr std::int32_t rudder_trim = 0x313;  // radians
constexpr std::int32_t on_ground = 0x3C;
}  // namespace var

namespace event {
constexpr std::int32_t parking_brake = 0x100D8;
constexpr std::int32_t rudder_trim_left = 0x102E6, rudder_trim_right = 0x102E7;
constexpr std::int32_t spoiler_arm_toggle = 0x1013D;
constexpr std::int32_t spoiler_handle = 0x100FA;
constexpr std::int32_t flap_handle = 0x100A2;
}  // namespace event

// These values are stored as the knob's position and also serve as its picture number.
constexpr std::int32_t kKnobCentre = 0, kKnobLeft = 1, kKnobRight = 2;

// Spoiler handle values of the zones below ARM.
constexpr std::int32_t kSpoilersRetracted = 0, kSpoilersHalf = 0x2000, kSpoilers3 = 0x3000, kSpoilersFull = 0x4000;

constexpr std::int32_t kFlapsUp = 0, kFlapsFull = 4;

bool spoilers_armed(Module& m) { return m.panel.variable(var::spoilers_armed) != 0; }

// A zone below ARM: disarms armed spoilers, then sets the handle.
void speed_brake_zone(Module& m, std::int32_t handle) {
  // The arm event is a toggle, so it is sent only when the spoilers are armed; sent at any other
  // time it would arm them.
  if (spoilers_armed(m)) m.panel.send_key_event(event::spoiler_arm_toggle, 0);
  m.panel.send_key_event(event::spoiler_handle, handle);
}

bool on_ground(const Module& m) {
  // The aircraft data is preferred when present; the simulator variable is read only without it.
  if (m.acdata) return m.acdata->on_ground;
  return m.panel.variable(var::on_ground) != 0;
}

// The handle value the lever sends on reaching `position`; moving down to 1 in the air it is
// the first flap position's value rather than the detent's.
std::int32_t flap_handle_value_of(std::int32_t position, bool moving_down, bool ground) {
  switch (position) {
    // Moving from 0 to 1 in the air gives 0x4CC; the same move on the ground, or coming back from
    // 2 to 1 anywhere, gives 0x1800.
    case 1: return moving_down && !ground ? 0x4CC : 0x1800;
    case 2: return 0x2800;
    case 3: return 0x3000;
    case 4: return 0x4000;
    default: return 0;
  }
}

void flap_lever_move(Module& m, bool down) {
  std::int32_t& lever = m.systems.flap_lever_pos;
  // At either end the move stops before the sound and the event, so a refused click has no effect
  // at all.
  if (down ? lever >= kFlapsFull : lever <= kFlapsUp) return;
  lever += down ? 1 : -1;
  request_click(m, ClickSound::Loud);
  // Worked out after the lever has moved, since the value belongs to the new position. It is
  // stored first and then sent, so the module and the simulator get the same number.
  m.systems.flap_handle_value = flap_handle_value_of(lever, down, on_ground(m));
  m.panel.send_key_event(event::flap_handle, m.systems.flap_handle_value);
}

double parking_brake_image(const Module& m) { return m.panel.variable(var::parking_brake) != 0 ? 1.0 : 0.0; }
double rudder_trim_knob_image(const Module& m) { return position_image(m.panels.aped_rudder_trim_knob); }

// Armed spoilers show the armed lever; otherwise the handle's range gives the picture.
double speed_brake_image(const Module& m) {
  // Arming is tested first because it overrides whatever the handle reads.
  if (m.panel.variable(var::spoilers_armed) != 0) return 1;
  const double handle = m.panel.variable(var::spoiler_handle);
  if (handle == 0) return 0;
  // The limits are the values the click zones send: 0x2000 is 8192 and draws 2, 0x3000 is 12288
  // and draws 3, and anything above, such as 0x4000, draws 4. The tests must stay in rising order.
  if (handle <= 8192) return 2;
  if (handle <= 12288) return 3;
  return 4;
}

double flap_lever_image(const Module& m) { return position_image(m.systems.flap_lever_pos); }

}  // namespace

void aped_parking_brake_click(Module& m) { event_button(m, event::parking_brake, Power::None, ClickSound::Loud); }

void aped_rudder_trim_click(Module& m, std::uint32_t flags) {
  namespace mf = platform::fsapi::mouse_flag;
  std::int32_t& knob = m.panels.aped_rudder_trim_knob;
  if ((flags & mf::left_single) != 0) {
    knob = kKnobLeft;
    m.panel.send_key_event(event::rudder_trim_left, 0);
  } else if ((flags & mf::right_single) != 0) {
    knob = kKnobRight;
    m.panel.send_key_event(event::rudder_trim_right, 0);
  } else {
    // Any event with neither single-click flag centres the knob and sends nothing to the
    // simulator. If both flags are set, left wins.
    knob = kKnobCentre;
  }
}

void aped_speed_brake_arm_click(Module& m) {
  request_click(m, ClickSound::Loud);
  // When armed, the handle is sent to retracted before the toggle disarms. When not armed, only
  // the toggle is sent and the handle is left where it is.
  if (spoilers_armed(m)) m.panel.send_key_event(event::spoiler_handle, kSpoilersRetracted);
  m.panel.send_key_event(event::spoiler_arm_toggle, 0);
}
void aped_speed_brake_ret_click(Module& m) { speed_brake_zone(m, kSpoilersRetracted); }
void aped_speed_brake_half_click(Module& m) { speed_brake_zone(m, kSpoilersHalf); }
void aped_speed_brake_3_click(Module& m) { speed_brake_zone(m, kSpoilers3); }
void aped_speed_brake_full_click(Module& m) { speed_brake_zone(m, kSpoilersFull); }

void aped_flap_lever_up_click(Module& m) { flap_lever_move(m, false); }
void aped_flap_lever_down_click(Module& m) { flap_lever_move(m, true); }

void aped_rudder_trim_text(const Module& m, char* text, int size) {
  const double trim = m.panel.variable(var::rudder_trim);
  const double degrees = conv_rad_to_deg(trim);
  // Zero counts as right, so centred trim reads R 00.0.
  if (trim >= 0) {
    format_text(text, size, "R %04.1f", degrees);
  } else {
    // The letter carries the side, so the sign is dropped before formatting. A trim of -0.05
    // radians is about -2.86 degrees and reads L 02.9, padded with a zero to four characters.
    format_text(text, size, "L %04.1f", std::fabs(degrees));
  }
}

double aped_parking_brake_callback(platform::fsapi::ElementHeader* e) { return image_callback<&parking_brake_image>(e); }
double aped_rudder_trim_knob_callback(platform::fsapi::ElementHeader* e) {
  return image_callback<&rudder_trim_knob_image>(e);
}
double aped_rudder_trim_window_callback(platform::fsapi::ElementHeader* e) {
  // Of these callbacks only the trim window passes through the powered text wrapper; the pictures
  // are chosen without it.
  return readout_callback<&powered_text<&aped_rudder_trim_text>>(e);
}
double aped_speed_brake_callback(platform::fsapi::ElementHeader* e) { return image_callback<&speed_brake_image>(e); }
double aped_flap_lever_callback(platform::fsapi::ElementHeader* e) { return image_callback<&flap_lever_image>(e); }

}  // namespace pellwick
