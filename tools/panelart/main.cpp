// panelart: draws the panels' artwork into the pack the gauge module carries.
//   panelart <pack file> [--pictures]
#include <cstdio>
#include <cstring>
#include <exception>

#include "tools/panelart/panel_art.h"

// Exits 0 on success or requested help, 2 on a bad command line, 1 when drawing or writing throws.
int main(int argc, char** argv) {
  const bool asked_for_help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
  const bool pictures = argc == 3 && std::strcmp(argv[2], "--pictures") == 0;
  // The argc < 2 test must precede argv[1][0]; a leading dash is refused, so "panelart --pictures"
  // alone gets usage and 2.
  if (asked_for_help || argc < 2 || argc > 3 || argv[1][0] == '-' || (argc == 3 && !pictures)) {
    std::fprintf(asked_for_help ? stdout : stderr,
                 "usage: panelart <pack file> [--pictures]\n"
                 "Draws every panel image of the module's artwork table into <pack file>; with\n"
                 "--pictures also writes each image as <id>.png beside it.\n");
    return asked_for_help ? 0 : 2;
  }
  try {
    // The pack is renamed into place last, so an exception leaves any earlier pack untouched.
    panelart::write_pack(argv[1], pictures);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "panelart: %s\n", e.what());
    return 1;
  }
  return 0;
}
