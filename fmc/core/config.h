#pragma once
// Lunavex.cfg: the program's settings file.

namespace lunavex {
struct Fmc;
}
