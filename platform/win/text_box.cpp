// The scrolling rich text box.
#include "platform/win/text_box.h"

#include <algorithm>

namespace platform::win {

namespace {

constexpr int kMargin = 2;  // pixels between the box's edge and its text
// A tab becomes this many blanks wherever it stands; there are no tab stops.
constexpr int kTabSpaces = 4;

// A word with the blanks that follow it, in one run's format.
struct Word {
  std::string text;
  std::string trailing;  // blanks after the word
  // Index into the runs of the paragraph being laid out, so it means nothing outside that
  // paragraph.
  std::size_t run = 0;
  bool line_break_after = false;
};

}  // namespace

RichTextBox::RichTextBox() = default;

void RichTextBox::set_rect(draw::Rect rect) {
  // A change of place or height leaves the line breaks as they are, so only a new width discards
  // the layout. rect_ must be set before the clamp below, which may lay out again and reads both
  // width and height.
  if (rect.width != rect_.width) laid_out_ = false;
  rect_ = rect;
  first_line_ = std::min(first_line_, max_first_line());
}

void RichTextBox::set_font(const draw::Font& font) {
  font_ = font;
  laid_out_ = false;
}

// Only RichTextError is caught here; any other exception reaches the caller.
bool RichTextBox::load_file(const std::filesystem::path& file) {
  try {
    set_document(read_rich_text_file(file));
    return true;
  } catch (const RichTextError&) {
    clear();
    return false;
  }
}

void RichTextBox::set_document(RichDocument document) {
  document_ = std::move(document);
  first_line_ = 0;
  laid_out_ = false;
}

void RichTextBox::set_colour_all(draw::Colour colour) {
  for (auto& p : document_.paragraphs)
    for (auto& r : p.runs) r.colour = colour;
  text_colour_ = colour;
  // Pieces store their colour and are merged by it, so a new colour needs a new layout although no
  // line changes its width.
  laid_out_ = false;
}

void RichTextBox::set_size_all(double points) {
  for (auto& p : document_.paragraphs)
    for (auto& r : p.runs) r.points = points;
  // Lines without text take their height from font_, so blank lines follow the new size too.
  font_.points = points;
  laid_out_ = false;
  first_line_ = std::min(first_line_, max_first_line());
}

const std::vector<RichTextBox::Line>& RichTextBox::lines() const {
  layout();
  return lines_;
}

int RichTextBox::line_count() const { return static_cast<int>(lines().size()); }

// Does nothing while laid_out_ holds; otherwise it rebuilds lines_ from the document in two steps
// per paragraph: runs into words, then words into lines. An empty document gives no lines, a
// paragraph without runs one blank line.
void RichTextBox::layout() const {
  if (laid_out_) return;
  lines_.clear();
  const int width = std::max(1, rect_.width - 2 * kMargin);
  const int blank_height = measure_.measure_text(font_, " ").height;

  for (const auto& paragraph : document_.paragraphs) {
    // Split the paragraph's runs into words, keeping each word's run.
    std::vector<Word> words;
    for (std::size_t r = 0; r < paragraph.runs.size(); ++r) {
      const std::string& t = paragraph.runs[r].text;
      Word w;
      w.run = r;
      auto flush = [&] {
        if (!w.text.empty() || !w.trailing.empty() || w.line_break_after) words.push_back(w);
        w = Word{};
        w.run = r;
      };
      for (char ch : t) {
        if (ch == '\n') {
          w.line_break_after = true;
          flush();
        } else if (ch == ' ' || ch == '\t') {
          w.trailing += ch == '\t' ? std::string(kTabSpaces, ' ') : std::string(1, ' ');
        } else {
          // The first character after blanks starts a new word: "ab  c" gives "ab" with two
          // blanks, then "c". Blanks that open a run form a word with empty text.
          if (!w.trailing.empty()) flush();
          w.text += ch;
        }
      }
      // Words end with their run, so a change of format inside a word is also a place where the
      // line may wrap.
      flush();
    }

    Line line;
    int x = 0;
    auto finish_line = [&] {
      if (line.height == 0) line.height = blank_height;
      lines_.push_back(std::move(line));
      // Moving from the line does not reset its height; the fresh Line does.
      line = Line{};
      x = 0;
    };
    auto add_piece = [&](const RichRun& run, const std::string& text) {
      const draw::Font f{font_.face, run.points, run.bold};
      const auto size = measure_.measure_text(f, text);
      const draw::Colour colour = run.colour.value_or(text_colour_);
      // Neighbours in one format are one piece, so a line is painted in as few texts as it has formats.
      if (!line.pieces.empty() && line.pieces.back().font == f && line.pieces.back().colour == colour) {
        Piece& last = line.pieces.back();
        last.text += text;
        // The joined text is measured as a whole, since it will be drawn as one text.
        x = last.x + measure_.measure_text(f, last.text).width;
      } else {
        line.pieces.push_back({x, text, f, colour, size.height});
        x += size.width;
      }
      line.height = std::max(line.height, size.height);
    };
    for (const auto& w : words) {
      const RichRun& run = paragraph.runs[w.run];
      const draw::Font f{font_.face, run.points, run.bold};
      int word_width = measure_.measure_text(f, w.text).width;
      // Trailing blanks are not counted, so they may run past the edge without wrapping their
      // word. With a box 100 wide the limit is 96: at x = 60 a word of 40 wraps, one of 36 stays.
      // The test for x > 0 avoids an empty line before an overlong word.
      if (x > 0 && x + word_width > width) finish_line();
      // A word wider than the whole box is broken where it reaches the edge.
      std::string rest = w.text;
      while (!rest.empty() && word_width > width - x) {
        std::size_t n = rest.size();
        while (n > 1 && measure_.measure_text(f, rest.substr(0, n)).width > width - x) --n;
        add_piece(run, rest.substr(0, n));
        rest.erase(0, n);
        finish_line();
        word_width = measure_.measure_text(f, rest).width;
      }
      if (!rest.empty() || !w.trailing.empty()) add_piece(run, rest + w.trailing);
      if (w.line_break_after) finish_line();
    }
    // Closes the paragraph even when nothing is pending, so text ending in a line break gets a
    // blank line after it.
    finish_line();
  }
  laid_out_ = true;
}

// Counts back from the end while whole lines fit: ten lines of 16 in a box 100 high leave 96, room
// for six, so the result is 4. If even the last line is too tall, that line is still the answer.
int RichTextBox::max_first_line() const {
  const auto& all = lines();
  int sum = 0;
  int first = static_cast<int>(all.size());
  while (first > 0 && sum + all[static_cast<std::size_t>(first) - 1].height <= rect_.height - 2 * kMargin) {
    sum += all[static_cast<std::size_t>(first) - 1].height;
    --first;
  }
  return std::min(first, std::max(0, static_cast<int>(all.size()) - 1));
}

int RichTextBox::visible_line_count() const {
  const auto& all = lines();
  int sum = 0, count = 0;
  for (std::size_t i = static_cast<std::size_t>(first_line_); i < all.size(); ++i) {
    if (sum + all[i].height > rect_.height - 2 * kMargin) break;
    sum += all[i].height;
    ++count;
  }
  return count;
}

int RichTextBox::scroll(ScrollRequest request) {
  const int old_first = first_line_;
  const int last_first = max_first_line();
  switch (request) {
    case ScrollRequest::LineDown: first_line_ = std::min(first_line_ + 1, last_first); break;
    case ScrollRequest::LineUp: first_line_ = std::max(first_line_ - 1, 0); break;
    case ScrollRequest::PageDown:
      // Moves at least one line, so a line taller than the box cannot stop the paging. With ten
      // lines of 16 in a box 100 high, the first call goes from 0 to 4 and returns 4, the next
      // returns 0.
      first_line_ = std::min(first_line_ + std::max(1, visible_line_count()), last_first);
      break;
    case ScrollRequest::PageUp: {
      // Back until the lines above the old first line fill a page.
      const auto& all = lines();
      int sum = 0;
      int first = first_line_;
      while (first > 0 && sum + all[static_cast<std::size_t>(first) - 1].height <= rect_.height - 2 * kMargin) {
        sum += all[static_cast<std::size_t>(first) - 1].height;
        --first;
      }
      // When not even the line above fits, step back one line all the same.
      first_line_ = first == first_line_ ? std::max(0, first_line_ - 1) : first;
      break;
    }
  }
  first_line_ = std::max(0, std::min(first_line_, std::max(old_first, last_first)));
  // The distance carries no sign; the caller knows the direction from its request.
  return std::abs(first_line_ - old_first);
}

// Does not look at visible_, so the caller decides whether to paint. The surface's transparency,
// font and colour are put back at the end.
void RichTextBox::paint(draw::Surface& target) const {
  target.fill_rect(rect_, background_);
  const auto& all = lines();
  const bool was_transparent = target.transparent();
  const auto old_font = target.font();
  const auto old_colour = target.fore_colour();
  target.set_transparent(true);
  int y = rect_.top + kMargin;
  for (std::size_t i = static_cast<std::size_t>(first_line_); i < all.size(); ++i) {
    const Line& line = all[i];
    // The same fit test as in visible_line_count: a line that would be cut off is left out, along
    // with those after it.
    if (y + line.height > rect_.bottom() - kMargin) break;
    for (const Piece& piece : line.pieces) {
      target.set_font(piece.font);
      target.set_fore_colour(piece.colour);
      // Pieces of one line stand on a common bottom.
      target.draw_text(rect_.left + kMargin + piece.x, y + line.height - piece.height, piece.text);
    }
    y += line.height;
  }
  target.set_transparent(was_transparent);
  target.set_font(old_font);
  target.set_fore_colour(old_colour);
}

}  // namespace platform::win
