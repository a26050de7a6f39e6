/*
 * Runs the INI reader and writer on small real files: a test writes exact text, calls the profile
 * functions, then compares the returned values or the whole file text. The functions read the file
 * anew at each call, so a later step works on what the step before left on disk. The snapshot and
 * the several-keys write are held mainly against the one-key functions.
 */
#include "platform/profile/profile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <tuple>
#include <unistd.h>

#include "testkit/testkit.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

class ProfileTest : public ::testing::Test {
 protected:
  // The file is only named here, not created, so a test that has not called write() yet works on a
  // missing file.
  void SetUp() override {
    dir = folder.path();
    file = dir / "Lunavex.cfg";
  }
  void write(const std::string& text) { testkit::write_file(file, text); }
  std::string read() { return testkit::read_file(file); }
  testkit::TempFolder folder{"profile_test"};
  fs::path dir, file;
};

TEST_F(ProfileTest, ReadsIgnoringCaseAndTrimming) {
  write("; hand-edited\n[FMC_Main]\n  identname =  A319 Test  \nunits=1\n[Other]\nUnits=7\n");
  EXPECT_EQ(get_private_profile_string("FMC_MAIN", "IdentName", "", file), "A319 Test");
  EXPECT_EQ(get_private_profile_int("fmc_main", "UNITS", 0, file), 1);
  EXPECT_EQ(get_private_profile_int("FMC_MAIN", "Missing", 0, file), 0);
  // The fallback comes back as given: its single blank is not trimmed as a value would be.
  EXPECT_EQ(get_private_profile_string("FMC_MAIN", "Missing", " ", file), " ");
  EXPECT_EQ(get_private_profile_int("NOPE", "Units", 5, file), 5);
  EXPECT_EQ(get_private_profile_int("x", "y", 0, dir / "absent.cfg"), 0);
}

TEST_F(ProfileTest, IntegerReadTakesTheLeadingSignedWholeNumber) {
  write("[S]\na=170.5,12\nb=-42abc\nc=abc\nd=\ne=+7\nf=99999999999\n");
  // The look-ups pass -1 as fallback, so the 0 wanted for "abc" and for the empty value shows that
  // a key that is there does not fall back. 99999999999 lies past the 32-bit range and reads as
  // its upper end.
  const std::pair<const char*, long> cases[] = {{"a", 170}, {"b", -42}, {"c", 0}, {"d", 0}, {"e", 7}, {"f", 2147483647}};
  for (auto [key, want] : cases) EXPECT_EQ(get_private_profile_int("S", key, -1, file), want) << key;
}

TEST_F(ProfileTest, StringReadIsCutTo255Characters) {
  // The blank inside the quotes is part of the value, so it stays when the quotes go.
  write("[S]\nlong=" + std::string(300, 'x') + "\nq=\"quoted \"\n");
  EXPECT_EQ(get_private_profile_string("S", "long", "", file).size(), 255u);
  EXPECT_EQ(get_private_profile_string("S", "q", "", file), "quoted ");
}

TEST_F(ProfileTest, WriteKeepsEveryOtherLineAndOrder) {
  const std::string original = "; my settings\n[FMC_SIZE]\nWidth=7620 ; wide\n\n[FMC_MAIN]\n; keep me\nUnits=0\nIdentName=A319\n";
  write(original);
  ASSERT_TRUE(write_private_profile_string("fmc_main", "UNITS", "1", file));
  ASSERT_TRUE(write_private_profile_string("FMC_SIZE", "Height", "11520", file));
  ASSERT_TRUE(write_private_profile_string("FMC_POSITION", "StartPos", "2", file));
  // UNITS takes the caller's spelling as its line is replaced, Height goes above the blank line
  // that closes its section, and the unknown section lands at the end.
  EXPECT_EQ(read(),
            "; my settings\n[FMC_SIZE]\nWidth=7620 ; wide\nHeight=11520\n\n[FMC_MAIN]\n; keep me\nUNITS=1\nIdentName=A319\n"
            "[FMC_POSITION]\nStartPos=2\n");
}

TEST_F(ProfileTest, WriteCreatesAMissingFileAndKeepsCrLf) {
  ASSERT_TRUE(write_private_profile_string("FMC_MAIN", "Units", "1", file));
  EXPECT_EQ(read(), "[FMC_MAIN]\nUnits=1\n");
  // With CRLF lines in the file the added line ends in CRLF too, while the new file above has
  // plain LF.
  write("[A]\r\nx=1\r\n");
  ASSERT_TRUE(write_private_profile_string("A", "y", "2", file));
  EXPECT_EQ(read(), "[A]\r\nx=1\r\ny=2\r\n");
  EXPECT_FALSE(write_private_profile_string("A", "y", "2", dir / "no" / "such" / "x.cfg"));
}

TEST_F(ProfileTest, AnEntryThatWouldBreakTheLinesIsRefused) {
  write("[S]\nk=1\n");
  // The first case would slip a section T into the file. One comparison after the loop is enough,
  // since a single accepted write would change the text.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"S", "k", "2\n[T]\nx=1"}, {"S", "k\r", "2"}, {"S]", "k", "2"}, {"S\n", "k", "2"},
      {"S", "a=b", "2"},        {"S", " k", "2"},  {"S", ";k", "2"}, {"S", "", "2"}};
  for (auto [section, key, value] : cases) EXPECT_FALSE(write_private_profile_string(section, key, value, file)) << key;
  EXPECT_EQ(read(), "[S]\nk=1\n");
}

