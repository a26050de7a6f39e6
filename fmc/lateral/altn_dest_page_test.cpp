// The ALTERNATE DESTS pages: alternates entered by ident with their distance and ETA, the
// detail pages, PREV/NEXT within them, and the nearest-airport search of 6R.
#include "fmc/lateral/altn_dest_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "fmc/core/testing/cockpit.h"
#include "fmc/lateral/testing/hand_geodesy.h"
#include "fmc/fmc.h"

namespace lunavex {
namespace {

using testing::Cockpit;
using testing::Column;
using testing::hand_distance;

struct Airport {
  std::string ident;
  float lat, lon;
};

// Common start for the tests: the aircraft at N0 E0 with 300 kt at 12:00, a five-airport table and
// the index page on show. `fmc` and `sim` refer into `c`, so `c` has to be declared before them.
struct AltnPages : ::testing::Test {
  Cockpit c;
  Fmc& fmc = c.fmc();
  fmlink::FM_FS2K& sim = fmc.core.link.sim_state;

  AltnPages() {
    sim.lat = 0;
    sim.lon = 0;
    sim.ground_speed = 300;
    sim.hour = 12;
    sim.minute = 0;
    // One degree along the meridian or the equator is 60 NM, which gives round distances from the
    // aircraft: KAAA 60, KBBB 100, KCCC 120, EGLL 30.
    set_airports({{"KAAA", 1, 0}, {"KBBB", 100.0f / 60, 0}, {"KCCC", 0, 2}, {"KDDD", -1, -1}, {"EGLL", 0.5f, 0}});
    c.show_page(page::kAltnDest);
  }

  // Replaces the table, its search text and its last index together, since all three have to
  // describe the same airports. An empty list gives an `airport_last` of -1. An ident may have at
  // most four characters, or the unsigned padding length below wraps.
  void set_airports(const std::vector<Airport>& list) {
    auto& nav = fmc.navdb;
    nav.airports.clear();
    nav.airport_index.clear();
    for (const auto& a : list) {
      AirportRecord r;
      r.ident = a.ident;
      r.lat = a.lat;
      r.lon = a.lon;
      nav.airports.push_back(r);
      // Each airport takes five characters, the ident padded to four and a space, so airport k
      // starts at character 5k: KCCC, the third, at 10.
      nav.airport_index += a.ident + std::string(4 - a.ident.size(), ' ') + " ";
    }
    nav.airport_last = static_cast<std::int32_t>(list.size()) - 1;
  }

  void enter(std::string_view ident, std::string_view key) {
    c.set_scratchpad("");
    c.type(ident);
    c.press(key);
  }

