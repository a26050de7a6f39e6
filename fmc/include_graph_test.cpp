// The include graph of the FMC program follows its layers, from the bottom up: the navigation
// database, the page kit, the aircraft's performance models, the flight plan model, the
// overlays, the pages and the CDU shell, then the program. A file may include its own folder
// and the folders of a lower layer; between two folders of one layer (two page families) only
// the other folder's "open" entry point. The state object fmc/fmc.h is data and may be included
// from anywhere; its source includes nothing its header does not. No two folders include each other, directly or round a longer cycle, and no two
// components (x.h with x.cpp) do either.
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

namespace fs = std::filesystem;
using testkit::include_graph::component_cycle;
using testkit::include_graph::folder_cycle;
using testkit::include_graph::folder_of;
using testkit::include_graph::Graph;
using testkit::include_graph::Layer;
using testkit::include_graph::layer_faults;
using testkit::include_graph::read_graph;
using testkit::include_graph::Rules;
using testkit::include_graph::state_object_faults;

// The FMC program. A new folder takes a row here (and its place in docs/architecture.md).
constexpr Layer kFmcLayers[] = {
    {"fmc/navdb/", 0, "navigation database"},
    {"fmc/core/kit/", 1, "page kit"},
    {"fmc/model/aircraft/", 2, "aircraft models"},
    {"fmc/model/plan/", 3, "flight plan model"},
    {"fmc/core/overlays/", 4, "overlays"},
    {"fmc/route/", 5, "pages"},
    {"fmc/lateral/", 5, "pages"},
    {"fmc/perf/", 5, "pages"},
    {"fmc/extras/", 5, "pages"},
    {"fmc/core/shell/", 6, "shell"},
    {"fmc/core/", 7, "core state"},  // core_state.h: the state of the kit, the overlays and the shell
    {"fmc/", 8, "program"},
};
constexpr Rules kFmcRules{kFmcLayers, "open.h", "fmc/fmc.h"};

// A small program that keeps the rules: the state object over the page family states, a model
// that reads it, pages over the models, RTE opening DEPARTURES, the shell over the pages.
Graph sound_program() {
  return {
      {"fmc/fmc.h", {"fmc/core/core_state.h", "fmc/lateral/lateral_page_state.h", "fmc/model/plan/route_state.h"}},
      {"fmc/fmc.cpp", {"fmc/fmc.h", "fmc/core/core_state.h"}},
      {"fmc/core/core_state.h", {"fmc/core/shell/key_state.h", "fmc/core/kit/page_state.h"}},
      {"fmc/core/shell/key_state.h", {}},
      {"fmc/core/kit/page_state.h", {}},
      {"fmc/lateral/lateral_page_state.h", {"fmc/model/plan/hold_table.h"}},
      {"fmc/model/plan/route_state.h", {"fmc/model/plan/flight_plan.h", "fmc/model/aircraft/flight_data.h"}},
      {"fmc/model/plan/recalc.cpp", {"fmc/model/plan/recalc.h", "fmc/fmc.h", "fmc/model/aircraft/thrust_model.h",
                                     "fmc/core/kit/link_blocks.h", "fmc/navdb/geodesy.h"}},
      {"fmc/model/plan/hold_table.cpp", {"fmc/model/plan/hold_table.h", "fmc/model/plan/recalc.h"}},
      {"fmc/model/aircraft/thrust_model.cpp", {"fmc/model/aircraft/thrust_model.h", "fmc/core/kit/link_blocks.h"}},
      {"fmc/core/kit/screen.cpp", {"fmc/fmc.h", "fmc/core/kit/screen.h", "fmc/navdb/geodesy.h"}},
      {"fmc/route/rte_page.cpp", {"fmc/core/kit/page.h", "fmc/model/plan/recalc.h", "fmc/lateral/open.h"}},
      {"fmc/lateral/departures_page.cpp", {"fmc/lateral/open.h", "fmc/core/overlays/chart_loading.h"}},
      {"fmc/core/overlays/panels.cpp", {"fmc/core/kit/forms.h"}},
      {"fmc/core/shell/render.cpp", {"fmc/core/kit/screen.h", "fmc/route/rte_page.h", "fmc/core/overlays/panels.h"}},
      {"fmc/core/shell/startup.cpp", {"fmc/core/shell/update_cycle.h", "fmc/core/shell/program_control.h"}},
      {"fmc/core/shell/update_cycle.cpp", {"fmc/core/shell/program_control.h", "fmc/model/plan/hold_table.h"}},
      {"fmc/main.cpp", {"fmc/core/shell/startup.h"}},
      // Tests reach anywhere.
      {"fmc/model/plan/recalc_test.cpp", {"fmc/core/testing/cockpit.h", "fmc/lateral/legs_page.h"}},
  };
}

