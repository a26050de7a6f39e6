#pragma once
// Parsing of numbers typed by users or read from files.

#include <optional>
#include <string_view>

namespace runtime {

// The runtime's Val: the leading number of the text, 0 when there is none. Blanks, tabs and
// line feeds are skipped anywhere inside the number ("1 2" is 12); '.' is always the decimal
// mark; an exponent with E or D and the prefixes &H (hex) and &O (octal) are understood.
double val(std::string_view text);

// Whole-text conversion by the user's locale, as CSng/CDbl did: blanks around the number are
// allowed, `decimal_mark` separates the fraction, anything else fails (so does empty text).
std::optional<double> parse_locale_number(std::string_view text, char decimal_mark);

}  // namespace runtime
