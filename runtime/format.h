#pragma once
// Number formatting by pattern, as the original runtime's Format did it: "000.00", "#0000",
// "00.0", "#,##0". '0' is a digit that always shows, '#' a digit that shows only when
// significant, '.' the decimal mark, ',' between integer digits groups thousands; '\' and
// double quotes make the next character or the quoted text literal; every other character is
// copied. The value is rounded to the pattern's decimals, halves away from zero, as Format did.
// Sections "positive;negative;zero" are honoured. A value that is not finite shows the first
// section with a dash for every digit ("--.-"), never a number.

#include <string>
#include <string_view>

namespace runtime {

std::string format_number(double value, std::string_view pattern, char decimal_mark = '.');

// Decimal text of a whole number, as Str/CStr give it without the leading blank.
std::string whole_text(long long value);

}  // namespace runtime
