/*
 * Turns scratchpad text into checked numbers and numbers back into page text. Entries pass through
 * entry_number, which throws on unreadable text, while a wrong length is reported as an empty
 * optional before anything is parsed. Callers therefore handle two kinds of refusal: the
 * exceptions, which guarded_entry turns into a message, and the empty result, which they must test
 * themselves.
 */
#include "fmc/core/kit/perf_entry.h"

#include <cmath>
#include <limits>

#include "fmc/fmc.h"
#include "runtime/format.h"
#include "runtime/locale.h"
#include "runtime/strings.h"
#include "runtime/val.h"

namespace lunavex {
namespace {

char user_decimal_mark() {
  // Only the first character of the separator is used, and an empty one falls back to a point.
  const std::string mark = runtime::decimal_separator();
  return mark.empty() ? '.' : mark[0];
}

std::string altitude_text(std::int32_t altitude, bool flight_level) {
  if (!flight_level) return runtime::format_number(altitude, "00000");
  // 35000 becomes 350 and shows as "FL350"; dividing by 100.0 leaves the rounding to the
  // formatter.
  return "FL" + runtime::format_number(altitude / 100.0, "000");
}

}  // namespace

std::string boxes(std::size_t count) { return std::string(count, kBoxPrompt); }

NotANumber::NotANumber(std::string_view text) : std::runtime_error("not a number: " + std::string(text)) {}

std::string entry_text(const Fmc& fmc) { return runtime::trim(fmc.core.pages.scratchpad); }

double entry_number(std::string_view text) {
  const auto value = runtime::parse_locale_number(text, user_decimal_mark());
  if (!value) throw NotANumber(text);
  return *value;
}

std::int32_t entry_truncated(std::string_view text) {
  // 12.7 gives 12 and -12.7 gives -12.
  return runtime::to_int32(runtime::truncate_toward_zero(entry_number(text)));
}

std::int32_t entry_whole(std::string_view text) { return runtime::to_int32(entry_number(text)); }

std::optional<std::int32_t> altitude_entry(std::string_view text) {
  // Every character counts, blanks and decimal mark included. "350" gives 35000 and "35000" the
  // same, "DELETE" is refused here by its length, but "FL350" has five characters and throws in
  // entry_number.
  if (text.size() != 3 && text.size() != 5) return std::nullopt;
  const double value = entry_number(text);
  return runtime::to_int32(text.size() == 3 ? value * 100 : value);
}

bool flyable_cruise_altitude(std::int32_t altitude, std::int32_t trip_altitude) {
  return altitude > 0 && altitude <= trip_altitude;
}

std::optional<TemperatureEntry> temperature_entry(std::string_view text) {
  const bool sign = !text.empty() && (text[0] == '+' || text[0] == '-');
  // Whatever follows the sign is counted: "+15" has two and is 15 Celsius, "059" has three and is
  // 59 Fahrenheit, "-5" is refused.
  const std::size_t digits = text.size() - (sign ? 1 : 0);
  if (digits != 2 && digits != 3) return std::nullopt;
  return TemperatureEntry{entry_truncated(text), digits == 2};
}

std::int32_t celsius_to_fahrenheit(double celsius) { return runtime::to_int32(celsius * 9 / 5 + 32); }

double fahrenheit_to_celsius(double fahrenheit) { return (fahrenheit - 32) * 5 / 9; }

std::string altitude_format_a(std::int32_t altitude, std::int32_t trans_alt) {
  // At a transition altitude of 18000, an altitude of 18000 reads "FL180" here and "18000" in
  // format B.
  return altitude_text(altitude, altitude >= trans_alt);
}

std::string altitude_format_b(std::int32_t altitude, std::int32_t trans_alt) {
  return altitude_text(altitude, altitude > trans_alt);
}

bool mach_within(double mach, float low, float high) {
  // Written as a negated test so that not-a-number fails too; it also keeps values beyond float
  // range away from the cast below, where the result would be undefined.
  if (!(std::fabs(mach) <= std::numeric_limits<float>::max())) return false;
  // 0.82 held as a float lies slightly below the double, so without this cast a typed .82 would
  // exceed a high limit of 0.82.
  const auto held = static_cast<float>(mach);
  return held >= low && held <= high;
}

bool speed_within(double speed, std::int32_t low, std::int32_t high) { return speed >= low && speed <= high; }

SlashEntry split_at_slash(std::string_view text) {
  const auto at = text.find('/');
  if (at == std::string_view::npos) return {std::string(text), "", false};
  // Only the first slash splits; a later one stays in the second part.
  return {std::string(text.substr(0, at)), std::string(text.substr(at + 1)), true};
}

std::string format_entry_number(double value, std::string_view pattern) {
  return runtime::format_number(value, pattern, user_decimal_mark());
}

}  // namespace lunavex
