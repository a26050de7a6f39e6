// The thrust levers.
#include "gauges/panels/thrt.h"

#include <algorithm>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/lit_overlays.h"
#include "gauges/panels/toga.h"
#include "platform/fsapi/fsapi.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace fsapi = platform::fsapi;

namespace {

namespace var {
constexpr std::int32_t lever1 = 0x80, lever2 = 0xA3;
}
namespace event {
constexpr std::int32_t lever1 = 0x1011C, lever2 = 0x1011D;
}

constexpr std::int32_t kAreaHeight = 388;
constexpr std::int32_t kTravel = 20479;  // full reverse to full forward
constexpr std::int32_t kReverse = 4096;  // the part of the travel below idle

// The chain's places of the levers' pictures: lever 1 forward and reverse, lever 2 forward and
// reverse, right after the background.
constexpr int kLever1Forward = 2, kLever1Reverse = 3, kLever2Forward = 4, kLever2Reverse = 5;

std::int32_t lever_point(const fsapi::MousePoint* point) { return point != nullptr ? point->y : 0; }

double slider_value(std::int32_t id) {
  const Module* m = current_module();
  if (m == nullptr) return 0;
  return std::max(0, runtime::truncate_to_int32(m->panel.variable(id)));
}

// Shows the forward picture or the reverse one by the lever's variable.
void show_lever(const Module& m, fsapi::GaugeHeader* gauge, std::int32_t id, int forward, int reverse) {
  fsapi::ElementHeader* ahead = chain_element(gauge, forward);
  fsapi::ElementHeader* back = chain_element(gauge, reverse);
  if (ahead == nullptr || back == nullptr) return;
  const bool in_reverse = m.panel.variable(id) < 0;
  constexpr std::uint32_t hidden = fsapi::image_flag::hidden;
  ahead->image_flags = in_reverse ? ahead->image_flags | hidden : ahead->image_flags & ~hidden;
  back->image_flags = in_reverse ? back->image_flags & ~hidden : back->image_flags | hidden;
}

}  // namespace

std::int32_t thrt_lever_value(std::int32_t y) {
  // Whole numbers first, then a fraction of the area, cut toward zero, as the lever's table runs.
  const long long n = static_cast<long long>(kAreaHeight - static_cast<long long>(y)) * kTravel;
  const double scaled = static_cast<double>(n) * (1.0 / kAreaHeight);
  const std::int32_t cut = runtime::truncate_to_int32(scaled);
  return std::clamp(cut, 0, kTravel) - kReverse;
}

namespace {
// The levers sent to `value`; at the top of their travel they stand in the TO/GA detent.
void send_levers(Module& m, std::int32_t value, bool first, bool second) {
  if (first) m.panel.send_key_event(event::lever1, value);
  if (second) m.panel.send_key_event(event::lever2, value);
  if (value >= kTravel - kReverse) toga_lever_in_detent(m);
}
}  // namespace

void thrt_lever1_drag(Module& m, std::int32_t y) { send_levers(m, thrt_lever_value(y), true, false); }
void thrt_lever2_drag(Module& m, std::int32_t y) { send_levers(m, thrt_lever_value(y), false, true); }
void thrt_both_drag(Module& m, std::int32_t y) { send_levers(m, thrt_lever_value(y), true, true); }

std::int32_t thrt_lever1_mouse(const fsapi::MousePoint* point, std::uint32_t /*flags*/) {
  if (Module* m = current_module()) thrt_lever1_drag(*m, lever_point(point));
  return 0;
}
std::int32_t thrt_lever2_mouse(const fsapi::MousePoint* point, std::uint32_t /*flags*/) {
  if (Module* m = current_module()) thrt_lever2_drag(*m, lever_point(point));
  return 0;
}
std::int32_t thrt_both_mouse(const fsapi::MousePoint* point, std::uint32_t /*flags*/) {
  if (Module* m = current_module()) thrt_both_drag(*m, lever_point(point));
  return 0;
}

double thrt_lever1_callback(fsapi::ElementHeader* /*element*/) { return slider_value(var::lever1); }
double thrt_lever2_callback(fsapi::ElementHeader* /*element*/) { return slider_value(var::lever2); }

void thrt_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  if (service != fsapi::service::pre_update) return;
  const Module* m = current_module();
  if (m == nullptr) return;
  show_lever(*m, gauge, var::lever1, kLever1Forward, kLever1Reverse);
  show_lever(*m, gauge, var::lever2, kLever2Forward, kLever2Reverse);
}

}  // namespace pellwick
