#pragma once
// The module the guidance and link benchmarks time: its shared blocks made in a session of its
// own (removed with it), a simulator root of its own in a temporary folder (removed with it, so
// the VNAV trace goes nowhere near the current folder), the feed's records initialised, the
// simulator stand-in's variable table behind its panel calls; and the 99-point route they fly.

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "gauges/module/fmc_link.h"
#include "gauges/frame/fmc_link_blocks.h"
#include "gauges/frame/host_variables_panel.h"
#include "gauges/module/module.h"
#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "platform/os.h"
#include "platform/sys/process.h"

namespace bench_module {

// A new empty folder under the system's temporary folder.
inline std::filesystem::path make_temporary_root(const std::string& name) {
  std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
  return ::mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern) : std::filesystem::temp_directory_path();
}

struct LinkedModule {
  explicit LinkedModule(const std::string& name)
      : session(name + "-" + std::to_string(::getpid()) + "-"),
        root(make_temporary_root(name)),
        process(session, root),
        os{.sys = &process},
        m{os, host} {
    linked = pellwick::fmc_link_open_all(m) && pellwick::fmc_link_init_blocks(m);
    if (linked) pellwick::fmc_link_init_feed_records(m.fmc_link.feed);
  }
  ~LinkedModule() {
    m.fmc_blocks = fmlink::GaugeBlocks{};
    fmlink::remove_blocks(session);
    std::error_code ignored;
    if (root != std::filesystem::temp_directory_path()) std::filesystem::remove_all(root, ignored);
  }
  LinkedModule(const LinkedModule&) = delete;
  LinkedModule& operator=(const LinkedModule&) = delete;

  std::string session;
  std::filesystem::path root;
  platform::HeadlessProcess process;
  platform::Os os;
  pellwick::testing::HostVariablesPanel host;
  pellwick::Module m;
  bool linked = false;
};

inline constexpr float kLegStart = 40.0f, kLegSpacing = 0.5f;  // 99 points 30 NM apart, due north

// The 99-point route due north in the flight-plan block, point 50 active, LNAV engaged.
inline void enter_north_route(pellwick::Module& m) {
  auto& plan = m.fmc_blocks.as<fmlink::FM_Flight_Plan>();
  plan.dept_lat = kLegStart - kLegSpacing, plan.dept_lon = 0;
  for (int i = 0; i < 99; ++i) {
    plan.wpt[i].lat = kLegStart + kLegSpacing * static_cast<float>(i);
    plan.wpt[i].lon = 0.01f * static_cast<float>(i % 2);
    plan.wpt[i].direct = 0;
  }
  plan.num_wpt = 98;
  plan.current_point = m.fmc_blocks.as<fmlink::FM_Change>().current_point = 50;
  m.fmc_blocks.as<fmlink::FM_Panel>().lnav = fmlink::kModeEngaged;
}

}  // namespace bench_module
