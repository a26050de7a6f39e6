/*
 * Tests the options file together with the panel state set up from it at the first connect. Each
 * test runs the load against a temporary simulator root, with a fake panel that supplies simulator
 * variables and records the key events sent to it. Results are then checked in four places: the
 * option flags, the file on disk, the state store and, after a save, the process's environment,
 * where the state is kept as text.
 */
#include "gauges/frame/options.h"
#include "gauges/module/initial_state.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gauges/frame/panel_calls.h"
#include "gauges/frame/state_store.h"
#include "platform/profile/profile.h"
#include "platform/sys/process.h"
#include "testkit/testkit.h"

namespace pellwick {
namespace {

using Event = std::pair<std::int32_t, std::int32_t>;

// The simulator's side: variables it supplies and the key events it received.
class FakePanel final : public PanelCalls {
 public:
  void send_key_event(std::int32_t event_id, std::int32_t value) override { events.emplace_back(event_id, value); }
  // A variable the test did not set reads as 0, so an untouched panel looks like an aircraft with
  // everything off.
  double variable(std::int32_t id) override {
    const auto it = variables.find(id);
    return it == variables.end() ? 0.0 : it->second;
  }
  // The options never use the calculator.
  bool precompile(const void**, std::int32_t*, const char*) override { return false; }
  bool execute_calculator(const void*, double*, std::int32_t*, const char**) override { return false; }
  std::map<std::int32_t, double> variables;
  std::vector<Event> events;
};

class OptionsTest : public ::testing::Test {
 protected:
  // Reads the file again on every call, so it shows what was really written; "<missing>" tells an
  // absent key from an empty value.
  std::string option_text(const std::string& section, const std::string& key) {
    return platform::get_private_profile_string(section, key, "<missing>", options_file(sys));
  }
  void write_options(const std::string& text) { testkit::write_file(options_file(sys), text); }
  // May be called repeatedly in a test: the store and the options carry over from the call before,
  // and the file is read anew.
  void first_connect() { opt_load_and_init_state(sys, store, options, panel); }

