/*
 * Checks the RTF reader and the text box that shows its result. The reader's tests compare
 * paragraphs and runs with expected values, or expect RichTextError for malformed input. The
 * TextBoxTest cases feed documents to a RichTextBox, built by hand or parsed from a string or a
 * temporary file, and look at scrolling, wrapping, painting and failed loads. Line counts and text
 * widths are measured, not written down, so those tests do not depend on exact font metrics.
 */
#include "platform/win/rich_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/win/text_box.h"
#include "runtime/strings.h"
#include "testkit/testkit.h"

namespace platform::win {
namespace {

using draw::rgb;

TEST(RichText, ParagraphsBoldSizeAndColour) {
  const char* rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;}"
      "{\\*\\generator Notes 1.0;}\\pard\\fs28\\b LEGS\\b0\\par\n"
      "\\fs20 Press \\cf1 1L\\cf0  to {\\b select} it.\\par\r\n"
      "\\cf2 Caf\\'e9 \\{x\\} a\\\\b\\line next\\tab end\\par}";
  const RichDocument doc = parse_rich_text(rtf);
  // The line breaks after \par in the source add no paragraphs, and neither does the last \par.
  ASSERT_EQ(doc.paragraphs.size(), 3u);
  const RichParagraph& title = doc.paragraphs[0];
  ASSERT_EQ(title.runs.size(), 1u);
  // \fs28 counts half-points, hence 14; the font table and the generator group leave no trace in
  // the text.
  EXPECT_EQ(title.runs[0], (RichRun{"LEGS", true, 14, std::nullopt}));
  const auto& second = doc.paragraphs[1].runs;
  ASSERT_EQ(second.size(), 5u);
  EXPECT_EQ(second[0], (RichRun{"Press ", false, 10, std::nullopt}));
  EXPECT_EQ(second[1], (RichRun{"1L", false, 10, rgb(255, 0, 0)}));
  // Two spaces follow \cf0: the first ends the control word and the second is text.
  EXPECT_EQ(second[2], (RichRun{" to ", false, 10, std::nullopt}));
  // Bold set inside the braces ends with them, so the next run is plain without a \b0.
  EXPECT_EQ(second[3], (RichRun{"select", true, 10, std::nullopt}));
  EXPECT_EQ(second[4], (RichRun{" it.", false, 10, std::nullopt}));
  const auto& third = doc.paragraphs[2].runs;
  // Escapes, \line and \tab do not change the format, so everything stays in one run.
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(third[0].text, "Caf\xe9 {x} a\\b\nnext\tend");
  EXPECT_EQ(third[0].colour, rgb(0, 128, 255));
  EXPECT_EQ(doc.plain_text(), "LEGS\r\nPress 1L to select it.\r\nCaf\xe9 {x} a\\b\nnext\tend");
}

TEST(RichText, PlainResetsAndUnicodeTakesItsFallbackAway) {
  const RichDocument doc = parse_rich_text("{\\rtf1\\b\\fs30 A\\plain B\\u8364?C\\uc0\\u233 D}");
  ASSERT_EQ(doc.paragraphs.size(), 1u);
  const auto& runs = doc.paragraphs[0].runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0], (RichRun{"A", true, 15, std::nullopt}));
  // The literal is split because a hex escape runs on through hex digits and would take in the C
  // or D that follows.
  EXPECT_EQ(runs[1].text, "B\x80" "C\xe9" "D");
  EXPECT_FALSE(runs[1].bold);
  EXPECT_EQ(runs[1].points, 12);
}

// In order: no text, no RTF start, an unclosed group, a surplus brace, an escape cut short, digits
// that are not hex, and a backslash at the very end.
TEST(RichText, MalformedTextsAreRefusedWithAReason) {
  const char* bad[] = {"",
                       "plain text",
                       "{\\rtf1 open group",
                       "{\\rtf1 a}}",
                       "{\\rtf1 \\'4",
                       "{\\rtf1 \\'zz}",
                       "{\\rtf1 \\"};
  for (const char* text : bad) EXPECT_THROW(parse_rich_text(text), RichTextError) << text;
  std::string deep = "{\\rtf1 ";
  // With the document's own group this makes 102 levels, so the depth limit of 100 is passed
  // before the missing closing braces could matter.
  for (int i = 0; i < kMaxRichTextDepth + 1; ++i) deep += "{";
  EXPECT_THROW(parse_rich_text(deep), RichTextError);
}

class TextBoxTest : public ::testing::Test {
 protected:
  // Each paragraph is one short run, so the scrolling test can count on one line per paragraph.
  static RichDocument numbered_lines(int n) {
    RichDocument doc;
    for (int i = 1; i <= n; ++i) doc.paragraphs.push_back({{{"Line " + std::to_string(i), false, 10, std::nullopt}}});
    return doc;
  }
  std::filesystem::path temp_file(const std::string& name, const std::string& bytes) {
    const auto path = temp_ / name;
    testkit::write_file(path, bytes);
    return path;
  }
  testkit::TempFolder temp_{"rich_text"};
};

