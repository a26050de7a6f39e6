// The steps of a cdutool run as read from its arguments, and the steps it refuses.
#include "tools/cdutool/steps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace cdutool {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using Kind = Step::Kind;

// Each name is given as a bare argument, so it passes through the prefix checks of parse_step
// before key_named looks it up. The cases mix underscores, blanks and small letters, and include
// "INITREF", which is not a printed label but is accepted as it stands.
TEST(Steps, KeysAreNamedAsPrintedOnTheCdu) {
  const std::pair<const char*, const char*> cases[] = {
      {"INIT_REF", "INITREF"}, {"INIT REF", "INITREF"}, {"init_ref", "INITREF"}, {"INITREF", "INITREF"},
      {"PREV_PAGE", "PREV"},   {"next page", "NEXT"},   {"DEP_ARR", "DEPARR"},   {"DIR_INTC", "DIRINIT"},
      {"N1_LIMIT", "N1"},      {"1l", "1L"},            {"6R", "6R"},            {"EXEC", "EXEC"},
      {"CLR", "CLR"},          {"DEL", "DEL"},          {"+/-", "+/-"},          {"SP", "SP"},
      {"/", "/"},              {"q", "Q"},              {"BRT", "BRT"},          {"LEGS", "LEGS"},
  };
  // Whole steps are compared, so a press must also leave the text empty and the time at zero.
  for (auto [given, key] : cases) EXPECT_EQ(parse_step(given), (Step{Kind::Press, key, {}, {}})) << given;
}

TEST(Steps, TypeHoldWaitAndScreen) {
  EXPECT_EQ(parse_step("type:egll"), (Step{Kind::Type, {}, "EGLL", {}}));
  EXPECT_EQ(parse_step("type:N51 W001.5/"), (Step{Kind::Type, {}, "N51 W001.5/", {}}));
  EXPECT_EQ(parse_step("hold:CLR:1200"), (Step{Kind::Hold, "CLR", {}, 1200ms}));
  // Zero is the lowest time allowed, and the slash in the key's name does not disturb the split at
  // the colon.
  EXPECT_EQ(parse_step("hold:+/-:0"), (Step{Kind::Hold, "+/-", {}, 0ms}));
  EXPECT_EQ(parse_step("hold:init_ref:5"), (Step{Kind::Hold, "INITREF", {}, 5ms}));
  // The upper limit itself is accepted; 3600001 is among the refused cases below.
  EXPECT_EQ(parse_step("wait:3600000"), (Step{Kind::Wait, {}, {}, 3600000ms}));
  EXPECT_EQ(parse_step("screen"), (Step{Kind::Screen, {}, {}, {}}));
  EXPECT_EQ(parse_steps({"INIT_REF", "wait:1", "screen"}).size(), 3u);
}

TEST(Steps, ABadStepIsRefusedByItsOwnText) {
  // The faults are fragments of the messages, so rewording a message in steps.cpp can break these
  // cases. The long row of nines overflows 64 bits and must get the same refusal as a time just
  // over the limit.
  const std::pair<const char*, const char*> cases[] = {
      {"INIT_RFE", "no CDU key is named 'INIT_RFE'"},
      {"7L", "no CDU key is named '7L'"},
      {"SCREEN", "no CDU key is named 'SCREEN'"},
      {"", "an empty step"},
      {"type:", "nothing to type"},
      {"type:EG#LL", "no CDU key types '#'"},
      {"hold:CLR", "hold:KEY:MS"},
      {"hold:NOPE:100", "no CDU key is named 'NOPE'"},
      {"hold:CLR:-1", "whole milliseconds"},
      {"hold:CLR:1.5", "whole milliseconds"},
      {"hold:CLR:", "whole milliseconds"},
      {"wait:", "whole milliseconds"},
      {"wait:abc", "whole milliseconds"},
      {"wait:3600001", "whole milliseconds"},
      {"wait:99999999999999999999999", "whole milliseconds"},
  };
  for (auto [given, fault] : cases) {
    try {
      parse_step(given);
      ADD_FAILURE() << "accepted: " << given;
    } catch (const StepError& e) {
      // The argument must be quoted as typed, before any change to capitals or blanks; for the
      // empty argument that is "step ''".
      EXPECT_THAT(e.what(), HasSubstr(std::string("step '") + given + "'"));
      EXPECT_THAT(e.what(), HasSubstr(fault));
    }
  }
  // The first bad step of a list stops the reading.
  EXPECT_THROW(parse_steps({"INIT_REF", "wait:x", "NOPE"}), StepError);
}

}  // namespace
}  // namespace cdutool
