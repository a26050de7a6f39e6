// The entry rules shared by the performance pages.
#include "fmc/core/kit/perf_entry.h"

#include <gtest/gtest.h>

#include "fmc/core/testing/cockpit.h"
#include "fmc/fmc.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

// Both formats pad plain feet to five digits, as 5000 giving 05000. They part at the transition
// altitude itself: format a already gives FL180 at 18000, format b still gives 18000 and turns to
// a flight level only above it, as FL181 at 18100.
TEST(PerfEntry, AltitudesTurnToFlightLevelsAtOrAboveTheTransitionAltitude) {
  const struct {
    std::int32_t altitude;
    const char* a;
    const char* b;
  } cases[] = {
      {17999, "17999", "17999"}, {18000, "FL180", "18000"}, {18100, "FL181", "FL181"}, {5000, "05000", "05000"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(altitude_format_a(k.altitude, 18000), k.a) << k.altitude;
    EXPECT_EQ(altitude_format_b(k.altitude, 18000), k.b) << k.altitude;
  }
}

TEST(PerfEntry, AltitudeAndTemperatureUnitsFollowTheLength) {
  // Three digits count hundreds of feet, so 350 is 35000, and five digits are plain feet. Four
  // digits or an empty text give nullopt, while letters throw NotANumber, so a caller has two
  // kinds of refusal to handle.
  EXPECT_EQ(altitude_entry("350"), 35000);
  EXPECT_EQ(altitude_entry("35000"), 35000);
  EXPECT_EQ(altitude_entry("3500"), std::nullopt);
  EXPECT_EQ(altitude_entry(""), std::nullopt);
  EXPECT_THROW(altitude_entry("ABC"), NotANumber);

  // Two digits after an optional sign are Celsius and three are Fahrenheit, so a leading zero
  // picks the unit, as in 059. The decimal point counts towards the length: 1.9 is three
  // characters, hence Fahrenheit, and its fraction is cut, leaving 1.
  const struct {
    const char* text;
    std::int32_t degrees;
    bool celsius;
  } temperatures[] = {{"15", 15, true}, {"+15", 15, true}, {"-05", -5, true}, {"059", 59, false},
                      {"+059", 59, false}, {"-040", -40, false}, {"1.9", 1, false}};
  for (const auto& t : temperatures) {
    const auto entry = temperature_entry(t.text);
    ASSERT_TRUE(entry) << t.text;
    EXPECT_EQ(entry->degrees, t.degrees) << t.text;
    EXPECT_EQ(entry->celsius, t.celsius) << t.text;
  }
  for (const char* refused : {"5", "-5", "1234", "+1234", "", "+"}) EXPECT_FALSE(temperature_entry(refused)) << refused;
  EXPECT_EQ(celsius_to_fahrenheit(15), 59);
  EXPECT_EQ(celsius_to_fahrenheit(-5), 23);
  EXPECT_EQ(celsius_to_fahrenheit(-40), -40);
}

TEST(PerfEntry, UnreadableNumbersAndOverflowsEndTheHandlerWithInvalidEntry) {
  // Declared before the Fmc, which gets its address through os, so that it is destroyed after it.
  platform::win::HeadlessSystem win;
  platform::Os os{&win, nullptr};
  Fmc fmc{os, "."};
  auto& pad = fmc.core.pages.scratchpad;
  const std::pair<const char*, bool> cases[] = {{"12", true}, {"1.2.3", false}, {"DELETE", false}, {"99999999999", false}};
  for (auto [text, ran] : cases) {
    pad = text;
    bool reached_end = false;
    const bool completed = guarded_entry(fmc, [&] {
      entry_truncated(entry_text(fmc));
      reached_end = true;
    });
    EXPECT_EQ(completed, ran) << text;
    EXPECT_EQ(reached_end, ran) << text;
    EXPECT_EQ(pad, ran ? text : "INVALID ENTRY") << text;
    // The message has replaced the refused text in the scratchpad, so the text must survive in
    // saved_scratchpad.
    if (!ran) {
      EXPECT_EQ(fmc.core.pages.saved_scratchpad, text);
    }
  }
}

// Each page's speed and Mach entries at both ends of their limits (the start-up limits: climb
// 210-340 kt and .40-.82, descent 210-320 kt and .40-.78, cruise entries 180-340 kt and
// .40-.82, PERF LIMITS 180-400 kt and .40-.82): the limit itself is taken, one step past it
// is refused.
TEST(PerfEntry, SpeedAndMachLimitsTakeTheirOwnBounds) {
  struct Case {
    const char* page_key;  // the page's key, or "" for PERF LIMITS
    const char* line_key;
    const char* entry;
    bool taken;
  };
  // The slash side depends on the page: CLB and CRZ take speed/Mach, so a lone Mach is /.40, while
  // DES takes Mach/speed, so a lone speed is /210. For PERF LIMITS the lower bounds are tried at
  // 2L, the upper ones at 2R and a full pair at 3R.
  const Case cases[] = {
      {"CLB", "2L", "/.40", true},  {"CLB", "2L", "/.82", true},  {"CLB", "2L", "/.39", false},
      {"CLB", "2L", "/.83", false}, {"CLB", "2L", "210", true},   {"CLB", "2L", "340", true},
      {"CLB", "2L", "209", false},  {"CLB", "2L", "341", false},  {"CLB", "2L", "340/.82", true},
      {"DES", "2L", ".40", true},   {"DES", "2L", ".78", true},   {"DES", "2L", ".39", false},
      {"DES", "2L", ".79", false},  {"DES", "2L", "/210", true},  {"DES", "2L", "/320", true},
      {"DES", "2L", "/209", false}, {"DES", "2L", "/321", false}, {"DES", "2L", ".78/320", true},
      {"CRZ", "2L", "/.40", true},  {"CRZ", "2L", "/.82", true},  {"CRZ", "2L", "/.39", false},
      {"CRZ", "2L", "/.83", false}, {"CRZ", "2L", "180", true},   {"CRZ", "2L", "340", true},
      {"CRZ", "2L", "179", false},  {"CRZ", "2L", "341", false},  {"CRZ", "2L", "340/.82", true},
      {"", "2R", "/.82", true},     {"", "2R", "/.83", false},    {"", "2R", "400", true},
      {"", "2R", "401", false},     {"", "2L", "/.40", true},     {"", "2L", "/.39", false},
      {"", "2L", "180", true},      {"", "2L", "179", false},     {"", "3R", "400/.82", true},
  };
  for (const auto& k : cases) {
    // A new cockpit for each case keeps an accepted entry from changing the limits or speeds the
    // next case meets.
    testing::Cockpit c;
    if (*k.page_key)
      c.press(k.page_key);
    else
      c.show_page(page::kPerfLimits);
    c.set_scratchpad(k.entry);
    c.press(k.line_key);
    EXPECT_EQ(c.scratchpad(), k.taken ? "" : "INVALID ENTRY") << k.page_key << " " << k.line_key << " " << k.entry;
  }
}

}  // namespace
}  // namespace lunavex
