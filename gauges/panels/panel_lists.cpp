// The panels' element chains and mouse lists, built from the artwork table.
#include "gauges/panels/panel_lists.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gauges/panels/artwork.h"
#include "gauges/panels/lit_overlays.h"
#include "gauges/panels/window_clicks.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick {

namespace fsapi = platform::fsapi;

namespace {

fsapi::MouseFunction click_of(artwork::Action a) {
  using A = artwork::Action;
  switch (a) {
    case A::MpbkOverheadOpen: return &on_click<&mpbk_overhead_open_click>;
    case A::MpbkPedestalOpen: return &on_click<&mpbk_pedestal_open_click>;
    case A::MpbkEcamToggle: return &on_click<&mpbk_ecam_window_toggle_click>;
    case A::MpbkWindow24Toggle: return &on_click<&mpbk_window24_toggle_click>;
    case A::Window25Toggle: return &on_click<&mpbk_window25_toggle_click>;
    case A::OhbkClose: return &on_click<&ohbk_close_click>;
    case A::CpbkClose: return &on_click<&cpbk_close_click>;
    case A::CpbkAftPedestal: return &on_click<&cpbk_aft_pedestal_click>;
    case A::CpbkOffset0888: return &on_click<&cpbk_offset_0888_click>;
    case A::ApbkClose: return &on_click<&apbk_close_click>;
    case A::ApbkCentrePedestal: return &on_click<&apbk_centre_pedestal_click>;
    case A::EcamClose: return &on_click<&ecam_close_click>;
    case A::PfdZoom: return &on_click<&pfd_zoom_click>;
    case A::NdZoom: return &on_click<&nd_zoom_click>;
    case A::EwdZoom: return &on_click<&ewd_zoom_click>;
    case A::EwdzClose: return &on_click<&ewdz_close_click>;
    case A::SdZoom: return &on_click<&sd_zoom_click>;
    case A::SdzClose: return &on_click<&sdz_close_click>;
  }
  return nullptr;
}

fsapi::MouseRect record(std::int32_t type, int x = 0, int y = 0, int width = 0, int height = 0) {
  fsapi::MouseRect r;
  r.type = type;
  r.x = x, r.y = y, r.width = width, r.height = height;
  return r;
}

// The records of one entry of the table: a click area, or a group's parent (with a tooltip
// record when it has a text) or end.
void add_records(std::vector<fsapi::MouseRect>& list, const artwork::AreaSpec& a) {
  using Kind = artwork::AreaSpec::Kind;
  switch (a.kind) {
    case Kind::Area: {
      fsapi::MouseRect r = record(fsapi::mouse_type::click_area, a.x, a.y, a.width, a.height);
      r.cursor = a.cursor;
      r.flags = a.flags;
      r.function = click_of(a.action);
      list.push_back(r);
      break;
    }
    case Kind::Group: {
      fsapi::MouseRect r = record(fsapi::mouse_type::parent, a.x, a.y, a.width, a.height);
      r.help_id = a.help_id;
      list.push_back(r);
      if (!a.tooltip.empty()) {
        fsapi::MouseRect t = record(fsapi::mouse_type::tooltip);
        t.tooltip = a.tooltip.data();  // the table's texts are zero-terminated literals
        list.push_back(t);
      }
      break;
    }
    case Kind::EndGroup: list.push_back(record(fsapi::mouse_type::end_parent)); break;
  }
}

struct GaugeLists {
  std::vector<fsapi::ElementHeader> chain;  // never resized once linked
  std::vector<fsapi::ElementHeader*> list;  // the first element, null
  std::vector<fsapi::MouseRect> mouse;
};

std::map<std::string, GaugeLists, std::less<>> build() {
  std::map<std::string, GaugeLists, std::less<>> out;
  for (const artwork::GaugeArt& art : artwork::gauges()) {
    GaugeLists& g = out[std::string(art.gauge)];
    g.chain.resize(art.chain.size());
    for (std::size_t i = 0; i < art.chain.size(); ++i) {
      const artwork::ElementSpec& spec = art.chain[i];
      fsapi::ElementHeader& e = g.chain[i];
      e.kind = spec.role == artwork::Role::OverlayIcon ? fsapi::element_kind::icon : fsapi::element_kind::static_image;
      e.resource_id = spec.image;
      e.x = spec.x;
      e.y = spec.y;
      e.image_flags = spec.flags;
      if (spec.role == artwork::Role::OverlayIcon) e.callback = &lit_overlay_icon_callback;
      if (i + 1 < art.chain.size()) e.first_child = &g.chain[i + 1];
    }
    if (!g.chain.empty()) g.list = {&g.chain.front(), nullptr};
    // Every list opens with a parent of an empty box, even one without a click area yet.
    g.mouse.push_back(record(fsapi::mouse_type::parent));
    for (const artwork::AreaSpec& a : art.areas) add_records(g.mouse, a);
    g.mouse.push_back(record(fsapi::mouse_type::end_parent));
    g.mouse.push_back(record(fsapi::mouse_type::end_list));
  }
  return out;
}

// The lists live as long as the module's code: the simulator keeps pointers into them.
std::map<std::string, GaugeLists, std::less<>>& lists() {
  static auto all = build();
  return all;
}

}  // namespace

fsapi::ElementHeader* const* panel_elements(std::string_view gauge) {
  auto& all = lists();
  const auto it = all.find(gauge);
  return it == all.end() || it->second.list.empty() ? nullptr : it->second.list.data();
}

const fsapi::MouseRect* panel_mouse(std::string_view gauge) {
  auto& all = lists();
  const auto it = all.find(gauge);
  return it == all.end() || it->second.mouse.empty() ? nullptr : it->second.mouse.data();
}

}  // namespace pellwick
