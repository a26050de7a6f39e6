/*
 * Resets a fix-info record to defaults, then marks every export slot as holding no line.
 */
#include "fmc/lateral/fix_info_reset.h"

#include "fmc/fmc.h"

namespace lunavex {

namespace {
constexpr float kNoLine = 99999.0f;
}  // namespace

void clear_fix_info(FixInfoRecord& record) {
  record = FixInfoRecord{};
  record.ref_ident = "";
  // The fills must follow the whole-record assignment, which would overwrite them.
  record.export_radial.fill(kNoLine);
  record.export_distance.fill(kNoLine);
}

void clear_fix_info(Fmc& fmc) { clear_fix_info(fmc.lateral.fix_info); }

}  // namespace lunavex
