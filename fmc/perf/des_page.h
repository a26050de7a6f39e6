#pragma once
// The DES page: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kDesPage;

// The DES key: the active descent values into the page's copy, the DES bit as for CLB.
void des_page_key(Fmc& fmc);

void des_page_draw(Fmc& fmc);
void des_lsk_2l(Fmc& fmc);
void des_lsk_3l(Fmc& fmc);
void des_lsk_5l(Fmc& fmc);
void des_lsk_5r(Fmc& fmc);
void des_lsk_6r(Fmc& fmc);

}  // namespace lunavex
