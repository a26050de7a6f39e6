/*
 * Takes what a cockpit's screen reader finds drawn, turns it into plain UTF-8 texts with colour
 * names, and renders that snapshot as monospaced lines or as ordered JSON. Reading and rendering
 * are separate: the snapshot holds no link to the cockpit, so both renderers also work on screens
 * made by hand. For text output each string is split into one-character cells, a common width is
 * found over all the lines, and only then is each line laid out at that width. The layout helpers
 * depend on that order, since they write into cells without checking bounds.
 */
#include "tools/cdutool/cdu_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "fmc/core/kit/screen.h"
#include "runtime/cp1252.h"

namespace cdutool {

namespace {

using lunavex::testing::Column;
using lunavex::testing::RowLine;
using lunavex::testing::ScreenText;
using platform::draw::Colour;

constexpr int kScreenColumns = 24;
// The order matches the index into the label and data arrays: 0 left, 1 centre, 2 right.
constexpr Column kColumns[] = {Column::Left, Column::Centre, Column::Right};

// The FMC's own colours are compared first, so its text colour is called "green" whatever its
// actual value, even if it equals one of the fixed colours below.
std::string colour_name(const lunavex::Fmc& fmc, Colour c) {
  if (c == lunavex::text_colour(fmc)) return "green";
  if (c == lunavex::dim_colour(fmc)) return "dim";
  if (c == lunavex::background_colour()) return "background";
  if (c == platform::draw::rgb(255, 255, 0)) return "yellow";
  if (c == platform::draw::rgb(255, 255, 255)) return "white";
  // Room for '#', six hex digits and the terminating NUL; channels 255, 128, 0 give "#ff8000".
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.r, c.g, c.b);
  return hex;
}

// The box prompt of an empty required entry, character 0 on the CDU, as the box it shows:
// U+25A1, so that no NUL byte reaches a terminal or a script.
constexpr const char* kBoxPrompt = "\u25A1";

// Conversion comes before the box is put in: the box is already UTF-8, and its bytes would be
// garbled if read as CP1252.
std::string printable(const std::string& cdu_text) {
  std::string out;
  for (char ch : runtime::cp1252_to_utf8(cdu_text)) {
    if (ch == '\0') out += kBoxPrompt;
    else out += ch;
  }
  return out;
}

// Nothing drawn stays nullopt, while a drawn but empty text stays a text with no characters; the
// JSON shows the first as null and the second as an object.
std::optional<ShownText> shown(const lunavex::Fmc& fmc, const std::optional<ScreenText>& t) {
  if (!t) return std::nullopt;
  return ShownText{printable(t->text), colour_name(fmc, t->colour), t->large, t->opaque};
}

// A line of text cells, one character each, so that UTF-8 characters count once.
using Cells = std::vector<std::string>;

Cells cells_of(const std::optional<ShownText>& t) {
  Cells out;
  if (!t) return out;
  for (std::size_t i = 0; i < t->text.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx and join the cell before them, so the two
    // bytes of a degree sign fill one cell. A continuation byte at the very start opens its own
    // cell, because there is no last cell to extend.
    if ((static_cast<unsigned char>(t->text[i]) & 0xC0) == 0x80 && !out.empty())
      out.back() += t->text[i];
    else
      out.emplace_back(1, t->text[i]);
  }
  return out;
}

// The three texts of one line, left, centre, right.
using Line = std::array<Cells, 3>;

// Counts one blank between neighbouring texts only where both are present: lengths 16, 3 and 8
// need 27 + 2 = 29 columns.
int needed_width(const Line& line) {
  const int l = static_cast<int>(line[0].size()), c = static_cast<int>(line[1].size()),
            r = static_cast<int>(line[2].size());
  if (c == 0) return l + r + (l > 0 && r > 0 ? 1 : 0);
  return l + c + r + (l > 0 ? 1 : 0) + (r > 0 ? 1 : 0);
}

// Left text at the left edge, right text at the right edge, the centre text centred but kept
// one blank clear of both.
std::string laid_out(const Line& line, int width) {
  // The width must be at least needed_width(line); with less, the copies below would run outside
  // the cells.
  Cells cells(static_cast<std::size_t>(width), " ");
  const int l = static_cast<int>(line[0].size()), c = static_cast<int>(line[1].size()),
            r = static_cast<int>(line[2].size());
  auto put = [&cells](const Cells& text, int at) {
    for (std::size_t i = 0; i < text.size(); ++i) cells[static_cast<std::size_t>(at) + i] = text[i];
  };
  put(line[0], 0);
  put(line[2], width - r);
  if (c > 0) {
    const int lowest = l > 0 ? l + 1 : 0;
    const int highest = width - r - (r > 0 ? 1 : 0) - c;
    // Left length 10 and centre length 3 in 24 columns: centring gives column 10, but the lowest
    // allowed is 11, so the text starts at 11. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    put(line[1], std::clamp((width - c) / 2, lowest, std::max(lowest, highest)));
  }
  std::string out;
  for (const auto& cell : cells) out += cell;
  // On a blank line find_last_not_of returns npos, and npos + 1 wraps to 0, which yields an empty
  // string.
  return out.substr(0, out.find_last_not_of(' ') + 1);
}

// A line with placed texts: every text where its place puts it, in the order of those places,
// each at least one blank after the one before; the line grows when they do not fit.
std::string laid_out(const Line& line, int width, const std::vector<PlacedShownText>& more) {
  if (more.empty()) return laid_out(line, width);
  std::vector<std::pair<int, Cells>> items;
  const int l = static_cast<int>(line[0].size()), c = static_cast<int>(line[1].size()),
            r = static_cast<int>(line[2].size());
  if (l > 0) items.emplace_back(0, line[0]);
  if (c > 0) items.emplace_back((width - c) / 2, line[1]);
  if (r > 0) items.emplace_back(width - r, line[2]);
  for (const auto& placed : more) {
    Cells text = cells_of(placed.text);
    const int n = static_cast<int>(text.size());
    const int point = static_cast<int>(std::lround(placed.at * width));
    // In 24 columns a two-character text at 0.75 has its point at 18, so anchored right it starts
    // at 16; one character centred at 0.5 starts at 12.
    const int start = placed.anchor == PlacedShownText::Anchor::Left     ? point
                      : placed.anchor == PlacedShownText::Anchor::Centre ? point - n / 2
                                                                         : point - n;
    // A long text anchored near the left edge can get a negative start; it is held at column 0, as
    // a negative size would become huge in the resize below.
    items.emplace_back(std::max(0, start), std::move(text));
  }
  // Stability matters for equal starts: the three column texts were added first, so a left text
  // stays ahead of one placed at 0.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Cells cells;
  for (const auto& [start, text] : items) {
    // The first text needs no blank before it; a later one moves right if its own place is already
    // taken or touches the text before.
    const int at = cells.empty() ? start : std::max(start, static_cast<int>(cells.size()) + 1);
    cells.resize(static_cast<std::size_t>(at), " ");
    cells.insert(cells.end(), text.begin(), text.end());
  }
  std::string out;
  for (const auto& cell : cells) out += cell;
  return out;
}

// Widening moves the places too, so one pass may not settle. With "090°/ 0", "0311.2" at 165/470,
// "21.9" at 275/470 and "00000" on the right, width 24 yields 25 cells, 25 yields 26, and 26 fits.
int needed_width(const Line& line, const std::vector<PlacedShownText>& more) {
  const int plain = needed_width(line);
  if (more.empty()) return plain;
  int width = std::max(plain, kScreenColumns);
  // Laid out at a width, a line may come out wider; the width it asks for is then enough.
  for (int tries = 0; tries < 4; ++tries) {
    // Measured in cells rather than bytes; the colour and font given here have no effect on the
    // count.
    const auto cells = cells_of(ShownText{laid_out(line, width, more), "", false, false});
    const int wanted = static_cast<int>(cells.size());
    if (wanted <= width) break;
    width = wanted;
  }
  return width;
}

nlohmann::ordered_json text_json(const std::optional<ShownText>& t) {
  if (!t) return nullptr;
  return {{"text", t->text}, {"colour", t->colour}, {"font", t->large ? "large" : "small"}, {"opaque", t->opaque}};
}

nlohmann::ordered_json columns_json(const std::array<std::optional<ShownText>, 3>& texts,
                                    const std::vector<PlacedShownText>& more) {
  // Made an array explicitly, so that a row without placed texts gives [] and not null.
  nlohmann::ordered_json placed = nlohmann::ordered_json::array();
  for (const auto& p : more) {
    auto j = text_json(p.text);
    j["at"] = p.at;
    j["anchor"] = p.anchor == PlacedShownText::Anchor::Left     ? "left"
                  : p.anchor == PlacedShownText::Anchor::Centre ? "centre"
                                                                : "right";
    placed.push_back(j);
  }
  return {{"left", text_json(texts[0])}, {"centre", text_json(texts[1])}, {"right", text_json(texts[2])},
          {"more", placed}};
}

// The texts of one row line away from its three columns, placed between the row's left and
// right slots.
std::vector<PlacedShownText> placed_texts(lunavex::testing::Cockpit& cockpit, lunavex::testing::ScreenReader& reader,
                                          int row, RowLine line) {
  const auto& l = cockpit.fmc().core.screen.layout;
  // The layout's slots are indexed by the row number itself, 1 to 6, unlike the rows of
  // ShownScreen, which start at 0.
  const auto r = static_cast<std::size_t>(row);
  const bool label = line == RowLine::Label;
  const lunavex::ScreenSlot left = label ? l.label_left[r] : l.line_left[r];
  const lunavex::ScreenSlot centre = label ? l.label_centre[r] : l.line_centre[r];
  const lunavex::ScreenSlot right = label ? l.label_right[r] : l.line_right[r];
  const double span = right.x - left.x;
  std::vector<PlacedShownText> out;
  // The span divides the positions below, so a row whose right slot is not to the right of its
  // left slot yields no placed texts.
  if (span <= 0) return out;
  for (const auto& t : reader.on_row(row, line)) {
    // Texts in the three column slots are read separately by read_screen and would otherwise
    // appear twice.
    if (t.slot == left || t.slot == centre || t.slot == right) continue;
    const auto text = shown(cockpit.fmc(), reader.drawn_at_slot(t.slot));
    if (!text || text->text.empty()) continue;
    const auto anchor = t.alignment == lunavex::kAlignRight    ? PlacedShownText::Anchor::Right
                        : t.alignment == lunavex::kAlignCentre ? PlacedShownText::Anchor::Centre
                                                               : PlacedShownText::Anchor::Left;
    // With slots at x 0 and 470, a text at x 165 gets 165 / 470, about 0.35. The value is not
    // clamped, so a text outside the two slots falls below 0 or above 1.
    out.push_back({*text, (t.slot.x - left.x) / span, anchor});
  }
  return out;
}

}  // namespace

