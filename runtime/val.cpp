/*
 * Two number readers that collect the characters they accept in a buffer and let strtod convert
 * it. val stops at the first character that does not fit and falls back to 0, while
 * parse_locale_number must use up the whole text and otherwise returns nullopt. A result too large
 * for a double counts as no number in both.
 */
#include "runtime/val.h"

#include <cctype>
#include <cmath>
#include <string>

namespace runtime {
namespace {

bool skippable(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

double val(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  // Taking the blanks out first lets the scan below treat "1 2 3" as 123 and "- 3" as -3.
  for (char c : text)
    if (!skippable(c)) s += c;
  std::size_t i = 0;
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
    long long v = 0;
    for (i = 2; i < s.size(); ++i) {
      const int d = std::isdigit(static_cast<unsigned char>(s[i])) ? s[i] - '0'
                    : (base == 16 && std::isxdigit(static_cast<unsigned char>(s[i])))
                        ? std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 10
                        : -1;
      // The first character that is no digit of the base ends the number: &O18 gives 1.
      if (d < 0 || d >= base) break;
      v = v * base + d;
      // Stopping once the value passes 32 bits keeps v far from overflowing long long, however
      // many digits follow.
      if (v > 0xFFFFFFFFLL) break;
    }
    return static_cast<double>(v);
  }
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
  // Set by a digit on either side of the mark, so ".5" and "5." count but "-" and "." do not.
  bool digits = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { num += s[i++]; digits = true; }
  if (i < s.size() && s[i] == '.') {
    num += s[i++];
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { num += s[i++]; digits = true; }
  }
  if (!digits) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    std::size_t j = i + 1;
    // strtod does not know D as an exponent letter, so both letters become e: "2D2" is read as
    // 2e2, 200.
    std::string exp = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
    std::size_t start = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) exp += s[j++];
    // The exponent joins only if it has a digit; "5E" and "5E+" stay 5.
    if (j > start) num += exp;
  }
  const double v = std::strtod(num.c_str(), nullptr);
  return std::isfinite(v) ? v : 0;
}

std::optional<double> parse_locale_number(std::string_view text, char decimal_mark) {
  std::size_t b = 0, e = text.size();
  while (b < e && skippable(text[b])) ++b;
  while (e > b && skippable(text[e - 1])) --e;
  std::string_view t = text.substr(b, e - b);
  if (t.empty()) return std::nullopt;
  std::string num;
  std::size_t i = 0;
  if (t[i] == '+' || t[i] == '-') num += t[i++];
  bool digits = false;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) { num += t[i++]; digits = true; }
  if (i < t.size() && t[i] == decimal_mark) {
    // The buffer gets a point whatever the user's mark is: "123,5" with a comma becomes 123.5.
    num += '.';
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) { num += t[i++]; digits = true; }
  }
  if (!digits) return std::nullopt;
  if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    num += 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) num += t[i++];
    std::size_t start = i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) num += t[i++];
    // Stricter than val: an exponent letter without digits fails the whole text.
    if (i == start) return std::nullopt;
  }
  // Anything left over fails, including a blank inside the number: "1 2" stops after the 1.
  if (i != t.size()) return std::nullopt;
  const double v = std::strtod(num.c_str(), nullptr);
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace runtime
