#include "tools/campaign/approach.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include "gauges/displays/pfd/pfd_fma_heading_ils.h"
#include "gauges/module/module.h"
#include "sim/vars.h"
#include "tools/campaign/pilot.h"

namespace campaign {

namespace {

using namespace std::chrono_literals;
using paneltool::IlsRunway;
using paneltool::Landing;

constexpr double kFinalNm = 11, kFinalKt = 160;   // where every approach starts
constexpr double kGoAroundFt = 200;               // the radio height of the go-around
// The circuit's base turn, short of the threshold: the intercept meets the glide slope from
// below and the circuit stays clear of fields further out on the extended centre line.
constexpr double kCircuitBaseNm = 8;
constexpr double kRejectKt = 110;                 // the rejected take-off's speed
constexpr double kGroundStepFt = 50;              // the ground's largest change in a second aloft
constexpr int kManualSpeedKt = 140;               // selected on the manual approach
constexpr double kManualSpeedBand = 5;            // held within this from 1,500 ft to 100 ft
// The manual approach and the touch-and-go are flown at every third airport with two ILS ends
// or more: each case costs a second of start-up, and these add little per airport.
constexpr int kHandFlownEvery = 3;
// The shortest runway the aircraft stops on: its landing distance on simhost (the touchdown some
// 1,230 ft past the threshold, abeam the glide slope's antenna, then about 2,750 ft of rollout
// at MED from 140 kt); its rejected take-off from 110 kt stops within some 3,350 ft. On a
// shorter runway the stop within it is a known case, not a fault.
constexpr double kShortestRunwayFt = 4000;

// Cases whose failure lies outside the approach code and is not mended here, left out of the
// suite's list until it is: the name, and what fails with its values. Flown with --excluded.
const std::vector<ApproachExclusion> kExclusions = {
    // simhost's ground blends the airports' elevations by the inverse of their distance beyond a
    // 0.5 NM plateau: a field standing 1,000-2,000 ft above every airport around it (3,368 ft,
    // with LSGN at 1,427 ft 8 NM away) has the ground under its final rising up to 940 ft a NM
    // over the last 0.7 NM, 37-51 ft a second at 140 kt; GPWS mode 2's landing-flaps alert (code
    // 3) sounds between 650 and 230 ft on the autoland, and the go-around's climb sees a 51 ft step.
    {"autoland LSGC 24", "the ground under the final of a field high above its neighbours rises up to 940 ft/NM: "
                         "GPWS terrain closure (landing flaps) on a normal approach"},
    {"go-around LSGC 24", "the same ground: GPWS terrain closure on the second approach and a 51 ft step in a "
                          "second in the go-around's climb"},
    // EDRZ (3,710 ft in the region's data) lies on EDDR 27's extended centre line 10.8 NM out,
    // where simhost's ceiling under EDDR's final holds the ground 260-430 ft below EDRZ's
    // elevation: its glide slope leads to 50 ft over a runway whose ground lies 3,280-3,450 ft
    // up, the radio height stays near 300 ft and the aircraft never touches down.
    {"autoland EDRZ 3", "EDDR 27's final's ceiling holds EDRZ's runway 260-430 ft below its elevation: no touchdown"},
    {"autoland EDRZ 21", "EDDR 27's final's ceiling holds EDRZ's runway 260-430 ft below its elevation: no touchdown"},
    {"go-around EDRZ 3", "EDDR 27's final's ceiling holds EDRZ's runway 260-430 ft below its elevation: the "
                         "second approach touches down 11,000 ft past the threshold"},
};

const char* word(ApproachKind k) {
  switch (k) {
    case ApproachKind::Autoland: return "autoland";
    case ApproachKind::GoAround: return "go-around";
    case ApproachKind::Manual: return "manual";
    case ApproachKind::TouchAndGo: return "touch-and-go";
    case ApproachKind::RejectedTakeOff: return "rto";
  }
  return "?";
}

std::string number(double value, int decimals = 0) {
  char b[48];
  std::snprintf(b, sizeof b, "%.*f", decimals, value);
  return b;
}

// One case's flight: the cockpit on a simulator root of its own (the built root seen through it),
// the pilot's hands and stick, and what is watched each simulated second.
class CaseFlight {
 public:
  CaseFlight(const FlightOptions& options, ApproachResult& result)
      : cockpit_(options.built_root, result.scenario), hands_(sim()), stick_(sim()), result_(result),
        trace_(options.trace) {
    sim().panels()->set_draw_each_frame(false);
    sim().gauges().set_drawing(false);
    start_ = clock();
    sim().advance(1s);
  }

