#include "tools/campaign/invariants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace campaign {

namespace {

// The aircraft's limits.
constexpr double kVmo = 350, kMmo = 0.82;
constexpr double kSpeedLimit = 250, kSpeedLimitSlack = 5, kSpeedLimitAltitude = 10000, kLevelledAt = 50;
// The altitudes: a level is captured within 50 ft at under 200 ft/min, and held within 300 ft.
constexpr double kCaptured = 50, kLevel = 200, kHeld = 300, kMoving = 300;
// A pilot's vertical change is given this long before the aircraft must have turned toward it.
constexpr double kReversal = 40;
// The track.
constexpr double kOffLeg = 0.5, kOffTurn = 1.5, kLargestTurn = 150, kTurnBank = 25;
// The tops: where the aircraft levels or leaves the cruise against where the FMC showed it.
constexpr double kTopOfClimb = 3, kTopOfDescent = 2, kTopsBefore = 300;
constexpr double kConstraintFeet = 300, kConstraintKnots = 10;
// A word that comes back within this long without a cause flickers.
constexpr double kFlicker = 10;
constexpr double kCause = 5;  // seconds a pilot's action counts as the cause of a change
constexpr double kPassedBy = 0.1;  // NM beyond its closest approach at which a point counts as passed

// `v` with `decimals` figures after the point.
std::string fixed(double v, int decimals) {
  char b[32];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}
std::string f1(double v) { return fixed(v, 1); }
std::string f0(double v) { return fixed(v, 0); }

std::string where(const Sample& s) {
  return "at " + f0(s.altitude) + " ft, " + f0(s.vs) + " ft/min, IAS " + f0(s.ias) + " kt, M" +
         std::to_string(s.mach).substr(0, 5) + ", point " + std::to_string(s.current_point) + " (" +
         (s.current_point >= 0 && s.current_point < static_cast<int>(s.plan.size()) ? s.plan[s.current_point].ident : "?") +
         "), FCU " + std::to_string(s.fcu_altitude) + " ft, FMA " + s.fma_thrust + "/" + s.fma_vertical + "/" + s.fma_lateral;
}

bool managed(const Sample& s) { return s.vmode == 1 && s.ap; }

// The leg into point i: from the point before it (the departure before the first).
LatLon leg_start(const Sample& s, int i) { return i <= 0 ? s.departure : s.plan[static_cast<std::size_t>(i - 1)].at; }

// The turn at point i between the leg into it and the leg out of it, degrees (0 at the last).
double turn_at(const Sample& s, int i) {
  if (i < 0 || i + 1 >= static_cast<int>(s.plan.size())) return 0;
  const LatLon a = leg_start(s, i), b = s.plan[static_cast<std::size_t>(i)].at, c = s.plan[static_cast<std::size_t>(i + 1)].at;
  if (distance_nm(a, b) < 0.05 || distance_nm(b, c) < 0.05) return 0;
  return std::fabs(turn_deg(course_deg(a, b), course_deg(b, c)));
}

// How far before a point of turn `angle` the turn begins, NM, at `tas` and the bank the guidance
// turns at: a turn is led by R tan(angle / 2) (a turn past 120 degrees as one of 120), with a
// mile more for the roll into it.
double turn_reach(double angle, double tas) {
  const double radius = turn_diameter_nm(std::max(tas, 150.0), kTurnBank) / 2;
  const double a = std::min(angle, 120.0) * 3.14159265358979 / 180;
  return radius * std::tan(a / 2) + 1.0;
}

// NM along the route from the departure to the foot of `p` on the leg it lies nearest: the tops
// are compared along the route, where the predictions place them (how far off the route the
// aircraft flies is the track's invariant).
double along_route(const Sample& s, LatLon p) {
  double best_off = 1e9, best_along = 0, before = 0;
  LatLon from = s.departure;
  for (const PlanPoint& w : s.plan) {
    const double leg = distance_nm(from, w.at);
    if (leg > 0.05) {
      const double along = std::clamp(along_track_nm(from, w.at, p), 0.0, leg);
      const double off = distance_nm(point_along(from, course_deg(from, w.at), along), p);
      if (off < best_off) best_off = off, best_along = before + along;
    }
    before += leg;
    from = w.at;
  }
  return best_along;
}

}  // namespace

void Watch::fault(const std::string& invariant, double t, const std::string& values) {
  if (!reported_.insert(invariant).second) return;
  result_.faults.push_back({invariant, t, values});
}

