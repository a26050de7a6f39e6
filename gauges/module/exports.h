#pragma once
// What the module shows the simulator: its two exported tables, the import table (entry 0x0F
// receives the panel-service table) and the linkage (module id, version, the gauge headers of
// the gauge table in order, null-ended, and the module's bitmap and WAVE resources), and the module's
// panel calls over the table the simulator fills.
//
// A host that links the module into its own program (the test panel) takes the tables from
// here instead of looking them up in the shared library.

namespace platform::fsapi {
struct ImportEntry;
struct Linkage;
}  // namespace platform::fsapi

namespace pellwick {

class PanelCalls;

platform::fsapi::ImportEntry* module_import_table();
const platform::fsapi::Linkage* module_linkage();
PanelCalls& module_panel_calls();

}  // namespace pellwick
