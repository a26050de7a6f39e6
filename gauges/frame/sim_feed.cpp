/*
 * Turns raw simulator variables into the figures for the FMC and the guidance. Each step reads all
 * records into feed.raw, converts them into feed.values, runs the freeze detector and last fills
 * the FM_FS2K block if there is one. The records must be initialised beforehand, since the
 * conversions would otherwise work on zeros. Ground speed is computed from values stored earlier
 * in the same step, so the order of those assignments matters.
 */
#include "gauges/frame/sim_feed.h"

#include <algorithm>
#include <cmath>

#include "gauges/frame/fmc_link_blocks.h"
#include "gauges/frame/frame_state.h"
#include "gauges/frame/panel_calls.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

// The module's own factors, kept as it uses them.
constexpr double kFeetPerMetre = 3.28084;
// Not interchangeable with the factor for heights: 5 m/s gives 984.3 ft/min with this one and
// 984.252 with the other.
constexpr double kFeetPerMetreVs = 3.281;
// The second factor is 1/65536, so a reading of 16384 gives Mach 0.8.
constexpr double kMachUnits = 3.2 * 1.52587890625e-05;  // variable 0x40 is Mach x 20480
constexpr double kLatitudeUnits = 8.998430543236016e-06;
constexpr double kLongitudeUnits = 1.2789763768842566e-12;
constexpr double kTrimUnits = 46945.5587;
constexpr double kPi = 3.14159;
constexpr std::int32_t kFrozenAfter = 20;

// Index of each variable in kSimFeedVariables.
constexpr std::size_t index_of(std::int32_t id) {
  for (std::size_t i = 0; i < kSimFeedVariables.size(); ++i)
    if (kSimFeedVariables[i] == id) return i;
  // The feed looks ids up at run time, where this throws, so an id used in a conversion must also
  // stand in kSimFeedVariables.
  throw "not a feed variable";
}

// One subtraction of 360 above 180; 180 itself stays.
double fold(double degrees) { return degrees > 180.0 ? degrees - 360.0 : degrees; }

// Counts steps in a row that see the same second. The 20th sets the flag and resets the count, and
// counting then rests until the second changes, in either direction. As last_second starts at 0, a
// first reading of 0 already counts as unchanged.
void detect_freeze(SimFeedState& feed, std::int32_t second) {
  if (second != feed.last_second) {
    feed.SimFeedFrozen = false;
    feed.unchanged_seconds = 0;
  } else if (!feed.SimFeedFrozen) {
    if (++feed.unchanged_seconds >= kFrozenAfter) {
      feed.SimFeedFrozen = true;
      feed.unchanged_seconds = 0;
    }
  }
  feed.last_second = second;
}

}  // namespace

void fmc_link_init_feed_records(SimFeedState& feed) { feed.records = kSimFeedVariables; }

// Law of cosines on the wind and airspeed sides: a 50 kt head wind against 300 kt gives sqrt(2500
// + 90000 - 30000) = 250. The angle needs no folding, since the cosine repeats every turn.
float fmc_link_ground_speed(float wind_speed, float wind_direction, float tas, float true_heading) {
  const double a = (static_cast<double>(true_heading) - wind_direction) * kPi / 180.0;
  const double w = wind_speed, v = tas;
  // Never below 0 (rounding at a calm wind), so the root is a number.
  return runtime::finite_float(std::sqrt(std::max(0.0, w * w + v * v - 2.0 * w * v * std::cos(a))));
}

