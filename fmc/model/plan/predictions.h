#pragma once
// The route's predictions: the one-second walk along the route that gives every point its
// elapsed time and leg fuel, the N1 the climb predictions use at an altitude, and the ETAs of
// the active point and the points after it.

#include <cstdint>

namespace lunavex {

struct Fmc;

// Flies the route from the origin in one-second steps through the climb, cruise and descent
// that the vertical profile placed, and records for every point passed its `elapsed_time`
// (minutes) and the fuel of the leg ending there (`fuel_used`, twice what the walk burned);
// then the ETAs from the active point on, from the aircraft's position as it stands. Nothing is
// sent to the gauge module. The walk ends early when a step gains no distance (no ground speed)
// or after 100 hours of steps; the points it did not reach get 0.
void predict_legs(Fmc& fmc);

// The N1 (%) the climb predictions use at `altitude` (ft): 95 while no take-off OAT is entered;
// below T/R ALT the take-off N1 at the aircraft's altitude, which is also stored as `to_n1` and
// `to_n1_2`; from T/R ALT on the climb N1.
float n1_at_altitude(Fmc& fmc, std::int32_t altitude);

// Refreshes the ETAs of the active point and of every later point from the aircraft's position
// (the origin's latitude or longitude where the aircraft's is 0), its ground speed (300 kt while
// it stands) and the simulator's clock, stages the first 99 in FM_Change `eta` and queues them.
// A value that is not finite ends it with nothing queued. An active point so far ahead at so
// low a ground speed that its hour leaves 16 bits (a parked aircraft: the wind alone makes its
// ground speed) has no ETA: 0 from the active point on, staged and queued, with no error box.
// Any other overflow is reported once per run ("Runtime Error 6 in Sub update_eta") and ends it
// the same way.
void update_eta(Fmc& fmc);

}  // namespace lunavex
