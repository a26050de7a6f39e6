#pragma once
// The test cockpit on a climb, cruise or descent page: the aircraft's state, the page's rows and
// entries put in the scratchpad, for the page fixtures to build on.

#include <gtest/gtest.h>

#include <string>

#include "fmc/core/kit/config.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/leg_geometry.h"
#include "fmc/model/plan/route_test_support.h"
#include "testkit/testkit.h"

namespace lunavex::testing {

// Weights and the transition altitude the performance pages check entries against.
inline constexpr const char* kPerfPageSettings =
    "[FMC_MAIN]\nTransitionAltitude=18000\n"
    "[FMC_WEIGHTS]\nMin_GW_lbs=90.0\nMax_GW_lbs=160.0\n";

// KAAA at 0N 0E, `middle` and KBBB the given degrees of latitude (60 NM each) north of it: a
// northbound route with its legs.
inline void write_northbound_route(Fmc& fmc, const char* middle, float middle_lat, float destination_lat) {
  write_plan(fmc.route.flight_plan,
             {{"KAAA"}, {middle, "DIRECT", "ISC", middle_lat, 0}, {"KBBB", "DIRECT", "", destination_lat, 0}}, 1);
  recompute_legs(fmc);
}

class PerfPageTest : public ::testing::Test {
 protected:
  Fmc& fmc() { return c.fmc(); }
  fmlink::FM_FS2K& sim() { return fmc().core.link.sim_state; }
  FlightDataRecord& data() { return fmc().perf.flight_data; }
  std::string left(int row) { return c.screen().data(row, Column::Left); }
  std::string right(int row) { return c.screen().data(row, Column::Right); }
  std::string title() { return c.screen().title(); }
  void enter(const std::string& text, const char* key) {
    c.set_scratchpad(text);
    c.press(key);
  }
  void clear_queue() { fmc().core.link.queue_count = 0; }
  // Writes kPerfPageSettings to the program's settings file and reads them.
  void use_perf_page_settings() {
    testkit::write_file(config_file_path(fmc()), kPerfPageSettings);
    read_settings(fmc());
  }

  Cockpit c;
};

}  // namespace lunavex::testing
