// Fuzz harness of paneltool's step reader: each line of the input is one step as typed on the
// command line; it is a step or refused, never anything in between.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "tools/paneltool/steps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(in, line);) (void)paneltool::parse_step(line);
  return 0;
}
