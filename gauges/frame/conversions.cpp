#include "gauges/frame/conversions.h"

#include <cmath>
#include <cstdio>

namespace pellwick {

namespace {

// The standard atmosphere's inverse pressure ratio at `altitude` feet; 0 above 140000 ft.
double pressure_factor(double altitude) {
  if (altitude > 140000.0) return 0.0;
  return std::pow(1.0 - 6.8752771511751205e-06 * altitude, -5.2563);
}

// Mach number from the ratio of total to static pressure, `s` (0 when it gives none).
double mach_from_pressure_ratio(double s) {
  if (s < 0.0) return 0.0;
  const double m = 5.0 * (std::pow(s, 0.2857142857142857) - 1.0);
  return m < 0.0 ? 0.0 : std::sqrt(m);
}

// The impact pressure over the static pressure of a flow at `r` = 1 + 0.2 M^2.
double impact_pressure(double r) { return std::sqrt(std::pow(r, 7.0)) - 1.0; }

unsigned nibble(std::uint32_t word, int shift) { return (word >> shift) & 0xFu; }

}  // namespace

double conv_deg_to_rad(double x) { return x * 0.01745329267623711; }
double conv_rad_to_deg(double x) { return x * 57.295779; }
double conv_rankine_to_celsius(double x) { return (x - 491.66666) * 0.5555555555555556; }
double conv_gallons_to_kg(double x) { return x * 2.99449; }
double conv_mps_to_kt(double x) { return x * 1.944; }

double geo_central_angle(double lon_b, double sin_lat_a, double sin_lat_b, double cos_lat_a, double cos_lat_b,
                         double lon_a) {
  double c = sin_lat_a * sin_lat_b + cos_lat_a * cos_lat_b * std::cos(lon_b - lon_a);
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  return std::acos(c);
}

double air_cas_to_mach(double altitude, double cas) {
  const double f = pressure_factor(altitude);
  const double r = 1.0 + 4.5705693043993443e-07 * cas * cas;
  if (r < 0.0) return 0.0;
  return mach_from_pressure_ratio(impact_pressure(r) * f + 1.0);
}

double air_mach_to_cas(double altitude, double mach) {
  const double f = pressure_factor(altitude);
  // Without a pressure factor there is no calibrated airspeed to give.
  if (f == 0.0) return 0.0;
  const double r = 1.0 + 0.2 * mach * mach;
  return 661.5 * mach_from_pressure_ratio(impact_pressure(r) / f + 1.0);
}

void radio_format_bcd_freq(std::uint32_t bcd, std::span<char> text) {
  if (text.empty()) return;
  std::snprintf(text.data(), text.size(), "1%01u%01u.%01u%01u", nibble(bcd, 12), nibble(bcd, 8), nibble(bcd, 4),
                nibble(bcd, 0));
}

void radio_format_bcd_adf(std::uint32_t main, std::uint32_t extension, std::span<char> text) {
  if (text.empty()) return;
  std::snprintf(text.data(), text.size(), "%u%u%u%u.%u", nibble(extension, 8), nibble(main, 8), nibble(main, 4),
                nibble(main, 0), nibble(extension, 0));
}

bool baro_is_standard(double hpa) {
  constexpr std::int64_t kStandardTenths = 10131;
  return std::isfinite(hpa) && std::trunc(hpa * 10) == static_cast<double>(kStandardTenths);
}

}  // namespace pellwick
