/*
 * Turns the quoted includes below a top folder into a map from file to headers, and checks that
 * map against a table of layers and for cycles. read_graph fills the map; the checks take it as a
 * const argument and return their findings as text, empty when there is nothing to report, so they
 * share no state and can run in any order. Layer, folder and component are all cut from the path's
 * text, which is relative to the root with forward slashes. folder_cycle and component_cycle
 * reduce files to a graph of names for one depth-first search, while component_cycles compares
 * what each component reaches.
 */
#include "testkit/include_graph.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>

namespace testkit::include_graph {

namespace fs = std::filesystem;

// The slash stays on, as in the layer table: "a/b/x.h" gives "a/b/". Without a slash npos + 1
// wraps to 0 and the result is empty.
std::string folder_of(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

namespace {

// The layer of a file: the row of its own folder, else the deepest row that takes subfolders.
const Layer* layer_of(const Rules& rules, const std::string& path) {
  const std::string folder = folder_of(path);
  const Layer* found = nullptr;
  for (const auto& layer : rules.layers) {
    // An exact row wins at once, even over a row with subfolders found earlier in the loop.
    if (folder == layer.folder) return &layer;
    // With rows "a/" and "a/b/" that both take subfolders, "a/b/c/x.h" goes to the longer "a/b/".
    // The trailing slash keeps "a/b/" from taking "a/bc/".
    if (layer.subfolders && folder.starts_with(layer.folder) &&
        (found == nullptr || layer.folder.size() > found->folder.size()))
      found = &layer;
  }
  return found;
}

std::string file_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

// The name marks are sought in the file name alone, so a folder with such a mark does not turn its
// files into tests; "/testing/" is sought in the whole path.
bool is_test_file(const std::string& path) {
  const std::string name = file_name(path);
  // Fuzz harnesses are tests too: they stand beside their reader but are built on their own.
  return name.find("_test.") != std::string::npos || name.find("_test_") != std::string::npos ||
         name.find("_fuzz.") != std::string::npos || name.find("_fixture.h") != std::string::npos ||
         path.find("/testing/") != std::string::npos;
}

std::vector<std::string> layer_faults(const Graph& graph, const Rules& rules) {
  std::vector<std::string> faults;
  for (const auto& [file, headers] : graph) {
    // Only the including side is excused: an ordinary file that includes a test header is still
    // checked.
    if (is_test_file(file)) continue;
    const Layer* own = layer_of(rules, file);
    if (own == nullptr) {
      faults.push_back(file + " lies in no layer");
      continue;
    }
    for (const auto& header : headers) {
      // Handled before the layer lookup, because the state object is judged by state_object_from
      // and not by its own row. With 3 there, a file of rank 2 is a fault and one of rank 3
      // passes.
      if (header == rules.state_object) {
        if (own->rank < rules.state_object_from)
          faults.push_back(file + " includes " + header + " (" + std::string(own->name) + " -> the state object)");
        continue;
      }
      const Layer* theirs = layer_of(rules, header);
      if (theirs == nullptr) {
        faults.push_back(file + " includes " + header + " (a folder of no layer)");
      } else if (theirs->rank > own->rank) {
        // Ranks grow upwards, so an include may point to a lower rank but not to a higher one.
        faults.push_back(file + " includes " + header + " (" + std::string(own->name) + " -> " +
                         std::string(theirs->name) + ")");
      } else if (theirs->rank == own->rank && theirs->folder != own->folder &&
                 file_name(header) != rules.entry_point) {
        // Files under one row include each other freely, as both sides have the same folder text.
        // Between two rows of equal rank only a header with the entry point's file name passes.
        faults.push_back(file + " includes " + header + " (another folder of the " + std::string(own->name) +
                         (rules.entry_point.empty() ? std::string(")")
                                                    : ": only its " + std::string(rules.entry_point) + ")"));
      }
    }
  }
  return faults;
}

namespace {

// A cycle in a graph of names, as the names in order with the first again at the end; empty
// when there is none.
std::vector<std::string> find_cycle(const std::map<std::string, std::set<std::string>>& edges) {
  // operator[] adds an unseen node as 0, which means not visited yet.
  std::map<std::string, int> mark;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::vector<std::string> cycle;
  // A std::function and not a plain lambda, since the body has to call itself by name.
  std::function<bool(const std::string&)> visit = [&](const std::string& node) {
    mark[node] = 1;
    path.push_back(node);
    if (const auto it = edges.find(node); it != edges.end()) {
      for (const auto& next : it->second) {
        // An edge back to a node on the path closes a cycle. With the path a, b, c and an edge
        // from c to b, the result is b, c, b: the lead-in a is dropped.
        if (mark[next] == 1) {
          cycle.assign(std::find(path.begin(), path.end(), next), path.end());
          cycle.push_back(next);
          return true;
        }
        // Nodes marked 2 are skipped: everything reachable from them was searched without finding
        // a cycle, so each node is entered only once.
        if (mark[next] == 0 && visit(next)) return true;
      }
    }
    path.pop_back();
    mark[node] = 2;
    return false;
  };
  // The graph may fall into separate parts, so each node is tried as a start. Nodes without
  // outgoing edges are not keys here, but they cannot lie on a cycle.
  for (const auto& [node, unused] : edges)
    if (mark[node] == 0 && visit(node)) return cycle;
  return {};
}

// "a/x.h" and "a/x.cpp" both give "a/x", which makes them one component.
std::string component_of(const std::string& path) { return path.substr(0, path.rfind('.')); }

bool is_state(const Rules& rules, const std::string& path) {
  return path == rules.state_object || (!rules.state_base.empty() && path == rules.state_base);
}

// Component -> the components it includes, but for the state objects and tests.
std::map<std::string, std::set<std::string>> component_edges(const Graph& graph, const Rules& rules) {
  std::map<std::string, std::set<std::string>> edges;
  for (const auto& [file, headers] : graph) {
    if (is_test_file(file) || is_state(rules, file)) continue;
    // x.cpp including x.h would be an edge from a component to itself, which the search would
    // report as a cycle.
    for (const auto& header : headers)
      if (!is_state(rules, header) && component_of(header) != component_of(file))
        edges[component_of(file)].insert(component_of(header));
  }
  return edges;
}

}  // namespace

std::string folder_cycle(const Graph& graph, const Rules& rules) {
  std::map<std::string, std::set<std::string>> edges;
  std::map<std::pair<std::string, std::string>, std::string> example;
  for (const auto& [file, headers] : graph) {
    if (is_test_file(file) || is_state(rules, file)) continue;
    for (const auto& header : headers) {
      const std::string from = folder_of(file), to = folder_of(header);
      if (is_state(rules, header) || from == to) continue;
      edges[from].insert(to);
      // Keeps the first include met for each pair of folders, as try_emplace leaves an existing
      // entry alone.
      example.try_emplace({from, to}, file + " includes " + header);
    }
  }
  const auto cycle = find_cycle(edges);
  if (cycle.empty()) return "";
  std::string text, how;
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    text += (i ? " -> " : "") + cycle[i];
    // The last name repeats the first and starts no step. Each step has its example, since edges
    // and examples are filled together.
    if (i + 1 < cycle.size()) how += "; " + example[{cycle[i], cycle[i + 1]}];
  }
  return text + how;
}

std::string component_cycle(const Graph& graph, const Rules& rules) {
  std::string text;
  for (const auto& c : find_cycle(component_edges(graph, rules))) text += (text.empty() ? "" : " -> ") + c;
  return text;
}

std::vector<std::string> component_cycles(const Graph& graph, const Rules& rules) {
  const auto edges = component_edges(graph, rules);
  // What each component reaches, itself only round a cycle.
  std::map<std::string, std::set<std::string>> reach;
  for (const auto& [start, unused] : edges) {
    auto& seen = reach[start];
    // The start is not marked as seen here; it enters its own set only if some edge leads back to
    // it.
    std::vector<std::string> next(edges.at(start).begin(), edges.at(start).end());
    while (!next.empty()) {
      const std::string node = next.back();
      next.pop_back();
      // Skipping nodes already seen is what ends the walk round a cycle.
      if (!seen.insert(node).second) continue;
      if (const auto it = edges.find(node); it != edges.end()) next.insert(next.end(), it->second.begin(), it->second.end());
    }
  }
  std::vector<std::string> groups;
  std::set<std::string> placed;
  for (const auto& [first, reached] : reach) {
    // A component that does not reach itself is on no cycle; a placed one already stands in an
    // earlier group.
    if (placed.contains(first) || !reached.contains(first)) continue;
    // Two components belong together when each reaches the other. With a -> b, b -> a and b -> c,
    // a reaches a, b and c, but c does not lead back, so the group is "a b".
    std::string group = first;
    for (const auto& other : reached)
      if (const auto back = reach.find(other); other != first && back != reach.end() && back->second.contains(first)) {
        group += " " + other;
        placed.insert(other);
      }
    groups.push_back(group);
  }
  return groups;
}

std::vector<std::string> state_object_faults(const Graph& graph, const Rules& rules) {
  std::vector<std::string> faults;
  const std::string header(rules.state_object);
  const std::string source = component_of(header) + ".cpp";
  const auto own = graph.find(source);
  if (own == graph.end()) return faults;
  const auto declared = graph.find(header);
  for (const auto& included : own->second) {
    if (included == header) continue;
    // What the header itself includes directly adds nothing new to the source. If the graph does
    // not hold the header, every include but the header is reported.
    if (declared != graph.end() &&
        std::find(declared->second.begin(), declared->second.end(), included) != declared->second.end())
      continue;
    faults.push_back(source + " includes " + included);
  }
  return faults;
}

Graph read_graph(const fs::path& root, const std::string& top) {
  // The capture is the path without its quotes, beginning with `top`; includes in angle brackets
  // or of other folders do not match. `top` enters the pattern unescaped, so characters special to
  // a regex keep their meaning there.
  const std::regex include(R"re(^\s*#\s*include\s*"()re" + top + R"re(/[^"]+)")re");
  Graph graph;
  for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string file = fs::relative(entry.path(), root).generic_string();
    // Makes the entry even for a file without matching includes, so that layer_faults still sees
    // it.
    auto& headers = graph[file];
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
      if (std::regex_search(line, m, include)) headers.push_back(m[1]);
  }
  return graph;
}

}  // namespace testkit::include_graph
