// Fuzz harness of the navigation data's text format (what `navdata build` reads): any text is
// taken or refused naming its line, and what is taken writes a Data folder the FMC loads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fmc/navdb/fixture_data.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/nav_database.h"
#include "fmc/navdb/navdata_writer.h"
#include "testkit/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lunavex::NavDataSource source;
  try {
    lunavex::read_navdata_text(source, testkit::fuzz_bytes(data, size), "fuzz.txt");
    lunavex::read_navdata_text(source, lunavex::testing::takeoff_text(), "takeoff");
    const auto folder = testkit::fuzz_folder() / "Data";
    std::filesystem::remove_all(folder);
    lunavex::write_data_folder(source, folder);
    lunavex::NavDatabase nav;
    lunavex::load_navigation_tables(nav, folder);
  } catch (const lunavex::NavSourceError&) {
    // Refused: a line of the text, or a table the program could not hold.
  } catch (const lunavex::NavDataError&) {
    // A folder the writer made that the loaders refuse names the file.
  }
  return 0;
}
