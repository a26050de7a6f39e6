#include "tools/campaign/plan.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace campaign {

namespace {

// Airports the campaign flies between: a runway end of at least this length with an ILS, and
// far enough inside the region's box (45N 5W to 55N 10E) that every route stays in its data.
constexpr int kLongRunwayFt = 6000;
constexpr double kSouth = 45.6, kNorth = 54.4, kWest = -4.2, kEast = 9.2;

bool inside_box(LatLon p) { return p.lat > kSouth && p.lat < kNorth && p.lon > kWest && p.lon < kEast; }

bool has_ils_runway(const Airport& a) {
  return std::any_of(a.runways.begin(), a.runways.end(),
                     [](const RunwayEnd& r) { return r.ils_mhz > 0 && r.length_ft >= kLongRunwayFt; });
}

LatLon at(const Airport& a) { return {a.lat, a.lon}; }
LatLon at(const NamedPoint& p) { return {p.lat, p.lon}; }
LatLon at(const ProcedureLeg& l) { return {l.lat, l.lon}; }
LatLon at(const RunwayEnd& r) { return {r.lat, r.lon}; }

const RunwayEnd* runway(const Airport& a, const std::string& ident) {
  for (const auto& r : a.runways)
    if (r.ident == ident) return &r;
  return nullptr;
}

// The ILS runway ends of an airport, long enough for the aircraft.
std::vector<const RunwayEnd*> ils_runways(const Airport& a) {
  std::vector<const RunwayEnd*> out;
  for (const auto& r : a.runways)
    if (r.ils_mhz > 0 && r.length_ft >= kLongRunwayFt) out.push_back(&r);
  return out;
}

// A point of the region the RTE page takes by ident without a choice: a VOR, or a fix, whose
// ident names nothing else and is typed with the CDU's letter and figure keys ("X-RAY" is not).
bool enterable(const Region& region, const NamedPoint& p) {
  const bool typable = std::all_of(p.ident.begin(), p.ident.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
  // A three-letter ident is looked up among the stations only: a fix must have five.
  return typable && region.unique(p.ident) &&
         (p.kind == NamedPoint::Kind::Vor || (p.kind == NamedPoint::Kind::Fix && p.ident.size() == 5));
}

// The airway stretch from `from` that brings the route nearest `target`: the airway, its entry
// (within `reach` NM of `from`) and exit points. Only airways whose name has one entry in the
// database, so that the FMC and the campaign mean the same list.
struct AirwayStretch {
  const Airway* airway = nullptr;
  std::size_t entry = 0, exit = 0;
  double gain = 0;  // NM nearer the target
};

std::optional<AirwayStretch> best_airway(const Region& region, LatLon from, LatLon target, double reach) {
  std::map<std::string, int> entries;
  for (const auto& a : region.airways()) ++entries[a.name];
  std::optional<AirwayStretch> best;
  const double from_target = distance_nm(from, target);
  for (const auto& a : region.airways()) {
    if (entries[a.name] != 1 || a.points.size() < 2) continue;
    for (std::size_t i = 0; i < a.points.size(); ++i) {
      const LatLon entry = at(a.points[i]);
      if (distance_nm(from, entry) > reach || !enterable(region, a.points[i])) continue;
      // An entry well off to the side or behind would make a dogleg no crew files.
      if (distance_nm(from, entry) > 5 && std::fabs(turn_deg(course_deg(from, target), course_deg(from, entry))) > 60) continue;
      // Going each way along the airway while every step brings the target nearer.
      for (int step : {1, -1}) {
        double here = distance_nm(entry, target);
        for (std::size_t j = i;;) {
          const long next = static_cast<long>(j) + step;
          if (next < 0 || next >= static_cast<long>(a.points.size())) break;
          const LatLon p = at(a.points[static_cast<std::size_t>(next)]);
          // Nor a first airway leg turning back from the way to the entry.
          if (j == i && distance_nm(from, entry) > 5 &&
              std::fabs(turn_deg(course_deg(from, entry), course_deg(entry, p))) > 90)
            break;
          const double d = distance_nm(p, target);
          if (d > here - 5 || !inside_box(p)) break;
          here = d;
          j = static_cast<std::size_t>(next);
          const double gain = from_target - here - distance_nm(from, entry) * 0.5;
          if (j != i && enterable(region, a.points[j]) && (!best || gain > best->gain))
            best = AirwayStretch{&a, i, j, gain};
        }
      }
    }
  }
  if (best && best->gain < 30) return std::nullopt;
  return best;
}

// Stations and fixes near the great circle from `from` to `to`, every 40 to 90 NM, as direct
// lines; `avoid` holds idents already on the route.
std::vector<RouteLine> direct_lines(const Region& region, LatLon from, LatLon to, std::set<std::string>& avoid,
                                    Random& random) {
  std::vector<RouteLine> out;
  for (int guard = 0; guard < 12; ++guard) {
    const double left = distance_nm(from, to);
    if (left < 90) break;
    const double want = std::min(left - 30, random.uniform(40, 90));
    const NamedPoint* chosen = nullptr;
    double chosen_off = 1e9;
    for (const auto& p : region.points()) {
      if (!enterable(region, p) || avoid.count(p.ident) != 0 || !inside_box(at(p))) continue;
      const double along = along_track_nm(from, to, at(p));
      if (along < want * 0.6 || along > want * 1.3) continue;
      const double off = std::fabs(cross_track_nm(from, to, at(p)));
      if (off < 15 && off < chosen_off) chosen = &p, chosen_off = off;
    }
    if (chosen == nullptr) break;
    out.push_back({"DIRECT", *chosen});
    avoid.insert(chosen->ident);
    from = at(*chosen);
  }
  return out;
}

// The highest cruise level a route of `length` NM leaves room to climb to and descend from,
// in thousands of feet.
int highest_level(double length) {
  const double thousands = (length - 30) / 7.5;
  return static_cast<int>(std::clamp(thousands, 10.0, 37.0));
}

// The length of the route the plan's lines and procedures make, NM.
double route_length(const FlightPlan& p, const Region& region, std::vector<LatLon>& points) {
  points.clear();
  points.push_back(at(*p.origin));
  if (p.sid)
    for (const auto* s : region.procedures(p.origin->ident, true))
      if (s->name == p.sid->name && s->transition == p.sid->transition && s->runway == p.sid->runway)
        for (const auto& l : s->legs) points.push_back(at(l));
  for (const auto& l : p.lines) points.push_back(at(l.to));
  if (p.star)
    for (const auto* s : region.procedures(p.destination->ident, false))
      if (s->name == p.star->name && s->transition == p.star->transition && s->runway == p.star->runway)
        for (const auto& l : s->legs) points.push_back(at(l));
  points.push_back(at(*p.destination));
  double length = 0;
  for (std::size_t i = 1; i < points.size(); ++i) length += distance_nm(points[i - 1], points[i]);
  return length;
}

}  // namespace

std::string action_name(PilotAction a) {
  switch (a) {
    case PilotAction::DirectTo: return "DIRECT TO";
    case PilotAction::CruiseAltitudeUp: return "CRZ ALT up";
    case PilotAction::CruiseAltitudeDown: return "CRZ ALT down";
    case PilotAction::CruiseSpeed: return "cruise speed";
    case PilotAction::CostIndex: return "cost index";
    case PilotAction::AltitudeConstraint: return "altitude constraint";
    case PilotAction::SpeedConstraint: return "speed constraint";
    case PilotAction::Hold: return "hold";
    case PilotAction::NewArrival: return "new arrival runway";
    case PilotAction::DeleteLeg: return "leg deleted";
    case PilotAction::AltitudeKnobFarSide: return "FCU altitude on the far side";
    case PilotAction::SpeedPullPush: return "speed pulled";
    case PilotAction::VsThenManaged: return "V/S then managed";
    case PilotAction::HeadingThenNav: return "heading then NAV";
    case PilotAction::AthrOffOn: return "A/THR off and on";
    case PilotAction::ApOffOn: return "AP1 off and on";
  }
  return "?";
}

namespace {

// The pilot's edits and interventions: none in some flights, else one to four, each in a phase
// the flight flies.
void add_interventions(FlightPlan& p, Random& random) {
  using A = PilotAction;
  using Ph = Trigger::Phase;
  const std::vector<A> climb = {A::AltitudeKnobFarSide, A::SpeedPullPush, A::VsThenManaged, A::HeadingThenNav,
                                A::AthrOffOn,           A::ApOffOn,       A::DirectTo};
  const std::vector<A> cruise = {A::CruiseAltitudeUp, A::CruiseAltitudeDown, A::CruiseSpeed,     A::CostIndex,
                                 A::DirectTo,         A::Hold,               A::SpeedPullPush,   A::VsThenManaged,
                                 A::HeadingThenNav,   A::AthrOffOn,          A::ApOffOn,         A::AltitudeConstraint,
                                 A::SpeedConstraint,  A::NewArrival};
  const std::vector<A> descent = {A::AltitudeConstraint, A::SpeedConstraint, A::DirectTo,       A::AltitudeKnobFarSide,
                                  A::SpeedPullPush,      A::VsThenManaged,   A::HeadingThenNav, A::Hold,
                                  A::DeleteLeg,          A::AthrOffOn,       A::ApOffOn};
  if (random.chance(0.15)) return;
  const int count = random.between(1, 4);
  std::vector<Ph> phases;
  if (p.start == StartKind::Departure) phases = {Ph::Climb, Ph::Cruise, Ph::Descent};
  if (p.start == StartKind::Cruise) phases = {Ph::Cruise};
  if (p.start == StartKind::Descent) phases = {Ph::Cruise, Ph::Descent};
  for (int k = 0; k < count; ++k) {
    Intervention i;
    i.when.phase = phases[static_cast<std::size_t>(random.between(0, static_cast<int>(phases.size()) - 1))];
    const std::vector<A>& kinds = i.when.phase == Ph::Climb ? climb : i.when.phase == Ph::Cruise ? cruise : descent;
    i.action = random.pick(kinds);
    i.when.after_s = random.uniform(10, i.when.phase == Ph::Cruise ? 240 : 120);
    i.when.altitude_ft = i.when.phase == Ph::Climb ? random.uniform(2500, 8000)
                         : i.when.phase == Ph::Descent ? random.uniform(6000, std::max(8000.0, p.cruise_ft - 2000.0))
                                                        : 0;
    i.value = random.between(0, 1000);
    // The autopilot and the autothrust are left off for a short while only: the campaign's pilot
    // does not fly the stick or the levers meanwhile.
    const bool short_off = i.action == A::ApOffOn || i.action == A::AthrOffOn;
    i.hold_s = i.action == A::Hold ? random.uniform(240, 600) : short_off ? random.uniform(10, 40) : random.uniform(40, 180);
    p.interventions.push_back(i);
  }
  // In the order the flight meets their phases.
  std::stable_sort(p.interventions.begin(), p.interventions.end(),
                   [](const Intervention& a, const Intervention& b) { return a.when.phase < b.when.phase; });
}

std::string kind_name(StartKind k) {
  switch (k) {
    case StartKind::Departure: return "departure";
    case StartKind::Cruise: return "cruise";
    case StartKind::Descent: return "descent";
  }
  return "?";
}

}  // namespace

std::uint64_t Random::next() {
  // splitmix64
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Random::between(int lo, int hi) {
  if (hi <= lo) return lo;
  const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
  return lo + static_cast<int>(next() % span);
}

double Random::uniform(double lo, double hi) {
  const double unit = static_cast<double>(next() >> 11) / 9007199254740992.0;
  return lo + (hi - lo) * unit;
}

std::string FlightPlan::summary() const {
  std::ostringstream s;
  s << "seed " << seed << ": " << kind_name(start) << " " << origin->ident;
  if (sid) s << " " << sid->name << "/" << departure_runway;
  for (const auto& l : lines) s << " " << (l.via == "DIRECT" ? std::string("DCT") : l.via) << " " << l.to.ident;
  if (star) s << " " << star->name;
  s << " " << destination->ident << "/" << arrival_runway << " FL" << cruise_ft / 100 << " ZFW " << zfw_klb
    << " CI " << cost_index;
  static const char* const kPhases[] = {"climb", "cruise", "descent"};
  for (const auto& i : interventions)
    s << "; " << action_name(i.action) << " in the " << kPhases[static_cast<int>(i.when.phase)];
  return s.str();
}

FlightPlan make_plan(const Region& region, std::uint64_t seed) {
  Random random(seed);
  FlightPlan p;
  p.seed = seed;
  std::vector<const Airport*> fields;
  for (const auto& a : region.airports())
    if (has_ils_runway(a) && inside_box(at(a))) fields.push_back(&a);
  std::vector<const Airport*> with_procedures;
  for (const Airport* a : fields)
    if (!region.procedures(a->ident, true).empty() || !region.procedures(a->ident, false).empty())
      with_procedures.push_back(a);

  const int kind = random.between(0, 9);
  p.start = kind < 4 ? StartKind::Departure : kind < 7 ? StartKind::Cruise : StartKind::Descent;
  // A departure flight is flown whole, so it is short; the others start along longer routes.
  const double shortest = p.start == StartKind::Departure ? 90 : 200;
  const double longest = p.start == StartKind::Departure ? 220 : 520;

  for (int attempt = 0; attempt < 200; ++attempt) {
    p.origin = random.chance(0.5) && !with_procedures.empty() ? random.pick(with_procedures) : random.pick(fields);
    std::vector<const Airport*> ends;
    for (const Airport* a : fields) {
      const double d = distance_nm(at(*p.origin), at(*a));
      if (a != p.origin && d >= shortest && d <= longest) ends.push_back(a);
    }
    if (ends.empty()) continue;
    std::vector<const Airport*> ends_with_stars;
    for (const Airport* a : ends)
      if (!region.procedures(a->ident, false).empty()) ends_with_stars.push_back(a);
    p.destination = random.chance(0.4) && !ends_with_stars.empty() ? random.pick(ends_with_stars) : random.pick(ends);
    break;
  }

  // The departure: a SID where the airport has one, its runway; otherwise a runway with an ILS.
  LatLon from = at(*p.origin);
  std::set<std::string> on_route;
  const auto sids = region.procedures(p.origin->ident, true);
  if (!sids.empty() && random.chance(0.8)) {
    const Procedure* s = random.pick(sids);
    p.sid = ProcedureChoice{s->name, s->transition, s->runway};
    p.departure_runway = s->runway != "ALL" ? s->runway : random.pick(ils_runways(*p.origin))->ident;
    from = at(s->legs.back());
    for (const auto& l : s->legs) on_route.insert(l.ident);
  } else {
    p.departure_runway = random.pick(ils_runways(*p.origin))->ident;
  }
  // The arrival: a STAR where the airport has one, and an ILS runway it serves.
  LatLon target = at(*p.destination);
  // Only STARs that lead to every runway or to one with an ILS.
  std::vector<const Procedure*> stars;
  for (const Procedure* s : region.procedures(p.destination->ident, false)) {
    const RunwayEnd* r = runway(*p.destination, s->runway);
    if (s->runway == "ALL" || (r != nullptr && r->ils_mhz > 0 && r->length_ft >= kLongRunwayFt)) stars.push_back(s);
  }
  std::vector<const RunwayEnd*> arrivals = ils_runways(*p.destination);
  if (!stars.empty() && random.chance(0.8)) {
    const Procedure* s = random.pick(stars);
    p.star = ProcedureChoice{s->name, s->transition, s->runway};
    target = at(s->legs.front());
    if (s->runway != "ALL") arrivals = {runway(*p.destination, s->runway)};
  }

  // En route: an airway where one brings the route nearer, direct legs elsewhere.
  for (int guard = 0; guard < 4 && distance_nm(from, target) > 60; ++guard) {
    const auto stretch = random.chance(0.75) ? best_airway(region, from, target, 45) : std::nullopt;
    if (!stretch) break;
    const NamedPoint& entry = stretch->airway->points[stretch->entry];
    const NamedPoint& exit = stretch->airway->points[stretch->exit];
    if (on_route.count(entry.ident) != 0 || on_route.count(exit.ident) != 0) break;
    if (distance_nm(from, at(entry)) > 1) p.lines.push_back({"DIRECT", entry});
    p.lines.push_back({stretch->airway->name, exit});
    const long step = stretch->exit > stretch->entry ? 1 : -1;
    for (long k = static_cast<long>(stretch->entry);; k += step) {
      on_route.insert(stretch->airway->points[static_cast<std::size_t>(k)].ident);
      if (k == static_cast<long>(stretch->exit)) break;
    }
    from = at(exit);
  }
  for (auto& line : direct_lines(region, from, target, on_route, random)) p.lines.push_back(line);
  if (p.star) {
    // The STAR's first point closes the route's lines (the STAR begins there).
    for (const auto* s : stars)
      if (s->name == p.star->name && s->transition == p.star->transition && s->runway == p.star->runway) {
        const auto named = region.named(s->legs.front().ident);
        if (!named.empty() && on_route.count(named.front()->ident) == 0) p.lines.push_back({"DIRECT", *named.front()});
      }
  }

  // The arrival runway: one the route reaches without turning back, its approach beginning 12 NM
  // out on the extended centre line (where the FMC puts its RX point).
  {
    std::vector<LatLon> before;
    route_length(p, region, before);
    before.pop_back();  // the destination
    const LatLon last = before.back();
    const LatLon previous = before.size() >= 2 ? before[before.size() - 2] : at(*p.origin);
    auto worst_turn = [&](const RunwayEnd* r) {
      const LatLon rx = point_along(at(*r), std::fmod(r->course + 180, 360), 12);
      const double in = course_deg(previous, last), to_rx = course_deg(last, rx);
      return std::max(std::fabs(turn_deg(in, to_rx)), std::fabs(turn_deg(to_rx, r->course)));
    };
    std::vector<const RunwayEnd*> straight;
    for (const RunwayEnd* r : arrivals)
      if (worst_turn(r) <= 110) straight.push_back(r);
    if (straight.empty()) {
      const RunwayEnd* best = arrivals.front();
      for (const RunwayEnd* r : arrivals)
        if (worst_turn(r) < worst_turn(best)) best = r;
      straight.push_back(best);
    }
    p.arrival_runway = random.pick(straight)->ident;
  }

  std::vector<LatLon> points;
  const double length = route_length(p, region, points);
  // The cruise level lies at or above every altitude the procedures ask a point to be passed at
  // or above: the FMC refuses a cruise altitude below a constraint of the route.
  int lowest = 10;
  const std::pair<const std::optional<ProcedureChoice>*, const Airport*> procedures[] = {{&p.sid, p.origin},
                                                                                         {&p.star, p.destination}};
  for (const auto& [choice, airport] : procedures)
    if (choice->has_value())
      for (const auto* s : region.procedures(airport->ident, airport == p.origin))
        if (s->name == (*choice)->name && s->transition == (*choice)->transition && s->runway == (*choice)->runway)
          for (const auto& l : s->legs)
            if (l.constraint == 'A' || l.constraint == 'T' || l.constraint == 'M')
              lowest = std::max(lowest, (std::min(l.alt1, l.constraint == 'M' ? l.alt2 : l.alt1) + 999) / 1000);
  const int top = std::max(highest_level(length), lowest);
  p.cruise_ft = random.between(std::min(lowest, top), top) * 1000;
  p.zfw_klb = std::round(random.uniform(95, 128) * 10) / 10;
  p.reserves_klb = std::round(random.uniform(4, 8) * 10) / 10;
  p.cost_index = random.between(0, 200);
  p.fuel_kg = std::round(random.uniform(5500, 9000));

  // The start.
  const RunwayEnd* dep = runway(*p.origin, p.departure_runway);
  // A start in the air lies before the descent: a route too short for a cruise past the climb
  // starts some way before the T/D instead, and one too short for that at the runway.
  {
    const double climb_nm = p.cruise_ft / 1000.0 * 3.5;
    const double descent_nm = p.cruise_ft / 1000.0 * 3.2 + 10;
    const double latest = length - descent_nm - 30;
    if (p.start == StartKind::Cruise && latest < climb_nm + 10) p.start = StartKind::Descent;
    if (p.start == StartKind::Descent && latest < 40) p.start = StartKind::Departure;
  }
  if (p.start == StartKind::Departure || points.size() < 5) {
    p.start = StartKind::Departure;
    // 2 NM past the far end of the runway, 1500 ft above the field, climbing out.
    const double far = dep->length_ft / kFeetPerNm + 2.0;
    p.start_at = point_along(at(*dep), dep->course, far);
    p.start_altitude_ft = p.origin->elevation_ft + 1500;
    p.start_heading = dep->course;
    p.start_tas = 190;
    p.limit_s = 3 * 3600;
  } else {
    // Along the route, level at the cruise altitude, some way before a point of the route's
    // lines the pilot then flies DIRECT TO: in the cruise past the climb's distance, or in the
    // descent's case 30 to 70 NM before where the descent will begin.
    const double climb_nm = p.cruise_ft / 1000.0 * 3.5;
    const double descent_nm = p.cruise_ft / 1000.0 * 3.2 + 10;
    double want_from_origin = 0;
    if (p.start == StartKind::Cruise) {
      want_from_origin = random.uniform(climb_nm + 10, std::max(climb_nm + 20, length - descent_nm - 60));
    } else {
      want_from_origin = length - descent_nm - random.uniform(30, 70);
    }
    want_from_origin = std::clamp(want_from_origin, 40.0, std::max(40.0, length - descent_nm - 30));
    // The first point of the route's lines at or beyond that distance along the route, and
    // before the descent (a SID's or STAR's points are typed too, but a route line's point is
    // known to the RTE page by its ident alone); else the last line point before the descent.
    std::vector<double> along(points.size(), 0.0);
    for (std::size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + distance_nm(points[i - 1], points[i]);
    const double before_descent = length - descent_nm - 12;
    const RouteLine* target_line = nullptr;
    const RouteLine* last_before = nullptr;
    for (const auto& l : p.lines) {
      double at_nm = -1;
      for (std::size_t i = 0; i < points.size(); ++i)
        if (std::fabs(l.to.lat - points[i].lat) < 1e-6 && std::fabs(l.to.lon - points[i].lon) < 1e-6) {
          at_nm = along[i];
          break;
        }
      if (at_nm < 0 || at_nm > before_descent) continue;
      last_before = &l;
      if (target_line == nullptr && at_nm >= want_from_origin) target_line = &l;
    }
    if (target_line == nullptr) target_line = last_before;
    if (target_line == nullptr) {
      p.start = StartKind::Departure;
      return make_plan(region, seed + 1000003);
    }
    p.direct_to = target_line->to.ident;
    const LatLon to = at(target_line->to);
    const double back = random.uniform(12, 25);
    // Approached from the route's previous point's side.
    LatLon previous = points.front();
    for (std::size_t i = 1; i < points.size(); ++i)
      if (std::fabs(points[i].lat - to.lat) < 1e-6 && std::fabs(points[i].lon - to.lon) < 1e-6) {
        previous = points[i - 1];
        break;
      }
    const double inbound = course_deg(previous, to);
    p.start_at = point_along(to, std::fmod(inbound + 180, 360), back);
    p.start_altitude_ft = p.cruise_ft;
    p.start_heading = course_deg(p.start_at, to);
    p.start_tas = p.cruise_ft >= 26000 ? tas_of_mach(0.76, p.cruise_ft) : tas_of_cas(280, p.cruise_ft);
    p.limit_s = p.start == StartKind::Cruise ? random.uniform(900, 1500) : 3 * 3600;
  }
  add_interventions(p, random);
  return p;
}

}  // namespace campaign
