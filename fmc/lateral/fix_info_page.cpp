#include "fmc/lateral/fix_info_page.h"

#include "fmc/core/kit/page.h"

// Stand-ins: the FIX INFO page is not built yet. The routines keep their names and do nothing,
// so the page dispatch calls them where the page will be.

namespace lunavex {

void fix_info_page_draw(Fmc&) {}
void fix_info_lsk_1l(Fmc&) {}
void fix_info_lsk_2l(Fmc&) {}
void fix_info_lsk_3l(Fmc&) {}
void fix_info_lsk_4l(Fmc&) {}
void fix_info_lsk_5l(Fmc&) {}
void fix_info_lsk_6l(Fmc&) {}

constinit const PageDescriptor kFixInfoPage{
    .name = "FIX INFO",
    .ids = page::kFixInfoFamily,
    .draw = fix_info_page_draw,
    .line_keys = {handler(fix_info_lsk_1l), handler(fix_info_lsk_2l), handler(fix_info_lsk_3l), handler(fix_info_lsk_4l), handler(fix_info_lsk_5l), handler(fix_info_lsk_6l),
                  kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, kNoKey},
    .help = {"Fix Information", "Fix"},
};

}  // namespace lunavex