  // The texts of a list row's middle columns (via, distance, ETA).
  std::string column(int row, std::int16_t x) {
    const auto y = fmc.core.screen.layout.line_left.at(static_cast<std::size_t>(row)).y;
    return c.screen().text_at_slot(ScreenSlot{x, y});
  }
  std::vector<std::string> row(int r) { return {c.screen().data(r, Column::Left), column(r, 157), column(r, 254), column(r, 351)}; }
  std::vector<std::string> idents() {
    std::vector<std::string> out;
    for (int r = 1; r <= 5; ++r) out.push_back(c.screen().data(r, Column::Left));
    return out;
  }
};

// The screen reader gives "<nothing>" where no text is drawn, unlike the dashes "- - - -", which
// are drawn on the next line open for entry.
const std::vector<std::string> kEmptyRow = {"<nothing>", "<nothing>", "<nothing>", "<nothing>"};

TEST_F(AltnPages, WithoutAlternatesTheIndexOffersLineOneOnly) {
  auto s = c.screen();
  EXPECT_EQ(s.title(), "ALTERNATE DESTS");
  EXPECT_EQ(s.page_number(), "1 / 1");
  EXPECT_EQ(s.data(1, Column::Left), "- - - -");
  EXPECT_EQ(s.data(2, Column::Left), "<nothing>");
  EXPECT_EQ(s.label(1, Column::Left), "ALTN");
  EXPECT_EQ(s.label(1, Column::Right), "FUEL");
  const auto y = fmc.core.screen.layout.label_left[1].y;
  EXPECT_EQ(s.text_at_slot({157, y}), "VIA");
  EXPECT_EQ(s.text_at_slot({254, y}), "DTG");
  EXPECT_EQ(s.text_at_slot({351, y}), "ETA");
  EXPECT_EQ(s.data(6, Column::Right), "NEAREST ARPTS >");
  c.press("NEXT");
  EXPECT_EQ(c.page(), page::kAltnDest);
  for (const char* key : {"2L", "3L", "4L", "5L"}) {
    enter("KBBB", key);
    EXPECT_EQ(c.scratchpad(), "INVALID ENTRY") << key;
    EXPECT_EQ(fmc.lateral.altn_count, 0) << key;
    c.press("CLR");
    EXPECT_EQ(c.scratchpad(), "KBBB") << key;
  }
}

TEST_F(AltnPages, AnEntryShowsDistanceAndEtaAndItsDetailPage) {
  // 100 NM at 300 kt take 20 minutes, so 23:50 gives an arrival at 00:10 on the next day.
  sim.hour = 23;
  sim.minute = 50;
  enter("KBBB", "1L");
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(fmc.lateral.altn_count, 1);
  EXPECT_NEAR(fmc.lateral.altn_dests[0].altn_distance, 100.0, 1e-3);
  EXPECT_EQ(row(1), (std::vector<std::string>{"KBBB", "D", "100.0", "0010z"}));
  EXPECT_EQ(c.screen().data(2, Column::Left), "- - - -");
  EXPECT_EQ(c.screen().page_number(), "1 / 2");
  // Via and ETA in the large font, the distance in the small one.
  const auto y = fmc.core.screen.layout.line_left[1].y;
  EXPECT_TRUE(c.screen().drawn_at_slot({157, y})->large);
  EXPECT_FALSE(c.screen().drawn_at_slot({254, y})->large);
  EXPECT_TRUE(c.screen().drawn_at_slot({351, y})->large);

  c.press("NEXT");
  ASSERT_EQ(c.page(), 1601);
  auto s = c.screen();
  EXPECT_EQ(s.title(), "ALTERNATE DESTS");
  EXPECT_EQ(s.page_number(), "2 / 2");
  EXPECT_EQ(s.data(1, Column::Left), "KBBB");
  EXPECT_EQ(s.data(1, Column::Centre), "DIRECT");
  EXPECT_EQ(s.data(2, Column::Left), "100.0");
  EXPECT_EQ(s.data(3, Column::Left), "0010z");
  EXPECT_EQ(s.label(1, Column::Right), "TRIP ALT");
  EXPECT_EQ(s.label(2, Column::Right), "ACTUAL WIND");
  EXPECT_EQ(s.data(5, Column::Left), "< MISSED APP");
  EXPECT_EQ(s.data(6, Column::Left), "< INDEX");
  EXPECT_EQ(s.data(6, Column::Right), "NEAREST ARPTS >");
  c.press("NEXT");
  EXPECT_EQ(c.page(), 1601);
  // The detail pages' keys do nothing.
  c.set_scratchpad("KAAA");
  c.press("1L");
  EXPECT_EQ(c.scratchpad(), "KAAA");
  EXPECT_EQ(fmc.lateral.altn_dests[0].altn_ident.trimmed(), "KBBB");
  c.press("PREV");
  EXPECT_EQ(c.page(), page::kAltnDest);
}

TEST_F(AltnPages, EtaFollowsTheClockAndGroundSpeed) {
  const struct {
    float ground_speed;
    int hour, minute;
    const char* eta;
  } cases[] = {
      {300, 23, 50, "0010z"},  // the hours wrap at 24
      {0, 12, 0, "1220z"},     // standing: 300 kt
      {-5, 12, 0, "1220z"},
      {200, 12, 0, "1230z"},
      {600, 9, 5, "0915z"},
      {50, 22, 30, "0030z"},   // two hours on
  };
  for (const auto& k : cases) {
    sim.ground_speed = k.ground_speed;
    sim.hour = k.hour;
    sim.minute = k.minute;
    enter("KBBB", "1L");
    EXPECT_EQ(column(1, 351), k.eta) << k.ground_speed << " kt at " << k.hour << ":" << k.minute;
  }
}

TEST_F(AltnPages, DistanceAndEtaTexts) {
  const struct {
    float value;
    const char* text;
  } distances[] = {{45.67f, "45.7"}, {0.5f, ".5"}, {99.97f, "100.0"}, {123.4f, "123"}, {100, "100"}, {0, ".0"}};
  // The format goes by the unrounded value: 99.97 is below 100 and keeps its decimal, so it shows
  // as "100.0", while 100 itself shows as "100". Below 1 there is no leading zero.
  for (const auto& k : distances) EXPECT_EQ(altn_distance_text(k.value), k.text) << k.value;
  const struct {
    float value;
    const char* text;
  } etas[] = {{1259.7f, "1300z"}, {1259.4f, "1259z"}, {2359.6f, "0000z"}, {10, "0010z"}, {0.2f, "0000z"}, {959.5f, "1000z"}};
  // The value is hhmm as a number, with a fraction of the minute: 1259.7 rounds to minute 60 and
  // becomes 1300, and 2359.6 carries on through hour 24 to 0000. A half rounds up, as 959.5 shows.
  for (const auto& k : etas) EXPECT_EQ(altn_eta_text(k.value), k.text) << k.value;
}

TEST_F(AltnPages, ReenteringLineOneShortensTheList) {
  enter("KAAA", "1L");
  enter("KBBB", "2L");
  enter("KCCC", "3L");
  EXPECT_EQ(c.screen().page_number(), "1 / 4");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "KBBB", "KCCC", "- - - -", "<nothing>"}));
  enter("KDDD", "1L");
  EXPECT_EQ(fmc.lateral.altn_count, 1);
  EXPECT_EQ(c.screen().page_number(), "1 / 2");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KDDD", "- - - -", "<nothing>", "<nothing>", "<nothing>"}));
  EXPECT_EQ(row(3), kEmptyRow);
  // Three presses would have reached the third detail page of the old list; with one alternate
  // left the pages end at 1601.
  for (int i = 0; i < 3; ++i) c.press("NEXT");
  EXPECT_EQ(c.page(), 1601);
  // Line 3 cannot be entered before line 2 again.
  c.show_page(page::kAltnDest);
  enter("KCCC", "3L");
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
}

