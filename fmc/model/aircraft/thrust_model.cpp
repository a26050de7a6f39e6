#include "fmc/model/aircraft/thrust_model.h"

#include <array>
#include <cstddef>

#include "aero/engine_tables.h"
#include "fmc/model/aircraft/polynomial.h"

// Every table lists coefficients from the highest power down to the constant; the result is
// returned as float. Bands are tested in the order the code lists them and the first band
// holding the argument wins, so a value on a shared edge belongs to the band tested first.

namespace lunavex {
namespace {

template <std::size_t N>
using Poly = Polynomial<N>;

// The three ratings' rows of a table; -1 for a rating the tables do not know.
int rating_row(std::int16_t rating) { return aero::engine::rating_row(rating); }

bool within(double value, double low, double high) { return value >= low && value <= high; }

// ---- take-off ----------------------------------------------------------------------------

// The take-off, assumed-temperature and reduction curves, and the climb table, are the engine
// tables the gauge module's autothrust evaluates too (aero/engine_tables.h).
using aero::engine::kAssumedTempN1;
using aero::engine::kAssumedTempReduction;
using aero::engine::kTakeoffN1;

// Between the polynomials of two table temperatures: `upper` at the band's top, `lower` at
// its bottom, `fraction` 0 at the bottom and 1 at the top.
template <std::size_t N>
double between(const Poly<N>& lower, const Poly<N>& upper, double x, double fraction) {
  const double at_lower = evaluate(lower, x);
  return at_lower + (evaluate(upper, x) - at_lower) * fraction;
}

// ---- climb -------------------------------------------------------------------------------

// What CLB-1 and CLB-2 take off the full climb N1 at an altitude; -1 for an unknown rating.
double climb_reduction(double altitude, std::int16_t climb_rating) {
  switch (climb_rating) {
    case 0: return 0;
    case 1:
      if (altitude <= 10000) return 3;
      if (altitude <= 15000) return 3 - 3 * (altitude - 10000) / 5000;
      return 0;
    case 2:
      if (altitude <= 5000) return 6;
      if (altitude <= 15000) return 6 - 6 * (altitude - 5000) / 10000;
      return 0;
    default: return -1;
  }
}

// ---- go-around ---------------------------------------------------------------------------

// One polynomial per temperature band, x^6 .. 1, x = H / 1000 + 2. Bands from the top down:
// [50, 999], [40, 50), [30, 40), ..., [-40, -30), [-999, -40). Ratings 22 and 20 share a table.
// The sixth-power term of the derated [40, 50) fit is 0: it keeps that band between its
// neighbours (95.09 at sea level, against 94.2 above and 96.11 below).
using GoAroundTable = std::array<Poly<7>, 11>;
constexpr std::array<GoAroundTable, 2> kGoAround = {{
    {{{0, 0, -0.0187, 0.256, -1.2382, 2.4156, 93.483},
      {-0.0002, 0.0069, -0.1016, 0.7537, -2.9315, 5.5309, 92.743},
      {0, 0, -0.0036, 0.0894, -0.7756, 2.786, 94.45},
      {0, 0, -0.0016, 0.0323, -0.2549, 1.5521, 93.625},
      {0, 0, 0, 0, -0.0159, 0.8277, 92.59},
      {0, 0, 0, 0, -0.0163, 0.8137, 90.962},
      {0, 0, 0, 0, -0.0167, 0.8118, 89.207},
      {0, 0, 0, 0, -0.0155, 0.786, 87.545},
      {0, 0, 0, 0, -0.017, 0.7936, 85.732},
      {0, 0, 0, 0, -0.0159, 0.7677, 83.97},
      {0, 0, 0, 0, -0.017, 0.7675, 82.125}}},
    {{{0, 0.0042, -0.0833, 0.6458, -2.4167, 4.35, 91.2},
      {0, 0.0012, -0.0242, 0.2413, -1.2067, 2.8411, 92.65},
      {-0.0002, 0.0083, -0.1275, 0.9764, -3.8833, 7.5, 90.623},
      {0, 0, -0.0016, 0.0284, -0.208, 1.2272, 92.525},
      {0, 0, 0, 0, -0.0083, 0.6347, 91.39},
      {0, 0, 0, 0, -0.0083, 0.6195, 89.823},
      {0, 0, 0, 0, -0.0095, 0.629, 88.065},
      {0, 0, 0, 0, -0.011, 0.6408, 86.318},
      {0, 0, 0, 0, -0.0102, 0.6222, 84.622},
      {0, 0, 0, 0, -0.0117, 0.6243, 82.828},
      {0, 0, 0, 0, -0.0102, 0.5973, 81.048}}},
}};
constexpr double kDeratedGoAroundCap = 94.2;

// ---- cruise ------------------------------------------------------------------------------

// Bands of T from the bottom up: [-999, -50], (-50, -40], ..., (20, 30], (30, 999];
// powers y^4 .. 1, y = H / 5000 - 1.
struct CruiseBand {
  double top;
  Poly<5> n1;
};
constexpr std::array<CruiseBand, 10> kCruise = {{
    {-50, {-0.0299, 0.4871, -2.5375, 4.9455, 83.971}},
    {-40, {-0.0288, 0.4717, -2.4667, 4.8185, 85.943}},
    {-30, {-0.047, 0.6682, -2.8667, 4.6325, 84.914}},
    {-20, {-0.0458, 0.7028, -3.6042, 8.6829, 79.929}},
    {-10, {-0.0333, 0.4944, -2.525, 6.6615, 82.7}},
    {0, {-0.0004, -0.0023, -0.1458, 2.3418, 86.814}},
    {10, {-0.0019, 0.0664, -0.7875, 3.8228, 87.4}},
    {20, {0, 0.15, -1.15, 3, 90}},
    {30, {0, 0, -0.0333, 0.5, 90.933}},
    {999, {0, 0, 0, 0.4, 90}},
}};

// ---- holding and fuel flow ---------------------------------------------------------------

// Bands of the altitude from the top down: [35000, 99999], [30000, 35000), ..., [0, 1600).
struct HoldingBand {
  std::int32_t bottom;
  Poly<5> speed;
};
constexpr std::array<HoldingBand, 9> kHolding = {{
    {35000, {0.0033, -0.0962, 0.8006, -4.3934, 251.0}},
    {30000, {0.0029, -0.0801, 0.5918, -3.9358, 256.78}},
    {25000, {0.0037, -0.1013, 0.8076, -5.8682, 268.34}},
    {20000, {0.0037, -0.0963, 0.7637, -6.3753, 271.09}},
    {15000, {0.0031, -0.0734, 0.4948, -5.3558, 268.12}},
    {10000, {0.0031, -0.0684, 0.4384, -5.2524, 266.03}},
    {5000, {0.0026, -0.057, 0.3948, -5.3741, 263.87}},
    {1600, {0.0023, -0.0495, 0.322, -4.8159, 260.62}},
    {0, {0.0031, -0.0801, 0.7025, -6.2283, 260.91}},
}};

// Fuel flow at 0, 15000 and 30000 ft, powers x^4 .. 1, x = N1 / 10 - 2.
constexpr Poly<5> kFlowSeaLevel = {-3.447, 34.369, 48.068, 353.11, 357.14};
constexpr Poly<5> kFlow15000 = {-5.4451, 51.168, 118.7, -799.82, 1322.3};
constexpr Poly<5> kFlow30000 = {-5.3977, 72.159, -199.91, 72.538, 737.5};

}  // namespace

float takeoff_n1(float temperature, float altitude, std::int16_t rating) {
  const int row = rating_row(rating);
  if (row < 0) return 0;
  const auto& table = kTakeoffN1[static_cast<std::size_t>(row)];
  const double t = temperature;
  const double x = (static_cast<double>(altitude) + 1000) / 1000 + 1;
  if (within(t, 50, 999)) return static_cast<float>(evaluate(table[0], x));
  // [40, 50] down to [-50, -40]: row i is the band's top temperature, row i + 1 its bottom.
  for (std::size_t i = 0; i + 1 < table.size(); ++i) {
    const double bottom = 40 - 10.0 * static_cast<double>(i);
    if (within(t, bottom, bottom + 10))
      return static_cast<float>(between(table[i + 1], table[i], x, (t - bottom) / 10));
  }
  if (t >= -999 && t < -50) return static_cast<float>(evaluate(table.back(), x));
  return 0;
}

float assumed_temp_n1_table(float difference, float oat, std::int16_t rating) {
  const int row = rating_row(rating);
  if (row < 0) return 0;
  const auto& s = kAssumedTempReduction[static_cast<std::size_t>(row)];  // -40, -20, 0, 20, 40
  const double x = static_cast<double>(difference) / 10;
  const double t = oat;
  double reduction = 0;
  if (within(t, -999, -40)) reduction = evaluate(s[0], x);
  else if (t > -40 && t <= -20) reduction = between(s[1], s[0], x, (-20 - t) / 20);
  else if (t > -20 && t <= 0) reduction = between(s[2], s[1], x, (0 - t) / 20);
  else if (t > 0 && t <= 20) reduction = between(s[2], s[3], x, t / 20);
  else if (t > 20 && t <= 40) reduction = between(s[3], s[4], x, (t - 20) / 20);
  else if (t > 40 && t <= 999) reduction = evaluate(s[4], x);
  return static_cast<float>(reduction);
}

float takeoff_n1_assumed_temp(float oat, float assumed_temperature, float altitude, std::int16_t rating) {
  double base = 0;
  const int row = rating_row(rating);
  if (row >= 0) {
    const auto& table = kAssumedTempN1[static_cast<std::size_t>(row)];  // 70, 60, ..., 20
    const double sel = assumed_temperature;
    const double x = (static_cast<double>(altitude) + 2000) / 1000;
    if (within(sel, 70, 999)) {
      base = evaluate(table[0], x);
    } else if (sel >= -999 && sel < 20) {
      base = evaluate(table.back(), x);
    } else {
      // [60, 70] down to [20, 30].
      for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const double bottom = 60 - 10.0 * static_cast<double>(i);
        if (within(sel, bottom, bottom + 10)) {
          base = between(table[i + 1], table[i], x, (sel - bottom) / 10);
          break;
        }
      }
    }
  }
  const double reduction = assumed_temp_n1_table(assumed_temperature - oat, oat, rating);
  return static_cast<float>(base - reduction);
}

