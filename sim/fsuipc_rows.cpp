// The gauge module's FSUIPC rows.
#include "sim/fsuipc_rows.h"

#include <cmath>
#include <ctime>

#include "platform/fsuipc/offsets.h"

namespace simhost {

namespace offsets = platform::fsuipc::offsets;

namespace {

// Both ranges are half-open, so a write that only partly covers the value counts, while one ending
// exactly where the value begins does not.
bool touches(const platform::fsuipc::WriteRecord& write, offsets::Offset o) {
  return write.offset < o.at + o.size && o.at < write.offset + write.bytes.size();
}

// Degrees as the attitude offsets hold them: 2^32 units per turn, unsigned.
std::uint32_t angle_word(double degrees) {
  // fmod keeps the sign, so a negative angle is moved up one turn: -90 gives -0.25, then 0.75,
  // stored as 0xC0000000.
  double turns = std::fmod(degrees / 360.0, 1.0);
  if (turns < 0) turns += 1.0;
  // A fraction just below one turn can round up to 2^32; the mask wraps that to 0.
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(turns * 4294967296.0)) & 0xFFFFFFFFu);
}

}  // namespace

FsuipcRows::FsuipcRows(Host& host, Variables& variables) : host_(host), vars_(variables) {
  host_.offsets.set(offsets::kPushbackStatus, std::int32_t{3});
  host_.after_write = [this](const platform::fsuipc::WriteRecord& write) { after_write(write); };
  put_aircraft();
}

// The callback holds `this`, so it must not outlive the object.
FsuipcRows::~FsuipcRows() { host_.after_write = nullptr; }

void FsuipcRows::put_aircraft() {
  vars_.put_position(host_.aircraft.latitude, host_.aircraft.longitude, vars_.get(var::altitude_m));
  // Without a variation model the magnetic heading is the true one.
  vars_.put_heading(host_.aircraft.heading, host_.aircraft.heading);
}

void FsuipcRows::after_write(const platform::fsuipc::WriteRecord& write) {
  if (touches(write, offsets::kPauseControl)) {
    set_paused(host_, host_.offsets.get<std::int16_t>(offsets::kPauseControl) != 0);
  }
  // put_aircraft reads host_.aircraft, not the offsets, so the variables show whatever position
  // the aircraft holds by now.
  if (touches(write, offsets::kLatitude) || touches(write, offsets::kLongitude) || touches(write, offsets::kHeading)) {
    put_aircraft();
  }
  if (touches(write, offsets::kPushbackCommand)) {
    const auto command = host_.offsets.get<std::int32_t>(offsets::kPushbackCommand);
    // Commands 0 to 2 are echoed as the status; others, such as -1 or 5, give 3.
    host_.offsets.set(offsets::kPushbackStatus, command >= 0 && command <= 2 ? command : std::int32_t{3});
  }
}

void FsuipcRows::frame() {
  inputs_.elevator = host_.offsets.get<std::int16_t>(offsets::kElevatorInput);
  inputs_.aileron = host_.offsets.get<std::int16_t>(offsets::kAileronInput);
  // Cleared only after being read, so an input lasts one frame unless it is written again.
  host_.offsets.set(offsets::kElevatorInput, std::int16_t{0});
  host_.offsets.set(offsets::kAileronInput, std::int16_t{0});

  run_clock(host_);
  const std::time_t seconds = std::chrono::system_clock::to_time_t(host_.clock);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  vars_.set(var::hour, utc.tm_hour);
  vars_.set(var::minute, utc.tm_min);
  vars_.set(var::second, utc.tm_sec);
  // tm_yday counts from 0, so 1 January becomes day 1.
  vars_.set(var::day, utc.tm_yday + 1);

  host_.offsets.set(offsets::kPitch, angle_word(vars_.get(var::pitch)));
  host_.offsets.set(offsets::kBank, angle_word(vars_.get(0x4F)));
}

}  // namespace simhost