TEST_F(AltnPages, AnIdentIsMatchedWholeOrNotAtAll) {
  enter("KAAA", "1L");
  enter("KBBB", "2L");
  const auto before = fmc.lateral.altn_dests;
  // All of these but KZZZ would be found by a plain search of the text "KAAA KBBB KCCC KDDD EGLL
  // ": "BB" and "KBB" inside KBBB, "AAA " from the second letter of KAAA over its space, "LL" at
  // the end of EGLL, and the empty string at once. None is a whole ident, so alternate 2 has to
  // stay KBBB.
  for (const char* typed : {"KZZZ", "BB", "AAA ", "KBB", "LL", ""}) {
    enter(typed, "2L");
    EXPECT_EQ(c.scratchpad(), "DATA NOT FOUND") << '"' << typed << '"';
    EXPECT_EQ(fmc.lateral.altn_count, 2) << typed;
    EXPECT_EQ(fmc.lateral.altn_dests[1].altn_ident.trimmed(), "KBBB") << typed;
    c.press("CLR");
    EXPECT_EQ(c.scratchpad(), typed);
  }
  EXPECT_EQ(fmc.lateral.altn_dests[0].altn_ident, before[0].altn_ident);
  enter("EGLL", "2L");
  EXPECT_EQ(fmc.lateral.altn_dests[1].altn_ident.trimmed(), "EGLL");
  EXPECT_NEAR(fmc.lateral.altn_dests[1].altn_distance, 30.0, 1e-3);
}

TEST_F(AltnPages, AirportsBeyondSixteenBitIndexesCanBeEntered) {
  std::vector<Airport> world;
  for (int i = 0; i < 40000; ++i) {
    char ident[5];
    std::snprintf(ident, sizeof ident, "%c%03d", 'A' + i / 1000 % 26, i % 1000);
    // From 26000 on the idents repeat those of 25000 to 25999, a Z with three digits. The latitude
    // is the index over 1000, which tells the records apart where the idents do not.
    world.push_back({i < 26000 ? std::string(ident) : "Z" + std::string(ident + 1), i / 1000.0f, 0});
  }
  // The last airport gets an ident no other has. Its index 39999 is above 32767, the largest
  // signed 16-bit value, so an index narrowed on the way could not lead to latitude 39.999.
  world.back().ident = "ZLST";
  set_airports(world);
  enter("ZLST", "1L");
  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_EQ(fmc.lateral.altn_dests[0].altn_ident.trimmed(), "ZLST");
  EXPECT_FLOAT_EQ(fmc.lateral.altn_dests[0].altn_lat, 39.999f);
}

