/*
 * Computes great-circle distances and courses, projected positions, ground speed and sun times on
 * a spherical earth, and turns positions and numbers to and from text. Positions enter and leave
 * in degrees with north and east positive, while the radian functions count west longitude as
 * positive, so great_circle_distance flips the sign before it calls them. It returns the distance
 * and leaves the course in the database's gc_course, which the next call overwrites. A point ahead
 * takes two steps: destination_latitude first, then destination_longitude with that latitude. Text
 * functions without separator arguments fetch the locale's marks and pass them to the overloads
 * that take them.
 */
#include "fmc/navdb/geodesy.h"

#include <cmath>

#include "runtime/cp1252.h"
#include "runtime/format.h"
#include "runtime/locale.h"
#include "runtime/rounding.h"
#include "runtime/val.h"

namespace lunavex {
namespace {

// Rounding can carry a computed sine or cosine a hair past 1, where the square roots of the
// inverse functions would turn to NaN.
double clamp_unit(double x) { return x > 1 ? 1 : (x < -1 ? -1 : x); }

// Trigonometry of an angle in degrees as the program does it, through its own pi.
double sin_deg(double a) { return std::sin(deg_to_rad(a)); }
double cos_deg(double a) { return std::cos(deg_to_rad(a)); }

char first_char_or_dot(const std::string& s) { return s.empty() ? '.' : s[0]; }

// Whole degrees are cut off, not rounded, and the rest becomes minutes: 47.5 with 'N' gives N, 47,
// the degree sign and 30.0. Zero takes the negative letter.
std::string format_position(float value, char positive, char negative, const char* degree_pattern,
                            char decimal_mark) {
  char hemisphere = positive;
  double v = value;
  if (!std::isfinite(v)) {
    hemisphere = '-';  // no position: dashes throughout
  } else if (!(v > 0)) {
    hemisphere = negative;
    v = -v;
  }
  const double degrees = runtime::truncate_toward_zero(v);
  const double minutes = (v - degrees) * 60;
  std::string text(1, hemisphere);
  text += runtime::format_number(degrees, degree_pattern, decimal_mark);
  text += runtime::kDegreeSign;
  text += runtime::format_number(minutes, "00.0", decimal_mark);
  return text;
}

// Each '.' is swapped for the monetary decimal mark before the locale's parser sees the text, so
// "12.5" is handed on as "12,5" where that mark is a comma.
std::optional<double> parse_with_separators(std::string_view text, char money_decimal, char decimal_mark) {
  std::string t(text);
  for (char& c : t)
    if (c == '.') c = money_decimal;
  return runtime::parse_locale_number(t, decimal_mark);
}

}  // namespace

// The limits themselves count as on the globe; a NaN fails the comparison and does not.
bool position_on_globe(float lat, float lon) { return std::fabs(lat) <= 90.0f && std::fabs(lon) <= 180.0f; }

double deg_to_rad(double x) { return x / 180 * kPi; }
float rad_to_deg(float x) { return static_cast<float>(x / kPi * 180); }
// One minute of arc is one nautical mile, so pi/2 gives 5400.
float rad_to_nm(float x) { return static_cast<float>(static_cast<double>(x) * 180 * 60 / kPi); }
// Floored remainder: for a positive x the result is never negative, unlike std::fmod.
// mod_real(-30, 360) is -30 + 360 = 330.
double mod_real(double y, double x) { return y - x * std::floor(y / x); }
// The result lies above 0 and up to a full turn: -pi/2 becomes 3pi/2, and 0 becomes 2pi, not 0.
float normalize_course(float x) { return static_cast<float>(kTwoPi - mod_real(kTwoPi - x, kTwoPi)); }

// The ends are answered directly because the divisor below is zero there.
double arcsin(double x) {
  x = clamp_unit(x);
  if (x == 1) return kPi / 2;
  if (x == -1) return -kPi / 2;
  return std::atan(x / std::sqrt(1 - x * x));
}

double arccos(double x) {
  x = clamp_unit(x);
  if (x == 1) return 0;
  if (x == -1) return kPi;
  return std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0);
}

// Half-angle form: the divisor stays between 1 and 2, so no end needs a case of its own.
float stable_asin(float x) {
  const double v = clamp_unit(x);
  return static_cast<float>(2 * std::atan(v / (1 + std::sqrt(1 - v * v))));
}

// The sign of v picks the ratio whose divisor is at least 1; at -1 the root is 0 and the result is
// pi.
float stable_acos(float x) {
  const double v = clamp_unit(x);
  if (v < 0) return static_cast<float>(kPi - 2 * std::atan(std::sqrt((1 + v) / (1 - v))));
  return static_cast<float>(2 * std::atan(std::sqrt((1 - v) / (1 + v))));
}

float atan2(float y, float x) {
  if (x == 0 && y == 0) return 0;
  const double yd = y, xd = x;
  // Dividing by the larger of the two keeps the quotient within 1 and the divisor off zero. For y
  // = 1, x = -1 this gives pi/2 + pi/4 = 3pi/4.
  if (std::fabs(x) <= std::fabs(y)) {
    const double sign = y > 0 ? 1 : -1;
    return static_cast<float>(sign * kPi / 2 - std::atan(xd / yd));
  }
  if (x > 0) return static_cast<float>(std::atan(yd / xd));
  if (y < 0) return static_cast<float>(std::atan(yd / xd) - kPi);
  return static_cast<float>(std::atan(yd / xd) + kPi);
}

