// The lit overlays follow the panel lights on their gauge's service, reached through the
// first-child links of the gauges' element chains.
#include "gauges/panels/lit_overlays.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gauges/module/exports.h"
#include "gauges/module/module.h"
#include "gauges/panels/artwork.h"
#include "gauges/testing/panel.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick {
namespace {

namespace fsapi = platform::fsapi;
using namespace std::chrono_literals;
using testing::Panel;

// Checks that the lit parts of the gauges are hidden and shown with Panellights, by reading one
// image flag on an element of each gauge's chain; a set flag means hidden. The overlays() table
// drives most tests: header() finds the row's gauge by name and flag_set() reads the flag at the
// row's head. Some tests call the gauge callbacks directly through call(), others let the
// simulated panel send the services. A Panel is created before any callback runs, because the
// callbacks do nothing without a current module.
constexpr std::uint32_t kElement = fsapi::image_flag::hidden;
constexpr std::uint32_t kTree = fsapi::image_flag::hidden_tree;
constexpr std::int32_t kPre = fsapi::service::pre_update;
constexpr std::int32_t kPost = fsapi::service::post_update;

// Walks the linkage's gauge list up to its null end and compares names by content. An unknown name
// gives null, which chain_element accepts but call() does not.
fsapi::GaugeHeader* header(std::string_view name) {
  for (fsapi::GaugeHeader* const* g = module_linkage()->gauges; *g != nullptr; ++g)
    if (name == (*g)->name) return *g;
  return nullptr;
}

struct Overlay {
  std::string_view gauge;
  std::int32_t service;  // the one it follows the lights on (0: every call)
  int head;
  std::uint32_t flag;
};

// Every gauge's lit overlay or group: its service, head and flag.
const std::vector<Overlay>& overlays() {
  // ECAM has two rows because its single callback drives two heads with different flags: the frame
  // at 2 and the group at 20.
  static const std::vector<Overlay> all = {
      {"MPBK", 0, 2, kElement},   {"CPBK", kPost, 2, kElement}, {"OHBK", kPost, 2, kElement},
      {"APBK", kPost, 2, kElement}, {"LVNL", kPre, 2, kTree},   {"DCTL", kPre, 14, kTree},
      {"AIRC", kPre, 14, kTree},  {"DBRT", kPre, 8, kTree},     {"APLT", kPre, 20, kTree},
      {"CAUT", kPre, 4, kTree},   {"SALT", kPre, 4, kTree},     {"SASI", kPre, 3, kTree},
      {"SADI", kPre, 4, kTree},   {"GLVR", kPre, 3, kTree},     {"RMI", kPre, 10, kTree},
      {"CLCK", kPre, 5, kTree},   {"ENGS", kPre, 5, kTree},     {"AUDP", kPre, 13, kTree},
      {"ELEC", kPre, 13, kTree},  {"RLOH", kPre, 13, kTree},    {"HYFU", kPre, 15, kTree},
      {"LOVH", kPre, 29, kTree},  {"FLTC", kPre, 8, kTree},     {"LLOH", kPre, 12, kTree},
      {"ADIR", kPre, 7, kTree},   {"APED", kPre, 7, kTree},     {"ECAM", kPre, 2, kElement},
      {"ECAM", kPre, 20, kTree},  {"ECA2", kPre, 19, kTree},
  };
  return all;
}

// A missing gauge or too short a chain also reads as false, just like a shown overlay. A check for
// false therefore means something only when the element is known to exist.
bool flag_set(const Overlay& o) {
  const fsapi::ElementHeader* e = chain_element(header(o.gauge), o.head);
  return e != nullptr && (e->image_flags & o.flag) != 0;
}

void call(fsapi::GaugeHeader* g, std::int32_t service) { g->callback(g, service, 0); }

TEST(LitOverlays, EachHeadFollowsThePanelLightsOnItsOwnServiceOnly) {
  Panel panel;
  Module& m = panel.module();
  for (const Overlay& o : overlays()) {
    fsapi::GaugeHeader* g = header(o.gauge);
    ASSERT_NE(g, nullptr) << o.gauge;
    ASSERT_NE(g->callback, nullptr) << o.gauge;
    ASSERT_NE(chain_element(g, o.head), nullptr) << o.gauge << " has no element at head " << o.head;
    // Some overlays start out shown, so a first call with the lights off brings each row to the
    // same hidden state.
    m.state.Panellights = false;
    call(g, o.service == 0 ? kPre : o.service);
    ASSERT_TRUE(flag_set(o)) << o.gauge << " hidden while the lights are off";

    m.state.Panellights = true;
    // The lights are now on but the flag is still set from the call before, so a callback acting
    // on the wrong service would show up by clearing it. MPBK's row is left out because it acts on
    // every call.
    if (o.service != 0) {
      // Another service leaves the head as it is.
      call(g, o.service == kPre ? kPost : kPre);
      EXPECT_TRUE(flag_set(o)) << o.gauge << " followed the lights on the wrong service";
    }
    // For MPBK the three calls use pre_update, pre_draw and post_update in turn, so its every-call
    // rule is tried on different services.
    call(g, o.service == 0 ? fsapi::service::pre_draw : o.service);
    EXPECT_FALSE(flag_set(o)) << o.gauge << " head " << o.head;

    m.state.Panellights = false;
    call(g, o.service == 0 ? fsapi::service::post_update : o.service);
    EXPECT_TRUE(flag_set(o)) << o.gauge << " head " << o.head;
  }
}

TEST(LitOverlays, OnlyTheHeadsFlagChanges) {
  Panel panel;
  Module& m = panel.module();
  fsapi::GaugeHeader* g = header("ECAM");
  fsapi::ElementHeader* frame = chain_element(g, 2);
  fsapi::ElementHeader* group = chain_element(g, 20);
  m.state.Panellights = true;
  // Stands in for an unrelated bit; the callback should change only its own bit with & ~flag and |
  // flag.
  frame->image_flags |= 0x100;  // a flag of the gauge data the callback must keep
  call(g, kPre);
  // Compares the whole word, so it proves both that the hidden bit went and that 0x100 stayed.
  EXPECT_EQ(frame->image_flags, 0x100u);
  EXPECT_EQ(group->image_flags & kTree, 0u);
  // The frame is hidden alone, so the panel below it (the reserved places and the group) stays
  // reachable; the group hides whole.
  m.state.Panellights = false;
  call(g, kPre);
  EXPECT_EQ(frame->image_flags, 0x100u | kElement);
  EXPECT_EQ(group->image_flags & kTree, kTree);
  // One call served both heads, so this makes sure the frame's flag didn't reach the group as
  // well.
  EXPECT_EQ(group->image_flags & kElement, 0u);
  // The element belongs to the module's linkage and not to this test, so the extra bit is taken
  // off again.
  frame->image_flags &= ~0x100u;
}

TEST(LitOverlays, OnTheFramesTheLightsShowOnEveryPanelAndGoWhenCleared) {
  Panel panel;
  // Nothing here invokes a callback directly. The windows are opened so that the flags change
  // through the services the simulated panel sends as time advances.
  for (std::int32_t w : {20, 21, 22, 23, 24, 25}) panel.sim().panels()->open_window(w);
  panel.switch_panel_lights(true);
  panel.advance(120ms);
  for (const Overlay& o : overlays()) EXPECT_FALSE(flag_set(o)) << o.gauge << " head " << o.head;
  panel.switch_panel_lights(false);
  panel.advance(120ms);
  for (const Overlay& o : overlays()) EXPECT_TRUE(flag_set(o)) << o.gauge << " head " << o.head;
}

TEST(LitOverlays, SomeOverlaysShowUntilTheirGaugesFirstCallbackAllOthersStartHidden) {
  // The flags the element chains are built with.
  for (const Overlay& o : overlays()) {
    const artwork::GaugeArt* art = artwork::find(o.gauge);
    ASSERT_NE(art, nullptr) << o.gauge;
    ASSERT_GE(static_cast<int>(art->chain.size()), o.head) << o.gauge;
    // Heads count from 1 and the vector from 0, so head 20 is chain[19]; the size check above
    // keeps the index in range.
    const std::uint32_t flags = art->chain[static_cast<std::size_t>(o.head - 1)].flags;
    // These elements are built with no flags. For ECAM that holds only for the frame at head 2,
    // while its group at 20 starts hidden.
    const bool starts_shown = (o.gauge == "CPBK" || o.gauge == "OHBK" || o.gauge == "LLOH" ||
                               (o.gauge == "ECAM" && o.head == 2));
    EXPECT_EQ(flags, starts_shown ? 0u : o.flag) << o.gauge << " head " << o.head;
  }
}

TEST(LitOverlays, TogaAndPushShowTheirIconWhileTheLightsAreOn) {
  Panel panel;
  Module& m = panel.module();
  for (std::string_view name : {"TOGA", "PUSH"}) {
    // Head 2 is the element right after the first one. The lit picture here depends on the icon's
    // own callback result, not on an image flag.
    fsapi::ElementHeader* icon = chain_element(header(name), 2);
    ASSERT_NE(icon, nullptr) << name;
    ASSERT_EQ(icon->kind, fsapi::element_kind::icon) << name;
    ASSERT_NE(icon->callback, nullptr) << name;
    m.state.Panellights = true;
    EXPECT_EQ(icon->callback(icon), 0.0) << name;
    m.state.Panellights = false;
    EXPECT_EQ(icon->callback(icon), -1.0) << name;
  }
  // -1 draws nothing: the pushback panel's picture has no lit icon in it.
  panel.sim().panels()->open_window(25);
  panel.advance(60ms);
  panel.picture("PUSH");
  // The loop above left Panellights false, so the icon's callback gives -1 and no icon may be in
  // the drawn list.
  for (const auto& d : *panel.sim().panels()->drawn("PUSH")) EXPECT_NE(d.kind, fsapi::element_kind::icon);
  panel.switch_panel_lights(true);
  panel.advance(60ms);
  panel.picture("PUSH");
  int icons = 0;
  // Each comparison adds 0 or 1, so the sum counts the icons drawn; exactly one is expected once
  // the lights are on.
  for (const auto& d : *panel.sim().panels()->drawn("PUSH")) icons += d.kind == fsapi::element_kind::icon;
  EXPECT_EQ(icons, 1);
}

TEST(LitOverlays, EmptyGaugeCallbackLeavesEveryElementAlone) {
  Panel panel;
  // With the lights on, a callback that followed them would clear a flag, so a hidden element
  // would give it away.
  panel.module().state.Panellights = true;
  for (std::string_view name : {"CHRO", "NGPS", "GIND", "REG", "RMP", "RADN", "AOPT", "ATCP", "TOGA"}) {
    fsapi::GaugeHeader* g = header(name);
    // Comparing the pointer proves that the gauge is registered with the empty callback, not
    // merely with one that happened to change nothing.
    ASSERT_EQ(g->callback, &empty_gauge_callback) << name;
    std::vector<std::uint32_t> before;
    // Follows the same first-child links as chain_element, and both lists are filled in that
    // order, so the comparison matches element with element.
    for (fsapi::ElementHeader* e = g->elements[0]; e != nullptr; e = e->first_child) before.push_back(e->image_flags);
    for (std::int32_t s : {kPre, kPost, fsapi::service::pre_draw}) call(g, s);
    std::vector<std::uint32_t> after;
    for (fsapi::ElementHeader* e = g->elements[0]; e != nullptr; e = e->first_child) after.push_back(e->image_flags);
    EXPECT_EQ(before, after) << name;
  }
}

}  // namespace
}  // namespace pellwick
