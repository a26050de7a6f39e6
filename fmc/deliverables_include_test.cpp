// The folders of the two deliverables and of the simulator stand-in keep apart: the gauge
// module and simhost never include the FMC program, the FMC program and simhost never include
// the gauge module, and aero/, which all three share, includes none of them. Tests may reach
// across (a test of simhost drives the FMC program's code against it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;

struct Rule {
  std::string_view folder;     // the files it holds
  std::string_view forbidden;  // may not include headers of this folder
};

constexpr Rule kRules[] = {
    {"gauges/", "fmc/"}, {"sim/", "fmc/"},    {"fmc/", "gauges/"}, {"sim/", "gauges/"},
    {"aero/", "fmc/"},   {"aero/", "gauges/"}, {"aero/", "sim/"},
};

bool is_test_file(const std::string& path) { return path.find("_test.") != std::string::npos; }

// Every include that breaks a rule, as "file includes header (folder never includes folder)",
// over the folders of `root`.
std::vector<std::string> forbidden_includes(const fs::path& root) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> faults;
  for (const char* top : {"aero", "fmc", "gauges", "sim"}) {
    if (!fs::is_directory(root / top)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const auto ext = entry.path().extension();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      if (is_test_file(file)) continue;
      std::ifstream in(entry.path());
      std::string line;
      std::smatch m;
      while (std::getline(in, line)) {
        if (!std::regex_search(line, m, kInclude)) continue;
        const std::string header = m[1];
        for (const auto& rule : kRules)
          if (file.starts_with(rule.folder) && header.starts_with(rule.forbidden))
            faults.push_back(file + " includes " + header + " (" + std::string(rule.folder) + " never includes " +
                             std::string(rule.forbidden) + ")");
      }
    }
  }
  return faults;
}

TEST(DeliverableIncludes, TheCheckNamesEachFileThatReachesAcross) {
  const testkit::TempFolder root("deliverable_includes");
  // Includes that keep the rules, and includes of test files, are never named.
  testkit::write_file(root / "gauges/module/gauge_table.cpp", "#include \"gauges/module/gauge_table.h\"\n#include \"link/blocks.h\"\n");
  testkit::write_file(root / "sim/host.cpp", "#include \"sim/host.h\"\n#include \"aero/units.h\"\n");
  testkit::write_file(root / "fmc/fmc.cpp", "#include \"aero/units.h\"\n#include \"fmc/fmc.h\"\n");
  testkit::write_file(root / "sim/fsuipc_test.cpp", "#include \"fmc/fmc.h\"\n#include \"gauges/module/gauge_table.h\"\n");
  EXPECT_TRUE(forbidden_includes(root.path()).empty());

  struct Case {
    const char* file;
    const char* header;
  };
  const Case cases[] = {
      {"gauges/displays/nd/nd_route.cpp", "fmc/navdb/geodesy.h"},
      {"gauges/module/gauge_table.h", "fmc/fmc.h"},
      {"sim/vars.cpp", "fmc/core/kit/sim_actions.h"},
      {"sim/aircraft.h", "gauges/module/gauge_table.h"},
      {"fmc/core/kit/link_blocks.cpp", "gauges/module/gauge_table.h"},
      {"aero/magnetic_variation.cpp", "fmc/navdb/loaders.h"},
      {"aero/units.h", "gauges/module/gauge_table.h"},
      {"aero/units.h", "sim/host.h"},
  };
  for (const auto& c : cases) {
    const testkit::TempFolder one("deliverable_includes_case");
    testkit::write_file(one / c.file, std::string("#include <vector>\n  #  include \"") + c.header + "\"\n");
    const auto faults = forbidden_includes(one.path());
    ASSERT_EQ(faults.size(), 1u) << c.file;
    EXPECT_TRUE(faults[0].starts_with(std::string(c.file) + " includes " + c.header + " (")) << faults[0];
  }
}

TEST(DeliverableIncludes, TheSourceTreeKeepsTheRules) {
  const char* source = std::getenv("COCKPIT_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(fs::exists(fs::path(source) / "gauges/module/gauge_table.cpp"));
  for (const auto& fault : forbidden_includes(source)) ADD_FAILURE() << fault;
}

}  // namespace
