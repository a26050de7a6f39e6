#pragma once
// Test fixtures of the navigation database: a temporary folder that removes itself, and a
// Data folder built from the text format through the writer.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <sys/wait.h>

#include "fmc/navdb/navdata_writer.h"

namespace lunavex::testing {

class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("navdb_test_" + std::to_string(rd()) + "_" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A command-line tool run by a test: its exit status and what it printed (both streams).
struct ToolRun {
  int status;
  std::string out;
};

inline ToolRun run_tool(const std::string& program, const std::string& arguments) {
  const std::string command = program + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, ""};
  std::string out;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// A path as one word of a shell command.
inline std::string shell_quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

inline void write_file(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
