/*
 * Tests the per-frame snapshot and the calculator reads against a host panel that runs inside the
 * test. A test sets host variables by number, runs a refresh or a read, and compares the converted
 * result. The panel also records how many look-ups were made and which calculator code was run, so
 * the tests can check how a value was obtained as well as what it is.
 */
#include "gauges/frame/acdata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "gauges/frame/host_variables_panel.h"
#include "gauges/module/module.h"
#include "platform/os.h"
#include "platform/sys/process.h"

namespace pellwick {
namespace {

using testing::HostVariablesPanel;

class Snapshot : public ::testing::Test {
 protected:
  // Starts from an empty snapshot at each call, so a field the refresh failed to store would show
  // its default and not a value from an earlier case.
  AircraftDataSnapshot refreshed() {
    AircraftDataSnapshot a;
    acdata_refresh(a, panel);
    return a;
  }
  HostVariablesPanel panel;
};

TEST_F(Snapshot, ConvertsTheHostsVariablesToTheDisplaysUnits) {
  auto& v = panel.vars;
  v.set(0x340, 100.0);              // ground speed, m/s
  v.set(0x266, 30.48);              // radio height, m
  v.set(0x267, 61.11);              // decision height, m: 200.49 ft
  v.set(0x40, 0.78 * 20480);        // Mach x 20480
  v.set(0x155, -40.0);              // OAT, deg C
  v.set(0x41, 256.0);               // 1 m/s in 1/256 m/s
  v.set(0x4F, -12.5);               // bank
  v.set(0x31A, 7.5);                // flight director bank
  v.set(0x30E, 0.1);                // elevator, radians
  v.set(0x157, 10.0);               // wind speed, m/s
  v.set(0x18, 0x1390);              // NAV1, BCD
  // 2.9 tells cutting from rounding: the field must be 2, not 3.
  v.set(0x162, 2.9);                // marker
  v.set(0x3C, 1.0);
  const AircraftDataSnapshot a = refreshed();

  EXPECT_FLOAT_EQ(a.ground_speed, 194.4f);
  EXPECT_FLOAT_EQ(a.radio_height, 100.0f);
  EXPECT_EQ(a.decision_height, 200);
  EXPECT_FLOAT_EQ(a.mach, 0.78f);
  // 39 times Mach times the square root of the absolute temperature: -40 deg C is 233.15 K, whose
  // root is 15.27, so 0.78 x 15.27 x 39 is about 464.5 kt.
  EXPECT_FLOAT_EQ(a.tas, static_cast<float>(0.78f * std::sqrt(-40.0 + 273.15) * 39.0));
  EXPECT_NEAR(a.tas, 464.49, 0.01);
  // 256 / 256 is 1 m/s, or 3.28084 ft/s, and 60 times that is 196.85 ft/min.
  EXPECT_NEAR(a.vertical_speed, 196.85, 0.005);
  EXPECT_FLOAT_EQ(a.fd_bank_error, 20.0f);
  EXPECT_FLOAT_EQ(a.elevator_deflection, 5.7295779f);
  EXPECT_NEAR(a.wind_speed, 19.44, 1e-4);  // knots for the displays
  EXPECT_EQ(a.nav1_frequency, 0x1390);
  EXPECT_EQ(a.marker, 2);
  EXPECT_TRUE(a.on_ground);
  // The host's own defaults come through as they are.
  EXPECT_FLOAT_EQ(a.baro_hpa, 1013.25f);
  EXPECT_FLOAT_EQ(a.baro_inhg, 29.92f);
}

TEST_F(Snapshot, ToFromAndLocalizerFlagsReadOnlyTheirValueAndBit) {
  struct Case {
    double value;
    bool want;
  };
  // The value is cut to a whole number and must equal 2, so 2.7 passes, while 3, which also has
  // bit 1 set, does not.
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{2.7, true}, Case{3, false}, Case{-2, false}}) {
    panel.vars.set(0x2B, c.value);
    EXPECT_EQ(refreshed().nav1_from, c.want) << c.value;
  }
  // Only bit 0x80 counts: 0x7F has every bit below it and is false, 0x181 has it among others and
  // is true.
  for (const Case& c : {Case{0x80, true}, Case{0x7F, false}, Case{0xFF, true}, Case{0x100, false},
                        Case{0x181, true}, Case{0, false}}) {
    panel.vars.set(0x2E, c.value);
    EXPECT_EQ(refreshed().nav1_is_localizer, c.want) << std::hex << c.value;
  }
}

