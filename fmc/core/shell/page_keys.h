#pragma once
// The CDU's page keys (INIT REF, RTE, CLB, CRZ, DES, DIR INTC, LEGS, DEP ARR, HOLD, PROG,
// N1 LIMIT, FIX) as the mouse and the keyboard work them, side by side: the two paths differ
// on HOLD and DIR INTC.

#include <cstdint>
#include <optional>
#include <string_view>

namespace lunavex {

struct Fmc;

enum class PageKey { InitRef, Rte, Clb, Crz, Des, DirIntc, Legs, DepArr, Hold, Prog, N1Limit, Fix };

// The page key of a key record's name as mouse_list.fmc gives it ("INITREF", "DEPARR", ...);
// nothing for a name that is no page key.
std::optional<PageKey> page_key_named(std::string_view name);

// The page key of Shift with function key F1..F12 (number 0..11); nothing for other numbers.
std::optional<PageKey> page_key_of_function_key(int number);

// A page key clicked on the CDU face.
void mouse_page_key(Fmc& fmc, PageKey key);

// A page key typed as Shift and a function key.
void keyboard_page_key(Fmc& fmc, PageKey key);

}  // namespace lunavex
