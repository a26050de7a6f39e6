#include "gauges/displays/display_gauges.h"

#include <array>
#include <new>

#include "gauges/displays/display_state.h"
#include "gauges/displays/ewd/ewd_display.h"
#include "gauges/displays/pfd/efis_display.h"
#include "gauges/displays/sd/sd_display.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "platform/draw/dc.h"
#include "platform/fsapi/fsapi.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

namespace fsapi = platform::fsapi;
namespace svc = fsapi::service;
using displays::EfisDisplay;
using displays::NdDisplay;
using displays::EwdDisplay;
using displays::SdDisplay;

constexpr std::int32_t kVarTick = 0x01;
// The top element's flag that the engine, system and zoomed ND gauges clear at post-update.
constexpr std::uint32_t kTopFlagBit31 = 0x80000000u;

// ---- element trees ------------------------------------------------------------------------

struct Tree {
  std::string_view gauge;
  std::int32_t top_image, child_image;
  int child_x, child_y;
};
constexpr std::array<Tree, 8> kTrees = {{
    {"PFD", 1020, 1020, 0, 0},
    {"PFDZ", 1020, 1020, 0, 0},
    {"ND", 1030, 1030, 0, 0},
    {"NDZ", 1030, 1030, 0, 0},
    {"EWD", 1050, 1050, 0, 0},
    // The zoom window's face is larger: the display sits in its middle.
    {"EWDZ", 1040, 1050, 4, 5},
    {"SD", 1050, 1050, 0, 0},
    {"SDZ", 1050, 1050, 0, 0},
}};

struct TreeElements {
  fsapi::ElementHeader top, child;
  fsapi::ElementHeader* list[2] = {nullptr, nullptr};
};

// The simulator fills the elements' device contexts: they live as long as the module's code.
std::array<TreeElements, kTrees.size()>& tree_elements() {
  static std::array<TreeElements, kTrees.size()> all{};
  static const bool linked = [] {
    for (std::size_t i = 0; i < kTrees.size(); ++i) {
      TreeElements& t = all[i];
      t.top.kind = fsapi::element_kind::static_image;
      t.top.resource_id = kTrees[i].top_image;
      t.top.first_child = &t.child;
      t.child.kind = fsapi::element_kind::static_image;
      t.child.resource_id = kTrees[i].child_image;
      t.child.x = kTrees[i].child_x;
      t.child.y = kTrees[i].child_y;
      t.list[0] = &t.top;
    }
    return true;
  }();
  (void)linked;
  return all;
}

fsapi::ElementHeader* top_of(fsapi::GaugeHeader* gauge) {
  return gauge != nullptr && gauge->elements != nullptr ? gauge->elements[0] : nullptr;
}
fsapi::ElementHeader* child_of(fsapi::GaugeHeader* gauge) {
  fsapi::ElementHeader* top = top_of(gauge);
  return top != nullptr ? top->first_child : nullptr;
}
platform::draw::Dc* dc_of(fsapi::ElementHeader* element) {
  return element != nullptr ? static_cast<platform::draw::Dc*>(element->dc) : nullptr;
}

// The tick, whole and NaN-safe; remainders keep its sign.
std::int32_t tick(Module& m) { return runtime::truncate_to_int32(m.panel.variable(kVarTick)); }

void clear_top_flag(fsapi::GaugeHeader* gauge) {
  if (fsapi::ElementHeader* top = top_of(gauge)) top->image_flags &= ~kTopFlagBit31;
}

// ---- objects ------------------------------------------------------------------------------

// Made on the child element (an old one freed first).
template <class Display>
void create_efis(Module& m, std::unique_ptr<Display>& slot, fsapi::GaugeHeader* gauge) {
  slot.reset();
  fsapi::ElementHeader* child = child_of(gauge);
  if (child == nullptr) return;
  slot.reset(new (std::nothrow) Display(m, child));
}

// Made from the child element by `make` (an old one released first), then prepared on the
// device context the child holds now.
template <class Display, class Make>
void create_canvas(std::unique_ptr<Display>& slot, fsapi::GaugeHeader* gauge, Make make) {
  if (slot) {
    slot->release(dc_of(slot->element()));
    slot.reset();
  }
  fsapi::ElementHeader* child = child_of(gauge);
  if (child == nullptr) return;
  slot.reset(make(child));
  if (!slot) return;
  if (platform::draw::Dc* dc = dc_of(child)) slot->prepare(*dc);
}

template <class Display>
void release_canvas(std::unique_ptr<Display>& slot) {
  if (!slot) return;
  slot->release(dc_of(slot->element()));
  slot.reset();
}

// ---- draw entries -------------------------------------------------------------------------

void pfd_gauge_draw(Module& m, EfisDisplay& pfd, fsapi::ElementHeader* child) {
  pfd.brightness = m.state.PFDLights;
  pfd.off = !m.state.DCEssBus || m.state.PFDZoomed;
  pfd.pfd_render(dc_of(child));
}