float climb_n1(float temperature, float altitude, std::int16_t climb_rating) {
  const double h = altitude;
  if (!within(h, -99999, 99999)) return 0;
  const double reduction = climb_reduction(h, climb_rating);
  if (reduction < 0) return 0;
  const double x = aero::engine::climb_x(temperature);
  // Each band is (low, high], the first from -99999.
  for (const auto& band : aero::engine::kClimbN1) {
    if (h > band.high) continue;
    const double raised = x < band.floor ? band.floor : x;
    return static_cast<float>(evaluate(band.n1, raised) - reduction);
  }
  return 0;
}

float go_around_n1(float temperature, float altitude, std::int16_t rating) {
  const int row = rating_row(rating);
  const double t = temperature;
  if (row < 0 || !within(t, -999, 999)) return 0;
  const auto& table = kGoAround[row == 0 ? 0 : 1];
  const double x = static_cast<double>(altitude) / 1000 + 2;
  if (t >= 50) {
    const double n1 = evaluate(table[0], x);
    return static_cast<float>(row != 0 && n1 > kDeratedGoAroundCap ? kDeratedGoAroundCap : n1);
  }
  // [40, 50) down to [-40, -30); the last row takes everything below -40.
  for (std::size_t i = 1; i + 1 < table.size(); ++i) {
    if (t >= 50 - 10.0 * static_cast<double>(i)) return static_cast<float>(evaluate(table[i], x));
  }
  return static_cast<float>(evaluate(table.back(), x));
}

float cruise_n1_limit(float temperature, float altitude) {
  const double t = temperature;
  if (!within(t, -999, 999)) return 0;
  const double y = static_cast<double>(altitude) / 5000 - 1;
  for (const auto& band : kCruise)
    if (t <= band.top) return static_cast<float>(evaluate(band.n1, y));
  return 0;
}

float holding_speed(std::int32_t altitude, float gross_weight) {
  if (altitude < 0 || altitude > 99999) return 0;
  const double x = steps_from_66_tonnes(gross_weight);
  for (const auto& band : kHolding)
    if (altitude >= band.bottom) return static_cast<float>(evaluate(band.speed, x));
  return 0;
}

float fuel_flow(std::int32_t altitude, float n1) {
  const double x = static_cast<double>(n1) / 10 - 2;
  const double a = altitude;
  if (altitude >= -99999 && altitude <= 15000)
    return static_cast<float>(between(kFlowSeaLevel, kFlow15000, x, a / 15000));
  if (altitude >= 15001 && altitude <= 99999)
    return static_cast<float>(between(kFlow15000, kFlow30000, x, (a - 15000) / 15000));
  return 0;
}

}  // namespace lunavex