TEST_F(ProfileTest, AByteOrderMarkDoesNotHideTheFirstSection) {
  write("\xEF\xBB\xBF[FMC_SIZE]\nWidth=5080\n");
  EXPECT_EQ(get_private_profile_int("FMC_SIZE", "Width", 0, file), 5080);
  ASSERT_TRUE(write_private_profile_string("FMC_SIZE", "Width", "7620", file));
  // The three mark bytes stay in front and Width changes in place; a writer that missed the
  // section behind them would add a second [FMC_SIZE].
  EXPECT_EQ(read(), "\xEF\xBB\xBF[FMC_SIZE]\nWidth=7620\n");
}

TEST_F(ProfileTest, BadLinesAreSkipped) {
  write("garbage line\n[unclosed\nx=1\n[S]\n=novalue\nnoequals\nk=v\n");
  EXPECT_EQ(get_private_profile_string("S", "k", "", file), "v");
  // The unclosed bracket opens no section and x stands above [S], so S has no x and the fallback 3
  // comes back.
  EXPECT_EQ(get_private_profile_int("S", "x", 3, file), 3);
}

// A file read once answers every look-up as the per-key read of the same file does: letter
// case, trimming, quotes, the first of repeated keys and sections, keys outside any section,
// whole numbers and the cut; a missing file or a folder is not loaded.
TEST_F(ProfileTest, ASnapshotAnswersAsTheReadsOfTheFile) {
  const char* texts[] = {
      "; hand-edited\n[FMC_Main]\n  identname =  A319 Test  \nunits=1\n[Other]\nUnits=7\n",
      "[S]\na=170.5,12\nb=-42abc\nc=abc\nd=\ne=+7\nf=99999999999\n",
      "[S]\nlong=" ,
      "garbage line\n[unclosed\nx=1\n[S]\n=novalue\nnoequals\nk=v\nk=second\n[s]\nk=third\nq='single'\n",
      "\xEF\xBB\xBF[FMC_SIZE]\nWidth=5080\n",
      "x=outside\n[S]\ny=1\n",
  };
  // Each pair is asked of each text, so many look-ups miss and compare the fallbacks; the empty
  // section name asks for keys above the first header.
  const std::pair<const char*, const char*> keys[] = {
      {"FMC_MAIN", "IdentName"}, {"fmc_main", "UNITS"}, {"Other", "units"}, {"S", "a"}, {"S", "b"}, {"S", "c"},
      {"S", "d"}, {"S", "e"}, {"S", "f"}, {"S", "long"}, {"S", "k"}, {"S", "q"}, {"S", "x"}, {"", "x"},
      {"FMC_SIZE", "Width"}, {"NOPE", "units"}, {"S", "y"}};
  for (std::string text : texts) {
    // Completes this text with a 300-character value, past the cut at 255.
    if (text == "[S]\nlong=") text += std::string(300, 'x') + "\n";
    write(text);
    const ProfileSnapshot snapshot(file);
    ASSERT_TRUE(snapshot.loaded());
    for (const auto& [section, key] : keys) {
      SCOPED_TRACE(text + " " + section + "/" + key);
      EXPECT_EQ(snapshot.value(section, key), read_profile_value(section, key, file));
      EXPECT_EQ(snapshot.get_string(section, key, "fallback"), get_private_profile_string(section, key, "fallback", file));
      EXPECT_EQ(snapshot.get_int(section, key, -5), get_private_profile_int(section, key, -5, file));
    }
  }
  EXPECT_FALSE(ProfileSnapshot(dir / "absent.cfg").loaded());
  EXPECT_FALSE(ProfileSnapshot(dir).loaded());
  EXPECT_EQ(ProfileSnapshot(dir).get_int("S", "k", 9), 9);
}

// Several keys written at once give the file the single writes give, one after the other; an
// entry that cannot be stored writes nothing at all.
TEST_F(ProfileTest, SeveralKeysAtOnceWriteAsOneAfterTheOther) {
  const std::string start = "; options\r\n[A319 Options]\r\nFBW=0\r\n[Other]\r\nx=1\r\n";
  // fbw replaces the FBW line in spite of its case, and the second Callouts must replace the line
  // the first one added.
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"fbw", "1"}, {"Callouts", "0"}, {"Callouts", "1"}, {"ColdDark", "1"}};
  for (const std::string section : {"A319 Options", "New Section"}) {
    write(start);
    for (const auto& [key, value] : entries) ASSERT_TRUE(write_private_profile_string(section, key, value, file));
    const std::string one_by_one = read();
    write(start);
    ASSERT_TRUE(write_private_profile_strings(section, entries, file));
    EXPECT_EQ(read(), one_by_one) << section;
  }
  write(start);
  // The first entry is fine by itself, yet FBW must still read 0 afterwards: one bad entry holds
  // back the good ones before it.
  const std::vector<std::pair<std::string, std::string>> bad = {{"FBW", "1"}, {"Callouts", "0\nColdDark=1"}};
  EXPECT_FALSE(write_private_profile_strings("A319 Options", bad, file));
  EXPECT_EQ(read(), start);
}

}  // namespace
}  // namespace platform
