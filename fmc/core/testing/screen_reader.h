#pragma once
// What the CDU screen shows, read the way a pilot reads it: the title, the page number, the
// label and data rows 1 to 6 with their left, centre and right texts, the scratchpad line,
// and the colour each text was drawn in. Every read draws the current page afresh first.

#include <optional>
#include <string>
#include <vector>

#include "fmc/fmc.h"
#include "platform/draw/draw.h"

namespace lunavex::testing {

enum class Column { Left, Centre, Right };

// One text as drawn: its characters, its colour, whether it stood on an opaque box and
// whether it was drawn in the large font of the data lines (else the small one of labels).
struct ScreenText {
  std::string text;
  platform::draw::Colour colour;
  bool opaque = false;
  bool large = false;
};

// The four screen fonts by size: labels small, data large, the right column's medium.
enum class FontSize { Small, Medium, Large, Other };

// One text of the display list with where and how it was drawn.
struct PlacedText {
  std::string text;
  ScreenSlot slot;
  std::int16_t alignment = 0;
  FontSize size = FontSize::Other;
  bool opaque = false;
  bool operator==(const PlacedText&) const = default;
};

// A line the page drew, end points in design units.
struct DrawnLine {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const DrawnLine&) const = default;
};

enum class RowLine { Label, Data };

class ScreenReader {
 public:
  // `log` is the drawing log attached to the screen's surfaces (for the colours).
  ScreenReader(Fmc& fmc, platform::draw::DrawLog& log) : fmc_(fmc), log_(log) {}

  std::string title() { return text_at(fmc_.core.screen.layout.title_slot); }
  std::string page_number() { return text_at(fmc_.core.screen.layout.page_number_slot); }
  std::string scratchpad_line() { return text_at(fmc_.core.screen.layout.scratchpad_slot); }
  // Row 1 to 6; "<nothing>" where the page drew nothing.
  std::string label(int row, Column column) { return text_at(label_slot(row, column)); }
  std::string data(int row, Column column) { return text_at(data_slot(row, column)); }
  std::optional<ScreenText> title_text() { return drawn_at(fmc_.core.screen.layout.title_slot); }
  std::optional<ScreenText> page_number_text() { return drawn_at(fmc_.core.screen.layout.page_number_slot); }
  std::optional<ScreenText> scratchpad_text() { return drawn_at(fmc_.core.screen.layout.scratchpad_slot); }
  std::optional<ScreenText> label_text(int row, Column column) { return drawn_at(label_slot(row, column)); }
  std::optional<ScreenText> data_text(int row, Column column) { return drawn_at(data_slot(row, column)); }
  // The text drawn at any slot of the design face (columns other than the row's three).
  std::string text_at_slot(ScreenSlot slot) { return text_at(slot); }
  std::optional<ScreenText> drawn_at_slot(ScreenSlot slot) { return drawn_at(slot); }
  // Every text of one drawing of the page, in the order the page drew them.
  std::vector<std::string> texts();
  // Dividers and lines the page drew.
  int lines() { redraw(); return fmc_.core.screen.line_count; }
  // Every text of one drawing, with slot, alignment, font size and opacity, in drawing order.
  std::vector<PlacedText> placed();
  // The texts drawn on the label or data line of row 1 to 6, in drawing order.
  std::vector<PlacedText> on_row(int row, RowLine line);
  // The lines of one drawing, in design units (pixels over the screen scale, rounded).
  std::vector<DrawnLine> drawn_lines();

 private:
  void redraw();
  ScreenSlot label_slot(int row, Column column) const;
  ScreenSlot data_slot(int row, Column column) const;
  std::optional<ScreenText> drawn_at(ScreenSlot slot);
  std::string text_at(ScreenSlot slot) {
    const auto t = drawn_at(slot);
    return t ? t->text : std::string("<nothing>");
  }

  Fmc& fmc_;
  platform::draw::DrawLog& log_;
};

}  // namespace lunavex::testing