void Watch::note(const std::string& text) {
  if (std::find(result_.notes.begin(), result_.notes.end(), text) == result_.notes.end()) result_.notes.push_back(text);
}

void Watch::check(const Sample& s, const PilotContext& c) {
  blocks(s);
  if (!s.on_ground) {
    speeds(s, c);
    altitudes(s, c);
    fma(s, c);
    track(s, c);
    tops(s, c);
  }
  words(s, c);
  sequencing(s, c);
  last_ = s;
}

void Watch::blocks(const Sample& s) {
  if (s.nan_in_blocks) fault("no NaN in any block", s.t, s.nan_where);
}

void Watch::speeds(const Sample& s, const PilotContext& c) {
  if (s.ias > kVmo + 0.5) fault("never beyond VMO", s.t, where(s));
  if (s.mach > kMmo + 0.0005) fault("never beyond MMO", s.t, where(s));
  // Below 10000 ft: an aircraft levelled at FL100 flies a few feet either side of it.
  if (s.altitude < kSpeedLimitAltitude - kLevelledAt && s.ias > kSpeedLimit + kSpeedLimitSlack) {
    const bool pilot_above = (c.pilot_speed && *c.pilot_speed > kSpeedLimit) || c.pilot_mach;
    if (pilot_above)
      note("above 250 kt below 10000 ft at the pilot's own selected speed: the limit is the pilot's to keep");
    else
      fault("IAS at most 255 kt below 10000 ft", s.t, where(s));
  }
}

void Watch::altitudes(const Sample& s, const PilotContext& c) {
  const bool pilot_flying = !s.ap || c.ap_off_by_pilot;
  const bool approach = s.vmode == 2 || s.fma_thrust == "TOGA";
  if (pilot_flying || approach) {
    held_.reset();
    return;
  }
  // Never climbing or descending away from the FCU altitude, once the aircraft has had time to
  // turn toward a new one.
  if (s.t - c.last_vertical_t > kReversal) {
    if (s.altitude > s.fcu_altitude + kHeld && s.vs > kMoving)
      fault("never climbing away from the FCU altitude", s.t, where(s));
    if (s.altitude < s.fcu_altitude - kHeld && s.vs < -kMoving)
      fault("never descending away from the FCU altitude", s.t, where(s));
  }
  // A captured level is held until something moves it: the FCU altitude, the FMC's target or
  // cruise level, a step, the pilot, or the top of descent.
  const double references[] = {static_cast<double>(s.fcu_altitude), s.tgt_altitude, s.crz_altitude};
  if (held_) {
    const double now = references[held_kind_];
    const bool moved = now != held_reference_ || s.vmode != held_vmode_ || s.t - c.last_vertical_t < kReversal ||
                       s.step_trigger != 0;
    // The cruise is left at the top of descent (its mark taken off once the descent began).
    const bool at_td = held_kind_ == 2 && last_ && (!last_->td || distance_nm(s.at, *last_->td) < 6);
    if (moved || at_td) {
      held_.reset();
    } else if (std::fabs(s.altitude - *held_) > kHeld) {
      fault("a captured altitude held within 300 ft", s.t, "held " + f0(*held_) + "; " + where(s));
      held_.reset();
    }
  }
  if (!held_ && std::fabs(s.vs) < kLevel) {
    for (int k = 0; k < 3; ++k)
      if (std::fabs(s.altitude - references[k]) < kCaptured) {
        held_ = references[k];
        held_reference_ = references[k];
        held_kind_ = k;
        held_vmode_ = s.vmode;
        break;
      }
  }
}

void Watch::fma(const Sample& s, const PilotContext& c) {
  (void)c;
  // A thrust word whenever the autothrust is engaged.
  static constexpr int kPersist = 3;
  if (s.athr && (s.fma_thrust.empty() || s.fma_thrust == "----")) {
    if (++no_thrust_word_s_ >= kPersist) fault("a thrust word on the FMA whenever A/THR is engaged", s.t, where(s));
  } else {
    no_thrust_word_s_ = 0;
  }
  // Never ALT while the aircraft moves away from the altitude, or far from it.
  const double from = s.altitude - s.alt_sel;
  const bool away = (from > 0 && s.vs > kMoving) || (from < 0 && s.vs < -kMoving);
  if (s.fma_vertical == "ALT" && std::fabs(s.vs) > kMoving && (away || std::fabs(from) > kHeld)) {
    if (++alt_word_moving_s_ >= kPersist) fault("no ALT on the FMA while leaving the altitude", s.t, where(s));
  } else {
    alt_word_moving_s_ = 0;
  }
  // SPD or MACH as the simulator holds it.
  if ((s.fma_thrust == "SPD" && s.mach_hold && !s.airspeed_hold) || (s.fma_thrust == "MACH" && s.airspeed_hold && !s.mach_hold)) {
    if (++speed_word_wrong_s_ >= kPersist) fault("SPD or MACH on the FMA as held", s.t, where(s));
  } else {
    speed_word_wrong_s_ = 0;
  }
}