// Haversine formula, which keeps its precision for points close together.
float radian_distance(float lat1, float lon1, float lat2, float lon2) {
  const double s_lat = std::sin((static_cast<double>(lat1) - lat2) / 2);
  const double s_lon = std::sin((static_cast<double>(lon1) - lon2) / 2);
  double h = s_lat * s_lat + std::cos(lat1) * std::cos(lat2) * s_lon * s_lon;
  // A pole held in 32 bits has a slightly negative cosine, which can pull the sum under zero and
  // make the root NaN.
  if (h < 0) h = 0;
  return 2 * stable_asin(static_cast<float>(std::sqrt(h)));
}

// Initial course in radians, for longitudes counted positive to the west. Coinciding points give
// 0. From the north pole the course is pi, due south; from the south pole it is 2pi, due north.
float radian_course(float lat1, float lon1, float lat2, float lon2) {
  const float d = radian_distance(lat1, lon1, lat2, lon2);
  if (d < 1e-16f) return 0;
  // At a pole. A pole held in 32 bits lies a hair past pi/2 (its cosine is about -4e-8), so
  // the test allows for that, or no pole would ever take this branch.
  if (std::fabs(std::cos(static_cast<double>(lat1))) < 1e-7)
    return static_cast<float>((3 - std::sin(static_cast<double>(lat1))) * kPi / 2);
  const double dlon = static_cast<double>(lon1) - lon2;
  const auto y = static_cast<float>(std::sin(dlon) * std::cos(static_cast<double>(lat2)));
  const auto x = static_cast<float>(std::cos(static_cast<double>(lat1)) * std::sin(static_cast<double>(lat2)) -
                                    std::sin(static_cast<double>(lat1)) * std::cos(static_cast<double>(lat2)) *
                                        std::cos(dlon));
  return normalize_course(atan2(y, x));
}

float great_circle_distance(NavDatabase& nav, float lat1, float lon1, float lat2, float lon2) {
  const auto la1 = static_cast<float>(deg_to_rad(lat1));
  const auto lo1 = -static_cast<float>(deg_to_rad(lon1));
  const auto la2 = static_cast<float>(deg_to_rad(lat2));
  const auto lo2 = -static_cast<float>(deg_to_rad(lon2));
  const float distance = rad_to_nm(radian_distance(la1, lo1, la2, lo2));
  float course = rad_to_deg(radian_course(la1, lo1, la2, lo2));
  if (course < 0) course += 360;
  // Due north arrives from normalize_course as a full turn and becomes 0 here.
  if (course >= 360) course -= 360;
  nav.gc_course = course;
  return distance;
}

// Solves the spherical triangle of pole, start and destination by colatitudes, with 60 NM to a
// degree: 600 NM due north from 40 gives 50. A course of exactly 0 is changed to 1e-7 in the
// caller's own variable.
float destination_latitude(double lat, double& course, double distance) {
  if (course == 0) course = 1e-7;
  const double c = 90 - lat;
  const double d = distance / 60;
  const double x = cos_deg(c) * cos_deg(d) + sin_deg(c) * sin_deg(d) * cos_deg(course);
  return static_cast<float>(90 - arccos(x) * (180 / kPi));
}

// `lat2` has to be the destination_latitude result for the same start, course and distance, since
// the longitude difference is solved from both colatitudes.
float destination_longitude(double lat1, double lon1, double& course, double lat2, double distance) {
  if (course == 0) course = 1e-7;
  const double c1 = 90 - lat1;
  const double c2 = 90 - lat2;
  const double d = distance / 60;
  const double denominator = sin_deg(c1) * sin_deg(c2);
  // At a pole every longitude is the same point: keep the one we started from.
  if (std::fabs(denominator) < 1e-12 || !std::isfinite(denominator)) return static_cast<float>(lon1);
  double x = (cos_deg(d) - cos_deg(c2) * cos_deg(c1)) / denominator;
  if (x > 0.999999999 && x < 1.000000001) x = 0.999999999;
  if (x > -1.000000001 && x < -0.999999999) x = -0.999999999;
  double delta = arccos(x) * (180 / kPi);
  // The arccosine gives only the size of the difference; the sine of the course gives its side,
  // negative for a westerly course such as 270.
  const double s = sin_deg(course);
  if (s < 0) delta = -delta;
  double lon = lon1 + delta;
  // One turn is enough for a start within 180 degrees: 179 + 3 = 182 becomes -178.
  if (lon <= -180) lon += 360;
  if (lon > 180) lon -= 360;
  const auto result = static_cast<float>(lon);
  return result == -180.0f ? 180.0f : result;  // a hair above -180 still rounds to it
}

// Changes `a` in place as well as returning it. Only one turn is corrected each way: 10 - 350 =
// -340 becomes 20.
float subtract_angle_360(float& a, float b) {
  a = a - b;
  if (a >= 360) a = a - 360;
  if (a < 0) a = a + 360;
  return a;
}

