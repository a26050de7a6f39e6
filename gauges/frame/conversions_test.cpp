#include "gauges/frame/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace pellwick {
namespace {

TEST(Conversions, UnitFactorsAreTheModulesOwn) {
  struct Case {
    const char* name;
    double (*convert)(double);
    double in, want;
  };
  const Case cases[] = {
      {"deg to rad", conv_deg_to_rad, 180.0, 180.0 * 0.01745329267623711},
      {"rad to deg", conv_rad_to_deg, 1.0, 57.295779},
      {"rankine at freezing", conv_rankine_to_celsius, 491.66666, 0.0},
      {"rankine at boiling", conv_rankine_to_celsius, 671.66666, 100.0},
      {"gallons", conv_gallons_to_kg, 100.0, 299.449},
      {"metres per second", conv_mps_to_kt, 10.0, 19.44},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.convert(c.in), c.want, 1e-9) << c.name;
  // The module's degree factor is not the exact one: routines that share it must agree.
  EXPECT_NE(conv_deg_to_rad(180.0), std::numbers::pi);
  EXPECT_EQ(conv_rankine_to_celsius(491.66666), 0.0);
}

TEST(Conversions, CentralAngleOfAPointWithItselfAndWithItsAntipode) {
  // Over many latitudes sin^2 + cos^2 rounds a little above 1 (or below -1 for antipodes);
  // the angle must still be a number: 0 for the same point, pi for the antipode.
  int rounded_above_one = 0;
  for (int tenth = -900; tenth <= 900; ++tenth) {
    const double lat = tenth * 0.1 * std::numbers::pi / 180.0;
    const double lon = 0.3 + tenth * 0.001;
    const double s = std::sin(lat), c = std::cos(lat);
    if (s * s + c * c * std::cos(0.0) > 1.0) ++rounded_above_one;
    const double same = geo_central_angle(lon, s, s, c, c, lon);
    ASSERT_FALSE(std::isnan(same)) << tenth;
    EXPECT_NEAR(same, 0.0, 1e-7) << tenth;
    const double antipode = geo_central_angle(lon + std::numbers::pi, s, -s, c, c, lon);
    ASSERT_FALSE(std::isnan(antipode)) << tenth;
    EXPECT_NEAR(antipode, std::numbers::pi, 1e-7) << tenth;
  }
  EXPECT_GT(rounded_above_one, 0) << "no latitude exercised the rounding";
  // London to Paris, about 186 NM.
  const double a = 51.4775 * std::numbers::pi / 180, b = 49.0097 * std::numbers::pi / 180;
  const double nm = kNmPerRadian * geo_central_angle(2.5479 * std::numbers::pi / 180, std::sin(a), std::sin(b),
                                                     std::cos(a), std::cos(b), -0.4614 * std::numbers::pi / 180);
  EXPECT_NEAR(nm, 188.0, 5.0);
}

TEST(Conversions, AirspeedsOfTheStandardAtmosphere) {
  EXPECT_NEAR(air_mach_to_cas(0, 0.5), 330.75, 1e-9);
  EXPECT_NEAR(air_cas_to_mach(0, 330.75), 0.5, 1e-12);
  // Aloft the same calibrated airspeed is a higher Mach number, and the two stay inverse.
  for (double altitude : {10000.0, 25000.0, 37000.0, 140000.0}) {
    const double mach = air_cas_to_mach(altitude, 280.0);
    EXPECT_GT(mach, air_cas_to_mach(0, 280.0)) << altitude;
    EXPECT_NEAR(air_mach_to_cas(altitude, mach), 280.0, 1e-6) << altitude;
  }
  EXPECT_NEAR(air_cas_to_mach(35000, 250.0), 0.76, 0.03);
  struct Case {
    double altitude, speed;
  };
  // Above 140000 ft, and for no speed at all, both give 0 (never a division by zero).
  for (const Case& c : {Case{140001, 0.8}, Case{200000, 300}, Case{0, 0}, Case{30000, 0}}) {
    EXPECT_EQ(air_cas_to_mach(c.altitude, c.speed), 0.0) << c.altitude << " " << c.speed;
    EXPECT_EQ(air_mach_to_cas(c.altitude, c.speed), 0.0) << c.altitude << " " << c.speed;
  }
}

TEST(Conversions, RadioFrequencyTexts) {
  struct Case {
    std::uint32_t main, extension;
    const char* want;
  };
  char text[16];
  for (const Case& c : {Case{0x0800, 0, "108.00"}, Case{0x1390, 0, "113.90"}, Case{0x1795, 0, "117.95"},
                        Case{0x0A05, 0, "1010.05"}}) {
    radio_format_bcd_freq(c.main, text);
    EXPECT_STREQ(text, c.want) << std::hex << c.main;
  }
  // Bits above the low word are not part of the frequency.
  radio_format_bcd_freq(0xFFFF1390u, text);
  EXPECT_STREQ(text, "113.90");

  for (const Case& c : {Case{0x0345, 0x0102, "1345.2"}, Case{0xF345, 0x0000, "0345.0"},
                        Case{0x0A45, 0x0B0C, "111045.12"}}) {
    radio_format_bcd_adf(c.main, c.extension, text);
    EXPECT_STREQ(text, c.want) << std::hex << c.main << " " << c.extension;
  }
}

TEST(Conversions, RadioTextsStayInsideTheirBuffer) {
  char guarded[8];
  std::fill(std::begin(guarded), std::end(guarded), '#');
  radio_format_bcd_freq(0xAAAA, std::span<char>(guarded, 7));  // "11010.1010" is longer than 7 bytes
  EXPECT_STREQ(guarded, "11010.");
  EXPECT_EQ(guarded[7], '#');
  radio_format_bcd_adf(0x0FFF, 0x0F0F, std::span<char>(guarded, 5));
  EXPECT_STREQ(guarded, "1515");
  radio_format_bcd_freq(0x1390, std::span<char>());  // nothing to write into, nothing written
}

}  // namespace
}  // namespace pellwick
