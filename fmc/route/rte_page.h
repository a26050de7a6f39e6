#pragma once
// The RTE pages: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kRtePage;

void rte_page_draw(Fmc& fmc);
void rte_lsk_1l(Fmc& fmc);
void rte_lsk_2l(Fmc& fmc);
void rte_lsk_3l(Fmc& fmc);
void rte_lsk_4l(Fmc& fmc);
void rte_lsk_5l(Fmc& fmc);
void rte_lsk_6l(Fmc& fmc);
void rte_lsk_1r(Fmc& fmc);
void rte_lsk_2r(Fmc& fmc);
void rte_lsk_3r(Fmc& fmc);
void rte_lsk_4r(Fmc& fmc);
void rte_lsk_5r(Fmc& fmc);
void rte_lsk_6r(Fmc& fmc);

}  // namespace lunavex
