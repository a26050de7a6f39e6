// The include graph of the FMC program follows its layers, from the bottom up: the navigation
// database, the page kit, the aircraft's performance models, the flight plan model, the
// overlays, the pages and the CDU shell, then the program. A file may include its own folder
// and the folders of a lower layer; between two folders of one layer (two page families) only
// the other folder's "open" entry point. The state object fmc/fmc.h is data and may be included
// from anywhere; its source includes nothing its header does not. No two folders include each other, directly or round a longer cycle, and no two
// components (x.h with x.cpp) do either.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Graph = std::map<std::string, std::vector<std::string>>;  // file -> the headers it includes

// One folder of a layer table: files directly in `folder` (with `subfolders`, also those below
// it) lie on layer `rank`, which the faults call `name`.
struct Layer {
  std::string_view folder;  // with its trailing slash
  int rank;
  std::string_view name;
  bool subfolders = false;
};

// What a program's include graph is held to.
struct Rules {
  std::span<const Layer> layers;
  std::string_view entry_point;   // the one header a folder of the same layer may include
  std::string_view state_object;  // data only: included from anywhere, takes no part in cycles
};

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

std::string folder_of(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

// The layer of a file: the row of its own folder, else the deepest row that takes subfolders.
const Layer* layer_of(const Rules& rules, const std::string& path) {
  const std::string folder = folder_of(path);
  const Layer* found = nullptr;
  for (const auto& layer : rules.layers) {
    if (folder == layer.folder) return &layer;
    if (layer.subfolders && folder.starts_with(layer.folder) &&
        (found == nullptr || layer.folder.size() > found->folder.size()))
      found = &layer;
  }
  return found;
}

bool is_test_file(const std::string& path) {
  return path.find("_test.") != std::string::npos || path.find("_fixture.h") != std::string::npos ||
         path.find("test_support.h") != std::string::npos || path.find("/testing/") != std::string::npos;
}

std::string file_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Every include that breaks the layers, as "file includes header (why)", and every file of a
// folder no row names.
std::vector<std::string> layer_faults(const Graph& graph, const Rules& rules) {
  std::vector<std::string> faults;
  for (const auto& [file, headers] : graph) {
    if (is_test_file(file)) continue;
    const Layer* own = layer_of(rules, file);
    if (own == nullptr) {
      faults.push_back(file + " lies in no layer");
      continue;
    }
    for (const auto& header : headers) {
      if (header == rules.state_object) continue;
      const Layer* theirs = layer_of(rules, header);
      if (theirs == nullptr) {
        faults.push_back(file + " includes " + header + " (a folder of no layer)");
      } else if (theirs->rank > own->rank) {
        faults.push_back(file + " includes " + header + " (" + std::string(own->name) + " -> " +
                         std::string(theirs->name) + ")");
      } else if (theirs->rank == own->rank && theirs->folder != own->folder &&
                 file_name(header) != rules.entry_point) {
        faults.push_back(file + " includes " + header + " (another folder of the " + std::string(own->name) +
                         ": only its " + std::string(rules.entry_point) + ")");
      }
    }
  }
  return faults;
}

// A cycle in a graph of names, as the names in order with the first again at the end; empty
// when there is none.
std::vector<std::string> find_cycle(const std::map<std::string, std::set<std::string>>& edges) {
  std::map<std::string, int> mark;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::vector<std::string> cycle;
  std::function<bool(const std::string&)> visit = [&](const std::string& node) {
    mark[node] = 1;
    path.push_back(node);
    if (const auto it = edges.find(node); it != edges.end()) {
      for (const auto& next : it->second) {
        if (mark[next] == 1) {
          cycle.assign(std::find(path.begin(), path.end(), next), path.end());
          cycle.push_back(next);
          return true;
        }
        if (mark[next] == 0 && visit(next)) return true;
      }
    }
    path.pop_back();
    mark[node] = 2;
    return false;
  };
  for (const auto& [node, unused] : edges)
    if (mark[node] == 0 && visit(node)) return cycle;
  return {};
}

// Two folders that include each other, directly or round a longer cycle: "a -> b -> a", then
// for each step one include that makes it. "" when there is none.
std::string folder_cycle(const Graph& graph, const Rules& rules) {
  std::map<std::string, std::set<std::string>> edges;
  std::map<std::pair<std::string, std::string>, std::string> example;
  for (const auto& [file, headers] : graph) {
    if (is_test_file(file) || file == rules.state_object) continue;
    for (const auto& header : headers) {
      const std::string from = folder_of(file), to = folder_of(header);
      if (header == rules.state_object || from == to) continue;
      edges[from].insert(to);
      example.try_emplace({from, to}, file + " includes " + header);
    }
  }
  const auto cycle = find_cycle(edges);
  if (cycle.empty()) return "";
  std::string text, how;
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    text += (i ? " -> " : "") + cycle[i];
    if (i + 1 < cycle.size()) how += "; " + example[{cycle[i], cycle[i + 1]}];
  }
  return text + how;
}

std::string component_of(const std::string& path) { return path.substr(0, path.rfind('.')); }

// Two components that include each other, directly or round a longer cycle, as "a -> b -> a";
// "" when there is none.
std::string component_cycle(const Graph& graph, const Rules& rules) {
  std::map<std::string, std::set<std::string>> edges;
  for (const auto& [file, headers] : graph) {
    if (is_test_file(file) || file == rules.state_object) continue;
    for (const auto& header : headers)
      if (header != rules.state_object && component_of(header) != component_of(file))
        edges[component_of(file)].insert(component_of(header));
  }
  std::string text;
  for (const auto& c : find_cycle(edges)) text += (text.empty() ? "" : " -> ") + c;
  return text;
}

// The state object is data: its own source includes its header and what the header includes,
// nothing more (no shell, no page), so that making one does not reach up the layers. Each
// further include as "file includes header".
std::vector<std::string> state_object_faults(const Graph& graph, const Rules& rules) {
  std::vector<std::string> faults;
  const std::string header(rules.state_object);
  const std::string source = component_of(header) + ".cpp";
  const auto own = graph.find(source);
  if (own == graph.end()) return faults;
  const auto declared = graph.find(header);
  for (const auto& included : own->second) {
    if (included == header) continue;
    if (declared != graph.end() &&
        std::find(declared->second.begin(), declared->second.end(), included) != declared->second.end())
      continue;
    faults.push_back(source + " includes " + included);
  }
  return faults;
}

// The quoted includes of the program's own headers, by every .h and .cpp below `top`.
Graph read_graph(const fs::path& root, const std::string& top) {
  const std::regex include(R"re(^\s*#\s*include\s*"()re" + top + R"re(/[^"]+)")re");
  Graph graph;
  for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file = fs::relative(entry.path(), root).generic_string();
    auto& headers = graph[file];
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, include)) headers.push_back(m[1]);
  }
  return graph;
}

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
