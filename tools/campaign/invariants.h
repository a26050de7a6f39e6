#pragma once
// The invariants a campaign flight keeps, checked every simulated second on what the cockpit
// shows and the aircraft does, by the campaign's own geometry (earth.h) and its own reading of
// the route: speed limits, altitudes held and never left the wrong way, the path and the
// constraints, the top of climb and descent where the FMC showed them, the turns and holds,
// the FMA's words true to the motion, the VNAV and LNAV words and the step trigger changing
// only at a cause, sequencing in order, no NaN in any block.

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/campaign/earth.h"
#include "tools/campaign/flight.h"

namespace campaign {

// One route point as the exported plan holds it.
struct PlanPoint {
  std::string ident;
  LatLon at;
  int restriction = 0;  // 1 A, 2 B, 3 T, 4 M
  int alt_1 = 0, alt_2 = 0;
  int phase = 0;        // 1 climb, 2 cruise, 3 descent
  double speed = 0;     // kt; 0 none
  bool runway = false;
};

// What the campaign reads of the cockpit in one second.
struct Sample {
  double t = 0;
  // The aircraft, from the simulator.
  LatLon at;
  double altitude = 0, vs = 0, ias = 0, mach = 0, heading = 0, track = 0, gs = 0, tas = 0, height = 0;
  bool on_ground = false;
  double flaps = 0;
  double n1 = 0, climb_n1 = 0;  // engine 1's, and the climb thrust's limit
  // The FCU's windows and modes, and the simulator's autopilot and autothrottle.
  int fcu_altitude = 0, fcu_speed = 0, fcu_vs = 0;
  double fcu_mach = 0;
  bool mach_mode = false;
  int hmode = 0, vmode = 0, smode = 0;
  int alt_sel = 0;          // the altitude the FMA's words judge by
  bool athr = false, ap = false, ap_master = false;
  bool airspeed_hold = false, mach_hold = false;
  // The FMA as the PFD shows it.
  std::string fma_thrust, fma_vertical, fma_lateral;
  bool fma_vertical_armed = false;
  // The blocks.
  int current_point = 0, num_wpt = 0;
  std::vector<PlanPoint> plan;
  LatLon departure;
  std::optional<LatLon> tc, td;   // as the FMC shows them (vpt)
  double tgt_altitude = 0, crz_altitude = 0, mcp_altitude = 0;
  int step_trigger = 0, step_altitude = 0;
  int lnav_word = 0, vnav_word = 0;
  int hold_status = 0, cur_hold = 99;
  int managed_speed = 0;   // FM_Performance spd_var
  bool nan_in_blocks = false;
  std::string nan_where;
  bool route_ended = false;
  // The FMC's own predicted altitudes of the route points (what LEGS shows), by point.
  std::vector<double> predicted;
};

// What the pilot has done, as the invariants need to know it: the causes.
struct PilotContext {
  double last_action_t = -1e9;       // any intervention or edit
  double last_vertical_t = -1e9;     // a change of FCU altitude, vertical mode, cruise level
  double last_lateral_t = -1e9;      // DIRECT TO, heading, NAV, route edits
  double last_route_edit_t = -1e9;   // an edit of the route or the profile (constraints, speeds)
  double last_speed_t = -1e9;        // a speed selection or its end
  std::optional<int> pilot_speed;    // a speed the pilot selected and still has in force
  std::optional<double> pilot_mach;
  bool heading_by_pilot = false;     // HDG selected by the pilot
  bool vs_by_pilot = false;          // V/S selected by the pilot
  bool ap_off_by_pilot = false;
  bool athr_off_by_pilot = false;
  bool hold_pending = false;         // a hold entered, flown until EXIT HOLD ends it
  bool step_under_way = false;       // a cruise level change entered and not yet levelled
  std::optional<LatLon> direct_from; // where the last DIRECT TO began, for its leg
  std::string direct_ident;          // the point it made active
  std::optional<int> step_target;    // the new cruise level of a step under way
};

class Watch {
 public:
  explicit Watch(FlightResult& result) : result_(result) {}
  void check(const Sample& s, const PilotContext& c);
  // The faults of one invariant are reported once a flight, the first time they occur.
  void fault(const std::string& invariant, double t, const std::string& values);
  void note(const std::string& text);

 private:
  void speeds(const Sample& s, const PilotContext& c);
  void altitudes(const Sample& s, const PilotContext& c);
  void fma(const Sample& s, const PilotContext& c);
  void words(const Sample& s, const PilotContext& c);
  void track(const Sample& s, const PilotContext& c);
  void sequencing(const Sample& s, const PilotContext& c);
  void tops(const Sample& s, const PilotContext& c);
  void blocks(const Sample& s);
  double turn_bound(double turn, double tas);

  FlightResult& result_;
  std::set<std::string> reported_;
  std::optional<Sample> last_;
  // Altitude capture: the altitude levelled at and what it was levelled by.
  std::optional<double> held_;
  double held_reference_ = 0;
  int held_kind_ = -1;      // levelled at 0 the FCU altitude, 1 the FMC's target, 2 the cruise
  int held_vmode_ = -1;     // the FCU's vertical mode then
  int no_thrust_word_s_ = 0, speed_word_wrong_s_ = 0;
  // FMA words' recent history, for words that return without a cause.
  struct WordChange {
    double t;
    std::string from, to;
  };
  std::map<std::string, std::vector<WordChange>> word_changes_;
  int alt_word_moving_s_ = 0;
  double last_target_change_t_ = -1e9;
  // The track: when the aircraft last captured its leg after a cause to leave it.
  bool capturing_ = true;
  double capture_began_ = 0;
  // A turn under way at a point sequenced: its size, how far off its legs it may take the
  // aircraft (0 unchecked), when it began and the point.
  struct Turning {
    double turn = 0, bound = 0, began = 0;
    int point = 0;
  };
  std::optional<Turning> turning_;
  // The T/C and T/D shown, second by second.
  std::vector<std::pair<double, std::optional<LatLon>>> tc_shown_, td_shown_;
  bool levelled_at_cruise_ = false, descent_began_ = false;
  double cruise_levelled_t_ = -1, descent_began_t_ = 1e9;
  double climb_began_ = -1;
  double on_route_since_ = -1;  // when the aircraft first captured a leg of the route
  // Constraints: the closest the aircraft came to each point, and what it was then.
  struct Passing {
    double distance = 1e9, altitude = 0, ias = 0, t = 0;
    bool managed = false;
  };
  std::map<int, Passing> passing_;
  // The point sequenced last, until the aircraft has come by it, and the plan as it stood then.
  struct LeftBehind {
    int index = 0;
    std::vector<PlanPoint> plan;
    Passing at_sequencing;  // its closest approach while it was active
  };
  std::optional<LeftBehind> left_behind_;
  void passed(const LeftBehind& behind, const Sample& s, const PilotContext& c);
  std::vector<double> predicted_at_td_;
  std::optional<double> step_began_;
};

}  // namespace campaign
