// Reading the panel configuration.
#include "sim/panel_config.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/profile/profile.h"

namespace simhost {

namespace {

// "a,b" or "a,b,c,d": exactly `count` whole numbers separated by commas.
bool numbers(const std::string& text, std::size_t count, std::vector<int>& out) {
  // Values read before a failure stay in out, so callers use it only after a true result. Blanks
  // are accepted around a number, as std::stoi skips leading ones and the check below allows
  // trailing ones.
  out.clear();
  std::size_t at = 0;
  for (;;) {
    const auto comma = text.find(',', at);
    const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    try {
      std::size_t used = 0;
      const int v = std::stoi(part, &used);
      // std::stoi stops at the first character that doesn't fit: "12x" gives 12 with used at 2,
      // and the x left over refuses the text.
      if (part.find_first_not_of(" \t", used) != std::string::npos) return false;
      out.push_back(v);
    } catch (const std::exception&) {
      // std::stoi throws for a part without digits, as after the last comma of "1,2,", and for a
      // number too large for int.
      return false;
    }
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return out.size() == count;
}

std::string two_digits(int n) {
  char t[8];
  std::snprintf(t, sizeof t, "%02d", n);
  return t;
}

}  // namespace

std::optional<PanelConfig> read_panel_config(const std::filesystem::path& file, std::string& error) {
  // Returning nullopt from here lets each check below set the error and leave the function in one
  // statement.
  const auto fault = [&](const std::string& section, const std::string& key, const std::string& what) {
    error = file.string() + ": [" + section + "] " + key + " " + what;
    return std::nullopt;
  };
  const platform::ProfileSnapshot cfg(file);  // read once, not once per key
  if (!cfg.loaded()) {
    error = "the panel configuration " + file.string() + " " + (cfg.fault().empty() ? "is missing" : cfg.fault());
    return std::nullopt;
  }
  PanelConfig config;
  std::set<int> ids;
  // Sixty-four bits, because the bound is checked only after a window's gauges are read, and 100
  // gauges of 10000 x 10000 already come to 10,000,000,000 pixels.
  std::int64_t pixels = 0;  // of every window and gauge box so far
  for (int w = 0; w < 100; ++w) {
    const std::string section = "Window" + two_digits(w);
    const auto ident = cfg.value(section, "ident");
    // Window sections may have gaps between their numbers, so the search goes on, unlike the gauge
    // loop, which ends at its first missing key.
    if (!ident) continue;
    std::vector<int> v;
    PanelWindowConfig window;
    if (!numbers(*ident, 1, v) || v[0] < 0) return fault(section, "ident", "is not a window number");
    window.id = v[0];
    if (!ids.insert(window.id).second) return fault(section, "ident", "repeats window " + *ident);
    window.title = cfg.get_string(section, "title", "");
    const std::string position = cfg.get_string(section, "position", "0,0");
    // Negative coordinates pass here and for gauges; only sizes must be positive.
    if (!numbers(position, 2, v)) return fault(section, "position", "is not x,y");
    window.rect.left = v[0];
    window.rect.top = v[1];
    const auto size = cfg.value(section, "size");
    if (!size || !numbers(*size, 2, v) || v[0] <= 0 || v[1] <= 0) return fault(section, "size", "is not width,height");
    if (v[0] > kMaxPanelSide || v[1] > kMaxPanelSide)
      return fault(section, "size", *size + " is larger than " + std::to_string(kMaxPanelSide) + " pixels a side");
    window.rect.width = v[0];
    window.rect.height = v[1];
    window.open = window.id == kMainPanel || cfg.get_int(section, "visible", 0) != 0;
    for (int g = 0; g < 100; ++g) {
      const std::string key = "gauge" + two_digits(g);
      const auto value = cfg.value(section, key);
      if (!value) break;
      const auto comma = value->find(',');
      PanelGaugePlace place;
      // Without a comma this takes the whole value; the check below refuses that before comma + 1
      // is used. Trailing spaces are dropped because Panels::load compares names exactly.
      place.name = value->substr(0, comma);
      while (!place.name.empty() && place.name.back() == ' ') place.name.pop_back();
      if (place.name.empty() || comma == std::string::npos || !numbers(value->substr(comma + 1), 4, v) || v[2] <= 0 ||
          v[3] <= 0)
        return fault(section, key, "is not NAME,x,y,width,height");
      if (v[2] > kMaxPanelSide || v[3] > kMaxPanelSide)
        return fault(section, key, *value + " is larger than " + std::to_string(kMaxPanelSide) + " pixels a side");
      place.rect = {v[0], v[1], v[2], v[3]};
      window.gauges.push_back(std::move(place));
    }
    // The total runs across windows, so the error names the window that crosses the bound: of two
    // 10000 x 10000 windows, the second is refused.
    pixels += std::int64_t{window.rect.width} * window.rect.height;
    for (const auto& g : window.gauges) pixels += std::int64_t{g.rect.width} * g.rect.height;
    if (pixels > kMostPanelPixels)
      return fault(section, "size", "brings the windows and gauges to more than " + std::to_string(kMostPanelPixels) +
                                        " pixels in all");
    config.windows.push_back(std::move(window));
  }
  if (!ids.count(kMainPanel)) {
    error = file.string() + ": no main panel (a window with ident=0)";
    return std::nullopt;
  }
  return config;
}

// Width and height must be positive, as they become divisors when scaling is needed.
WindowSize fit_to_screen(int width, int height, platform::Rect screen) {
  const int room_width = screen.width - kWindowFrameSide, room_height = screen.height - kWindowFrameRoom;
  if (width <= room_width && height <= room_height) return {width, height};
  // The tighter direction decides. On a 1920 x 1080 screen the room is 1904 x 1016, so 1600 x 2032
  // takes the factor 0.5 and becomes 800 x 1016. A screen smaller than the frame counts as one
  // pixel of room, which keeps the factor positive.
  const double scale = std::min(static_cast<double>(std::max(1, room_width)) / width,
                                static_cast<double>(std::max(1, room_height)) / height);
  // Truncating rather than rounding keeps the result inside the room.
  return {std::max(1, static_cast<int>(width * scale)), std::max(1, static_cast<int>(height * scale))};
}

WindowSize default_main_window(const PanelConfig* config, platform::Rect screen, int panel_top) {
  // The small default size includes the strip, so it is taken off here and added back on return:
  // with a strip of 30, 738 becomes 768 again. A configured panel's height excludes the strip, so
  // 768 becomes 798.
  int width = kSmallMainWindow.width, height = kSmallMainWindow.height - panel_top;
  if (config != nullptr)
    for (const PanelWindowConfig& w : config->windows)
      if (w.id == kMainPanel) width = w.rect.width, height = w.rect.height;
  // With no usable screen size there is nothing to fit to, so the size stays unscaled.
  if (screen.width <= 0 || screen.height <= 0) return {width, height + panel_top};
  // The panel keeps its shape below the strip: the strip is left out of the scaling.
  const WindowSize panel = fit_to_screen(width, height, {0, 0, screen.width, screen.height - panel_top});
  return {panel.width, panel.height + panel_top};
}

}  // namespace simhost
