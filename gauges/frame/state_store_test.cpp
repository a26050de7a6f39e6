/*
 * Checks that the panel state survives a trip through environment variables, and that the text
 * forms on the way are exact. The key table drives most of it: a helper walks the table to give
 * the values a known pattern, the save puts them in a process's environment, and a fresh store is
 * restored from there and compared through the same member pointers. Most tests run on a headless
 * process over a temporary folder; one uses the real process environment, and one a fake that logs
 * its writes to prove their order. The options file is part of the same trip, so a restore depends
 * on that file as well as on the environment.
 */
#include "gauges/frame/state_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gauges/frame/options.h"
#include "platform/profile/profile.h"
#include "platform/sys/process.h"
#include "testkit/testkit.h"

namespace pellwick {
namespace {

// A process whose environment remembers the order of its writes.
class RecordingProcess final : public platform::Process {
 public:
  explicit RecordingProcess(std::filesystem::path folder) : Process("state-test"), folder_(std::move(folder)) {}
  std::optional<std::string> get_env(const std::string& name) const override {
    const auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  }
  // The map keeps the latest value while the list grows on every call, so a key written twice
  // shows up as an extra entry in the list.
  void set_env(const std::string& name, const std::string& value) override {
    // Looked up only at the first write: a later check would also find a file that was created
    // after the environment writes had begun.
    if (writes.empty()) options_file_before_first_write = std::filesystem::exists(options_file(*this));
    env[name] = value;
    writes.push_back(name);
  }
  void unset_env(const std::string& name) override { env.erase(name); }
  std::filesystem::path current_folder() const override { return folder_; }
  void set_current_folder(const std::filesystem::path& folder) override { folder_ = folder; }
  pid_t shell_execute(const platform::ShellRequest&) override { return 0; }

  std::map<std::string, std::string> env;
  std::vector<std::string> writes;
  bool options_file_before_first_write = false;