void fmc_link_feed_values(SimFeedState& feed, PanelCalls& panel, fmlink::FM_FS2K* fs2k) {
  for (std::size_t i = 0; i < feed.records.size(); ++i)
    feed.raw[i] = feed.records[i] != 0 ? panel.variable(feed.records[i]) : 0.0;
  // Finds a reading by id through the position in kSimFeedVariables, which holds because the
  // records are a copy of that list in the same order.
  auto var = [&feed](std::int32_t id) { return feed.raw[index_of(id)]; };
  // Drops the fraction towards zero: 59.9 becomes 59 and -2.6 becomes -2.
  auto whole = [&var](std::int32_t id) { return runtime::truncate_to_int32(var(id)); };

  SimFeedValues& v = feed.values;
  const double mach = var(0x40) * kMachUnits;
  // A reading of -0.15625 is -40 C. At Mach 0.8 the static temperature is then 233.15 / 1.128 =
  // 206.7 K, and the true airspeed 39 * 0.8 * sqrt(206.7), about 449 kt.
  const double tat = var(0x15E) * 256.0;
  // A reading below absolute zero is absurd: it gives no true airspeed rather than no number.
  const double tas = 39.0 * mach * std::sqrt(std::max(0.0, tat + 273.15) / (1.0 + 0.2 * mach * mach));
  // Summed before dividing, so each tank counts by its size in the percentage: 4000 of 8000 gives
  // 50.
  const double quantity = var(0x130) + var(0x131) + var(0x12F);
  const double capacity = var(0x124) + var(0x122) + var(0x12A);

  v.mag_var = runtime::finite_float(fold(var(0x52)));
  v.altitude = runtime::finite_float(var(0x4A));
  v.ias = runtime::finite_float(var(0x3D));
  v.mach = runtime::finite_float(mach);
  v.tat = runtime::finite_float(tat);
  v.tas = runtime::finite_float(tas);
  v.lat = runtime::finite_float(var(0x47) * kLatitudeUnits);
  // Scaled first, because fold works in degrees: 190 becomes -170.
  v.lon = runtime::finite_float(fold(var(0x48) * kLongitudeUnits));
  v.true_heading = runtime::finite_float(var(0x56));
  v.mag_heading = runtime::finite_float(var(0x51));
  // Variable 0x02 is in 1/256 metre and 0x49 in metres: 1100 less 25600 / 256 leaves 1000 m, or
  // 3280.84 ft.
  v.height_agl = runtime::finite_float((var(0x49) - var(0x02) / 256.0) * kFeetPerMetre);
  v.vertical_speed = runtime::finite_float(var(0x41) / 256.0 * kFeetPerMetreVs * 60.0);
  // Metres per second doubled: about knots, as the FMC expects it; never exactly 0.
  v.wind_speed = runtime::finite_float(2.0 * var(0x157) + 0.01);
  v.wind_direction = runtime::finite_float(var(0x158));
  v.ground_speed = fmc_link_ground_speed(v.wind_speed, v.wind_direction, v.tas, v.true_heading);
  v.pitch = runtime::finite_float(-var(0x4E));
  v.trim_units = runtime::finite_float(var(0x30F) * kTrimUnits);
  v.var_272 = runtime::finite_float(var(0x272));
  v.var_285 = runtime::finite_float(var(0x285));
  v.var_80 = whole(0x80);
  v.var_a3 = whole(0xA3);
  v.var_67 = whole(0x67);
  v.var_7b = whole(0x7B);

  const std::int32_t second = whole(0x05);
  detect_freeze(feed, second);

  // The guidance values and the freeze flag are already up to date here, so they stay current
  // without a block.
  if (fs2k == nullptr) return;
  fs2k->mag_var = v.mag_var;
  fs2k->altitude = v.altitude;
  fs2k->ground_elevation = runtime::finite_float(var(0x02) / 256.0 * kFeetPerMetre);
  fs2k->ias = v.ias;
  fs2k->tas = v.tas;
  fs2k->ground_speed = v.ground_speed;
  fs2k->mach = v.mach;
  fs2k->lat = v.lat;
  fs2k->lon = v.lon;
  // Empty tanks of no capacity read as no fuel rather than a division by zero.
  fs2k->fuel_percent = capacity != 0.0 ? runtime::finite_float(100.0 * quantity / capacity) : 0.0f;
  fs2k->fuel_weight = runtime::finite_float(quantity * var(0x132) * 0.001);
  fs2k->true_heading = v.true_heading;
  fs2k->mag_heading = v.mag_heading;
  fs2k->hour = whole(0x06);
  fs2k->minute = whole(0x07);
  fs2k->second = second;
  fs2k->height_agl = v.height_agl;
  fs2k->vertical_speed = v.vertical_speed;
  fs2k->wind_speed = v.wind_speed;
  fs2k->wind_direction = v.wind_direction;
  // The block takes the variable's own sign, opposite to values.pitch: a reading of 2.5 gives 2.5
  // here and -2.5 there.
  fs2k->pitch = runtime::finite_float(var(0x4E));
  fs2k->total_fuel_flow = runtime::finite_float((var(0xAD) + var(0x8A)) * 0.001);
  fs2k->day = whole(0x08);
  fs2k->tat = v.tat;
}

void fmc_link_feed_sim_data(FrameState& m) {
  auto& blocks = m.fmc_blocks;
  const bool mapped = blocks.view(fmlink::BlockId::FS2K).valid();
  // The block is dereferenced only when its view is valid; null makes the feed update its own
  // state alone.
  fmc_link_feed_values(m.fmc_link.feed, m.panel, mapped ? &blocks.as<fmlink::FM_FS2K>() : nullptr);
  m.fmc_link.write_back.fs2k_dirty = true;
}

}  // namespace pellwick
