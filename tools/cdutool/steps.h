#pragma once
// The steps of a cdutool run, read from its arguments before the FMC starts, so that a bad
// step is refused before anything runs: key presses by the names on the CDU, typed text, a
// held key, clock time, and a look at the screen.

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lunavex::testing {
class Cockpit;
}

namespace cdutool {

struct Step {
  enum class Kind { Press, Type, Hold, Wait, Screen };
  Kind kind = Kind::Screen;
  std::string key;                    // Press, Hold: the key's name as the test cockpit presses it
  std::string text;                   // Type: the characters, one key each
  std::chrono::milliseconds time{0};  // Hold, Wait
  bool operator==(const Step&) const = default;
};

// A step that cannot be run; the message names the step as given.
class StepError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The longest hold or wait, one hour of clock time.
inline constexpr std::chrono::milliseconds kLongestTime{3'600'000};

// The cockpit's name of a CDU key given as printed on it ("INIT_REF", "INIT REF", "prev_page",
// "1l", "EXEC"); empty when no key is named so.
std::string key_named(std::string_view name);

// One argument as a step; throws StepError.
Step parse_step(std::string_view argument);
std::vector<Step> parse_steps(const std::vector<std::string>& arguments);

// Carries out one step on the cockpit as cdutool does; a Screen step calls `show`.
void run_step(lunavex::testing::Cockpit& cockpit, const Step& step, const std::function<void()>& show);

// The key names for --help, one spelling each.
std::string_view key_names_help();

}  // namespace cdutool