void pfdz_gauge_draw(Module& m, EfisDisplay& pfdz, fsapi::ElementHeader* child) {
  if (!m.state.PFDZoomed) return;
  pfdz.brightness = m.state.PFDLights;
  pfdz.off = !m.state.DCEssBus;
  pfdz.pfd_render(dc_of(child));
}

void ndz_gauge_draw(Module& m, NdDisplay& ndz, fsapi::ElementHeader* child) {
  if (!m.state.NDZoomed) return;
  ndz.brightness = m.state.NDLights;
  ndz.off = !m.state.DCEssBus;
  ndz.nd_render(dc_of(child));
}

void ewdz_gauge_draw(Module& m, EwdDisplay& ewdz, fsapi::ElementHeader* child) {
  if (!m.state.EWDZoomed) return;
  ewdz.set_brightness(m.state.EWDLights);
  ewdz.canvas_draw_frame(child);
}

// While the zoom window is open the main SD is cleared at each of its refreshes.
void sd_gauge_draw(Module& m, SdDisplay& sd, fsapi::ElementHeader* child) {
  if (!m.state.SDZoomed) {
    sd.page = m.state.sd_Mode;
    sd.set_brightness(m.state.SDLights);
    sd.canvas_draw_frame(child);
  } else if (sd.brightness() != 0) {
    sd.set_brightness(0);
    sd.canvas_draw_frame(child);
  }
}

void sdz_gauge_draw(Module& m, SdDisplay& sdz, fsapi::ElementHeader* child) {
  if (!m.state.SDZoomed) return;
  sdz.page = m.state.sd_Mode;
  sdz.set_brightness(m.state.SDLights);
  sdz.canvas_draw_frame(child);
}

// ---- the zoomed flight displays -----------------------------------------------------------

template <class Display>
struct EfisZoomGauge {
  std::unique_ptr<Display> DisplayState::*slot;
  std::int32_t StateStore::*lights;
  bool StateStore::*zoomed;  // set and cleared as the gauge's window opens and closes
  void (*draw)(Module&, Display&, fsapi::ElementHeader*);
  bool clears_top_flag;      // at post-update (the ND's)
};

constexpr EfisZoomGauge<EfisDisplay> kPfdz{&DisplayState::pfdz, &StateStore::PFDLights, &StateStore::PFDZoomed,
                                           &pfdz_gauge_draw, false};
constexpr EfisZoomGauge<NdDisplay> kNdz{&DisplayState::ndz, &StateStore::NDLights, &StateStore::NDZoomed,
                                        &ndz_gauge_draw, true};

// Brightness and off state are copied at every pre-draw. The display draws on even ticks, at
// the post-update, so its picture is that of its last even tick whenever it is looked at, even
// by a host that sends the pre-draw only then (it comes right after the post-update).
template <class Display>
void efis_zoom_gauge(const EfisZoomGauge<Display>& g, fsapi::GaugeHeader* gauge, std::int32_t service) {
  Module* m = current_module();
  if (m == nullptr) return;
  std::unique_ptr<Display>& object = m->displays.*g.slot;
  if (service == svc::post_install) return create_efis(*m, object, gauge);
  if (!object) return;
  switch (service) {
    case svc::post_update:
      if (g.clears_top_flag) clear_top_flag(gauge);
      if (tick(*m) % 2 == 0) {
        object->brightness = m->state.*g.lights;
        object->off = !m->state.DCEssBus;
        g.draw(*m, *object, child_of(gauge));
      }
      break;
    case svc::pre_draw:
      object->brightness = m->state.*g.lights;
      object->off = !m->state.DCEssBus;
      break;
    case svc::pre_kill: object.reset(); break;
    case svc::window_opened: m->state.*g.zoomed = true; break;
    case svc::window_closed: m->state.*g.zoomed = false; break;
    default: break;
  }
}

// ---- the canvas gauges ---------------------------------------------------------------------

// What tells the four canvas gauges apart.
template <class Display>
struct CanvasGauge {
  std::unique_ptr<Display> DisplayState::*slot;
  bool zoom;                  // the display's zoom flag
  std::int32_t StateStore::*lights;
  int remainder;              // draws when the tick mod 4 is this
  void (*draw)(Module&, Display&, fsapi::ElementHeader*);
  bool StateStore::*zoomed;   // the zoom gauges' flag, set and cleared by their window; null
};

void ewd_draw(Module& /*m*/, EwdDisplay& ewd, fsapi::ElementHeader* child) { ewd.canvas_draw_frame(child); }

EwdDisplay* make(Module& m, fsapi::ElementHeader* child, bool zoom, EwdDisplay* /*kind*/) {
  return new (std::nothrow) EwdDisplay(m, child, zoom);
}
SdDisplay* make(Module& m, fsapi::ElementHeader* child, bool zoom, SdDisplay* /*kind*/) {
  SdDisplay* sd = new (std::nothrow) SdDisplay(m, child, zoom);
  if (sd != nullptr) sd->page = m.state.sd_Mode;
  return sd;
}

constexpr CanvasGauge<EwdDisplay> kEwd{&DisplayState::ewd, false, &StateStore::EWDLights, 1, &ewd_draw, nullptr};
constexpr CanvasGauge<EwdDisplay> kEwdz{&DisplayState::ewdz, true, &StateStore::EWDLights, 1, &ewdz_gauge_draw,
                                        &StateStore::EWDZoomed};
