// The pilot's keys and game controller.
#include "sim/pilot_controls.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "platform/fsuipc/offsets.h"
#include "platform/win/scan_codes.h"
#include "sim/host.h"
#include "sim/key_events.h"
#include "sim/model.h"
#include "sim/vars.h"

namespace simhost {

namespace {

namespace scan = platform::win::scan;
namespace shift_bit = platform::win::shift_bit;
namespace button = platform::win::controller_button;
namespace offsets = platform::fsuipc::offsets;
using A = PilotAction;

// Keypad 8, 2, 4 and 6 in the set-1 numbering.
constexpr int kKeypad8 = 72, kKeypad2 = 80, kKeypad4 = 75, kKeypad6 = 77;
constexpr int kF2 = scan::f1 + 1, kF3 = scan::f1 + 2, kF4 = scan::f1 + 3, kF6 = scan::f1 + 5, kF7 = scan::f1 + 6;
constexpr int kG = 34, kH = 35, kX = 45;

constexpr PilotKey kKeys[] = {
    {scan::up, 0, A::PitchDown, "Up, keypad 8", "stick forward (nose down)"},
    {kKeypad8, 0, A::PitchDown, "", ""},
    {scan::down, 0, A::PitchUp, "Down, keypad 2", "stick back (nose up)"},
    {kKeypad2, 0, A::PitchUp, "", ""},
    {scan::left, 0, A::RollLeft, "Left, keypad 4", "stick left (roll left)"},
    {kKeypad4, 0, A::RollLeft, "", ""},
    {scan::right, 0, A::RollRight, "Right, keypad 6", "stick right (roll right)"},
    {kKeypad6, 0, A::RollRight, "", ""},
    {scan::z, 0, A::RudderLeft, "Z, keypad 0", "left rudder (steers the nosewheel below 30 kt)"},
    {scan::keypad_0, 0, A::RudderLeft, "", ""},
    {kX, 0, A::RudderRight, "X, keypad Enter", "right rudder"},
    {scan::keypad_enter, 0, A::RudderRight, "", ""},
    {scan::full_stop, shift_bit::ctrl, A::ParkingBrake, "Ctrl+.", "parking brake set or released"},
    {scan::full_stop, 0, A::Brakes, ".", "wheel brakes, both"},
    {scan::f11, 0, A::LeftBrake, "F11", "left wheel brake"},
    {scan::f12, 0, A::RightBrake, "F12", "right wheel brake"},
    {scan::f1, 0, A::ThrustIdle, "F1", "thrust levers to idle"},
    {kF2, 0, A::ThrustDown, "F2", "thrust levers back (into reverse on the ground)"},
    {kF3, 0, A::ThrustUp, "F3", "thrust levers forward"},
    {kF4, 0, A::ThrustFull, "F4", "thrust levers full forward (the take-off detent)"},
    {kF6, 0, A::FlapsUp, "F6", "flap lever one position up"},
    {kF7, 0, A::FlapsDown, "F7", "flap lever one position down"},
    {kG, 0, A::Gear, "G", "gear lever up or down"},
    {scan::slash, shift_bit::shift, A::SpoilersArm, "Shift+/", "ground spoilers armed or disarmed"},
    {scan::slash, 0, A::SpeedBrake, "/", "speed brake out (full) or in"},
    {kH, 0, A::Help, "H", "this list shown or hidden"},
};

// Event ids of the panels' levers (the simulator's key events).
constexpr std::int32_t kEventParkingBrake = 0x100D8, kEventGearToggle = 0x10022, kEventFlapHandle = 0x100A2;
constexpr std::int32_t kEventSpoilerHandle = 0x100FA, kEventSpoilerArm = 0x1013D;
constexpr std::int32_t kEventThrottle[2] = {0x1011C, 0x1011D};
constexpr std::int32_t kVarOnGround = 0x3C, kVarSpoilersArmed = 0x144, kVarSpoilerHandle = 0x145;
constexpr double kLeverAtIdle = 0, kLeverReverse = -4096;
constexpr std::int32_t kSpoilersFull = 0x4000;

// The flap lever's positions 0..4 as the simulator's handle detents (fifths) stand for them,
// and the handle value each position sends: the aft pedestal's lever, whose first position
// sends the first flap entry's value when moved down in the air.
constexpr int kLeverOfDetent[6] = {0, 1, 1, 2, 3, 4};
std::int32_t flap_handle_value(int position, bool moving_down, bool on_ground) {
  constexpr std::int32_t values[5] = {0, 0x1800, 0x2800, 0x3000, 0x4000};
  if (position == 1 && moving_down && !on_ground) return 0x4CC;
  return values[std::clamp(position, 0, 4)];
}

std::uint32_t bit(A a) { return 1u << static_cast<int>(a); }

// Moves `value` toward `target` by at most `step`.
double toward(double value, double target, double step) {
  return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

// A held pair of keys: toward the stop of the one held (nothing when both are), else back.
double held_axis(double value, bool minus, bool plus, double seconds) {
  if (minus != plus) return toward(value, plus ? 1.0 : -1.0, kStickRate * seconds);
  return toward(value, 0.0, kCentreRate * seconds);
}

double dead_band(double v) { return std::fabs(v) < kControllerDeadBand ? 0.0 : v; }

std::int16_t axis_word(double v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 16383)); }

}  // namespace

