// Fuzz harness of the X-Plane navigation data readers: the input's first byte chooses the file
// (apt.dat, nav.dat, fix.dat or awy.dat), the rest is its text; each is read with what it skips
// counted, or refused as a file of no supported version, and the airways found are chained.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "testkit/fuzz_input.h"
#include "tools/navdata/xplane.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  namespace xp = navdata::xplane;
  const char* const names[] = {"apt.dat", "nav.dat", "fix.dat", "awy.dat"};
  const int which = data[0] % 4;
  const auto file = testkit::fuzz_file(testkit::fuzz_bytes(data + 1, size - 1), names[which]);
  xp::Data parsed;
  std::vector<xp::Localizer> localizers;
  std::vector<xp::AirwaySegment> segments;
  try {
    switch (which) {
      case 0: xp::parse_apt(file, xp::Box{}, parsed); break;
      case 1: xp::parse_nav(file, xp::Box{}, parsed, localizers); break;
      case 2: xp::parse_fix(file, xp::Box{}, parsed); break;
      default: xp::parse_awy(file, xp::Box{}, parsed, segments); break;
    }
  } catch (const xp::XplaneError&) {
    return 0;
  }
  xp::attach_localizers(parsed, localizers);
  (void)xp::chain_airways(segments);
  (void)xp::skipped_summary(parsed.skipped);
  return 0;
}
