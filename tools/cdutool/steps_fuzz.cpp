// Fuzz harness of cdutool's step reader: the input's lines are the command line's steps; they
// are all taken or refused with a StepError naming the step.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tools/cdutool/steps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> arguments;
  for (std::string line; std::getline(in, line);) arguments.push_back(line);
  try {
    (void)cdutool::parse_steps(arguments);
  } catch (const cdutool::StepError&) {
  }
  return 0;
}