// Ten airports round the aircraft at N10 E020: two share a position, and the last two of
// the table are the nearest.
struct NearestSearch : AltnPages {
  // The six nearest lie at about 5.9 NM (KIII), 6 (KJJJ), 29.7 (KFFF), 30 (KAAA) and 36 (KCCC and
  // KGGG), so the pair with one position competes for the fifth place.
  const std::vector<Airport> ten = {
      {"KAAA", 10.5f, 20}, {"KBBB", 12, 21},    {"KCCC", 10.6f, 20},  {"KDDD", 10, 22},    {"KEEE", 15, 25},
      {"KFFF", 10.3f, 20.4f}, {"KGGG", 10.6f, 20}, {"KHHH", 11, 19.5f}, {"KIII", 10, 20.1f}, {"KJJJ", 9.9f, 20},
  };
  NearestSearch() {
    sim.lat = 10;
    sim.lon = 20;
    set_airports(ten);
  }
  // The five nearest by hand: increasing distance, the later airport first on a tie.
  std::vector<std::string> by_hand(const std::vector<Airport>& table) {
    std::vector<std::pair<double, int>> order;
    // The negative index settles ties in favour of the later airport: KGGG, index 6, sorts as -6
    // and so before KCCC, index 2, with -2.
    for (int i = 0; i < static_cast<int>(table.size()); ++i)
      order.emplace_back(hand_distance(sim.lat, sim.lon, table[i].lat, table[i].lon), -i);
    std::sort(order.begin(), order.end());
    std::vector<std::string> out;
    for (std::size_t k = 0; k < 5 && k < order.size(); ++k) out.push_back(table[static_cast<std::size_t>(-order[k].second)].ident);
    return out;
  }
};

TEST_F(NearestSearch, SixRShowsTheMessageThenTheFiveNearest) {
  c.draw_log().clear();
  c.press("6R");
  auto s = c.screen();
  const auto& log = c.draw_log().records;
  // Gives the position of the first matching record, or the size of the log if there is none. The
  // checks against `end` come before the order is compared, because a missing title would
  // otherwise pass as a late one.
  auto first = [&](auto pred) {
    return std::find_if(log.begin(), log.end(), pred) - log.begin();
  };
  using Kind = platform::draw::DrawRecord::Kind;
  const auto message = first([](const auto& r) { return r.kind == Kind::Text && r.text == "FINDING ARPTS STANDBY"; });
  const auto light = first([](const auto& r) {
    std::string name = r.text;
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return r.kind == Kind::Copy && name.find("msg_lt") != std::string::npos;
  });
  const auto title = first([](const auto& r) { return r.kind == Kind::Text && r.text == "NEAREST ARPTS"; });
  const auto end = static_cast<std::ptrdiff_t>(log.size());
  ASSERT_LT(message, end);
  ASSERT_LT(light, end);
  ASSERT_LT(title, end);
  EXPECT_LT(message, title);
  EXPECT_LT(light, title);

  EXPECT_EQ(c.scratchpad(), "");
  EXPECT_FALSE(c.msg_lit());
  EXPECT_EQ(s.title(), "NEAREST ARPTS");
  EXPECT_EQ(s.page_number(), "1 / 6");
  EXPECT_EQ(s.data(6, Column::Right), "PREVIOUS >");
  const auto want = by_hand(ten);
  EXPECT_EQ(want, (std::vector<std::string>{"KIII", "KJJJ", "KFFF", "KAAA", "KGGG"}));  // the fixture's point
  EXPECT_EQ(idents(), want);
  for (std::size_t k = 0; k < 5; ++k) {
    const auto& slot = fmc.lateral.nearest_arpts[k];
    const auto& a = *std::find_if(ten.begin(), ten.end(), [&](const Airport& x) { return x.ident == want[k]; });
    EXPECT_NEAR(slot.altn_distance, hand_distance(10, 20, a.lat, a.lon), 0.05) << want[k];
    EXPECT_EQ(row(static_cast<int>(k) + 1)[1], "D");
    EXPECT_EQ(row(static_cast<int>(k) + 1)[2], altn_distance_text(slot.altn_distance));
  }
  // Their ETAs at 300 kt from 12:00.
  EXPECT_NEAR(fmc.lateral.nearest_arpts[3].altn_eta, 1200 + 60 * 30.0 / 300, 0.01);

  // The detail pages page to the fifth and show no airport.
  for (int i = 0; i < 6; ++i) c.press("NEXT");
  // Six presses, one more than there are detail pages, end on the fifth.
  EXPECT_EQ(c.page(), 1605);
  EXPECT_EQ(c.screen().page_number(), "6 / 6");
  EXPECT_EQ(c.screen().title(), "NEAREST ARPTS");
  EXPECT_EQ(c.screen().data(1, Column::Left), "<nothing>");
  EXPECT_EQ(c.screen().data(6, Column::Right), "PREVIOUS >");
}

