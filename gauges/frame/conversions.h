#pragma once
// The module's small numeric routines: unit conversions with the module's own constants, the
// great-circle central angle, the two airspeed conversions of the standard atmosphere and the
// texts of radio frequencies. Each is a pure function; the constants are the module's and are
// kept as they are, not replaced by more exact values.

#include <cstdint>
#include <span>

namespace pellwick {

// Degrees to radians (x 0.01745329267623711).
double conv_deg_to_rad(double x);
// Radians to degrees (x 57.295779).
double conv_rad_to_deg(double x);
// Degrees Rankine to degrees Celsius.
double conv_rankine_to_celsius(double x);
// Gallons of fuel to kilograms (x 2.99449).
double conv_gallons_to_kg(double x);
// Metres per second to knots (x 1.944).
double conv_mps_to_kt(double x);

// Whether an altimeter setting in hectopascals is the standard one the STD push gives (1013.125,
// truncated to tenths 1013.1): the PFD and the EFIS panel's window then read "STD".
bool baro_is_standard(double hpa);

// The central angle in radians (0 to pi) between points a and b, given b's longitude, the sines
// and cosines of both latitudes and a's longitude (radians). Rounding never takes the cosine
// outside -1..1, so a point and itself give 0 and antipodes pi.
double geo_central_angle(double lon_b, double sin_lat_a, double sin_lat_b, double cos_lat_a, double cos_lat_b,
                         double lon_a);
// Nautical miles per radian of central angle.
inline constexpr double kNmPerRadian = 3437.7467747131377;

// Calibrated airspeed (kt) to Mach at a pressure altitude (ft), and back. Above 140000 ft,
// where the atmosphere's pressure factor is taken as 0, both give 0.
double air_cas_to_mach(double altitude, double cas);
double air_mach_to_cas(double altitude, double mach);

// The text of a VHF frequency from the simulator's BCD word without its leading 1 (0x1390 ->
// "113.90"). A nibble above 9 prints as its two-digit number; the text is cut to the buffer,
// which it fills zero-terminated (7 bytes hold a normal frequency).
void radio_format_bcd_freq(std::uint32_t bcd, std::span<char> text);
// The text of an ADF frequency: bits 8-11 of the extension, bits 8-11, 4-7 and 0-3 of `main`,
// ".", bits 0-3 of the extension ("%d%d%d%d.%d"); bits 12-15 of `main` are not used.
void radio_format_bcd_adf(std::uint32_t main, std::uint32_t extension, std::span<char> text);

}  // namespace pellwick
