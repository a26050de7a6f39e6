#pragma once
// The CDU screen as cdutool prints it: the fourteen rows as a pilot reads them (title and
// page number, the label and data rows 1 to 6 with their left, centre and right texts, the
// scratchpad), the EXEC and MSG lights and the page id, as text or as one JSON object.

#include <array>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "fmc/core/testing/cockpit.h"

namespace cdutool {

// One text on the screen: its characters (UTF-8), colour name and font.
struct ShownText {
  std::string text;
  std::string colour;  // "green", "dim", "background", "yellow", "white", or "#rrggbb"
  bool large = false;  // the data lines' font; the labels' font otherwise
  bool opaque = false; // drawn on the dim box of an armed entry
  bool operator==(const ShownText&) const = default;
};

struct ShownRow {
  std::array<std::optional<ShownText>, 3> label;  // left, centre, right
  std::array<std::optional<ShownText>, 3> data;
};

struct ShownScreen {
  int page_id = 0;
  std::optional<ShownText> title, page, scratchpad;
  std::array<ShownRow, 6> rows;  // rows 1 to 6
  bool exec = false, msg = false;
};

// Reads the screen as it stands (the page is drawn afresh for the reading).
ShownScreen read_screen(lunavex::testing::Cockpit& cockpit);

// The screen as lines of text: each row at least 24 characters wide, left texts at the left
// edge, right texts at the right edge, centre texts between them; then a line with the lights
// and the page id.
std::string screen_text(const ShownScreen& screen);

// {"page_id", "title", "page", "rows": [{"label": {"left", "centre", "right"}, "data": {...}}],
//  "scratchpad", "exec", "msg"}; a text is {"text", "colour", "font": "large"|"small",
// "opaque"}, or null where nothing is drawn.
nlohmann::ordered_json screen_json(const ShownScreen& screen);

}  // namespace cdutool
