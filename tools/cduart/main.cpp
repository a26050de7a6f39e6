// cduart: draws the CDU artwork and its key file into a program folder.
//   cduart <program folder> [image set name, default "Default"]
#include <cstdio>
#include <cstring>
#include <exception>

#include "tools/cduart/cdu_art.h"

int main(int argc, char** argv) {
  const bool asked_for_help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
  // An option is never taken for a folder: "--help" would otherwise become one.
  if (asked_for_help || argc < 2 || argc > 3 || argv[1][0] == '-') {
    std::fprintf(asked_for_help ? stdout : stderr,
                 "usage: cduart <program folder> [image set name, default Default]\n"
                 "Draws the CDU faces, key images, lights and knob into <folder>/Images.<set> and\n"
                 "the key rectangles into <folder>/Data/mouse_list.fmc.\n");
    return asked_for_help ? 0 : 2;
  }
  try {
    cduart::write_artwork(argv[1], argc == 3 ? argv[2] : "Default");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cduart: %s\n", e.what());
    return 1;
  }
  return 0;
}
