#pragma once
// The pilot's controls in simhost's window, as a desktop simulator takes them: keys for the
// stick, the rudder pedals, the wheel brakes, the parking brake, the thrust levers, the flaps,
// the gear and the speed brake, and a game controller (joystick or gamepad) through SDL's
// game-controller interface when one is plugged in.
//
// A held stick, rudder or brake key moves its control at a steady rate toward its stop, and
// its release brings it back (the stick and the pedals to the centre, the brakes off); a held
// thrust key moves both levers at a steady rate. The other keys act once a press. The stick,
// pedals and brakes reach the aircraft as the simulator's control axes (the FSUIPC offsets a
// joystick gives), the rest as the key events the panels' levers send, so a key does what the
// same control on the panel does. A control is written only when the pilot moves it, so that a
// program that sets the same axes through FSUIPC keeps them while the pilot leaves them alone.
//
// Keys come only from simhost's windows, after the FMC program's keyboard hook: while the
// keyboard types into the CDU (Scroll Lock on, the CDU shown) every key is the CDU's and none
// reaches these controls.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/win/system.h"

namespace simhost {

struct Host;
class KeyEvents;

enum class PilotAction {
  PitchDown, PitchUp, RollLeft, RollRight, RudderLeft, RudderRight,
  Brakes, LeftBrake, RightBrake, ParkingBrake,
  ThrustIdle, ThrustDown, ThrustUp, ThrustFull,
  FlapsUp, FlapsDown, Gear, SpeedBrake, SpoilersArm, Help,
};
inline constexpr int kPilotActions = static_cast<int>(PilotAction::Help) + 1;

struct PilotKey {
  int scan_code;   // platform/win/scan_codes.h
  int shift;       // shift_bit bits that must be held (others may be too)
  PilotAction action;
  const char* key;   // the key's name as the help shows it
  const char* what;  // what it does
};
// Every key, in the order the help lists them.
std::span<const PilotKey> pilot_keys();
// The pilot's action of a key (with its modifiers); nothing for another key.
std::optional<PilotAction> pilot_action_of(int scan_code, int shift);
// The keys and the game controller's mapping as lines of text (simhost --help and the keys
// window).
std::string pilot_keys_text();

// Rates: shares of full travel a second.
inline constexpr double kStickRate = 1.0;   // a held stick or rudder key
inline constexpr double kCentreRate = 3.0;  // back to the centre once let go
inline constexpr double kBrakeRate = 4.0;   // a held brake key
inline constexpr double kLeverRate = 0.25;  // a held thrust key: idle to full in 4 s
// A controller's stick within this of the centre counts as centred.
inline constexpr double kControllerDeadBand = 0.08;

// Where the pilot's controls stand: -1..1 (nose up, roll right, yaw right positive), the brakes
// 0..1.
struct PilotState {
  double elevator = 0, aileron = 0, rudder = 0;
  double left_brake = 0, right_brake = 0;
  bool operator==(const PilotState&) const = default;
};

class PilotControls {
 public:
  // A key of simhost's windows went down (a repeat of a held key included) or up; false for a
  // key that is not the pilot's.
  bool key_down(int scan_code, int shift);
  bool key_up(int scan_code, int shift);
  // Every key let go (the window lost the keyboard).
  void release_all();

  // One frame of `seconds`: the held keys and the controller move the controls, the actions
  // pressed since the last frame are carried out (the help's through on_help), and what moved
  // is written to the host's axes.
  void frame(Host& host, KeyEvents& events, double seconds, const std::optional<platform::win::ControllerState>& controller);
  const PilotState& state() const { return state_; }
  // The help key was pressed.
  std::function<void()> on_help;

 private:
  void act(Host& host, KeyEvents& events, PilotAction action);
  void move_levers(Host& host, KeyEvents& events, double by);
  void controller_frame(Host& host, KeyEvents& events, double seconds, const platform::win::ControllerState& c,
                        PilotState& moved);
  bool held(PilotAction a) const { return held_[static_cast<int>(a)]; }

  bool held_[kPilotActions] = {};
  std::uint32_t pressed_ = 0;  // one bit an action pressed since the last frame
  PilotState state_;
  PilotState written_;  // what the axes were last given (nothing written before the pilot moves)
  std::uint32_t controller_buttons_ = 0;
};

// One frame of the host's pilot: its keys and the window system's game controller.
void pilot_frame(Host& host, KeyEvents& events);

}  // namespace simhost
