#pragma once
// The ALTERNATE DESTS pages: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kAltnDestPage;
extern const PageDescriptor kAltnDetailPages;

void altn_dest_page_draw(Fmc& fmc);
void altn_dest_detail_page_draw(Fmc& fmc);
void altn_dest_lsk_1l(Fmc& fmc);
void altn_dest_lsk_2l(Fmc& fmc);
void altn_dest_lsk_3l(Fmc& fmc);
void altn_dest_lsk_4l(Fmc& fmc);
void altn_dest_lsk_5l(Fmc& fmc);
void altn_dest_lsk_6r(Fmc& fmc);

}  // namespace lunavex
