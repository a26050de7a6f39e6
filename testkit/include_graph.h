#pragma once
// The include graph of a program's folders, read from the source tree, and the rules it is held
// to: layers from the bottom up, no two folders and no two components (x.h with x.cpp) that
// include each other, and a state object that is data. The FMC program's and the gauge
// module's include-graph tests hold their folders to these.

#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testkit::include_graph {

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
  std::string_view entry_point;   // the one header a folder of the same layer may include; "" for none
  std::string_view state_object;  // data only: takes no part in cycles
  // The lowest layer that may include the state object; a file below it that does is refused
  // like any include up the layers.
  int state_object_from = 0;
  // The part of the state object that the layers below it see, when it is split so (data too:
  // takes no part in cycles); "" for none.
  std::string_view state_base = {};
};

std::string folder_of(const std::string& path);

// A test, a fixture, a test's support header or a file of a testing/ folder: may reach anywhere.
bool is_test_file(const std::string& path);

// Every include that breaks the layers, as "file includes header (why)", and every file of a
// folder no row names.
std::vector<std::string> layer_faults(const Graph& graph, const Rules& rules);

// Two folders that include each other, directly or round a longer cycle: "a -> b -> a", then
// for each step one include that makes it. "" when there is none.
std::string folder_cycle(const Graph& graph, const Rules& rules);

// Two components that include each other, directly or round a longer cycle, as "a -> b -> a";
// "" when there is none.
std::string component_cycle(const Graph& graph, const Rules& rules);

// Every group of components that include each other round some cycle, each as its members in
// order, separated by spaces; the groups in the order of their first members.
std::vector<std::string> component_cycles(const Graph& graph, const Rules& rules);

// The state object is data: its own source includes its header and what the header includes,
// nothing more, so that making one does not reach up the layers. Each further include as
// "file includes header".
std::vector<std::string> state_object_faults(const Graph& graph, const Rules& rules);

// The quoted includes of the program's own headers, by every .h and .cpp below `top`.
Graph read_graph(const std::filesystem::path& root, const std::string& top);

}  // namespace testkit::include_graph
