#pragma once
// String helpers with the original runtime's meaning: 1-based positions, trimming of blanks
// only, upper-casing of ASCII letters.

#include <string>
#include <string_view>

namespace runtime {

std::string trim(std::string_view s);    // blanks at both ends
std::string rtrim(std::string_view s);
std::string ltrim(std::string_view s);
std::string upper(std::string_view s);
// Mid$(s, start, length): start is 1-based; out-of-range parts give what is there.
std::string mid(std::string_view s, long start, long length = -1);
std::string left(std::string_view s, long length);
std::string right(std::string_view s, long length);
// InStr(start, haystack, needle): 1-based position of the first match at or after start, 0 when none.
long instr(long start, std::string_view haystack, std::string_view needle);
// Case-insensitive comparison of ASCII letters.
bool iequals(std::string_view a, std::string_view b);

}  // namespace runtime
