#pragma once
// The other aircraft around ours: a list of intruders, each flying a straight track at a
// constant speed and vertical speed on the host's clock, shown to clients as the interface's
// traffic table (96 entries of 40 bytes at 0xF080).

#include <cstdint>
#include <vector>

#include "platform/fsuipc/offset_space.h"
#include "platform/fsuipc/offsets.h"

namespace simhost {

struct Intruder {
  std::uint32_t id = 0;  // set by the list; never 0
  double lat = 0, lon = 0;          // degrees
  double altitude_ft = 0;
  double vertical_speed_fpm = 0;
  double track_deg = 0;             // true
  double speed_kt = 0;              // over the ground
};

class TrafficList {
 public:
  // The table holds this many; later ones are kept and move but are not shown.
  static constexpr std::size_t kTableEntries = platform::fsuipc::offsets::kTrafficEntries;
  static constexpr std::size_t kEntryBytes = platform::fsuipc::offsets::kTrafficEntryBytes;

  // Adds an intruder; its identifier (1, 2, ...) is returned.
  std::uint32_t add(Intruder intruder);
  void clear() { intruders_.clear(); }
  const std::vector<Intruder>& intruders() const { return intruders_; }

  // Moves every intruder on by `seconds`.
  void step(double seconds);
  // Writes the table: the first 96 intruders, the rest of the entries zero.
  void write(platform::fsuipc::OffsetSpace& offsets) const;

 private:
  std::vector<Intruder> intruders_;
  std::uint32_t next_id_ = 1;
};

}  // namespace simhost