std::span<const PilotKey> pilot_keys() { return kKeys; }

std::optional<PilotAction> pilot_action_of(int scan_code, int shift) {
  // The key with the most of the modifiers held that it asks for: Ctrl+. before ".".
  const PilotKey* best = nullptr;
  for (const PilotKey& k : kKeys) {
    if (k.scan_code != scan_code || (shift & k.shift) != k.shift) continue;
    if (best == nullptr || std::popcount(static_cast<unsigned>(k.shift)) > std::popcount(static_cast<unsigned>(best->shift)))
      best = &k;
  }
  if (best == nullptr) return std::nullopt;
  return best->action;
}

std::string pilot_keys_text() {
  std::string text = "The pilot's keys (in simhost's windows, while the keyboard does not type into the CDU):\n";
  for (const PilotKey& k : kKeys) {
    if (k.key[0] == '\0') continue;
    std::string key = k.key;
    key.resize(std::max<std::size_t>(key.size(), 18), ' ');
    text += "  " + key + k.what + "\n";
  }
  text +=
      "A held stick or rudder key moves it at a steady rate and its release centres it; a held thrust key\n"
      "moves both levers at a steady rate.\n"
      "A game controller (joystick or gamepad): left stick pitch and roll, right stick across the rudder,\n"
      "right stick forward and back the thrust levers, the triggers the left and right wheel brakes,\n"
      "A both brakes, B the parking brake, Y the gear, the pad's up and down the flap lever.\n";
  return text;
}

bool PilotControls::key_down(int scan_code, int shift) {
  const auto action = pilot_action_of(scan_code, shift);
  if (!action) return false;
  bool& down = held_[static_cast<int>(*action)];
  if (!down) pressed_ |= bit(*action);  // a repeat of a held key acts once
  down = true;
  return true;
}

bool PilotControls::key_up(int scan_code, int shift) {
  // A key let go lets go of every action it stands for, whatever modifiers are held now.
  bool any = false;
  for (const PilotKey& k : kKeys)
    if (k.scan_code == scan_code) held_[static_cast<int>(k.action)] = false, any = true;
  (void)shift;
  return any;
}

void PilotControls::release_all() {
  for (bool& h : held_) h = false;
}

void PilotControls::move_levers(Host& host, KeyEvents& events, double by) {
  const bool on_ground = host.vars.get(kVarOnGround) != 0.0;
  const double lowest = on_ground ? kLeverReverse : kLeverAtIdle;
  const Controls& c = events.controls();
  for (int lever = 0; lever < 2; ++lever) {
    // A lever in reverse in the air comes back no further than idle.
    const double from = c.throttle[lever];
    const double to = std::clamp(from + by, std::min(lowest, from), kLeverFull);
    if (to != from) events.send(kEventThrottle[lever], static_cast<std::int32_t>(std::lround(to)));
  }
}

void PilotControls::act(Host& host, KeyEvents& events, PilotAction action) {
  const Variables& v = host.vars;
  const bool on_ground = v.get(kVarOnGround) != 0.0;
  switch (action) {
    case A::ParkingBrake: events.send(kEventParkingBrake, 0); break;
    case A::Gear: events.send(kEventGearToggle, 0); break;
    case A::ThrustIdle:
      for (int lever = 0; lever < 2; ++lever) events.send(kEventThrottle[lever], 0);
      break;
    case A::ThrustFull:
      for (int lever = 0; lever < 2; ++lever) events.send(kEventThrottle[lever], static_cast<std::int32_t>(kLeverFull));
      break;
    case A::FlapsUp:
    case A::FlapsDown: {
      const int detent = std::clamp(static_cast<int>(std::lround(v.get(var::flap_handle) * 5.0 / 16384.0)), 0, 5);
      const bool down = action == A::FlapsDown;
      const int position = kLeverOfDetent[detent] + (down ? 1 : -1);
      if (position < 0 || position > 4) break;
      events.send(kEventFlapHandle, flap_handle_value(position, down, on_ground));
      break;
    }
    case A::SpeedBrake:
      // Out to full from anywhere else, in from full; armed spoilers are disarmed first, as the
      // lever is taken out of ARM.
      if (v.get(kVarSpoilersArmed) != 0.0) events.send(kEventSpoilerArm, 0);
      events.send(kEventSpoilerHandle, v.get(kVarSpoilerHandle) >= kSpoilersFull ? 0 : kSpoilersFull);
      break;
    case A::SpoilersArm:
      if (v.get(kVarSpoilersArmed) == 0.0) events.send(kEventSpoilerHandle, 0);
      events.send(kEventSpoilerArm, 0);
      break;
    case A::Help:
      if (on_help) on_help();
      break;
    default: break;
  }
}