TEST_F(Snapshot, EveryValueComesFromOneRefreshOfVariablesTheHostSupplies) {
  AircraftDataSnapshot a(panel);  // made and refreshed once
  EXPECT_EQ(panel.look_ups, 42);
  EXPECT_EQ(panel.vars.unknown_look_ups(), 0u) << "a variable the host does not supply";

  // A second refresh with new values: the computed fields use this refresh's Mach and bank.
  panel.vars.set(0x40, 0.5 * 20480);
  panel.vars.set(0x155, 15.0);
  panel.vars.set(0x4F, 30.0);
  panel.vars.set(0x31A, 25.0);
  acdata_refresh(a, panel);
  EXPECT_EQ(panel.look_ups, 84);
  EXPECT_NEAR(a.tas, 0.5 * std::sqrt(288.15) * 39.0, 1e-3);
  EXPECT_FLOAT_EQ(a.fd_bank_error, -5.0f);
}

TEST_F(Snapshot, TheModuleRefreshesOnlyTheSnapshotItHas) {
  platform::HeadlessProcess process("acdata-test");
  platform::Os os{.sys = &process};
  Module m{os, panel};
  acdata_update(m);  // before the first connect: nothing to refresh
  EXPECT_EQ(panel.look_ups, 0);

  m.acdata = std::make_unique<AircraftDataSnapshot>(panel);
  // Set after the snapshot was made, so 250 can only arrive through the update that follows.
  panel.vars.set(0x3D, 250.0);
  acdata_update(m);
  EXPECT_FLOAT_EQ(m.acdata->ias, 250.0f);
  EXPECT_EQ(panel.look_ups, 84);
}

TEST_F(Snapshot, CalculatorReadsRunACopyOfTheCompiledCode) {
  for (int tank : {0x12F, 0x130, 0x131}) panel.vars.set(tank, 100.0);
  panel.vars.set(0x132, 6.7);
  // Three tanks of 100 at 6.7 each add 2010 to the fixed 89000; 91010 pounds times 0.45359237 is
  // about 41281.44 kg.
  EXPECT_NEAR(simvar_read_total_weight(panel), (89000.0 + 300.0 * 6.7) * 0.45359237, 1e-6);
  const void* compiled = nullptr;
  std::int32_t size = 0;
  // Compiles the expression directly to learn the address of the simulator's code, which the next
  // read must not hand to the execute call.
  ASSERT_TRUE(panel.precompile(&compiled, &size, "(A:TOTAL WEIGHT, kilogram)"));
  simvar_read_total_weight(panel);
  EXPECT_NE(panel.executed_code, compiled) << "the simulator's own code was run, not a copy";

  panel.calculator.registration = "D-AXYZ";
  const char* text = nullptr;
  simvar_read_atc_id(panel, &text);
  // Compares addresses, not characters: a copy of the text with the same content would fail.
  EXPECT_EQ(text, panel.calculator.registration.c_str()) << "the simulator's own text, the whole pointer";
}

TEST_F(Snapshot, AnExpressionThatDoesNotCompileGivesNothing) {
  panel.vars.set(0x132, 6.7);
  EXPECT_EQ(simvar_read_number(panel, "(A:NO SUCH THING, knots)"), 0.0);
  EXPECT_EQ(simvar_read_number(panel, nullptr), 0.0);
  const char* const before = "unchanged";
  const char* text = before;
  simvar_read_string(panel, &text, "(A:ATC ID, number)");
  EXPECT_EQ(text, before);
  // The fixture, and with it the panel, is new for each test, so a null here covers all three
  // reads above.
  EXPECT_EQ(panel.executed_code, nullptr) << "nothing may run after a failed precompile";
}

TEST_F(Snapshot, StationIdentsAreCopiedWhole) {
  struct Case {
    std::int32_t var;
    const char* text;  // set as the host's text; null: left as the host has it
    const char* want;
  };
  const Case cases[] = {
      {0x2F, "FRA", "FRA"},
      {0x38, "", ""},
      {0x13, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRS"},  // 19 characters at most
      {0x3D, nullptr, ""},                                        // a number, not a text
      {0x7ABC, nullptr, ""},                                      // a variable the host lacks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.var);
    if (c.text != nullptr) panel.vars.set_text(c.var, c.text);
    char out[20];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(simvar_read_text(panel, c.var, out), std::strlen(c.want));
    EXPECT_STREQ(out, c.want);
  }
}

TEST_F(Snapshot, AStationIdentWithoutTextReadsEmpty) {
  // A simulator whose text variable holds a null pointer.
  class NullTexts final : public PanelCalls {
   public:
    void send_key_event(std::int32_t, std::int32_t) override {}
    double variable(std::int32_t) override { return 0.0; }
    const char* text_variable(std::int32_t) override { return nullptr; }
    bool precompile(const void**, std::int32_t*, const char*) override { return false; }
    bool execute_calculator(const void*, double*, std::int32_t*, const char**) override { return false; }
  } simulator;
  char out[20];
  // The x filling shows that the terminator is written even when there is no text to copy.
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(simvar_read_text(simulator, 0x2F, out), 0u);
  EXPECT_STREQ(out, "");
}

}  // namespace
}  // namespace pellwick
