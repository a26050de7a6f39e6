#pragma once
// The pilot's edits and interventions of a campaign flight, each carried out once its trigger
// holds, as a pilot makes them on the CDU and the FCU, with the pilot's context (invariants.h)
// kept for the invariants: what the pilot selected and when.

#include <optional>
#include <string>
#include <vector>

#include "tools/campaign/flight.h"
#include "tools/campaign/invariants.h"
#include "tools/campaign/pilot.h"
#include "tools/campaign/plan.h"

namespace campaign {

class Interventions {
 public:
  Interventions(Pilot& p, const FlightPlan& plan, PilotContext& context, FlightResult& result);
  // Called every second after the checks.
  void step(const Sample& s);
  // The altitude the pilot wants the FCU at for the rest of the descent (set at RESET MCP
  // ALTITUDE), so that an intervention that takes the FCU away gives it back.
  void set_descent_altitude(int feet) { descent_altitude_ = feet; }

 private:
  struct Running {
    Intervention what;
    double began = 0;
    int stage = 0;
    std::string ident;   // the route point it concerns
    int value = 0;       // what it set
  };
  bool due(const Intervention& i, const Sample& s);
  void begin(Running& r, const Sample& s);
  // The intervention's later stages; false once it is over.
  bool go_on(Running& r, const Sample& s);
  void log(const Sample& s, const std::string& what);
  void phases(const Sample& s);
  void supervise(const Sample& s);
  // A route point ahead of the active one, `ahead` points on, that lies before the arrival's
  // runway and the final approach fix, in `phase` (0 any); empty when there is none.
  std::string point_ahead(const Sample& s, int ahead, int phase, int& index);
  // Types on the LEGS row of `ident` (found on any LEGS page) with key side `right`.
  bool legs_entry(const std::string& ident, const std::string& text, bool right, std::string& why);

  Pilot& p_;
  const FlightPlan& plan_;
  PilotContext& c_;
  FlightResult& result_;
  std::vector<Intervention> pending_;
  std::optional<Running> running_;
  int descent_altitude_ = 0;
  double climb_began_ = -1, cruise_began_ = -1, descent_began_ = -1;
  double step_levelled_ = -1;
  double reverted_since_ = -1;
};

}  // namespace campaign
