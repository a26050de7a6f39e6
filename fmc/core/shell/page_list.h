#pragma once
// The list of page families in dispatch order, and its check.

#include <span>
#include <string>

#include "fmc/core/kit/page.h"

namespace lunavex {

struct Fmc;

// Every page family, in the order the dispatchers test them.
std::span<const PageDescriptor* const> page_list();

// The descriptor of the family that holds id; nullptr for an id no family serves.
const PageDescriptor* find_page(PageId id);

// What is wrong with a page list: an empty entry, a family without ids, a family listed twice,
// or two families over one id ("" for a sound list). The shell refuses to start with one.
std::string page_list_fault(std::span<const PageDescriptor* const> list);

}  // namespace lunavex
