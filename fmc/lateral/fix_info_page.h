#pragma once
// The FIX INFO page: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kFixInfoPage;

void fix_info_page_draw(Fmc& fmc);
void fix_info_lsk_1l(Fmc& fmc);
void fix_info_lsk_2l(Fmc& fmc);
void fix_info_lsk_3l(Fmc& fmc);
void fix_info_lsk_4l(Fmc& fmc);
void fix_info_lsk_5l(Fmc& fmc);
void fix_info_lsk_6l(Fmc& fmc);

}  // namespace lunavex
