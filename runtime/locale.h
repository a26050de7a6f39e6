#pragma once
// The user's number format: decimal and monetary decimal separators from the locale that
// start-up selects with setlocale(LC_ALL, "").

#include <string>

namespace runtime {

// Selects the user's locale for the whole process (start-up does this once).
void use_user_locale();

// The decimal separator of the current locale ("." when the locale gives none).
std::string decimal_separator();
// The monetary decimal separator of the current locale ("." when the locale gives none).
std::string monetary_decimal_separator();

}  // namespace runtime
