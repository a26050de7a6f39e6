// The panels' gauge callbacks that follow the panel lights.
#include "gauges/panels/lit_overlays.h"

#include "gauges/module/module.h"
#include "gauges/panels/dbrt.h"
#include "gauges/panels/hyfu.h"
#include "gauges/panels/lovh.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick {

namespace fsapi = platform::fsapi;

namespace {

constexpr std::uint32_t kElement = fsapi::image_flag::hidden;
constexpr std::uint32_t kTree = fsapi::image_flag::hidden_tree;

// The overlay step of a gauge callback that acts on one service only.
void on_service(fsapi::GaugeHeader* gauge, std::int32_t service, std::int32_t wanted, int head, std::uint32_t flag) {
  if (service != wanted) return;
  if (const Module* m = current_module()) follow_panel_lights(*m, gauge, head, flag);
}

}  // namespace

fsapi::ElementHeader* chain_element(fsapi::GaugeHeader* gauge, int head) {
  if (gauge == nullptr || gauge->elements == nullptr || head < 1) return nullptr;
  fsapi::ElementHeader* e = gauge->elements[0];
  for (int i = 1; e != nullptr && i < head; ++i) e = e->first_child;
  return e;
}

void follow_panel_lights(const Module& m, fsapi::GaugeHeader* gauge, int head, std::uint32_t flag) {
  fsapi::ElementHeader* e = chain_element(gauge, head);
  if (e == nullptr) return;
  if (m.state.Panellights) {
    e->image_flags &= ~flag;
  } else {
    e->image_flags |= flag;
  }
}

void mpbk_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t /*service*/, std::uintptr_t /*extra*/) {
  if (const Module* m = current_module()) follow_panel_lights(*m, gauge, 2, kElement);
}

void background_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  on_service(gauge, service, fsapi::service::post_update, 2, kElement);
}

// The lit groups that follow the lights at the pre-update, each from its head.
void lvnl_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  on_service(gauge, service, fsapi::service::pre_update, 2, kTree);
}
void dctl_airc_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  on_service(gauge, service, fsapi::service::pre_update, 14, kTree);
}
// The display brightness panel first moves its GPWS test on.
void dbrt_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  if (service != fsapi::service::pre_update) return;
  Module* m = current_module();
  if (m == nullptr) return;
  dbrt_gpws_test_step(*m);
  follow_panel_lights(*m, gauge, 8, kTree);
}
void aplt_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  on_service(gauge, service, fsapi::service::pre_update, 20, kTree);
}
void caut_salt_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  on_service(gauge, service, fsapi::service::pre_update, 4, kTree);
}
void sasi_sadi_glvr_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  on_service(gauge, service, fsapi::service::pre_update, 3, kTree);
}
void sadi_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  on_service(gauge, service, fsapi::service::pre_update, 4, kTree);
}
void rmi_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  on_service(gauge, service, fsapi::service::pre_update, 10, kTree);
}
void clck_engs_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  on_service(gauge, service, fsapi::service::pre_update, 5, kTree);
}
void audp_elec_rloh_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  on_service(gauge, service, fsapi::service::pre_update, 13, kTree);
}
// HYFU moves its cross-feed valve on after the lit group.
void hyfu_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  if (service != fsapi::service::pre_update) return;
  Module* m = current_module();
  if (m == nullptr) return;
  follow_panel_lights(*m, gauge, 15, kTree);
  hyfu_xfeed_step(*m);
}
// LOVH first returns its spring-loaded switch.
void lovh_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  if (service != fsapi::service::pre_update) return;
  Module* m = current_module();
  if (m == nullptr) return;
  lovh_spring_step(*m);
  follow_panel_lights(*m, gauge, 29, kTree);
}
void fltc_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  on_service(gauge, service, fsapi::service::pre_update, 8, kTree);
}
void lloh_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  on_service(gauge, service, fsapi::service::pre_update, 12, kTree);
}
void adir_aped_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  on_service(gauge, service, fsapi::service::pre_update, 7, kTree);
}
void eca2_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  on_service(gauge, service, fsapi::service::pre_update, 19, kTree);
}

void ecam_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  // The lit frame hides alone (the panel's controls below it still draw); the lit group whole.
  on_service(gauge, service, fsapi::service::pre_update, 2, kElement);
  on_service(gauge, service, fsapi::service::pre_update, 20, kTree);
}

void empty_gauge_callback(fsapi::GaugeHeader* /*gauge*/, std::int32_t /*service*/, std::uintptr_t /*extra*/) {}

double lit_overlay_icon_callback(fsapi::ElementHeader* /*element*/) {
  const Module* m = current_module();
  return m != nullptr && m->state.Panellights ? 0.0 : -1.0;
}

}  // namespace pellwick
