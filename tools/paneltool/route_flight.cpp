/*
 * Flies a route on the headless simulator tick by tick, and turns the recorded rows into JSON. The
 * overload taking an altitude wraps it in a step and passes that as a callback to the other, which
 * holds the loop. Each pass advances the simulator first, then reads the module's shared blocks
 * and the FMC's scratchpad, so rows and observer calls describe the state after the tick. The
 * flight ends by LNAV dropping out, the simulator stopping or the limit.
 */
#include "tools/paneltool/route_flight.h"

#include <cmath>
#include <stdexcept>

#include "gauges/autoflight/great_circle.h"
#include "gauges/module/exports.h"
#include "gauges/module/module.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "tools/headless_fmc/headless_fmc.h"
#include "tools/paneltool/steps.h"

namespace paneltool {

namespace {

using namespace std::chrono_literals;

constexpr auto kTick = 55ms;
// 18 ticks last 990 ms of simulated time, so seconds counted this way run slightly ahead of the
// limit's: a 60 s limit allows 1091 ticks, reported as second 60.61.
constexpr int kTicksPerSecond = 18;  // 18 ticks of 55 ms: a second of the FMC's clock
constexpr const char* kResetMessage = "RESET MCP ALTITUDE";

double rounded(double value, double unit) { return std::round(value / unit) * unit; }

}  // namespace

RouteFlight fly_route(simhost::Headless& sim, HeadlessFmc& fmc, std::int32_t reset_altitude,
                      std::chrono::seconds limit, const std::function<void(const RouteTick&)>& observe) {
  const auto reset_step = parse_step("state:aplt_Alt=" + std::to_string(reset_altitude));
  auto reset_fcu = [&] {
    std::string out;
    run_step(sim, *reset_step, out, nullptr, &fmc);
  };
  return fly_route(sim, fmc, reset_fcu, limit, observe);
}

RouteFlight fly_route(simhost::Headless& sim, HeadlessFmc& fmc, const std::function<void()>& reset_fcu,
                      std::chrono::seconds limit, const std::function<void(const RouteTick&)>& observe) {
  pellwick::Module* m = pellwick::current_module();
  if (m == nullptr) throw std::runtime_error("fly:route: the module is not loaded");
  auto* panel = m->fmc_blocks.mapped<fmlink::FM_Panel>();
  auto* change = m->fmc_blocks.mapped<fmlink::FM_Change>();
  auto* plan = m->fmc_blocks.mapped<fmlink::FM_Flight_Plan>();
  auto* perf = m->fmc_blocks.mapped<fmlink::FM_Performance>();
  if (panel == nullptr || change == nullptr || plan == nullptr || perf == nullptr)
    throw std::runtime_error("fly:route: the shared blocks are not mapped");

  RouteFlight flight;
  int active = change->current_point;
  bool engaged = false;
  long ticks = 0;
  // An index outside the block still yields a row, with an empty ident and zero distance and
  // predicted altitude; the aircraft's own values are filled in regardless.
  auto row = [&](int index, double second) {
    const pellwick::SimFeedValues& v = m->fmc_link.feed.values;
    RoutePointRow r;
    r.index = index;
    r.second = second;
    if (index >= 0 && index < fmlink::kMaxBlockPoints) {
      const auto& point = plan->wpt[index];
      r.ident = point.ident.trimmed();
      r.distance = pellwick::fmgs_great_circle_distance(v.lat, v.lon, point.lat, point.lon);
      r.predicted_altitude = point.alt_1;
    }
    r.altitude = v.altitude;
    r.ias = v.ias;
    r.managed_speed = perf->spd_var;
    r.vnav_mode = m->autoflight.vnav.vnav_mode_value;
    flight.points.push_back(r);
  };
  for (auto t = 0ms; t < limit; t += kTick) {
    sim.advance(kTick);
    if (sim.stopped()) break;  // the run was ended from outside
    ++ticks;
    const double second = static_cast<double>(ticks) / kTicksPerSecond;
    // Latched, so that LNAV not yet being engaged at the start doesn't count as the end of the
    // route.
    if (panel->lnav == fmlink::kModeEngaged) engaged = true;
    if (engaged && panel->lnav != fmlink::kModeEngaged) {
      // No sequencing follows the last point, so its row is written here; the break also skips the
      // observer for this tick.
      row(active, second);  // the end of the route
      flight.completed = true;
      break;
    }
    RouteTick tick{.second = second, .whole_second = ticks % kTicksPerSecond == 0};
    auto* cockpit = fmc.cockpit();
    // An empty reset_second doubles as the once-only guard: the message staying up, or returning
    // later, triggers no second reset.
    if (!flight.reset_second && cockpit != nullptr && cockpit->fmc().core.pages.scratchpad == kResetMessage) {
      flight.reset_second = second;
      tick.reset = true;
      reset_fcu();
    }
    if (change->current_point != active) {
      // Must run before active is updated, since the row is for the point left behind. A jump over
      // several points within one tick gives a single row.
      row(active, second);
      tick.sequenced = active;
      active = change->current_point;
    }
    if (observe && (tick.whole_second || tick.sequenced >= 0 || tick.reset)) observe(tick);
  }
  return flight;
}

nlohmann::json route_table_json(const RouteFlight& flight) {
  nlohmann::json points = nlohmann::json::array();
  for (const RoutePointRow& r : flight.points)
    points.push_back({{"point", r.index},
                      {"ident", r.ident},
                      {"second", rounded(r.second, 0.01)},
                      {"distance", rounded(r.distance, 0.01)},
                      {"altitude", std::lround(r.altitude)},
                      {"predicted_altitude", std::lround(r.predicted_altitude)},
                      {"ias", std::lround(r.ias)},
                      {"managed_speed", r.managed_speed},
                      {"vnav_mode", r.vnav_mode}});
  nlohmann::json table = {{"completed", flight.completed}, {"points", points}};
  // The key is absent, not null, when no reset was asked for.
  if (flight.reset_second) table["reset_second"] = rounded(*flight.reset_second, 0.01);
  return table;
}

}  // namespace paneltool
