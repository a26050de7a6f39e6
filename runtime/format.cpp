/*
 * Turns a double into text by a pattern. format_number splits the pattern at its semicolons and
 * picks a section by the value's sign; format_section then tokenizes that section, has
 * split_digits round the value to as many decimals as there are placeholders after the point, and
 * fills the placeholders from the two digit strings. Rounding is done on decimal characters, so
 * the sign, the carry and the dropping of zeros are decided from the digits that will be shown.
 * Values that are not finite go to dashes_for and never reach the digit code.
 */
#include "runtime/format.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace runtime {
namespace {

// One parsed element of a pattern. Quotes, backslashes and commas leave no token of their own
// unless escaped or quoted; ch is read only for Literal.
struct Token {
  enum Kind { Digit0, DigitHash, Point, Literal } kind;
  char ch;
};

// Sets grouping afresh on each call. A backslash at the very end has nothing to escape and stays a
// literal.
std::vector<Token> tokenize(std::string_view pattern, bool& grouping) {
  std::vector<Token> out;
  grouping = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '0') out.push_back({Token::Digit0, c});
    else if (c == '#') out.push_back({Token::DigitHash, c});
    else if (c == '.') out.push_back({Token::Point, c});
    else if (c == ',') grouping = true;  // only its presence matters
    else if (c == '\\' && i + 1 < pattern.size()) out.push_back({Token::Literal, pattern[++i]});
    else if (c == '"') {
      // An unclosed quote makes the rest of the pattern literal.
      for (++i; i < pattern.size() && pattern[i] != '"'; ++i) out.push_back({Token::Literal, pattern[i]});
    } else out.push_back({Token::Literal, c});
  }
  return out;
}

// Rounds |value| to `decimals` places, halves away from zero, working on the 15-digit decimal
// text so that 1.005 behaves as the decimal number the user sees.
void split_digits(double value, int decimals, std::string& int_digits, std::string& frac_digits) {
  // Sixteen significant digits: 1.005, stored slightly below that, prints as
  // 1.005000000000000e+00, so the 5 that decides the rounding is there to be seen.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15e", std::fabs(value));
  // buf: d.ddddddddddddddde[+-]xx
  std::string mantissa;
  mantissa += buf[0];
  mantissa.append(buf + 2, buf + 17);
  // The exponent's sign sits at index 18, after one digit, the point, fifteen digits and the 'e'.
  const int exponent = std::atoi(buf + 18);
  // digits of the value: mantissa with the decimal point after position exponent + 1
  int point = exponent + 1;
  std::string digits = mantissa;
  // Values below 1 need zeros in front so that one integer digit exists: 0.05 has exponent -2 and
  // point -1, gets two zeros, and reads 0|05 with point 1.
  if (point <= 0) {
    digits.insert(0, static_cast<std::size_t>(-point) + 1, '0');
    point = 1;
  }
  // The digit after the last kept one must exist, because the next step reads it; large values and
  // long fractions run past the sixteen digits.
  if (static_cast<int>(digits.size()) < point + decimals + 1) digits.append(point + decimals + 1 - digits.size(), '0');
  // round at position point + decimals
  const bool up = digits[point + decimals] >= '5';
  digits.resize(point + decimals);
  // The carry runs left through the nines: 59.96 to one decimal keeps 599 and becomes 600, read as
  // 60.0. When every kept digit was 9, as in 99.5 to none, 99 turns to 00, a 1 goes in front and
  // the point moves right, giving 100.
  if (up) {
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
      if (digits[i] == '9') digits[i] = '0';
      else { ++digits[i]; break; }
    }
    if (i < 0) { digits.insert(digits.begin(), '1'); ++point; }
  }
  int_digits = digits.substr(0, point);
  frac_digits = digits.substr(point);
  // A zero integer part becomes empty, which lets '#' show nothing and leaves '0' to supply its
  // own zero.
  std::size_t nz = int_digits.find_first_not_of('0');
  int_digits = nz == std::string::npos ? "" : int_digits.substr(nz);
}

