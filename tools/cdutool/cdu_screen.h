#pragma once
// The CDU screen as cdutool prints it: the fourteen rows as a pilot reads them (title and
// page number, the label and data rows 1 to 6 with their left, centre and right texts, the
// scratchpad), the EXEC and MSG lights and the page id, as text or as one JSON object.

#include <array>
#include <optional>
#include <string>
#include <vector>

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

// A text a page placed on a row away from its three columns (the ETA and DTG columns of FIX
// INFO, a LEGS speed beside its constraint): where it falls between the row's left edge (0)
// and right edge (1), and whether that is its left end, centre or right end.
struct PlacedShownText {
  ShownText text;
  double at = 0;
  enum class Anchor { Left, Centre, Right } anchor = Anchor::Left;
  bool operator==(const PlacedShownText&) const = default;
};

struct ShownRow {
  std::array<std::optional<ShownText>, 3> label;  // left, centre, right
  std::array<std::optional<ShownText>, 3> data;
  std::vector<PlacedShownText> label_more, data_more;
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
// edge, right texts at the right edge, centre texts between them; on a row with placed texts
// every text at its place in the order of the places, a blank between each (the screen grows
// when they do not fit); then a line with the lights and the page id.
std::string screen_text(const ShownScreen& screen);

// {"page_id", "title", "page", "rows": [{"label": {"left", "centre", "right", "more"},
//  "data": {...}}], "scratchpad", "exec", "msg"}; a text is {"text", "colour", "font":
// "large"|"small", "opaque"}, or null where nothing is drawn; "more" lists the placed texts,
// each with "at" (0 the row's left edge, 1 its right edge) and "anchor" ("left", "centre",
// "right").
nlohmann::ordered_json screen_json(const ShownScreen& screen);

}  // namespace cdutool
