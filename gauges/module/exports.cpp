// The module's two exported tables, built from the gauge table.
#include "gauges/module/exports.h"

#include <array>
#include <cstdint>
#include <vector>

#include "gauges/module/gauge_table.h"
#include "gauges/frame/panel_services.h"
#include "gauges/frame/placeholder_art.h"
#include "gauges/frame/sounds.h"
#include "gauges/panels/art_pack.h"
#include "gauges/panels/embedded_art.h"
#include "platform/fsapi/fsapi.h"

namespace fsapi = platform::fsapi;

extern "C" {
// Entry 0x0F receives the simulator's panel-service table before the first callback.
__attribute__((visibility("default"))) fsapi::ImportEntry ImportTable[] = {
    {fsapi::kPanelServiceEntry, nullptr}, {0, nullptr}};
}

namespace pellwick {

namespace {

constexpr std::int32_t kModuleId = 0x13;
constexpr std::uint32_t kModuleVersion = 0x900;

ServicePanelCalls g_panel_calls{&ImportTable[0].pointer};

// The seven standard element routines of every gauge forward to the simulator's own.
template <int Slot>
void forward_element_routine(fsapi::GaugeHeader* gauge) {
  const fsapi::PanelServiceTable* table = g_panel_calls.table();
  if (table == nullptr) return;
  if (auto routine = table->get<fsapi::ElementRoutine>(Slot)) routine(gauge);
}

void module_routine() {}

// A gauge without artwork of its own yet shows a placeholder background of its width,
// numbered by row.
std::int32_t placeholder_id(std::size_t row) { return 5000 + static_cast<std::int32_t>(row); }

struct Tables {
  std::array<fsapi::GaugeHeader, kGaugeCount> headers{};
  std::array<fsapi::GaugeHeader*, kGaugeCount + 1> header_list{};
  std::array<fsapi::ElementHeader, kGaugeCount> placeholders{};
  std::array<std::array<fsapi::ElementHeader*, 2>, kGaugeCount> placeholder_lists{};
  std::vector<std::vector<std::uint8_t>> pictures;
  std::vector<fsapi::ResourceEntry> resources;
  fsapi::Linkage linkage;

  Tables() {
    const auto& rows = gauge_table();
    pictures.reserve(kGaugeCount);
    // The panels' pictures, drawn at build time and carried in the module.
    resources = read_art_pack(embedded_art_pack());
    // The sounds, made at build time and carried in the module as WAVE resources.
    for (const fsapi::ResourceEntry* r = embedded_sound_resources(); r->id != 0; ++r) resources.push_back(*r);
    for (std::size_t i = 0; i < kGaugeCount; ++i) {
      const GaugeRow& row = rows[i];
      fsapi::GaugeHeader& h = headers[i];
      h.version = fsapi::kGaugeHeaderVersion;
      h.name = row.name.data();  // the rows' names are zero-terminated literals
      h.query = &forward_element_routine<fsapi::slot::element_query>;
      h.install = &forward_element_routine<fsapi::slot::element_install>;
      h.initialise = &forward_element_routine<fsapi::slot::element_initialise>;
      h.update = &forward_element_routine<fsapi::slot::element_update>;
      h.generate = &forward_element_routine<fsapi::slot::element_generate>;
      h.draw = &forward_element_routine<fsapi::slot::element_draw>;
      h.kill = &forward_element_routine<fsapi::slot::element_kill>;
      h.width = row.width;
      h.mouse = row.mouse;
      h.callback = row.callback;
      h.elements = row.elements;
      if (h.elements == nullptr) {
        const std::int32_t id = placeholder_id(i);
        pictures.push_back(placeholder_bitmap(row.name, row.width, placeholder_height(row.name)));
        resources.push_back({id, fsapi::resource_kind::bitmap, pictures.back().data(), pictures.back().size()});
        placeholders[i].kind = fsapi::element_kind::static_image;
        placeholders[i].resource_id = id;
        placeholder_lists[i] = {&placeholders[i], nullptr};
        h.elements = placeholder_lists[i].data();
      }
      header_list[i] = &h;
    }
    header_list[kGaugeCount] = nullptr;
    resources.push_back({});
    linkage = {kModuleId, &module_routine, &module_routine, 0, 0, kModuleVersion, header_list.data(),
               resources.data()};
  }
};

Tables& tables() {
  static Tables t;
  return t;
}

}  // namespace

fsapi::ImportEntry* module_import_table() { return ImportTable; }
PanelCalls& module_panel_calls() { return g_panel_calls; }

}  // namespace pellwick

extern "C" {
// Module id, routines, version, the gauge headers in table order (null-ended), the resources.
__attribute__((visibility("default"))) fsapi::Linkage Linkage = pellwick::tables().linkage;
}

namespace pellwick {
const fsapi::Linkage* module_linkage() { return &Linkage; }
}  // namespace pellwick
