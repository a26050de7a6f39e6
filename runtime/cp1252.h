#pragma once
// Windows-1252 text (files, shared blocks, the screen) to and from UTF-8 (Cairo, terminals).

#include <string>
#include <string_view>

namespace runtime {

inline constexpr char kDegreeSign = static_cast<char>(176);

std::string cp1252_to_utf8(std::string_view text);
// Characters without a Windows-1252 form become '?'. Malformed UTF-8 bytes become '?'.
std::string utf8_to_cp1252(std::string_view text);

}  // namespace runtime
