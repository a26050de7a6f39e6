#pragma once
// What the PFD's ILS ident layer makes of the station's text.

#include <string>

namespace pellwick::displays {

// The ident as the PFD shows it: at most its first 19 characters, in UTF-8; empty for no text.
std::string pfd_ils_ident(const char* text);

}  // namespace pellwick::displays
