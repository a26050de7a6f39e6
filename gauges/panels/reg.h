#pragma once
// The registration placard (REG): the aircraft's ATC identifier as the simulator's calculator
// gives it, in the placard's six characters.

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

// The registration cut to the readout's characters (`size` - 1); empty when the simulator
// gives no text.
void reg_placard_text(const Module& m, char* text, int size);

double reg_placard_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