void Watch::words(const Sample& s, const PilotContext& c) {
  if (!last_) return;
  const bool cause = s.t - c.last_action_t <= kCause || s.route_ended || last_->route_ended;
  // VNAV gives the vertical guidance to the FCU as it captures the FCU altitude before the FMC's
  // target.
  const double to_fcu = s.fcu_altitude - s.altitude;
  const bool fcu_capture = std::fabs(to_fcu) < std::max(1500.0, std::fabs(s.vs)) && to_fcu * s.vs >= 0;
  if (s.lnav_word != last_->lnav_word && !cause)
    fault("the LNAV word changes only at a cause", s.t,
          std::to_string(last_->lnav_word) + " to " + std::to_string(s.lnav_word) + "; " + where(s));
  if (s.vnav_word != last_->vnav_word && !cause && !(fcu_capture && s.vnav_word == 0))
    fault("the VNAV word changes only at a cause", s.t,
          std::to_string(last_->vnav_word) + " to " + std::to_string(s.vnav_word) + "; " + where(s));
  // FMA words that come back within ten seconds with no cause between.
  // The FMC's target or cruise level changing (a constraint passed, a step) is a cause too.
  if (s.tgt_altitude != last_->tgt_altitude || s.crz_altitude != last_->crz_altitude) last_target_change_t_ = s.t;
  auto column = [&](const std::string& name, const std::string& before, const std::string& now) {
    if (before == now) return;
    auto& changes = word_changes_[name];
    for (const auto& w : changes)
      if (s.t - w.t <= kFlicker && w.from == now && w.to == before && w.t > c.last_action_t + kCause &&
          last_target_change_t_ < w.t - kCause)
        fault("an FMA word returns only at a cause", s.t,
              name + " " + w.from + " to " + w.to + " at " + f0(w.t) + " s and back; " + where(s));
    changes.push_back({s.t, before, now});
    if (changes.size() > 8) changes.erase(changes.begin());
  };
  column("thrust", last_->fma_thrust, s.fma_thrust);
  column("vertical", last_->fma_vertical, s.fma_vertical);
  column("lateral", last_->fma_lateral, s.fma_lateral);
  // The step trigger stays clear while no step is under way.
  if (s.step_trigger != 0 && !c.step_under_way) {
    if (!step_began_) step_began_ = s.t;
    if (s.t - *step_began_ > 10) fault("the step trigger clear with no step under way", s.t, where(s));
  } else {
    step_began_.reset();
  }
}

// How far a turn may take the aircraft off its two legs: 1.5 NM, or where the turn's own arc at
// the speed flown and the guidance's bank lies more than a mile off them at its middle (R times
// 1 - cos of half the turn), the arc and half a mile.
double Watch::turn_bound(double turn, double tas) {
  const double radius = turn_diameter_nm(std::max(tas, 150.0), kTurnBank) / 2;
  const double arc_off = radius * (1 - std::cos(turn * 3.14159265358979 / 360));
  if (arc_off + 0.5 <= kOffTurn) return kOffTurn;
  note("a turn whose own arc at the speed flown lies more than 1 NM off its legs: held to the arc and half a mile");
  return arc_off + 0.5;
}

