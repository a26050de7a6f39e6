#pragma once
// The line-select, PREV/NEXT and EXEC keys: each is handed to the descriptor of the page shown.

#include <string>
#include <string_view>

namespace lunavex {

struct Fmc;

// "1L".."6L", "1R".."6R" (exact, case counts): the current page's handler for the key, or
// the page the key leads to. Any other text does nothing.
void handle_line_select_key(Fmc& fmc, std::string_view key);

// "Prev" or "Next": steps the page within its family; no family wraps round.
void handle_page_key(Fmc& fmc, std::string_view key);

// EXEC: a CDU word in the scratchpad ("DAY", "POWER OFF", "TUTORIAL", ...) acts on the CDU
// itself; otherwise the pending modification of the page shown is carried out.
void handle_exec_key(Fmc& fmc);

}  // namespace lunavex
