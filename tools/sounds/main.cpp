// soundgen: makes the module's sounds.
//   soundgen <resource folder> <simulator root>
#include <cstdio>
#include <cstring>
#include <exception>

#include "tools/sounds/sound_gen.h"

int main(int argc, char** argv) {
  // Exit codes tell the outcomes apart: 0 for help or success, 2 for wrong usage, 1 when making
  // the sounds failed.
  const bool asked_for_help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
  // argc counts the program's own name, so two folders make 3.
  if (asked_for_help || argc != 3) {
    std::fprintf(asked_for_help ? stdout : stderr,
                 "usage: soundgen <resource folder> <simulator root>\n"
                 "Writes the module's WAVE resources into the resource folder and its callout files under\n"
                 "the simulator root's Sound/Morvik (tones synthesised; words by espeak-ng and sox).\n");
    return asked_for_help ? 0 : 2;
  }
  try {
    // Sounds written before an exception stay on disk, since nothing here removes them.
    soundgen::make_sounds(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soundgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
