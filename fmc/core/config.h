#pragma once
// Lunavex.cfg: the program's settings file.

namespace lunavex {
struct Fmc;
void save_settings(Fmc& fmc);  // TEMPORARY stand-in until the configuration lands
}
