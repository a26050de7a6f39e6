#pragma once
// The configuration values of Lunavex.cfg as the program keeps them in memory.

namespace lunavex {

struct ConfigState {};

}  // namespace lunavex
