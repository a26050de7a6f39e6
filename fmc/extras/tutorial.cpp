#include "fmc/extras/tutorial.h"

// Stand-ins: tutorials are not built yet. No tutorial exists, so the picker never shows and
// a key press moves no tutorial on.

namespace lunavex {

void tutorial_key_pressed(Fmc&, std::string&) {}
bool fill_tutorial_list(Fmc&) { return false; }
void show_tutorial_picker(Fmc&) {}

}  // namespace lunavex
