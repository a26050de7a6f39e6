// Splitting a line into fields: the pieces that count, the blanks that stay, the indexes that
// exist.
#include "fmc/model/plan/field_parser.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace lunavex {
namespace {

TEST(Parser, SplitsIntoTheNonEmptyPiecesUnchanged) {
  struct Case {
    std::string delimiter;  // as given to Parse
    std::string text;
    std::vector<std::string> fields;  // 1 .. NumberOfFields
  };
  const Case cases[] = {
      {",", "a,,b", {"a", "b"}},
      {",", ",a,", {"a"}},
      {",", "a, b", {"a", " b"}},
      {",", "", {}},
      {",", ",,,", {}},
      {",", " , ", {" ", " "}},
      {";x", "a;b,c", {"a", "b,c"}},
      {"", "a,b", {"a,b"}},
      {",", "KSEA, N47* 26.99', W122* 18.57', +000433.00,", {"KSEA", " N47* 26.99'", " W122* 18.57'", " +000433.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.delimiter + "' on '" + c.text + "'");
    Parser p;
    p.Parse(c.delimiter);
    EXPECT_EQ(p.Parse(), c.delimiter.substr(0, 1));
    p.Text(c.text);
    EXPECT_EQ(p.Text(), c.text);
    ASSERT_EQ(p.NumberOfFields(), static_cast<std::int16_t>(c.fields.size()));
    EXPECT_EQ(p.Field(0), c.text);
    for (std::size_t i = 0; i < c.fields.size(); ++i) EXPECT_EQ(p.Field(static_cast<std::int16_t>(i + 1)), c.fields[i]);
    // One past the last field is an error, not an empty text.
    EXPECT_THROW(p.Field(static_cast<std::int16_t>(c.fields.size() + 1)), std::out_of_range);
    EXPECT_THROW(p.Field(-1), std::out_of_range);
  }
}

TEST(Parser, StartsEmptyWithCommaAndForgetsEarlierFields) {
  Parser p;
  EXPECT_EQ(p.Parse(), ",");
  EXPECT_EQ(p.NumberOfFields(), 0);
  EXPECT_THROW(p.Field(0), std::out_of_range);  // no text set yet

  p.Text("a,b,c");
  ASSERT_EQ(p.NumberOfFields(), 3);
  p.Parse(";");  // not split again until the next text
  EXPECT_EQ(p.Field(3), "c");
  p.Text("x;y");
  EXPECT_EQ(p.NumberOfFields(), 2);
  EXPECT_EQ(p.Field(2), "y");
  EXPECT_THROW(p.Field(3), std::out_of_range);
}

}  // namespace
}  // namespace lunavex
