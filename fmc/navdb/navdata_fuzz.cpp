// Fuzz harness of the navigation tables as the FMC reads them: a whole Data folder built from a
// small fixture, one of its files (chosen by the input's first byte) replaced by the rest of
// the input, then loaded; a load either refuses the folder naming the file or gives tables the
// look-ups use safely: identifier search, runways, airways, SIDs and STARs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fmc/navdb/fixture_data.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/nav_database.h"
#include "fmc/navdb/procedures.h"
#include "fmc/navdb/search.h"
#include "testkit/fuzz_input.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFixture = R"(
AIRPORT XAAA 50.0 0.0 100
RUNWAY  XAAA 09 50.0 -0.03 90 90 9000 109.50
RUNWAY  XAAA 27 50.0 0.03 270 270 9000 -
AIRPORT XBBB 51.0 1.0 250
RUNWAY  XBBB 18 51.01 1.0 180 180 8000 -
FIX ALPHA 50.2 0.3
FIX BRAVO 50.6 0.7
VOR XAV 50.5 0.5 113.60 FUZZ VOR
NDB XN 50.4 0.4 365 FUZZ NDB
AIRWAY J1 1 ALPHA 50.2 0.3
AIRWAY J1 1 BRAVO 50.6 0.7
SID XAAA DEP1 09 ALL
LEG ALPHA 50.2 0.3 5000 0 A
STAR XBBB ARR1 BRAVO ALL
LEG BRAVO 50.6 0.7 8000 250 B
)";

const char* const kFiles[] = {"fmcapt1.fmc", "fmcapt3.fmc", "fmcvor.fmc",   "fmcndb.fmc",     "fmcisc.fmc",
                              "fmcids.fmc",  "fmcrte.fmc",  "fmcvspd.fmc",  "letters.txt",    "magdec.fmc",
                              "SID/XAAA.fmc", "STAR/XBBB.fmc", "mouse_list.fmc"};

const fs::path& pristine() {
  static const fs::path folder = [] {
    const fs::path f = testkit::fuzz_folder() / "pristine";
    lunavex::testing::build_data(f, kFixture);
    return f;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fs::path work = testkit::fuzz_folder() / "Data";
  fs::remove_all(work);
  fs::copy(pristine(), work, fs::copy_options::recursive);
  const fs::path target = work / kFiles[data[0] % std::size(kFiles)];
  fs::create_directories(target.parent_path());
  testkit::fuzz_file(testkit::fuzz_bytes(data + 1, size - 1), fs::relative(target, testkit::fuzz_folder()));

  lunavex::NavDatabase nav;
  try {
    lunavex::load_mouse_list(nav, work);
    lunavex::load_navigation_tables(nav, work);
    lunavex::check_procedure_files(nav, work);
  } catch (const lunavex::NavDataError&) {
    return 0;
  }
  for (const char* ident : {"XAAA", "XBBB", "ALPHA", "XAV", "XN", "", "X"}) lunavex::find_ident_in_databases(nav, ident);
  for (const auto& airport : nav.airports) {
    (void)lunavex::load_departure_runways(nav, airport.runway_position, airport.runway_count);
    (void)lunavex::load_arrival_runways(nav, airport.runway_position, airport.runway_count);
  }
  (void)lunavex::load_airway_fixes(nav, "J1");
  (void)lunavex::get_sids(nav, "XAAA");
  (void)lunavex::get_stars(nav, "XBBB");
  (void)lunavex::get_magnetic_variation(nav, 50.5f, 0.5f);
  return 0;
}
