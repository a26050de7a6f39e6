#pragma once
// The air the aircraft flies in: the standard atmosphere, shifted by the sea level's temperature,
// and the airspeeds it relates. The simulator stand-in's aircraft flies in it, and the FMC's climb
// model takes the true airspeed's change with altitude from it, so that the energy a climb puts
// into its speed is the same in both.

namespace aero {

// The standard atmosphere at an altitude (ft) with the sea level at `sea_level_c` degrees C: a
// lapse of 6.5 C a kilometre up to the tropopause at 11 km, constant temperature above it.
struct Air {
  double temperature_c = 15, pressure_ratio = 1, density_ratio = 1, speed_of_sound_kt = 661.5;
};
Air air_at(double altitude_ft, double sea_level_c = 15);

// The calibrated airspeed (kt) of Mach `mach` where the static pressure is `pressure_ratio` of the
// standard sea level's: the speed at sea level whose impact pressure (total less static pressure)
// is the same, which is what an airspeed indicator shows. And the Mach of a calibrated airspeed
// there.
double calibrated_airspeed(double mach, double pressure_ratio);
double mach_of_calibrated_airspeed(double cas, double pressure_ratio);

// The calibrated airspeed of a true airspeed in this air (kt), and the true airspeed of a
// calibrated one.
double cas_of_tas(const Air& air, double tas_kt);
double tas_of_cas(const Air& air, double cas_kt);

}  // namespace aero
