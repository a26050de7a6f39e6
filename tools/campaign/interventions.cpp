/*
 * Carries out the plan's pilot interventions at their triggers, one at a time. Each second step
 * works out the flight phase from the Sample, lets supervise restore managed modes that dropped
 * out, and then either continues the running intervention through go_on or hands the next due one
 * to begin. An intervention complete in one go leaves its stage at 0, while one that has to be
 * undone later sets stage 1 and stays in running_. Time stamps and flags in the shared
 * PilotContext tell the rest of the campaign what the pilot changed and when, and each action adds
 * a line to the result's log.
 */
#include "tools/campaign/interventions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fmc/core/kit/page.h"
#include "gauges/module/module.h"
#include "tools/campaign/cockpit_work.h"

namespace campaign {

namespace {

using pellwick::artwork::Action;
constexpr const char* kFcu = "APLT";
// From this altitude up speeds are given as Mach, below it in knots. The cruise page entry
// compares the cruise altitude with it, the FCU speed knob the aircraft's own.
constexpr double kMachFrom = 26000;

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

// Tells a refusal from an accepted entry: text in the scratchpad counts only if it is one of the
// FMC's messages. why is written only then, and the message stays up until the caller clears it.
bool message_shown(Pilot& p, std::string& why) {
  const std::string pad = p.scratchpad();
  if (pad.empty() || !lunavex::is_fmc_message(pad)) return false;
  why = pad;
  return true;
}

int round_to(double v, int unit) { return static_cast<int>(std::lround(v / unit)) * unit; }

}  // namespace

// pending_ is a working copy that step shortens from the front; the plan itself stays whole.
Interventions::Interventions(Pilot& p, const FlightPlan& plan, PilotContext& context, FlightResult& result)
    : p_(p), plan_(plan), c_(context), result_(result), pending_(plan.interventions) {}

void Interventions::log(const Sample& s, const std::string& what) {
  char b[96];
  std::snprintf(b, sizeof b, "%6.0f s at %6.0f ft, point %d: ", s.t, s.altitude, s.current_point);
  result_.log.push_back(b + what);
}

// Dates the start of climb, cruise and descent. A negative stamp means not yet, and each is set
// once and never taken back, so levelling off for a while in the climb does not start it anew.
void Interventions::phases(const Sample& s) {
  const bool near_cruise = std::fabs(s.altitude - s.crz_altitude) < 150 && std::fabs(s.vs) < 400;
  if (climb_began_ < 0 && s.vs > 500 && s.altitude < s.crz_altitude - 1000) climb_began_ = s.t;
  if (cruise_began_ < 0 && near_cruise) cruise_began_ = s.t;
  // Needs a cruise first and no step under way, or a step down to a lower level could pass for the
  // descent. From a cruise at 35000 ft it takes less than 34300 ft and a sink of more than 500
  // fpm.
  if (descent_began_ < 0 && cruise_began_ >= 0 && s.altitude < s.crz_altitude - 700 && s.vs < -500 && !c_.step_target)
    descent_began_ = s.t;
  // A step under way ends once the aircraft has held its new level for half a minute.
  if (c_.step_target) {
    if (std::fabs(s.altitude - *c_.step_target) < 100 && std::fabs(s.vs) < 300) {
      if (step_levelled_ < 0) step_levelled_ = s.t;
      if (s.t - step_levelled_ > 30) {
        c_.step_target.reset();
        c_.step_under_way = false;
        step_levelled_ = -1;
      }
    } else {
      // Leaving the band starts the count again, so the half minute has to be unbroken.
      step_levelled_ = -1;
    }
  }
}

// Tells whether the moment for an intervention is now. The conditions describe a window, not an
// instant, so one that is false this second may become true later; step drops those whose phase
// has passed.
bool Interventions::due(const Intervention& i, const Sample& s) {
  switch (i.when.phase) {
    case Trigger::Phase::Climb:
      // The last 2500 ft below cruise are left out, and the aircraft must really be climbing: with
      // a cruise at 35000 ft nothing starts above 32500 ft.
      return climb_began_ >= 0 && cruise_began_ < 0 && s.t - climb_began_ >= i.when.after_s &&
             s.altitude > i.when.altitude_ft && s.altitude < s.crz_altitude - 2500 && s.vs > 500;
    case Trigger::Phase::Cruise:
      // Not once the FMC has asked for the descent's FCU altitude.
      return cruise_began_ >= 0 && descent_began_ < 0 && s.t - cruise_began_ >= i.when.after_s &&
             (!s.td || distance_nm(s.at, *s.td) > 40) && !c_.step_target && descent_altitude_ == 0;
    case Trigger::Phase::Descent:
      // Keeps 3000 ft above the FCU altitude set for the descent: with 2500 ft set, nothing starts
      // below 5500 ft. An altitude of 0 in the trigger means any altitude.
      return descent_began_ >= 0 && (i.when.altitude_ft == 0 || s.altitude < i.when.altitude_ft) &&
             s.altitude > descent_altitude_ + 3000 && s.t - descent_began_ >= i.when.after_s;
  }
  return false;
}

// Finds a route point that can be edited, starting `ahead` points past the active one. Phase 0
// accepts any phase. With no match the ident is empty and index is -1, and callers test for the
// empty ident.
std::string Interventions::point_ahead(const Sample& s, int ahead, int phase, int& index) {
  int last = static_cast<int>(s.plan.size()) - 1;
  for (int k = 0; k < static_cast<int>(s.plan.size()); ++k)
    if (s.plan[static_cast<std::size_t>(k)].runway) {
      // With the runway at index 12 the final approach fix is 11, so 10 is the last point offered.
      last = k - 2;  // before the final approach fix
      break;
    }
  for (int k = s.current_point + ahead; k <= last; ++k) {
    const PlanPoint& w = s.plan[static_cast<std::size_t>(k)];
    if (phase != 0 && w.phase != phase) continue;
    // A point this close could be behind the aircraft before the entry is made.
    if (distance_nm(s.at, w.at) < 8) continue;
    // An ident the route holds once, so that the LEGS row is the point meant.
    int same = 0;
    for (const auto& o : s.plan) same += o.ident == w.ident ? 1 : 0;
    if (same != 1) continue;
    index = k;
    return w.ident;
  }
  index = -1;
  return {};
}

// Searches up to ten LEGS pages of five rows for the ident and puts the text on that row's left or
// right key. False comes with the reason in why, either the FMC's message or that the ident was
// not found.
bool Interventions::legs_entry(const std::string& ident, const std::string& text, bool right, std::string& why) {
  show_page(p_, "LEGS");
  for (int page = 0; page < 10; ++page) {
    const auto screen = p_.screen();
    for (int row = 1; row <= 5; ++row) {
      if (trimmed(Pilot::data(screen, row, false)) != ident) continue;
      p_.clear_scratchpad();
      // Deleting is a key of its own, not text to be typed.
      if (text == "DELETE")
        p_.press("DEL");
      else
        p_.type(text);
      p_.press(std::to_string(row) + (right ? "R" : "L"));
      // The message has to be looked for before EXEC, so that a refused entry is never executed;
      // the pad is cleared so that the next entry starts empty.
      if (message_shown(p_, why)) {
        p_.clear_scratchpad();
        return false;
      }
      p_.press("EXEC");
      return true;
    }
    p_.press("NEXT");
  }
  why = ident + " not on LEGS";
  return false;
}

// Performs the first half of an intervention, or all of it. Any return that leaves r.stage at 0, a
// refusal included, makes step forget the intervention, so nothing is tried twice. The general
// action stamp is set even then, because keys may have been pressed.
void Interventions::begin(Running& r, const Sample& s) {
  const Intervention& i = r.what;
  c_.last_action_t = s.t;
  std::string why;
  // A reference to the live state: reads after a click see what the click changed, which the knob
  // loop and the log lines below depend on.
  const auto& st = p_.module().state;
  switch (i.action) {
    case PilotAction::DirectTo: {
      int index = -1;
      // The value's parity picks two or three points ahead, so 5 gives three.
      const std::string ident = point_ahead(s, 2 + static_cast<int>(i.value) % 2, 0, index);
      if (ident.empty()) {
        log(s, "DIRECT TO: no point ahead to go to");
        return;
      }
      if (!direct_to(p_, ident, why)) {
        log(s, "DIRECT TO " + ident + " refused: " + why);
        return;
      }
      c_.last_lateral_t = c_.last_route_edit_t = s.t;
      // Where the aircraft was when it turned off the old route, which the FMC's point list does
      // not tell.
      c_.direct_from = s.at;
      c_.direct_ident = ident;
      log(s, "DIRECT TO " + ident);
      return;
    }
    case PilotAction::CruiseAltitudeUp:
    case PilotAction::CruiseAltitudeDown: {
      const bool up = i.action == PilotAction::CruiseAltitudeUp;
      // An even value steps 2000 ft, an odd one 4000. From 35000 ft upwards, 0 gives 37000, still
      // allowed, and 1 gives 39000, which is turned down.
      const int change = (static_cast<int>(i.value) % 2 + 1) * 2000;
      const int level = static_cast<int>(s.crz_altitude) + (up ? change : -change);
      if (level < 10000 || level > 37000) {
        log(s, "CRZ ALT " + std::to_string(level) + ": not a level to step to");
        return;
      }
      // The FCU goes first, so that the new level is already selected when the FMC gets it. If the
      // FMC refuses, the old level is put back below.
      set_fcu_altitude(p_, level);
      show_page(p_, "CRZ");
      p_.type(std::to_string(level));
      p_.press("1L");
      if (message_shown(p_, why)) {
        log(s, "CRZ ALT " + std::to_string(level) + " refused: " + why);
        p_.clear_scratchpad();
        set_fcu_altitude(p_, static_cast<int>(s.crz_altitude));
        c_.last_vertical_t = s.t;
        return;
      }
      p_.press("EXEC");
      c_.last_vertical_t = c_.last_route_edit_t = s.t;
      // Stays set until phases sees the aircraft settled at the level. Until then no cruise
      // intervention starts and no descent is recognised.
      c_.step_target = level;
      c_.step_under_way = true;
      log(s, "CRZ ALT " + std::to_string(level) + ", the FCU set to it");
      return;
    }
    case PilotAction::CruiseSpeed: {
      char entry[16];
      // Gives .72 to .79, or 260 to 310 kt: a value of 9 becomes /.73 at a high cruise and 290 at
      // a low one.
      if (s.crz_altitude >= kMachFrom)
        std::snprintf(entry, sizeof entry, "/.%02d", 72 + static_cast<int>(i.value) % 8);
      else
        std::snprintf(entry, sizeof entry, "%d", 260 + 10 * (static_cast<int>(i.value) % 6));
      show_page(p_, "CRZ");
      p_.type(entry);
      p_.press("2L");
      if (message_shown(p_, why)) {
        log(s, std::string("cruise speed ") + entry + " refused: " + why);
        p_.clear_scratchpad();
        return;
      }
      p_.press("EXEC");
      c_.last_route_edit_t = s.t;
      log(s, std::string("cruise speed ") + entry);
      return;
    }
    case PilotAction::CostIndex: {
      show_page(p_, "INITREF");
      // Goes back towards the index page, with at most three presses so that an unexpected page
      // cannot hold the loop.
      for (int guard = 0; guard < 3 && p_.screen().title && p_.screen().title->text.find("INDEX") == std::string::npos; ++guard)
        p_.press("6L");
      p_.press("3L");
      const int ci = static_cast<int>(i.value) % 200;
      p_.type(std::to_string(ci));
      p_.press("5L");
      if (message_shown(p_, why)) {
        log(s, "cost index refused: " + why);
        p_.clear_scratchpad();
        return;
      }
      p_.press("EXEC");
      c_.last_route_edit_t = s.t;
      log(s, "cost index " + std::to_string(ci));
      return;
    }
    case PilotAction::AltitudeConstraint: {
      int index = -1;
      const std::string ident = point_ahead(s, 1, 3, index);
      // The predictions can be fewer than the plan's points, so the index is tested against their
      // own count.
      if (ident.empty() || index >= static_cast<int>(s.predicted.size())) {
        log(s, "altitude constraint: no descent point ahead");
        return;
      }
      const double predicted = s.predicted[static_cast<std::size_t>(index)];
      const int kind = static_cast<int>(i.value) % 3;
      const int offset = (static_cast<int>(i.value / 3) % 3 - 1) * 1000;
      // The value chooses both kind and offset: 7 gives A and +1000 ft, so a prediction of 17600
      // ft is rounded to 18000 and entered as /19000A. The bounds keep the constraint between the
      // descent altitude and cruise; std::clamp needs them in order, so cruise must lie at least
      // 4000 ft above the descent altitude.
      const int altitude = std::clamp(round_to(predicted, 1000) + offset, descent_altitude_ + 2000,
                                      static_cast<int>(s.crz_altitude) - 2000);
      const std::string entry = "/" + std::to_string(altitude) + (kind == 1 ? "A" : kind == 2 ? "B" : "");
      if (!legs_entry(ident, entry, true, why)) {
        log(s, "altitude constraint " + entry + " at " + ident + " refused: " + why);
        return;
      }
      c_.last_route_edit_t = s.t;
      log(s, "altitude constraint " + entry + " at " + ident + " (predicted " + std::to_string(static_cast<int>(predicted)) + ")");
      return;
    }
    case PilotAction::SpeedConstraint: {
      int index = -1;
      const std::string ident = point_ahead(s, 1, 3, index);
      if (ident.empty()) {
        log(s, "speed constraint: no descent point ahead");
        return;
      }
      const int speed = 220 + 10 * (static_cast<int>(i.value) % 5);
      // The slash comes after a speed and before an altitude, which is how the two constraint
      // entries differ. The speeds run from 220 to 260 kt.
      const std::string entry = std::to_string(speed) + "/";
      if (!legs_entry(ident, entry, true, why)) {
        log(s, "speed constraint " + entry + " at " + ident + " refused: " + why);
        return;
      }
      c_.last_route_edit_t = s.t;
      log(s, "speed constraint " + entry + " at " + ident);
      return;
    }
    case PilotAction::Hold: {
      int index = -1;
      const std::string ident = point_ahead(s, 1, 0, index);
      if (ident.empty()) {
        log(s, "hold: no point ahead");
        return;
      }
      show_page(p_, "LEGS");
      p_.press("HOLD");
      p_.type(ident);
      p_.press("6L");
      if (message_shown(p_, why)) {
        log(s, "hold at " + ident + " refused: " + why);
        p_.clear_scratchpad();
        return;
      }
      p_.press("EXEC");
      r.ident = ident;
      // The hold is only planned so far. go_on takes it from here, and hold_pending stays true
      // until the hold is over or given up.
      r.stage = 1;
      c_.hold_pending = true;
      c_.last_route_edit_t = s.t;
      log(s, "hold at " + ident);
      return;
    }
    case PilotAction::NewArrival: {
      // Candidates are the destination's other runways with an ILS and at least 6000 ft. The
      // pointers refer into the plan's runway list and do not outlive this call.
      std::vector<const RunwayEnd*> others;
      for (const auto& w : plan_.destination->runways)
        if (w.ils_mhz > 0 && w.length_ft >= 6000 && w.ident != plan_.arrival_runway) others.push_back(&w);
      if (others.empty()) {
        log(s, "new arrival: no other ILS runway");
        return;
      }
      const RunwayEnd* rwy = others[static_cast<std::size_t>(i.value) % others.size()];
      show_page(p_, "DEPARR");
      p_.press("2R");
      bool found = false;
      for (int page = 0; page < 6 && !found; ++page) {
        const auto screen = p_.screen();
        for (int row = 1; row <= 5 && !found; ++row) {
          const std::string shown = trimmed(Pilot::data(screen, row, true));
          // Accepts the ident alone or as the last word of the row. The blank in front matters:
          // for 6R, a row ending in " 6R" matches but 16R does not.
          if (shown == rwy->ident || (shown.size() > rwy->ident.size() &&
                                      shown.compare(shown.size() - rwy->ident.size(), rwy->ident.size(), rwy->ident) == 0 &&
                                      shown[shown.size() - rwy->ident.size() - 1] == ' ')) {
            p_.press(std::to_string(row) + "R");
            found = true;
          }
        }
        // Only a miss turns the page.
        if (!found) p_.press("NEXT");
      }
      // The scratchpad is read only if the runway was found, so why is filled just in the case
      // where the log prints it.
      if (!found || message_shown(p_, why)) {
        log(s, "new arrival runway " + rwy->ident + " not taken: " + (found ? why : "not listed"));
        p_.clear_scratchpad();
        return;
      }
      p_.press("EXEC");
      c_.last_route_edit_t = c_.last_lateral_t = c_.last_vertical_t = s.t;
      log(s, "new arrival runway " + rwy->ident);
      return;
    }
    case PilotAction::DeleteLeg: {
      int index = -1;
      const std::string ident = point_ahead(s, 2, 0, index);
      if (ident.empty()) {
        log(s, "delete: no point ahead");
        return;
      }
      if (!legs_entry(ident, "DELETE", false, why)) {
        log(s, "delete " + ident + " refused: " + why);
        return;
      }
      c_.last_route_edit_t = c_.last_lateral_t = s.t;
      log(s, "deleted " + ident);
      return;
    }
    case PilotAction::AltitudeKnobFarSide: {
      // In the climb below the aircraft, in the descent above it.
      const bool climbing = s.vs > 0;
      // Climbing through 18200 ft gives 16700, rounded to 17000; descending through it gives
      // 19700, rounded to 20000.
      const int level = round_to(s.altitude + (climbing ? -1500 : 1500), 1000);
      set_fcu_altitude(p_, level);
      r.value = level;
      r.stage = 1;
      c_.last_vertical_t = s.t;
      log(s, "FCU altitude " + std::to_string(level) + (climbing ? " below the climbing aircraft" : " above the descending aircraft"));
      return;
    }
    case PilotAction::SpeedPullPush: {
      if (s.altitude >= kMachFrom) {
        p_.click(kFcu, Action::ApltSpeedKnob, true);
        if (!st.aplt_MachMode) p_.click(kFcu, Action::ApltSpdMach);
        const int hundredths = 74 + static_cast<int>(i.value) % 6;
        // Turns the knob click by click towards .74 to .79, reading the window again each time.
        // The guard ends the loop after 40 clicks if the target is never shown.
        for (int guard = 0; guard < 40 && std::lround(st.aplt_Mach * 100) != hundredths; ++guard)
          p_.click(kFcu, std::lround(st.aplt_Mach * 100) < hundredths ? Action::ApltSpeedInc : Action::ApltSpeedDec);
        c_.pilot_mach = hundredths / 100.0;
        log(s, "speed pulled, Mach ." + std::to_string(hundredths));
      } else {
        const int top = s.altitude < 10000 ? 250 : 320;
        // Below 10000 ft the choice is capped at 250 kt: a value of 9 asks for 300 and gets 250,
        // while higher up it stays 300.
        const int speed = std::min(top, 210 + 10 * (static_cast<int>(i.value) % 12));
        set_fcu_speed(p_, speed);
        c_.pilot_speed = speed;
        log(s, "speed pulled, " + std::to_string(speed) + " kt");
      }
      r.stage = 1;
      c_.last_speed_t = s.t;
      return;
    }
    case PilotAction::VsThenManaged: {
      p_.click(kFcu, Action::ApltAltitudeKnob, true);
      const int toward = s.fcu_altitude > s.altitude ? 1 : -1;
      // The sign points at the FCU altitude, so the aircraft flies towards its selected level at
      // 1000, 1500 or 2000 fpm.
      set_fcu_vs(p_, toward * (1000 + 500 * (static_cast<int>(i.value) % 3)));
      r.stage = 1;
      c_.vs_by_pilot = true;
      c_.last_vertical_t = s.t;
      log(s, "altitude knob pulled, V/S " + std::to_string(st.aplt_VS));
      return;
    }
    case PilotAction::HeadingThenNav: {
      p_.click(kFcu, Action::ApltHeadingKnob, true);
      // Parity gives the side and the remainder by three the size: 0 turns 20 degrees right, 1
      // turns 30 left, 2 turns 40 right. Adding 360 before the remainder keeps the bug positive,
      // so 10 less 30 becomes 340.
      const int turn = (static_cast<int>(i.value) % 2 == 0 ? 1 : -1) * (20 + 10 * (static_cast<int>(i.value) % 3));
      set_fcu_heading(p_, (st.aplt_HdgBug + turn + 360) % 360);
      r.stage = 1;
      c_.heading_by_pilot = true;
      c_.last_lateral_t = s.t;
      log(s, "heading pulled, " + std::to_string(st.aplt_HdgBug));
      return;
    }
    case PilotAction::AthrOffOn: {
      // Already off means nothing to do and nothing to restore, so the stage stays 0.
      if (!st.aplt_AThr) return;
      p_.click(kFcu, Action::ApltAthr);
      r.stage = 1;
      c_.athr_off_by_pilot = true;
      c_.last_speed_t = s.t;  // the speed is left to the pilot's levers
      log(s, "A/THR off");
      return;
    }
    case PilotAction::ApOffOn: {
      // Nonzero is disengaged; a click would then engage the autopilot instead of dropping it.
      if (st.aplt_AP1 != 0) return;
      p_.click(kFcu, Action::ApltAp1);
      r.stage = 1;
      c_.ap_off_by_pilot = true;
      log(s, "AP1 off, the stick let go");
      return;
    }
  }
}

// Continues or undoes an intervention that begin left open. True keeps it running for another
// second; false makes step release it, so each path that returns false has to leave the context
// flags cleared.
bool Interventions::go_on(Running& r, const Sample& s) {
  if (r.stage == 0) return false;
  const double since = s.t - r.began;
  const auto& st = p_.module().state;
  std::string why;
  switch (r.what.action) {
    case PilotAction::Hold: {
      // EXIT HOLD after some time in the hold; the hold is over once its fix is passed.
      if (r.stage == 1 && s.hold_status != 0 && since > r.what.hold_s) {
        show_page(p_, "HOLD");
        p_.press("6R");
        c_.last_action_t = c_.last_route_edit_t = s.t;
        log(s, "EXIT HOLD");
        r.stage = 2;
        return true;
      }
      // Gives up half an hour after the planned time, or a hold that never starts would block the
      // interventions behind it for the rest of the flight.
      if (r.stage == 1 && since > r.what.hold_s + 1800) {
        log(s, "the hold at " + r.ident + " was never entered");
        c_.hold_pending = false;
        return false;
      }
      if (r.stage == 2 && s.hold_status == 0) {
        c_.hold_pending = false;
        c_.last_lateral_t = s.t;
        return false;
      }
      return true;
    }
    case PilotAction::AltitudeKnobFarSide:
      if (since < r.what.hold_s) return true;
      // Back to the level the flight was going to, and managed guidance again.
      set_fcu_altitude(p_, descent_altitude_ > 0 && s.altitude < s.crz_altitude - 500 ? descent_altitude_ : static_cast<int>(s.crz_altitude));
      p_.click(kFcu, Action::ApltAltitudeKnob);
      c_.last_action_t = c_.last_vertical_t = s.t;
      log(s, "FCU altitude " + std::to_string(st.aplt_Alt) + " and pushed");
      // The reversion left the speed selected where it was: the pilot takes managed speed back
      // with the managed vertical mode.
      if (st.aplt_SMode != 1) {
        p_.click(kFcu, Action::ApltSpeedKnob);
        c_.last_speed_t = s.t;
        log(s, "speed pushed");
      }
      return false;
    case PilotAction::SpeedPullPush:
      if (since < r.what.hold_s) return true;
      p_.click(kFcu, Action::ApltSpeedKnob);
      // Both are cleared, whichever was set, since from here on the FMC chooses the speed.
      c_.pilot_speed.reset();
      c_.pilot_mach.reset();
      c_.last_action_t = c_.last_speed_t = s.t;
      log(s, "speed pushed");
      return false;
    case PilotAction::VsThenManaged:
      if (since < r.what.hold_s) return true;
      p_.click(kFcu, Action::ApltAltitudeKnob);
      c_.vs_by_pilot = false;
      c_.last_action_t = c_.last_vertical_t = s.t;
      log(s, "altitude knob pushed");
      return false;
    case PilotAction::HeadingThenNav:
      if (since < r.what.hold_s) return true;
      p_.click(kFcu, Action::ApltHeadingKnob);
      c_.heading_by_pilot = false;
      c_.last_action_t = c_.last_lateral_t = s.t;
      log(s, "heading knob pushed");
      return false;
    case PilotAction::AthrOffOn:
      if (since < r.what.hold_s) return true;
      // The same button switches both ways, so it is pressed only if the autothrust is still off;
      // otherwise the press would switch it off again.
      if (!st.aplt_AThr) p_.click(kFcu, Action::ApltAthr);
      c_.athr_off_by_pilot = false;
      c_.last_action_t = c_.last_speed_t = s.t;
      log(s, "A/THR on");
      return false;
    case PilotAction::ApOffOn:
      if (since < r.what.hold_s) return true;
      if (st.aplt_AP1 != 0) p_.click(kFcu, Action::ApltAp1);
      c_.ap_off_by_pilot = false;
      // Without the autopilot the aircraft may have left both its path and its track, so both
      // stamps are renewed.
      c_.last_action_t = c_.last_vertical_t = c_.last_lateral_t = s.t;
      log(s, "AP1 on");
      return false;
    // The remaining actions are complete in begin and keep stage 0, so they do not get here.
    default:
      return false;
  }
}

void Interventions::supervise(const Sample& s) {
  // The pilot watches the FCU: a managed mode that went away by itself (a reversion the pilot's
  // own setting called for, a mode the FCU fell back from) is pushed back within half a minute,
  // as a pilot restores the guidance the flight is planned on.
  const auto& st = p_.module().state;
  // Managed guidance reads as 1 in the vertical and speed modes but 3 in the lateral one.
  const bool off = st.aplt_VMode != 1 || st.aplt_SMode != 1 || st.aplt_HMode != 3;
  // While an intervention is running a selected mode can be its own doing, so the count is cleared
  // and starts from nothing afterwards.
  if (!off || s.route_ended || running_) {
    reverted_since_ = -1;
    return;
  }
  if (reverted_since_ < 0) reverted_since_ = s.t;
  // Modes first seen off at second 100 are pushed at 120, if they stayed off throughout.
  if (s.t - reverted_since_ < 20) return;
  std::string what;
  if (st.aplt_VMode != 1) {
    p_.click(kFcu, Action::ApltAltitudeKnob);
    c_.last_vertical_t = s.t;
    what += " altitude";
  }
  if (st.aplt_SMode != 1) {
    p_.click(kFcu, Action::ApltSpeedKnob);
    c_.last_speed_t = s.t;
    what += " speed";
  }
  if (st.aplt_HMode != 3) {
    p_.click(kFcu, Action::ApltHeadingKnob);
    c_.last_lateral_t = s.t;
    what += " heading";
  }
  c_.last_action_t = s.t;
  // Allows another 20 seconds before the next push, should a mode not come back.
  reverted_since_ = -1;
  log(s, "the FCU left its managed modes; the pilot pushes the" + what + " knob(s)");
}

void Interventions::step(const Sample& s) {
  phases(s);
  supervise(s);
  if (running_) {
    // The return below applies even when the intervention has just ended, so the next one starts a
    // second later at the earliest, on a fresh sample.
    if (!go_on(*running_, s)) running_.reset();
    return;
  }
  // One at a time, in the plan's order; one whose moment has gone is dropped.
  while (!pending_.empty()) {
    const Intervention& next = pending_.front();
    // Descent interventions are not dropped this way. The list is strictly in order: one at the
    // front that is not yet due holds back those behind it, even if their own moment has come.
    const bool gone = (next.when.phase == Trigger::Phase::Climb && cruise_began_ >= 0) ||
                      (next.when.phase == Trigger::Phase::Cruise && descent_began_ >= 0);
    if (!gone) break;
    log(s, action_name(next.action) + ": its phase has passed");
    pending_.erase(pending_.begin());
  }
  if (pending_.empty() || !due(pending_.front(), s)) return;
  // Running keeps its own copy, so the entry can be erased before begin uses it.
  Running r{pending_.front(), s.t, 0, {}, 0};
  pending_.erase(pending_.begin());
  begin(r, s);
  if (r.stage != 0) running_ = r;
}

}  // namespace campaign
