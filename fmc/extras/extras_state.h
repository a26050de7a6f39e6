#pragma once
// Menus, settings page, exit dialog, tutorials: the values this subsystem keeps for the whole program.

namespace lunavex {

struct ExtrasState {};

}  // namespace lunavex
