#pragma once
// The ground under the aircraft, from the airports of the station file: one surface over them
// all, continuous in position, so that the radio height never steps as the aircraft moves.
//
// Each airport's runways stand at its elevation, and so does the ground within kPlateauNm of
// them. Between airports the ground is their elevations weighted by the inverse of the distance
// beyond that plateau (every airport within kReachNm, its weight tapering to nothing there):
// between two airports it runs from one elevation to the other evenly. Sea level weighs as an
// airport kSeaLevelNm away would: away from every airport the ground falls gently to it.
// Under an ILS final, within 10 NM of the threshold, the ground never rises above half the glide
// path's height over the runway (beyond that, past the runway's far end and beside the final
// the ceiling rises steeply, without a step; over the runway gently, as along the final), so
// that a neighbouring high field cannot put ground on the approach path, nor one final's
// ceiling steep ground under a parallel runway's final.

#include "aero/earth.h"
#include "aero/stations.h"

namespace simhost {

inline constexpr double kPlateauNm = 0.5;
inline constexpr double kReachNm = 40.0;
inline constexpr double kSeaLevelNm = 40.0;

// The elevation (ft) of the ground at `here`.
double ground_elevation(const aero::Stations& stations, aero::LatLon here);

}  // namespace simhost
