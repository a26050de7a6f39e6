#pragma once
// Test fixtures of the navigation database: a Data folder built from the text format through
// the writer, beside the shared test library's temporary folder, files and tool runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "fmc/navdb/fixture_data.h"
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

}  // namespace lunavex::testing
