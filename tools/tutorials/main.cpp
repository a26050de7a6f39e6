// tutorials: makes the FMC's tutorials from their text sources.
//   tutorials <Tutorials folder> <source.txt>...
#include <cstdio>
#include <cstring>
#include <exception>

#include "tools/tutorials/tutorial_source.h"

int main(int argc, char** argv) {
  const bool asked_for_help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
  // A first argument starting with '-' is refused with the usage and exit code 2, so a mistyped
  // option never becomes an output folder.
  if (asked_for_help || argc < 3 || argv[1][0] == '-') {
    std::fprintf(asked_for_help ? stdout : stderr,
                 "usage: tutorials <Tutorials folder> <source.txt>...\n"
                 "Writes <name>.fmc for each source and its spoken steps into wavs/ (espeak-ng, sox).\n");
    return asked_for_help ? 0 : 2;
  }
  try {
    // Sources are built in order; the first exception ends the run, and the tutorials made before
    // it stay on disk.
    for (int i = 2; i < argc; ++i) tutorials::build_tutorial(argv[i], argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tutorials: %s\n", e.what());
    return 1;
  }
  return 0;
}
