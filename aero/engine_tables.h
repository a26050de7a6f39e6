#pragma once
// The engine N1 tables that the FMC program (its TAKEOFF REF, N1 LIMIT and predictions) and the
// gauge module's autothrust both evaluate, kept once so that the thrust the autothrust sets is
// the thrust the pages show. Each side keeps its own band edges and evaluation; here are the
// curves only. Every curve lists its coefficients from the highest power down to the constant.

#include <array>
#include <cstddef>
#include <limits>

namespace aero {

template <std::size_t N>
using Polynomial = std::array<double, N>;

template <std::size_t N>
constexpr double evaluate(const Polynomial<N>& coefficients, double x) {
  double sum = 0;
  for (const double c : coefficients) sum = sum * x + c;
  return sum;
}

namespace engine {

// The take-off ratings in the order of the tables' rows: the full rating and the two derates.
inline constexpr std::array<int, 3> kRatings = {24, 22, 20};

// The row of a rating; -1 for one the tables do not know.
constexpr int rating_row(int rating) {
  for (std::size_t i = 0; i < kRatings.size(); ++i)
    if (kRatings[i] == rating) return static_cast<int>(i);
  return -1;
}

// Take-off N1 (%) at 50, 40, ..., -50 deg C, in x = (altitude + 1000) / 1000 + 1.
using TakeoffCurves = std::array<Polynomial<6>, 11>;
inline constexpr double kTakeoffWarmest = 50, kTakeoffStep = 10;
inline constexpr std::array<TakeoffCurves, 3> kTakeoffN1 = {{
    {{{0, -0.0083, 0.1667, -0.9917, 2.1333, 92.8},
      {0, 0.001, -0.0203, 0.1245, -0.1528, 95.442},
      {0, 0, -0.0046, 0.0467, 0.218, 95.12},
      {0, 0, -0.0137, 0.1726, 0.0681, 93.467},
      {0, 0.0028, -0.0771, 0.6462, -1.2602, 92.925},
      {0, 0, -0.0136, 0.1728, 0.0485, 90.2},
      {0, 0.0028, -0.0761, 0.6302, -1.2015, 89.475},
      {0, 0.0034, -0.0877, 0.7167, -1.4665, 88.058},
      {0, 0.0025, -0.0683, 0.5653, -1.0396, 85.967},
      {0, 0.0028, -0.0744, 0.6149, -1.2231, 84.4},
      {0, 0.0022, -0.0614, 0.5164, -0.9366, 82.308}}},
    {{{0, 0, 0, 0, 0, 93.8},
      {0, -0.0029, 0.0666, -0.5245, 1.6423, 93.45},
      {0, -0.002, 0.0498, -0.4341, 1.5898, 94.083},
      {0, 0, -0.006, 0.0478, 0.4933, 93.177},
      {0, 0, 0.0011, -0.0276, 0.703, 91.43},
      {0, 0, 0.0014, -0.033, 0.7368, 89.69},
      {0, 0, 0.0011, -0.0232, 0.6439, 88.197},
      {0, 0, 0.0016, -0.0332, 0.6941, 86.413},
      {0, 0, 0.0008, -0.022, 0.6515, 84.653},
      {0, 0, 0.0005, -0.0152, 0.5919, 83.013},
      {0, 0, 0.0006, -0.0149, 0.5693, 81.247}}},
    {{{0, 0, 0, 0.0571, 0.2771, 90.28},
      {0, 0, -0.0212, 0.2705, -0.3447, 91.79},
      {0.0028, -0.0748, 0.7128, -2.9222, 5.7329, 88.373},
      {0, 0, -0.0119, 0.1331, 0.4678, 89.777},
      {0, 0, -0.0098, 0.1078, 0.5373, 88.13},
      {0, 0, -0.009, 0.0941, 0.5956, 86.473},
      {0, 0.0005, -0.0202, 0.1835, 0.2996, 85.125},
      {0, 0, -0.0087, 0.0942, 0.5302, 83.33},
      {0, 0, -0.0096, 0.1054, 0.4877, 81.67},
      {0, 0.0004, -0.0172, 0.1588, 0.3127, 80.117},
      {0, 0, -0.0085, 0.0949, 0.4686, 78.27}}},
}};

// Take-off N1 (%) at an assumed temperature of 70, 60, ..., 20 deg C, in
// x = (altitude + 2000) / 1000.
using AssumedCurves = std::array<Polynomial<5>, 6>;
inline constexpr double kAssumedWarmest = 70, kAssumedStep = 10;
inline constexpr std::array<AssumedCurves, 3> kAssumedTempN1 = {{
    {{{0, 0, 0.05, 0.25, 85.45},
      {-0.0011, 0.0538, -0.6076, 1.6648, 90.017},
      {-0.0009, 0.0304, -0.3797, 1.3421, 93.692},
      {-0.0035, 0.0791, -0.6271, 1.96, 94.617},
      {-0.0042, 0.1021, -0.8744, 3.0708, 94.183},
      {-0.0018, 0.0384, -0.3336, 1.9141, 93.25}}},
    {{{-0.0083, 0.1167, -0.4917, 0.5833, 87.6},
      {-0.002, 0.0487, -0.3684, 0.7901, 91.183},
      {-0.0015, 0.0452, -0.4616, 1.6554, 92.467},
      {-0.0034, 0.0798, -0.6404, 2.0582, 92.95},
      {-0.002, 0.0498, -0.4341, 1.5898, 94.083},
      {-0.0012, 0.0377, -0.4789, 2.7272, 91.315}}},
    {{{-0.0021, 0.0819, -0.8271, 2.8032, 82.65},
      {-0.0005, 0.0176, -0.2064, 0.9559, 87.575},
      {0.0046, -0.1028, 0.6673, -0.8996, 90.792},
      {0.002, -0.0633, 0.569, -1.1111, 92.3},
      {0.0011, -0.0468, 0.4468, -0.5872, 92.083},
      {0, 0.001, -0.1, 1.6177, 88.681}}},
}};

// The N1 (%) an assumed temperature takes off, at an outside temperature of -40, -20, 0, 20 and
// 40 deg C, in x = (assumed - outside temperature) / 10.
using ReductionCurves = std::array<Polynomial<5>, 5>;
inline constexpr double kReductionColdest = -40, kReductionStep = 20;
inline constexpr Polynomial<5> kReductionMinus40 = {-0.0004, -0.0025, 0.1231, 0.4454, 4.334};
inline constexpr Polynomial<5> kReductionMinus20 = {0.0049, -0.1326, 1.1637, -2.3657, 4.2233};
inline constexpr Polynomial<5> kReduction0 = {0.0015, -0.0333, 0.1644, 1.2611, 0.3214};
inline constexpr std::array<ReductionCurves, 3> kAssumedTempReduction = {{
    {{kReductionMinus40, kReductionMinus20, kReduction0, {0, -0.0167, 0.1, 1.2167, 0.3}, {0, 0, -0.15, 1.75, -0.1}}},
    {{kReductionMinus40, kReductionMinus20, kReduction0, {0, -0.0417, 0.2821, 0.8238, 0.54},
      {0, 0, -0.25, 2.05, -0.3}}},
    {{{-0.002, 0.0427, -0.3049, 1.9148, 3.2497},
      {0.0013, -0.0376, 0.3018, 0.4535, 2.1836},
      {0.0024, -0.0449, 0.2029, 1.2169, 0.3375},
      {0.0125, -0.175, 0.7375, 0.225, 0.8},
      {0, 0, -0.15, 1.75, -0.2}}},
}};

// Climb N1 (%) = a x^2 + b x + c by altitude band, x = 11 - (TAT + 50) / 10 raised to the
// band's floor first (-infinity: no floor).
struct ClimbN1Band {
  double low, high;  // ft
  double floor;
  Polynomial<3> n1;
};
inline constexpr double kNoFloor = -std::numeric_limits<double>::infinity();
inline constexpr std::array<ClimbN1Band, 9> kClimbN1 = {{
    {-99999, 0, kNoFloor, {-0.0781, -0.4993, 95.052}},
    {0, 5000, kNoFloor, {-0.1305, 0.2901, 94.319}},
    {5000, 10000, kNoFloor, {-0.1804, 1.1141, 93.369}},
    {10000, 15000, 2, {-0.2098, 1.6311, 93.095}},
    {15000, 20000, 2, {-0.2617, 2.6123, 91.018}},
    {20000, 25000, 3, {-0.3315, 3.9326, 87.192}},
    {25000, 30000, 4, {-0.4143, 5.5881, 81.443}},
    {30000, 35000, 5, {-0.5107, 7.6893, 72.914}},
    {35000, 99999, 5, {-0.5155, 7.8083, 72.4}},
}};

// The climb x of a total air temperature (deg C), before a band's floor.
constexpr double climb_x(double tat) { return 11 - (tat + 50) * 0.1; }

}  // namespace engine
}  // namespace aero