void Watch::track(const Sample& s, const PilotContext& c) {
  const int i = s.current_point;
  if (s.hmode != 3 || !s.ap || c.heading_by_pilot || s.hold_status != 0 || c.hold_pending || s.route_ended || i < 0 ||
      i >= static_cast<int>(s.plan.size())) {
    capturing_ = true;
    capture_began_ = s.t;
    turning_.reset();
    return;
  }
  LatLon from = leg_start(s, i);
  if (c.direct_from && s.plan[static_cast<std::size_t>(i)].ident == c.direct_ident) from = *c.direct_from;
  const LatLon to = s.plan[static_cast<std::size_t>(i)].at;
  const double leg = distance_nm(from, to);
  if (leg < 0.1) return;
  const double xtk = cross_track_nm(from, to, s.at);
  const double along = along_track_nm(from, to, s.at);
  const double course = course_deg(from, to);
  // After a cause to leave the path (the start, a DIRECT TO, NAV engaged again, a route edit)
  // the aircraft first captures its leg; the check begins once it is within a quarter NM.
  if (capturing_ || s.t - c.last_lateral_t < 3) {
    if (!capturing_) capture_began_ = s.t;
    capturing_ = true;
    turning_.reset();
    if (std::fabs(xtk) < 0.25 && along > 0 && std::fabs(turn_deg(s.track, course)) < 10 && s.t - c.last_lateral_t >= 3) {
      capturing_ = false;
      if (on_route_since_ < 0) on_route_since_ = s.t;
    }
    if (capturing_ && s.t - capture_began_ > 600)
      fault("the leg captured after a cause to leave it", s.t, "cross-track " + f1(xtk) + " NM; " + where(s));
    return;
  }
  // A point sequenced with a turn: the turn lasts until the aircraft is back on the new leg, along
  // it and within a quarter NM of it.
  if (last_ && last_->current_point == i - 1 && i >= 1) {
    const double turn = turn_at(s, i - 1);
    if (turn > 5) turning_ = Turning{turn, turn <= kLargestTurn ? turn_bound(turn, s.tas) : 0, s.t, i - 1};
  }
  if (turning_) {
    const bool along_leg = std::fabs(turn_deg(s.track, course)) < 5;
    if (along_leg && std::fabs(xtk) < 0.25) {
      turning_.reset();
    } else if (turning_->bound == 0) {
      note("a turn of more than 150 degrees: its path is the guidance's own, unchecked");
      return;
    } else {
      const LatLon a = leg_start(s, turning_->point);
      const double off = std::min(std::fabs(xtk), std::fabs(cross_track_nm(a, from, s.at)));
      if (off > turning_->bound)
        fault("turns up to 150 degrees within 1.5 NM", s.t,
              f1(off) + " NM off the legs at point " + std::to_string(turning_->point) + " (turn " + f0(turning_->turn) +
                  " deg, bound " + f1(turning_->bound) + " NM); " + where(s));
      if (s.t - turning_->began > 600)
        fault("the leg captured after a turn", s.t, "cross-track " + f1(xtk) + " NM; " + where(s));
      return;
    }
  }
  // Before the next point the turn there begins where it must lead: from there the two legs.
  const double next_turn = turn_at(s, i);
  if (next_turn > 5 && leg - along < turn_reach(next_turn, s.tas)) {
    if (next_turn > kLargestTurn) return;
    double off = std::fabs(xtk);
    if (i + 1 < static_cast<int>(s.plan.size()))
      off = std::min(off, std::fabs(cross_track_nm(to, s.plan[static_cast<std::size_t>(i + 1)].at, s.at)));
    const double bound = turn_bound(next_turn, s.tas);
    if (off > bound)
      fault("turns up to 150 degrees within 1.5 NM", s.t,
            f1(off) + " NM off the legs at point " + std::to_string(i) + " (turn " + f0(next_turn) + " deg, bound " +
                f1(bound) + " NM); " + where(s));
    return;
  }
  // Before its start the leg is not yet flown (the first leg from the airport, climbing out along
  // the runway).
  if (along < 0) return;
  if (std::fabs(xtk) > kOffLeg)
    fault("cross-track at most 0.5 NM outside turns", s.t,
          f1(xtk) + " NM off the leg " + std::to_string(i) + " (" + f1(along) + " of " + f1(leg) + " NM); " + where(s));
}

