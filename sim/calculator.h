#pragma once
// The simulator's calculator expressions, as far as the gauge module uses them: the
// aircraft's registration "(A:ATC ID, string)" and its total weight "(A:TOTAL WEIGHT,
// kilogram)". Any other expression fails to precompile.

#include <cstdint>
#include <string>

#include "sim/vars.h"

namespace simhost {

class Calculator {
 public:
  explicit Calculator(const Variables& variables) : vars_(variables) {}

  // The aircraft's registration, and its weight without fuel in pounds; the total weight adds
  // the fuel of the three tanks (gallons times pounds per gallon).
  std::string registration = "G-SIMH";
  double empty_weight_lb = 89000.0;

  // Fills `code` and `size` and returns non-zero for a known expression; 0 otherwise, with the
  // code null.
  std::int32_t precompile(const char* text, const void** code, std::int32_t* size) const;
  // Fills the results asked for (any may be null); 0 when `code` is not from precompile.
  std::int32_t execute(const void* code, double* number, std::int32_t* integer, const char** text) const;

  double total_weight_kg() const;

 private:
  const Variables& vars_;
};

}  // namespace simhost
