#pragma once
// What the PFD's ILS ident layer makes of the station's text.

#include <string>

namespace pellwick {
struct Module;
}

namespace pellwick::displays {

// The mode annunciator's words as the PFD shows them: the thrust column ("TOGA", "----" with the
// autothrust off, else the speed word, empty for none), the vertical, lateral and autopilot
// columns; a word on the second row (a capture under way, armed) is marked so.
struct FmaWords {
  std::string thrust, vertical, lateral, autopilot;
  bool vertical_second_row = false, lateral_second_row = false;
};
FmaWords pfd_fma_words(const Module& m);

// The ident as the PFD shows it: at most its first 19 characters, in UTF-8; empty for no text.
std::string pfd_ils_ident(const char* text);

}  // namespace pellwick::displays
