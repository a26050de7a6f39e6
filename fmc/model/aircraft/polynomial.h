#pragma once
// The curve fits of the performance model: coefficients listed from the highest power down to
// the constant, evaluated in double precision.

#include "aero/engine_tables.h"

namespace lunavex {

using aero::Polynomial;
using aero::evaluate;

// Pounds in a kilogram: the fits take their weights in tonnes.
inline constexpr double kPoundsPerKilogram = 2.204622622;

// The weight variable of the holding and long-range cruise fits: 1 at 66 t, and 1 more for
// every 2 t on either side; the weight is in thousands of pounds.
inline double steps_from_66_tonnes(double gross_weight) {
  const double tonnes = gross_weight / kPoundsPerKilogram;
  return (tonnes > 66 ? tonnes - 66 : 66 - tonnes) / 2 + 1;
}

}  // namespace lunavex
