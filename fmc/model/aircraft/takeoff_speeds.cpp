/*
 * Turns the origin's elevation, the OAT and the gross weight into take-off speeds, and the
 * temperatures and rating into N1 values. Both speed paths go through table_speeds:
 * look_up_takeoff_speeds writes its result into the flight data as proposals, while get_v2_plus_20
 * only sends values to the gauge module. Only the latter tests takeoff_speeds_known itself, so a
 * caller of the former has to make sure the OAT and weight are entered.
 */
#include "fmc/model/aircraft/takeoff_speeds.h"

#include <algorithm>
#include <cstddef>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/periodic.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/thrust_model.h"
#include "link/protocol.h"
#include "runtime/rounding.h"

namespace lunavex {
namespace {

using runtime::Bool16;
using runtime::kFalse16;

// The take-off speeds of the tables for the origin's altitude, the OAT and the gross weight.
const TakeoffSpeeds& table_speeds(const Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  const double elevation = static_cast<double>(data.takeoff_elev_offset) + fmc.route.flight_plan.origin.elevation;
  // One band per 1000 ft, with the ends open: 5400 ft falls in band 5, anything below 1000 ft in
  // band 0 and anything from 9000 ft up in band 9.
  const auto altitude_band = static_cast<std::size_t>(std::clamp(runtime::floor_whole(elevation / 1000), 0.0, 9.0));
  // One band per 5 degrees: 17 gives 3, temperatures below zero share band 0 and those from 65 up
  // share band 13.
  const auto temperature_band =
      static_cast<std::size_t>(std::clamp(runtime::truncate_toward_zero(data.oat / 5.0), 0.0, 13.0));
  const std::int16_t region = fmc.navdb.takeoff_regions[altitude_band][temperature_band];
  // A band boundary belongs to the lighter band.
  const float gw = data.gw;
  const std::size_t column = gw <= 99 ? 5 : gw <= 110 ? 4 : gw <= 125 ? 3 : gw <= 132 ? 2 : gw <= 143 ? 1 : 0;
  return fmc.navdb.takeoff_speeds.at(static_cast<std::size_t>(std::clamp<std::int16_t>(region, 0, 5)))[column];
}

// One proposed speed: a changed proposal replaces the speed and waits for confirmation; an
// unchanged one leaves the speed as it stands, typed in or confirmed.
void propose(std::int16_t proposal, std::int16_t& speed, std::int16_t& last_proposal, Bool16& entered) {
  // The test is against the last proposal, not the speed. With 141 proposed and 138 typed in, 138
  // stands until the tables give something other than 141.
  if (proposal != last_proposal) {
    speed = proposal;
    entered = kFalse16;
  }
  last_proposal = proposal;
}

}  // namespace

bool takeoff_speeds_known(const Fmc& fmc) {
  const auto& flags = fmc.perf.entry_flags;
  return flags.oat_entered != 0 && flags.gw_entered != 0;
}

void look_up_takeoff_speeds(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  auto& flags = fmc.perf.entry_flags;
  const TakeoffSpeeds& table = table_speeds(fmc);
  propose(table.v1_speed, data.v1, data.v1_calc, flags.v1_entered);
  propose(table.vr_speed, data.vr, data.vr_calc, flags.vr_entered);
  propose(table.v2_speed, data.v2, data.v2_calc, flags.v2_entered);
}

void update_takeoff_n1(Fmc& fmc, std::int16_t rating) {
  auto& data = fmc.perf.flight_data;
  const bool sel = fmc.perf.entry_flags.sel_entered != 0;
  const float altitude = fmc.core.link.sim_state.altitude;
  // A SEL TEMP at or below the OAT gets no assumed-temperature reduction; the other branch still
  // uses it as the temperature.
  if (sel && data.sel > data.oat) {
    data.to_n1 = takeoff_n1_assumed_temp(data.oat, data.sel, altitude, rating);
  } else {
    const std::int16_t temperature = sel ? data.sel : data.oat;
    data.to_n1 = takeoff_n1(temperature, altitude, rating);
  }
  data.to_n1_2 = data.to_n1;
}

void get_v2_plus_20(Fmc& fmc) {
  run_periodic(fmc, "get_v2_plus_20", [&] {
    if (!takeoff_speeds_known(fmc)) return;
    const auto& data = fmc.perf.flight_data;
    // Taken from the tables and not from data.v2, so a V2 typed in by hand does not shift this
    // value.
    const std::int32_t v2_plus_20 = table_speeds(fmc).v2_speed + 20;
    const std::int16_t temperature = fmc.perf.entry_flags.sel_entered != 0 ? data.sel : data.oat;
    // Each step of to_rating lowers the rating by 2; the wide type keeps the product from
    // overflowing before it is narrowed.
    const auto rating = runtime::narrow_int16(kRatingFull - 2 * static_cast<long long>(data.to_rating));
    const float ga = go_around_n1(temperature, fmc.core.link.sim_state.altitude, rating);
    send(fmc, fmlink::panel::max_ga_1, ga);
    send(fmc, fmlink::panel::max_ga_2, ga);
    send(fmc, fmlink::panel::v2_plus_20, v2_plus_20);
    send(fmc, fmlink::change::panel_change, fmlink::kChangedByFmc);
  });
}

}  // namespace lunavex
