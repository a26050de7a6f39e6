// The two calculator expressions.
#include "sim/calculator.h"

#include <cstring>
#include <string_view>

namespace simhost {

namespace {

// Compiled code is the expression's own text with its terminating zero: the module copies the
// code into a buffer of its own before executing it, so the code must tell itself apart.
constexpr const char* kAtcId = "(A:ATC ID, string)";
constexpr const char* kTotalWeight = "(A:TOTAL WEIGHT, kilogram)";

bool is(const void* code, const char* text) {
  return std::strncmp(static_cast<const char*>(code), text, std::strlen(text) + 1) == 0;
}

}  // namespace

std::int32_t Calculator::precompile(const char* text, const void** code, std::int32_t* size) const {
  const char* found = nullptr;
  if (text != nullptr) {
    for (const char* e : {kAtcId, kTotalWeight}) {
      if (std::string_view(text) == e) found = e;
    }
  }
  if (code != nullptr) *code = found;
  if (size != nullptr) *size = found != nullptr ? static_cast<std::int32_t>(std::strlen(found) + 1) : 0;
  return found != nullptr ? 1 : 0;
}

double Calculator::total_weight_kg() const {
  const double gallons = vars_.get(0x12F) + vars_.get(0x130) + vars_.get(0x131);
  return (empty_weight_lb + gallons * vars_.get(0x132)) * 0.45359237;
}

std::int32_t Calculator::execute(const void* code, double* number, std::int32_t* integer, const char** text) const {
  if (code == nullptr) return 0;
  if (is(code, kAtcId)) {
    if (text != nullptr) *text = registration.c_str();
    if (number != nullptr) *number = 0.0;
    if (integer != nullptr) *integer = 0;
    return 1;
  }
  if (is(code, kTotalWeight)) {
    const double kg = total_weight_kg();
    if (number != nullptr) *number = kg;
    if (integer != nullptr) *integer = static_cast<std::int32_t>(kg);
    if (text != nullptr) *text = nullptr;
    return 1;
  }
  return 0;
}

}  // namespace simhost
