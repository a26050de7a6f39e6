#pragma once
// The page framework's part in every redraw: the page drawn for the current page id, and the
// three annunciator rules (EXEC, MSG, FS) and help titles that the renderer evaluates.

#include <string>
#include <string_view>

namespace lunavex {

struct Fmc;

// Sets the screen colours for the page and lets the current page draw itself.
void update_cdu(Fmc& fmc);

enum class ExecLight { Dark, Lit, Keep };
// EXEC from the page id and the pending modifications; Keep on a HOLD page whose hold is
// marked executed. Throws std::out_of_range for a HOLD page id above 1504 with its bit set.
ExecLight exec_light_rule(const Fmc& fmc);

// True when the text, blanks cut at both ends, is exactly one of the 20 scratchpad messages.
bool is_fmc_message(std::string_view text);

// True while any of the five shared blocks is not linked.
bool fs_light_rule(const Fmc& fmc);

// The help title of the current page id ("" for pages without one).
std::string help_title(const Fmc& fmc);

}  // namespace lunavex
