#pragma once
// Test fixtures of the navigation database: a Data folder built from the text format through
// the writer, beside the shared test library's temporary folder, files and tool runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "fmc/navdb/navdata_writer.h"
#include "testkit/testkit.h"

namespace lunavex::testing {

// The shared test library's helpers, under the names these tests use.
using TempFolder = testkit::TempFolder;
using ToolRun = testkit::CommandRun;
using testkit::read_file;
using testkit::shell_quoted;
using testkit::write_file;

// A command-line tool run by a test: its exit status and what it printed (both streams).
inline ToolRun run_tool(const std::string& program, const std::string& arguments) {
  return testkit::run_command(program + " " + arguments);
}

// Complete take-off tables: every region A, V1/VR/V2 of 150/155/160 knots.
inline std::string takeoff_text() {
  std::string t;
  for (int i = 0; i < 10; ++i) t += "REGIONS " + std::to_string(i) + " AAAAAAAAAAAAAA\n";
  for (char r : std::string("ABCDEF"))
    for (int c = 0; c < 7; ++c) t += std::string("SPEEDS ") + r + " " + std::to_string(c) + " 150 155 160\n";
  return t;
}

// Writes the Data folder of a text source (navdata format) into `folder`; sources without
// take-off tables get takeoff_text(), so that every start-up file is there.
inline void build_data(const std::filesystem::path& folder, std::string_view text) {
  NavDataSource source;
  read_navdata_text(source, text, "fixture");
  if (!source.takeoff_given) read_navdata_text(source, takeoff_text(), "takeoff");
  write_data_folder(source, folder);
}

}  // namespace lunavex::testing
