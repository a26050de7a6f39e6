// The magnetic variation grid as every reader takes it: the whole grid in memory or one cell
// from the file, the same value either way.
#include "aero/magnetic_variation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <string>

#include "testkit/testkit.h"

namespace {

using namespace aero;

// A grid file whose cell holds its own number less kOffset, so each value names its cell (every
// value within 180 degrees, as a grid's must be).
constexpr int kOffset = 32580;
std::string numbered_grid() {
  std::string bytes(kMagVarHeaderSize, 'h');
  for (int cell = 0; cell < kMagVarColumns * kMagVarRows; ++cell) {
    const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(cell - kOffset));
    bytes.push_back(static_cast<char>(v & 0xFF));
    bytes.push_back(static_cast<char>(v >> 8));
  }
  return bytes;
}

TEST(MagneticVariation, TheGridInMemoryAndTheFileGiveTheSameValues) {
  const testkit::TempFolder dir("magvar");
  const auto file = dir / "magdec.fmc";
  testkit::write_file(file, numbered_grid());
  const auto grid = read_magnetic_variation_grid(file);
  ASSERT_EQ(grid.size(), std::size_t{kMagVarColumns} * kMagVarRows);
  EXPECT_EQ(grid.front(), -kOffset);
  EXPECT_EQ(grid[1000], 1000 - kOffset);

  struct Case {
    float lat, lon;
    int cell;  // -1: outside the grid
  };
  const Case cases[] = {
      {0.5f, 10.2f, 10 * 181 + 90},   {-0.9f, -0.9f, 90},           {-1.0f, -0.5f, 89},
      {45.7f, -179.5f, 181 * 181 + 135}, {90.0f, 359.9f, 359 * 181 + 180}, {-90.0f, 0.0f, 0},
      {90.5f, 0.0f, 180},  // truncated to 90 first
      {91.0f, 0.0f, -1},              {0.0f, 360.0f, -1},           {0.0f, -361.0f, -1},
      {std::nanf(""), 0.0f, -1},      {0.0f, INFINITY, -1},
  };
  for (const auto& c : cases) {
    const auto cell = magnetic_variation_cell(c.lat, c.lon);
    EXPECT_EQ(cell ? static_cast<int>(*cell) : -1, c.cell) << c.lat << "," << c.lon;
    const float want = c.cell < 0 ? 0.0f : static_cast<float>((c.cell - kOffset) * kMagVarUnit);
    EXPECT_FLOAT_EQ(magnetic_variation_at(grid, "", c.lat, c.lon), want) << c.lat << "," << c.lon;
    EXPECT_FLOAT_EQ(magnetic_variation_at({}, file, c.lat, c.lon), want) << c.lat << "," << c.lon;
  }
}

// A file of the grid's size whose values no variation grid has is refused whole, saying why:
// zeros or 0xFF (one value everywhere), noise (values past 180 degrees).
TEST(MagneticVariation, AGridOfTheRightSizeButNoVariationsIsRefused) {
  const testkit::TempFolder dir("magvar_values");
  const auto file = dir / "magdec.fmc";
  std::string noise(kMagVarFileSize, '\0');
  std::uint32_t x = 1;
  for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
  const std::pair<std::string, const char*> cases[] = {
      {std::string(kMagVarFileSize, '\0'), "the same value everywhere"},
      {std::string(kMagVarFileSize, '\xff'), "the same value everywhere"},
      {noise, "past 180 degrees"},
  };
  for (const auto& [bytes, why] : cases) {
    testkit::write_file(file, bytes);
    std::string fault;
    EXPECT_TRUE(read_magnetic_variation_grid(file, &fault).empty()) << why;
    EXPECT_NE(fault.find(why), std::string::npos) << fault;
  }
  testkit::write_file(file, numbered_grid());
  std::string fault = "left from before";
  EXPECT_FALSE(read_magnetic_variation_grid(file, &fault).empty());
  EXPECT_TRUE(fault.empty());
}

TEST(MagneticVariation, AFileOfAnyOtherSizeOrNoneGivesNoGridAndZeroes) {
  const testkit::TempFolder dir("magvar_bad");
  const auto file = dir / "magdec.fmc";
  EXPECT_TRUE(read_magnetic_variation_grid(file).empty());
  EXPECT_EQ(magnetic_variation_at({}, file, 10.0f, 10.0f), 0.0f);

  const std::string whole = numbered_grid();
  for (const std::string& bytes : {whole.substr(0, whole.size() - 1), whole + "x", std::string()}) {
    testkit::write_file(file, bytes);
    EXPECT_TRUE(read_magnetic_variation_grid(file).empty()) << bytes.size();
  }
  // A short file still answers for the cells it holds, and 0 past its end.
  testkit::write_file(file, whole.substr(0, kMagVarHeaderSize + 2 * 200));
  EXPECT_FLOAT_EQ(magnetic_variation_at({}, file, -81.0f, 1.0f), static_cast<float>((181 + 9 - kOffset) * kMagVarUnit));
  EXPECT_EQ(magnetic_variation_at({}, file, 0.0f, 2.0f), 0.0f);
  // A grid in memory that is too short answers 0 rather than reading past it.
  const std::vector<std::int16_t> short_grid(100, 1000);
  EXPECT_FLOAT_EQ(magnetic_variation_at(short_grid, file, -89.0f, 0.0f), 5.5f);
  EXPECT_EQ(magnetic_variation_at(short_grid, file, 0.0f, 1.0f), 0.0f);
}

// A grid the system will not open, or a FIFO by its name, is refused saying what the system
// said; it was reported as "not a magnetic variation grid of 130456 bytes", as if the wrong size.
// A FIFO is never opened to wait on, for the whole grid or for one cell.
TEST(MagneticVariation, AGridThatCannotBeReadSaysWhatTheSystemSaid) {
  const testkit::TempFolder dir("magvar_unreadable");
  const auto file = dir / "magdec.bgl";
  testkit::write_file(file, numbered_grid());
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0), 0);
  const auto said = testkit::run_unprivileged([&] {
    std::string fault;
    return read_magnetic_variation_grid(file, &fault).empty() ? fault : std::string("read");
  });
  if (said) EXPECT_EQ(*said, "cannot be opened (Permission denied)");

  const auto fifo = dir / "fifo.bgl";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string fault;
  EXPECT_TRUE(read_magnetic_variation_grid(fifo, &fault).empty());
  EXPECT_EQ(fault, "is not a regular file (a FIFO)");
  EXPECT_EQ(magnetic_variation_at({}, fifo, 51.0f, 0.0f), 0.0f);
  if (!said) GTEST_SKIP() << "this process cannot give up its privileges for the unreadable grid";
}

}  // namespace