TEST(IncludeGraph, ASoundProgramHasNoFault) {
  const Graph graph = sound_program();
  EXPECT_EQ(layer_faults(graph, kFmcRules), std::vector<std::string>{});
  EXPECT_EQ(state_object_faults(graph, kFmcRules), std::vector<std::string>{});
  EXPECT_EQ(folder_cycle(graph, kFmcRules), "");
  EXPECT_EQ(component_cycle(graph, kFmcRules), "");
}

TEST(IncludeGraph, AnIncludeUpTheLayersIsRefusedByFileAndHeader) {
  struct Case {
    const char* file;
    const char* header;
    const char* why;
  };
  const Case cases[] = {
      {"fmc/model/plan/hold_table.cpp", "fmc/lateral/hold_page.h", "(flight plan model -> pages)"},
      {"fmc/model/plan/recalc.cpp", "fmc/core/overlays/help.h", "(flight plan model -> overlays)"},
      {"fmc/model/plan/recalc.cpp", "fmc/core/shell/render.h", "(flight plan model -> shell)"},
      {"fmc/model/aircraft/thrust_model.cpp", "fmc/model/plan/recalc.h", "(aircraft models -> flight plan model)"},
      {"fmc/model/aircraft/thrust_model.cpp", "fmc/perf/n1_limit_page.h", "(aircraft models -> pages)"},
      {"fmc/core/kit/screen.cpp", "fmc/model/plan/recalc.h", "(page kit -> flight plan model)"},
      {"fmc/core/kit/screen.cpp", "fmc/core/shell/render.h", "(page kit -> shell)"},
      {"fmc/core/kit/screen.h", "fmc/route/rte_page.h", "(page kit -> pages)"},
      {"fmc/core/overlays/help.cpp", "fmc/core/shell/page_dispatch.h", "(overlays -> shell)"},
      {"fmc/core/overlays/panels.cpp", "fmc/extras/forms.h", "(overlays -> pages)"},
      {"fmc/lateral/departures_page.cpp", "fmc/core/shell/dispatch.h", "(pages -> shell)"},
      {"fmc/route/rte_page.cpp", "fmc/lateral/departures_page.h", "(another folder of the pages: only its open.h)"},
      {"fmc/model/plan/recalc.cpp", "fmc/model/route/legs.h", "(a folder of no layer)"},
  };
  for (const auto& c : cases) {
    Graph graph = sound_program();
    graph[c.file].push_back(c.header);
    EXPECT_EQ(layer_faults(graph, kFmcRules),
              std::vector<std::string>{std::string(c.file) + " includes " + c.header + " " + c.why});
  }

  Graph stray = sound_program();
  stray["fmc/plans/store.cpp"] = {"fmc/fmc.h"};
  EXPECT_EQ(layer_faults(stray, kFmcRules), std::vector<std::string>{"fmc/plans/store.cpp lies in no layer"});
}

TEST(IncludeGraph, TwoFoldersThatIncludeEachOtherAreRefusedWithTheIncludes) {
  // Each include alone keeps the layers (both are open entry points); together they make a cycle.
  Graph pages = sound_program();
  pages["fmc/lateral/legs_page.cpp"] = {"fmc/route/open.h"};
  EXPECT_EQ(layer_faults(pages, kFmcRules), std::vector<std::string>{});
  EXPECT_EQ(folder_cycle(pages, kFmcRules),
            "fmc/route/ -> fmc/lateral/ -> fmc/route/; fmc/route/rte_page.cpp includes fmc/lateral/open.h; "
            "fmc/lateral/legs_page.cpp includes fmc/route/open.h");

  // Round three folders, one include running up.
  Graph models = sound_program();
  models["fmc/core/kit/link_blocks.cpp"] = {"fmc/model/plan/recalc.h"};
  const std::string cycle = folder_cycle(models, kFmcRules);
  EXPECT_NE(cycle.find("fmc/core/kit/link_blocks.cpp includes fmc/model/plan/recalc.h"), std::string::npos) << cycle;
  EXPECT_NE(cycle.find("fmc/model/plan/recalc.cpp includes fmc/core/kit/link_blocks.h"), std::string::npos) << cycle;
  EXPECT_EQ(layer_faults(models, kFmcRules).size(), 1u);

  // The state object takes no part: every folder reads it, and it includes the states of all.
  Graph state = sound_program();
  state["fmc/core/kit/page.cpp"] = {"fmc/fmc.h"};
  EXPECT_EQ(folder_cycle(state, kFmcRules), "");
}