double law_of_cosines_magnitude(float a, float angle, float b) {
  float t = angle - 180;
  if (t < 0) t += 360;
  if (t >= 360) t -= 360;
  const double ad = a, bd = b;
  const double square = ad * ad + bd * bd - 2 * ad * bd * std::cos(deg_to_rad(t));
  return std::sqrt(square > 0 ? square : 0);
}

// The 180 added here is taken off again in the call, leaving the angle between wind direction and
// course. A wind of 50 from 090 on course 090 at 450 gives angle 0 and 400, so the direction is
// the one the wind blows from.
double ground_speed_on_course(float wind_speed, float wind_direction, float true_airspeed, float course) {
  return law_of_cosines_magnitude(wind_speed, wind_direction - course + 180, true_airspeed);
}

std::string format_latitude(float lat, char decimal_mark) {
  return format_position(lat, 'N', 'S', "00", decimal_mark);
}
std::string format_longitude(float lon, char decimal_mark) {
  return format_position(lon, 'E', 'W', "000", decimal_mark);
}
std::string format_latitude(float lat) { return format_latitude(lat, first_char_or_dot(runtime::decimal_separator())); }
std::string format_longitude(float lon) {
  return format_longitude(lon, first_char_or_dot(runtime::decimal_separator()));
}

std::optional<float> parse_single(std::string_view text, char money_decimal, char decimal_mark) {
  const auto v = parse_with_separators(text, money_decimal, decimal_mark);
  // A number too large for a float is refused like unreadable text, not turned into an infinity.
  if (!v || std::fabs(*v) > 3.402823466e38) return std::nullopt;
  return static_cast<float>(*v);
}

// An overflow and unreadable text both come back empty, so the caller cannot tell them apart.
std::optional<std::int32_t> parse_long(std::string_view text, char money_decimal, char decimal_mark) {
  const auto v = parse_with_separators(text, money_decimal, decimal_mark);
  if (!v) return std::nullopt;
  try {
    return runtime::to_int32(*v);
  } catch (const runtime::Overflow&) {
    return std::nullopt;
  }
}

std::optional<float> parse_single(std::string_view text) {
  return parse_single(text, first_char_or_dot(runtime::monetary_decimal_separator()),
                      first_char_or_dot(runtime::decimal_separator()));
}
std::optional<std::int32_t> parse_long(std::string_view text) {
  return parse_long(text, first_char_or_dot(runtime::monetary_decimal_separator()),
                    first_char_or_dot(runtime::decimal_separator()));
}

float lbs_to_kgs(float x) { return static_cast<float>(x / kLbPerKg); }
float kgs_to_lbs(float x) { return static_cast<float>(x * kLbPerKg); }

// Returns UTC hours, or -1 when the sun stays below the chosen zenith angle all day and -2 when it
// stays above it. Test for these negatives before using the result as a time.
float sunrise_sunset_utc(std::int16_t day, float lat, float lon, std::int16_t zenith_index, bool rising) {
  double zenith = 0;
  switch (zenith_index) {
    case 0: zenith = static_cast<float>(90.0 + 50.0 / 60.0); break;
    case 1: zenith = 96; break;
    case 2: zenith = 102; break;
    case 3: zenith = 108; break;
    default: break;
  }
  const double lng_hour = lon / 15.0;
  // First estimate in days, from 6 or 18 hours local time: at longitude -75 a sunrise is taken at
  // 6 + 5 = 11 hours UTC.
  const double t = day + ((rising ? 6 : 18) - lng_hour) / 24;
  const double m = 0.9856 * t - 3.289;
  double l = m + 1.916 * sin_deg(m) + 0.02 * sin_deg(2 * m) + 282.634;
  l = mod_real(l, 360);
  double ra = std::atan(0.91764 * std::tan(deg_to_rad(l)));
  ra = rad_to_deg(static_cast<float>(mod_real(ra, kTwoPi)));
  // The arctangent loses the quadrant, so the right ascension is moved into that of the sun's
  // longitude: for l = 200 it is about 18.5 and becomes 198.5.
  ra = ra + 90 * std::floor(l / 90) - 90 * std::floor(ra / 90);
  ra = ra / 15;
  const auto sin_dec = static_cast<float>(0.39782 * sin_deg(l));
  const double cos_dec = std::cos(static_cast<double>(stable_asin(sin_dec)));
  const auto cos_h = static_cast<float>((cos_deg(zenith) - sin_dec * sin_deg(lat)) / (cos_dec * (cos_deg(lat) + 1e-20)));
  if (cos_h > 1) return -1;
  if (cos_h < -1) return -2;
  double h = rad_to_deg(stable_acos(cos_h));
  // Sunrise lies before the meridian passage: an hour angle of 90 becomes 270, or 18 hours, where
  // sunset keeps 6.
  if (rising) h = 360 - h;
  h = h / 15;
  const double ut = h + ra - 0.06571 * t - 6.622;
  return static_cast<float>(mod_real(ut - lng_hour, 24));
}

}  // namespace lunavex
