#pragma once
// The FLT PLAN IMPORT/EXPORT page: drawing and line-select keys.

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kImportExportPage;

void import_export_page_draw(Fmc& fmc);
void import_export_lsk_3l(Fmc& fmc);
void import_export_lsk_3r(Fmc& fmc);

}  // namespace lunavex
