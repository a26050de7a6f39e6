#pragma once
// The panels' own words that are not part of the saved panel state: they start from these
// values each time the module is loaded.

#include <cstdint>

namespace pellwick {

struct PanelWords {
  // The LS button's bar: 0 lit, -1 dark. It starts dark even when the ILS display was restored.
  std::int32_t dctl_ls_light = -1;
  // The display brightness panel's three-position selector, 0..2; only drawn.
  std::int32_t dbrt_selector = 2;
  // The GPWS test: -1 idle, 0..16 while it runs (advanced at each pre-update of its panel).
  std::int32_t dbrt_gpws_test_counter = -1;
  // The rudder trim knob's picture: 0 centre, 1 turned left, 2 turned right.
  std::int32_t aped_rudder_trim_knob = 0;
  // The overhead panels. The cross-feed valve's travel: -1 idle, 0..20 while it moves (advanced
  // at each pre-update of HYFU).
  std::int32_t hyfu_xfeed_timer = -1;
  // The cabin-pressure group's spring-loaded switch: 0 up, 1 middle, 2 down; and the updates of
  // LOVH since it was deflected, -1 idle.
  std::int32_t lovh_spring_switch = 1;
  std::int32_t lovh_spring_timer = -1;
};

}  // namespace pellwick
