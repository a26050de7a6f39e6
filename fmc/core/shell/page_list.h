#pragma once
// The list of page families in dispatch order, and the installation of the shell's entry
// points on a new state object.

#include <span>

#include "fmc/core/kit/page.h"

namespace lunavex {

struct Fmc;

// Every page family, in the order the dispatchers test them.
std::span<const PageDescriptor* const> page_list();

// The descriptor of the family that holds id; nullptr for an id no family serves.
const PageDescriptor* find_page(PageId id);

// Gives the state object the shell's redraw, surface loaders, CLR timer and page list, which
// the pages and overlays below reach through fmc/core/kit/shell_calls.h. Called when the
// state object is made.
void install_cdu_shell(Fmc& fmc);

}  // namespace lunavex