void Watch::sequencing(const Sample& s, const PilotContext& c) {
  // The closest approach to the active point and to the point left behind, for their constraints:
  // a turn sequences its point before the aircraft comes abeam it.
  auto closest = [&](int i) {
    if (i < 0 || i >= static_cast<int>(s.plan.size())) return;
    const double d = distance_nm(s.at, s.plan[static_cast<std::size_t>(i)].at);
    Passing& p = passing_[i];
    if (d < p.distance) p = {d, s.altitude, s.ias, s.t, managed(s) && s.t - c.last_vertical_t > 60};
  };
  // A point made active anew (a DIRECT TO, a route changed under it) is approached anew.
  auto ident_at = [](const Sample& x, int i) {
    return i >= 0 && i < static_cast<int>(x.plan.size()) ? x.plan[static_cast<std::size_t>(i)].ident : std::string();
  };
  if (last_ && (last_->current_point != s.current_point || ident_at(*last_, s.current_point) != ident_at(s, s.current_point)))
    passing_.erase(s.current_point);
  closest(s.current_point);
  if (left_behind_) {
    const int k = left_behind_->index;
    const bool same_route = ident_at(s, k) == left_behind_->plan[static_cast<std::size_t>(k)].ident &&
                            ident_at(s, k + 1) == ident_at(*last_, k + 1);
    if (!same_route) {
      left_behind_.reset();
    } else if (s.current_point == k + 1) {
      closest(k);
      const bool moving_away = distance_nm(s.at, s.plan[static_cast<std::size_t>(k)].at) > passing_[k].distance + kPassedBy;
      if (moving_away) {
        passed(*left_behind_, s, c);
        left_behind_.reset();
      }
    } else {
      // Sequenced on before coming by it: judged as it stands; another change of the route
      // leaves it unjudged, as the route it belonged to is gone.
      if (s.current_point == k + 2) passed(*left_behind_, s, c);
      left_behind_.reset();
    }
  }
  if (!last_ || last_->current_point == s.current_point) return;
  const int was = last_->current_point;
  const bool cause = s.t - c.last_lateral_t <= kCause || s.t - c.last_route_edit_t <= kCause;
  if (s.current_point != was + 1 && !cause && !s.route_ended)
    fault("sequencing in order", s.t, "from " + std::to_string(was) + " to " + std::to_string(s.current_point) + "; " + where(s));
  // The constraint of the point left behind, judged once the aircraft has come by it.
  if (was < 0 || was >= static_cast<int>(last_->plan.size()) || s.current_point != was + 1) return;
  left_behind_ = LeftBehind{was, last_->plan, passing_[was]};
}

void Watch::passed(const LeftBehind& behind, const Sample& s, const PilotContext& c) {
  const int was = behind.index;
  const PlanPoint& point = behind.plan[static_cast<std::size_t>(was)];
  // A fly-by point is passed from where the guidance sequences it to where the aircraft comes
  // abeam it in the turn: a constraint or prediction is met when it is met at either.
  const Passing& p = passing_[was];
  const Passing& q = behind.at_sequencing;
  // The runway's altitude is the landing's, flown by the approach, not by VNAV.
  if (!p.managed || p.distance > 3 || c.heading_by_pilot || point.runway) return;
  auto meets = [&](double altitude) {
    switch (point.restriction) {
      case 1: return altitude >= point.alt_1 - kConstraintFeet;
      case 2: return altitude <= point.alt_1 + kConstraintFeet;
      case 3: return std::fabs(altitude - point.alt_1) <= kConstraintFeet;
      case 4: return altitude <= point.alt_1 + kConstraintFeet && altitude >= point.alt_2 - kConstraintFeet;
      default: return true;
    }
  };
  bool met = meets(p.altitude) || (q.managed && meets(q.altitude));
  if (!met && point.phase == 1 && point.restriction == 1 && p.altitude < point.alt_1) {
    note("an at-or-above of the climb the aircraft could not reach at its climb thrust (" + point.ident + " " +
         std::to_string(point.alt_1) + "A passed at " + f0(p.altitude) + " ft)");
    met = true;
  }
  if (!met)
    fault("every constraint met within 300 ft", s.t,
          point.ident + " " + std::to_string(point.alt_1) + "/" + std::to_string(point.alt_2) + " kind " +
              std::to_string(point.restriction) + " passed at " + f0(p.altitude) + " ft, " + f1(p.distance) + " NM; " + where(s));
  if (point.speed > 0 && point.phase == 3 && p.ias > point.speed + kConstraintKnots && q.ias > point.speed + kConstraintKnots)
    fault("every speed constraint met within 10 kt", s.t,
          point.ident + " " + f0(point.speed) + " kt passed at " + f0(p.ias) + " kt; " + where(s));
  // The LEGS prediction of the descent, as it stood at the top of descent; at a constrained point
  // LEGS shows the constraint, checked above.
  // A pilot's vertical intervention since the T/D takes the aircraft off the path the LEGS
  // predictions are on, until it is regained: the check is for the descent flown as planned.
  if (descent_began_ && point.phase == 3 && point.restriction == 0 && was < static_cast<int>(predicted_at_td_.size()) && p.managed &&
      s.t - c.last_route_edit_t > 120 && c.last_vertical_t < descent_began_t_) {
    const double predicted = predicted_at_td_[static_cast<std::size_t>(was)];
    int last_constraint = -1;
    for (int k = 0; k < static_cast<int>(behind.plan.size()); ++k)
      if (behind.plan[static_cast<std::size_t>(k)].restriction != 0 && behind.plan[static_cast<std::size_t>(k)].phase == 3)
        last_constraint = k;
    if (was <= last_constraint && std::fabs(p.altitude - predicted) > kConstraintFeet &&
        !(q.managed && std::fabs(q.altitude - predicted) <= kConstraintFeet))
      fault("within 300 ft of the LEGS predictions from the T/D to the last constraint", s.t,
            point.ident + " predicted " + f0(predicted) + " ft, passed at " + f0(p.altitude) + " ft; " + where(s));
  }
}

