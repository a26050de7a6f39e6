// cduart: draws the CDU artwork and its key file into a program folder.
//   cduart <program folder> [image set name, default "Default"]
#include <cstdio>
#include <exception>

#include "tools/cduart/cdu_art.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: cduart <program folder> [image set name]\n");
    return 2;
  }
  try {
    cduart::write_artwork(argv[1], argc == 3 ? argv[2] : "Default");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cduart: %s\n", e.what());
    return 1;
  }
  return 0;
}