  testkit::TempFolder root{"options_test"};
  platform::HeadlessProcess sys{"options-test", root.path()};
  StateStore store;
  Options options;
  FakePanel panel;
};

TEST_F(OptionsTest, WithoutAFileTheDefaultsApplyAndTheFileIsWritten) {
  first_connect();
  EXPECT_TRUE(options.FBW);
  EXPECT_TRUE(options.Center_Help);
  EXPECT_TRUE(options.Callouts);
  EXPECT_TRUE(options.Autotune);
  EXPECT_FALSE(options.ColdDark);
  EXPECT_EQ(options_file(sys), root.path() / "Windows" / "MORVIK.CFG");
  EXPECT_EQ(option_text("A319_FBW", "Nullzone Horizontal"), "100");
  EXPECT_EQ(option_text("A319_FBW", "Nullzone Vertical"), "100");
  // Loading adds the null zones but not the options themselves; those reach the file with the save
  // below.
  EXPECT_EQ(option_text("A319 Options", "FBW"), "<missing>");

  state_save(sys, store, options);
  const std::pair<const char*, const char*> saved[] = {
      {"FBW", "1"}, {"Center_Help", "1"}, {"Callouts", "1"}, {"Autotune", "1"}, {"ColdDark", "0"}};
  for (const auto& [key, text] : saved) EXPECT_EQ(option_text("A319 Options", key), text) << key;
  EXPECT_EQ(option_text("A319_FBW", "Nullzone Horizontal"), "100");
  // The save leaves one environment variable for each state key; this process starts with none of
  // its own.
  EXPECT_EQ(sys.environment().size(), kStateKeyCount);
}

TEST_F(OptionsTest, AnOptionIsOnOnlyWhenItReadsOne) {
  struct Case {
    std::string file;
    Options want;
  };
  // Text that is no number, such as "on" or "true", counts as off, while "01" and a 1 with spaces
  // around it count as on. Keys left out take their defaults, so the third case has FBW on without
  // naming it, and a file with only a foreign section gives the defaults throughout.
  const Case cases[] = {
      {"[A319 Options]\nFBW=0\nCenter_Help=0\nCallouts=0\nAutotune=0\nColdDark=0\n", {false, false, false, false, false}},
      {"[A319 Options]\nFBW=2\nCenter_Help=on\nCallouts=true\nAutotune=1\n", {false, false, false, true, false}},
      {"[A319 Options]\nCallouts=01\nAutotune= 1 \nColdDark=-1\n", {true, true, true, true, false}},
      {"[Other]\nFBW=0\n", {true, true, true, true, false}},
  };
  for (const auto& c : cases) {
    write_options(c.file);
    first_connect();
    EXPECT_EQ(options.FBW, c.want.FBW) << c.file;
    EXPECT_EQ(options.Center_Help, c.want.Center_Help) << c.file;
    EXPECT_EQ(options.Callouts, c.want.Callouts) << c.file;
    EXPECT_EQ(options.Autotune, c.want.Autotune) << c.file;
    EXPECT_EQ(options.ColdDark, c.want.ColdDark) << c.file;
  }
}

TEST_F(OptionsTest, ExistingNullZonesAreKept) {
  write_options("[A319_FBW]\nNullzone Horizontal=55\n");
  first_connect();
  EXPECT_EQ(option_text("A319_FBW", "Nullzone Horizontal"), "55");
  EXPECT_EQ(option_text("A319_FBW", "Nullzone Vertical"), "100");
}

TEST_F(OptionsTest, ColdDarkRunsTheColdAndDarkSetUp) {
  panel.variables[0x16C] = 1;  // battery master on
  panel.variables[0x2E4] = 1;
  first_connect();
  EXPECT_TRUE(store.elec_bat_switch_1_pos);

  // The simulator still reports its battery on, so the switches going off shows that the option
  // outranks the simulator's variables.
  write_options("[A319 Options]\nColdDark=1\n");
  first_connect();
  EXPECT_TRUE(options.ColdDark);
  EXPECT_FALSE(store.elec_bat_switch_1_pos);
  EXPECT_FALSE(store.elec_bat_switch_2_pos);
}

TEST_F(OptionsTest, KeyEventsGoOutInOrder) {
  struct Case {
    double battery, avionics, flight_director;
    bool avionics_toggle, flight_director_toggle;
  };
  // The avionics toggle goes out when battery and avionics disagree, whichever of them is on: 1/0
  // and 0/1 send it, 1/1 and 0/0 do not. The flight director is toggled whenever it is on. Any
  // value other than zero counts as on, hence the -1 and the 0.5.
  const Case cases[] = {
      {0, 0, 0, false, false}, {1, 0, 0, true, false},  {0, 1, 0, true, false},
      {1, 1, 0, false, false}, {1, 1, 1, false, true},  {-1, 0, 0.5, true, true},
  };
  for (const auto& c : cases) {
    // A new panel and store for each case, so the recorded events belong to this connect alone.
    FakePanel fresh;
    fresh.variables = {{0x16C, c.battery}, {0x2E4, c.avionics}, {0x318, c.flight_director}};
    StateStore s;
    opt_load_and_init_state(sys, s, options, fresh);

    // The whole sequence is compared, order included: the event with 110 first, then the toggles
    // that apply, then the five events 0x10128 to 0x1012C, each with 0.
    std::vector<Event> want = {{0x101F5, 110}};
    if (c.avionics_toggle) want.push_back({0x102F5, 0});
    if (c.flight_director_toggle) want.push_back({0x102F0, 0});
    for (std::int32_t e = 0x10128; e <= 0x1012C; ++e) want.push_back({e, 0});
    EXPECT_EQ(fresh.events, want) << c.battery << ' ' << c.avionics << ' ' << c.flight_director;
    EXPECT_EQ(s.elec_bat_switch_1_pos, c.battery != 0);
    EXPECT_EQ(s.elec_bat_switch_2_pos, c.battery != 0);
  }
}

TEST_F(OptionsTest, InitialPanelState) {
  panel.variables = {{0x0B, 1.9}, {0x170, 1}, {0x26D, 0}, {0x26B, 1}, {0x171, 2.5}, {0x0E, -1.5}};
  store.DCEssBus = true;  // not part of the initial state: kept
  // The initial state sets some fields and leaves others: this 2 must come through unchanged,
  // while the 5000 in fuel_used_1 must be back at 0.
  store.lovh_seatbelts_pos = 2;
  store.fuel_used_1 = 5000;
  first_connect();
  state_save(sys, store, options);

  // Expected values are in the text form of the save: flags as 0 or 1, whole numbers plain and
  // floating-point values with six decimals, as in 0.010000.
  const std::pair<const char*, const char*> cases[] = {
      {"PFDLights", "90"},         {"SDLights", "90"},           {"Warning", "0"},
      {"NDZoomed", "0"},           {"BaroMode", "0"},            {"nd_DisplayMode", "3"},
      {"nd_DisplayRange", "40"},   {"nd_DisplayARPT", "0"},      {"ecam_ecam_pos", "1"},
      {"dctl_Source2", "1"},       {"dctl_Range", "2"},          {"dctl_ILS", "0"},
      {"aplt_AP1", "-1"},          {"aplt_AP2", "-1"},           {"aplt_OldSMode", "-1"},
      {"aplt_AThr", "0"},          {"aplt_HMode", "0"},          {"aplt_HdgSel", "9999"},
      {"aplt_Alt", "100"},         {"aplt_AltSel", "999999"},    {"aplt_SpeedSel", "999999"},
      {"aplt_Speed", "110"},       {"aplt_Mach", "0.010000"},    {"aplt_MachSel", "999999.000000"},
      {"SeatBelts", "1"},          {"NoSmoking", "0"},           {"Battery1Load", "30"},
      {"Battery2Load", "30"},      {"elec_gen1_pos", "1"},       {"elec_bus_tie_pos", "1"},
      {"elec_ess_pos", "0"},       {"gpu_visible", "0"},         {"airc_ram_air_pos", "0"},
      {"airc_xbleed_pos", "1"},    {"airc_atmp_pos", "3"},       {"airc_bleed2", "1"},
      {"airc_apubleed", "0"},      {"lovh_extl_strobe_pos", "1"}, {"lovh_extl_beacon_pos", "1"},
      {"lovh_extl_wing_pos", "0"}, {"lovh_extl_nav_pos", "1"},   {"lovh_extl_taxi_pos", "2"},
      {"lovh_extl_land_pos", "-1"}, {"lovh_extl_nose_pos", "0"}, {"lovh_ditch_guard_pos", "1"},
      {"rloh_isol_valve", "0"},    {"rloh_cab_fans", "1"},       {"fltc_sec3", "1"},
      {"adir_data", "2"},          {"adir_ir1", "0"},            {"hydr_pump_yellow", "1"},
      {"hydr_ptu", "0"},           {"fuel_used_1", "0"},         {"fuel_used_2", "0"},
      {"fuel_xfeed", "0"},         {"gpws_flaps", "1"},          {"aldg_flared", "0"},
      {"abrk_setting", "1"},       {"clck_timer", "2"},          {"clck_oldsecond", "-1"},
      {"push_curcmd", "3"},
      {"DCEssBus", "1"},           {"lovh_seatbelts_pos", "2"},  {"Pitch", "0.000000"},
  };
  for (const auto& [key, text] : cases) EXPECT_EQ(sys.get_env(key), text) << key;
}

// Engines running at the first connect (an air start): the fuel pumps and packs on, as a running
// aircraft has them; a cold aircraft keeps them off. Engine 2 alone counts too.
TEST_F(OptionsTest, AnAircraftWhoseEnginesRunStartsWithItsPumpsAndPacksOn) {
  // An engine reading of 10 does not yet count as running and 21 does. One engine is enough: 0 and
  // 40 switch on the pumps of both sides.
  const struct {
    double engine1, engine2;
    bool running;
  } cases[] = {{0, 0, false}, {10, 0, false}, {21, 21, true}, {0, 40, true}};
  for (const auto& c : cases) {
    // Starts from an empty store, so pumps switched on by one case cannot pass for the result of
    // the next.
    store = StateStore{};
    panel.variables = {{0x270, c.engine1}, {0x283, c.engine2}};
    first_connect();
    for (const bool pump : {store.fuel_left_tank_1, store.fuel_left_tank_2, store.fuel_ctr_tank_1,
                            store.fuel_ctr_tank_2, store.fuel_right_tank_1, store.fuel_right_tank_2})
      EXPECT_EQ(pump, c.running) << c.engine1 << " " << c.engine2;
    // The pack flags work the other way round from the pumps: true means the pack is off, so they
    // must be the opposite of running.
    EXPECT_EQ(store.airc_pack1, !c.running) << "pack 1 switched off";
    EXPECT_EQ(store.airc_pack2, !c.running) << "pack 2 switched off";
    // The generator switches do not depend on the engines and are on in all four cases.
    EXPECT_TRUE(store.elec_gen1_pos && store.elec_gen2_pos);
  }
}

}  // namespace
}  // namespace pellwick
