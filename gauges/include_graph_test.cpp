// The include graph of the gauge module follows its floors, from the bottom up: the frame (the
// state store, the options, the data snapshot, the shared blocks, the FMC link's records and
// the sounds), the autoflight, the systems, the panels, the displays (the canvas, the EFIS
// display object of the PFD, then the EWD, ND and SD beside each other, then the display
// gauges), and the composition on top (gauges/module: the gauge table, the exported tables,
// the ticks' wiring, the FMC link). A file may include its own folder and the folders of a
// lower floor; two folders of one floor include nothing of each other. The state object
// gauges/module/module.h aggregates every part's state: every part above the frame reads it,
// it takes no part in cycles and its source includes nothing its header does not; the frame
// includes none of it; the frame's part of it, gauges/frame/frame_state.h, is data too. No two
// folders include each other, directly or round a longer cycle; of the components (x.h with
// x.cpp), only the groups listed below do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/include_graph.h"

namespace {

using testkit::include_graph::component_cycle;
using testkit::include_graph::component_cycles;
using testkit::include_graph::folder_cycle;
using testkit::include_graph::folder_of;
using testkit::include_graph::Graph;
using testkit::include_graph::Layer;
using testkit::include_graph::layer_faults;
using testkit::include_graph::read_graph;
using testkit::include_graph::Rules;
using testkit::include_graph::state_object_faults;

// The gauge module. A new folder takes a row here (and its place in docs/architecture.md).
constexpr Layer kGaugeLayers[] = {
    {"gauges/frame/", 0, "frame"},
    {"gauges/autoflight/", 1, "autoflight"},
    {"gauges/systems/", 2, "systems"},
    {"gauges/panels/", 3, "panels"},
    {"gauges/displays/canvas/", 4, "display canvas"},
    {"gauges/displays/pfd/", 5, "EFIS display"},  // the display object the ND shares with the PFD
    {"gauges/displays/ewd/", 6, "displays"},
    {"gauges/displays/nd/", 6, "displays"},
    {"gauges/displays/sd/", 6, "displays"},
    {"gauges/displays/", 7, "display gauges"},
    {"gauges/module/", 8, "composition"},
};
// The frame, floor 0, is the one folder that may not include the state object; its routines
// take the frame's part of it.
constexpr Rules kGaugeRules{kGaugeLayers, "", "gauges/module/module.h", 1, "gauges/frame/frame_state.h"};

// The groups of components that include each other today, older than this check: the vertical
// guidance and the pitch guidance call each other, the artwork table and its builders, and the
// gauge table, the exported tables and the systems' tick of the composition. A new group fails;
// a group taken apart is struck from here.
const std::vector<std::string> kComponentGroupsLeft = {
    "gauges/autoflight/pitch_trim gauges/autoflight/vnav",
    "gauges/module/exports gauges/module/gauge_table gauges/module/msys",
    "gauges/panels/artwork gauges/panels/artwork_builder gauges/panels/artwork_main_panel "
    "gauges/panels/artwork_overhead gauges/panels/artwork_pedestal",
};

// A small module that keeps the rules: the state object over the parts' states, the frame's
// routines on the frame's part, parts over the frame, the composition over everything.
Graph sound_module() {
  return {
      {"gauges/module/module.h", {"gauges/frame/frame_state.h", "gauges/systems/systems_state.h",
                                  "gauges/panels/panel_words.h", "gauges/displays/display_state.h"}},
      {"gauges/module/module.cpp", {"gauges/module/module.h"}},
      {"gauges/frame/frame_state.h", {"gauges/frame/state_store.h", "gauges/frame/options.h", "gauges/frame/acdata.h"}},
      {"gauges/frame/state_store.cpp", {"gauges/frame/state_store.h", "gauges/frame/options.h"}},
      {"gauges/frame/sounds.cpp", {"gauges/frame/sounds.h", "gauges/frame/frame_state.h"}},
      {"gauges/frame/acdata.h", {}},
      {"gauges/frame/acdata.cpp", {"gauges/frame/acdata.h", "gauges/frame/frame_state.h"}},
      {"gauges/autoflight/fmc_link_sync.cpp", {"gauges/autoflight/guidance.h", "gauges/module/module.h",
                                               "gauges/frame/fmc_link_blocks.h"}},
      {"gauges/systems/systems.cpp", {"gauges/systems/systems.h", "gauges/autoflight/autopilot_logic.h",
                                      "gauges/module/module.h"}},
      {"gauges/panels/aplt.cpp", {"gauges/panels/aplt.h", "gauges/autoflight/fmc_link_sync.h",
                                  "gauges/systems/fsuipc_io.h", "gauges/module/module.h"}},
      {"gauges/displays/canvas/display_canvas.cpp", {"gauges/displays/canvas/display_canvas.h"}},
      {"gauges/displays/pfd/efis_display.cpp", {"gauges/displays/pfd/efis_display.h", "gauges/frame/acdata.h"}},
      {"gauges/displays/nd/nd_render.cpp", {"gauges/displays/pfd/efis_display.h", "gauges/module/module.h"}},
      {"gauges/displays/sd/sd_display.cpp", {"gauges/displays/canvas/display_canvas.h"}},
      {"gauges/displays/display_gauges.cpp", {"gauges/displays/nd/nd_layer.h", "gauges/displays/sd/sd_display.h"}},
      {"gauges/module/gauge_table.cpp", {"gauges/module/gauge_table.h", "gauges/panels/aplt.h",
                                         "gauges/displays/display_gauges.h", "gauges/frame/sounds.h"}},
      {"gauges/module/initial_state.cpp", {"gauges/frame/options.h", "gauges/systems/cold_dark.h"}},
      // Tests and the test panel reach anywhere.
      {"gauges/frame/options_test.cpp", {"gauges/module/initial_state.h", "gauges/module/module.h"}},
      {"gauges/autoflight/guidance_test_panel.h", {"gauges/testing/panel.h"}},
      {"gauges/testing/panel.cpp", {"gauges/module/exports.h"}},
  };
}

TEST(GaugeIncludeGraph, ASoundModuleHasNoFault) {
  const Graph graph = sound_module();
  EXPECT_EQ(layer_faults(graph, kGaugeRules), std::vector<std::string>{});
  EXPECT_EQ(state_object_faults(graph, kGaugeRules), std::vector<std::string>{});
  EXPECT_EQ(folder_cycle(graph, kGaugeRules), "");
  EXPECT_EQ(component_cycle(graph, kGaugeRules), "");
}

TEST(GaugeIncludeGraph, AnIncludeUpTheFloorsIsRefusedByFileAndHeader) {
  struct Case {
    const char* file;
    const char* header;
    const char* why;
  };
  const Case cases[] = {
      // The frame includes nothing above it: neither a part, nor the composition, nor the state
      // object that aggregates them.
      {"gauges/frame/options.cpp", "gauges/systems/cold_dark.h", "(frame -> systems)"},
      {"gauges/frame/sim_feed.cpp", "gauges/autoflight/guidance.h", "(frame -> autoflight)"},
      {"gauges/frame/state_store.cpp", "gauges/panels/panel_words.h", "(frame -> panels)"},
      {"gauges/frame/acdata.cpp", "gauges/displays/pfd/efis_display.h", "(frame -> EFIS display)"},
      {"gauges/frame/sounds.cpp", "gauges/module/exports.h", "(frame -> composition)"},
      {"gauges/frame/sounds.cpp", "gauges/module/module.h", "(frame -> the state object)"},
      {"gauges/frame/frame_state.h", "gauges/module/module.h", "(frame -> the state object)"},
      // The parts keep their floors, and none includes the composition but for the state object.
      {"gauges/autoflight/fmc_link_sync.cpp", "gauges/module/fmc_link.h", "(autoflight -> composition)"},
      {"gauges/autoflight/fmc_link_sync.cpp", "gauges/systems/systems.h", "(autoflight -> systems)"},
      {"gauges/systems/systems.cpp", "gauges/panels/aplt.h", "(systems -> panels)"},
      {"gauges/panels/aplt.cpp", "gauges/displays/display_gauges.h", "(panels -> display gauges)"},
      {"gauges/displays/pfd/efis_display.cpp", "gauges/displays/nd/nd_render.h", "(EFIS display -> displays)"},
      {"gauges/displays/nd/nd_render.cpp", "gauges/displays/sd/sd_display.h", "(another folder of the displays)"},
      {"gauges/displays/sd/sd_display.cpp", "gauges/module/gauge_table.h", "(displays -> composition)"},
      {"gauges/panels/aplt.cpp", "gauges/testing/panel.h", "(a folder of no layer)"},
  };
  for (const auto& c : cases) {
    Graph graph = sound_module();
    graph[c.file].push_back(c.header);
    EXPECT_EQ(layer_faults(graph, kGaugeRules),
              std::vector<std::string>{std::string(c.file) + " includes " + c.header + " " + c.why});
  }

  Graph stray = sound_module();
  stray["gauges/sounds/gauge.cpp"] = {"gauges/frame/sounds.h"};
  EXPECT_EQ(layer_faults(stray, kGaugeRules), std::vector<std::string>{"gauges/sounds/gauge.cpp lies in no layer"});
}

TEST(GaugeIncludeGraph, TwoFoldersThatIncludeEachOtherAreRefusedWithTheIncludes) {
  // The PFD drawing its track mark with a routine of the ND, which draws on the PFD's display
  // object: one include up the floors, and a cycle.
  Graph displays = sound_module();
  displays["gauges/displays/pfd/pfd_fma_heading_ils.cpp"] = {"gauges/displays/nd/nd_render.h"};
  EXPECT_EQ(layer_faults(displays, kGaugeRules).size(), 1u);
  EXPECT_EQ(folder_cycle(displays, kGaugeRules),
            "gauges/displays/nd/ -> gauges/displays/pfd/ -> gauges/displays/nd/; "
            "gauges/displays/nd/nd_render.cpp includes gauges/displays/pfd/efis_display.h; "
            "gauges/displays/pfd/pfd_fma_heading_ils.cpp includes gauges/displays/nd/nd_render.h");

  // The frame calling the link sync of the autopilot, which works the frame's blocks.
  Graph frame = sound_module();
  frame["gauges/frame/sim_feed.cpp"] = {"gauges/autoflight/fmc_link_sync.h"};
  const std::string cycle = folder_cycle(frame, kGaugeRules);
  EXPECT_NE(cycle.find("gauges/frame/sim_feed.cpp includes gauges/autoflight/fmc_link_sync.h"), std::string::npos)
      << cycle;
  EXPECT_NE(cycle.find("gauges/autoflight/fmc_link_sync.cpp includes gauges/frame/fmc_link_blocks.h"),
            std::string::npos)
      << cycle;

  // The state object takes no part: the parts read it, and it includes their states.
  Graph state = sound_module();
  state["gauges/panels/aplt.h"] = {"gauges/module/module.h"};
  EXPECT_EQ(folder_cycle(state, kGaugeRules), "");
}

TEST(GaugeIncludeGraph, ComponentsThatIncludeEachOtherAreListedByGroup) {
  Graph graph = sound_module();
  EXPECT_EQ(component_cycles(graph, kGaugeRules), std::vector<std::string>{});
  // Two guidance steps that call each other, and three components round a longer cycle.
  graph["gauges/autoflight/vnav.cpp"] = {"gauges/autoflight/vnav.h", "gauges/autoflight/pitch_trim.h"};
  graph["gauges/autoflight/pitch_trim.cpp"] = {"gauges/autoflight/pitch_trim.h", "gauges/autoflight/vnav.h"};
  graph["gauges/module/exports.cpp"] = {"gauges/module/gauge_table.h"};
  graph["gauges/module/gauge_table.cpp"].push_back("gauges/module/msys.h");
  graph["gauges/module/msys.cpp"] = {"gauges/module/exports.h"};
  EXPECT_EQ(component_cycles(graph, kGaugeRules),
            (std::vector<std::string>{"gauges/autoflight/pitch_trim gauges/autoflight/vnav",
                                      "gauges/module/exports gauges/module/gauge_table gauges/module/msys"}));
  // The frame's part of the state object takes no part, as the state object does not: the
  // snapshot's routine reads it and it holds the snapshot.
  Graph base = sound_module();
  ASSERT_EQ(base["gauges/frame/acdata.cpp"].back(), "gauges/frame/frame_state.h");
  EXPECT_EQ(component_cycle(base, kGaugeRules), "");
  Rules without_base = kGaugeRules;
  without_base.state_base = "";
  EXPECT_EQ(component_cycle(base, without_base),
            "gauges/frame/acdata -> gauges/frame/frame_state -> gauges/frame/acdata");
}

TEST(GaugeIncludeGraph, TheStateObjectsSourceIncludingMoreThanItsHeaderIsRefused) {
  Graph graph = sound_module();
  graph["gauges/module/module.cpp"].push_back("gauges/module/msys.h");
  EXPECT_EQ(state_object_faults(graph, kGaugeRules),
            std::vector<std::string>{"gauges/module/module.cpp includes gauges/module/msys.h"});
}

const char* source_dir() {
  const char* source = std::getenv("COCKPIT_SOURCE_DIR");
  return source != nullptr ? source : "";
}

TEST(GaugeIncludeGraph, TheModuleKeepsItsFloorsWithoutCycles) {
  const std::string source = source_dir();
  ASSERT_NE(source, "");
  const Graph graph = read_graph(source, "gauges");
  ASSERT_TRUE(graph.contains("gauges/frame/state_store.cpp"));
  ASSERT_TRUE(graph.contains("gauges/module/gauge_table.cpp"));
  ASSERT_TRUE(graph.contains("gauges/module/module.h"));
  for (const auto& fault : layer_faults(graph, kGaugeRules)) ADD_FAILURE() << fault;
  for (const auto& fault : state_object_faults(graph, kGaugeRules)) ADD_FAILURE() << fault;
  EXPECT_EQ(folder_cycle(graph, kGaugeRules), "");
  EXPECT_EQ(component_cycles(graph, kGaugeRules), kComponentGroupsLeft);
}

// The folders the gauge module's map in docs/architecture.md names, from the first code block
// after its heading.
std::set<std::string> folders_in_map(const std::filesystem::path& doc) {
  std::ifstream in(doc);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const auto heading = all.find("# Architecture of the gauge module");
  if (heading == std::string::npos) return {};
  const auto begin = all.find("```\n", heading);
  const auto end = all.find("```", begin + 4);
  if (begin == std::string::npos || end == std::string::npos) return {};
  const std::string map = all.substr(begin, end - begin);
  static const std::regex kFolder(R"(\bgauges/(?:[a-z_]+/)*)");
  std::set<std::string> folders;
  for (auto it = std::sregex_iterator(map.begin(), map.end(), kFolder); it != std::sregex_iterator(); ++it)
    folders.insert(it->str());
  return folders;
}

TEST(GaugeIncludeGraph, TheArchitectureMapNamesEveryFolderOfTheModule) {
  const std::filesystem::path root = source_dir();
  ASSERT_NE(root, "");
  const auto named = folders_in_map(root / "docs/architecture.md");
  ASSERT_FALSE(named.empty());
  for (const auto& folder : named)
    EXPECT_TRUE(std::filesystem::is_directory(root / folder)) << folder << " is named but absent";
  for (const auto& [file, unused] : read_graph(root, "gauges"))
    EXPECT_TRUE(named.contains(folder_of(file))) << folder_of(file) << " holds " << file << " but the map omits it";
  for (const auto& layer : kGaugeLayers) EXPECT_TRUE(named.contains(std::string(layer.folder))) << layer.folder;
}

}  // namespace
