#pragma once
// What builds a panel's part of the artwork table: its controls (the elements before its lit
// group's head, their lit copies after it, their images and click areas) and the builder that
// numbers their images and places them. artwork.cpp and the panels' own control tables share it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <span>
#include <utility>
#include <vector>

#include "gauges/panels/artwork.h"

namespace pellwick::artwork {

// A panel's controls: the elements before its lit group's head, the lit copies after it, their
// images and the click areas.
struct Controls {
  std::vector<ElementSpec> unlit, lit;
  std::vector<ImageSpec> images;
  std::vector<AreaSpec> areas;
  std::vector<FaceLabel> labels;
};

// Builds a panel's controls: image sets numbered on from the first, each picture of a knob or
// lever with its bright copy for the lit group, and the click areas.
struct ControlsBuilder {
  Controls c;
  std::int32_t next;

  explicit ControlsBuilder(std::int32_t first) : next(first) {}
  std::int32_t take(int count) {
    const std::int32_t id = next;
    next += count;
    return id;
  }
  // An image set and its bright copy: the first ids of both.
  std::pair<std::int32_t, std::int32_t> knob_set(int diameter, int positions, std::span<const double> angles = {}) {
    const std::int32_t unlit = take(positions), lit = take(positions);
    for (const ImageSpec& i : knob_images(unlit, diameter, positions, false, angles)) c.images.push_back(i);
    for (const ImageSpec& i : knob_images(lit, diameter, positions, true, angles)) c.images.push_back(i);
    return {unlit, lit};
  }
  // A lever's set and its bright copy; `rising` puts the lever of the last image up (ImageSpec).
  std::pair<std::int32_t, std::int32_t> switch_set(int width, int height, int positions, bool rising = false) {
    const std::int32_t unlit = take(positions), lit = take(positions);
    for (const ImageSpec& i : switch_images(unlit, width, height, positions, false, rising)) c.images.push_back(i);
    for (const ImageSpec& i : switch_images(lit, width, height, positions, true, rising)) c.images.push_back(i);
    return {unlit, lit};
  }
  std::int32_t bar(int width, int height, Rgb colour) {
    const std::int32_t id = take(1);
    c.images.push_back(bar_image(id, width, height, colour));
    return id;
  }
  // A picture and its bright copy at one place, both drawn by the role's callback.
  void picture(Role role, std::pair<std::int32_t, std::int32_t> set, int x, int y) {
    c.unlit.push_back({role, set.first, x, y});
    c.lit.push_back({role, set.second, x, y});
  }
  // A control's printed name centred in the box; above or below a control of `width` at (x, y)
  // (of `height`), reaching a little beyond it on either side, and as far as the name needs.
  void name(std::string_view text, int x, int y, int width, int height = kNameHeight) {
    c.labels.push_back({text, x, y, width, height});
  }
  void name_above(std::string_view text, int x, int y, int width, int reach = 8) {
    reach = reach_for(text, width, reach);
    name(text, x - reach, y - kNameHeight - 1, width + 2 * reach);
  }
  void name_below(std::string_view text, int x, int y, int width, int height, int reach = 8) {
    reach = reach_for(text, width, reach);
    name(text, x - reach, y + height + 1, width + 2 * reach);
  }
  // How far a name's box reaches beyond a control of `width` each side: `reach`, or as far as
  // the name and a pixel either side of it need.
  static int reach_for(std::string_view text, int width, int reach) {
    return std::max(reach, (name_width(text) + 2 - width + 1) / 2);
  }
  // Each position's mark around a knob of `diameter` at (x, y), at its pointer's angle just
  // beyond the knob's square picture, in a box a pixel wider than the mark each side; `angles`
  // as the knob's image set has them.
  void knob_marks(int x, int y, int diameter, std::initializer_list<std::string_view> marks,
                  std::span<const double> angles = {}) {
    const int count = static_cast<int>(marks.size());
    int i = 0;
    for (const std::string_view mark : marks) {
      const double a = position_angle(i++, count, angles) * 3.14159265358979 / 180;
      if (mark.empty()) continue;
      const int width = name_width(mark) + 2, height = kNameHeight;
      const double sx = std::sin(a), cy = -std::cos(a), centre_x = x + diameter / 2.0, centre_y = y + diameter / 2.0;
      for (double reach = diameter / 2.0 + 2;; reach += 1) {
        const int left = static_cast<int>(std::lround(centre_x + sx * (reach + width / 2.0) - width / 2.0));
        const int top = static_cast<int>(std::lround(centre_y + cy * (reach + height / 2.0) - height / 2.0));
        const bool clear = left + width <= x || x + diameter <= left || top + height <= y || y + diameter <= top;
        if (!clear) continue;
        c.labels.push_back({mark, left, top, width, height});
        break;
      }
    }
  }
  // A knob that never turns, printed on the face.
  void printed_knob(int x, int y, int diameter) {
    c.labels.push_back({{}, x, y, diameter, diameter, FaceLabel::Kind::Knob});
  }
  void area(int x, int y, int width, int height, Action action, std::int32_t cursor = 5,
            std::uint32_t flags = 0x20000000u) {
    c.areas.push_back({x, y, width, height, action, AreaSpec::Kind::Area, cursor, flags});
  }
  // A glareshield-style button: its area, the green bar of its light (`light` Reserved: none)
  // and its legend's lit copy.
  void button(Action action, int x, int y, int width, Role light, std::int32_t bar_id) {
    using B = ButtonLayout;
    area(x, y, width, B::height, action);
    if (light != Role::Reserved) c.unlit.push_back({light, bar_id, x + B::bar_x(width), y + B::bar_y});
    const std::int32_t legend = take(1);
    c.images.push_back({legend, width - 2, B::legend_height, Look::ButtonLegend, button_legend(action)});
    c.lit.push_back({Role::Picture, legend, x + 1, y + 1});
  }
};

}  // namespace pellwick::artwork