ShownScreen read_screen(lunavex::testing::Cockpit& cockpit) {
  const auto& fmc = cockpit.fmc();
  auto reader = cockpit.screen();
  ShownScreen out;
  out.page_id = cockpit.page();
  out.title = shown(fmc, reader.title_text());
  out.page = shown(fmc, reader.page_number_text());
  out.scratchpad = shown(fmc, reader.scratchpad_text());
  for (int row = 1; row <= 6; ++row) {
    // The reader counts rows from 1, the array from 0.
    auto& shown_row = out.rows[static_cast<std::size_t>(row - 1)];
    for (std::size_t i = 0; i < 3; ++i) {
      shown_row.label[i] = shown(fmc, reader.label_text(row, kColumns[i]));
      shown_row.data[i] = shown(fmc, reader.data_text(row, kColumns[i]));
    }
    shown_row.label_more = placed_texts(cockpit, reader, row, RowLine::Label);
    shown_row.data_more = placed_texts(cockpit, reader, row, RowLine::Data);
  }
  out.exec = cockpit.exec_lit();
  out.msg = cockpit.msg_lit();
  return out;
}

std::string screen_text(const ShownScreen& screen) {
  std::vector<Line> lines;
  lines.push_back({Cells{}, cells_of(screen.title), cells_of(screen.page)});
  // Runs parallel to lines, one entry for each, with nullptr for the title and scratchpad lines,
  // which have no placed texts. The pointers refer to vectors inside the screen argument, so
  // nothing is copied.
  std::vector<const std::vector<PlacedShownText>*> more{nullptr};
  for (const auto& row : screen.rows) {
    lines.push_back({cells_of(row.label[0]), cells_of(row.label[1]), cells_of(row.label[2])});
    more.push_back(&row.label_more);
    lines.push_back({cells_of(row.data[0]), cells_of(row.data[1]), cells_of(row.data[2])});
    more.push_back(&row.data_more);
  }
  lines.push_back({cells_of(screen.scratchpad), Cells{}, Cells{}});
  more.push_back(nullptr);

  // The widest line sets the width for all, so that right edges and centres agree between rows: if
  // one row needs 29 columns, a one-character title starts at column 14 instead of 11.
  int width = kScreenColumns;
  for (std::size_t i = 0; i < lines.size(); ++i)
    width = std::max(width, more[i] ? needed_width(lines[i], *more[i]) : needed_width(lines[i]));
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i)
    out += (more[i] ? laid_out(lines[i], width, *more[i]) : laid_out(lines[i], width)) + "\n";
  out += std::string("EXEC ") + (screen.exec ? "lit" : "off") + "  MSG " + (screen.msg ? "lit" : "off") +
         "  page " + std::to_string(screen.page_id) + "\n";
  return out;
}

nlohmann::ordered_json screen_json(const ShownScreen& screen) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  // A blank row still gets its object, with null columns and empty "more" lists, so index i is
  // always row i + 1.
  for (const auto& row : screen.rows) rows.push_back({{"label", columns_json(row.label, row.label_more)}, {"data", columns_json(row.data, row.data_more)}});
  return {{"page_id", screen.page_id},
          {"title", text_json(screen.title)},
          {"page", text_json(screen.page)},
          {"rows", rows},
          {"scratchpad", text_json(screen.scratchpad)},
          {"exec", screen.exec},
          {"msg", screen.msg}};
}

}  // namespace cdutool
