/*
 * Flies one plan through the simulated cockpit and records how it went. fly turns the plan into a
 * scenario text, has a Pilot enter it into the FMC, and then advances the simulation one second at
 * a time. Each pass condenses the aircraft, the module and the shared blocks into one Sample,
 * which goes first to Watch for the checks and then to Interventions, whose actions show in later
 * samples. Both work with the same PilotContext, which carries what the pilot did and when. The
 * outcome gathers in a FlightResult, which report turns into text with what is needed to replay a
 * failure.
 */
#include "tools/campaign/flight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "gauges/autoflight/guidance_state.h"
#include "gauges/displays/pfd/pfd_fma_heading_ils.h"
#include "gauges/module/module.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "tools/campaign/cockpit_work.h"
#include "tools/campaign/interventions.h"
#include "tools/campaign/invariants.h"
#include "tools/campaign/pilot.h"

namespace campaign {

namespace {

using namespace std::chrono_literals;

// At 6.7 lb to the gallon a gallon is about 3.04 kg, so 10000 kg make about 3290 gallons.
constexpr double kGallonsPerKg = 1 / (6.7 * 0.45359237);
constexpr double kAfterRouteEnd = 60;  // seconds flown on once LNAV has ended the route

std::string scenario_of(const FlightPlan& plan) {
  std::ostringstream s;
  // Seven significant digits leave a three-digit longitude four decimals, a finer step than the
  // rounded altitude, heading and speed need.
  s.precision(7);
  s << "start air " << plan.start_at.lat << " " << plan.start_at.lon << " " << std::lround(plan.start_altitude_ft) << " "
    << std::lround(plan.start_heading) << " " << std::lround(plan.start_tas);
  if (plan.start == StartKind::Departure) s << " " << plan.origin->ident;
  s << "\nengines running\n";
  // The fuel in the wing tanks first, the rest in the centre.
  const double gallons = plan.fuel_kg * kGallonsPerKg;
  // Each wing takes half the fuel up to 1100 gallons: 3290 gallons give 1100, 1100 and 1090 in the
  // centre, while 1645 give 823 in each wing and none in the centre.
  const double wing = std::min(gallons / 2, 1100.0);
  s << "fuel " << std::lround(wing) << " " << std::lround(wing) << " " << std::lround(gallons - 2 * wing) << "\n";
  const double zfw_kg = plan.zfw_klb * 1000 * 0.45359237;
  // The gross weight is built from the same rounded gallons as the fuel line, so that the zero
  // fuel weight left after subtracting the fuel is the plan's.
  s << "weight " << std::lround(zfw_kg + std::round(wing) * 2 / kGallonsPerKg + std::round(gallons - 2 * wing) / kGallonsPerKg) << "\n";
  return s.str();
}

bool bad(float v) { return std::isnan(v) || std::isinf(v); }

// NaN or infinity in the float fields of the blocks the FMC and the module share.
std::string nan_in_blocks(pellwick::Module& m) {
  // A block that is not mapped is passed over. The first bad field found ends the search, in the
  // order performance, change, plan, and an empty string means none was found.
  auto* plan = m.fmc_blocks.mapped<fmlink::FM_Flight_Plan>();
  auto* perf = m.fmc_blocks.mapped<fmlink::FM_Performance>();
  auto* change = m.fmc_blocks.mapped<fmlink::FM_Change>();
  if (perf != nullptr) {
    for (float v : {perf->clbmach, perf->crzmach, perf->desmach, perf->tgt_altitude, perf->mcp_altitude, perf->crz_altitude,
                    perf->mach_var, perf->hdg_var})
      if (bad(v)) return "FM_Performance";
  }
  if (change != nullptr) {
    for (float v : change->eta)
      if (bad(v)) return "FM_Change eta";
    if (bad(change->crs_deviation) || bad(change->FltDir_Vertical)) return "FM_Change";
  }
  if (plan != nullptr) {
    // num_wpt is used as the index of the last point, hence the <=. A negative count reads
    // nothing, and the cap at 98 bounds the index whatever the block holds.
    for (int i = 0; i <= std::min(plan->num_wpt, 98); ++i) {
      const auto& w = plan->wpt[i];
      if (bad(w.lat) || bad(w.lon) || bad(w.eta) || bad(w.speed)) return "FM_Flight_Plan wpt[" + std::to_string(i) + "]";
    }
    for (float v : plan->vpt)
      if (bad(v)) return "FM_Flight_Plan vpt";
  }
  return {};
}

// Takes everything the checks and the interventions look at in one go, so that both judge the same
// moment. The caller supplies the time stamp. A block that is not mapped leaves its fields at the
// defaults of Sample, which for the plan means an empty list.
Sample sample_of(Pilot& p, double t) {
  pellwick::Module& m = p.module();
  simhost::Headless& sim = p.flight().sim();
  const auto& model = sim.host().aircraft.model;
  const auto& f = model.flight();
  Sample s;
  s.t = t;
  s.at = {f.lat, f.lon};
  s.altitude = f.altitude_ft;
  s.vs = f.vertical_speed_fpm;
  s.ias = model.indicated_airspeed();
  s.mach = model.mach();
  s.heading = f.heading;
  s.track = f.track;
  s.gs = f.ground_speed_kt;
  s.tas = f.tas_kt;
  s.height = f.altitude_ft - f.ground_ft;
  s.on_ground = f.on_ground;
  s.flaps = f.flaps;
  s.n1 = f.engines[0].n1;
  s.climb_n1 = model.climb_n1();
  const auto& st = m.state;
  s.fcu_altitude = st.aplt_Alt;
  s.fcu_speed = st.aplt_Speed;
  s.fcu_mach = st.aplt_Mach;
  s.fcu_vs = st.aplt_VS;
  s.mach_mode = st.aplt_MachMode;
  s.hmode = st.aplt_HMode, s.vmode = st.aplt_VMode, s.smode = st.aplt_SMode;
  s.alt_sel = st.aplt_AltSel;
  s.athr = st.aplt_AThr;
  // The autopilot flags count downwards: 0 is engaged, and anything else is off.
  s.ap = st.aplt_AP1 == 0 || st.aplt_AP2 == 0;
  s.ap_master = sim.get(0x67) != 0;
  s.airspeed_hold = sim.get(0x73) != 0;
  s.mach_hold = sim.get(0x75) != 0;
  const auto words = pellwick::displays::pfd_fma_words(m);
  s.fma_thrust = words.thrust, s.fma_vertical = words.vertical, s.fma_lateral = words.lateral;
  s.fma_vertical_armed = words.vertical_second_row;
  auto* plan = m.fmc_blocks.mapped<fmlink::FM_Flight_Plan>();
  auto* perf = m.fmc_blocks.mapped<fmlink::FM_Performance>();
  auto* change = m.fmc_blocks.mapped<fmlink::FM_Change>();
  auto* panel = m.fmc_blocks.mapped<fmlink::FM_Panel>();
  if (plan != nullptr && change != nullptr) {
    s.current_point = change->current_point;
    s.num_wpt = plan->num_wpt;
    s.departure = {plan->dept_lat, plan->dept_lon};
    // Every point is kept, without gaps, so that an index into s.plan is also the block's index
    // and current_point can be used on both.
    for (int i = 0; i <= std::clamp(plan->num_wpt, -1, 98); ++i) {
      const auto& w = plan->wpt[i];
      s.plan.push_back({w.ident.trimmed(), {w.lat, w.lon}, w.restriction, w.alt_1, w.alt_2, w.phase, w.speed,
                        w.type_code == fmlink::kTypeRunway});
    }
    // Either the marker latitude or a zero longitude means there is no such point. The optional
    // then stays empty, and its readers must test it before measuring a distance.
    if (plan->vpt[0] != fmlink::kNoTopOfClimbLat && plan->vpt[1] != 0) s.tc = LatLon{plan->vpt[0], plan->vpt[1]};
    if (plan->vpt[2] != fmlink::kNoTopOfClimbLat && plan->vpt[3] != 0) s.td = LatLon{plan->vpt[2], plan->vpt[3]};
    s.hold_status = change->hold_status;
    s.cur_hold = plan->cur_hold;
  }
  if (perf != nullptr) {
    s.tgt_altitude = perf->tgt_altitude, s.crz_altitude = perf->crz_altitude, s.mcp_altitude = perf->mcp_altitude;
    s.step_trigger = perf->step_trigger, s.step_altitude = perf->step_altitude;
    s.managed_speed = perf->spd_var;
  }
  if (panel != nullptr) s.lnav_word = panel->lnav, s.vnav_word = panel->vnav;
  s.nan_where = nan_in_blocks(m);
  s.nan_in_blocks = !s.nan_where.empty();
  s.route_ended = m.autoflight.route_end_point >= 0;
  if (auto* cockpit = p.flight().fmc().cockpit()) {
    const auto& path = cockpit->fmc().route.flight_plan.path_altitude;
    // Cut to the length of the plan, but it can be shorter, and it is empty without a cockpit; an
    // index valid in s.plan has to be checked again before it is used here.
    s.predicted.assign(path.begin(), path.begin() + std::min<std::size_t>(path.size(), s.plan.size()));
  }
  return s;
}

// The altitude the pilot sets the FCU to for the descent: the lowest altitude constraint before
// the runway (the final approach fix's), or 1500 ft above the field without one.
int approach_altitude(const Sample& s, const FlightPlan& plan) {
  // Zero stands for no constraint found yet, so a floor of 0 ft cannot be told from none.
  int lowest = 0;
  for (const auto& w : s.plan) {
    if (w.phase == 3 && w.restriction != 0) {
      const int floor = w.restriction == 4 ? w.alt_2 : w.alt_1;
      if (lowest == 0 || floor < lowest) lowest = floor;
    }
    // The approach's first point (the final approach fix, exported with the runway's points)
    // is the last the FCU is set for.
    if (w.runway) break;
  }
  const int field = plan.destination->elevation_ft;
  if (lowest == 0) lowest = field + 1500;
  // Never lower than 1000 ft above the field before the rounding down to whole hundreds. For a
  // field at 433 ft without a constraint, 1933 becomes 1900; with a constraint at 1000 ft, 1433
  // wins and becomes 1400.
  return std::max(field + 1000, lowest) / 100 * 100;
}

std::string state_line(const Sample& s) {
  char b[320];
  // Bounded by the buffer: long mode names cut the line short instead of running past its end.
  std::snprintf(b, sizeof b, "%6.0f s  %8.4f %9.4f  %6.0f ft %6.0f fpm  %3.0f kt M%.3f N1 %.1f/%.1f pt %d  FCU %d  %s/%s/%s  tgt %.0f crz %.0f",
                s.t, s.at.lat, s.at.lon, s.altitude, s.vs, s.ias, s.mach, s.n1, s.climb_n1, s.current_point, s.fcu_altitude,
                s.fma_thrust.c_str(), s.fma_vertical.c_str(), s.fma_lateral.c_str(), s.tgt_altitude, s.crz_altitude);
  return b;
}

}  // namespace

FlightResult fly(const Region& region, const FlightPlan& plan, const FlightOptions& options) {
  FlightResult result;
  result.seed = plan.seed;
  result.summary = plan.summary();
  result.scenario = scenario_of(plan);
  Watch watch(result);
  // Declared outside the try block so that the handler can still fetch the steps for the replay.
  // It is null there if the constructor itself threw.
  std::unique_ptr<Pilot> pilot;
  try {
    pilot = std::make_unique<Pilot>(options.built_root, result.scenario);
    Pilot& p = *pilot;
    std::string why;
    // The plan is entered only if the FMC started. Each early return below leaves completed false,
    // so the result counts as failed, and saves the steps taken so far.
    if (!start_fmc(p, why) || !enter_flight_plan(p, region, plan, why)) {
      watch.fault("the flight plan entered as a pilot enters it", 0, why + "\n" + p.screen_text());
      result.steps = p.steps();
      return result;
    }
    p.wait(990ms);
    if (!plan.direct_to.empty() && !direct_to(p, plan.direct_to, why)) {
      watch.fault("the flight plan entered as a pilot enters it", 0, "DIRECT TO " + plan.direct_to + ": " + why);
      result.steps = p.steps();
      return result;
    }
    PilotContext context;
    // The managed modes are engaged further down, so LNAV has to be on offer first. The wait ends
    // as soon as it is, or after ten simulated seconds.
    const bool offered = p.flight().advance_until([&] { return p.flight().panel().lnav == fmlink::kModeAvailable; }, 10s);
    if (!offered) {
      watch.fault("LNAV offered once the route is active", 0, p.screen_text());
      result.steps = p.steps();
      return result;
    }
    p.flight().sim().panels()->set_draw_each_frame(false);
    p.flight().sim().gauges().set_drawing(false);
    // The cruise level is set before the managed modes are engaged, so that they start with it as
    // their FCU altitude and not with whatever the window held.
    set_fcu_altitude(p, plan.cruise_ft);
    engage_managed(p);
    // Engaging counts as a pilot action at second 0, on the same clock as the samples, the first
    // of which is stamped 1.
    context.last_action_t = context.last_vertical_t = context.last_lateral_t = 0;
    Interventions interventions(p, plan, context, result);
    std::optional<double> ended;
    bool reset_done = false;
    double t = 0;
    for (; t < plan.limit_s; t += 1) {
      p.wait(kSecond);
      const Sample s = sample_of(p, t + 1);
      if (options.trace && t == 0) {
        std::string points = "the exported plan:";
        for (std::size_t i = 0; i < s.plan.size(); ++i) {
          const auto& w = s.plan[i];
          char b[160];
          std::snprintf(b, sizeof b, " [%zu] %s %.4f %.4f %d/%d/%d ph%d %.0fkt", i, w.ident.c_str(), w.at.lat, w.at.lon,
                        w.restriction, w.alt_1, w.alt_2, w.phase, w.speed);
          points += b;
        }
        result.log.push_back(points);
      }
      // The check comes before this second's interventions. The sample was taken before them, and
      // would otherwise be judged against a context describing actions it cannot show yet.
      watch.check(s, context);
      if (options.trace && static_cast<long>(t) % 10 == 0) {
        std::string line = state_line(s);
        if (auto* cockpit = p.flight().fmc().cockpit()) {
          const auto& prof = cockpit->fmc().perf.vnav_profile;
          char b[200];
          std::snprintf(b, sizeof b, "  fuel %.1f/%.1f%%  T/C %.1f NM  FMC T/D %.1f NM, shown %.1f NM, dpt %d",
                        static_cast<double>(p.flight().fs2k().fuel_percent), p.flight().sim().host().aircraft.model.fuel_percent(),
                        s.tc ? distance_nm(s.at, *s.tc) : -1.0, distance_nm(s.at, {prof.td_lat, prof.td_lon}), s.td ? distance_nm(s.at, *s.td) : -1.0,
                        p.flight().perf().descent_pt);
          line += b;
          if (auto* change = p.module().fmc_blocks.mapped<fmlink::FM_Change>()) line += "  off path " + std::to_string(change->gld_altitude);
          const auto& route = cockpit->fmc().route.flight_plan;
          const int active = route.current_point;
          // Keeps the index within the route arrays, and needs a point that has a leg leading to
          // it.
          if (active >= 1 && active < 99) {
            const auto k = static_cast<std::size_t>(active);
            // Distance flown along the route: the cumulative distance at the active point less
            // what is still to go, so 120 NM with 15 to go gives 105.
            const double along = route.cum_distance[k] - distance_nm(s.at, {route.latitude[k], route.longitude[k]});
            std::snprintf(b, sizeof b, "  tc_dist %.1f along %.1f", static_cast<double>(prof.tc_distance), along);
            line += b;
          }
        }
        result.log.push_back(line);
      }
      // The FMC asks for the FCU altitude before the top of descent: the pilot turns it to the
      // lowest altitude of the approach.
      if (!reset_done && p.scratchpad() == "RESET MCP ALTITUDE") {
        reset_done = true;
        const int lowest = approach_altitude(s, plan);
        p.clear_scratchpad();
        set_fcu_altitude(p, lowest);
        // The interventions need the new altitude too: from now on no cruise intervention starts,
        // and the descent ones keep their height above it. Set before step runs, it already holds
        // for this second.
        interventions.set_descent_altitude(lowest);
        context.last_action_t = context.last_vertical_t = s.t;
        result.log.push_back(state_line(s) + "  RESET MCP ALTITUDE: FCU " + std::to_string(lowest));
      }
      interventions.step(s);
      // The flight ends with the route, or once the final approach fix is passed and the runway
      // is the active point: the approach and landing are flown in APPR, not in the managed
      // modes the campaign checks.
      const bool on_final = s.current_point >= 0 && s.current_point < static_cast<int>(s.plan.size()) &&
                            s.plan[static_cast<std::size_t>(s.current_point)].runway;
      // Only the first moment is kept, so the extra time is not restarted on each pass. A route
      // ended at second 5000 is flown on to second 5060.
      if ((s.route_ended || on_final) && !ended) ended = s.t;
      if (ended && s.t - *ended >= kAfterRouteEnd) break;
    }
    // After a break t has not been advanced, so t + 1 is the stamp of the last sample.
    result.seconds = t + 1;
    // A flight started in cruise may simply use up its time, but one that starts with a departure
    // has to reach the end of its route.
    result.completed = ended.has_value() || (plan.start == StartKind::Cruise && t + 1 >= plan.limit_s);
    if (!result.completed) watch.fault("the route flown to its end", t + 1, state_line(sample_of(p, t + 1)));
    result.steps = p.steps();
  } catch (const std::exception& e) {
    // The loop's clock is out of scope here, so the fault carries second 0 whenever the exception
    // came. completed is still false unless the loop had finished.
    watch.fault("the flight runs", 0, e.what());
    if (pilot) result.steps = pilot->steps();
  }
  return result;
}

std::string report(const FlightResult& r, const FlightOptions& options) {
  std::ostringstream out;
  out << r.summary << "\n";
  out << (r.failed() ? "FAILED" : "passed") << " after " << r.seconds << " simulated seconds\n";
  for (const auto& f : r.faults) out << "  fault: " << f.invariant << " at " << f.second << " s: " << f.values << "\n";
  for (const auto& n : r.notes) out << "  known case: " << n << "\n";
  for (const auto& l : r.log) out << "  " << l << "\n";
  if (r.failed()) {
    // The steps follow on the command line itself, in the order the pilot made them, and the
    // scenario is printed below, indented, to be saved as the file it names.
    out << "  replay: write the scenario to a file and run\n"
        << "    paneltool --fmc --root " << options.built_root.string() << " --scenario FILE";
    for (const auto& s : r.steps) out << " " << s;
    out << "\n  scenario:\n";
    std::istringstream lines(r.scenario);
    for (std::string line; std::getline(lines, line);) out << "    " << line << "\n";
  }
  return out.str();
}

}  // namespace campaign
