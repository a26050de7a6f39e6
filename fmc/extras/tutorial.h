#pragma once
// Tutorials: what a running tutorial is told of the CDU keys.

#include <string>

namespace lunavex {

struct Fmc;

// Told of every CDU key press while a tutorial runs (the key's image name, or "EXEC").
void tutorial_key_pressed(Fmc& fmc, std::string& name);

}  // namespace lunavex
