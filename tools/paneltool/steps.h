#pragma once
// paneltool's steps: parsed all at once (a bad one stops the run before anything happens),
// then carried out in order on the headless simulator.
//
//   set:VAR=VALUE            pins the variable to VALUE (the model runs around it)
//   release:VAR              lets it go
//   event:ID=VALUE           sends a key event
//   fsuipc:OFFSET=VALUE:SIZE writes VALUE (SIZE 1, 2, 4 or 8 bytes) as a client does
//   wait:MS                  runs the simulator for MS milliseconds
//   print:vars:VAR,...       prints the variables
//   print:events             prints the key events so far
//   print:fsuipc             prints the FSUIPC writes so far
//   print:env[:KEY]          prints the simulator process's environment, or one variable of it
//
// Numbers are decimal or 0x-prefixed hexadecimal.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/headless.h"

namespace paneltool {

struct Step {
  enum class Kind { Set, Release, Event, Fsuipc, Wait, PrintVars, PrintEvents, PrintFsuipc, PrintEnv } kind = Kind::Wait;
  std::int64_t id = 0;  // variable, event or offset
  double value = 0;
  std::int64_t integer = 0;
  std::uint32_t size = 0;
  std::vector<std::int32_t> ids;
  std::string key;
  std::string text;  // as given
};

// The step `text`, or nullopt when it is not one.
std::optional<Step> parse_step(const std::string& text);

// Carries out `step`: text lines into `out`, or entries appended to `json` when it is not null.
void run_step(simhost::Headless& sim, const Step& step, std::string& out, nlohmann::json* json);

}  // namespace paneltool
