// The include graph of the FMC program follows its layers: navdb, then the page kit, then the
// pages and overlays, then the CDU shell. A file may include its own layer and the layers
// below, and the data-only state headers (fmc/fmc.h and what it includes) from anywhere.
// Components (x.h with x.cpp) never include each other round a cycle, but for a few pairs
// of the shell that are listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Graph = std::map<std::string, std::vector<std::string>>;  // file -> the fmc/ headers it includes

// The layer of a file of fmc/, by its folder; -1 for a file of no layer.
int layer_of(const std::string& path) {
  const std::pair<const char*, int> layers[] = {
      {"fmc/navdb/", 0},         {"fmc/core/kit/", 1},    {"fmc/core/overlays/", 2}, {"fmc/route/", 2},
      {"fmc/lateral/", 2},       {"fmc/perf/", 2},        {"fmc/extras/", 2},        {"fmc/core/shell/", 3},
      {"fmc/core/testing/", 4},  {"fmc/lateral/testing/", 4}, {"fmc/", 4},
  };
  for (const auto& [prefix, layer] : layers)
    if (path.rfind(prefix, 0) == 0) return layer;
  return -1;
}

const char* layer_name(int layer) {
  static const char* const kNames[] = {"navdb", "kit", "pages and overlays", "shell", "program"};
  return layer >= 0 && layer <= 4 ? kNames[layer] : "none";
}

bool is_test_file(const std::string& path) {
  return path.find("_test.") != std::string::npos || path.find("_fixture.h") != std::string::npos ||
         path.find("test_support.h") != std::string::npos || path.rfind("fmc/core/testing/", 0) == 0 || path.rfind("fmc/lateral/testing/", 0) == 0;
}

// The headers every layer may include: the state object and everything it includes.
std::set<std::string> state_headers(const Graph& graph) {
  std::set<std::string> state;
  std::function<void(const std::string&)> visit = [&](const std::string& header) {
    if (!state.insert(header).second) return;
    if (const auto it = graph.find(header); it != graph.end())
      for (const auto& next : it->second) visit(next);
  };
  visit("fmc/fmc.h");
  return state;
}

// Each include that runs up a layer, as "file includes header (layer -> layer)".
std::vector<std::string> upward_includes(const Graph& graph) {
  const std::set<std::string> state = state_headers(graph);
  std::vector<std::string> faults;
  for (const auto& [file, headers] : graph) {
    if (is_test_file(file)) continue;
    const int own = layer_of(file);
    for (const auto& header : headers) {
      if (state.contains(header) && file != "fmc/fmc.h") continue;
      const int theirs = layer_of(header);
      if (theirs > own)
        faults.push_back(file + " includes " + header + " (" + layer_name(own) + " -> " + layer_name(theirs) + ")");
    }
  }
  return faults;
}

std::string component_of(const std::string& path) { return path.substr(0, path.rfind('.')); }

// Pairs of shell components that still include each other (start-up with the parts it starts,
// the cycle with its link steps); a cycle through any other edge is a fault.
using Pair = std::pair<std::string, std::string>;
const std::set<Pair> kKnownShellPairs = {
    {"fmc/core/shell/startup", "fmc/core/shell/update_cycle"},
    {"fmc/core/shell/startup", "fmc/core/shell/window_placement"},
    {"fmc/core/shell/startup", "fmc/core/shell/mouse_input"},
    {"fmc/core/shell/startup", "fmc/core/shell/keyboard_input"},
    {"fmc/core/shell/startup", "fmc/core/shell/context_menu"},
    {"fmc/core/shell/link_cycle", "fmc/core/shell/update_cycle"},
};

