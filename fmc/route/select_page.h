#pragma once
// The selection list page: drawing and line-select keys.

#include <string>

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kSelectPage;

void select_page_draw(Fmc& fmc, std::string& selection_mode);
void select_lsk_1l(Fmc& fmc);
void select_lsk_2l(Fmc& fmc);
void select_lsk_3l(Fmc& fmc);
void select_lsk_4l(Fmc& fmc);
void select_lsk_5l(Fmc& fmc);
void select_lsk_6l(Fmc& fmc);

}  // namespace lunavex
