/*
 * Moves a list of other aircraft by dead reckoning and packs them into the byte table clients
 * read. step advances the stored positions in place; clients see the result only after the next
 * write.
 */
#include "sim/traffic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "aero/earth.h"
#include "platform/fsuipc/offsets.h"

namespace simhost {

std::uint32_t TrafficList::add(Intruder intruder) {
  // Replaces any id the caller set; clear leaves the counter alone, so ids are not reused after
  // it.
  intruder.id = next_id_++;
  intruders_.push_back(intruder);
  return intruder.id;
}

void TrafficList::step(double seconds) {
  for (Intruder& i : intruders_) {
    // Knots times hours give nautical miles: 360 kt for 10 s is 1 NM.
    const aero::LatLon at = aero::destination({i.lat, i.lon}, i.track_deg, i.speed_kt * seconds / 3600.0);
    i.lat = at.lat;
    i.lon = at.lon;
    i.altitude_ft += i.vertical_speed_fpm * seconds / 60.0;
  }
}

void TrafficList::write(platform::fsuipc::OffsetSpace& offsets) const {
  namespace o = platform::fsuipc::offsets;
  std::array<std::uint8_t, kTableEntries * kEntryBytes> table{};
  const std::size_t shown = std::min(intruders_.size(), kTableEntries);
  for (std::size_t n = 0; n < shown; ++n) {
    const Intruder& i = intruders_[n];
    std::uint8_t* entry = table.data() + n * kEntryBytes;
    const float lat = static_cast<float>(i.lat), lon = static_cast<float>(i.lon),
                altitude = static_cast<float>(i.altitude_ft);
    const double fpm = std::isfinite(i.vertical_speed_fpm) ? i.vertical_speed_fpm : 0.0;
    // Clamped first because converting an out-of-range double to int16 is undefined.
    const auto vertical = static_cast<std::int16_t>(std::clamp(std::trunc(fpm), -32768.0, 32767.0));
    std::memcpy(entry + o::kTrafficId, &i.id, sizeof i.id);
    std::memcpy(entry + o::kTrafficLatitude, &lat, sizeof lat);
    std::memcpy(entry + o::kTrafficLongitude, &lon, sizeof lon);
    std::memcpy(entry + o::kTrafficAltitude, &altitude, sizeof altitude);
    std::memcpy(entry + o::kTrafficVerticalSpeed, &vertical, sizeof vertical);
  }
  // Writing the whole zero-filled table also wipes entries of intruders since cleared.
  offsets.write(o::kTrafficTable.at, table);
}

}  // namespace simhost
