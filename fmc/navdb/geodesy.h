#pragma once
// Geodesy and unit formulas on a spherical earth where a nautical mile is one minute of arc:
// great-circle distance and course, the point reached along a course, angle arithmetic, the
// text forms of latitude and longitude, locale-aware number parsing, weight conversion and
// sunrise and sunset. Pure functions, except that great_circle_distance leaves its initial
// course in NavDatabase::gc_course.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "aero/units.h"
#include "fmc/navdb/nav_database.h"

namespace lunavex {

// The program's constants: the 15-digit pi, not the full-precision one.
inline constexpr double kPi = 3.14159265358979;
inline constexpr double kTwoPi = 6.28318530717958;
inline constexpr double kLbPerKg = 2.2046;
using aero::kFeetPerNm;

// A place a record may hold: latitude and longitude numbers within the poles and the date line
// (NaN and infinities are not).
bool position_on_globe(float lat, float lon);

// Distance in NM between two positions (degrees, east positive); sets nav.gc_course to the
// initial true course in [0, 360).
float great_circle_distance(NavDatabase& nav, float lat1, float lon1, float lat2, float lon2);

// Latitude reached from `lat` along `course` for `distance` NM. A course of exactly 0 is
// changed to 1e-7 in the caller's variable.
float destination_latitude(double lat, double& course, double distance);
// Longitude reached from (lat1, lon1) along `course` for `distance` NM, lat2 being what
// destination_latitude gave; in (-180, 180]. A course of exactly 0 becomes 1e-7. From or to a
// pole the longitude is undefined; the start longitude is returned.
float destination_longitude(double lat1, double lon1, double& course, double lat2, double distance);

// Inverse sine and cosine in radians; arguments outside [-1, 1] are taken as +-1.
double arcsin(double x);
double arccos(double x);
float stable_asin(float x);
float stable_acos(float x);
// atan2 in (-pi, pi]; atan2(0, 0) is 0.
float atan2(float y, float x);

// a - b wrapped once each way into [0, 360), also stored in a.
float subtract_angle_360(float& a, float b);
// Length of the sum of two vectors of lengths a and b that are `angle` degrees apart.
double law_of_cosines_magnitude(float a, float angle, float b);
// Ground speed (kt) along a course for a true airspeed and a wind given by its speed and the
// direction it blows from, course and wind in the same reference: a head wind gives the true
// airspeed less the wind, a tail wind the sum. Every prediction forms its ground speed here.
double ground_speed_on_course(float wind_speed, float wind_direction, float true_airspeed, float course);

float rad_to_deg(float x);
double deg_to_rad(double x);
float rad_to_nm(float x);
double mod_real(double y, double x);
// Into (0, 2 pi]: 0 becomes 2 pi.
float normalize_course(float x);
// Haversine distance and initial course in radians; longitudes positive west.
float radian_distance(float lat1, float lon1, float lat2, float lon2);
float radian_course(float lat1, float lon1, float lat2, float lon2);

// "N47°27.5" and "W122°18.6" (the degree sign is Windows-1252 character 176); minutes use
// the decimal mark given, by default the user's.
std::string format_latitude(float lat);
std::string format_longitude(float lon);
std::string format_latitude(float lat, char decimal_mark);
std::string format_longitude(float lon, char decimal_mark);

// Numbers of files written with '.': each '.' becomes the user's monetary decimal separator,
// then the text is converted by the user's number format. Empty when it is not a number
// (the caller reports it). parse_long rounds halves to even and refuses what does not fit.
std::optional<float> parse_single(std::string_view text);
std::optional<std::int32_t> parse_long(std::string_view text);
std::optional<float> parse_single(std::string_view text, char money_decimal, char decimal_mark);
std::optional<std::int32_t> parse_long(std::string_view text, char money_decimal, char decimal_mark);

float lbs_to_kgs(float x);
float kgs_to_lbs(float x);

// Universal time in decimal hours [0, 24) of sunrise (`rising` true) or sunset on day of year
// `day` at the position; -1 when the sun does not rise that day, -2 when it does not set.
// zenith_index: 0 official, 1 civil, 2 nautical, 3 astronomical.
float sunrise_sunset_utc(std::int16_t day, float lat, float lon, std::int16_t zenith_index, bool rising);

}  // namespace lunavex
