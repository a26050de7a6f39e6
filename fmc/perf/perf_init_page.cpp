#include "fmc/perf/perf_init_page.h"

#include <algorithm>
#include <cstdlib>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"

// Stand-ins: the PERF INIT page's drawing and keys are not built yet. The routines keep their
// names and do nothing, so the page dispatch calls them where the page will be.

namespace lunavex {

void perf_init_page_draw(Fmc&) {}
void perf_init_lsk_1l(Fmc&) {}
void perf_init_lsk_3l(Fmc&) {}
void perf_init_lsk_4l(Fmc&) {}
void perf_init_lsk_5l(Fmc&) {}
void perf_init_lsk_1r(Fmc&) {}
void perf_init_lsk_2r(Fmc&) {}
void perf_init_lsk_4r(Fmc&) {}
void perf_init_lsk_5r(Fmc&) {}

void distribute_cruise_wind(Fmc& fmc) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  const FlightDataRecord& fd = fmc.perf.flight_data;
  const long long cruise = fd.crz_altitude;
  const long long wind = fd.crz_wind_speed;
  // The scaled speed; at a span of 0 (cruise at the airport's elevation) the whole wind.
  auto scaled = [&](long long altitude, long long elevation) {
    const long long span = cruise - elevation;
    return span == 0 ? static_cast<float>(wind)
                     : static_cast<float>(static_cast<double>((altitude - elevation) * wind) / static_cast<double>(span));
  };
  const int last = std::clamp<int>(plan.dest_index, 0, kPlanPoints - 1);
  for (int i = 0; i <= last; ++i) {
    const auto p = static_cast<std::size_t>(i);
    const long long altitude = plan.altitude1[p];
    plan.wind_direction[p] = fd.crz_wind_dir;
    if (plan.cum_distance[p] <= fmc.perf.vnav_profile.tc_distance && altitude < cruise)
      plan.wind_speed[p] = scaled(altitude, plan.origin.elevation);
    else if (std::llabs(altitude - cruise) < 100)
      plan.wind_speed[p] = static_cast<float>(wind);
    else if (altitude < cruise)
      plan.wind_speed[p] = scaled(altitude, plan.dest.elevation);
  }
}

// NEXT leads to PERF LIMITS.
void perf_init_page_step(Fmc& fmc, PageStep step) {
  if (step == PageStep::Next) fmc.core.pages.page_id = page::kPerfLimits;
}

// EXEC: PERF INIT is complete (the TAKEOFF REF, RTE and LEGS pages and LNAV/VNAV read it).
void exec_perf_init(Fmc& fmc) {
  fmc.perf.flight_data.perf_init_complete = runtime::kTrue16;
  fmc.core.pages.pending_modifications -= PendingModifications::PerfInit;
}

constinit const PageDescriptor kPerfInitPage{
    .name = "PERF INIT",
    .ids = page::kPerfInitFamily,
    .draw = perf_init_page_draw,
    .line_keys = {handler(perf_init_lsk_1l), kNoKey, handler(perf_init_lsk_3l), handler(perf_init_lsk_4l), handler(perf_init_lsk_5l), go_to(page::kInitRef),
                  handler(perf_init_lsk_1r), handler(perf_init_lsk_2r), kNoKey, handler(perf_init_lsk_4r), handler(perf_init_lsk_5r), go_to(page::kTakeoffRef)},
    .page_step = perf_init_page_step,
    .exec = exec_perf_init,
    .exec_bit = PendingModifications::PerfInit,
    .exec_image = true,
    .help = {"Performance Initialization", "PerfInit"},
};

}  // namespace lunavex