TEST_F(NearestSearch, EqualDistancesPutTheLaterAirportFirst) {
  c.press("6R");
  // KCCC and KGGG share a position: KGGG, later in the table, is fifth and KCCC sixth.
  const auto& n = fmc.lateral.nearest_arpts;
  EXPECT_EQ(n[4].altn_ident.trimmed(), "KGGG");
  const std::vector<Airport> tie = {{"KCCC", 10.6f, 20}, {"KAAA", 10.5f, 20}, {"KGGG", 10.6f, 20}};
  set_airports(tie);
  // The first press only leaves the list of the earlier search; the second searches the new table.
  c.press("6R");
  c.press("6R");
  // The two distances have to be exactly equal, or the order below would say nothing about ties.
  EXPECT_EQ(n[1].altn_distance, n[2].altn_distance);
  EXPECT_EQ(idents(), (std::vector<std::string>{"KAAA", "KGGG", "KCCC", "<nothing>", "<nothing>"}));
}

TEST_F(NearestSearch, StandingAircraftTakes400Knots) {
  sim.ground_speed = 0;
  sim.hour = 23;
  sim.minute = 59;
  c.press("6R");
  const auto& n = fmc.lateral.nearest_arpts;
  const double d = n[2].altn_distance;  // KFFF, about 30 NM
  EXPECT_EQ(n[2].altn_ident.trimmed(), "KFFF");
  // About 29.7 NM at 400 kt take some 4.5 minutes, so 23:59 leads to minute 63.5, which is
  // 00:03.5. With the hour at 0 the hhmm value is the minute alone.
  EXPECT_NEAR(n[2].altn_eta, 59 + 60 * d / 400 - 60, 0.01);  // past midnight
  EXPECT_EQ(column(3, 351), altn_eta_text(n[2].altn_eta));
}

TEST_F(NearestSearch, ASmallTableLeavesTheOtherRowsEmptyAndSixRGoesBack) {
  c.press("6R");
  ASSERT_EQ(fmc.perf.flight_data.altn_mode, 1);
  c.press("6R");  // back to the alternates, no search
  EXPECT_EQ(fmc.perf.flight_data.altn_mode, 0);
  EXPECT_EQ(c.screen().title(), "ALTERNATE DESTS");
  EXPECT_EQ(c.screen().data(1, Column::Left), "- - - -");
  // Going back only switches the list on show: the search results stay in `nearest_arpts`.
  EXPECT_EQ(fmc.lateral.nearest_arpts[0].altn_ident.trimmed(), "KIII");

  set_airports({{"KXXX", 11, 20}, {"KYYY", 10, 21.5f}, {"KZZZ", 10.2f, 20}});
  c.press("6R");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KZZZ", "KXXX", "KYYY", "<nothing>", "<nothing>"}));
  // Rows 4 and 5 held airports from the search of ten, so a search that finds only three has to
  // empty them.
  EXPECT_EQ(row(4), kEmptyRow);
  EXPECT_EQ(row(5), kEmptyRow);

  // Alternates and the nearest list live side by side.
  c.press("6R");
  enter("KXXX", "1L");
  EXPECT_EQ(idents(), (std::vector<std::string>{"KXXX", "- - - -", "<nothing>", "<nothing>", "<nothing>"}));
  EXPECT_EQ(fmc.lateral.nearest_arpts[0].altn_ident.trimmed(), "KZZZ");
  // In the nearest mode 1L..5L are refused.
  c.press("6R");
  // KYYY is in the table, so it is the mode that refuses it, and alternate 1, out of sight behind
  // the nearest list, stays KXXX.
  enter("KYYY", "1L");
  EXPECT_EQ(c.scratchpad(), "INVALID ENTRY");
  EXPECT_EQ(fmc.lateral.altn_dests[0].altn_ident.trimmed(), "KXXX");
}

}  // namespace
}  // namespace lunavex
