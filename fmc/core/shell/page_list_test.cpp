// The page list against the page tables: the dispatch order, one family per id, the EXEC
// bits and where they light, the EXEC image, the help titles and files; and the start-up
// check that refuses a list with a family twice or two families over one id.
#include "fmc/core/shell/page_list.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fmc/core/kit/page.h"
#include "fmc/core/overlays/help.h"
#include "fmc/core/shell/page_dispatch.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/lateral/legs_page.h"
#include "fmc/perf/ident_page.h"
#include "fmc/route/rte_page.h"

namespace lunavex {
namespace {

using testing::Cockpit;
using P = PendingModifications;

// The ranges are written as plain numbers, so a changed page constant fails here as well as a
// moved, missing or extra entry. A new family needs its pair at the same place in this table.
TEST(PageList, FamiliesStandInTheDispatchOrder) {
  const std::vector<std::pair<int, int>> order = {
      {0, 0},       {5, 7},       {10, 10},     {20, 20},     {30, 30},     {40, 40},     {50, 50},
      {60, 60},     {80, 80},     {100, 199},   {200, 299},   {300, 300},   {400, 499},   {500, 599},
      {600, 600},   {610, 610},   {700, 799},   {800, 800},   {900, 999},   {1000, 1099}, {1100, 1199},
      {1200, 1200}, {1400, 1400}, {1500, 1599}, {1600, 1600}, {1601, 1605}, {9999, 9999},
  };
  std::vector<std::pair<int, int>> listed;
  for (const PageDescriptor* d : page_list()) listed.emplace_back(d->ids.first, d->ids.last);
  EXPECT_EQ(listed, order);
}

// Asks the question twice: page_list_fault compares the ranges, and the scan counts the families
// that in_family finds for each id. The scan runs from -1 to 10000, one step outside the lowest id
// 0 and the highest id 9999.
TEST(PageList, EveryIdHasAtMostOneFamilyAndEveryFamilyOneEntry) {
  EXPECT_EQ(page_list_fault(page_list()), "");
  std::set<const PageDescriptor*> seen;
  for (const PageDescriptor* d : page_list()) EXPECT_TRUE(seen.insert(d).second) << d->name;
  for (int id = -1; id <= 10000; ++id) {
    int families = 0;
    for (const PageDescriptor* d : page_list()) families += in_family(static_cast<PageId>(id), d->ids) ? 1 : 0;
    EXPECT_LE(families, 1) << id;
  }
}

// Each case pairs a list with a piece of text that its fault must contain. The exact wording stays
// free, but the family at fault has to be named; an empty fault fails too, since the piece is not
// found in it.
TEST(PageList, ABrokenListIsRefused) {
  constexpr PageDescriptor kInsideRte{.name = "inside RTE", .ids = {150, 150}};
  constexpr PageDescriptor kBackwards{.name = "backwards", .ids = {20, 10}};
  const std::vector<std::pair<std::vector<const PageDescriptor*>, std::string>> cases = {
      {{&kIdentPage, &kRtePage, &kIdentPage}, "IDENT"},      // registered twice
      {{&kRtePage, &kLegsPage, &kInsideRte}, "inside RTE"},  // overlaps RTE
      {{&kBackwards}, "backwards"},                          // no ids at all
      {{&kIdentPage, nullptr}, "empty"},
  };
  for (const auto& [list, named] : cases) {
    const std::string fault = page_list_fault(list);
    EXPECT_NE(fault.find(named), std::string::npos) << fault;
  }
}

// The two bits are checked separately because they can differ on one page: the first ARRIVALS, CLB
// and DES pages and SETTINGS have a light bit but no image bit.
TEST(PageList, ExecBitsLightTheirPagesAndTheExecImageListsFewer) {
  struct Case {
    PageId id;
    std::uint8_t light;  // the bit that lights EXEC on the page
    std::uint8_t image;  // the bit that shows the pressed EXEC key lit
  };
  // The ids past a family's first page show how far a bit reaches. 501, 901 and 1101 have none
  // although their first pages do, while 1001 and 1504 keep theirs. Id 70 belongs to no family and
  // must give 0 for both.
  const Case cases[] = {
      {page::kInitRef, 0, 0},     {page::kIdent, 0, 0},         {page::kPerfInit, P::PerfInit, P::PerfInit},
      {page::kPerfLimits, 0, 0},  {page::kRteFirst, P::Route, P::Route}, {page::kRteLast, P::Route, P::Route},
      {page::kLegsFirst, P::Route, P::Route}, {250, P::Route, P::Route}, {page::kDeparturesFirst, 0, 0},
      {page::kArrivalsFirst, P::Route, 0},    {501, 0, 0},      {page::kClbFirst, P::Clb, 0},
      {901, 0, 0},                {page::kCrzFirst, P::Crz, P::Crz}, {1001, P::Crz, P::Crz},
      {page::kDesFirst, P::Des, 0}, {1101, 0, 0},               {page::kN1Limit, P::N1Limit, P::N1Limit},
      {page::kHoldFirst, P::Hold, P::Hold}, {1504, P::Hold, P::Hold}, {page::kAltnDest, 0, 0},
      {page::kSettings, P::Settings, 0}, {70, 0, 0},            {page::kProgressBlank, 0, 0},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(exec_bit_of_page(k.id), k.light) << k.id;
    EXPECT_EQ(exec_image_bit_of_page(k.id), k.image) << k.id;
  }
}

// EXEC acts on an id only when its family has an exec handler and exec_on covers that id within
// the family's range. Lighting is a separate matter: 1001 has a light bit in the test above but is
// not among the acting ids.
TEST(PageList, ExecActsWhereItsPagesSay) {
  const std::set<int> acting = {40, 500, 900, 1000, 1100, 1400, 9999};
  for (int id = 0; id <= 10000; ++id) {
    const PageDescriptor* d = find_page(static_cast<PageId>(id));
    const bool acts = d != nullptr && d->exec != nullptr && holds_on(d->exec_on, static_cast<PageId>(id), d->ids);
    // RTE and LEGS (100 to 299) and HOLD (1500 to 1599) act on their whole ranges. In the families
    // starting at 500, 900, 1000 and 1100 only the first id acts, so 901 must come out false.
    const bool want = acting.contains(id) || (id >= 100 && id <= 299) || (id >= 1500 && id <= 1599);
    EXPECT_EQ(acts, want) << id;
  }
}

// Covers first pages, later pages of a family and ids without help. Later pages can go either way:
// 123 and 502 have the help of their family, while 901, 1001 and 1101 have none.
TEST(PageList, HelpTitlesAndFiles) {
  struct Case {
    PageId id;
    const char* title;
    const char* file;
  };
  const Case cases[] = {
      {page::kInitRef, "Initialization Reference Index", "InitRefIndex"},
      {page::kIdent, "Indentification", "Ident"},
      {page::kPosInit, "Position Initialization", "PosInit"},
      {page::kPosRef, "", ""},
      {page::kPerfInit, "Performance Initialization", "PerfInit"},
      {page::kPerfLimits, "Performance Limits", "PerfLimit"},
      {page::kTakeoffRef, "Takeoff Reference", "TakeoffRef"},
      {page::kApproachRef, "Approach Reference", "ApproachRef"},
      {page::kRteFirst, "Route", "Rte"},
      {123, "Route", "Rte"},
      {page::kLegsFirst, "Route Legs", "Legs"},
      {page::kDepArrIndex, "Departure/Arrival Index", "DepArrIndex"},
      {page::kDeparturesLast, "Departures", "Dept"},
      {page::kArrivalsFirst, "Arrivals", "Arr"},
      {502, "Arrivals", "Arr"},
      {page::kProgress, "Progress", "Prog"},
      {page::kSelectFirst, "Select Desired Waypoint", "SelWaypoint"},
      {page::kImportExport, "Import/Export Flight Plans", "FltPlan"},
      {page::kClbFirst, "Climb", "Clb"},
      {901, "", ""},
      {page::kCrzFirst, "Cruise", "Crz"},
      {1001, "", ""},
      {page::kDesFirst, "Descent", "Des"},
      {1101, "", ""},
      {page::kFixInfo, "Fix Information", "Fix"},
      {page::kN1Limit, "N1 Limits", "N1"},
      {page::kHoldFirst, "Route Hold", "RteHold"},
      {page::kAltnDest, "", ""},
      {page::kAltnDetailLast, "", ""},
      {page::kSettings, "FMC Settings", "Settings"},
      {6, "", ""},
      {70, "", ""},
  };
  // One cockpit serves all the cases, so a title or file left over from the page before would show
  // up as a mismatch.
  Cockpit c;
  for (const auto& k : cases) {
    c.show_page(k.id);
    EXPECT_EQ(help_title(c.fmc()), k.title) << k.id;
    // A page without help must give an empty path, not the folder and extension with nothing
    // between them.
    const std::string file = *k.file ? std::string("Help\\") + k.file + ".rtf" : std::string();
    EXPECT_EQ(page_help_file(c.fmc()), file) << k.id;
  }
}

// Every page that draws shows the scratchpad line: what is typed, and a refusal's message, are
// read from the screen, not from the scratchpad's record.
TEST(PageList, EveryDrawnPageShowsTheScratchpad) {
  // A new cockpit for each family keeps typed text and messages from passing to the next one. Only
  // the first id of each family is shown.
  for (const PageDescriptor* d : page_list()) {
    if (d->draw == nullptr) continue;  // the blank ids show nothing at all
    Cockpit c;
    // DEP/ARR INDEX shows only with both airports of the plan (else RTE page 1).
    c.fmc().route.flight_plan.origin.ident = "EGLL";
    c.fmc().route.flight_plan.dest.ident = "EHAM";
    c.show_page(d->ids.first);
    c.type("K7");
    EXPECT_EQ(c.screen().scratchpad_line(), "K7") << d->name;
    // The message has to take the place of the K7 still standing on the line, so the second check
    // also proves that the line was drawn again.
    reject(c.fmc(), FmcMessage::InvalidEntry);
    EXPECT_EQ(c.screen().scratchpad_line(), "INVALID ENTRY") << d->name;
  }
}

}  // namespace
}  // namespace lunavex
