#pragma once
// The flight management computer program's one state object. Each subsystem keeps its
// values in its own state struct; procedures take the Fmc first and reach what they need.

#include <filesystem>

#include "fmc/core/core_state.h"
#include "fmc/extras/extras_state.h"
#include "fmc/model/plan/lateral_state.h"
#include "fmc/model/plan/perf_state.h"
#include "fmc/model/plan/route_state.h"
#include "fmc/navdb/nav_database.h"
#include "platform/os.h"

namespace lunavex {

struct Fmc {
  // Made with the CDU shell's entry points installed (fmc.cpp), so that every layer below the
  // shell can redraw and find the pages.
  Fmc(platform::Os& os_, std::filesystem::path app_folder_);
  Fmc(const Fmc&) = delete;
  Fmc& operator=(const Fmc&) = delete;

  platform::Os& os;
  // The program's own folder: its configuration, Data, Images, Help and Saved Plans lie here.
  std::filesystem::path app_folder;

  NavDatabase navdb;    // navigation database
  CoreState core;       // start-up, link, cycle, screen, pages, input, windows
  RouteState route;     // flight plan and route
  LateralState lateral; // lateral navigation
  PerfState perf;       // performance and vertical navigation
  ExtrasState extras;   // menus, settings, tutorials
};

}  // namespace lunavex
