/*
 * Turns command-line arguments into Step values and carries those steps out on a test cockpit.
 * Parsing settles every fault up front: parse_steps hands each argument to parse_step, which
 * checks key names through key_named, text character by character and times against kLongestTime,
 * and throws a StepError quoting the argument. run_step then passes a step's key, text or time to
 * the cockpit without checking it again, so steps should come from the parser.
 */
#include "tools/cdutool/steps.h"

#include <cctype>
#include <charconv>
#include <cstdint>

#include "fmc/core/testing/cockpit.h"

namespace cdutool {

namespace {

using lunavex::testing::Cockpit;

// The keys whose printed label is not the cockpit's name, as printed with a blank.
struct PrintedLabel {
  std::string_view label;
  std::string_view key;
};
// Labels are in capitals with a blank because key_named brings a name to that form before
// comparing: "init_ref" becomes "INIT REF", then "INITREF".
constexpr PrintedLabel kPrintedLabels[] = {
    {"INIT REF", "INITREF"},   {"DEP ARR", "DEPARR"},     {"DIR INTC", "DIRINIT"},
    {"N1 LIMIT", "N1"},        {"PREV PAGE", "PREV"},     {"NEXT PAGE", "NEXT"},
};

std::string upper(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which bytes outside ASCII can be.
  for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}

StepError bad_step(std::string_view argument, std::string_view fault) {
  return StepError("step '" + std::string(argument) + "': " + std::string(fault));
}

// Milliseconds of a hold or wait: a whole number from 0 to an hour.
std::chrono::milliseconds parse_time(std::string_view argument, std::string_view digits) {
  std::int64_t ms = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
  // from_chars stops at the first character it cannot use, so "1.5" reads as 1 and only the end
  // check refuses it. A number too large for 64 bits is caught by the error code.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || ms < 0 ||
      ms > kLongestTime.count())
    throw bad_step(argument, "the time must be whole milliseconds from 0 to " + std::to_string(kLongestTime.count()));
  return std::chrono::milliseconds(ms);
}

std::string known_key(std::string_view argument, std::string_view name) {
  std::string key = key_named(name);
  if (key.empty()) throw bad_step(argument, "no CDU key is named '" + std::string(name) + "' (see --help)");
  return key;
}

}  // namespace

std::string key_named(std::string_view name) {
  std::string key = upper(name);
  for (char& ch : key)
    if (ch == '_') ch = ' ';
  for (const auto& printed : kPrintedLabels)
    if (key == printed.label) key = printed.key;
  // A name without a table entry arrives here merely in capitals, so "1l" is looked up as "1L" and
  // "INITREF" is accepted too.
  return Cockpit::is_key(key) ? key : std::string();
}

Step parse_step(std::string_view argument) {
  // The match is exact: "SCREEN" falls through to the key lookup at the end.
  if (argument == "screen") return Step{Step::Kind::Screen, {}, {}, {}};
  if (argument.starts_with("type:")) {
    const std::string text = upper(argument.substr(5));
    if (text.empty()) throw bad_step(argument, "nothing to type");
    for (char ch : text)
      if (!Cockpit::can_type(ch)) throw bad_step(argument, std::string("no CDU key types '") + ch + "'");
    return Step{Step::Kind::Type, {}, text, {}};
  }
  if (argument.starts_with("hold:")) {
    const std::string_view rest = argument.substr(5);
    // Splitting at the last colon leaves only the time behind it; "hold:CLR:" gives empty digits,
    // which parse_time refuses.
    const auto colon = rest.rfind(':');
    if (colon == std::string_view::npos) throw bad_step(argument, "a hold is hold:KEY:MS");
    return Step{Step::Kind::Hold, known_key(argument, rest.substr(0, colon)), {},
                parse_time(argument, rest.substr(colon + 1))};
  }
  if (argument.starts_with("wait:")) return Step{Step::Kind::Wait, {}, {}, parse_time(argument, argument.substr(5))};
  if (argument.empty()) throw bad_step(argument, "an empty step");
  return Step{Step::Kind::Press, known_key(argument, argument), {}, {}};
}

std::vector<Step> parse_steps(const std::vector<std::string>& arguments) {
  std::vector<Step> steps;
  steps.reserve(arguments.size());
  for (const auto& argument : arguments) steps.push_back(parse_step(argument));
  return steps;
}

std::string_view key_names_help() {
  return "  page keys     INIT_REF RTE CLB CRZ DES DIR_INTC LEGS DEP_ARR HOLD PROG N1_LIMIT FIX\n"
         "                PREV_PAGE NEXT_PAGE EXEC\n"
         "  line select   1L 2L 3L 4L 5L 6L 1R 2R 3R 4R 5R 6R\n"
         "  scratchpad    A..Z 0..9 . / SP +/- DEL CLR\n"
         "  brightness    BRT DIM\n"
         "Key names may be given in small letters, and with a blank for the underscore\n"
         "(\"INIT REF\").\n";
}

void run_step(lunavex::testing::Cockpit& cockpit, const Step& step, const std::function<void()>& show) {
  switch (step.kind) {
    case Step::Kind::Press: cockpit.press(step.key); break;
    case Step::Kind::Type: cockpit.type(step.text); break;
    case Step::Kind::Hold: cockpit.hold(step.key, step.time); break;
    case Step::Kind::Wait: cockpit.advance(step.time); break;
    case Step::Kind::Screen: show(); break;
  }
}

}  // namespace cdutool
