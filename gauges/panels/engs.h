#pragma once
// The engine start panel (ENGS): the two engine master switches, which toggle the simulator's
// switches by key events, and the engine mode selector (`StarterKnob`: 0 the middle, 1 left,
// 2 right), which the systems tick's engine start step reads. No control needs power.

#include <cstdint>

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

// Engine 1's master: event 0x101BF while variable 0x230 reads 0, 0x101C3 otherwise; engine 2's
// the same with 0x23A, 0x101C4 and 0x101C8. Each clicks.
void engs_master1_click(Module& m);
void engs_master2_click(Module& m);
// A left click turns the selector left (0 to 1, 2 to 0), a right click right (0 to 2, 1 to
// 0); it clicks only when it turns.
void engs_mode_selector_click(Module& m, std::uint32_t flags);

// The masters' pictures: image 1 while the switch is off (its variable 0), image 0 otherwise;
// the selector's its position.
double engs_master1_callback(platform::fsapi::ElementHeader* element);
double engs_master2_callback(platform::fsapi::ElementHeader* element);
double engs_selector_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
