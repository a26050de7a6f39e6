#pragma once
// The campaign's approaches: every ILS runway end of the simulator's station file flown as a
// pilot flies it on the headless simulator, the module's panels clicked and nothing checked
// pinned. Each case is one flight:
//   autoland      from 11 NM on the final at the glide slope's height, AP1 in APPR to a stop;
//   go-around     the same down to 200 ft, TO/GA, a circuit on the FCU's heading back onto the
//                 localizer and a second approach landed to a stop (one runway an airport);
//   manual        AP1 and APPR off, the pilot's hands on the needles and A/THR holding 140 kt,
//                 the levers retarded at 30 ft and the flare by hand;
//   touch-and-go  the autoland to the touchdown, the levers forward, the rotation, the climb;
//   rto           a take-off rejected at 110 kt with the autobrake's MAX (one an airport).
// Checked on the way: each landing (landing_faults: touchdown, centre line, heading, elevation,
// sink, stop on the runway), the ground under the aircraft changing by at most 50 ft in any
// second aloft, no ground proximity alert on an approach, the go-around's N1, climb, FMA word
// and no ground contact, the rejected take-off's braking, DECEL, spoilers and stop.

#include <string>
#include <vector>

#include "aero/stations.h"
#include "tools/campaign/flight.h"
#include "tools/paneltool/approach_flight.h"

namespace campaign {

enum class ApproachKind { Autoland, GoAround, Manual, TouchAndGo, RejectedTakeOff };

struct ApproachCase {
  ApproachKind kind = ApproachKind::Autoland;
  paneltool::IlsRunway runway;
  // "autoland EGLL 27L": the kind's word, the airport and the runway end.
  std::string name() const;
};

// The cases of the stations' ILS runway ends, airport by airport in the file's order: an
// autoland on every end; on each airport's first end a go-around; on its longest a rejected
// take-off; at every third airport with two ends or more, a manual approach on its second and
// a touch-and-go on its last.
std::vector<ApproachCase> approach_cases(const aero::Stations& stations);

// Why no pilot can fly the case (a localizer the radio cannot tune), or empty.
std::string not_flyable(const ApproachCase& c);

// A case left out of the suite's list, and why.
struct ApproachExclusion {
  const char* name;
  const char* why;
};
const std::vector<ApproachExclusion>& approach_exclusions();
// The exclusion of the case's name, or null.
const ApproachExclusion* excluded(const std::string& name);

struct ApproachResult {
  std::string name;
  double seconds = 0;  // simulated
  std::vector<Fault> faults;
  std::vector<std::string> log;  // what the flight showed, a line each
  // Where an invariant does not apply, and why (a runway shorter than the aircraft stops in).
  std::vector<std::string> notes;
  std::string scenario;
  bool failed() const { return !faults.empty(); }
};

ApproachResult fly_approach(const ApproachCase& c, const FlightOptions& options);

// The report of a case for a person: its name and result, each fault with its second and
// values, and for a failed case how to fly it again.
std::string report(const ApproachResult& result, const FlightOptions& options);

}  // namespace campaign
