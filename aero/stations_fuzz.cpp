// Fuzz harness of the station file's reader: any text is read or refused with its error.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "aero/stations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    const aero::Stations s = aero::read_stations(in, "stations.txt");
    std::ostringstream out;
    aero::write_stations(out, s);
  } catch (const aero::StationFileError&) {
  }
  return 0;
}
