#pragma once
// The simulator's key events as the gauge module sends them: each one is logged (id, value,
// time on the window system's clock) and carries out its effect on the variables, or on the
// host's controls that no variable shows (autopilot references, thrust levers, parking brake).
// An id without an effect is logged and changes nothing. The id 0x7B itself, which the
// automatic landing sends, disarms the autothrottle.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/win/system.h"
#include "sim/vars.h"

namespace simhost {

struct KeyEventRecord {
  std::int32_t id = 0;
  std::int32_t value = 0;
  platform::win::Duration time{0};
  bool operator==(const KeyEventRecord&) const = default;
};

// The test-only event that switches the simulator's altitude hold (value 1 on, 0 off); the
// gauge module never sends it.
inline constexpr std::int32_t kAltitudeHoldEvent = 0x1FF01;
// The simulator's brake key: both wheel brakes at full for the frame it is pressed in (held, the
// key repeats it).
inline constexpr std::int32_t kBrakesEvent = 0x1FF02;

// What the events set that no variable of the module shows; the aircraft model reads them.
struct Controls {
  double heading_ref = 0, altitude_ref = 0, vertical_speed_ref = 0, speed_ref = 0, mach_ref = 0;
  double throttle[2] = {0, 0};  // -4096..16383
  bool parking_brake = true;
  bool localizer_hold = false;
  bool altitude_hold = false;
  bool panel_lights = false;
  // While the speed holds set the levers (the model says so) throttle events move nothing.
  bool levers_held = false;
  double flap_target = 0;  // the flap position (0x149) the flaps move to
  int fuel_selector = 4;   // 0 off, 1 left, 2 centre, 3 right, 4 all tanks
  int start_requests[2] = {0, 0};  // start events since the model last looked
  bool brake_key = false;          // the brake key pressed since the model last looked
  bool lever_to_detent = false;    // a lever set full forward since the model last looked
  // The pilot moved a lever that the autothrottle held: it holds them no more until it engages
  // again (armed, a speed hold or TO/GA switched on).
  bool pilot_levers = false;
  bool operator==(const Controls&) const = default;
};

// Who sent a key event: the pilot (a click or drag on the panels, the simulator's own controls,
// a tool's step) or the gauge module of itself (its autothrust, its timers).
enum class EventSource : std::uint8_t { pilot, module };

// The elevator trim variable (0x30F) times this is the trim in the units of its set event.
inline constexpr double kElevatorTrimUnits = 46945.5587;
// The variable's value for a trim set by the event: multiplied back and truncated toward zero
// it gives `value` again.
double elevator_trim_of(std::int32_t value);

class KeyEvents {
 public:
  // `clock` (may be null: time 0) stamps the log.
  KeyEvents(Variables& variables, const platform::win::System* clock);

  void send(std::int32_t id, std::int32_t value, EventSource source = EventSource::pilot);
  // An event the gauge module sends: the pilot's while the module handles the pilot's hand on
  // its panels (a PilotHand stands), else the module's own.
  void send_from_module(std::int32_t id, std::int32_t value) {
    send(id, value, pilot_hands_ > 0 ? EventSource::pilot : EventSource::module);
  }
  // While one stands the module is handling the pilot's hand (a click, a drag).
  class PilotHand {
   public:
    explicit PilotHand(KeyEvents& events) : events_(events) { ++events_.pilot_hands_; }
    ~PilotHand() { --events_.pilot_hands_; }
    PilotHand(const PilotHand&) = delete;
    PilotHand& operator=(const PilotHand&) = delete;

   private:
    KeyEvents& events_;
  };
  bool has_effect(std::int32_t id) const { return effects_.count(id) != 0; }

  const std::vector<KeyEventRecord>& log() const { return log_; }
  void clear_log() { log_.clear(); }
  const Controls& controls() const { return controls_; }
  Controls& controls() { return controls_; }

 private:
  void set_flap_detent(std::size_t detent);
  Variables& vars_;
  const platform::win::System* clock_;
  std::map<std::int32_t, std::function<void(std::int32_t)>> effects_;
  std::vector<KeyEventRecord> log_;
  Controls controls_;
  int pilot_hands_ = 0;
  EventSource sending_ = EventSource::pilot;
};

}  // namespace simhost