  simhost::Headless& sim() { return cockpit_.flight().sim(); }
  paneltool::Pilot& hands() { return hands_; }
  paneltool::Stick& stick() { return stick_; }
  ApproachResult& result() { return result_; }
  const simhost::Flight& flight() { return sim().host().aircraft.model.flight(); }
  double height() { return sim().get(simhost::var::radio_height) / 0.3048; }
  double t() { return clock() - start_; }

  // What is called each simulated second: a line of the aircraft's state every ten seconds with
  // --trace; with `ground` the ground's change under the aircraft watched (the landings watch
  // their own).
  std::function<void()> each_second(const IlsRunway& runway, bool ground) {
    return [this, &runway, ground] {
      const double now = t();
      if (ground) ground_.second(sim(), now);
      if (trace_ && ++seconds_ % 10 == 0) trace(runway, now);
    };
  }

  void fault(const std::string& invariant, const std::string& values) {
    result_.faults.push_back({invariant, std::round(t()), values});
  }
  void faults(const std::string& invariant, const std::vector<std::string>& values) {
    for (const auto& v : values) fault(invariant, v);
  }
  // Whether the stop within the runway is checked: not on a runway shorter than the aircraft
  // needs, which is noted.
  bool stop_checked(const IlsRunway& r) {
    if (r.length_ft >= kShortestRunwayFt) return true;
    result_.notes.push_back("the runway's " + number(r.length_ft) + " ft are fewer than the " + number(kShortestRunwayFt) +
                            " ft the aircraft stops in: the stop within it unchecked");
    return false;
  }

  // A landing's faults, and its figures in the log.
  void landing(const Landing& l, const IlsRunway& r) {
    if (l.touched_down) {
      std::string figures = "touchdown " + number(l.touchdown.along_ft) + " ft past the threshold, " +
                            number(l.touchdown.across_ft) + " ft across, heading " +
                            number(l.touchdown_heading_error, 1) + " off, " + number(l.touchdown_height_ft) +
                            " ft from the elevation, " + number(l.touchdown_sink_fpm) + " ft/min";
      if (l.stopped)
        figures += "; stopped " + number(l.stop.along_ft) + " ft along, " + number(l.stop.across_ft) + " ft across";
      result_.log.push_back(figures + "; ground step at most " + number(l.largest_radio_height_step_ft, 1) + " ft/s");
    }
    faults("the landing", paneltool::landing_faults(l, r, !l.rollout || stop_checked(r)));
  }

  // The end: the ground watched outside the landings, the time flown.
  void finish() {
    if (ground_.largest_ft() > kGroundStepFt)
      result_.faults.push_back({"the radio height continuous", std::round(ground_.largest_at_s()),
                                "the ground under the aircraft changed " + number(ground_.largest_ft()) + " ft in a second"});
    result_.seconds = t();
  }

 private:
  double clock() { return std::chrono::duration<double>(sim().win().now()).count(); }
  void trace(const IlsRunway& runway, double now) {
    const auto& f = flight();
    const auto place = paneltool::runway_place(runway, {f.lat, f.lon});
    const auto words = pellwick::displays::pfd_fma_words(*pellwick::current_module());
    char b[320];
    std::snprintf(b, sizeof b,
                  "%5.0f s  %7.0f ft along %5.0f across  %6.0f ft (%5.0f above)  %4.0f kt %6.0f fpm  hdg %5.1f  N1 %4.1f  "
                  "loc %4.0f gs %4.0f  %s/%s/%s%s",
                  now, place.along_ft, place.across_ft, f.altitude_ft, height(), sim().get(simhost::var::ias),
                  f.vertical_speed_fpm, f.heading, f.engines[0].n1, sim().get(0x28), sim().get(0x29), words.thrust.c_str(),
                  words.vertical.c_str(), words.lateral.c_str(), f.on_ground ? "  on the ground" : "");
    result_.log.push_back(b);
  }

