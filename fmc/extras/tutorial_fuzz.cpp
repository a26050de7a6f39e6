// Fuzz harness of the tutorial file's reader: any file gives at most its whole steps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fmc/extras/tutorial.h"
#include "testkit/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = testkit::fuzz_file(testkit::fuzz_bytes(data, size), "fuzz.fmc");
  const auto steps = lunavex::read_tutorial_file(file);
  if (steps.size() > static_cast<std::size_t>(lunavex::kMostTutorialSteps)) std::abort();
  return 0;
}
