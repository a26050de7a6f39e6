#pragma once
// Cruise speeds and altitudes: the standard-atmosphere speed conversions and the maximum-speed
// line, TRIP/MAX and OPT altitudes, the cost of cruising off the optimum, the ECON speeds from
// the cost index, the ECON and long-range speeds of the CRZ page's copy and the turbulence N1.

#include <cstdint>

namespace lunavex {

struct Fmc;

// ---- standard atmosphere -------------------------------------------------------------------

inline constexpr double kSeaLevelSpeedOfSound = 661.4786;  // kt
// The altitude at which the CLB and DES pages convert between an entered speed and Mach.
inline constexpr double kCrossoverAltitude = 26400;        // ft
// The ECON cruise altitude while no cruise altitude was entered.
inline constexpr std::int32_t kDefaultEconAltitude = 26000;

// Static pressure over its sea-level value at an altitude in feet; 0 above the top of the
// model (about 145000 ft), where the formula has no value.
double pressure_ratio(double altitude);

// Calibrated airspeed (kt) of a Mach number at an altitude (ft), and the reverse.
double calibrated_speed_from_mach(double mach, double altitude);
double mach_from_calibrated_speed(double speed, double altitude);

// The maximum-speed line (kt): 340 below 25000 ft, then falling 12.657 kt every 2000 ft from
// 342.673 kt at 25000 ft.
double max_speed_line(double altitude);

// A cruise speed is acceptable while its whole knots (halves to even) plus 10 stay below the
// maximum-speed line.
bool cruise_speed_acceptable(double speed, double altitude);

// ---- altitudes -------------------------------------------------------------------------------

// TRIP/MAX altitude (ft, a multiple of 500, at most 37000) for a route distance (NM) and a
// gross weight (pounds).
std::int32_t trip_altitude(Fmc& fmc, float& distance, float& gross_weight_lbs);

// OPT altitude (ft, whole hundreds, at most 37000) for a gross weight (thousands of pounds) at
// the active cruise Mach; sets `opt_altitude_valid`.
std::int32_t optimum_altitude(Fmc& fmc, float& gross_weight);

// What cruising at `altitude` costs against the optimum; `cruise_status` 1 (cruise not
// active) takes the climb-in-prospect curve, any other the cruising one.
double altitude_penalty(std::int32_t opt_altitude, std::int32_t altitude, std::int16_t cruise_status);

// `alt_penalty` of the cruise altitude.
void cruise_altitude_penalty(Fmc& fmc);

// ---- speeds ----------------------------------------------------------------------------------

// The climb target speed and Mach of a speed mode: ECON from the cost index (when entered),
// MAX RATE 280/290/300 kt and MAX ANGLE 230/240/250 kt by the gross weight (when entered)
// against the middle and the top of the configured weights, the Mach converted at the
// crossover altitude. Without commit it recomputes the page's copy for the
// copy's mode. With commit it recomputes the active climb target for the active mode, makes it
// active and exports it; the page's copy follows only while it holds no modification (status 1
// or 3), so a cost index change never makes an un-executed CLB entry active.
void update_climb_speed(Fmc& fmc, bool commit);

// The ECON climb (the active climb mode through `update_climb_speed`), cruise and descent
// targets from the cost index, each group exported to the gauge module with `perf_change`.
// Nothing happens while the cost index is not entered or is below 0 (only a damaged saved
// plan holds one). A cost index so far above the entry's 200 that the ECON climb speed no
// longer fits 16 bits throws runtime::Overflow before anything changes.
void compute_econ_speeds(Fmc& fmc);

// The ECON cruise Mach and speed of the CRZ page's copy at its cruise altitude, when the cost
// index is entered and the copy knows its cruise altitude; nothing is exported.
void econ_cruise_speed(Fmc& fmc);

// The long-range cruise Mach and speed of the CRZ page's copy for a gross weight (thousands of
// pounds) and an altitude (ft); the speed is converted at the copy's cruise altitude and the
// Mach lowered while the speed is not acceptable.
void lrc_cruise_speed(Fmc& fmc, float gross_weight, std::int32_t altitude);

// The N1 (%) for flying through turbulence at an altitude (ft) and gross weight (thousands of
// pounds); 0 outside 0 .. 99999 ft.
float turbulence_n1(std::int32_t altitude, float gross_weight);

}  // namespace lunavex
