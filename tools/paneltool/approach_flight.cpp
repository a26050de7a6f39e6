// ILS approaches flown to a stop.
#include "tools/paneltool/approach_flight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "aero/units.h"
#include "gauges/module/module.h"
#include "gauges/panels/artwork_pedestal.h"
#include "gauges/testing/panel.h"
#include "sim/scenario.h"
#include "sim/vars.h"
#include "tools/paneltool/steps.h"

namespace paneltool {

namespace {

using namespace std::chrono_literals;
using pellwick::artwork::Action;

constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kMpsPerKt = 0.514444;

// A localizer belongs to a runway end when its course is the end's within this (degrees) and its
// antenna lies on the end's line, within kLineFt of it, beyond the far end.
constexpr double kCourseMatch = 3.0, kLineFt = 500.0;

void run(simhost::Headless& sim, const std::string& text) {
  const auto step = parse_step(text);
  if (!step) throw std::invalid_argument("not a step: " + text);
  std::string out;
  run_step(sim, *step, out, nullptr);
}

pellwick::Module& module() {
  pellwick::Module* m = pellwick::current_module();
  if (m == nullptr) throw std::runtime_error("no gauge module is attached");
  return *m;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7f", value);
  return text;
}

}  // namespace

RunwayPlace runway_place(const IlsRunway& runway, aero::LatLon place) {
  const double d = aero::distance_nm(runway.threshold, place) * aero::kFeetPerNm;
  const double off = aero::angle_difference(aero::course_to(runway.threshold, place), runway.course) * kRad;
  return {d * std::cos(off), d * std::sin(off)};
}

std::vector<IlsRunway> ils_runways(const aero::Stations& stations) {
  std::vector<IlsRunway> out;
  for (const aero::StationAirport& a : stations.airports) {
    for (const aero::StationRunway& r : a.runways) {
      IlsRunway end{a.icao, r.ident, {r.lat, r.lon}, r.course, r.length_ft, r.elevation_ft, 0, {}, 3};
      for (const aero::RadioStation& l : stations.radios) {
        if (l.kind != aero::StationKind::localizer || l.gs_angle <= 0) continue;
        if (std::fabs(aero::angle_difference(l.course, r.course)) > kCourseMatch) continue;
        const RunwayPlace antenna = runway_place(end, {l.lat, l.lon});
        if (antenna.along_ft < r.length_ft || std::fabs(antenna.across_ft) > kLineFt) continue;
        end.ils_mhz = l.frequency;
        end.glide_slope = {l.gs_lat, l.gs_lon};
        end.glide_slope_angle = l.gs_angle;
        out.push_back(end);
        break;
      }
    }
  }
  return out;
}

std::optional<IlsRunway> find_ils_runway(const aero::Stations& stations, std::string_view icao, std::string_view ident) {
  for (const IlsRunway& r : ils_runways(stations))
    if (r.icao == icao && r.ident == ident) return r;
  return std::nullopt;
}

std::string final_scenario(const IlsRunway& runway, double nm, double kt, const std::string& more) {
  const aero::LatLon at = aero::destination(runway.threshold, aero::normal_degrees(runway.course + 180.0), nm);
  const double to_antenna_ft = aero::distance_nm(at, runway.glide_slope) * aero::kFeetPerNm;
  const double altitude = runway.elevation_ft + to_antenna_ft * std::tan(runway.glide_slope_angle * kRad) - 100.0;
  return "start air " + number(at.lat) + " " + number(at.lon) + " " + std::to_string(std::lround(altitude)) + " " +
         number(runway.course) + " " + std::to_string(std::lround(kt)) + " " + runway.icao + "\nengines running\n" + more;
}

void Pilot::click(std::string_view gauge, Action action, bool right) {
  const auto at = pellwick::testing::area_centre(gauge, action);
  if (!at) throw std::logic_error("no such click area on " + std::string(gauge));
  run(sim_, "click:" + std::string(gauge) + "@" + std::to_string(at->first) + "," + std::to_string(at->second) +
                (right ? ":right" : ""));
}

void Pilot::clicks(std::string_view gauge, Action action, int times, bool right) {
  for (int i = 0; i < times; ++i) click(gauge, action, right);
}

namespace {
// A drag on one of the thrust levers' areas from its middle to where `value` stands.
void drag_lever(simhost::Headless& sim, int area_x, int area_y, int value) {
  using L = pellwick::artwork::LeverLayout;
  const int x = area_x + 15;
  const int y = std::clamp(L::area_height - static_cast<int>(std::ceil((value + 4096) * double(L::area_height) / 20479.0)),
                           0, L::area_height - 1);
  run(sim, "drag:THRT@" + std::to_string(x) + "," + std::to_string(area_y + 200) + ":" + std::to_string(x) + "," +
               std::to_string(area_y + y));
}
}  // namespace

void Pilot::levers(int value) {
  using L = pellwick::artwork::LeverLayout;
  drag_lever(sim_, L::both_x, L::both_y, value);
}

void Pilot::lever(int engine, int value) {
  using L = pellwick::artwork::LeverLayout;
  drag_lever(sim_, engine == 0 ? L::lever1_x : L::lever2_x, L::area_y, value);
}

void Pilot::tune_nav1(double mhz) {
  const int bcd = simhost::frequency_bcd(mhz);
  for (int i = 0; i < 12 && (static_cast<int>(var(0x368)) & 0xFF00) != (bcd & 0xFF00); ++i)
    click("RADN", Action::RadnKnob3Whole);
  for (int i = 0; i < 24 && (static_cast<int>(var(0x368)) & 0xFF) != (bcd & 0xFF); ++i)
    click("RADN", Action::RadnKnob3Fract);
  click("RADN", Action::RadnSwap3);
}

namespace {
// Turns a knob by tens (right clicks) and ones (left clicks) until `value()` reads `want`.
template <class Value>
void turn(Pilot& pilot, std::string_view gauge, Action up, Action down, Value value, int want, int unit,
          bool wraps = false) {
  for (int i = 0; i < 80; ++i) {
    int diff = want - value();
    if (wraps) diff = static_cast<int>(std::lround(aero::angle_difference(want, value())));
    if (diff == 0) return;
    const bool large = std::abs(diff) >= 10 * unit;
    pilot.click(gauge, diff > 0 ? up : down, large);
  }
}
}  // namespace

void Pilot::select_speed(int kt) {
  turn(*this, "APLT", Action::ApltSpeedInc, Action::ApltSpeedDec, [] { return module().state.aplt_Speed; }, kt, 1);
}

void Pilot::select_heading(int degrees) {
  turn(*this, "APLT", Action::ApltHeadingInc, Action::ApltHeadingDec, [] { return module().state.aplt_HdgBug; },
       static_cast<int>(aero::normal_degrees(degrees)) % 360, 1, true);
}

void Pilot::select_altitude(int ft) {
  turn(*this, "APLT", Action::ApltAltitudeInc, Action::ApltAltitudeDec, [] { return module().state.aplt_Alt; },
       static_cast<int>(std::lround(ft / 100.0)) * 100, 100);
}

void set_up_ils_approach(Pilot& pilot, const IlsRunway& runway, const ApproachSetup& setup) {
  pellwick::Module& m = module();
  pilot.tune_nav1(runway.ils_mhz);
  const int fcu_altitude = setup.fcu_altitude_ft > 0 ? setup.fcu_altitude_ft
                                                     : static_cast<int>(runway.elevation_ft) + 3000;
  pilot.select_altitude(fcu_altitude);
  // The heading flown, on the FCU (magnetic) before HDG is pulled: no turn while APPR engages.
  pilot.select_heading(static_cast<int>(std::lround(pilot.var(simhost::var::mag_heading))));
  pilot.click("APLT", Action::ApltHeadingKnob, true);
  pilot.click("APLT", Action::ApltSpeedKnob, true);
  pilot.select_speed(setup.speed_kt);
  if (!m.state.aplt_AThr) pilot.click("APLT", Action::ApltAthr);
  if (m.state.aplt_AP1 != 0) pilot.click("APLT", Action::ApltAp1);
  pilot.clicks("APED", Action::ApedFlapDown, 4);
  if (pilot.var(0x14B) == 0) pilot.click("GLVR", Action::GlvrGearLever);
  const Action autobrake[] = {Action::AbrkLo, Action::AbrkMed, Action::AbrkMax};
  if (setup.autobrake >= 2 && setup.autobrake <= 4) pilot.click("ABRK", autobrake[setup.autobrake - 2]);
  if (setup.spoilers && pilot.var(0x144) == 0) pilot.click("APED", Action::ApedSpeedBrakeArm);
  pilot.click("APLT", Action::ApltAppr);
}

Landing fly_to_stop(simhost::Headless& sim, const IlsRunway& runway, std::chrono::seconds limit,
                    const std::function<void()>& each_second) {
  Landing landing;
  const auto step = 55ms;
  const auto& flight = sim.host().aircraft.model.flight();
  double last_second_ground = std::nan(""), last_second_vs = 0;
  int steps_in_second = 0;
  const int steps_per_second = static_cast<int>(1000 / step.count());
  const double start = std::chrono::duration<double>(sim.win().now()).count();
  for (auto t = 0ms; t < limit; t += step) {
    const bool was_aloft = sim.get(simhost::var::on_ground) == 0;
    sim.advance(step);
    if (pellwick::Module* m = pellwick::current_module(); m != nullptr && m->systems.gpws_alert_code != 0)
      landing.gpws_alerts.insert(m->systems.gpws_alert_code);
    const bool aloft = sim.get(simhost::var::on_ground) == 0;
    if (was_aloft && !aloft && !landing.touched_down) {
      landing.touched_down = true;
      landing.touchdown = runway_place(runway, {flight.lat, flight.lon});
      landing.touchdown_heading_error = aero::angle_difference(flight.heading, runway.course);
      landing.touchdown_height_ft = flight.altitude_ft - runway.elevation_ft;
      landing.touchdown_sink_fpm = -last_second_vs;
    }
    if (aloft) last_second_vs = flight.vertical_speed_fpm;
    if (++steps_in_second >= steps_per_second) {
      steps_in_second = 0;
      // The radio height's change that the aircraft's own climb or descent does not make: the
      // ground's under it.
      const double ground = sim.get(simhost::var::ground_alt) / 256.0 * kFeetPerMetre;
      if (aloft && !std::isnan(last_second_ground))
        landing.largest_radio_height_step_ft =
            std::max(landing.largest_radio_height_step_ft, std::fabs(ground - last_second_ground));
      last_second_ground = aloft ? ground : std::nan("");
      if (each_second) each_second();
    }
    if (landing.touched_down && !aloft && sim.get(simhost::var::ground_speed) / kMpsPerKt < 0.5) {
      landing.stopped = true;
      landing.stop = runway_place(runway, {flight.lat, flight.lon});
      break;
    }
  }
  landing.seconds = std::chrono::duration<double>(sim.win().now()).count() - start;
  return landing;
}

std::vector<std::string> landing_faults(const Landing& l, const IlsRunway& runway) {
  std::vector<std::string> faults;
  auto fault = [&](bool bad, const std::string& what) {
    if (bad) faults.push_back(what);
  };
  auto ft = [](double value) { return std::to_string(std::lround(value)); };
  const std::string where = runway.icao + " " + runway.ident + ": ";
  if (!l.touched_down) return {where + "no touchdown"};
  fault(l.touchdown.along_ft < 300 || l.touchdown.along_ft > 3000,
        where + "touchdown " + ft(l.touchdown.along_ft) + " ft past the threshold, not 300..3000");
  fault(std::fabs(l.touchdown.across_ft) > 40, where + "touchdown " + ft(l.touchdown.across_ft) + " ft off the centre line");
  fault(std::fabs(l.touchdown_heading_error) > 5,
        where + "touchdown heading " + ft(l.touchdown_heading_error) + " degrees off the course");
  fault(std::fabs(l.touchdown_height_ft) > 50,
        where + "touchdown " + ft(l.touchdown_height_ft) + " ft from the runway's elevation");
  fault(l.touchdown_sink_fpm > 600, where + "touchdown sinking " + ft(l.touchdown_sink_fpm) + " ft/min");
  fault(l.largest_radio_height_step_ft > 50,
        where + "the radio height stepped " + ft(l.largest_radio_height_step_ft) + " ft in a second");
  for (std::int32_t mode : l.gpws_alerts) faults.push_back(where + "ground proximity alert of mode " + std::to_string(mode));
  fault(!l.stopped, where + "no stop");
  if (l.stopped)
    fault(l.stop.along_ft < 0 || l.stop.along_ft > runway.length_ft || std::fabs(l.stop.across_ft) > 75,
          where + "stopped " + ft(l.stop.along_ft) + " ft along and " + ft(l.stop.across_ft) + " ft across, off the runway");
  return faults;
}

}  // namespace paneltool
