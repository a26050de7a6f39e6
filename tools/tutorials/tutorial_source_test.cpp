// The tutorial sources: what a step line becomes in the tutorial file, and the lines refused.
#include "tools/tutorials/tutorial_source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tutorials {
namespace {

TEST(TutorialSource, StepsBecomeRecordsOfTheFile) {
  const std::string source =
      "# IDENT to POS INIT\n"
      "\n"
      "lsk_6r | 10  |            | Press line select key six right.\n"
      "  EXEC | any | 0.78       | Then execute.  \n";
  // The real key table is used, so "EXEC" must match one of its names when letter case is ignored.
  const auto steps = parse_source(source, cdu_key_names(), "t.txt");
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].key, "lsk_6r");
  EXPECT_EQ(steps[0].page, 10);
  EXPECT_EQ(steps[1].page, -1);
  EXPECT_EQ(steps[1].text, "0.78");
  EXPECT_EQ(steps[1].words, "Then execute.");

  const std::string image = tutorial_file_image(steps, "Route Entry");
  // Two steps of 66 bytes each.
  ASSERT_EQ(image.size(), 132u);
  const std::string second = image.substr(66);
  // The record keeps the key as the source spells it, padded with spaces.
  EXPECT_EQ(second.substr(0, 8), "EXEC    ");
  std::int16_t page = 0;
  // The page takes bytes 14 and 15, the text starts at 16 and the voice name at 16 + 25 = 41,
  // which ends the record at 66.
  std::memcpy(&page, second.data() + 14, 2);
  EXPECT_EQ(page, -1);
  EXPECT_EQ(second.substr(16, 25), "0.78" + std::string(21, ' '));
  EXPECT_EQ(second.substr(41, 25), "routeentry_02" + std::string(12, ' '));
}

TEST(TutorialSource, RefusesWhatCannotBeATutorial) {
  const std::pair<std::string, std::string> cases[] = {
      {"lsk_9r | 10 | | Nine right.\n", "t.txt:1: no CDU key is named lsk_9r"},
      {"Null | 10 | | A key without an image.\n", "no CDU key is named Null"},
      {"# first\nrte | 10 | no words\n", "t.txt:2: a step has four fields"},
      {"rte | ten | | Words.\n", "the page is neither"},
      {"rte | -2 | | Words.\n", "the page is neither"},
      {"rte | 10 | ABCDEFGHIJKLMNOPQRSTUVWXYZ | Words.\n", "longer than 25 characters"},
      {"rte | 10 | KSEA | \n", "the step says nothing"},
      {"# nothing but a comment\n", "the tutorial has no step"},
  };
  for (const auto& [source, message] : cases) {
    try {
      parse_source(source, cdu_key_names(), "t.txt");
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << source;
    } catch (const SourceError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  std::string too_long;
  // 200 steps, one more than a tutorial may hold.
  for (int i = 0; i < 200; ++i) too_long += "rte | any | | Again.\n";
  EXPECT_THROW(parse_source(too_long, cdu_key_names(), "t.txt"), SourceError);
}

TEST(TutorialSource, VoiceNamesAreShortPlainNames) {
  EXPECT_EQ(voice_name("Route Entry", 0), "routeentry_01");
  // Dots, slash, colon and spaces drop out before the cut at 12, so "perfinitthewholepage" becomes
  // "perfinitthew".
  EXPECT_EQ(voice_name("../Perf Init: the whole page", 11), "perfinitthew_12");
  EXPECT_EQ(voice_name("x", 198), "x_199");
}

}  // namespace
}  // namespace tutorials
