#pragma once
// A read-only rich text box that scrolls by whole lines: the help box laid over the CDU
// screen. It lays out a RichDocument to its width (words wrap, a word wider than the box
// breaks), paints the lines that fit onto a surface at its place, and scrolls a page at a
// time the way the EM_SCROLL message does, saying how far it moved.
//
//   RichTextBox box;
//   box.set_rect({15, 95, 493, 625});
//   if (!box.load_file(path)) ...            // the box is empty, never a failure
//   box.set_colour_all(rgb(13, 200, 13));    // select all, colour, size: the whole text
//   box.scroll(ScrollRequest::PageDown);     // lines moved, 0 at the end
//   box.paint(surface);

#include <filesystem>
#include <string>
#include <vector>

#include "platform/draw/draw.h"
#include "platform/win/rich_text.h"

namespace platform::win {

enum class ScrollRequest { LineUp, LineDown, PageUp, PageDown };

class RichTextBox {
 public:
  RichTextBox();

  // Place in pixels of the surface it is painted on.
  void set_rect(draw::Rect rect);
  draw::Rect rect() const { return rect_; }
  void set_visible(bool visible) { visible_ = visible; }
  bool visible() const { return visible_; }
  void set_background(draw::Colour colour) { background_ = colour; }
  draw::Colour background() const { return background_; }
  // The box's own font and text colour: used by runs that give no size or colour of their own.
  void set_font(const draw::Font& font);
  const draw::Font& font() const { return font_; }
  void set_text_colour(draw::Colour colour) { text_colour_ = colour; }

  // Loads a rich text file. A file that cannot be read or is not rich text leaves the box
  // empty and returns false. Either way the box shows its first line.
  bool load_file(const std::filesystem::path& file);
  void set_document(RichDocument document);
  void clear() { set_document({}); }
  const RichDocument& document() const { return document_; }
  // The text alone, paragraphs separated by "\r\n"; its length is the box's text length.
  std::string text() const { return document_.plain_text(); }

  // Every run takes this colour, or this size: the whole text selected and formatted.
  void set_colour_all(draw::Colour colour);
  void set_size_all(double points);

  // Scrolls; returns the number of lines moved (0 when it can move no further that way).
  int scroll(ScrollRequest request);
  int first_visible_line() const { return first_line_; }
  int line_count() const;
  // Lines that fit whole from the first visible one down.
  int visible_line_count() const;

  // Fills the box's place on the surface with the background and paints the visible lines.
  void paint(draw::Surface& target) const;

  // One laid-out line, for tests and painting: texts at their x within the box, one height.
  struct Piece {
    int x = 0;
    std::string text;
    draw::Font font;
    draw::Colour colour;
    int height = 0;
  };
  struct Line {
    std::vector<Piece> pieces;
    int height = 0;
  };
  const std::vector<Line>& lines() const;

 private:
  void layout() const;
  int max_first_line() const;

  draw::Rect rect_;
  bool visible_ = false;
  draw::Colour background_ = draw::rgb(255, 255, 255);
  draw::Colour text_colour_ = draw::rgb(0, 0, 0);
  draw::Font font_{"Arial", 10, false};
  RichDocument document_;
  int first_line_ = 0;
  // Layout, rebuilt when the text, its format or the width changes.
  mutable bool laid_out_ = false;
  mutable std::vector<Line> lines_;
  mutable draw::Surface measure_{1, 1};
};

}  // namespace platform::win