std::string format_section(double value, std::string_view pattern, char decimal_mark, bool with_sign) {
  bool grouping = false;
  const auto tokens = tokenize(pattern, grouping);
  std::size_t point_at = tokens.size();
  for (std::size_t i = 0; i < tokens.size(); ++i)
    if (tokens[i].kind == Token::Point) { point_at = i; break; }
  int decimals = 0;
  // This count fixes the length of frac_digits, so the fraction loop below has one digit for each
  // placeholder it meets.
  for (std::size_t i = point_at; i < tokens.size(); ++i)
    if (tokens[i].kind == Token::Digit0 || tokens[i].kind == Token::DigitHash) ++decimals;

  std::string int_digits, frac_digits;
  split_digits(value, decimals, int_digits, frac_digits);
  // Judged after rounding: -0.001 under "0.00" has only zeros left and gets no minus.
  const bool negative = value < 0 && (int_digits.find_first_not_of('0') != std::string::npos ||
                                      frac_digits.find_first_not_of('0') != std::string::npos);

  // Integer part: placeholders from the right take digits from the right; the leftmost
  // placeholder takes every digit left over.
  std::vector<std::size_t> int_slots;
  for (std::size_t i = 0; i < point_at; ++i)
    if (tokens[i].kind == Token::Digit0 || tokens[i].kind == Token::DigitHash) int_slots.push_back(i);
  std::vector<std::string> slot_text(tokens.size());
  int remaining = static_cast<int>(int_digits.size());
  // With "#0000", 42 fills 2 and 4 from the right, then two zeros, and the '#' stays empty: 0042.
  // 123456 gives 6, 5, 4, 3 to the zeros and leaves 12 for the '#'.
  for (std::size_t k = int_slots.size(); k-- > 0;) {
    const std::size_t t = int_slots[k];
    if (k == 0) {
      // The leftmost placeholder shows every digit left over, or one zero when it must show one.
      if (remaining > 0) slot_text[t] = int_digits.substr(0, static_cast<std::size_t>(remaining));
      else if (tokens[t].kind == Token::Digit0) slot_text[t].assign(1, '0');
      remaining = 0;
    } else if (remaining > 0) {
      slot_text[t] = std::string(1, int_digits[remaining - 1]);
      --remaining;
    } else if (tokens[t].kind == Token::Digit0) {
      slot_text[t].assign(1, '0');
    }
  }
  std::string int_part;
  bool any_digit_emitted = false;
  for (std::size_t i = 0; i < point_at; ++i) {
    if (tokens[i].kind == Token::Literal) int_part += tokens[i].ch;
    else { int_part += slot_text[i]; any_digit_emitted |= !slot_text[i].empty(); }
  }
  // A pattern such as ".00" has no integer placeholder; the digits are still shown rather than
  // lost.
  if (int_slots.empty() && !int_digits.empty()) int_part = int_digits + int_part;
  (void)any_digit_emitted;
  if (grouping) {
    // Regroup the digit run of the integer part by thousands.
    std::string digits_only, prefix, suffix;
    std::size_t first = int_part.find_first_of("0123456789");
    std::size_t last = int_part.find_last_of("0123456789");
    if (first != std::string::npos) {
      prefix = int_part.substr(0, first);
      suffix = int_part.substr(last + 1);
      digits_only = int_part.substr(first, last - first + 1);
      std::string grouped;
      for (std::size_t i = 0; i < digits_only.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: in 1234567
        // before indexes 1 and 4.
        if (i > 0 && (digits_only.size() - i) % 3 == 0) grouped += ',';
        grouped += digits_only[i];
      }
      int_part = prefix + grouped + suffix;
    }
  }

  // Fraction: '0' always, '#' only up to the last significant digit.
  std::string frac_part;
  if (point_at < tokens.size()) {
    // For 2.5 under "0.##" the fraction is 50 and the last significant index is 0, so the second
    // '#' shows nothing. A fraction of zeros has no such index, and only '0' placeholders print.
    std::size_t last_significant = frac_digits.find_last_not_of('0');
    int d = 0;
    std::string pending;
    for (std::size_t i = point_at + 1; i < tokens.size(); ++i) {
      if (tokens[i].kind == Token::Literal) { pending += tokens[i].ch; continue; }
      // Only the first point is the decimal mark; later ones are dropped.
      if (tokens[i].kind == Token::Point) continue;
      const bool significant = last_significant != std::string::npos && static_cast<std::size_t>(d) <= last_significant;
      if (tokens[i].kind == Token::Digit0 || significant) {
        frac_part += pending;
        pending.clear();
        frac_part += frac_digits[d];
      }
      ++d;
    }
    frac_part += pending;
    // The mark shows even with no digits after it: 2 under "0.##" is "2.".
    if (!frac_part.empty() || true) frac_part.insert(frac_part.begin(), decimal_mark);
  }
  std::string out = int_part + frac_part;
  if (negative && with_sign) out.insert(out.begin(), '-');
  return out;
}

// A value that is no number shows its pattern with a dash for every digit: "--.-", "---°".
std::string dashes_for(std::string_view pattern, char decimal_mark) {
  bool grouping = false;
  std::string out;
  for (const Token& t : tokenize(pattern, grouping)) {
    if (t.kind == Token::Digit0 || t.kind == Token::DigitHash) out += '-';
    else if (t.kind == Token::Point) out += decimal_mark;
    else out += t.ch;
  }
  return out;
}

}  // namespace

std::string format_number(double value, std::string_view pattern, char decimal_mark) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Semicolons inside quotes or after a backslash do not split. Quotes and backslashes stay in
    // the section, since tokenize interprets them later.
    if (pattern[i] == '"') quoted = !quoted;
    else if (pattern[i] == '\\') ++i;
    else if (pattern[i] == ';' && !quoted) { sections.push_back(pattern.substr(start, i - start)); start = i + 1; }
  }
  sections.push_back(pattern.substr(start));
  // Must come before the sign tests and the digit code, which expects printed digits and an
  // exponent.
  if (!std::isfinite(value)) return dashes_for(sections[0], decimal_mark);
  // The negative section carries its own marking, so it gets the magnitude and no sign: -5 under
  // "0;(0)" is (5).
  if (sections.size() >= 2 && value < 0) return format_section(-value, sections[1], decimal_mark, false);
  // Tests the unrounded value, so a tiny positive number that rounds to zero still uses the first
  // section.
  if (sections.size() >= 3 && value == 0) return format_section(value, sections[2], decimal_mark, false);
  return format_section(value, sections[0], decimal_mark, true);
}

std::string whole_text(long long value) { return std::to_string(value); }

}  // namespace runtime