TEST_F(TextBoxTest, PagesDownAndUpAndStopsAtEitherEnd) {
  RichTextBox box;
  box.set_rect(platform::draw::Rect{0, 0, 200, 100});
  box.set_document(numbered_lines(20));
  const int per_page = box.visible_line_count();
  // The checks below need a text longer than the box and a page of several lines.
  ASSERT_GT(per_page, 2);
  ASSERT_LT(per_page, 20);
  EXPECT_EQ(box.scroll(ScrollRequest::PageUp), 0);
  int moved = 0, pages = 0;
  // scroll returns the number of lines moved, and 0 at the end stops the loop. The page count
  // guards against a box that never reaches it.
  while (int m = box.scroll(ScrollRequest::PageDown)) {
    moved += m;
    ++pages;
    ASSERT_LT(pages, 20);
  }
  // At the end the last line is on the box's last row, no further.
  EXPECT_EQ(box.first_visible_line(), 20 - per_page);
  // The last page may be a short step, so the sum of the moves must equal the final top line.
  EXPECT_EQ(moved, 20 - per_page);
  EXPECT_EQ(box.scroll(ScrollRequest::PageDown), 0);
  EXPECT_EQ(box.scroll(ScrollRequest::LineDown), 0);
  EXPECT_GT(box.scroll(ScrollRequest::PageUp), 0);
  while (box.scroll(ScrollRequest::PageUp) != 0) {
  }
  EXPECT_EQ(box.first_visible_line(), 0);
  // A text shorter than the box does not scroll at all.
  box.set_document(numbered_lines(2));
  EXPECT_EQ(box.scroll(ScrollRequest::PageDown), 0);
}

TEST_F(TextBoxTest, WordsWrapToTheWidthAndLongWordsBreak) {
  RichTextBox box;
  box.set_rect(platform::draw::Rect{0, 0, 120, 400});
  // The last word has 36 letters and is meant to be too wide for one line, so it must break inside
  // the word.
  box.set_document(parse_rich_text("{\\rtf1 alpha bravo charlie delta echo foxtrot golf hotel "
                                   "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ\\par}"));
  ASSERT_GT(box.line_count(), 3);
  draw::Surface measure(1, 1);
  std::string joined;
  for (const auto& line : box.lines()) {
    int right = 0;
    for (const auto& piece : line.pieces) {
      // Trailing spaces are left out of the width: a space at a wrap may stand beyond the edge.
      right = std::max(right, piece.x + measure.measure_text(piece.font, runtime::rtrim(piece.text)).width);
      joined += piece.text;
    }
    EXPECT_LE(right, 120 - 4);
  }
  // The pieces are joined untrimmed, which shows that wrapping neither loses a space nor adds a
  // character.
  EXPECT_EQ(joined, "alpha bravo charlie delta echo foxtrot golf hotel ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ");
}

TEST_F(TextBoxTest, ColourAndSizeOfTheWholeTextAreReplacedOtherFormatStays) {
  RichTextBox box;
  box.set_rect(platform::draw::Rect::from_edges(10, 20, 310, 220));
  box.set_background(rgb(13, 13, 13));
  box.set_document(parse_rich_text("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\fs40\\b Title\\b0\\par body\\par}"));
  box.set_colour_all(rgb(13, 200, 13));
  box.set_size_all(15);
  for (const auto& p : box.document().paragraphs)
    for (const auto& r : p.runs) {
      EXPECT_EQ(r.colour, rgb(13, 200, 13));
      EXPECT_EQ(r.points, 15);
    }
  // Colour and size now agree in all runs, but each run keeps its own weight.
  EXPECT_TRUE(box.document().paragraphs[0].runs[0].bold);
  EXPECT_FALSE(box.document().paragraphs[1].runs[0].bold);

  draw::Surface surface(400, 300, rgb(0, 0, 255));
  draw::DrawLog log;
  surface.attach_log(&log);
  box.paint(surface);
  EXPECT_EQ(surface.pixel(10, 20), rgb(13, 13, 13));
  // Right and bottom edges are exclusive: (309, 219) is the last pixel of the box, and (310, 220)
  // keeps the surface's blue.
  EXPECT_EQ(surface.pixel(309, 219), rgb(13, 13, 13));
  EXPECT_EQ(surface.pixel(310, 220), rgb(0, 0, 255));
  const auto texts = log.of_kind(draw::DrawRecord::Kind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Title");
  EXPECT_TRUE(texts[0].font.bold);
  EXPECT_EQ(texts[0].fore, rgb(13, 200, 13));
  // The text starts 2 pixels inside the box's left edge at 10.
  EXPECT_EQ(texts[0].box.left, 12);
  EXPECT_LT(texts[0].box.top, texts[1].box.top);
}

TEST_F(TextBoxTest, AnUnreadableFileLeavesTheBoxEmpty) {
  RichTextBox box;
  box.set_rect(platform::draw::Rect{0, 0, 200, 100});
  // The box starts with content, so a load has something to replace.
  box.set_document(numbered_lines(3));
  EXPECT_TRUE(box.load_file(temp_file("good.rtf", "{\\rtf1 Hello\\par}")));
  // The closing \par adds no line end to the text.
  EXPECT_EQ(box.text(), "Hello");
  EXPECT_FALSE(box.load_file(temp_file("bad.rtf", "{\\rtf1 never closed")));
  // A failed load also clears what the earlier good one had shown.
  EXPECT_EQ(box.text(), "");
  EXPECT_EQ(box.line_count(), 0);
  EXPECT_FALSE(box.load_file(temp_file("", "").parent_path() / "no such help file.rtf"));
  EXPECT_EQ(box.scroll(ScrollRequest::PageDown), 0);
}

}  // namespace
}  // namespace platform::win
