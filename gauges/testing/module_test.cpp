// The module as the simulator hosts it: its exported tables, the set-up at connect, the panel
// state across a reload and a reconnect, the systems timers, the callout hold and the pause
// and slew check of the ground proximity step.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "gauges/displays/display_gauges.h"
#include "gauges/module/exports.h"
#include "gauges/frame/fmc_link_blocks.h"
#include "gauges/module/gauge_table.h"
#include "gauges/module/module.h"
#include "gauges/module/msys.h"
#include "gauges/frame/options.h"
#include "gauges/frame/state_store.h"
#include "gauges/panels/artwork.h"
#include "gauges/testing/panel.h"
#include "platform/draw/draw.h"
#include "platform/fsapi/fsapi.h"
#include "platform/ipc/shared_block.h"
#include "link/fields.h"
#include "platform/profile/profile.h"
#include "testkit/testkit.h"

namespace pellwick {
namespace {

namespace fsapi = platform::fsapi;
using namespace std::chrono_literals;
using testing::Panel;
using testing::PanelSetup;

constexpr std::int32_t kVarBatteryMaster = 0x16C;
constexpr std::int32_t kVarAvionicsMaster = 0x2E4;
constexpr std::int32_t kVarFlightDirector = 0x318;

std::vector<std::int32_t> event_ids(Panel& panel) {
  std::vector<std::int32_t> ids;
  for (const auto& e : panel.key_events()) ids.push_back(e.id);
  return ids;
}

// Writes a 2-byte FSUIPC value as a client does, so the host follows it.
void write_fsuipc(Panel& panel, std::uint32_t offset, std::int16_t value) {
  ASSERT_TRUE(panel.write_fsuipc(offset, value));
}

TEST(ModuleTables, LinkageListsTheGaugeTableInOrder) {
  const fsapi::Linkage* linkage = module_linkage();
  ASSERT_NE(linkage, nullptr);
  EXPECT_EQ(linkage->module_id, 0x13);
  EXPECT_EQ(linkage->version, 0x900u);
  EXPECT_EQ(linkage->flags, 0u);
  EXPECT_EQ(linkage->priority, 0u);

  const fsapi::ImportEntry* imports = module_import_table();
  EXPECT_EQ(imports[0].id, 0x0F);
  EXPECT_EQ(imports[1].id, 0);
  EXPECT_EQ(imports[1].pointer, nullptr);

  const auto& rows = gauge_table();
  std::size_t count = 0;
  for (fsapi::GaugeHeader* const* g = linkage->gauges; *g != nullptr; ++g, ++count) {
    ASSERT_LT(count, rows.size());
    const fsapi::GaugeHeader& h = **g;
    SCOPED_TRACE(rows[count].name);
    EXPECT_EQ(h.version, 0x320);
    EXPECT_EQ(std::string(h.name), rows[count].name);
    EXPECT_EQ(h.width, rows[count].width);
    for (auto routine : {h.query, h.install, h.initialise, h.update, h.generate, h.draw, h.kill})
      EXPECT_NE(routine, nullptr);
    ASSERT_NE(h.elements, nullptr);
    ASSERT_NE(h.elements[0], nullptr);
  }
  EXPECT_EQ(count, 51u);
}

// Each gauge shows a placeholder background of its width until its own artwork comes.
TEST(ModuleTables, EveryGaugeHasABackgroundOfItsWidth) {
  const fsapi::Linkage* linkage = module_linkage();
  for (fsapi::GaugeHeader* const* g = linkage->gauges; *g != nullptr; ++g) {
    const fsapi::ElementHeader* background = (*g)->elements[0];
    SCOPED_TRACE((*g)->name);
    EXPECT_EQ(background->kind, fsapi::element_kind::static_image);
    const fsapi::ResourceEntry* found = nullptr;
    for (const fsapi::ResourceEntry* r = linkage->resources; r->id != 0; ++r)
      if (r->id == background->resource_id) found = r;
    ASSERT_NE(found, nullptr);
    const auto picture = platform::draw::Surface::decode_bitmap({found->data, found->size}, (*g)->name);
    // A display's face has the display's own size, whatever its box on the panel.
    const bool display = display_elements((*g)->name) != nullptr;
    EXPECT_EQ(picture.width(), display ? artwork::find((*g)->name)->width : (*g)->width);
  }
}

TEST(ModuleTables, InvisibleGaugesHaveAParentAloneAndTheCduOneArea) {
  const auto& rows = gauge_table();
  for (const char* name : {"MSYS", "MSND"}) {
    const GaugeRow* row = nullptr;
    for (const auto& r : rows)
      if (r.name == name) row = &r;
    ASSERT_NE(row, nullptr);
    SCOPED_TRACE(name);
    ASSERT_NE(row->mouse, nullptr);
    EXPECT_EQ(row->mouse[0].type, fsapi::mouse_type::parent);
    EXPECT_EQ(row->mouse[1].type, fsapi::mouse_type::end_parent);
    EXPECT_EQ(row->mouse[2].type, fsapi::mouse_type::end_list);
  }
  const fsapi::MouseRect* fmc = rows[26].mouse;
  ASSERT_EQ(rows[26].name, "FMC");
  ASSERT_NE(fmc, nullptr);
  EXPECT_EQ(fmc[0].type, fsapi::mouse_type::parent);
  const fsapi::MouseRect& area = fmc[1];
  EXPECT_EQ(area.type, fsapi::mouse_type::click_area);
  EXPECT_EQ(area.x, 0);
  EXPECT_EQ(area.y, 0);
  EXPECT_EQ(area.width, 137);
  EXPECT_EQ(area.height, 76);
  EXPECT_EQ(area.cursor, fsapi::cursor::hand);
  EXPECT_EQ(area.flags, fsapi::mouse_flag::left_single);
  EXPECT_NE(area.function, nullptr);
  EXPECT_EQ(fmc[2].type, fsapi::mouse_type::end_parent);
  EXPECT_EQ(fmc[3].type, fsapi::mouse_type::end_list);
}

// The first connect sets the panel up, saves it, and marks the process; the options file
// gets the null zones and the five options.
TEST(ModuleConnect, SetsUpThePanelStateAndTheOptionsFile) {
  Panel panel;
  const auto& env = panel.sim().process().environment();
  for (const StateKey& k : state_keys()) EXPECT_EQ(env.count(std::string(k.key)), 1u) << k.key;
  EXPECT_EQ(env.at("A319_INIT"), "1");
  EXPECT_EQ(env.at("aplt_Alt"), "100");
  EXPECT_EQ(env.at("aplt_HdgSel"), "9999");

  const auto file = panel.root() / "Windows" / "MORVIK.CFG";
  for (const char* key : {"Nullzone Horizontal", "Nullzone Vertical"})
    EXPECT_EQ(platform::get_private_profile_string("A319_FBW", key, "", file), "100") << key;
  const std::pair<const char*, const char*> options[] = {
      {"FBW", "1"}, {"Center_Help", "1"}, {"Callouts", "1"}, {"Autotune", "1"}, {"ColdDark", "0"}};
  for (const auto& [key, value] : options)
    EXPECT_EQ(platform::get_private_profile_string("A319 Options", key, "", file), value) << key;
  EXPECT_TRUE(panel.module().fsuipc_open);
  EXPECT_NE(panel.module().acdata, nullptr);
  EXPECT_NE(panel.module().instance, 0u);  // the host passed none: the module's own
}

// The key events of the first connect: the speed reference, the avionics master brought into
// line with the battery master, the flight director off, then the five start events.
TEST(ModuleConnect, KeyEventsFollowTheSimulatorsSwitches) {
  struct Case {
    double battery, avionics, flight_director;
    std::vector<std::int32_t> between;  // what comes between 0x101F5 and 0x10128
  };
  const Case cases[] = {
      {0, 0, 0, {}},
      {1, 1, 0, {}},
      {1, 0, 0, {0x102F5}},
      {0, 1, 0, {0x102F5}},
      {0, 0, 1, {0x102F0}},
      {1, 0, 1, {0x102F5, 0x102F0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "battery " << c.battery << " avionics " << c.avionics << " FD "
                                      << c.flight_director);
    Panel panel({.pinned = {{kVarBatteryMaster, c.battery},
                            {kVarAvionicsMaster, c.avionics},
                            {kVarFlightDirector, c.flight_director}}});
    std::vector<std::int32_t> want = {0x101F5};
    want.insert(want.end(), c.between.begin(), c.between.end());
    want.insert(want.end(), {0x10128, 0x10129, 0x1012A, 0x1012B, 0x1012C});
    std::vector<std::int32_t> ids = event_ids(panel);
    ASSERT_GE(ids.size(), want.size());
    ids.resize(want.size());
    EXPECT_EQ(ids, want);
    EXPECT_EQ(panel.key_events().front().value, 110);
    EXPECT_EQ(panel.module().state.elec_bat_switch_1_pos, c.battery != 0);
  }
}

TEST(ModuleConnect, ColdDarkOptionRunsTheColdAndDarkSetUp) {
  Panel panel({.options = "[A319 Options]\nColdDark=1\n", .pinned = {{kVarBatteryMaster, 1}}});
  EXPECT_TRUE(panel.module().options.ColdDark);
  EXPECT_FALSE(panel.module().state.elec_bat_switch_1_pos);
}

// A panel reload keeps every value; a disconnect and connect restores the initial panel state.
TEST(ModulePanelState, ReloadKeepsItAndReconnectStartsAfresh) {
  Panel panel;
  ASSERT_TRUE(panel.set_state("aplt_Alt", "12000"));
  panel.reload();
  EXPECT_EQ(panel.state("aplt_Alt"), "12000");
  panel.reconnect();
  EXPECT_EQ(panel.state("aplt_Alt"), "100");
  EXPECT_EQ(panel.sim().process().environment().at("A319_INIT"), "1");
}

TEST(ModulePanelState, ReloadKeepsEveryValue) {
  Panel panel;
  // Every value away from its initial one: ints and doubles by their place, bools inverted.
  std::vector<std::string> before;
  int n = 0;
  for (const StateKey& k : state_keys()) {
    const std::string key(k.key);
    const std::string now = *panel.state(key);
    std::string changed;
    if (std::holds_alternative<bool StateStore::*>(k.member)) changed = now == "1" ? "0" : "1";
    else if (std::holds_alternative<std::int32_t StateStore::*>(k.member)) changed = std::to_string(1000 + n);
    else changed = std::to_string(-99999.0 + n);
    ASSERT_TRUE(panel.set_state(key, changed)) << key;
    // A display's brightness comes back within its 0 to 100 per cent.
    const bool brightness = key == "PFDLights" || key == "NDLights" || key == "EWDLights" || key == "SDLights";
    before.push_back(brightness ? "100" : *panel.state(key));
    ++n;
  }
  panel.reload();
  for (std::size_t i = 0; i < state_keys().size(); ++i)
    EXPECT_EQ(panel.state(state_keys()[i].key), before[i]) << state_keys()[i].key;
  const auto sel_pitch = std::find_if(state_keys().begin(), state_keys().end(),
                                      [](const StateKey& k) { return k.key == "SelPitch"; });
  EXPECT_EQ(panel.module().state.SelPitch, -99999.0 + static_cast<double>(sel_pitch - state_keys().begin()));
}

// A second connect while the process is set up changes nothing; a disconnect frees the module.
TEST(ModulePanelState, SecondConnectDoesNothing) {
  Panel panel;
  panel.module().state.aplt_Alt = 12000;
  Module* before = &panel.module();
  const auto events = panel.key_events().size();
  fsapi::GaugeHeader* msys = panel.sim().gauges().gauges()[0];
  msys->callback(msys, fsapi::service::connect, 0);
  EXPECT_EQ(&panel.module(), before);
  EXPECT_EQ(panel.module().state.aplt_Alt, 12000);
  EXPECT_EQ(panel.key_events().size(), events);
}

TEST(ModulePanelState, PanelsOneAfterTheOtherStartFromTheInitialState) {
  {
    Panel first;
    first.module().state.aplt_Alt = 12000;
    first.module().state.nd_DisplayRange = 160;
    first.reload();
    EXPECT_EQ(first.module().state.aplt_Alt, 12000);
    ASSERT_NE(display_elements("PFD")[0]->first_child->dc, nullptr);
  }
  // The module's elements outlive the panels that drew them; none keeps a context of theirs
  // for a later panel set that does not place its gauge.
  for (const char* gauge : {"PFD", "ND", "EWD", "SD"})
    EXPECT_EQ(display_elements(gauge)[0]->first_child->dc, nullptr) << gauge;
  Panel second;
  EXPECT_EQ(second.module().state.aplt_Alt, 100);
  EXPECT_EQ(second.module().state.nd_DisplayRange, 40);
  ASSERT_FALSE(second.key_events().empty());
  EXPECT_EQ(second.key_events().front().id, 0x101F5);
}

// The two timers run on the host's window system whether or not its main window is found; the
// removal kills the 25 ms timer first, then the 250 ms one, then saves the panel state.
TEST(ModuleTimers, StartAtInstallAndStopFastOneFirstAtRemoval) {
  Panel panel;
  Module& m = panel.module();
  EXPECT_EQ(m.SimMainWindow, 0u);  // the headless simulator has no main window
  ASSERT_NE(m.systems_timer, 0u);
  ASSERT_NE(m.fbw_timer, 0u);
  EXPECT_TRUE(panel.sim().win().timer_enabled(m.systems_timer));
  EXPECT_EQ(panel.sim().win().timer_interval(m.systems_timer), 250ms);
  EXPECT_EQ(panel.sim().win().timer_interval(m.fbw_timer), 25ms);
  const auto systems = m.systems_timer, fbw = m.fbw_timer, link = m.fmc_link.timer;

  m.state.aplt_Alt = 5000;
  const std::size_t logged = panel.timer_log().size();
  panel.reload();
  // The FMC gauge, later in the table, stops and starts its 55 ms link tick after them.
  const auto& log = panel.timer_log();
  ASSERT_EQ(log.size(), logged + 6);
  EXPECT_TRUE(log[logged].killed);
  EXPECT_EQ(log[logged].id, fbw);
  EXPECT_TRUE(log[logged + 1].killed);
  EXPECT_EQ(log[logged + 1].id, systems);
  EXPECT_TRUE(log[logged + 2].killed);
  EXPECT_EQ(log[logged + 2].id, link);
  EXPECT_FALSE(log[logged + 3].killed);
  EXPECT_EQ(log[logged + 3].interval, 250ms);
  EXPECT_FALSE(log[logged + 4].killed);
  EXPECT_EQ(log[logged + 4].interval, 25ms);
  EXPECT_FALSE(log[logged + 5].killed);
  EXPECT_EQ(log[logged + 5].interval, 55ms);
  EXPECT_EQ(panel.sim().process().environment().at("aplt_Alt"), "5000");
}

TEST(ModuleTimers, TheMainWindowIsFoundAtEachInstall) {
  Panel panel;
  auto& win = panel.sim().win();
  const auto main = win.add_foreign_window(win.process_id(), "FS98MAIN", "Simulator", {0, 0, 800, 600});
  panel.reload();
  EXPECT_EQ(panel.module().SimMainWindow, main);
  EXPECT_TRUE(win.timer_enabled(panel.module().systems_timer));
}

// No timer of the module outlives its disconnect.
TEST(ModuleTimers, DisconnectLeavesNoTimerRunning) {
  Panel panel;
  const auto systems = panel.module().systems_timer, fbw = panel.module().fbw_timer;
  fsapi::GaugeHeader* msys = panel.sim().gauges().gauges()[0];
  msys->callback(msys, fsapi::service::disconnect, 0);  // without the removal first
  EXPECT_FALSE(panel.connected());
  EXPECT_FALSE(panel.sim().win().timer_enabled(systems));
  EXPECT_FALSE(panel.sim().win().timer_enabled(fbw));
  EXPECT_EQ(panel.sim().process().environment().at("A319_INIT"), "0");
}

// A hold raised with 45 ends after 44 advances of the tick counter, seen from the first
// post-update that finds it; a paused simulator keeps it.
TEST(ModuleCalloutHold, EndsAfterOneTickFewerThanItsCount) {
  Panel panel;
  Module& m = panel.module();
  auto& host = panel.sim().gauges();
  m.CalloutHold = true;
  m.CalloutHoldTicks = 45;
  host.frame();  // the first post-update remembers the tick
  const double first = panel.variable(0x01);
  for (int advance = 1; advance < 44; ++advance) {
    host.frame();
    ASSERT_TRUE(m.CalloutHold) << "advance " << advance;
  }
  write_fsuipc(panel, 0x0262, 1);  // paused: the counter stands still
  for (int frame = 0; frame < 100; ++frame) host.frame();
  EXPECT_TRUE(m.CalloutHold);
  EXPECT_EQ(panel.variable(0x01), first + 43);
  write_fsuipc(panel, 0x0262, 0);
  host.frame();
  EXPECT_FALSE(m.CalloutHold);
  EXPECT_EQ(m.callout_hold_count, 0u);
}

// The cockpit's panel configuration places the gauges, each showing its artwork: the displays
// and the CDU placeholder near black, the panels grey. A click on a gauge reaches its areas.
TEST(ModulePanels, TheMainPanelAndThePedestalShowTheirGauges) {
  Panel panel;
  EXPECT_TRUE(panel.sim().panel_warnings().empty());  // every gauge it names exists
  for (std::int32_t window : {0, 20, 21, 22, 23, 24, 25, 50, 51, 52, 53})
    EXPECT_TRUE(panel.sim().panels()->has_window(window)) << window;
  panel.advance(110ms);
  const auto* main = panel.window_picture(0);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->width(), 1152);
  const auto near_black = [](platform::draw::Colour c) { return c.r < 48 && c.g < 48 && c.b < 48; };
  const auto grey = platform::draw::rgb(artwork::kPanelGrey.r, artwork::kPanelGrey.g, artwork::kPanelGrey.b);
  EXPECT_TRUE(near_black(main->pixel(200, 250)));  // PFD
  EXPECT_TRUE(near_black(main->pixel(640, 500)));  // SD
  EXPECT_EQ(main->pixel(500, 700), grey);          // the main panel's face
  EXPECT_EQ(main->pixel(644, 68), grey);           // APLT's, above its buttons
  EXPECT_TRUE(near_black(main->pixel(130, 440)));  // the CDU placeholder

  ASSERT_TRUE(panel.sim().panels()->open_window(21));
  const auto* pedestal = panel.window_picture(21);
  ASSERT_NE(pedestal, nullptr);
  EXPECT_EQ(pedestal->pixel(700, 300), grey);  // the pedestal's face
  EXPECT_NO_THROW(panel.click("FMC", 60, 30));
  EXPECT_THROW(panel.click("NOPE", 1, 1), std::invalid_argument);
}

TEST(ModuleGpws, RunsOnlyWhileTheSimulatorIsNeitherPausedNorSlewing) {
  struct Case {
    std::int16_t pause_control, slew;
    bool running;
  };
  const Case cases[] = {{0, 0, true}, {1, 0, false}, {0, 1, false}, {1, 1, false}};
  Panel panel;
  for (const Case& c : cases) {
    write_fsuipc(panel, 0x0262, c.pause_control);
    write_fsuipc(panel, 0x05DC, c.slew);
    EXPECT_EQ(msys_sim_running(panel.module()), c.running) << "pause " << c.pause_control << " slew " << c.slew;
  }
}

std::string block_word(Module& m, fmlink::BlockId id, const std::string& field) {
  const auto f = fmlink::find_field(id, field);
  const auto& view = m.fmc_blocks.view(id);
  if (!f || !view.valid()) return "<none>";
  return fmlink::format_word({view.data(), view.size()}, *f);
}

// The FMC gauge opens the blocks at its connect and writes their defaults by its next
// pre-update at the latest; blocks that could not be made are retried every frame, the
// defaults following one frame after the blocks.
TEST(FmcGaugeBlocks, AreOpenedAndGetTheirDefaultsAndAFailureIsRetriedEachFrame) {
  using fmlink::BlockId;
  {
    Panel panel;
    panel.advance(200ms);
    Module& m = panel.module();
    EXPECT_TRUE(m.fmc_blocks_opened);
    EXPECT_TRUE(m.fmc_blocks_initialised);
    EXPECT_EQ(block_word(m, BlockId::Panel, "lnav"), "-1");
    EXPECT_EQ(block_word(m, BlockId::Performance, "clbspd"), "270");
    EXPECT_EQ(block_word(m, BlockId::FlightPlan, "cur_hold"), "99");
  }
  Panel panel(PanelSetup{.start = false});
  const auto in_the_way = std::filesystem::path("/dev/shm") /
                          (platform::ipc::session_object_stem(panel.sim().os().session()) + "FM_Flight_Plan");
  ASSERT_TRUE(std::filesystem::create_directory(in_the_way));
  panel.start();
  panel.advance(200ms);
  Module& m = panel.module();
  EXPECT_FALSE(m.fmc_blocks_opened);
  EXPECT_FALSE(m.fmc_blocks_initialised);
  std::filesystem::remove(in_the_way);
  panel.advance(200ms);
  EXPECT_TRUE(m.fmc_blocks_opened);
  EXPECT_TRUE(m.fmc_blocks_initialised);
  EXPECT_EQ(block_word(m, BlockId::Performance, "clbspd"), "270");
}


}  // namespace
}  // namespace pellwick
