// ILS approaches flown to a stop.
#include "tools/paneltool/approach_flight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "aero/units.h"
#include "gauges/displays/pfd/pfd_fma_heading_ils.h"
#include "gauges/module/module.h"
#include "gauges/panels/artwork_pedestal.h"
#include "gauges/testing/panel.h"
#include "link/blocks.h"
#include "platform/fsuipc/offsets.h"
#include "sim/model.h"
#include "sim/scenario.h"
#include "sim/vars.h"
#include "tools/paneltool/steps.h"

namespace paneltool {

namespace {

// The faults of a flight in words: each check that fails adds its text.
struct Faults {
  std::vector<std::string> list;
  void operator()(bool bad, const std::string& what) {
    if (bad) list.push_back(what);
  }
};

// A figure with one decimal.
std::string one_decimal(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

using namespace std::chrono_literals;
using pellwick::artwork::Action;

constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kMpsPerKt = 0.514444;

// A localizer belongs to a runway end when its course is the end's within this (degrees) and its
// antenna lies on the end's line, within kLineFt of it, beyond the far end...
constexpr double kCourseMatch = 3.0, kLineFt = 500.0;
// ... and no further than this beyond it (a localizer further along the line serves another
// runway); its glide slope's antenna stands within kBesideFt of the runway's side.
constexpr double kBeyondEndFt = 6000.0, kBesideFt = 1000.0;

// Takes one step in the tool's text form. Text that does not parse throws std::invalid_argument,
// and whatever the step writes to `out` is dropped.
void run(simhost::Headless& sim, const std::string& text) {
  const auto step = parse_step(text);
  if (!step) throw std::invalid_argument("not a step: " + text);
  std::string out;
  run_step(sim, *step, out, nullptr);
}

// Throws where there is no module, so callers can use the reference without a null check of their
// own.
pellwick::Module& module() {
  pellwick::Module* m = pellwick::current_module();
  if (m == nullptr) throw std::runtime_error("no gauge module is attached");
  return *m;
}

// Seven decimals keep a latitude to about a hundredth of a metre, so writing a position into
// scenario text does not shift it noticeably.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7f", value);
  return text;
}

}  // namespace

// Splits the distance from the threshold by the angle off the course. A point 1000 ft away and 10
// degrees to the right of the course lies 985 ft along and 174 ft across; left of the course is
// negative across, and short of the threshold is negative along.
RunwayPlace runway_place(const IlsRunway& runway, aero::LatLon place) {
  const double d = aero::distance_nm(runway.threshold, place) * aero::kFeetPerNm;
  const double off = aero::angle_difference(aero::course_to(runway.threshold, place), runway.course) * kRad;
  return {d * std::cos(off), d * std::sin(off)};
}

std::vector<IlsRunway> ils_runways(const aero::Stations& stations) {
  // Each end with the localizer that serves it, and how far off its line the antenna stands.
  struct Candidate {
    IlsRunway end;
    std::size_t localizer;
    double off_line_ft;
  };
  std::vector<Candidate> candidates;
  for (const aero::StationAirport& a : stations.airports) {
    for (const aero::StationRunway& r : a.runways) {
      // The frequency 0, the empty antenna position and the 3 degrees only fill the fields until a
      // localizer matches; an end without a match does not become a candidate.
      IlsRunway end{a.icao, r.ident, {r.lat, r.lon}, r.course, r.length_ft, r.elevation_ft, 0, {}, 3};
      for (std::size_t i = 0; i < stations.radios.size(); ++i) {
        const aero::RadioStation& l = stations.radios[i];
        // A localizer without a glide slope angle is passed over, because final_scenario and the
        // needle flying both compute the descent from that angle.
        if (l.kind != aero::StationKind::localizer || l.gs_angle <= 0) continue;
        if (std::fabs(aero::angle_difference(l.course, r.course)) > kCourseMatch) continue;
        const RunwayPlace antenna = runway_place(end, {l.lat, l.lon});
        // Distances run from this end's own threshold, so for a 10,000 ft runway the antenna must
        // lie 10,000 to 16,000 ft along. That also keeps the localizer of the opposite direction,
        // which stands behind this threshold, from matching.
        if (antenna.along_ft < r.length_ft || antenna.along_ft > r.length_ft + kBeyondEndFt ||
            std::fabs(antenna.across_ft) > kLineFt)
          continue;
        // The glide slope's antenna beside the runway, between its threshold and its far end.
        const RunwayPlace glide_slope = runway_place(end, {l.gs_lat, l.gs_lon});
        if (glide_slope.along_ft < 0 || glide_slope.along_ft > r.length_ft || std::fabs(glide_slope.across_ft) > kBesideFt)
          continue;
        end.ils_mhz = l.frequency;
        end.glide_slope = {l.gs_lat, l.gs_lon};
        end.glide_slope_angle = l.gs_angle;
        candidates.push_back({end, i, std::fabs(antenna.across_ft)});
        // The first localizer that passes the checks is taken, so an end yields at most one
        // candidate.
        break;
      }
    }
  }
  // A localizer serves one runway: of parallel ends it could belong to (a strip beside the
  // runway, a few hundred feet off its line), the one whose line its antenna stands on.
  std::vector<IlsRunway> out;
  for (const Candidate& c : candidates) {
    // Only candidates sharing the same localizer compete. With its antenna 10 ft off one line and
    // 400 ft off a parallel one, the first end stays and the second is dropped. The comparison is
    // strict, so a candidate does not rule itself out and an exact tie keeps both.
    const bool nearest = std::none_of(candidates.begin(), candidates.end(), [&](const Candidate& other) {
      return other.localizer == c.localizer && other.off_line_ft < c.off_line_ft;
    });
    if (nearest) out.push_back(c.end);
  }
  return out;
}

std::optional<IlsRunway> find_ils_runway(const aero::Stations& stations, std::string_view icao, std::string_view ident) {
  // Builds the whole list at each call, since the choice between parallel ends needs all
  // candidates. Both names must match exactly.
  for (const IlsRunway& r : ils_runways(stations))
    if (r.icao == icao && r.ident == ident) return r;
  return std::nullopt;
}

std::string final_scenario(const IlsRunway& runway, double nm, double kt, const std::string& more) {
  // The start lies on the extended centre line, out along the reciprocal of the course: for course
  // 090 it is `nm` miles from the threshold on bearing 270.
  const aero::LatLon at = aero::destination(runway.threshold, aero::normal_degrees(runway.course + 180.0), nm);
  // The path rises from the glide slope's antenna, not from the threshold, so the height is worked
  // out from there. At 10 NM with the antenna 1000 ft past the threshold and 3 degrees, 61,761 ft
  // gives 3237 ft; less 100 ft, the flight starts 3137 ft above the runway, just under the path,
  // and meets it from below.
  const double to_antenna_ft = aero::distance_nm(at, runway.glide_slope) * aero::kFeetPerNm;
  const double altitude = runway.elevation_ft + to_antenna_ft * std::tan(runway.glide_slope_angle * kRad) - 100.0;
  return "start air " + number(at.lat) + " " + number(at.lon) + " " + std::to_string(std::lround(altitude)) + " " +
         number(runway.course) + " " + std::to_string(std::lround(kt)) + " " + runway.icao + "\nengines running\n" + more;
}

void Pilot::click(std::string_view gauge, Action action, bool right) {
  // The point comes from the gauge's own click areas, so callers name an action rather than
  // pixels. An action without an area on that gauge throws std::logic_error.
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
  // The area's height covers -4096 to 16383, a span of 20479, with the top as the highest value.
  // 16383 gives row 0, 0 stands a fifth of the way up, and -4096 would give the row just below the
  // area, which the clamp brings back to the last one.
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
  // Engine 0 is the first lever; any other number drags the second.
  drag_lever(sim_, engine == 0 ? L::lever1_x : L::lever2_x, L::area_y, value);
}

void Pilot::tune_nav1(double mhz) {
  const int bcd = simhost::frequency_bcd(mhz);
  // The high byte of the dialled frequency follows the whole-MHz knob and the low byte the
  // fraction knob, so each is compared by itself. The knobs are turned one way only, and the
  // counts of 12 and 24 end the loops when a value does not come up.
  for (int i = 0; i < 12 && (static_cast<int>(var(0x368)) & 0xFF00) != (bcd & 0xFF00); ++i)
    click("RADN", Action::RadnKnob3Whole);
  for (int i = 0; i < 24 && (static_cast<int>(var(0x368)) & 0xFF) != (bcd & 0xFF); ++i)
    click("RADN", Action::RadnKnob3Fract);
  // Checked before the swap, so a frequency that cannot be dialled throws and the swap button is
  // left unpressed.
  if ((static_cast<int>(var(0x368)) & 0xFFFF) != (bcd & 0xFFFF)) {
    char text[96];
    std::snprintf(text, sizeof text, "NAV1 cannot be dialled to %.2f MHz (off the radio's 50 kHz channels)", mhz);
    throw std::runtime_error(text);
  }
  click("RADN", Action::RadnSwap3);
}

namespace {
// Turns a knob by tens (right clicks) and ones (left clicks) until `value()` reads `want`.
template <class Value>
void turn(Pilot& pilot, std::string_view gauge, Action up, Action down, Value value, int want, int unit,
          bool wraps = false) {
  // The value is read again after each click, so the next click is chosen from what the gauge
  // really shows. The limit of 80 ends the loop if `want` is not reached.
  for (int i = 0; i < 80; ++i) {
    int diff = want - value();
    // On a dial that wraps, the shorter way round is taken: from 350 to 10 the plain difference is
    // -340, but this gives +20, two large clicks up.
    if (wraps) diff = static_cast<int>(std::lround(aero::angle_difference(want, value())));
    if (diff == 0) return;
    // From 207 to 250 with unit 1 the difference is 43: four right clicks, then three left ones.
    // For altitudes the unit is 100, so right clicks serve from 1000 ft upwards.
    const bool large = std::abs(diff) >= 10 * unit;
    pilot.click(gauge, diff > 0 ? up : down, large);
  }
}
}  // namespace

void Pilot::select_speed(int kt) {
  turn(*this, "APLT", Action::ApltSpeedInc, Action::ApltSpeedDec, [] { return module().state.aplt_Speed; }, kt, 1);
}

void Pilot::select_heading(int degrees) {
  // The request is brought into 0 to 359 first: 360 asks for 0 and -5 for 355.
  turn(*this, "APLT", Action::ApltHeadingInc, Action::ApltHeadingDec, [] { return module().state.aplt_HdgBug; },
       static_cast<int>(aero::normal_degrees(degrees)) % 360, 1, true);
}

void Pilot::select_altitude(int ft) {
  // The target is rounded to a whole hundred because the dial is turned in hundreds, and an odd
  // target could not be met exactly: 2849 becomes 2800 and 2850 becomes 2900.
  turn(*this, "APLT", Action::ApltAltitudeInc, Action::ApltAltitudeDec, [] { return module().state.aplt_Alt; },
       static_cast<int>(std::lround(ft / 100.0)) * 100, 100);
}

void set_up_ils_approach(Pilot& pilot, const IlsRunway& runway, const ApproachSetup& setup) {
  pellwick::Module& m = module();
  pilot.tune_nav1(runway.ils_mhz);
  // Zero or less means no altitude was given. The default is then 3000 ft above the runway: an
  // elevation of 364 ft gives 3364, which select_altitude rounds to 3400.
  const int fcu_altitude = setup.fcu_altitude_ft > 0 ? setup.fcu_altitude_ft
                                                     : static_cast<int>(runway.elevation_ft) + 3000;
  pilot.select_altitude(fcu_altitude);
  // The heading flown, on the FCU (magnetic) before HDG is pulled: no turn while APPR engages.
  pilot.select_heading(static_cast<int>(std::lround(pilot.var(simhost::var::mag_heading))));
  pilot.click("APLT", Action::ApltHeadingKnob, true);
  pilot.click("APLT", Action::ApltSpeedKnob, true);
  pilot.select_speed(setup.speed_kt);
  // The buttons here and the gear lever below are clicked only after a look at their present
  // state, so a scenario that already starts as wanted is not changed by a further click.
  if (!m.state.aplt_AThr) pilot.click("APLT", Action::ApltAthr);
  if (m.state.aplt_AP1 != 0) pilot.click("APLT", Action::ApltAp1);
  pilot.clicks("APED", Action::ApedFlapDown, 4);
  if (pilot.var(0x14B) == 0) pilot.click("GLVR", Action::GlvrGearLever);
  const Action autobrake[] = {Action::AbrkLo, Action::AbrkMed, Action::AbrkMax};
  // Settings 2, 3 and 4 pick LO, MED and MAX; other values leave the autobrake alone.
  if (setup.autobrake >= 2 && setup.autobrake <= 4) pilot.click("ABRK", autobrake[setup.autobrake - 2]);
  if (setup.spoilers && pilot.var(0x144) == 0) pilot.click("APED", Action::ApedSpeedBrakeArm);
  // APPR comes last, when the frequency, heading, speed and configuration it flies with are in
  // place.
  pilot.click("APLT", Action::ApltAppr);
}

void GroundSteps::second(simhost::Headless& sim, double t) {
  const bool aloft = sim.get(simhost::var::on_ground) == 0;
  const double ground = sim.get(simhost::var::ground_alt) / 256.0 * kFeetPerMetre;
  // The ground's elevation is compared with that of the previous call, so the figure is a step per
  // second only if the caller calls once a second. A reading of 25600 is 100 m, or 328 ft. The
  // comparison is strict, so the time kept is that of the first largest step.
  if (aloft && !std::isnan(last_ground_ft_) && std::fabs(ground - last_ground_ft_) > largest_ft_) {
    largest_ft_ = std::fabs(ground - last_ground_ft_);
    largest_at_s_ = t;
  }
  // NaN stands for no earlier reading. It is set on the ground, so the first second aloft after a
  // bounce is not compared with terrain from before it.
  last_ground_ft_ = aloft ? ground : std::numeric_limits<double>::quiet_NaN();
}

namespace {

Landing fly_to_ground(simhost::Headless& sim, const IlsRunway& runway, std::chrono::seconds limit,
                      const std::function<void()>& each_second, bool rollout) {
  Landing landing;
  landing.rollout = rollout;
  const auto step = 55ms;
  const auto& flight = sim.host().aircraft.model.flight();
  double last_second_vs = 0;
  GroundSteps ground;
  int steps_in_second = 0;
  // 1000 / 55 gives 18 steps, so a second here is 990 ms of simulated time.
  const int steps_per_second = static_cast<int>(1000 / step.count());
  const double start = std::chrono::duration<double>(sim.win().now()).count();
  for (auto t = 0ms; t < limit; t += step) {
    const bool was_aloft = sim.get(simhost::var::on_ground) == 0;
    sim.advance(step);
    // Looked at after each step, not once a second, so that a brief alert is caught as well. The
    // set keeps a repeated code once.
    if (pellwick::Module* m = pellwick::current_module(); m != nullptr && m->systems.gpws_alert_code != 0)
      landing.gpws_alerts.insert(m->systems.gpws_alert_code);
    const bool aloft = sim.get(simhost::var::on_ground) == 0;
    // The touchdown is the change from aloft to ground within one step, and just the first one
    // counts; a bounce does not overwrite its figures. A flight that starts on the ground has to
    // lift off before it can touch down.
    if (was_aloft && !aloft && !landing.touched_down) {
      landing.touched_down = true;
      landing.touchdown = runway_place(runway, {flight.lat, flight.lon});
      landing.touchdown_heading_error = aero::angle_difference(flight.heading, runway.course);
      landing.touchdown_height_ft = flight.altitude_ft - runway.elevation_ft;
      // The sink comes from the last step still aloft, because contact has already changed the
      // vertical speed by now. The sign is turned: -240 ft/min is a sink of 240. The update of
      // last_second_vs must stay below this block.
      landing.touchdown_sink_fpm = -last_second_vs;
      if (!rollout) break;
    }
    if (aloft) last_second_vs = flight.vertical_speed_fpm;
    if (++steps_in_second >= steps_per_second) {
      steps_in_second = 0;
      ground.second(sim, std::chrono::duration<double>(sim.win().now()).count() - start);
      if (each_second) each_second();
    }
    // The ground speed is read in metres per second, so the division gives knots. The touchdown is
    // required too, or a flight that has not landed could count as stopped.
    if (landing.touched_down && !aloft && sim.get(simhost::var::ground_speed) / kMpsPerKt < 0.5) {
      landing.stopped = true;
      landing.stop = runway_place(runway, {flight.lat, flight.lon});
      break;
    }
  }
  // Reached on a stop, on a touchdown without rollout and on running out of time alike;
  // landing_faults tells them apart by the flags.
  landing.largest_radio_height_step_ft = ground.largest_ft();
  landing.largest_radio_height_step_at_s = ground.largest_at_s();
  landing.seconds = std::chrono::duration<double>(sim.win().now()).count() - start;
  return landing;
}

}  // namespace

Landing fly_to_stop(simhost::Headless& sim, const IlsRunway& runway, std::chrono::seconds limit,
                    const std::function<void()>& each_second) {
  return fly_to_ground(sim, runway, limit, each_second, true);
}

Landing fly_to_touchdown(simhost::Headless& sim, const IlsRunway& runway, std::chrono::seconds limit,
                         const std::function<void()>& each_second) {
  return fly_to_ground(sim, runway, limit, each_second, false);
}

std::vector<std::string> landing_faults(const Landing& l, const IlsRunway& runway, bool stop_checked) {
  Faults fault;
  auto ft = [](double value) { return std::to_string(std::lround(value)); };
  const std::string where = runway.icao + " " + runway.ident + ": ";
  // Without a touchdown the remaining figures mean nothing, so this is the sole fault reported.
  if (!l.touched_down) return {where + "no touchdown"};
  fault(l.touchdown.along_ft < 300 || l.touchdown.along_ft > 3000,
        where + "touchdown " + ft(l.touchdown.along_ft) + " ft past the threshold, not 300..3000");
  // The checks use the exact figures and the texts rounded ones, so 40.4 ft across is a fault that
  // reads as 40 ft.
  fault(std::fabs(l.touchdown.across_ft) > 40, where + "touchdown " + ft(l.touchdown.across_ft) + " ft off the centre line");
  fault(std::fabs(l.touchdown_heading_error) > 5,
        where + "touchdown heading " + ft(l.touchdown_heading_error) + " degrees off the course");
  fault(std::fabs(l.touchdown_height_ft) > 50,
        where + "touchdown " + ft(l.touchdown_height_ft) + " ft from the runway's elevation");
  fault(l.touchdown_sink_fpm > 600, where + "touchdown sinking " + ft(l.touchdown_sink_fpm) + " ft/min");
  fault(l.largest_radio_height_step_ft > 50,
        where + "the radio height stepped " + ft(l.largest_radio_height_step_ft) + " ft in a second (" +
            ft(l.largest_radio_height_step_at_s) + " s into the flight to the ground)");
  for (std::int32_t mode : l.gpws_alerts) fault.list.push_back(where + "ground proximity alert of mode " + std::to_string(mode));
  // A flight ended at the touchdown has no stop to judge.
  if (!l.rollout) return fault.list;
  fault(!l.stopped, where + "no stop");
  if (l.stopped && stop_checked)
    fault(l.stop.along_ft < 0 || l.stop.along_ft > runway.length_ft || std::fabs(l.stop.across_ft) > 75,
          where + "stopped " + ft(l.stop.along_ft) + " ft along and " + ft(l.stop.across_ft) + " ft across, off the runway");
  return fault.list;
}

// Tests `done` before each step and once more after the last, so a condition already true costs no
// time and one met by the final step still counts. Steps are whole: a 1 s wait takes 19 of them,
// 1045 ms. With a `done` that stays false this is a plain wait.
bool advance_until(simhost::Headless& sim, const std::function<bool()>& done, std::chrono::milliseconds limit,
                   const std::function<void()>& each_second) {
  int steps_in_second = 0;
  for (auto t = 0ms; t < limit; t += 55ms) {
    if (done()) return true;
    sim.advance(55ms);
    if (++steps_in_second >= 18) {
      steps_in_second = 0;
      if (each_second) each_second();
    }
  }
  return done();
}

// The companion holds `this`, so the object must stay where it is until the destructor removes the
// companion, and the simulator must outlive it.
Stick::Stick(simhost::Headless& sim) : sim_(sim) { companion_ = sim_.add_companion([this] { put(); }); }

Stick::~Stick() { sim_.remove_companion(companion_); }

// Stores the position only; put() writes it. Positive elevator is nose up. The clamp comes before
// the scaling, so the result stays within ±16383 and fits 16 bits.
void Stick::hold(double elevator, double aileron) {
  held_ = true;
  elevator_ = static_cast<std::int16_t>(std::lround(std::clamp(elevator, -1.0, 1.0) * 16383));
  aileron_ = static_cast<std::int16_t>(std::lround(std::clamp(aileron, -1.0, 1.0) * 16383));
}

void Stick::put() {
  // Until the first hold the offsets are left to whatever else sets them.
  if (!held_) return;
  auto& space = sim_.host().offsets;
  namespace offsets = platform::fsuipc::offsets;
  space.set(offsets::kElevatorInput.at, elevator_);
  space.set(offsets::kAileronInput.at, aileron_);
  space.set(offsets::kElevatorAxis.at, elevator_);
  space.set(offsets::kAileronAxis.at, aileron_);
}

void NeedleFlying::step() {
  const auto& flight = sim_.host().aircraft.model.flight();
  if (flight.on_ground) {
    // On the ground the stick goes well forward with the ailerons centred, and the needles are no
    // longer followed.
    stick_.hold(-0.6, 0);
    return;
  }
  const double height = sim_.get(simhost::var::radio_height) / 0.3048;
  const double gs_dev_deg = sim_.get(0x29) / 127.0 * 0.7;   // negative below the path
  const double loc_dev_deg = sim_.get(0x28) / 127.0 * 2.5;  // positive with the course to the right
  // The range turns the needle's angle into feet. Its floor of 500 ft keeps some correction alive
  // close to the antenna.
  const double range_ft = std::max(aero::distance_nm({flight.lat, flight.lon}, runway_.glide_slope) * aero::kFeetPerNm, 500.0);
  const double path_fpm = -flight.ground_speed_kt * 101.27 * std::tan(runway_.glide_slope_angle * kRad);
  // One knot is 101.27 ft/min, so 140 kt on 3 degrees asks for -743 ft/min. A needle 0.1 degrees
  // low at 20,000 ft means 35 ft below the path and adds 105 ft/min, giving -638.
  double wanted_fpm = std::clamp(path_fpm - 3.0 * gs_dev_deg * kRad * range_ft, -1500.0, 300.0);
  // The flare: the allowed sink shrinks with height, from 750 ft/min at 40 ft through 450 at 20 ft
  // to 150 at the ground.
  if (height < 40) wanted_fpm = std::max(wanted_fpm, -(150.0 + 15.0 * height));
  // The elevator is adjusted from its last position, so the trim it needs builds up by itself; an
  // error of 500 ft/min moves it by 0.01 a call. The response therefore depends on how often
  // step() is called.
  elevator_ = std::clamp(elevator_ + (wanted_fpm - flight.vertical_speed_fpm) * 0.00002, -1.0, 1.0);
  // The course one degree to the right turns the heading 8 degrees right, up to 25. The heading
  // error then asks for 1.5 degrees of bank per degree, up to 20, and a bank error of 10 degrees
  // gives full aileron.
  const double wanted_heading = runway_.course + std::clamp(8.0 * loc_dev_deg, -25.0, 25.0);
  const double wanted_bank = std::clamp(aero::angle_difference(wanted_heading, flight.heading) * 1.5, -20.0, 20.0);
  stick_.hold(elevator_, std::clamp((wanted_bank - flight.bank) / 10.0, -1.0, 1.0));
}

// Both buttons are clicked without a look at their state, unlike AP1 in set_up_ils_approach, so
// this belongs after an approach has been set up.
void leave_autopilot(Pilot& pilot) {
  pilot.click("APLT", Action::ApltAppr);
  pilot.click("APLT", Action::ApltAp1);
}

namespace {
// The lower of the two engines, so a thrust counts as reached once both deliver it.
double delivered_n1(simhost::Headless& sim) { return std::min(sim.get(0x272), sim.get(0x285)); }
bool fma_toga() { return pellwick::displays::pfd_fma_words(module()).thrust == "TOGA"; }
double height_ft(simhost::Headless& sim) { return sim.get(simhost::var::radio_height) / 0.3048; }
}  // namespace

GoAround go_around(Pilot& pilot, std::chrono::seconds watch, const std::function<void()>& each_second) {
  simhost::Headless& sim = pilot.sim();
  const auto& flight = sim.host().aircraft.model.flight();
  GoAround g;
  g.go_around_n1 = module().fmc_blocks.as<fmlink::FM_Panel>().max_ga_1;
  g.lowest_ft = height_ft(sim);
  pilot.click("TOGA", Action::TogaButton);
  // Rounded down to whole steps: 10 s of watching is 181 steps, 9.955 s.
  const int steps = static_cast<int>(watch / 55ms);
  for (int step = 0; step < steps; ++step) {
    sim.advance(55ms);
    const double t = (step + 1) * 0.055;
    const double n1 = delivered_n1(sim);
    g.most_n1 = std::max(g.most_n1, n1);
    // A negative time means not yet, so the first step to qualify is kept and later ones do not
    // replace it. Within 1 % of the target counts as reached.
    if (g.n1_after_s < 0 && n1 >= g.go_around_n1 - 1.0) g.n1_after_s = t;
    if (g.climbing_after_s < 0 && flight.vertical_speed_fpm > 0) g.climbing_after_s = t;
    g.lowest_ft = std::min(g.lowest_ft, height_ft(sim));
    g.toga_shown = g.toga_shown || fma_toga();
    // Contact is remembered once seen, and the watch runs its full length, so a later climb does
    // not hide it.
    g.ground_contact = g.ground_contact || flight.on_ground;
    if ((step + 1) % 18 == 0 && each_second) each_second();
  }
  return g;
}

std::vector<std::string> go_around_faults(const GoAround& g) {
  Faults fault;
  // A negative time is the mark for never, so it is tested beside the limit; a plain comparison
  // with 8 would let it pass.
  fault(g.n1_after_s < 0 || g.n1_after_s > 8,
        "the go-around N1 " + one_decimal(g.go_around_n1) + " % " +
            (g.n1_after_s < 0 ? "never reached (at most " + one_decimal(g.most_n1) + ")" : "after " + one_decimal(g.n1_after_s) + " s") +
            ", not within 8 s");
  fault(g.climbing_after_s < 0 || g.climbing_after_s > 5,
        std::string("climbing ") + (g.climbing_after_s < 0 ? "never" : "after " + one_decimal(g.climbing_after_s) + " s") +
            ", not within 5 s");
  fault(!g.toga_shown, "the FMA's TOGA never shown");
  fault(g.ground_contact, "ground contact in the go-around (lowest " + one_decimal(g.lowest_ft) + " ft)");
  return fault.list;
}

// Flies a left-hand circuit by the heading selector and then presses APPR. Returns an empty string
// when that is done, otherwise the leg that failed. For course 360 the headings are 270, 180, 090
// and 030, the last meeting the localizer from its left.
std::string circuit_to_the_localizer(Pilot& pilot, const IlsRunway& runway, double base_nm,
                                     const std::function<void()>& each_second) {
  simhost::Headless& sim = pilot.sim();
  const auto& flight = sim.host().aircraft.model.flight();
  // The FCU's heading is magnetic: the variation read off the aircraft's two headings.
  const auto select_true = [&](double heading) {
    // Worked out anew at each selection. With 093 true and 090 magnetic the variation is 3, so a
    // true 270 is dialled as 267.
    const double variation = aero::angle_difference(flight.heading, sim.get(simhost::var::mag_heading));
    pilot.select_heading(static_cast<int>(std::lround(aero::normal_degrees(heading - variation))));
  };
  const auto on_heading = [&](double heading) {
    // The heading is captured by value because the returned test outlives this call. Within 10
    // degrees is enough to go on while the turn is still finishing.
    return [&flight, heading] { return std::fabs(aero::angle_difference(flight.heading, heading)) < 10; };
  };
  const double crosswind = aero::normal_degrees(runway.course - 90), down_wind = aero::normal_degrees(runway.course + 180),
               base = aero::normal_degrees(runway.course + 90), intercept = aero::normal_degrees(runway.course + 30);
  select_true(crosswind);
  if (!advance_until(sim, on_heading(crosswind), 3min, each_second)) return "no turn onto the crosswind";
  select_true(down_wind);
  // The distance along is negative short of the threshold, hence the minus. It is measured along
  // the course only, so the sideways offset of the down wind leg does not count.
  if (!advance_until(sim, [&] { return -runway_place(runway, {flight.lat, flight.lon}).along_ft / aero::kFeetPerNm > base_nm; },
                     15min, each_second))
    return "the down wind never " + std::to_string(base_nm) + " NM short of the threshold";
  select_true(base);
  if (!advance_until(sim, on_heading(base), 3min, each_second)) return "no turn onto the base";
  select_true(intercept);
  // The needle's value is trusted only with 0x31 not zero, as a dead needle could also read near
  // the centre. Below 100 of 127 is just under 2 degrees off by the scale used in NeedleFlying.
  if (!advance_until(sim, [&] { return sim.get(0x31) != 0 && std::fabs(sim.get(0x28)) < 100; }, 10min, each_second))
    return "the localizer never alive near its centre on the intercept";
  pilot.click("APLT", Action::ApltAppr);
  return {};
}

RejectedTakeOff reject_take_off(Pilot& pilot, const IlsRunway& runway, double reject_kt,
                                const std::function<void()>& each_second) {
  simhost::Headless& sim = pilot.sim();
  const auto& flight = sim.host().aircraft.model.flight();
  RejectedTakeOff r;
  pilot.click("ABRK", Action::AbrkMax);
  pilot.click("APED", Action::ApedSpeedBrakeArm);
  pilot.click("APED", Action::ApedFlapDown);
  pilot.click("TOGA", Action::TogaButton);
  if (sim.get(simhost::var::parking_brake) != 0) pilot.click("APED", Action::ApedParkingBrake);
  pilot.levers(16383);
  r.reached = advance_until(sim, [&] { return sim.get(simhost::var::ias) >= reject_kt; }, 2min, each_second);
  if (!r.reached) return r;
  // Read before the levers are pulled back, as the state to compare with toga_after.
  r.toga_in_roll = fma_toga();
  r.max_armed = sim.get(0x2E7) == 0;
  pilot.levers(0);
  // A second for the braking to build up before it is measured over the next two: from 120 to 112
  // kt gives 4 kt/s.
  advance_until(sim, [] { return false; }, 1s, each_second);
  const double from = sim.get(simhost::var::ias);
  advance_until(sim, [] { return false; }, 2s, each_second);
  r.decel_kt_s = (from - sim.get(simhost::var::ias)) / 2;
  r.decel_light = sim.get(0x142) == 1;
  r.spoilers = sim.get(simhost::var::spoiler_position);
  r.toga_after = fma_toga();
  // In metres per second, so about 0.4 kt. The place is recorded even if the time runs out, which
  // is why the faults look at `stopped` before judging it.
  r.stopped = advance_until(sim, [&] { return sim.get(simhost::var::ground_speed) < 0.2; }, 2min, each_second);
  r.stop = runway_place(runway, {flight.lat, flight.lon});
  return r;
}

std::vector<std::string> rejected_take_off_faults(const RejectedTakeOff& r, const IlsRunway& runway,
                                                  bool stop_checked) {
  Faults fault;
  if (!r.reached) return {"the rejection speed never reached in the roll"};
  fault(!r.toga_in_roll, "no TOGA on the FMA in the roll");
  fault(!r.max_armed, "the autobrake's MAX not armed at the rejection");
  // Judged on both sides, so braking too hard is a fault as well as braking too weakly.
  fault(std::fabs(r.decel_kt_s - simhost::kAutobrakeMax) > 1.0,
        "braking at " + one_decimal(r.decel_kt_s) + " kt/s, not MAX's " + one_decimal(simhost::kAutobrakeMax));
  fault(!r.decel_light, "no DECEL");
  fault(r.spoilers <= 8000, "the ground spoilers at " + one_decimal(r.spoilers) + ", not deploying");
  fault(r.toga_after, "TOGA still shown with the levers at idle");
  fault(!r.stopped, "no stop within two minutes");
  fault(r.stopped && stop_checked && (r.stop.along_ft < 0 || r.stop.along_ft > runway.length_ft || std::fabs(r.stop.across_ft) > 75),
        "stopped " + one_decimal(r.stop.along_ft) + " ft along and " + one_decimal(r.stop.across_ft) + " ft across, off the runway of " +
            one_decimal(runway.length_ft) + " ft");
  return fault.list;
}

// To be called at the touchdown, as the spoilers get just 5 s to come out. The stick is still held
// fully back on return after a rotation, so the caller has to move it on.
TouchAndGo touch_and_go(Pilot& pilot, Stick& stick, const std::function<void()>& each_second) {
  simhost::Headless& sim = pilot.sim();
  TouchAndGo t;
  t.spoilers_deployed =
      advance_until(sim, [&] { return sim.get(simhost::var::spoiler_position) > 16000; }, 5s, each_second);
  pilot.levers(16383);
  // Time for the spoilers to retract before they are read; touch_and_go_faults accepts only
  // exactly 0 here.
  advance_until(sim, [] { return false; }, 1500ms, each_second);
  t.spoilers_after_levers = sim.get(simhost::var::spoiler_position);
  t.rotated = advance_until(sim, [&] { return sim.get(simhost::var::ias) > 130; }, 1min, each_second);
  if (!t.rotated) return t;
  stick.hold(1.0);
  t.climbed = advance_until(
      sim,
      [&] {
        // The maximum is gathered inside the condition because advance_until evaluates it before
        // each step and at the end, so a short deployment in the climb is seen.
        t.most_spoilers_in_climb = std::max(t.most_spoilers_in_climb, sim.get(simhost::var::spoiler_position));
        return height_ft(sim) > 420;
      },
      2min, each_second);
  return t;
}

std::vector<std::string> touch_and_go_faults(const TouchAndGo& t) {
  Faults fault;
  fault(!t.spoilers_deployed, "the ground spoilers not deployed at the touchdown");
  fault(t.spoilers_after_levers != 0,
        "the ground spoilers at " + std::to_string(std::lround(t.spoilers_after_levers)) + " with the levers forward");
  fault(!t.rotated, "130 kt not reached in the roll");
  // Reported only after a rotation, so that a roll too slow to rotate gives one fault and not two.
  fault(t.rotated && !t.climbed, "no climb through 420 ft");
  fault(t.most_spoilers_in_climb != 0,
        "the ground spoilers out to " + std::to_string(std::lround(t.most_spoilers_in_climb)) + " in the climb");
  return fault.list;
}

}  // namespace paneltool
