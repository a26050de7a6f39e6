#pragma once
// The entry rules every performance page shares: numbers read from the scratchpad with the
// user's decimal mark (the one the "." key types), truncation toward zero, altitudes and
// temperatures whose unit follows from the length of the entry, the altitude texts with "FL"
// against the transition altitude, and the guard that turns an unreadable number or an
// overflow inside a line-select handler into "INVALID ENTRY".

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fmc/core/kit/page.h"
#include "runtime/rounding.h"

namespace lunavex {

struct Fmc;

// The prompt of a required entry still empty; the screen font draws it as an empty box.
inline constexpr char kBoxPrompt = '\0';
// `count` box prompts.
std::string boxes(std::size_t count);

// Scratchpad text that is no number (also empty text and "DELETE").
class NotANumber : public std::runtime_error {
 public:
  explicit NotANumber(std::string_view text);
};

// The trimmed scratchpad.
std::string entry_text(const Fmc& fmc);

// The whole text as a number, blanks around it allowed, the decimal mark the user's; throws
// NotANumber.
double entry_number(std::string_view text);
// The number truncated toward zero; throws NotANumber, or runtime::Overflow past 32 bits.
std::int32_t entry_truncated(std::string_view text);
// The number as a whole number, halves to even; throws NotANumber, or runtime::Overflow past
// 32 bits.
std::int32_t entry_whole(std::string_view text);

// An altitude by its length: 3 characters a flight level (x 100 ft), 5 characters feet;
// nullopt for any other length. Throws NotANumber for text that is no number.
std::optional<std::int32_t> altitude_entry(std::string_view text);

// Whether a cruise or step altitude may be flown: above sea level and not above MAX, the
// trip altitude.
bool flyable_cruise_altitude(std::int32_t altitude, std::int32_t trip_altitude);

// A temperature by its length and sign: with a leading "+" or "-" 3 characters are degrees
// Celsius and 4 Fahrenheit, without one 2 and 3; nullopt for any other length. The value is
// truncated toward zero. Throws NotANumber, or runtime::Overflow past 32 bits.
struct TemperatureEntry {
  std::int32_t degrees = 0;
  bool celsius = false;
};
std::optional<TemperatureEntry> temperature_entry(std::string_view text);

// Degrees Celsius in whole degrees Fahrenheit (halves to even), and back.
std::int32_t celsius_to_fahrenheit(double celsius);
double fahrenheit_to_celsius(double fahrenheit);

// An altitude as the performance pages show it: five digits, or "FL" and the altitude / 100 in
// three digits. Format A (cruise altitudes) turns to "FL" at the transition altitude, format B
// (target altitudes) above it.
std::string altitude_format_a(std::int32_t altitude, std::int32_t trans_alt);
std::string altitude_format_b(std::int32_t altitude, std::int32_t trans_alt);

// An entered Mach or speed against its limits, both ends included. A Mach is compared at the
// precision of its limits, 32-bit floats: .82 typed meets a limit of 0.82 as it is held. A
// speed is compared as a whole number of knots. Not-a-number meets no limit.
bool mach_within(double mach, float low, float high);
bool speed_within(double speed, std::int32_t low, std::int32_t high);

// An entry of two values split at its first "/": "280/.78" is {"280", ".78", true}, "/.78"
// {"", ".78", true}, "280" {"280", "", false}.
struct SlashEntry {
  std::string first;
  std::string second;
  bool slash = false;
};
SlashEntry split_at_slash(std::string_view text);

// A number in a picture format with the user's decimal mark.
std::string format_entry_number(double value, std::string_view pattern);

// Runs a line-select handler's body; an unreadable number or an overflow inside it ends the
// handler with "INVALID ENTRY" (the scratchpad kept for CLR). Returns false after such an
// error, true when the body ran to its end (a refusal by `reject` included).
template <class Body>
bool guarded_entry(Fmc& fmc, Body&& body) {
  try {
    body();
    return true;
  } catch (const NotANumber&) {
  } catch (const runtime::Overflow&) {
  }
  reject(fmc, FmcMessage::InvalidEntry);
  return false;
}

}  // namespace lunavex
