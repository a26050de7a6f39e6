/*
 * Reloads the CLB, CRZ and DES modification copies from the flight data, so whatever the copied
 * fields held before is overwritten when the key is pressed. The copied phase status then decides,
 * through follow_status, whether the page's pending bit is set or cleared.
 */
#include "fmc/fmc.h"
#include "fmc/perf/clb_page.h"
#include "fmc/perf/crz_page.h"
#include "fmc/perf/des_page.h"
#include "fmc/core/kit/page.h"

// The CLB, CRZ and DES keys: each copies the active values into its page's modification
// copy and lights the page's EXEC bit while that phase waits for an EXEC.

namespace lunavex {
namespace {

// Statuses 0 and 2 set the bit, 1 and 3 clear it, and any other value leaves it as it was; the
// bits of the other pages are not touched.
void follow_status(Fmc& fmc, std::int16_t status, std::uint8_t bit) {
  auto& pending = fmc.core.pages.pending_modifications;
  if (status == 1 || status == 3) pending = static_cast<std::uint8_t>(pending & ~bit);
  else if (status == 0 || status == 2) pending = static_cast<std::uint8_t>(pending | bit);
}

}  // namespace

void clb_page_key(Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  auto& page = fmc.perf.clb_mod_copy;
  page.status = data.climb_status;
  page.speed_mode = data.clb_spd_mode;
  page.mach = data.clbmach;
  page.speed = data.clbspd;
  page.crz_altitude = data.crz_altitude;
  follow_status(fmc, page.status, PendingModifications::Clb);
}

void crz_page_key(Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  auto& page = fmc.perf.crz_mod_copy;
  page.speed_mode = data.crz_spd_mode;
  page.status = data.cruise_status;
  page.mach = data.crzmach;
  page.speed = data.crzspd;
  page.step_entered = runtime::kFalse16;
  follow_status(fmc, page.status, PendingModifications::Crz);
  // Without an entered cruise altitude the copy keeps the altitude and known flag it had, whereas
  // the CLB key copies the altitude in either case.
  if (fmc.perf.entry_flags.crz_altitude_entered != 0) {
    page.crz_altitude_known = runtime::kTrue16;
    page.crz_altitude = data.crz_altitude;
  }
}

void des_page_key(Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  auto& page = fmc.perf.des_mod_copy;
  page.status = data.descent_status;
  page.speed_mode = data.des_spd_mode;
  page.destype = data.destype;
  page.mach = data.desmach;
  page.speed = data.desspd;
  follow_status(fmc, page.status, PendingModifications::Des);
}


}  // namespace lunavex