constexpr CanvasGauge<SdDisplay> kSd{&DisplayState::sd, false, &StateStore::SDLights, 2, &sd_gauge_draw, nullptr};
constexpr CanvasGauge<SdDisplay> kSdz{&DisplayState::sdz, true, &StateStore::SDLights, 2, &sdz_gauge_draw,
                                      &StateStore::SDZoomed};

// Post-install makes and prepares the object (an old one released first); without it every
// other service is ignored. Post-update clears bit 31 and, on the gauge's tick, copies the
// brightness and draws into the element's context, which keeps the drawing; pre-draw copies the
// brightness and has the context draw what it kept. So the picture is that of the gauge's last
// tick whenever it is looked at, and a host that sends the pre-draw only then pays for no
// drawing in between. Pre-kill draws what was kept, then releases and frees the object.
template <class Display>
void canvas_gauge(const CanvasGauge<Display>& g, fsapi::GaugeHeader* gauge, std::int32_t service) {
  Module* m = current_module();
  if (m == nullptr) return;
  std::unique_ptr<Display>& object = m->displays.*g.slot;
  if (service == svc::post_install) {
    create_canvas(object, gauge, [&](fsapi::ElementHeader* child) {
      return make(*m, child, g.zoom, static_cast<Display*>(nullptr));
    });
    return;
  }
  if (!object) return;
  switch (service) {
    case svc::post_update:
      clear_top_flag(gauge);
      if (tick(*m) % 4 == g.remainder) {
        object->set_brightness(m->state.*g.lights);
        platform::draw::Dc* dc = dc_of(child_of(gauge));
        if (dc != nullptr) dc->keep_drawing(true);
        g.draw(*m, *object, child_of(gauge));
        if (dc != nullptr) dc->keep_drawing(false);
      }
      break;
    case svc::pre_draw:
      object->set_brightness(m->state.*g.lights);
      if (platform::draw::Dc* dc = dc_of(child_of(gauge))) dc->draw_kept();
      break;
    case svc::pre_kill:
      if (platform::draw::Dc* dc = dc_of(child_of(gauge))) dc->draw_kept();
      release_canvas(object);
      break;
    case svc::window_opened:
      if (g.zoomed != nullptr) m->state.*g.zoomed = true;
      break;
    case svc::window_closed:
      if (g.zoomed != nullptr) m->state.*g.zoomed = false;
      break;
    default: break;
  }
}

}  // namespace

DisplayState::DisplayState() = default;

DisplayState::~DisplayState() {
  release_canvas(ewd);
  release_canvas(ewdz);
  release_canvas(sd);
  release_canvas(sdz);
}

fsapi::ElementHeader* const* display_elements(std::string_view gauge) {
  auto& all = tree_elements();
  for (std::size_t i = 0; i < kTrees.size(); ++i)
    if (kTrees[i].gauge == gauge) return all[i].list;
  return nullptr;
}

// ---- the callbacks ------------------------------------------------------------------------

void pfd_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  Module* m = current_module();
  if (m == nullptr) return;
  std::unique_ptr<EfisDisplay>& pfd = m->displays.pfd;
  if (service == svc::post_install) return create_efis(*m, pfd, gauge);
  if (!pfd) return;
  if (service == svc::pre_draw) pfd_gauge_draw(*m, *pfd, child_of(gauge));
  if (service == svc::pre_kill) pfd.reset();
}

void pfdz_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  efis_zoom_gauge(kPfdz, gauge, service);
}

void nd_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  Module* m = current_module();
  if (m == nullptr) return;
  std::unique_ptr<NdDisplay>& nd = m->displays.nd;
  if (service == svc::post_install) return create_efis(*m, nd, gauge);
  if (!nd) return;
  if (service == svc::post_update) {
    // The traffic calls are raised as the traffic layer is drawn. A frame the host leaves the
    // ND undrawn in (a headless run drawing on demand) raises them here, as drawing would.
    const bool shows_traffic =
        m->state.DCEssBus && !m->state.NDZoomed && nd->nd_draws_its_mode() && dc_of(child_of(gauge)) != nullptr;
    if (!nd->drawn_since_update && shows_traffic) nd->nd_traffic_calls();
    nd->drawn_since_update = false;
  }
  if (service == svc::pre_draw) {
    nd->brightness = m->state.NDLights;
    nd->off = !m->state.DCEssBus || m->state.NDZoomed;
    nd->nd_render(dc_of(child_of(gauge)));
  }
  if (service == svc::pre_kill) nd.reset();
}

void ndz_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  efis_zoom_gauge(kNdz, gauge, service);
}

void ewd_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  canvas_gauge(kEwd, gauge, service);
}
void ewdz_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  canvas_gauge(kEwdz, gauge, service);
}
void sd_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  canvas_gauge(kSd, gauge, service);
}
void sdz_gauge_callback(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t /*extra*/) {
  canvas_gauge(kSdz, gauge, service);
}

}  // namespace pellwick
