#pragma once
// Tutorials: the key notice and the tutorial picker.

#include <string>

namespace lunavex {

struct Fmc;

// Told of every CDU key press while a tutorial runs (the key's image name, or "EXEC").
void tutorial_key_pressed(Fmc& fmc, std::string& name);

// Fills the tutorial picker's list; false when no tutorial exists.
bool fill_tutorial_list(Fmc& fmc);

// Shows the tutorial picker over the CDU.
void show_tutorial_picker(Fmc& fmc);

}  // namespace lunavex
