/*
 * Checks declinations against charted values, grid cells against a direct evaluation at their
 * middle, and the refusal of bad dates and coefficient text. The first two tests read the
 * coefficient file from the source tree; the last needs only strings. The grid test compares cells
 * with the function that filled them, so it proves layout and scaling, while the charted places
 * prove the field calculation.
 */
#include "fmc/navdb/magnetic_model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "fmc/navdb/data_files.h"

namespace lunavex {
namespace {

MagneticModel project_model() {
  // Without the variable the path is relative, so the tests must then run from the source root.
  const char* source = std::getenv("COCKPIT_SOURCE_DIR");
  return read_magnetic_model(std::filesystem::path(source ? source : ".") / "assets" / "wmm" / "WMM2025.COF");
}

TEST(MagneticModel, DeclinationsOfKnownPlaces) {
  const MagneticModel model = project_model();
  EXPECT_EQ(model.epoch, 2025.0);
  // Published charts for 2025/2026, to within a degree.
  struct Place {
    const char* name;
    double lat, lon, declination;
  };
  const Place places[] = {
      {"London", 51.5, -0.1, 1.1},      {"Boulder", 40.0, -105.3, 7.9}, {"Sydney", -33.9, 151.2, 12.8},
      {"Tokyo", 35.7, 139.7, -7.9},     {"Cape Town", -33.9, 18.4, -26.0}, {"Seattle", 47.6, -122.3, 15.0},
      {"Reykjavik", 64.1, -21.9, -11.0},
  };
  for (const auto& p : places)
    EXPECT_NEAR(magnetic_declination(model, 2026.0, p.lat, p.lon), p.declination, 1.0) << p.name;
  // The field drifts: the model's yearly change is applied.
  EXPECT_NE(magnetic_declination(model, 2025.0, 51.5, -0.1), magnetic_declination(model, 2029.0, 51.5, -0.1));
}

TEST(MagneticModel, GridCellsHoldTheDeclinationOfTheirMiddle) {
  const MagneticModel model = project_model();
  const std::string grid = build_magvar_grid(model, 2026.0, "note");
  // Fatal on a mismatch, because the cell reads below would run past a short grid.
  ASSERT_EQ(grid.size(), files::kMagVarFileSize);
  EXPECT_EQ(grid.substr(0, 4), "note");
  auto cell = [&](int x, int y) {
    std::int16_t v;
    std::memcpy(&v, grid.data() + files::kMagVarHeaderSize + 2 * (181 * x + y), 2);
    // Rounding to whole units costs at most half a unit, about 0.003 degrees, which the 0.01
    // tolerance below covers.
    return v * files::kMagVarUnit;
  };
  // London (51.5 N, 0.1 W) reads column 0, row 141; Sydney (33.9 S, 151.2 E) column 151, row 57.
  EXPECT_NEAR(cell(0, 141), magnetic_declination(model, 2026.0, 51.5, 0), 0.01);
  EXPECT_NEAR(cell(151, 57), magnetic_declination(model, 2026.0, -33.5, 151.5), 0.01);
  // Western columns count down from 360: 255 - 360 - 0.5 = -105.5, and row 130 is 130 - 90 + 0.5 =
  // 40.5.
  EXPECT_NEAR(cell(255, 130), magnetic_declination(model, 2026.0, 40.5, -105.5), 0.01);
}

TEST(MagneticModel, DatesAndBadFiles) {
  EXPECT_DOUBLE_EQ(decimal_year("2026-01-01"), 2026.0);
  // 2 July is 183 days into the 366 of a leap year, exactly half.
  EXPECT_NEAR(decimal_year("2024-07-02"), 2024.5, 0.002);
  for (const char* bad : {"2026-02-30", "2026/01/01", "yesterday", "2026-01-01x"})
    EXPECT_THROW(decimal_year(bad), std::invalid_argument) << bad;
  EXPECT_THROW(parse_magnetic_model("2025.0 WMM\n 1 0 abc\n", "bad.cof"), std::runtime_error);
  EXPECT_THROW(parse_magnetic_model("", "empty.cof"), std::runtime_error);
  // Degree 13 is past kMagneticModelDegree and would index outside the coefficient arrays.
  EXPECT_THROW(parse_magnetic_model("2025.0 WMM\n 13 0 1 2 3 4\n", "degree.cof"), std::runtime_error);
}

}  // namespace
}  // namespace lunavex