void Watch::tops(const Sample& s, const PilotContext& c) {
  tc_shown_.emplace_back(s.t, s.tc);
  td_shown_.emplace_back(s.t, s.td);
  // What the FMC showed `before` seconds ago, or as early as it showed anything since `since`.
  auto shown = [&](const std::vector<std::pair<double, std::optional<LatLon>>>& history, double since) {
    std::optional<LatLon> out;
    const double wanted = std::max(s.t - kTopsBefore, since);
    for (const auto& [t, p] : history) {
      if (t < since || !p) continue;
      out = p;
      if (t >= wanted) break;
    }
    return out;
  };
  const bool clean = managed(s) && c.pilot_speed == std::nullopt && !c.pilot_mach && !c.heading_by_pilot;
  if (s.vs > 500 && climb_began_ < 0 && managed(s)) climb_began_ = s.t;
  if (!levelled_at_cruise_ && std::fabs(s.altitude - s.crz_altitude) < 50 && std::fabs(s.vs) < 300 && s.crz_altitude > 0) {
    levelled_at_cruise_ = true;
    cruise_levelled_t_ = s.t;
  }
  if (levelled_at_cruise_ && cruise_levelled_t_ == s.t && climb_began_ >= 0) {
    // From the climb's beginning, once the aircraft flies the route (its way from the runway to
    // the route is none of the route's distances), and not before a pilot's change.
    const double since = std::max({climb_began_, on_route_since_, std::max({c.last_vertical_t, c.last_speed_t, c.last_route_edit_t}) + 20});
    const auto tc = shown(tc_shown_, since);
    if (tc && clean && on_route_since_ >= 0 && s.t - since > 60) {
      const double d = std::fabs(along_route(s, *tc) - along_route(s, s.at));
      if (d > kTopOfClimb)
        fault("the T/C within 3 NM of where the FMC showed it five minutes before", s.t,
              "levelled " + f1(d) + " NM along the route from it (shown at " + f1(along_route(s, *tc)) + " NM, levelled at " +
                  f1(along_route(s, s.at)) + " NM); " + where(s));
    }
  }
  if (!descent_began_ && managed(s) && s.crz_altitude - s.altitude > 100 && s.vs < -300 &&
      std::fabs(s.tgt_altitude - s.crz_altitude) > 500 && levelled_at_cruise_) {
    descent_began_ = true;
    descent_began_t_ = s.t;
    predicted_at_td_ = s.predicted;
    const double since = std::max(cruise_levelled_t_, std::max({c.last_vertical_t, c.last_speed_t, c.last_route_edit_t}) + 20);
    const auto td = shown(td_shown_, since);
    if (td && clean && s.t - since > 60) {
      const double d = std::fabs(along_route(s, *td) - along_route(s, s.at));
      if (d > kTopOfDescent)
        fault("the T/D within 2 NM of where the FMC showed it five minutes before", s.t,
              "left the cruise " + f1(d) + " NM along the route from it (shown at " + f1(along_route(s, *td)) + " NM, left at " +
                  f1(along_route(s, s.at)) + " NM); " + where(s));
    }
  }
  if (descent_began_ && s.t - c.last_route_edit_t > 20 && s.t - c.last_route_edit_t < 22) predicted_at_td_ = s.predicted;
}

}  // namespace campaign
