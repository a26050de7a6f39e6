#pragma once
// The DEP/ARR INDEX page: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kDepArrIndexPage;

void dep_arr_index_page_draw(Fmc& fmc);
void dep_arr_index_lsk_4l(Fmc& fmc);
void dep_arr_index_lsk_4r(Fmc& fmc);

}  // namespace lunavex
