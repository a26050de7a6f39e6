// The panels: windows, element drawing and mouse rectangles.
#include "sim/panels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/draw/graphics.h"
#include "platform/draw/system_window.h"
#include "sim/panel_config.h"

namespace simhost {

namespace fsapi = platform::fsapi;
namespace draw = platform::draw;
namespace win = platform::win;

struct Panels::ElementState {
  fsapi::ElementHeader* element = nullptr;
  std::unique_ptr<draw::Surface> surface;
  std::unique_ptr<draw::Dc> dc;
  std::optional<double> value;  // the callback's answer at the last update
  int width = 1, height = 1;    // its image's own size (the surface may be drawn larger)
  // What the module drew into the surface: the context's mark count last looked at, the
  // pixels then (kept from the module's first drawing on), and a number that grows with every
  // change of them.
  std::uint64_t marks = 0;
  std::vector<std::uint32_t> pixels;
  std::uint64_t version = 0;
};

// One element as a drawing of its gauge shows it, with what tells one drawing from the next.
struct Panels::Planned {
  ElementState* state = nullptr;
  DrawnElement d;
  const draw::Surface* picture = nullptr;  // icons: the image drawn
  double dx = 0, dy = 0;                   // sprites: the shift
  std::uint64_t version = 0;               // static images and sliders: their pixels' version
  std::uint32_t colour = 0;                // strings

