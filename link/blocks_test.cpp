/*
 * Pins the exact bytes of the link blocks and the lookup of their fields by name. The contents
 * tests fill a block with a stale byte pattern, run the writers of link/defaults over it and read
 * words back at numeric offsets, so both a moved member and a byte left unwritten show up. A
 * golden image then covers the same writers byte for byte. The remaining tests go through
 * find_block, find_field, parse_word and format_word, checking the text round trip and the inputs
 * that must be refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "link/defaults.h"
#include "link/fields.h"
#include "link/protocol.h"
#include "testkit/testkit.h"

namespace fmlink {
namespace {

// Reads by byte offset rather than by member, so the expected offsets stay independent of the
// struct declaration. The offset is not checked: offset + 4 must lie within the block.
template <class T>
std::int32_t i32_at(const T& block, std::size_t offset) {
  std::int32_t v;
  std::memcpy(&v, reinterpret_cast<const std::byte*>(&block) + offset, 4);
  return v;
}

template <class T>
float f32_at(const T& block, std::size_t offset) {
  float v;
  std::memcpy(&v, reinterpret_cast<const std::byte*>(&block) + offset, 4);
  return v;
}

// A block full of 0xAA bytes, as if something had been there before.
template <class T>
T stale_block() {
  T b;
  // The pattern is neither zero nor an expected value, so a word that a writer forgets cannot pass
  // as cleared.
  std::memset(static_cast<void*>(&b), 0xAA, sizeof b);
  return b;
}

// Checks the expanded field list, where each array of records is split into entries. For example,
// wpt[0].direct ends at 52 + 48 + 4 = 104, which is where wpt[1].ident has to start.
TEST(Blocks, FieldTablesCoverEveryByteOfEveryBlockInOrder) {
  for (const auto& info : kBlocks) {
    std::size_t next = 0;
    for (const auto& f : block_fields(info.id)) {
      EXPECT_EQ(f.offset, next) << info.mapping_name << " " << f.name;
      next = f.offset + f.bytes();
    }
    // Catches a list that stops early, which the comparison inside the loop cannot see.
    EXPECT_EQ(next, info.size) << info.mapping_name;
  }
}

TEST(Blocks, InitialContentsOfThePanelPerformanceAndChangeBlocks) {
  auto panel = stale_block<FM_Panel>();
  write_initial_contents(panel);
  auto perf = stale_block<FM_Performance>();
  write_initial_contents(perf);
  auto change = stale_block<FM_Change>();
  write_initial_contents(change);

  // Pairs of byte offset and expected value. Each of these members takes four bytes, so offset 88
  // is the 23rd one, v2_plus_20, followed by the two cdu_power words at 92 and 96.
  const std::pair<std::size_t, std::int32_t> panel_words[] = {
      {0, -1}, {4, -1}, {16, 0}, {28, 0}, {48, 0}, {60, 0}, {76, 0}, {84, 0}, {88, 181}, {92, 1}, {96, 1}, {104, 0}};
  for (auto [offset, want] : panel_words) EXPECT_EQ(i32_at(panel, offset), want) << "FM_Panel " << offset;
  // Exact comparison works here because the writer stores the same float literals; nothing is
  // computed.
  const std::pair<std::size_t, float> panel_floats[] = {{32, 90.9f}, {36, 90.9f}, {40, 95.0f}, {44, 95.0f}, {52, 95.0f}, {56, 95.0f}};
  for (auto [offset, want] : panel_floats) EXPECT_EQ(f32_at(panel, offset), want) << "FM_Panel " << offset;

  const std::pair<std::size_t, std::int32_t> perf_words[] = {{0, 270},  {8, 335},    {16, 270}, {24, 1},  {28, 1500},
                                                             {32, 24},  {36, 0},     {56, 120000}, {64, 0}, {68, 999},
                                                             {72, 0},   {108, 0},    {116, 99999}};
  for (auto [offset, want] : perf_words) EXPECT_EQ(i32_at(perf, offset), want) << "FM_Performance " << offset;
  const std::pair<std::size_t, float> perf_floats[] = {{4, 0.76f}, {12, 0.78f}, {20, 0.77f}, {48, 10000.0f}, {52, 10000.0f}, {60, 29000.0f}};
  for (auto [offset, want] : perf_floats) EXPECT_EQ(f32_at(perf, offset), want) << "FM_Performance " << offset;

  // Offsets 36 and 428 are the first and last of the 99 eta words: 36 + 98 * 4 = 428.
  const std::pair<std::size_t, std::int32_t> change_words[] = {
      {0, 1}, {4, 1}, {8, 1}, {12, 1}, {16, 0}, {32, 0}, {36, 0}, {428, 0}, {432, 0}, {464, 0}, {468, 250100}};
  for (auto [offset, want] : change_words) EXPECT_EQ(i32_at(change, offset), want) << "FM_Change " << offset;
}

TEST(Blocks, InitialFlightPlanBlankIdentsKeepTheirTailAndDirectFlags) {
  auto plan = stale_block<FM_Flight_Plan>();
  write_initial_contents(plan);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&plan);
  // Where the identifiers start: departure, destination, the first and last waypoint, both runways
  // and the fix. A waypoint takes 52 bytes, so the last one starts at 52 + 98 * 52 = 5148 and ends
  // at 5200, where the runways begin.
  for (std::size_t ident : {0u, 20u, 52u, 52u + 98 * 52, 5200u, 5232u, 6112u}) {
    EXPECT_EQ(bytes[ident], ' ') << ident;
    EXPECT_EQ(bytes[ident + 1], 0) << ident;
    EXPECT_EQ(bytes[ident + 2], 0xAA) << ident;  // the rest of the field is left as it was
  }
  EXPECT_EQ(i32_at(plan, 48), 1);                    // current_point
  // The right-hand side is simply a word of four 0xAA bytes, the value the flag had before the
  // write.
  EXPECT_EQ(i32_at(plan, 52 + 48), i32_at(stale_block<FM_Flight_Plan>(), 0));  // direct untouched
  EXPECT_EQ(i32_at(plan, 52 + 16), 0);               // type_code
  EXPECT_EQ(i32_at(plan, 5304), 0);                  // num_hold_pt
  EXPECT_EQ(i32_at(plan, 5308), 99);                 // cur_hold
  // 5312 + 159 - 3 is 5468, byte 156 of a 160-byte hold entry.
  EXPECT_EQ(i32_at(plan, 5312 + 159 - 3), 0);        // last word of the first hold
  // Covers two neighbouring arrays in one run: three fix_distance words from 6132, then three
  // fix_radial words from 6144.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(f32_at(plan, 6132 + 4 * i), 99999.0f) << i;
  EXPECT_EQ(i32_at(plan, 6128), 0);                  // fix_count
}

// Tells the two kinds of contents apart: current_point and the fix lines, which the initial
// contents set to 1 and 99999, must be zero here, while cur_hold stays 99 and the two panel modes
// stay -1.
TEST(Blocks, ZeroContentsKeepOnlyTheModesHoldAndBlanks) {
  auto plan = stale_block<FM_Flight_Plan>();
  write_zero_contents(plan);
  EXPECT_EQ(i32_at(plan, 48), 0);
  EXPECT_EQ(i32_at(plan, 5308), 99);
  EXPECT_EQ(f32_at(plan, 6132), 0.0f);
  EXPECT_EQ(plan.dept_id.bytes[0], ' ');
  auto panel = stale_block<FM_Panel>();
  write_zero_contents(panel);
  EXPECT_EQ(panel.lnav, -1);
  EXPECT_EQ(panel.vnav, -1);
  EXPECT_EQ(panel.v2_plus_20, 0);
  EXPECT_EQ(panel.cdu_power_1, 0);
}

template <class T>
std::string bytes_of(const T& block) {
  // The explicit length matters: a string built from the pointer alone would end at the first zero
  // byte.
  return std::string(reinterpret_cast<const char*>(&block), sizeof block);
}

// The initial and the zero contents of every block, each written over stale bytes, as the
// gauge side wrote them before the layouts lost their packing.
TEST(Blocks, InitialAndZeroContentsAreByteIdenticalToTheGoldenOnes) {
  std::string image;
  // Each writer gets its own copy of the stale block. Running the second one over the result of
  // the first would hide bytes that it fails to write, and the kept identifier tails would no
  // longer come from the stale pattern.
  const auto both = [&image](auto stale) {
    auto initial = stale;
    write_initial_contents(initial);
    auto zero = stale;
    write_zero_contents(zero);
    image += bytes_of(initial) + bytes_of(zero);
  };
  // The order of these calls, and initial before zero within each, is the layout of the golden
  // image; swapping two calls changes the image although no block has changed.
  both(stale_block<FM_Flight_Plan>());
  both(stale_block<FM_Panel>());
  both(stale_block<FM_Performance>());
  both(stale_block<FM_Change>());
  both(stale_block<FM_FS2K>());
  both(stale_block<FM_Autopilot>());
  testkit::expect_golden(image, "images/blocks_initial_and_zero.bin");
}

TEST(Blocks, BlocksAreFoundByAnyOfTheirNames) {
  const std::pair<const char*, BlockId> cases[] = {{"FM_Change", BlockId::Change},  {"chng", BlockId::Change},
                                                   {"QZRM737FMC", BlockId::FlightPlan}, {"FltPlan", BlockId::FlightPlan},
                                                   {"fs2k", BlockId::FS2K},          {"QZRM737AUTOPILOT", BlockId::Autopilot},
                                                   {"perf", BlockId::Performance},   {"Panel", BlockId::Panel}};
  for (auto [name, want] : cases) EXPECT_EQ(find_block(name), want) << name;
  EXPECT_EQ(find_block("FM_Nothing"), std::nullopt);
  EXPECT_EQ(find_block(""), std::nullopt);
}

// The texts are already in the form format_word produces, so they can be compared unchanged.
// "ABCDEFGH" fills all eight bytes and leaves no room for a terminating zero.
TEST(Blocks, WordsAreSetAndShownByName) {
  FM_Flight_Plan plan{};
  std::span<std::byte> bytes(reinterpret_cast<std::byte*>(&plan), sizeof plan);
  const std::pair<const char*, const char*> cases[] = {
      {"num_wpt", "12"},  {"dept_id", "EGLL"},       {"wpt[98].lat", "-33.5"}, {"wpt[3].ident", "ABCDEFGH"},
      {"vpt[9]", "0.25"}, {"hold_pt[4].speed", "-230"}, {"rwy[1].heading", "271.5"}, {"fix_radial[2]", "99999"}};
  for (auto [name, text] : cases) {
    const auto f = find_field(BlockId::FlightPlan, name);
    ASSERT_TRUE(f) << name;
    ASSERT_TRUE(parse_word(bytes, *f, text)) << name;
    EXPECT_EQ(format_word(bytes, *f), text) << name;
  }
  // Reading through the members proves the place of the write; the round trip alone would also
  // succeed if both directions shared one wrong offset.
  EXPECT_EQ(plan.num_wpt, 12);
  EXPECT_EQ(plan.wpt[98].lat, -33.5f);
  EXPECT_EQ(plan.hold_pt[4].speed, -230);
  EXPECT_EQ(plan.dept_id.bytes[4], '\0');  // zero-padded
  EXPECT_EQ(plan.fix_radial[2], 99999.0f);
}

TEST(Blocks, BadFieldNamesAndValuesAreRefused) {
  const char* bad_names[] = {"eta", "eta[99]", "wpt[99].lat", "wpt[3]", "Lnav", "vpt[]", "vpt[x]", "", "nothing"};
  // Each name is tried on both blocks. "eta" is an array and needs an index, whose highest value
  // is 98; "wpt[3]" is a whole record; "Lnav" belongs to neither block.
  for (const char* name : bad_names) {
    EXPECT_FALSE(find_field(BlockId::Change, name) || find_field(BlockId::FlightPlan, name)) << name;
  }
  FM_Change change{};
  std::span<std::byte> bytes(reinterpret_cast<std::byte*>(&change), sizeof change);
  const auto word = find_field(BlockId::Change, "panel_change");
  ASSERT_TRUE(word);
  // The texts fail in different ways: no digits, characters left over after the number, a value
  // beyond 32 bits, and a leading space, which is not skipped.
  for (const char* text : {"", "2x", "1.5", "99999999999", " 2"}) EXPECT_FALSE(parse_word(bytes, *word, text)) << text;
  const auto ident = find_field(BlockId::FlightPlan, "dest_id");
  FM_Flight_Plan plan{};
  // Nine characters, one more than an identifier holds.
  EXPECT_FALSE(parse_word({reinterpret_cast<std::byte*>(&plan), sizeof plan}, *ident, "TOOLONGID"));
  EXPECT_EQ(change.panel_change, 0);
}

}  // namespace
}  // namespace fmlink
