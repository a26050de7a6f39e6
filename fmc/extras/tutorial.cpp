#include "fmc/extras/tutorial.h"

// Stand-in: the tutorials are not built yet, so a key press moves no tutorial on.

namespace lunavex {

void tutorial_key_pressed(Fmc&, std::string&) {}

}  // namespace lunavex
