// The flight control computers' pushbuttons on FLTC and RLOH: gated by DC ESS power, OFF while
// their computer is off.
#include "gauges/panels/fltc.h"

#include <gtest/gtest.h>

#include "gauges/panels/overhead_test_support.h"

namespace pellwick {
namespace {

using artwork::Action;
using artwork::Role;
using testing::Clicks;
using testing::Overhead;

// Runs the buttons of two gauges that share one panel, and so one module state, through a table
// pairing each button with its light and its field. Every row makes three clicks: one without
// power that must change nothing, one with power that must switch off that field alone, and one
// that switches it on again.
TEST(FlightControlComputers, EachButtonTogglesItsOwnComputerWithPowerOnly) {
  struct Computer {
    const char* gauge;
    Action action;
    Role light;
    bool StateStore::*value;
  };
  const Computer computers[] = {
      {"FLTC", Action::FltcAdr1, Role::FltcAdr1Light, &StateStore::fltc_adr1},
      {"FLTC", Action::FltcAdr2, Role::FltcAdr2Light, &StateStore::fltc_adr2},
      {"FLTC", Action::FltcAdr3, Role::FltcAdr3Light, &StateStore::fltc_adr3},
      {"FLTC", Action::FltcElac1, Role::FltcElac1Light, &StateStore::fltc_elac1},
      {"FLTC", Action::FltcSec1, Role::FltcSec1Light, &StateStore::fltc_sec1},
      {"FLTC", Action::FltcFac1, Role::FltcFac1Light, &StateStore::fltc_fac1},
      {"RLOH", Action::RlohElac2, Role::RlohElac2Light, &StateStore::fltc_elac2},
      {"RLOH", Action::RlohSec2, Role::RlohSec2Light, &StateStore::fltc_sec2},
      {"RLOH", Action::RlohSec3, Role::RlohSec3Light, &StateStore::fltc_sec3},
      {"RLOH", Action::RlohFac2, Role::RlohFac2Light, &StateStore::fltc_fac2},
  };
  Overhead fltc("FLTC");
  testing::PanelGauge rloh(fltc.panel, "RLOH");
  StateStore& s = fltc.s();
  for (const Computer& c : computers) {
    const int name = static_cast<int>(c.action);
    // The first letter of the name picks the gauge: F is FLTC, and any other letter falls to RLOH.
    testing::PanelGauge& gauge = c.gauge[0] == 'F' ? fltc.gauge : rloh;
    // Every computer starts on; only this one is switched.
    for (const Computer& other : computers) s.*other.value = true;
    fltc.power(false);
    // Taken once for the row and not renewed, so the last check counts all three clicks, the
    // refused one included.
    Clicks clicks = fltc.clicks();
    gauge.click(c.action);
    EXPECT_TRUE(s.*c.value) << name << ": unpowered, unchanged";
    EXPECT_EQ(fltc.clicks() - clicks, (Clicks{0, 1, 0})) << name;
    fltc.power(true);
    gauge.click(c.action);
    // Goes over all the computers, since a button wired to a neighbour's field would otherwise
    // pass unnoticed.
    for (const Computer& other : computers)
      EXPECT_EQ(s.*other.value, &other == &c ? false : true) << name << " switched " << static_cast<int>(other.action);
    EXPECT_EQ(gauge.image_now(c.light), 1) << name << ": OFF";
    gauge.click(c.action);
    EXPECT_EQ(gauge.image_now(c.light), 0) << name;
    EXPECT_EQ(fltc.clicks() - clicks, (Clicks{0, 3, 0})) << name;
  }
}

}  // namespace
}  // namespace pellwick
