// The screen as cdutool prints it, from screens made by hand.
#include "tools/cdutool/cdu_screen.h"

#include <gtest/gtest.h>

namespace cdutool {
namespace {

ShownText large(std::string text) { return ShownText{std::move(text), "green", true, false}; }
ShownText small(std::string text) { return ShownText{std::move(text), "green", false, false}; }

// The lines of a text, without the line ends.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    out.push_back(text.substr(start, end - start));
  return out;
}

TEST(ScreenText, FourteenRowsThenTheLightsAndThePage) {
  ShownScreen s;
  s.page_id = 12;
  s.title = large("POS INIT");
  s.page = small("1 / 2");
  s.rows[0].label[2] = small("LAST POS");
  s.rows[1].label[0] = small("REF AIRPORT");
  s.rows[1].data[0] = large("EGLL");
  s.rows[1].data[2] = large("N51°28.6 W000°27.7");
  s.rows[5].data[0] = large("< INDEX");
  s.rows[5].data[2] = large("ROUTE >");
  s.scratchpad = large("NOT IN DATA BASE");
  s.msg = true;
  const auto lines = lines_of(screen_text(s));
  const std::vector<std::string> want = {
      "        POS INIT   1 / 2",
      "                LAST POS",
      "",
      "REF AIRPORT",
      "EGLL  N51°28.6 W000°27.7",  // the degree sign counts as one character
      "", "", "", "", "", "", "",
      "< INDEX          ROUTE >",
      "NOT IN DATA BASE",
      "EXEC off  MSG lit  page 12",
  };
  EXPECT_EQ(lines, want);
}

TEST(ScreenText, CentreTextsKeepClearOfTheSidesAndLongRowsWidenEveryRow) {
  const struct {
    std::optional<ShownText> left, centre, right;
    std::vector<std::string> want;  // the row's data line, then the title line for width
  } cases[] = {
      {large("AB"), large("MID"), large("CD"), {"AB        MID         CD", "           T"}},
      // A long left text pushes the centre text right, keeping one blank.
      {large("ABCDEFGHIJ"), large("MID"), std::nullopt, {"ABCDEFGHIJ MID", "           T"}},
      // Too wide for 24 columns: every row takes the widest row's width.
      {large("ABCDEFGHIJKLMNOP"), large("MID"), large("QRSTUVWX"),
       {"ABCDEFGHIJKLMNOP MID QRSTUVWX", "              T"}},
  };
  for (const auto& c : cases) {
    ShownScreen s;
    s.title = large("T");
    s.rows[0].data = {c.left, c.centre, c.right};
    const auto lines = lines_of(screen_text(s));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], c.want[0]);
    EXPECT_EQ(lines[0], c.want[1]);
  }
}

TEST(ScreenText, PlacedTextsAtTheirPlaceOrAfterTheRow) {
  using Anchor = PlacedShownText::Anchor;
  const struct {
    std::vector<PlacedShownText> more;
    std::string want;
  } cases[] = {
      // ETA and DTG columns between a left and a right text: too many for 24 columns, the
      // line (and with it the screen) grows.
      {{{large("0311.2"), 165 / 470.0, Anchor::Left}, {large("21.9"), 275 / 470.0, Anchor::Left}},
       "090°/ 0  0311.2 21.9 00000"},
      {{{large("X"), 0.5, Anchor::Centre}}, "090°/ 0     X      00000"},
      {{{large("RR"), 0.75, Anchor::Right}}, "090°/ 0         RR 00000"},
      // On top of the left text: after it, one blank between.
      {{{large("250"), 0.0, Anchor::Left}}, "090°/ 0 250        00000"},
  };
  for (const auto& c : cases) {
    ShownScreen s;
    s.rows[0].data[0] = large("090°/ 0");
    s.rows[0].data[2] = large("00000");
    s.rows[0].data_more = c.more;
    const auto lines = lines_of(screen_text(s));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], c.want);
  }
}

TEST(ScreenJson, HoldsEveryRowAndColumnWithColourAndFont) {
  ShownScreen s;
  s.page_id = 10;
  s.title = large("IDENT");
  s.rows[0].label[0] = small("MODEL");
  s.rows[2].data[2] = ShownText{"ANY GATE", "green", true, true};
  s.exec = true;
  const auto j = screen_json(s);
  EXPECT_EQ(j.dump().substr(0, 30), R"({"page_id":10,"title":{"text":)");  // the order of the keys
  EXPECT_EQ(j["title"]["font"], "large");
  EXPECT_EQ(j["title"]["colour"], "green");
  EXPECT_TRUE(j["page"].is_null());
  ASSERT_EQ(j["rows"].size(), 6u);
  EXPECT_EQ(j["rows"][0]["label"]["left"]["text"], "MODEL");
  EXPECT_EQ(j["rows"][0]["label"]["left"]["font"], "small");
  EXPECT_TRUE(j["rows"][0]["label"]["centre"].is_null());
  EXPECT_TRUE(j["rows"][0]["data"]["left"].is_null());
  EXPECT_EQ(j["rows"][2]["data"]["right"]["opaque"], true);
  EXPECT_TRUE(j["scratchpad"].is_null());
  EXPECT_EQ(j["exec"], true);
  EXPECT_EQ(j["msg"], false);
  EXPECT_TRUE(j["rows"][0]["data"]["more"].empty());
  s.rows[1].data_more = {{small("ETA"), 0.25, PlacedShownText::Anchor::Centre}};
  const auto placed = screen_json(s)["rows"][1]["data"]["more"];
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0]["text"], "ETA");
  EXPECT_EQ(placed[0]["at"], 0.25);
  EXPECT_EQ(placed[0]["anchor"], "centre");
}

}  // namespace
}  // namespace cdutool
