#pragma once
// The PROGRESS page: drawing and line-select keys.

namespace lunavex {

struct Fmc;

void progress_page_draw(Fmc& fmc);

}  // namespace lunavex
