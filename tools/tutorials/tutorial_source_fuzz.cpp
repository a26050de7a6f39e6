// Fuzz harness of the tutorials' text sources: any text is a tutorial or refused naming its line;
// a tutorial's file image is read back by the FMC's tutorial reader step for step.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fmc/extras/tutorial.h"
#include "testkit/fuzz_input.h"
#include "tools/tutorials/tutorial_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> keys = tutorials::cdu_key_names();
  try {
    const auto steps = tutorials::parse_source(testkit::fuzz_bytes(data, size), keys, "fuzz.txt");
    const std::string image = tutorials::tutorial_file_image(steps, "Fuzz Tutorial");
    const auto read = lunavex::read_tutorial_file(testkit::fuzz_file(image, "Fuzz Tutorial.fmc"));
    if (read.size() != steps.size()) std::abort();  // the FMC reads a step for every step written
  } catch (const tutorials::SourceError&) {
  }
  return 0;
}