 private:
  std::filesystem::path folder_;
};

class StateStoreTest : public ::testing::Test {
 protected:
  // Must stay declared before the process, whose initializer takes its path; members are built in
  // declaration order.
  testkit::TempFolder root{"state_store_test"};
  platform::HeadlessProcess sys{"state-test", root.path()};
};

// The codes are the positions of the alternatives in the variant, so reordering the variant
// changes them and the expectations built on them.
int type_of(const StateKey& key) { return static_cast<int>(key.member.index()); }  // 0 bool, 1 int, 2 double

TEST(StateKeys, AreTheStoresValuesInOrderWithTheirTypes) {
  const auto& keys = state_keys();
  std::set<std::string_view> names;
  int counts[3] = {};
  for (const auto& key : keys) {
    names.insert(key.key);
    ++counts[type_of(key)];
  }
  // The set drops duplicates, so reaching the full count proves that no two values share an
  // environment variable. The three type counts below add up to it: 106 + 85 + 7 = 198.
  EXPECT_EQ(names.size(), kStateKeyCount);
  EXPECT_EQ(counts[0], 106);
  EXPECT_EQ(counts[1], 85);
  EXPECT_EQ(counts[2], 7);

  // Places and types across the groups: position, key, type.
  const std::tuple<std::size_t, std::string_view, int> cases[] = {
      {0, "Warning", 0},        {1, "Caution", 0},          {17, "Battery1Load", 1},
      {26, "CenterH", 0},       {30, "SelPitch", 2},        {32, "LastBankDiff", 2},
      {33, "BaroMode", 1},      {58, "aplt_AP1", 1},        {74, "aplt_Mach", 2},
      {75, "aplt_MachSel", 2},  {76, "aplt_MachMode", 0},   {80, "aplt_OnGround", 0},
      {81, "rmi_knob_left", 1}, {167, "fuel_used_1", 1},    {177, "fuel_sel_tank", 1},
      {192, "aldg_flared", 0},  {197, "push_curcmd", 1},
  };
  for (const auto& [index, key, type] : cases) {
    EXPECT_EQ(keys[index].key, key) << index;
    EXPECT_EQ(type_of(keys[index]), type) << key;
  }
}

TEST_F(StateStoreTest, ValuesAreWrittenAsTheirText) {
  state_set_int(sys, "aplt_Alt", -1200);
  state_set_int(sys, "aplt_VSSel", 999999);
  state_set_bool(sys, "DCEssBus", true);
  state_set_bool(sys, "Caution", false);
  state_set_double(sys, "SelPitch", -99999.0);
  state_set_double(sys, "aplt_Mach", 0.01);
  const std::pair<std::string, std::string> cases[] = {
      {"aplt_Alt", "-1200"}, {"aplt_VSSel", "999999"},       {"DCEssBus", "1"},
      {"Caution", "0"},      {"SelPitch", "-99999.000000"}, {"aplt_Mach", "0.010000"},
  };
  for (const auto& [key, text] : cases) EXPECT_EQ(sys.get_env(key), text) << key;
  EXPECT_EQ(state_get_double(sys, "SelPitch"), -99999.0);
  EXPECT_EQ(state_get_int(sys, "aplt_Alt"), -1200);
  EXPECT_TRUE(state_get_bool(sys, "DCEssBus"));
}

TEST_F(StateStoreTest, TextsReadBackByTheirEncoding) {
  struct Case {
    std::string text;
    bool as_bool;
    std::int32_t as_int;
    double as_double;
  };
  const Case cases[] = {
      {"1", true, 1, 1.0},
      {"true", false, 0, 0.0},
      {"01", false, 1, 1.0},
      {"1 ", false, 1, 1.0},
      {"0", false, 0, 0.0},
      {"12ab", false, 12, 12.0},
      {"ab", false, 0, 0.0},
      {" -42", false, -42, -42.0},
      {"-99999.000000", false, -99999, -99999.0},
      {"0000000000000000042", false, 42, 42.0},  // 19 characters fit the read
      {"00000000000000000042", false, 0, 0.0},   // 20 do not: read as unset
      {"99999999999", false, 2147483647, 99999999999.0},
  };
  // One variable is overwritten by each text and read in all three ways. "1 " shows the
  // difference: the bool wants the exact text, while the numbers stop at the space and give 1. The
  // eleven nines overflow the int, which stops at 2147483647, but fit a double.
  for (const auto& c : cases) {
    sys.set_env("value", c.text);
    EXPECT_EQ(state_get_bool(sys, "value"), c.as_bool) << '"' << c.text << '"';
    EXPECT_EQ(state_get_int(sys, "value"), c.as_int) << '"' << c.text << '"';
    EXPECT_EQ(state_get_double(sys, "value"), c.as_double) << '"' << c.text << '"';
  }
  EXPECT_FALSE(state_get_bool(sys, "never_set"));
  EXPECT_EQ(state_get_int(sys, "never_set"), 0);
  EXPECT_EQ(state_get_double(sys, "never_set"), 0.0);
}

TEST_F(StateStoreTest, DoublesTooLongForFixedNotationStillReadBack) {
  for (const double value : {1e15, -3.5e300, 123456789012.5}) {
    state_set_double(sys, "Pitch", value);
    // A text of 20 characters or more would read back as 0.0. 123456789012.5 just fits in fixed
    // notation, with 12 digits, the point and 6 decimals making 19, whereas 1e15 would need 23.
    ASSERT_LT(sys.get_env("Pitch")->size(), 20u) << value;
    EXPECT_DOUBLE_EQ(state_get_double(sys, "Pitch"), value);
  }
}

// Gives every value of the store its own value: bools alternate, ints and doubles count.
void fill_distinct(StateStore& store) {
  // Raised before use, so the number is the key's position plus one: the first key gets 1 and the
  // last 198.
  int n = 0;
  for (const auto& key : state_keys()) {
    ++n;
    // The member pointer's type picks the branch at compile time, so one loop serves all three
    // value types.
    std::visit(
        [&](auto pointer) {
          using Value = std::decay_t<decltype(store.*pointer)>;
          if constexpr (std::is_same_v<Value, bool>) {
            store.*pointer = n % 2 == 1;
          } else if constexpr (std::is_same_v<Value, std::int32_t>) {
            store.*pointer = n * 1000 - 7;
          } else {
            // A quarter is exact both in binary and in six decimals, so the tests can compare for
            // plain equality after the trip through text.
            store.*pointer = -n - 0.25;
          }
        },
        key.member);
  }
}

TEST_F(StateStoreTest, SaveAndRestoreKeepEveryValue) {
  StateStore saved;
  fill_distinct(saved);
  saved.SelPitch = -99999.0;
  Options options;
  state_save(sys, saved, options);
  // One variable per key and nothing else: neither the options nor the init marker may land in the
  // environment during a save.
  EXPECT_EQ(sys.environment().size(), kStateKeyCount);

  // The displays' brightness is a percentage: the distinct values beyond 100 come back as 100.
  for (std::int32_t* lights : {&saved.PFDLights, &saved.NDLights, &saved.EWDLights, &saved.SDLights}) {
    // The expected copy is changed only after the save, so the environment was given the large
    // values. This check makes sure that they really were beyond the limit, as otherwise the
    // replacement by 100 would be wrong.
    EXPECT_GT(*lights, 100);
    *lights = 100;
  }
  StateStore restored;
  state_restore(sys, restored, options);
  for (const auto& key : state_keys()) {
    std::visit([&](auto pointer) { EXPECT_EQ(restored.*pointer, saved.*pointer) << key.key; }, key.member);
  }
  EXPECT_EQ(restored.SelPitch, -99999.0);
}

TEST_F(StateStoreTest, DisplayBrightnessIsRestoredWithinZeroToAHundred) {
  const std::pair<const char*, std::int32_t> cases[] = {{"150", 100}, {"-5", 0}, {"70", 70}, {"100", 100}, {"0", 0}};
  for (const auto& [text, want] : cases) {
    // All four are set again for each case, so nothing carries over from the one before; the other
    // keys stay unset and read as zero or false.
    for (const char* key : {"PFDLights", "NDLights", "EWDLights", "SDLights"}) sys.set_env(key, text);
    StateStore restored;
    Options options;
    state_restore(sys, restored, options);
    EXPECT_EQ(restored.PFDLights, want) << text;
    EXPECT_EQ(restored.NDLights, want) << text;
    EXPECT_EQ(restored.EWDLights, want) << text;
    EXPECT_EQ(restored.SDLights, want) << text;
  }
}

TEST(StateStoreInProcess, SurvivesInTheProcessEnvironment) {
  testkit::TempFolder root{"state_store_process"};
  platform::RealProcess sys;
  // The current folder belongs to the whole test program, so it is remembered here and put back at
  // the end.
  const auto previous_folder = sys.current_folder();
  sys.set_current_folder(root.path());
  StateStore saved;
  fill_distinct(saved);
  Options options;
  state_save(sys, saved, options);
  // SelPitch is the 31st key, giving -31 - 0.25; push_curcmd is the 198th, giving 198 * 1000 - 7 =
  // 197993.
  EXPECT_STREQ(std::getenv("SelPitch"), "-31.250000");
  EXPECT_STREQ(std::getenv("push_curcmd"), "197993");

  StateStore restored;
  state_restore(sys, restored, options);
  EXPECT_EQ(restored.SelPitch, -31.25);
  EXPECT_EQ(restored.push_curcmd, 197993);
  EXPECT_EQ(restored.Caution, false);
  EXPECT_EQ(restored.Warning, true);
  EXPECT_TRUE(std::filesystem::exists(root.path() / "Windows" / "MORVIK.CFG"));
  sys.set_current_folder(previous_folder);
}

TEST(StateSave, WritesTheOptionsFirstThenEveryKeyInOrder) {
  testkit::TempFolder root{"state_save_order"};
  RecordingProcess sys(root.path());
  StateStore store;
  Options options;
  options.FBW = true;
  options.ColdDark = true;
  state_save(sys, store, options);
  // Stops the test on a wrong count, since the loop below indexes the list up to the key count.
  ASSERT_EQ(sys.writes.size(), kStateKeyCount);
  for (std::size_t i = 0; i < kStateKeyCount; ++i) EXPECT_EQ(sys.writes[i], state_keys()[i].key) << i;
  EXPECT_TRUE(sys.options_file_before_first_write);

  const auto file = options_file(sys);
  EXPECT_EQ(file, root.path() / "Windows" / "MORVIK.CFG");
  // The save writes all five options, including Autotune and ColdDark, which a restore does not
  // read back.
  EXPECT_EQ(testkit::read_file(file), "[A319 Options]\nFBW=1\nCenter_Help=0\nCallouts=0\nAutotune=0\nColdDark=1\n");
}

TEST_F(StateStoreTest, RestoreRereadsThreeOptionsAndKeepsTheOtherTwo) {
  StateStore store;
  Options options;
  // These two are set opposite to what the file says, so a restore that read them would show.
  options.Autotune = true;
  options.ColdDark = false;
  // Neither "2" nor "on" counts as true for an option.
  testkit::write_file(options_file(sys),
                      "[A319 Options]\nFBW=0\nCenter_Help=2\nCallouts=on\nAutotune=0\nColdDark=1\n");
  state_restore(sys, store, options);
  EXPECT_FALSE(options.FBW);
  EXPECT_FALSE(options.Center_Help);
  EXPECT_FALSE(options.Callouts);
  EXPECT_TRUE(options.Autotune);
  EXPECT_FALSE(options.ColdDark);

  // The three options are false at this point, so finding them true afterwards shows that a
  // missing file sets them to true and does not leave them as they were.
  std::filesystem::remove(options_file(sys));
  state_restore(sys, store, options);
  EXPECT_TRUE(options.FBW);
  EXPECT_TRUE(options.Center_Help);
  EXPECT_TRUE(options.Callouts);
}

}  // namespace
}  // namespace pellwick
