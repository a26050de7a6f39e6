// Fuzz harness of the INI reader and writer: any file is read, its keys looked up, and a write
// into it keeps the file readable with the value written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/profile/profile.h"
#include "testkit/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = testkit::fuzz_file(testkit::fuzz_bytes(data, size), "fuzz.cfg");
  const platform::ProfileSnapshot snapshot(file);
  (void)snapshot.get_string("FMC_MAIN", "IdentName", "A319");
  (void)snapshot.get_int("FMC_SIZE", "Width", 0);
  (void)platform::get_private_profile_int("FMC_SIZE", "Height", 0, file);
  if (platform::write_private_profile_string("FUZZ", "Key", "value", file) &&
      platform::ProfileSnapshot(file).get_string("FUZZ", "Key", "") != "value")
    std::abort();  // a write that said it succeeded must be read back
  return 0;
}
