/*
 * Empties the FIX INFO record by assigning a default one, then marking the export lines unused,
 * which zeros would not do.
 */
#include "fmc/model/plan/fix_info_reset.h"

#include "fmc/fmc.h"
#include "link/protocol.h"

namespace lunavex {

void clear_fix_info(FixInfoRecord& record) {
  record = FixInfoRecord{};
  record.ref_ident = "";
  record.export_radial.fill(fmlink::kNoFixLine);
  record.export_distance.fill(fmlink::kNoFixLine);
}

void clear_fix_info(Fmc& fmc) { clear_fix_info(fmc.lateral.fix_info); }

}  // namespace lunavex