// A cycle among the components, as "a -> b -> a"; "" when there is none. The state headers
// are data and take no part, nor do the edges of the pairs given.
std::string component_cycle(const Graph& graph, const std::set<Pair>& allowed = {}) {
  const std::set<std::string> state = state_headers(graph);
  std::map<std::string, std::set<std::string>> edges;
  for (const auto& [file, headers] : graph) {
    if (is_test_file(file) || state.contains(file)) continue;
    for (const auto& header : headers)
      if (!state.contains(header) && component_of(header) != component_of(file) &&
          !allowed.contains({component_of(file), component_of(header)}) &&
          !allowed.contains({component_of(header), component_of(file)}))
        edges[component_of(file)].insert(component_of(header));
  }
  std::map<std::string, int> mark;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::string cycle;
  std::function<bool(const std::string&)> visit = [&](const std::string& c) {
    mark[c] = 1;
    path.push_back(c);
    for (const auto& next : edges[c]) {
      if (mark[next] == 1) {
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) cycle += *it + " -> ";
        cycle += next;
        return true;
      }
      if (mark[next] == 0 && visit(next)) return true;
    }
    path.pop_back();
    mark[c] = 2;
    return false;
  };
  for (const auto& [c, unused] : edges)
    if (mark[c] == 0 && visit(c)) return cycle;
  return "";
}

Graph read_graph(const fs::path& root) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"(fmc/[^"]+)")re");
  Graph graph;
  for (const auto& entry : fs::recursive_directory_iterator(root / "fmc")) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file = fs::relative(entry.path(), root).generic_string();
    auto& headers = graph[file];
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, kInclude)) headers.push_back(m[1]);
  }
  return graph;
}

TEST(IncludeGraph, TheCheckCatchesAKitFileIncludingAShellOrPageHeader) {
  const Graph base = {
      {"fmc/fmc.h", {"fmc/core/core_state.h"}},
      {"fmc/core/core_state.h", {"fmc/core/shell/key_state.h"}},
      {"fmc/core/shell/key_state.h", {}},
      {"fmc/core/kit/screen.cpp", {"fmc/fmc.h", "fmc/core/kit/screen.h", "fmc/core/shell/key_state.h"}},
      {"fmc/core/shell/render.cpp", {"fmc/core/kit/screen.h", "fmc/route/rte_page.h"}},
      {"fmc/route/rte_page.cpp", {"fmc/core/kit/page.h"}},
  };
  EXPECT_TRUE(upward_includes(base).empty());
  EXPECT_EQ(component_cycle(base), "");

  const std::pair<std::string, std::string> faults[] = {
      {"fmc/core/kit/screen.cpp", "fmc/core/shell/render.h"},
      {"fmc/core/kit/screen.h", "fmc/route/rte_page.h"},
      {"fmc/core/overlays/help.cpp", "fmc/core/shell/page_dispatch.h"},
      {"fmc/perf/clb_page.cpp", "fmc/core/shell/dispatch.h"},
  };
  for (const auto& [file, header] : faults) {
    Graph graph = base;
    graph[file].push_back(header);
    const auto found = upward_includes(graph);
    ASSERT_EQ(found.size(), 1u) << file;
    EXPECT_NE(found[0].find(file + " includes " + header), std::string::npos) << found[0];
  }

  Graph mutual = base;
  mutual["fmc/core/kit/screen.cpp"].push_back("fmc/core/kit/config.h");
  mutual["fmc/core/kit/config.cpp"].push_back("fmc/core/kit/screen.h");
  EXPECT_NE(component_cycle(mutual), "");
}

TEST(IncludeGraph, TheProgramFollowsItsLayersWithoutCycles) {
  const char* source = std::getenv("COCKPIT_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const Graph graph = read_graph(source);
  ASSERT_TRUE(graph.contains("fmc/core/kit/page.h"));
  ASSERT_TRUE(graph.contains("fmc/core/shell/page_list.cpp"));
  for (const auto& fault : upward_includes(graph)) ADD_FAILURE() << fault;
  EXPECT_EQ(component_cycle(graph, kKnownShellPairs), "");
}

}  // namespace