  Pilot cockpit_;
  paneltool::Pilot hands_;
  paneltool::Stick stick_;
  ApproachResult& result_;
  bool trace_;
  double start_ = 0;
  long seconds_ = 0;
  paneltool::GroundSteps ground_;
};

void fly_autoland(CaseFlight& f, const IlsRunway& r) {
  paneltool::set_up_ils_approach(f.hands(), r, {});
  f.landing(paneltool::fly_to_stop(f.sim(), r, 15min, f.each_second(r, false)), r);
}

// Down to 200 ft in APPR, TO/GA, the climb to the FCU altitude (2,000 ft above the field: the
// circuit then meets the glide slope from below), the circuit, the second approach to a stop.
void fly_go_around(CaseFlight& f, const IlsRunway& r) {
  const int fcu_altitude = static_cast<int>(std::ceil((r.elevation_ft + 2000) / 100)) * 100;
  paneltool::set_up_ils_approach(f.hands(), r, {.fcu_altitude_ft = fcu_altitude});
  const auto watched = f.each_second(r, true);
  if (!paneltool::advance_until(f.sim(), [&] { return f.height() < kGoAroundFt; }, 10min, watched))
    return f.fault("down the glide slope to the go-around", "at " + number(f.height()) + " ft");
  const auto& state = pellwick::current_module()->state;
  if (state.aplt_HMode != 4 || state.aplt_AP1 != 0)
    f.fault("AP1 in APPR at the go-around", "lateral mode " + std::to_string(state.aplt_HMode) + ", AP1 " +
                                                 std::to_string(state.aplt_AP1));
  const paneltool::GoAround g = paneltool::go_around(f.hands(), 20s, watched);
  f.faults("the go-around", paneltool::go_around_faults(g));
  if (!paneltool::advance_until(f.sim(), [&] { return f.flight().altitude_ft > fcu_altitude - 100; }, 4min, watched))
    return f.fault("the go-around's climb to the FCU altitude", "at " + number(f.flight().altitude_ft) + " ft against " +
                                                                    std::to_string(fcu_altitude));
  paneltool::advance_until(f.sim(), [] { return false; }, 30s, watched);
  if (const std::string why = paneltool::circuit_to_the_localizer(f.hands(), r, kCircuitBaseNm, watched); !why.empty())
    return f.fault("the circuit back onto the localizer", why);
  // The second approach is checked as the first from the glide slope's capture: before it the
  // circuit meets the beam from below, where the ground proximity's glide slope alert is right
  // under rising ground.
  if (!paneltool::advance_until(f.sim(), [&] { return f.flight().glide_slope_captured; }, 5min, watched))
    return f.fault("the glide slope captured on the second approach", "at " + number(f.height()) + " ft, deviation " +
                                                                          number(f.sim().get(0x29)));
  f.landing(paneltool::fly_to_stop(f.sim(), r, 20min, f.each_second(r, false)), r);
}

// AP1 and APPR off on the final; the pilot's hands on the needles, A/THR holding the selected
// speed; the levers retarded at 30 ft, the flare and the rollout by hand.
void fly_manual(CaseFlight& f, const IlsRunway& r) {
  paneltool::set_up_ils_approach(f.hands(), r, {.speed_kt = kManualSpeedKt});
  paneltool::leave_autopilot(f.hands());
  paneltool::NeedleFlying needles(f.sim(), r, f.stick());
  const int hands_on = f.sim().add_companion([&] { needles.step(); });
  double slowest = 1e9, fastest = 0;
  const bool down = paneltool::advance_until(
      f.sim(),
      [&] {
        const double ias = f.sim().get(simhost::var::ias);
        if (f.height() < 1500 && f.height() > 100) slowest = std::min(slowest, ias), fastest = std::max(fastest, ias);
        return f.height() < 100;
      },
      10min, f.each_second(r, true));
  if (!down) {
    f.sim().remove_companion(hands_on);
    return f.fault("down the needles to 100 ft", "at " + number(f.height()) + " ft");
  }
  if (slowest < kManualSpeedKt - kManualSpeedBand || fastest > kManualSpeedKt + kManualSpeedBand)
    f.fault("A/THR holding the selected speed", number(slowest) + " to " + number(fastest) + " kt against " +
                                                    std::to_string(kManualSpeedKt) + " from 1,500 ft to 100 ft");
  paneltool::advance_until(f.sim(), [&] { return f.height() < 30; }, 2min, f.each_second(r, true));
  f.hands().levers(0);
  f.landing(paneltool::fly_to_stop(f.sim(), r, 3min, f.each_second(r, false)), r);
  f.sim().remove_companion(hands_on);
}

void fly_touch_and_go(CaseFlight& f, const IlsRunway& r) {
  paneltool::set_up_ils_approach(f.hands(), r, {});
  const Landing l = paneltool::fly_to_touchdown(f.sim(), r, 15min, f.each_second(r, false));
  f.landing(l, r);
  if (!l.touched_down) return;
  f.faults("the touch-and-go", paneltool::touch_and_go_faults(paneltool::touch_and_go(f.hands(), f.stick(), f.each_second(r, true))));
}

void fly_rejected_take_off(CaseFlight& f, const IlsRunway& r) {
  const paneltool::RejectedTakeOff rto = paneltool::reject_take_off(f.hands(), r, kRejectKt, f.each_second(r, false));
  f.result().log.push_back("rejected at " + number(kRejectKt) + " kt: " + number(rto.decel_kt_s, 1) + " kt/s, stopped " +
                           number(rto.stop.along_ft) + " ft along, " + number(rto.stop.across_ft) + " ft across");
  f.faults("the rejected take-off", paneltool::rejected_take_off_faults(rto, r, f.stop_checked(r)));
}

}  // namespace

std::string not_flyable(const ApproachCase& c) {
  // The NAV radio dials whole 50 kHz channels: a localizer between them is received by no pilot.
  if (c.kind != ApproachKind::RejectedTakeOff && std::lround(c.runway.ils_mhz * 100) % 5 != 0)
    return "its ILS on " + number(c.runway.ils_mhz, 2) + " MHz lies off the NAV radio's 50 kHz channels (the region's data)";
  return {};
}

std::string ApproachCase::name() const { return std::string(word(kind)) + " " + runway.icao + " " + runway.ident; }

std::vector<ApproachCase> approach_cases(const aero::Stations& stations) {
  const std::vector<IlsRunway> ends = paneltool::ils_runways(stations);
  std::vector<ApproachCase> cases;
  int with_two = 0;  // airports with two ILS ends or more so far
  for (std::size_t first = 0; first < ends.size();) {
    std::size_t last = first;
    while (last + 1 < ends.size() && ends[last + 1].icao == ends[first].icao) ++last;
    const std::size_t count = last - first + 1;
    for (std::size_t i = first; i <= last; ++i) cases.push_back({ApproachKind::Autoland, ends[i]});
    cases.push_back({ApproachKind::GoAround, ends[first]});
    if (count >= 2 && with_two++ % kHandFlownEvery == 0) {
      cases.push_back({ApproachKind::Manual, ends[first + 1]});
      cases.push_back({ApproachKind::TouchAndGo, ends[last]});
    }
    const auto longest = std::max_element(ends.begin() + static_cast<std::ptrdiff_t>(first),
                                          ends.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                                          [](const IlsRunway& a, const IlsRunway& b) { return a.length_ft < b.length_ft; });
    cases.push_back({ApproachKind::RejectedTakeOff, *longest});
    first = last + 1;
  }
  return cases;
}

const std::vector<ApproachExclusion>& approach_exclusions() { return kExclusions; }

const ApproachExclusion* excluded(const std::string& name) {
  for (const auto& e : kExclusions)
    if (name == e.name) return &e;
  return nullptr;
}

ApproachResult fly_approach(const ApproachCase& c, const FlightOptions& options) {
  ApproachResult result;
  result.name = c.name();
  const IlsRunway& r = c.runway;
  result.scenario = c.kind == ApproachKind::RejectedTakeOff
                        ? "start runway " + r.icao + " " + r.ident + "\nengines running\n"
                        : paneltool::final_scenario(r, kFinalNm, kFinalKt);
  try {
    CaseFlight f(options, result);
    switch (c.kind) {
      case ApproachKind::Autoland: fly_autoland(f, r); break;
      case ApproachKind::GoAround: fly_go_around(f, r); break;
      case ApproachKind::Manual: fly_manual(f, r); break;
      case ApproachKind::TouchAndGo: fly_touch_and_go(f, r); break;
      case ApproachKind::RejectedTakeOff: fly_rejected_take_off(f, r); break;
    }
    f.finish();
  } catch (const std::exception& e) {
    result.faults.push_back({"the flight runs", 0, e.what()});
  }
  return result;
}

std::string report(const ApproachResult& r, const FlightOptions& options) {
  std::ostringstream out;
  out << r.name << ": " << (r.failed() ? "FAILED" : "passed") << " after " << std::lround(r.seconds)
      << " simulated seconds\n";
  for (const auto& f : r.faults) out << "  fault: " << f.invariant << " at " << f.second << " s: " << f.values << "\n";
  for (const auto& n : r.notes) out << "  known case: " << n << "\n";
  for (const auto& l : r.log) out << "  " << l << "\n";
  if (r.failed()) {
    out << "  replay: campaign --approaches --root " << options.built_root.string() << " --trace"
        << (excluded(r.name) != nullptr ? " --excluded" : "") << " '" << r.name << "'\n  scenario:\n";
    std::istringstream lines(r.scenario);
    for (std::string line; std::getline(lines, line);) out << "    " << line << "\n";
  }
  return out.str();
}

}  // namespace campaign
