// The panels' element chains and mouse lists, built from the artwork table.
#include "gauges/panels/panel_lists.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gauges/panels/aplt.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/indicators.h"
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
    case A::ApltSpeedDec: return &on_click<&aplt_speed_dec_click>;
    case A::ApltSpeedInc: return &on_click<&aplt_speed_inc_click>;
    case A::ApltSpeedKnob: return &on_click<&aplt_speed_knob_click>;
    case A::ApltHeadingDec: return &on_click<&aplt_heading_dec_click>;
    case A::ApltHeadingInc: return &on_click<&aplt_heading_inc_click>;
    case A::ApltHeadingKnob: return &on_click<&aplt_heading_knob_click>;
    case A::ApltAltitudeDec: return &on_click<&aplt_altitude_dec_click>;
    case A::ApltAltitudeInc: return &on_click<&aplt_altitude_inc_click>;
    case A::ApltAltitudeKnob: return &on_click<&aplt_altitude_knob_click>;
    case A::ApltVsDec: return &on_click<&aplt_vs_dec_click>;
    case A::ApltVsInc: return &on_click<&aplt_vs_inc_click>;
    case A::ApltVsKnob: return &on_click<&aplt_vs_knob_click>;
    case A::ApltAp1: return &on_click<&aplt_ap1_button_click>;
    case A::ApltAp2: return &on_click<&aplt_ap2_button_click>;
    case A::ApltAthr: return &on_click<&aplt_athr_button_click>;
    case A::ApltLoc: return &on_click<&aplt_loc_button_click>;
    case A::ApltAppr: return &on_click<&aplt_appr_button_click>;
    case A::ApltExped: return &on_click<&aplt_exped_button_click>;
    case A::ApltSpdMach: return &on_click<&aplt_spd_mach_button_click>;
  }
  return nullptr;
}

// The element callback of a role; null for an element without one.
fsapi::ElementCallback callback_of(artwork::Role r) {
  using R = artwork::Role;
  switch (r) {
    case R::Picture:
    case R::Reserved:
    case R::FixedIcon: return nullptr;
    case R::OverlayIcon: return &lit_overlay_icon_callback;
    case R::ApltSpeedWindow: return &aplt_speed_window_callback;
    case R::ApltHeadingWindow: return &aplt_heading_window_callback;
    case R::ApltAltitudeWindow: return &aplt_altitude_window_callback;
    case R::ApltVsWindow: return &aplt_vs_window_callback;
    case R::ApltSpeedDot: return &aplt_speed_dot_callback;
    case R::ApltHeadingDot: return &aplt_heading_dot_callback;
    case R::ApltAltitudeDot: return &aplt_altitude_dot_callback;
    case R::ApltLocLight: return &aplt_loc_light_callback;
    case R::ApltApprLight: return &aplt_appr_light_callback;
    case R::ApltExpedLight: return &aplt_exped_light_callback;
    case R::ApltAp1Light: return &aplt_ap1_light_callback;
    case R::ApltAp2Light: return &aplt_ap2_light_callback;
    case R::ApltAthrLight: return &aplt_athr_light_callback;
  }
  return nullptr;
}

// The element kind of a chain entry: a readout is a string, a picture or reserved place a
// static image, everything else an icon.
std::int32_t kind_of(const artwork::ElementSpec& spec) {
  if (spec.readout()) return fsapi::element_kind::string;
  if (spec.role == artwork::Role::Picture || spec.role == artwork::Role::Reserved) return fsapi::element_kind::static_image;
  return fsapi::element_kind::icon;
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
  std::vector<std::vector<char>> texts;     // the readouts' text buffers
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
      e.kind = kind_of(spec);
      e.resource_id = spec.image;
      e.x = spec.x;
      e.y = spec.y;
      e.image_flags = spec.flags;
      e.callback = callback_of(spec.role);
      if (spec.readout()) {
        // A buffer of its characters and the terminating zero; its heap block never moves.
        g.texts.emplace_back(static_cast<std::size_t>(spec.chars) + 1, '\0');
        e.text = g.texts.back().data();
        e.chars = spec.chars;
        e.width = spec.width;
        e.height = spec.height;
        e.font = readout::font;
        e.font_weight = readout::font_weight;
        e.colour = readout::colour(spec.colour.r, spec.colour.g, spec.colour.b);
      }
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
