/*
 * String helpers that turn 1-based positions into string_view's 0-based ones and return copies, so
 * a result does not depend on how long the argument lives. Positions and lengths outside the text
 * are clamped or give an empty result, and a failed search gives 0.
 */
#include "runtime/strings.h"

#include <algorithm>
#include <cctype>

namespace runtime {

std::string ltrim(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  return std::string(s.substr(b));
}

std::string rtrim(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return std::string(s.substr(0, e));
}

std::string trim(std::string_view s) { return ltrim(rtrim(s)); }

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string mid(std::string_view s, long start, long length) {
  // A start below 1 counts as 1 and the length is not shortened for it: mid("ABC", -1, 2) is "AB".
  if (start < 1) start = 1;
  const auto from = static_cast<std::size_t>(start - 1);
  // substr throws when its position lies past the end, so such a start returns early.
  if (from >= s.size()) return {};
  if (length < 0) return std::string(s.substr(from));
  return std::string(s.substr(from, static_cast<std::size_t>(length)));
}

std::string left(std::string_view s, long length) {
  if (length <= 0) return {};
  return std::string(s.substr(0, static_cast<std::size_t>(length)));
}

std::string right(std::string_view s, long length) {
  if (length <= 0) return {};
  // The smaller size keeps the subtraction below from wrapping round: right("ABC", 5) takes all 3.
  const auto n = std::min(s.size(), static_cast<std::size_t>(length));
  return std::string(s.substr(s.size() - n));
}

long instr(long start, std::string_view haystack, std::string_view needle) {
  if (start < 1) start = 1;
  const auto from = static_cast<std::size_t>(start - 1);
  if (from > haystack.size()) return 0;
  // An empty needle matches at start itself, even one past the end: in "ABC" start 4 gives 4,
  // start 5 gives 0.
  if (needle.empty()) return start;
  const auto at = haystack.find(needle, from);
  return at == std::string_view::npos ? 0 : static_cast<long>(at) + 1;
}

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values other than EOF, hence the casts for bytes
           // above 127.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace runtime