void PilotControls::controller_frame(Host& host, KeyEvents& events, double seconds,
                                     const platform::win::ControllerState& c, PilotState& moved) {
  // The sticks add to the keys' controls; y counts down, so a stick pulled back pulls the nose up.
  moved.elevator += dead_band(c.left_y);
  moved.aileron += dead_band(c.left_x);
  moved.rudder += dead_band(c.right_x);
  moved.left_brake = std::max(moved.left_brake, c.left_trigger);
  moved.right_brake = std::max(moved.right_brake, c.right_trigger);
  const bool both = (c.buttons & (1u << button::a)) != 0;
  if (both) moved.left_brake = moved.right_brake = 1.0;
  // The right stick forward advances the levers, back retards them, at a rate by how far it is
  // pushed: a sprung stick leaves them where they are when let go.
  if (const double thrust = dead_band(-c.right_y); thrust != 0.0)
    move_levers(host, events, thrust * kLeverRate * kLeverFull * seconds);
  // Buttons act once a press.
  const std::uint32_t pressed = c.buttons & ~controller_buttons_;
  controller_buttons_ = c.buttons;
  const std::pair<int, PilotAction> once[] = {{button::b, A::ParkingBrake},
                                              {button::y, A::Gear},
                                              {button::dpad_up, A::FlapsUp},
                                              {button::dpad_down, A::FlapsDown}};
  for (const auto& [b, action] : once)
    if ((pressed & (1u << b)) != 0) act(host, events, action);
}

void PilotControls::frame(Host& host, KeyEvents& events, double seconds,
                          const std::optional<platform::win::ControllerState>& controller) {
  // The keys' controls move at their rates.
  state_.elevator = held_axis(state_.elevator, held(A::PitchDown), held(A::PitchUp), seconds);
  state_.aileron = held_axis(state_.aileron, held(A::RollLeft), held(A::RollRight), seconds);
  state_.rudder = held_axis(state_.rudder, held(A::RudderLeft), held(A::RudderRight), seconds);
  const auto brake = [&](double value, bool on) { return on ? toward(value, 1.0, kBrakeRate * seconds) : 0.0; };
  state_.left_brake = brake(state_.left_brake, held(A::Brakes) || held(A::LeftBrake));
  state_.right_brake = brake(state_.right_brake, held(A::Brakes) || held(A::RightBrake));

  const std::uint32_t pressed = pressed_;
  pressed_ = 0;
  for (int a = 0; a < kPilotActions; ++a)
    if ((pressed & (1u << a)) != 0) act(host, events, static_cast<PilotAction>(a));
  if (held(A::ThrustUp) != held(A::ThrustDown))
    move_levers(host, events, (held(A::ThrustUp) ? 1.0 : -1.0) * kLeverRate * kLeverFull * seconds);

  PilotState moved = state_;
  if (controller) controller_frame(host, events, seconds, *controller, moved);
  moved.elevator = std::clamp(moved.elevator, -1.0, 1.0);
  moved.aileron = std::clamp(moved.aileron, -1.0, 1.0);
  moved.rudder = std::clamp(moved.rudder, -1.0, 1.0);

  // What moved reaches the axes; a pilot who moves nothing leaves them to other programs.
  if (written_ == moved) return;
  const std::array<std::pair<platform::fsuipc::offsets::Offset, double>, 7> axes = {{
      {offsets::kElevatorAxis, moved.elevator},
      {offsets::kElevatorInput, moved.elevator},
      {offsets::kAileronAxis, moved.aileron},
      {offsets::kAileronInput, moved.aileron},
      {offsets::kRudderInput, moved.rudder},
      {offsets::kLeftBrake, moved.left_brake},
      {offsets::kRightBrake, moved.right_brake},
  }};
  for (const auto& [offset, value] : axes) host.offsets.set(offset.at, axis_word(value));
  written_ = moved;
}

void pilot_frame(Host& host, KeyEvents& events) {
  host.pilot.frame(host, events, kModelStep, host.win.game_controller());
}

}  // namespace simhost
