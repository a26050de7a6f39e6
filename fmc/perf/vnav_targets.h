#pragma once
// STAND-IN until the waypoint speeds and the VNAV target exports are built: the routines the
// link and the route's profile recalculation call.

#include <cstdint>

#include "fmc/fmc.h"

namespace lunavex {

// Recompute the climb or descent target altitude ahead of `active_point` and, with
// `export_target`, stage FM_Performance `tgt_altitude` and queue it. Not built yet: do nothing.
inline void update_climb_target_altitude(Fmc&, std::int16_t /*active_point*/, bool /*export_target*/) {}
inline void update_descent_target_altitude(Fmc&, std::int16_t /*active_point*/, bool /*export_target*/) {}

// Gives every point between the origin and the destination its target speed by its flight
// phase and the speed restriction. Not built yet: leaves the speeds as they stand.
inline void assign_waypoint_speeds(Fmc&) {}

}  // namespace lunavex
