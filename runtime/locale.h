#pragma once
// The user's number format: decimal and monetary decimal separators from the locale that
// start-up selects with setlocale(LC_ALL, "").

#include <string>
#include <string_view>

namespace runtime {

// Selects the user's locale for the whole process (start-up does this once).
void use_user_locale();

// The decimal separator of the current locale ("." when the locale gives none).
std::string decimal_separator();
// The monetary decimal separator of the current locale; the decimal separator when the
// locale's is blank or missing.
std::string monetary_decimal_separator();
// `monetary`, or `decimal` when `monetary` is blank (empty or only blanks).
std::string monetary_or_decimal(std::string_view monetary, std::string_view decimal);

}  // namespace runtime
