#pragma once
// One campaign flight: the plan entered and flown by the campaign's pilot, its interventions
// made at their triggers, and every invariant checked each simulated second by the campaign's
// own computations. A fault names the invariant, the second, the values that broke it, and the
// flight keeps the steps that replay it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/campaign/plan.h"
#include "tools/campaign/region.h"

namespace campaign {

struct Fault {
  std::string invariant;
  double second = 0;
  std::string values;
};

struct FlightResult {
  std::uint64_t seed = 0;
  std::string summary;
  bool completed = false;  // the route's end reached, or the flight's time flown
  double seconds = 0;      // simulated
  std::vector<Fault> faults;
  // Cases where an invariant does not apply, and why (a constraint the aircraft cannot meet,
  // a pilot's selection above a limit): what the campaign knew and left unchecked.
  std::vector<std::string> notes;
  // What the pilot did, as time passed: the interventions and edits, a line each.
  std::vector<std::string> log;
  std::string scenario;
  std::vector<std::string> steps;
  bool failed() const { return !faults.empty() || !completed; }
};

struct FlightOptions {
  std::filesystem::path built_root;  // the build's simulator root
  bool trace = false;                // a line of the aircraft's state every ten seconds in the log
};

FlightResult fly(const Region& region, const FlightPlan& plan, const FlightOptions& options);

// The report of a flight for a person: the plan, what happened, each fault, and for a failed
// flight the scenario and the steps that replay it.
std::string report(const FlightResult& result, const FlightOptions& options);

}  // namespace campaign
