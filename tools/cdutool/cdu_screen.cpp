#include "tools/cdutool/cdu_screen.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "fmc/core/kit/screen.h"
#include "runtime/cp1252.h"

namespace cdutool {

namespace {

using lunavex::testing::Column;
using lunavex::testing::ScreenText;
using platform::draw::Colour;

constexpr int kScreenColumns = 24;
constexpr Column kColumns[] = {Column::Left, Column::Centre, Column::Right};

std::string colour_name(const lunavex::Fmc& fmc, Colour c) {
  if (c == lunavex::text_colour(fmc)) return "green";
  if (c == lunavex::dim_colour(fmc)) return "dim";
  if (c == lunavex::background_colour()) return "background";
  if (c == platform::draw::rgb(255, 255, 0)) return "yellow";
  if (c == platform::draw::rgb(255, 255, 255)) return "white";
  char hex[8];
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", c.r, c.g, c.b);
  return hex;
}

std::optional<ShownText> shown(const lunavex::Fmc& fmc, const std::optional<ScreenText>& t) {
  if (!t) return std::nullopt;
  return ShownText{runtime::cp1252_to_utf8(t->text), colour_name(fmc, t->colour), t->large, t->opaque};
}

// A line of text cells, one character each, so that UTF-8 characters count once.
using Cells = std::vector<std::string>;

Cells cells_of(const std::optional<ShownText>& t) {
  Cells out;
  if (!t) return out;
  for (std::size_t i = 0; i < t->text.size(); ++i) {
    if ((static_cast<unsigned char>(t->text[i]) & 0xC0) == 0x80 && !out.empty())
      out.back() += t->text[i];
    else
      out.emplace_back(1, t->text[i]);
  }
  return out;
}

// The three texts of one line, left, centre, right.
using Line = std::array<Cells, 3>;

int needed_width(const Line& line) {
  const int l = static_cast<int>(line[0].size()), c = static_cast<int>(line[1].size()),
            r = static_cast<int>(line[2].size());
  if (c == 0) return l + r + (l > 0 && r > 0 ? 1 : 0);
  return l + c + r + (l > 0 ? 1 : 0) + (r > 0 ? 1 : 0);
}

// Left text at the left edge, right text at the right edge, the centre text centred but kept
// one blank clear of both.
std::string laid_out(const Line& line, int width) {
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
    put(line[1], std::clamp((width - c) / 2, lowest, std::max(lowest, highest)));
  }
  std::string out;
  for (const auto& cell : cells) out += cell;
  return out.substr(0, out.find_last_not_of(' ') + 1);
}

nlohmann::ordered_json text_json(const std::optional<ShownText>& t) {
  if (!t) return nullptr;
  return {{"text", t->text}, {"colour", t->colour}, {"font", t->large ? "large" : "small"}, {"opaque", t->opaque}};
}

nlohmann::ordered_json columns_json(const std::array<std::optional<ShownText>, 3>& texts) {
  return {{"left", text_json(texts[0])}, {"centre", text_json(texts[1])}, {"right", text_json(texts[2])}};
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
    auto& shown_row = out.rows[static_cast<std::size_t>(row - 1)];
    for (std::size_t i = 0; i < 3; ++i) {
      shown_row.label[i] = shown(fmc, reader.label_text(row, kColumns[i]));
      shown_row.data[i] = shown(fmc, reader.data_text(row, kColumns[i]));
    }
  }
  out.exec = cockpit.exec_lit();
  out.msg = cockpit.msg_lit();
  return out;
}

std::string screen_text(const ShownScreen& screen) {
  std::vector<Line> lines;
  lines.push_back({Cells{}, cells_of(screen.title), cells_of(screen.page)});
  for (const auto& row : screen.rows) {
    lines.push_back({cells_of(row.label[0]), cells_of(row.label[1]), cells_of(row.label[2])});
    lines.push_back({cells_of(row.data[0]), cells_of(row.data[1]), cells_of(row.data[2])});
  }
  lines.push_back({cells_of(screen.scratchpad), Cells{}, Cells{}});

  int width = kScreenColumns;
  for (const auto& line : lines) width = std::max(width, needed_width(line));
  std::string out;
  for (const auto& line : lines) out += laid_out(line, width) + "\n";
  out += std::string("EXEC ") + (screen.exec ? "lit" : "off") + "  MSG " + (screen.msg ? "lit" : "off") +
         "  page " + std::to_string(screen.page_id) + "\n";
  return out;
}

nlohmann::ordered_json screen_json(const ShownScreen& screen) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const auto& row : screen.rows) rows.push_back({{"label", columns_json(row.label)}, {"data", columns_json(row.data)}});
  return {{"page_id", screen.page_id},
          {"title", text_json(screen.title)},
          {"page", text_json(screen.page)},
          {"rows", rows},
          {"scratchpad", text_json(screen.scratchpad)},
          {"exec", screen.exec},
          {"msg", screen.msg}};
}

}  // namespace cdutool
