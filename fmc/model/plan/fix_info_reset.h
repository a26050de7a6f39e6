#pragma once
// The reset of the FIX INFO record: no reference fix, no lines, no abeam point.

namespace lunavex {

struct Fmc;
struct FixInfoRecord;

// Every field 0 and the ident blank; the export radials and distances 99999, the value by
// which the gauge module knows a line is not in use.
void clear_fix_info(FixInfoRecord& record);
void clear_fix_info(Fmc& fmc);

}  // namespace lunavex
