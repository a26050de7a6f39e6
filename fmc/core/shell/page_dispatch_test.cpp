// The page table, the help titles, the annunciator rules and the scratchpad messages.
#include "fmc/core/shell/page_dispatch.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fmc/core/kit/screen.h"
#include "fmc/core/testing/cockpit.h"

namespace lunavex {
namespace {

using testing::Cockpit;

// The help title is read from the page shown, so each case has to show its page first. The EXEC
// bit is looked up by id alone and does not depend on the screen.
TEST(PageTable, EachPageHasItsHelpTitleAndExecBit) {
  struct Case {
    PageId id;
    const char* help;
    std::uint8_t exec_bit;
  };
  // Title and bit vary independently: 500 and 501 share the title "Arrivals", but only 500 has bit
  // 2, and 1001 has no title yet keeps bit 4. Pages can share a bit, as 100, 163 and 500 do. The
  // bit is 0 both for an id without a descriptor and for a page on which its descriptor's light
  // condition does not hold.
  const Case cases[] = {
      {0, "Initialization Reference Index", 0}, {10, "Indentification", 0}, {30, "", 0},
      {40, "Performance Initialization", 1},    {100, "Route", 2},          {163, "Route", 2},
      {400, "Departures", 0},                   {499, "Departures", 0},     {500, "Arrivals", 2},
      {501, "Arrivals", 0},                     {700, "Select Desired Waypoint", 0},
      {900, "Climb", 64},                       {901, "", 0},               {1000, "Cruise", 4},
      {1001, "", 4},                            {1100, "Descent", 32},      {1101, "", 0},
      {1400, "N1 Limits", 8},                   {1502, "Route Hold", 16},   {1600, "", 0},
      {1605, "", 0},                            {9999, "FMC Settings", 128}, {5, "", 0},
      {70, "", 0},                              {610, "", 0},               {1300, "", 0},
  };
  Cockpit c;
  for (const auto& k : cases) {
    c.show_page(k.id);
    EXPECT_EQ(help_title(c.fmc()), k.help) << k.id;
    EXPECT_EQ(exec_bit_of_page(k.id), k.exec_bit) << k.id;
  }
}

// Either form of blank page is accepted, no descriptor or a descriptor with a null draw, because
// update_cdu returns early on both.
TEST(PageTable, BlankPagesDrawNothing) {
  for (PageId id : {5, 6, 7, 70, 610, 1300, 1606, -1}) {
    const PageDescriptor* entry = find_page(id);
    EXPECT_TRUE(entry == nullptr || entry->draw == nullptr) << id;
  }
  for (PageId id : {0, 10, 250, 1500, 1605, 9999}) {
    const PageDescriptor* entry = find_page(id);
    // Must stop the test on a null entry, since the next line dereferences it.
    ASSERT_NE(entry, nullptr) << id;
    EXPECT_NE(entry->draw, nullptr) << id;
  }
}

TEST(PageTable, LegsHelpTitleFollowsHoldAtAndRouteData) {
  Cockpit c;
  c.show_page(201);
  EXPECT_EQ(help_title(c.fmc()), "Route Legs");
  c.fmc().perf.flight_data.legs_data_mode = 1;
  EXPECT_EQ(help_title(c.fmc()), "Route Data");
  // legs_data_mode is still 1 here, so this also checks precedence: a pending hold wins over the
  // data mode.
  c.fmc().perf.entry_flags.hold_at_pending = runtime::kTrue16;
  EXPECT_EQ(help_title(c.fmc()), "(Route Legs) Hold At");
}

TEST(DrawDispatch, ApproachRefWithoutDestinationFallsBackToIndex) {
  Cockpit c;
  c.show_page(80);
  update_cdu(c.fmc());  // a never-set destination (zero bytes)
  EXPECT_EQ(c.page(), 0);

  // The previous draw moved the CDU to page 0, so page 80 has to be shown again before the next
  // destination is tried.
  c.show_page(80);
  // Four blanks count as no destination, just like the zero bytes above.
  c.fmc().route.flight_plan.dest.ident = "    ";
  update_cdu(c.fmc());
  EXPECT_EQ(c.page(), 0);

  c.show_page(80);
  c.fmc().route.flight_plan.dest.ident = "EGLL";
  update_cdu(c.fmc());
  EXPECT_EQ(c.page(), 80);
}

// A powered CDU draws its page in the text colour; with both power words off the page is
// drawn in the background colour, so the screen stays dark. One word alone keeps it lit.
TEST(DrawDispatch, PageColoursFollowTheCduPower) {
  Cockpit c;
  c.show_page(10);
  const auto powered = c.screen().data_text(1, testing::Column::Left);
  ASSERT_TRUE(powered);
  EXPECT_EQ(powered->colour, text_colour(c.fmc()));
  EXPECT_EQ(c.screen().title(), "IDENT");

  c.fmc().core.link.incoming.panel.cdu_power_1 = 0;
  EXPECT_EQ(c.screen().data_text(1, testing::Column::Left)->colour, text_colour(c.fmc()));
  c.fmc().core.link.incoming.panel.cdu_power_2 = 0;
  const auto dark = c.screen().data_text(1, testing::Column::Left);
  ASSERT_TRUE(dark);
  // Losing power changes the colours only: the page routine still runs and writes the same text.
  EXPECT_EQ(dark->text, powered->text);
  EXPECT_EQ(dark->colour, background_colour());
}

TEST(ExecLight, FollowsTheBitOfThePageShown) {
  struct Case {
    PageId id;
    std::uint8_t pending;
    bool lit;
  };
  // The light needs a bit common to the page and the pending set. Page 900 has 64, so pending 64
  // lights it, while pending 4 gives 64 & 4 = 0 and stays dark. Page 50 has no bit, so even 255,
  // with every bit pending, leaves it dark.
  const Case cases[] = {
      {900, 64, true},  {901, 64, false},  {900, 4, false},  {1001, 4, true},   {500, 2, true},
      {450, 2, false},  {250, 2, true},    {100, 0, false},  {40, 1, true},     {50, 255, false},
      {9999, 128, true}, {1400, 8, true},  {1100, 32, true}, {1150, 32, false},
  };
  Cockpit c;
  for (const auto& k : cases) {
    c.show_page(k.id);
    c.fmc().core.pages.pending_modifications = k.pending;
    EXPECT_EQ(exec_light_rule(c.fmc()), k.lit ? ExecLight::Lit : ExecLight::Dark) << k.id << " " << int(k.pending);
  }
}

TEST(ExecLight, ExecutedHoldKeepsTheLightAsItWas) {
  Cockpit c;
  // Page 1502 maps to record 2 of the hold table (the id less page::kHoldFirst), the third of the
  // three holds set here.
  c.fmc().lateral.hold_count = 3;
  c.show_page(1502);
  c.fmc().core.pages.pending_modifications = PendingModifications::Hold;
  EXPECT_EQ(exec_light_rule(c.fmc()), ExecLight::Lit);
  c.fmc().lateral.hold_table[2].executed = runtime::kTrue16;
  EXPECT_EQ(exec_light_rule(c.fmc()), ExecLight::Keep);
  // The hold is still marked executed, but the pending bit is tested before the hold record, so
  // the result is Dark and not Keep.
  c.fmc().core.pages.pending_modifications = 0;
  EXPECT_EQ(exec_light_rule(c.fmc()), ExecLight::Dark);
}

TEST(MsgLight, LitOnlyByAMessageExactly) {
  // Blanks are cut at both ends only, so "  NOT IN DATABASE  " matches. The rest must equal a
  // whole message, case included: a missing "..." or one extra letter is enough to fail.
  const std::pair<const char*, bool> cases[] = {
      {"LOADING...", true},         {"LOADING", false},         {"  NOT IN DATABASE  ", true},
      {"not in database", false},   {"FINDING ARPTS STANDBY", true},
      {"FINDING AIRPORTS STANDBY", false}, {"", false},          {"INVALID ENTRYA", false},
      {"INVALID - OLD FILE FORMAT", true}, {"FMC AND FLT READY", true},
  };
  for (auto [text, lit] : cases) EXPECT_EQ(msg_light_rule(text), lit) << text;
}

TEST(Messages, TwentyDistinctTextsInListOrder) {
  EXPECT_STREQ(message_text(FmcMessage::InvalidEntry), "INVALID ENTRY");
  EXPECT_STREQ(message_text(FmcMessage::NotContactedToFltsim), "NOT CONTACTED TO FLTSIM");
  EXPECT_STREQ(message_text(FmcMessage::FmcAndFltReady), "FMC AND FLT READY");
  std::set<std::string> texts;
  // Message values start at 1, so the loop includes its upper bound. The set drops repeats, so two
  // messages sharing a text would bring the size below the count.
  for (int i = 1; i <= kFmcMessageCount; ++i) texts.insert(message_text(static_cast<FmcMessage>(i)));
  EXPECT_EQ(texts.size(), 20u);
}

TEST(FsLight, LitUntilAllFiveBlocksAreLinked) {
  Cockpit c;
  auto& blocks = c.fmc().core.link.blocks;
  EXPECT_TRUE(fs_light_rule(c.fmc()));  // nothing linked at start
  for (auto& block : blocks) block.link_flag = 1;
  EXPECT_FALSE(fs_light_rule(c.fmc()));
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // Links every block again on each pass, so that block i is the only one down. Otherwise the
    // block cleared on the pass before would keep the light on and hide a block the rule ignores.
    for (auto& block : blocks) block.link_flag = 1;
    blocks[i].link_flag = 0;
    EXPECT_TRUE(fs_light_rule(c.fmc())) << i;
  }
}

TEST(Messages, ARejectedKeyLightsMsgOnTheScreenAndClrBringsTheEntryBack) {
  Cockpit c;
  c.fmc().route.flight_plan.origin.ident = "EGLL";  // DEP/ARR INDEX shows with both airports
  c.fmc().route.flight_plan.dest.ident = "EHAM";
  c.show_page(300);
  c.type("ABC");
  c.press("1R");
  EXPECT_EQ(c.scratchpad(), "KEY FUNCTION INOP");
  EXPECT_TRUE(c.fmc().core.screen.msg_lit);
  c.press("CLR");
  EXPECT_EQ(c.scratchpad(), "ABC");
  EXPECT_EQ(c.fmc().core.screen.msg_lit, 0);
}

// A key rejected while a message shows leaves the user's entry for CLR: the message is no
// entry to bring back, and CLR then clears it as always.
TEST(Messages, ARejectionOverAMessageKeepsTheEntryForClr) {
  Cockpit c;
  c.fmc().route.flight_plan.origin.ident = "EGLL";
  c.fmc().route.flight_plan.dest.ident = "EHAM";
  c.show_page(300);
  c.type("ABC");
  c.press("1R");
  // The scratchpad now holds the message, not the entry. If this second rejection saved what it
  // found there, "ABC" would be lost.
  c.press("1R");
  EXPECT_EQ(c.scratchpad(), "KEY FUNCTION INOP");
  // A different message replaces the one showing, which proves the text is updated while the saved
  // entry stays untouched.
  reject(c.fmc(), FmcMessage::InvalidEntry);
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
  c.press("CLR");
  EXPECT_EQ(c.scratchpad(), "ABC");
  EXPECT_FALSE(c.msg_lit());
}

// Calls reject directly, without a page or a line key, so the saving of the entry is checked apart
// from the key handling.
TEST(Messages, RejectKeepsTheEntryForClr) {
  Cockpit c;
  c.type("KXYZ");
  reject(c.fmc(), FmcMessage::NotInDatabase);
  EXPECT_EQ(c.scratchpad(), "NOT IN DATABASE");
  EXPECT_TRUE(c.msg_lit());
  c.press("CLR");
  EXPECT_EQ(c.scratchpad(), "KXYZ");
  EXPECT_FALSE(c.msg_lit());
}

}  // namespace
}  // namespace lunavex
