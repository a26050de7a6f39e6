#pragma once
// A Data folder built from navigation data in the text format, complete with the take-off
// tables every start needs: what the tests' fixtures and the flight benchmark start from.

#include <filesystem>
#include <string>
#include <string_view>

#include "fmc/navdb/navdata_writer.h"

namespace lunavex::testing {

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