  bool same_as(const Planned& o) const {
    const auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    return state == o.state && d.kind == o.d.kind && d.box == o.d.box && d.image == o.d.image &&
           same(d.value, o.d.value) && same(d.angle, o.d.angle) && d.text == o.d.text && same(dx, o.dx) &&
           same(dy, o.dy) && version == o.version && colour == o.colour && picture == o.picture;
  }
};

struct Panels::GaugeState {
  fsapi::GaugeHeader* header = nullptr;
  std::int32_t window = 0;
  platform::Rect rect;    // in the window's panel
  platform::Rect screen;  // in the window's pixels
  int width = 0, height = 0;  // its own size: the pixels its mouse rectangles count in
  double sx = 1, sy = 1;      // pixels of its drawing per pixel of its own
  std::unique_ptr<draw::Surface> surface;
  std::vector<DrawnElement> drawn;
  std::vector<Planned> plan;  // what its picture shows now
  bool painted = false;
  int paintings = 0;
};

struct Panels::WindowState {
  PanelWindowConfig config;
  bool open = false;
  std::vector<GaugeState*> gauges;
  std::unique_ptr<draw::Surface> surface;
  PanelView view;
  bool whole = true;  // every gauge goes into the surface at the next draw, and all of it is presented
  win::WindowHandle handle = 0;
  bool own_handle = false;  // a pop-up of ours (the main panel's window is simhost's)
};

namespace {

constexpr draw::Colour kWindowColour = draw::rgb(0x50, 0x58, 0x60);  // where no gauge lies

bool contains(platform::Rect r, int x, int y) { return x >= r.left && y >= r.top && x < r.right() && y < r.bottom(); }

// The needle's angle at `value` by its table, interpolated, the ends held beyond.
double needle_angle(const fsapi::ElementHeader& e, double value) {
  if (e.needle == nullptr || e.needle_points <= 0) return 0;
  const std::span<const fsapi::NeedlePoint> table(e.needle, static_cast<std::size_t>(e.needle_points));
  if (std::isnan(value) || value <= table.front().value) return table.front().angle;
  for (std::size_t i = 1; i < table.size(); ++i) {
    const auto& a = table[i - 1];
    const auto& b = table[i];
    if (value <= b.value) {
      if (b.value == a.value) return b.angle;
      return a.angle + (b.angle - a.angle) * (value - a.value) / (b.value - a.value);
    }
  }
  return table.back().angle;
}

win::PointerShape pointer_of(std::int32_t cursor) {
  switch (cursor) {
    case fsapi::cursor::up_arrow: return win::PointerShape::HandPlus;
    case fsapi::cursor::down_arrow: return win::PointerShape::HandMinus;
    case fsapi::cursor::hand: return win::PointerShape::Hand;
    default: return win::PointerShape::Arrow;
  }
}

double source_value(const fsapi::ElementHeader& e, int i) {
  const auto& s = e.source[i];
  if (s.id == 0) return 0;
  return s.type == fsapi::variable_type::integer ? static_cast<double>(s.value.integer) : s.value.number;
}

}  // namespace

bool load_panels(Panels& panels, const std::filesystem::path& module_file, std::string& error,
                 std::vector<std::string>& warnings) {
  const auto config = read_panel_config(module_file.parent_path() / kPanelFile, error);
  if (!config) return false;
  panels.load(*config, warnings);
  return true;
}

Panels::Panels(GaugeHost& host, win::System* system) : host_(host), system_(system) { host_.set_panels(this); }

void Panels::module_unloading() {
  for (auto& [header, state] : elements_) state->element->dc = nullptr;
}

Panels::~Panels() {
  stop_holding();
  host_.set_panels(nullptr);
  if (system_ != nullptr) {
    for (auto& w : windows_)
      if (w->own_handle && w->handle != 0) system_->destroy_window(w->handle);
  }
  // A module still loaded may keep pointers to the elements' contexts: take them back.
  if (host_.loaded())
    for (auto& [header, state] : elements_) state->element->dc = nullptr;
}

namespace {

// The module's pictures decoded once a process: every panel set made for the same bytes (each
// test's panels, a reload of the module) shares them, as decoding is most of what making the
// panels costs. Keyed by the bytes themselves, so a library loaded again at the same address
// with other pictures is never served old ones; past a bound the cache starts afresh.
std::shared_ptr<const draw::Surface> decoded_bitmap(const fsapi::ResourceEntry& r) {
  static std::mutex lock;
  static std::unordered_map<std::string, std::shared_ptr<const draw::Surface>> cache;
  static std::size_t pixels = 0;
  constexpr std::size_t kMostPixels = 64u << 20;
  std::string key(reinterpret_cast<const char*>(r.data), r.size);
  const std::lock_guard hold(lock);
  if (const auto it = cache.find(key); it != cache.end()) return it->second;
  auto picture = std::make_shared<const draw::Surface>(
      draw::Surface::decode_bitmap({r.data, r.size}, "bitmap " + std::to_string(r.id)));
  const std::size_t size = static_cast<std::size_t>(picture->width()) * static_cast<std::size_t>(picture->height());
  if (pixels + size > kMostPixels) {
    cache.clear();
    pixels = 0;
  }
  pixels += size;
  cache.emplace(std::move(key), picture);
  return picture;
}

}  // namespace

void Panels::load(const PanelConfig& config, std::vector<std::string>& warnings) {
  if (const fsapi::Linkage* linkage = host_.linkage(); linkage != nullptr && linkage->resources != nullptr) {
    for (const fsapi::ResourceEntry* r = linkage->resources; r->id != 0; ++r) {
      if (r->kind != fsapi::resource_kind::bitmap || images_.count(r->id) != 0) continue;
      try {
        images_.emplace(r->id, decoded_bitmap(*r));
      } catch (const draw::DrawError& e) {
        warnings.push_back(std::string("the module's ") + e.what());
      }
    }
  }
  for (const auto& wc : config.windows) {
    auto w = std::make_unique<WindowState>();
    w->config = wc;
    w->open = wc.open;
    for (const auto& place : wc.gauges) {
      const auto& all = host_.gauges();
      const auto found = std::find_if(all.begin(), all.end(), [&](const fsapi::GaugeHeader* g) {
        return g->name != nullptr && place.name == g->name;
      });
      if (found == all.end()) {
        warnings.push_back("panel window " + std::to_string(wc.id) + ": the module has no gauge " + place.name +
                           "; skipped");
        continue;
      }
      auto g = std::make_unique<GaugeState>();
      g->header = *found;
      g->window = wc.id;
      g->rect = place.rect;
      // The gauge's own size: its first element's image, else its box.
      g->width = place.rect.width, g->height = place.rect.height;
      if (g->header->elements != nullptr && g->header->elements[0] != nullptr) {
        if (const draw::Surface* first = image(g->header->elements[0]->resource_id)) {
          g->width = first->width();
          g->height = first->height();
        }
      }
      // A pop-up shows its gauges at their boxes' size: one larger than its own is drawn there.
      int width = g->width, height = g->height;
      if (wc.id != kMainPanel && place.rect.width > g->width && place.rect.height > g->height) {
        width = place.rect.width, height = place.rect.height;
        g->sx = static_cast<double>(width) / g->width;
        g->sy = static_cast<double>(height) / g->height;
      }
      g->surface = std::make_unique<draw::Surface>(width, height);
      if (g->header->elements != nullptr) {
        for (fsapi::ElementHeader* const* top = g->header->elements; *top != nullptr; ++top)
          for (fsapi::ElementHeader* e = *top; e != nullptr; e = e->first_child) prepare(e, g->sx, g->sy);
      }
      w->gauges.push_back(g.get());
      gauges_.push_back(std::move(g));
    }
    place(*w, wc.rect.width, wc.rect.height);
    windows_.push_back(std::move(w));
  }
}

void Panels::prepare(fsapi::ElementHeader* element, double sx, double sy) {
  if (elements_.count(element) != 0) return;  // a gauge placed twice shares its elements
  auto state = std::make_unique<ElementState>();
  state->element = element;
  const draw::Surface* picture = element->kind == fsapi::element_kind::string ? nullptr : image(element->resource_id);
  if (element->kind == fsapi::element_kind::string) {
    state->width = std::max(1, element->width);
    state->height = std::max(1, element->height);
  } else if (picture != nullptr) {
    state->width = picture->width();
    state->height = picture->height();
  }
  const int width = std::max(1, static_cast<int>(std::lround(state->width * sx)));
  const int height = std::max(1, static_cast<int>(std::lround(state->height * sy)));
  state->surface = std::make_unique<draw::Surface>(width, height);
  if (picture != nullptr) state->surface->stretch_from(*picture, picture->rect(), state->surface->rect());
  state->dc = std::make_unique<draw::Dc>(*state->surface, objects_);
  element->dc = state->dc.get();
  element->image_width = width;
  element->image_height = height;
  elements_.emplace(element, std::move(state));
}

const draw::Surface* Panels::image(std::int32_t id) const {
  const auto it = images_.find(id);
  return it == images_.end() ? nullptr : it->second.get();
}

Panels::GaugeState* Panels::gauge(const std::string& name) {
  for (auto& g : gauges_)
    if (name == g->header->name) return g.get();
  return nullptr;
}
const Panels::GaugeState* Panels::gauge(const std::string& name) const {
  return const_cast<Panels*>(this)->gauge(name);
}
Panels::WindowState* Panels::window(std::int32_t id) {
  for (auto& w : windows_)
    if (w->config.id == id) return w.get();
  return nullptr;
}
const Panels::WindowState* Panels::window(std::int32_t id) const { return const_cast<Panels*>(this)->window(id); }

// ---- windows ------------------------------------------------------------------------------

void Panels::show_in(win::WindowHandle main_window, win::WindowHandle panel_window) {
  if (system_ == nullptr) return;
  main_window_ = main_window;
  for (auto& wp : windows_) {
    WindowState* w = wp.get();
    if (w->config.id == kMainPanel) {
      w->handle = panel_window;
      if (const auto at = panel_window != 0 ? system_->window_rect(panel_window) : std::nullopt)
        place(*w, at->width, at->height);
      continue;
    }
    win::WindowHandlers handlers;
    handlers.paint = [this, w] { present(*w); };
    // The user's close box closes it as the module's close does.
    handlers.close = [this, w] { set_open(*w, false); };
    handlers.mouse_down = [this, w](const win::MouseEvent& m) { window_mouse(*w, 0, m); };
    handlers.mouse_move = [this, w](const win::MouseEvent& m) { window_mouse(*w, 1, m); };
    handlers.mouse_up = [this, w](const win::MouseEvent& m) { window_mouse(*w, 2, m); };
    handlers.key_down = popup_keys.key_down;
    handlers.key_up = popup_keys.key_up;
    handlers.focus = popup_keys.focus;
    // A pop-up larger than the screen's room is scaled down to it, and stands on the screen.
    platform::Rect at = w->config.rect;
    if (const platform::Rect screen = system_->screen_rect(); !screen.empty()) {
      const WindowSize fitted = fit_to_screen(at.width, at.height, screen);
      at.width = fitted.width, at.height = fitted.height;
      at.left = std::clamp(at.left, 0, std::max(0, screen.width - at.width - kWindowFrameSide));
      at.top = std::clamp(at.top, 0, std::max(0, screen.height - at.height - kWindowFrameRoom));
    }
    place(*w, at.width, at.height);
    win::WindowSpec spec{"SimPanelWindow", w->config.title, at, w->open, false, false, 0};
    spec.owner = main_window;
    w->handle = system_->create_window(spec, handlers);
    w->own_handle = w->handle != 0;
  }
}

win::WindowHandle Panels::window_handle(std::int32_t id) const {
  const WindowState* w = window(id);
  return w == nullptr ? 0 : w->handle;
}

void Panels::show_main_at(int width, int height) {
  WindowState* w = window(kMainPanel);
  if (w == nullptr || width <= 0 || height <= 0) return;
  place(*w, width, height);
  draw();
}

PanelView Panels::view(std::int32_t id) const {
  const WindowState* w = window(id);
  return w == nullptr ? PanelView{} : w->view;
}

// The window's surface at its size on the screen, the panel fitted into it, and every gauge
// put into it at the next draw.
void Panels::place(WindowState& w, int width, int height) {
  width = std::clamp(width, 1, kMaxPanelSide);
  height = std::clamp(height, 1, kMaxPanelSide);
  w.view = fit_panel(w.config.rect.width, w.config.rect.height, width, height);
  if (!w.surface || w.surface->width() != width || w.surface->height() != height)
    w.surface = std::make_unique<draw::Surface>(width, height, kWindowColour);
  else
    w.surface->fill_rect(w.surface->rect(), kWindowColour);
  for (GaugeState* g : w.gauges) g->screen = w.view.rect(g->rect);
  w.whole = true;
}

void Panels::window_pointer(std::int32_t id, int kind, const win::MouseEvent& m) {
  if (WindowState* w = window(id)) window_mouse(*w, kind, m);
}
void Panels::paint(std::int32_t id) {
  if (WindowState* w = window(id)) present(*w);
}

void Panels::window_mouse(WindowState& w, int kind, const win::MouseEvent& m) {
  // The gauge drawn last lies on top: a background under the others gets only what they leave.
  for (auto it = w.gauges.rbegin(); it != w.gauges.rend(); ++it) {
    GaugeState* g = *it;
    if (g->screen.empty() || (!contains(g->screen, m.x, m.y) && !(kind != 0 && held_gauge_ == g))) continue;
    // Window pixels to the gauge's own, by its box as the window shows it.
    const int x = static_cast<int>(std::floor(static_cast<double>(m.x - g->screen.left) * g->width / g->screen.width));
    const int y = static_cast<int>(std::floor(static_cast<double>(m.y - g->screen.top) * g->height / g->screen.height));
    const std::string name = g->header->name;
    if (kind == 0) press(name, x, y, m.button == win::button::right);
    if (kind == 1) move(name, x, y);
    if (kind == 2) release(name, x, y, m.button == win::button::right);
    if (system_ != nullptr && w.handle != 0) system_->set_cursor(w.handle, pointer_of(hover_.cursor));
    return;
  }
}

const Panels::GaugeState* Panels::small_display(const WindowState& w) const {
  const WindowState* main = window(kMainPanel);
  if (main == nullptr || w.gauges.size() != 1) return nullptr;
  const std::string name = w.gauges.front()->header->name;
  if (name.size() < 2 || name.back() != 'Z') return nullptr;
  for (const GaugeState* g : main->gauges)
    if (name.compare(0, name.size() - 1, g->header->name) == 0) return g;
  return nullptr;
}

void Panels::place_zoom(WindowState& w) {
  const GaugeState* own = small_display(w);
  const WindowState* main = window(kMainPanel);
  if (own == nullptr || main == nullptr || main->handle == 0 || w.handle == 0 || !w.surface) return;
  const auto main_at = system_->window_rect(main_window_);
  const auto panel_at = system_->window_rect(main->handle);
  const platform::Rect screen = system_->screen_rect();
  if (!main_at || !panel_at || screen.empty()) return;
  const int width = w.surface->width(), height = w.surface->height();
  // The other zoom windows open now, which this one keeps clear of beside the main window.
  std::vector<platform::Rect> taken;
  for (const auto& other : windows_)
    if (other.get() != &w && other->open && other->handle != 0 && small_display(*other) != nullptr)
      if (const auto r = system_->window_rect(other->handle)) taken.push_back(*r);
  const auto free = [&](const platform::Rect& r) {
    return std::none_of(taken.begin(), taken.end(), [&](const platform::Rect& t) { return !intersection(t, r).empty(); });
  };
  // Beside the main window, right then left, top down, where the screen has room.
  const int beside[2] = {main_at->right() + kWindowFrameSide, main_at->left - kWindowFrameSide - width};
  for (const int left : beside) {
    if (left < 0 || left + width > screen.width) continue;
    for (int top = std::max(0, main_at->top); top + height + kWindowFrameRoom / 2 <= screen.height; top += height / 4) {
      const platform::Rect r{left, top, width, height};
      if (free(r)) {
        system_->move_window(w.handle, r);
        return;
      }
    }
  }
  // Else over its own small display, never higher than the topmost display that has a zoom
  // window (what stands above the displays, the FCU, stays uncovered), on the screen.
  int floor = own->screen.top;
  for (const auto& other : windows_)
    if (const GaugeState* g = small_display(*other)) floor = std::min(floor, g->screen.top);
  floor += panel_at->top;
  // A window manager puts its frame where it is asked and the window inside: room for the frame.
  const int left = std::clamp(panel_at->left + own->screen.left, 0, std::max(0, screen.width - width - kWindowFrameSide));
  const int top = std::max(floor, std::min(panel_at->top + own->screen.top, screen.height - height - kWindowFrameRoom / 2));
  system_->move_window(w.handle, {left, top, width, height});
}

void Panels::set_open(WindowState& w, bool open) {
  if (w.config.id == kMainPanel || w.open == open) return;
  w.open = open;
  if (held_gauge_ != nullptr && held_gauge_->window == w.config.id) stop_holding();
  if (open && system_ != nullptr) place_zoom(w);
  if (system_ != nullptr && w.handle != 0) system_->show_window(w.handle, open);
  for (GaugeState* g : w.gauges)
    host_.call(g->header, open ? fsapi::service::window_opened : fsapi::service::window_closed);
  if (open) present(w);
}

void Panels::module_reconnected() {
  for (auto& w : windows_)
    if (w->open && w->config.id != kMainPanel)
      for (GaugeState* g : w->gauges) host_.call(g->header, fsapi::service::window_opened);
}

bool Panels::open_window(std::int32_t id) {
  WindowState* w = window(id);
  if (w != nullptr) set_open(*w, true);
  return w != nullptr;
}
bool Panels::close_window(std::int32_t id) {
  WindowState* w = window(id);
  if (w != nullptr) set_open(*w, false);
  return w != nullptr;
}
bool Panels::toggle_window(std::int32_t id) {
  WindowState* w = window(id);
  if (w != nullptr) set_open(*w, !w->open);
  return w != nullptr;
}
bool Panels::window_open(std::int32_t id) const {
  const WindowState* w = window(id);
  return w != nullptr && w->open;
}
bool Panels::has_window(std::int32_t id) const { return window(id) != nullptr; }

void Panels::window_service(int slot, std::int32_t id) {
  if (slot == fsapi::slot::toggle_window) toggle_window(id);
  if (slot == fsapi::slot::open_window) open_window(id);
  if (slot == fsapi::slot::close_window) close_window(id);
}

bool Panels::shown(const fsapi::GaugeHeader* header) const {
  for (const auto& g : gauges_)
    if (g->header == header && window_open(g->window)) return true;
  return false;
}

void Panels::element_value(const fsapi::ElementHeader* element, double value) {
  const auto it = elements_.find(element);
  if (it != elements_.end()) it->second->value = value;
}

// ---- drawing ------------------------------------------------------------------------------

const draw::Surface* Panels::window_surface(std::int32_t id) const {
  const WindowState* w = window(id);
  return w == nullptr ? nullptr : w->surface.get();
}
const draw::Surface* Panels::gauge_surface(const std::string& name) const {
  const GaugeState* g = gauge(name);
  return g == nullptr ? nullptr : g->surface.get();
}
const std::vector<DrawnElement>* Panels::drawn(const std::string& name) const {
  const GaugeState* g = gauge(name);
  return g == nullptr ? nullptr : &g->drawn;
}

int Panels::paintings(const std::string& name) const {
  const GaugeState* g = gauge(name);
  return g == nullptr ? 0 : g->paintings;
}

void Panels::draw() {
  for (auto& wp : windows_) {
    WindowState& w = *wp;
    if (!w.open) continue;
    // A gauge drawn again goes into the window; so does every gauge above one that did, as the
    // lower one's box covered it.
    std::vector<platform::Rect> changed;
    for (GaugeState* g : w.gauges) {
      const bool differs = plan_gauge(*g);
      if (differs) paint_gauge(*g);
      const bool covered = std::any_of(changed.begin(), changed.end(),
                                       [&](const platform::Rect& r) { return !intersection(r, g->screen).empty(); });
      if ((differs || covered || w.whole) && !g->screen.empty()) {
        w.surface->stretch_from(*g->surface, g->surface->rect(), g->screen);
        changed.push_back(g->screen);
      }
    }
    if (system_ == nullptr || w.handle == 0) {
      w.whole = false;
      continue;
    }
    if (w.whole) {
      w.whole = false;
      present(w);
      continue;
    }
    // The boxes drawn again, one by one while they are few, else the box around them all.
    constexpr std::size_t kMostRects = 8;
    if (changed.size() > kMostRects) {
      platform::Rect all = changed.front();
      for (const auto& r : changed)
        all = platform::Rect::from_edges(std::min(all.left, r.left), std::min(all.top, r.top),
                                         std::max(all.right(), r.right()), std::max(all.bottom(), r.bottom()));
      changed = {all};
    }
    const platform::PixelView pixels = w.surface->pixels();
    for (const auto& r : changed) {
      const platform::Rect shown = intersection(r, w.surface->rect());
      if (!shown.empty()) system_->present(w.handle, pixels, shown);
    }
  }
}

void Panels::invalidate() {
  for (auto& w : windows_) w->whole = true;
  for (auto& g : gauges_) g->painted = false;
}

void Panels::present(WindowState& w) {
  if (system_ == nullptr || w.handle == 0 || !w.open) return;
  draw::SystemWindow(*system_, w.handle).present(*w.surface, w.surface->rect());
}

// Whether the module drew other pixels into the element's surface since the last look (a
// context not drawn with since then cannot have).
bool Panels::element_changed(ElementState& s) {
  const std::uint64_t marks = s.dc->marks();
  if (marks == s.marks) return false;
  s.marks = marks;
  const platform::PixelView view = s.surface->pixels();
  const std::size_t row = static_cast<std::size_t>(view.width);
  if (s.pixels.size() != row * static_cast<std::size_t>(view.height)) {
    s.pixels.resize(row * static_cast<std::size_t>(view.height));
    for (int y = 0; y < view.height; ++y)
      std::memcpy(&s.pixels[row * static_cast<std::size_t>(y)], view.data + static_cast<std::ptrdiff_t>(y) * view.stride,
                  row * 4);
    ++s.version;
    return true;
  }
  bool differs = false;
  for (int y = 0; y < view.height; ++y) {
    const std::uint8_t* line = view.data + static_cast<std::ptrdiff_t>(y) * view.stride;
    std::uint32_t* kept = &s.pixels[row * static_cast<std::size_t>(y)];
    if (differs || std::memcmp(kept, line, row * 4) != 0) {
      std::memcpy(kept, line, row * 4);
      differs = true;
    }
  }
  if (differs) ++s.version;
  return differs;
}

// What the gauge's elements would draw now; true when it differs from its picture.
bool Panels::plan_gauge(GaugeState& g) {
  std::vector<Planned> plan;
  // The record is rewritten in place (its storage kept from drawing to drawing).
  std::vector<DrawnElement>& drawn = g.drawn;
  drawn.clear();
  if (g.header->elements != nullptr) {
    for (fsapi::ElementHeader* const* top = g.header->elements; *top != nullptr; ++top) {
      for (fsapi::ElementHeader* e = *top; e != nullptr; e = e->first_child) {
        // The tree flag hides this element and every one below it; the other hides it alone.
        if ((e->image_flags & fsapi::image_flag::hidden_tree) != 0) break;
        if ((e->image_flags & fsapi::image_flag::hidden) != 0) continue;
        const auto it = elements_.find(e);
        if (it == elements_.end()) continue;
        ElementState& s = *it->second;
        Planned p;
        p.state = &s;
        DrawnElement& d = p.d;
        d.element = e;
        d.kind = e->kind;
        const auto x = [&](double at) { return static_cast<int>(std::lround(at * g.sx)); };
        const auto y = [&](double at) { return static_cast<int>(std::lround(at * g.sy)); };
        // The callback's value, else the first source variable's.
        const double value = s.value.value_or(source_value(*e, 0));
        bool shown = true;
        switch (e->kind) {
          case fsapi::element_kind::static_image:
            // The element's own surface: its image, and whatever the module drew on it.
            element_changed(s);
            p.version = s.version;
            d.box = {x(e->x), y(e->y), x(s.width), y(s.height)};
            break;
          case fsapi::element_kind::icon: {
            const double index = e->callback != nullptr ? value : (e->source[0].id != 0 ? value : 0.0);
            if (!std::isfinite(index) || index < 0) {  // -1: nothing
              shown = false;
              break;
            }
            d.image = static_cast<int>(index);
            d.value = index;
            p.picture = image(e->resource_id + d.image);
            if (p.picture == nullptr) {
              shown = false;
              break;
            }
            d.box = {x(e->x), y(e->y), x(p.picture->width()), y(p.picture->height())};
            break;
          }
          case fsapi::element_kind::string:
            d.text = e->text != nullptr
                         ? std::string(e->text, strnlen(e->text, static_cast<std::size_t>(std::max(0, e->chars))))
                         : "";
            d.box = {x(e->x), y(e->y), x(e->width), y(e->height)};
            p.colour = e->colour;
            break;
          case fsapi::element_kind::needle:
          case fsapi::element_kind::sprite: {
            const bool needle = e->kind == fsapi::element_kind::needle;
            element_changed(s);
            p.version = s.version;
            d.value = needle ? value : source_value(*e, 0);
            d.angle = needle ? needle_angle(*e, value) : source_value(*e, 0) * e->sprite_scale[0];
            p.dx = needle ? 0 : source_value(*e, 1) * e->sprite_scale[1];
            p.dy = needle ? 0 : source_value(*e, 2) * e->sprite_scale[2];
            const int px = needle ? e->pivot_x : s.width / 2, py = needle ? e->pivot_y : s.height / 2;
            d.box = {x(e->x - px), y(e->y - py), s.surface->width(), s.surface->height()};
            break;
          }
          case fsapi::element_kind::slider: {
            element_changed(s);
            p.version = s.version;
            d.value = value;
            const int dx = static_cast<int>(std::lround(std::isfinite(value) ? value * e->scale_x : 0));
            const int dy = static_cast<int>(std::lround(std::isfinite(value) ? value * e->scale_y : 0));
            d.box = {x(e->x + dx), y(e->y + dy), x(s.width), y(s.height)};
            break;
          }
          default:
            shown = false;
            break;
        }
        if (!shown) continue;
        drawn.push_back(d);
        plan.push_back(std::move(p));
      }
    }
  }
  const bool same = g.painted && plan.size() == g.plan.size() &&
                    std::equal(plan.begin(), plan.end(), g.plan.begin(),
                               [](const Planned& a, const Planned& b) { return a.same_as(b); });
  g.plan = std::move(plan);
  return !same;
}

void Panels::paint_gauge(GaugeState& g) {
  g.surface->fill_rect(g.surface->rect(), draw::rgb(0, 0, 0));
  for (const Planned& p : g.plan) paint_element(g, p);
  g.painted = true;
  ++g.paintings;
}

void Panels::paint_element(GaugeState& g, const Planned& p) {
  const fsapi::ElementHeader& e = *p.d.element;
  const ElementState& s = *p.state;
  const DrawnElement& d = p.d;
  draw::Surface& out = *g.surface;
  switch (e.kind) {
    case fsapi::element_kind::static_image:
    case fsapi::element_kind::slider:
      out.stretch_from(*s.surface, s.surface->rect(), d.box);
      break;
    case fsapi::element_kind::icon:
      out.stretch_from(*p.picture, p.picture->rect(), d.box);
      break;
    case fsapi::element_kind::string: {
      if (d.text.empty()) break;
      draw::Dc dc(out, objects_);
      draw::LogFont font;
      font.height = d.box.height;
      font.weight = e.font_weight;
      font.face = e.font != nullptr ? e.font : "Arial";
      const draw::GdiHandle handle = objects_.create_font(font);
      const draw::GdiHandle old = dc.select_object(handle);
      dc.set_text_color(e.colour);
      dc.set_bk_mode(draw::BkMode::Transparent);
      const draw::TextSize size = dc.text_extent(d.text);
      dc.text_out(d.box.left + (d.box.width - size.width) / 2, d.box.top + (d.box.height - size.height) / 2, d.text);
      dc.select_object(old);
      objects_.delete_object(handle);
      break;
    }
    case fsapi::element_kind::needle:
    case fsapi::element_kind::sprite: {
      const bool needle = e.kind == fsapi::element_kind::needle;
      // The pivot in the surface's pixels (larger than the image's in an enlarged gauge).
      const double ex = static_cast<double>(s.surface->width()) / s.width;
      const double ey = static_cast<double>(s.surface->height()) / s.height;
      const int px = needle ? e.pivot_x : s.width / 2, py = needle ? e.pivot_y : s.height / 2;
      draw::Graphics graphics(out);
      graphics.translate_transform((e.x + p.dx) * g.sx, (e.y + p.dy) * g.sy);
      graphics.rotate_transform(d.angle);
      const double left = ex == 1.0 ? -px : -px * ex, top = ey == 1.0 ? -py : -py * ey;
      if (needle) {
        graphics.draw_image(*s.surface, left, top);
      } else {
        graphics.draw_image(s.surface->with_transparent(draw::colour_of(fsapi::sprite_transparent_colour)), left, top);
      }
      break;
    }
    default:
      break;
  }
}

// ---- mouse --------------------------------------------------------------------------------

Panels::Hit Panels::hit(const GaugeState& g, int x, int y) const {
  Hit found;
  if (g.header->mouse == nullptr) return found;
  // The open groups: the origin their children are relative to, their help id and tooltip.
  struct Group {
    int x = 0, y = 0;
    bool inside = false;
    std::int32_t help_id = 0;
    std::string tooltip;
  };
  std::vector<Group> groups{{0, 0, true, 0, {}}};
  for (const fsapi::MouseRect* r = g.header->mouse; r->type != fsapi::mouse_type::end_list; ++r) {
    const Group& top = groups.back();
    const platform::Rect box{top.x + r->x, top.y + r->y, r->width, r->height};
    switch (r->type) {
      case fsapi::mouse_type::parent: {
        Group group{box.left, box.top, top.inside && contains(box, x, y), r->help_id, top.tooltip};
        // An empty box groups without limiting: its children are placed by their own boxes.
        if (r->width == 0 && r->height == 0) group.inside = top.inside;
        if (group.help_id == 0) group.help_id = top.help_id;
        groups.push_back(group);
        break;
      }
      case fsapi::mouse_type::end_parent:
        if (groups.size() > 1) groups.pop_back();
        break;
      case fsapi::mouse_type::tooltip:
        if (r->tooltip != nullptr) groups.back().tooltip = r->tooltip;
        if (groups.back().inside && found.area == nullptr) found.hover.tooltip = groups.back().tooltip;
        break;
      case fsapi::mouse_type::click_area:
        if (found.area == nullptr && top.inside && contains(box, x, y)) {
          found.area = r;
          found.box = box;
          found.point = {x - box.left, y - box.top};
          found.hover = {top.tooltip, top.help_id, r->cursor};
        }
        break;
      default:
        break;
    }
  }
  return found;
}

bool Panels::press(const std::string& name, int x, int y, bool right) {
  GaugeState* g = gauge(name);
  if (g == nullptr) return false;
  stop_holding();
  Hit h = hit(*g, x, y);
  hover_ = h.hover;
  if (h.area == nullptr || h.area->function == nullptr) return true;
  held_gauge_ = g;
  held_ = h;
  held_right_ = right;
  const std::uint32_t flag = right ? fsapi::mouse_flag::right_single : fsapi::mouse_flag::left_single;
  const std::uint32_t flags = h.area->flags;
  if ((flags & flag) != 0) {
    {
      KeyEvents::PilotHand hand(host_.key_events());
      h.area->function(&h.point, flag);
    }
    // A held press on a repeat area calls again at the repeat rate.
    if ((flags & fsapi::mouse_flag::repeat) != 0 && system_ != nullptr && held_gauge_ == g) {
      repeat_timer_ = system_->set_timer(kRepeatPeriod, [this, flag] {
        KeyEvents::PilotHand hand(host_.key_events());
        if (held_.area != nullptr && held_.area->function != nullptr) held_.area->function(&held_.point, flag);
      });
    }
  }
  return true;
}

bool Panels::move(const std::string& name, int x, int y) {
  GaugeState* g = gauge(name);
  if (g == nullptr) return false;
  if (held_gauge_ == g && !held_right_ && held_.area != nullptr &&
      (held_.area->flags & fsapi::mouse_flag::left_drag) != 0) {
    fsapi::MousePoint point{x - held_.box.left, y - held_.box.top};
    KeyEvents::PilotHand hand(host_.key_events());
    held_.area->function(&point, fsapi::mouse_flag::left_drag);
    return true;
  }
  if (held_gauge_ == nullptr) hover_ = hit(*g, x, y).hover;
  return true;
}

bool Panels::release(const std::string& name, int x, int y, bool right) {
  GaugeState* g = gauge(name);
  if (g == nullptr) return false;
  if (held_gauge_ == g && held_.area != nullptr && held_right_ == right) {
    const std::uint32_t flag = right ? fsapi::mouse_flag::right_release : fsapi::mouse_flag::left_release;
    const fsapi::MouseRect* area = held_.area;
    fsapi::MousePoint point{x - held_.box.left, y - held_.box.top};
    stop_holding();
    KeyEvents::PilotHand hand(host_.key_events());
    if ((area->flags & flag) != 0) area->function(&point, flag);
  } else {
    stop_holding();
  }
  hover_ = hit(*g, x, y).hover;
  return true;
}

void Panels::stop_holding() {
  if (repeat_timer_ != 0 && system_ != nullptr) system_->kill_timer(repeat_timer_);
  repeat_timer_ = 0;
  held_gauge_ = nullptr;
  held_ = {};
}

}  // namespace simhost
