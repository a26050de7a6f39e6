#pragma once
// The CLB page: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kClbPage;

// The CLB key: the active climb values into the page's copy, and the CLB bit of the pending
// modifications set while the climb is not executed or modified, cleared otherwise.
void clb_page_key(Fmc& fmc);

void clb_page_draw(Fmc& fmc);
void clb_lsk_1l(Fmc& fmc);
void clb_lsk_2l(Fmc& fmc);
void clb_lsk_3l(Fmc& fmc);
void clb_lsk_4l(Fmc& fmc);
void clb_lsk_5l(Fmc& fmc);
void clb_lsk_6l(Fmc& fmc);

}  // namespace lunavex
