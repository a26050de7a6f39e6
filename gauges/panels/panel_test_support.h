#pragma once
// What the panels' tests share: a gauge of the test panel worked by the actions and roles of
// the artwork table, so a test clicks "the WPT button" rather than pixels, and reads what an
// element shows now or what the last frame drew.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "gauges/module/exports.h"
#include "gauges/module/gauge_table.h"
#include "gauges/module/module.h"
#include "gauges/panels/artwork.h"
#include "gauges/testing/panel.h"
#include "platform/draw/draw.h"
#include "platform/fsapi/fsapi.h"
#include "sim/panel_config.h"
#include "sim/panels.h"

namespace pellwick::testing {

class PanelGauge {
 public:
  PanelGauge(Panel& panel, std::string gauge) : panel_(panel), gauge_(std::move(gauge)) {}

  // The middle of the area of `action`, in gauge pixels.
  std::pair<int, int> area(artwork::Action action) const {
    const auto at = area_centre(gauge_, action);
    if (!at) throw std::logic_error(gauge_ + " has no area for action " + std::to_string(static_cast<int>(action)));
    return *at;
  }
  void click(artwork::Action action, bool right = false) {
    const auto [x, y] = area(action);
    panel_.click(gauge_, x, y, right);
  }

  // The first element of `role` in the chain (the unlit one where a lit copy follows).
  platform::fsapi::ElementHeader* element(artwork::Role role) const {
    const artwork::GaugeArt* art = artwork::find(gauge_);
    platform::fsapi::ElementHeader* e = row().elements[0];
    for (std::size_t i = 0; e != nullptr && i < art->chain.size(); ++i, e = e->first_child)
      if (art->chain[i].role == role) return e;
    throw std::logic_error(gauge_ + " has no element of role " + std::to_string(static_cast<int>(role)));
  }
  // What the element's callback gives when the simulator asks now: an image, or a text.
  double image_now(artwork::Role role) const {
    platform::fsapi::ElementHeader* e = element(role);
    return e->callback(e);
  }
  std::string text_now(artwork::Role role) const {
    platform::fsapi::ElementHeader* e = element(role);
    e->callback(e);
    return e->text;
  }

  // What the gauge shows after the next frame (whose update asks the elements), by the role of
  // each element drawn: icons' images and strings' texts (an icon that drew nothing is missing).
  struct Drawn {
    std::map<artwork::Role, int> images;
    std::map<artwork::Role, std::string> texts;
  };
  Drawn draw() {
    panel_.advance(std::chrono::milliseconds(55));
    panel_.picture(gauge_);
    std::map<const platform::fsapi::ElementHeader*, artwork::Role> roles;
    const artwork::GaugeArt* art = artwork::find(gauge_);
    const platform::fsapi::ElementHeader* e = row().elements[0];
    for (std::size_t i = 0; e != nullptr && i < art->chain.size(); ++i, e = e->first_child) roles[e] = art->chain[i].role;
    Drawn d;
    for (const simhost::DrawnElement& el : *panel_.sim().panels()->drawn(gauge_)) {
      const auto role = roles.find(el.element);
      if (role == roles.end()) continue;
      // The first drawn of a role is its unlit element.
      if (el.kind == platform::fsapi::element_kind::string) d.texts.emplace(role->second, el.text);
      if (el.kind == platform::fsapi::element_kind::icon) d.images.emplace(role->second, el.image);
    }
    return d;
  }

  const GaugeRow& row() const {
    for (const GaugeRow& r : gauge_table())
      if (r.name == gauge_) return r;
    throw std::logic_error("no gauge " + gauge_);
  }

 private:
  Panel& panel_;
  std::string gauge_;
};

// The key events the simulator received, as (id, value) pairs; with an id only those.
inline std::vector<std::pair<std::int32_t, std::int32_t>> events(Panel& panel, std::int32_t only = 0) {
  std::vector<std::pair<std::int32_t, std::int32_t>> found;
  for (const auto& e : panel.key_events())
    if (only == 0 || e.id == only) found.emplace_back(e.id, e.value);
  return found;
}

// The click words as they stand, to compare before and after.
struct Clicks {
  std::uint32_t quiet = 0, normal = 0, loud = 0;
  friend bool operator==(const Clicks&, const Clicks&) = default;
  static Clicks of(const Module& m) {
    return {m.sound_requests.click_quiet, m.sound_requests.click, m.sound_requests.click_loud};
  }
  Clicks operator-(const Clicks& o) const { return {quiet - o.quiet, normal - o.normal, loud - o.loud}; }
};
inline std::ostream& operator<<(std::ostream& os, const Clicks& c) {
  return os << "{quiet " << c.quiet << ", normal " << c.normal << ", loud " << c.loud << "}";
}

// The module's picture of resource `id`, decoded.
inline platform::draw::Surface resource_picture(std::int32_t id) {
  for (const platform::fsapi::ResourceEntry* r = module_linkage()->resources; r->id != 0; ++r)
    if (r->id == id) return platform::draw::Surface::decode_bitmap({r->data, r->size}, std::to_string(id));
  throw std::logic_error("no resource " + std::to_string(id));
}

// Where `gauge` stands in panel window `window` by the panel configuration `config_file`.
inline platform::Rect gauge_place(const std::string& config_file, std::int32_t window, const std::string& gauge) {
  std::string error;
  const auto config = simhost::read_panel_config(config_file, error);
  if (!config) throw std::runtime_error(error);
  for (const simhost::PanelWindowConfig& w : config->windows) {
    if (w.id != window) continue;
    for (const simhost::PanelGaugePlace& g : w.gauges)
      if (g.name == gauge) return g.rect;
  }
  throw std::logic_error(gauge + " is not in window " + std::to_string(window));
}

// Where a knob's pointer stands on a drawn picture of the gauge, in degrees clockwise from
// straight up (-180 to 180): the middle of the bright pointer's run on the circle a little
// over half the knob's radius out from its centre. None when no pointer shows there.
inline std::optional<double> knob_pointer_angle(const platform::draw::Surface& picture, const artwork::ElementSpec& knob,
                                                int diameter) {
  const double cx = knob.x + diameter / 2.0, cy = knob.y + diameter / 2.0, r = diameter * 0.3;
  double sx = 0, sy = 0;
  int lit = 0;
  for (int step = 0; step < 360; ++step) {
    const double a = step * M_PI / 180;
    const int x = static_cast<int>(std::lround(cx + r * std::sin(a))), y = static_cast<int>(std::lround(cy - r * std::cos(a)));
    const platform::draw::Colour c = picture.pixel(x, y);
    if (c.r < 200 || c.g < 200) continue;
    sx += std::sin(a), sy += std::cos(a), ++lit;
  }
  if (lit == 0) return std::nullopt;
  return std::atan2(sx, sy) * 180 / M_PI;
}

}  // namespace pellwick::testing
