#pragma once
// The two actions by which the program changes the simulated aircraft through the simulator's
// inter-process interface (fmc.os.fsuipc): moving it to the selected gate, and pausing the
// simulator at the top of descent.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lunavex {

struct Fmc;

// What the simulator actions need of the program around them: its scratchpad and its speaker.
// It stays an interface because the two callers differ: a page's action saves whatever the
// scratchpad holds before its message (as reject does), the cycle's notice saves only a user's
// text, never another message; and the beep of each jump step has no sound of the program yet,
// so the tests count the beeps here.
class SimActionServices {
 public:
  virtual ~SimActionServices() = default;
  // The standard rejection: the scratchpad's text is saved as the user's and `message` shown.
  virtual void show_message(std::string_view message) = 0;
  // The scratchpad's text now.
  virtual std::string scratchpad() const = 0;
  // Puts the saved user's text back into the scratchpad.
  virtual void restore_scratchpad() = 0;
  virtual void beep() = 0;
};

// The simulator's words for a gate position: the high 32 bits of latitude and longitude and
// the heading. Empty when the position cannot be sent (not a number, latitude beyond the
// poles, or a longitude or heading that does not fit its word even after the fold).
struct GateJumpWords {
  std::int32_t latitude_high;
  std::int32_t longitude_high;
  std::int32_t heading;
  bool operator==(const GateJumpWords&) const = default;
};
std::optional<GateJumpWords> gate_jump_words(float latitude, float longitude, float heading);

// Moves the aircraft to the selected gate: latitude, longitude, slew on, heading, slew off,
// each written and processed alone. A step that fails shows the message box "Failed"
// (through fmc.os.win) and the next follows;
// each that succeeds beeps. When the link cannot be opened the scratchpad shows
// "UNABLE GATE JUMP". The link stays open.
void gate_jump(Fmc& fmc, SimActionServices& services);

// Answers the gauge module's top-of-descent notice (incoming FM_Panel descent_warning 1) with
// 2, warns when the MCP altitude still equals the cruise altitude, and pauses the simulator
// when Pause_At_TOD is 1. Called by the update
// cycle on each tick in which the simulator clock advances.
void update_check_for_tod_warning(Fmc& fmc, SimActionServices& services);

}  // namespace lunavex