TEST(IncludeGraph, TwoComponentsThatIncludeEachOtherAreRefused) {
  Graph graph = sound_program();
  graph["fmc/core/shell/program_control.cpp"] = {"fmc/core/shell/startup.h"};
  EXPECT_EQ(layer_faults(graph, kFmcRules), std::vector<std::string>{});
  EXPECT_EQ(folder_cycle(graph, kFmcRules), "");
  EXPECT_EQ(component_cycle(graph, kFmcRules),
            "fmc/core/shell/program_control -> fmc/core/shell/startup -> fmc/core/shell/program_control");
}

const char* source_dir() {
  const char* source = std::getenv("COCKPIT_SOURCE_DIR");
  return source != nullptr ? source : "";
}

// A state object whose making installs the shell reaches from the data up to the shell, which
// includes the state object again: refused, naming the include.
TEST(IncludeGraph, TheStateObjectsSourceIncludingMoreThanItsHeaderIsRefused) {
  Graph graph = sound_program();
  graph["fmc/fmc.cpp"].push_back("fmc/core/shell/install_shell.h");
  EXPECT_EQ(state_object_faults(graph, kFmcRules),
            std::vector<std::string>{"fmc/fmc.cpp includes fmc/core/shell/install_shell.h"});
}

TEST(IncludeGraph, TheProgramFollowsItsLayersWithoutCycles) {
  ASSERT_NE(std::string(source_dir()), "");
  const Graph graph = read_graph(source_dir(), "fmc");
  ASSERT_TRUE(graph.contains("fmc/core/kit/page.h"));
  ASSERT_TRUE(graph.contains("fmc/model/plan/recalc.cpp"));
  ASSERT_TRUE(graph.contains("fmc/core/shell/page_list.cpp"));
  for (const auto& fault : layer_faults(graph, kFmcRules)) ADD_FAILURE() << fault;
  for (const auto& fault : state_object_faults(graph, kFmcRules)) ADD_FAILURE() << fault;
  EXPECT_EQ(folder_cycle(graph, kFmcRules), "");
  EXPECT_EQ(component_cycle(graph, kFmcRules), "");
}

// The folders the map of docs/architecture.md names, from its first code block.
std::set<std::string> folders_in_map(const fs::path& doc) {
  std::ifstream in(doc);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const auto begin = all.find("```\n");
  const auto end = all.find("```", begin + 4);
  if (begin == std::string::npos || end == std::string::npos) return {};
  const std::string map = all.substr(begin, end - begin);
  static const std::regex kFolder(R"(\bfmc/(?:[a-z_]+/)*)");
  std::set<std::string> folders;
  for (auto it = std::sregex_iterator(map.begin(), map.end(), kFolder); it != std::sregex_iterator(); ++it)
    folders.insert(it->str());
  return folders;
}

TEST(IncludeGraph, TheArchitectureMapNamesEveryFolderOfTheProgram) {
  ASSERT_NE(std::string(source_dir()), "");
  const fs::path root = source_dir();
  const auto named = folders_in_map(root / "docs/architecture.md");
  ASSERT_FALSE(named.empty());
  for (const auto& folder : named) EXPECT_TRUE(fs::is_directory(root / folder)) << folder << " is named but absent";
  for (const auto& [file, unused] : read_graph(root, "fmc"))
    EXPECT_TRUE(named.contains(folder_of(file))) << folder_of(file) << " holds " << file << " but the map omits it";
  // Each layer of the rules is a folder of the map.
  for (const auto& layer : kFmcLayers) EXPECT_TRUE(named.contains(std::string(layer.folder))) << layer.folder;
}

}  // namespace
