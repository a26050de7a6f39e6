#include "fmc/core/shell/page_keys.h"

#include <array>
#include <utility>

#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/perf/clb_page.h"
#include "fmc/perf/crz_page.h"
#include "fmc/perf/des_page.h"

namespace lunavex {
namespace {

constexpr std::array<std::pair<std::string_view, PageKey>, 12> kNames{{
    {"INITREF", PageKey::InitRef}, {"RTE", PageKey::Rte},       {"CLB", PageKey::Clb},   {"CRZ", PageKey::Crz},
    {"DES", PageKey::Des},         {"DIRINIT", PageKey::DirIntc}, {"LEGS", PageKey::Legs}, {"DEPARR", PageKey::DepArr},
    {"HOLD", PageKey::Hold},       {"PROG", PageKey::Prog},     {"N1", PageKey::N1Limit}, {"FIX", PageKey::Fix},
}};

// Shift+F1..F12 in this order.
constexpr std::array<PageKey, 12> kFunctionKeys{PageKey::InitRef, PageKey::Rte,    PageKey::Clb,  PageKey::Crz,
                                                PageKey::Des,     PageKey::DirIntc, PageKey::Legs, PageKey::DepArr,
                                                PageKey::Hold,    PageKey::Prog,   PageKey::N1Limit, PageKey::Fix};

bool is_legs_page(PageId id) { return in_family(id, page::kLegs); }

// INIT REF: APPROACH REF in the air, PERF INIT once a reference airport is known, else POS INIT.
void init_ref_key(Fmc& fmc) {
  auto& id = fmc.core.pages.page_id;
  if (fmc.core.link.sim_state.height_agl > 50.0f) id = page::kApproachRef;
  else if (fmc.perf.entry_flags.ref_airport_entered != 0) id = page::kPerfInit;
  else id = page::kPosInit;
}

// The keys both paths treat alike. False for HOLD and DIR INTC, which each path does its own way.
bool common_page_key(Fmc& fmc, PageKey key) {
  auto& id = fmc.core.pages.page_id;
  auto& data = fmc.perf.flight_data;
  switch (key) {
    case PageKey::InitRef: init_ref_key(fmc); return true;
    case PageKey::Rte: id = in_family(id, page::kRte) ? page::kImportExport : page::kRteFirst; return true;
    case PageKey::Clb:
      clb_page_key(fmc);
      id = page::kClbFirst;
      return true;
    case PageKey::Crz:
      crz_page_key(fmc);
      id = page::kCrzFirst;
      return true;
    case PageKey::Des:
      des_page_key(fmc);
      id = page::kDesFirst;
      return true;
    case PageKey::Legs:
      data.legs_data_mode = 0;
      id = data.route_entered != 0 ? page::kLegsFirst : page::kRteFirst;
      return true;
    case PageKey::DepArr: id = page::kDepArrIndex; return true;
    case PageKey::Prog: id = page::kProgress; return true;
    case PageKey::N1Limit: id = page::kN1Limit; return true;
    case PageKey::Fix: id = page::kFixInfo; return true;
    case PageKey::DirIntc:
    case PageKey::Hold: return false;
  }
  return false;
}

// DIR INTC starts the LEGS direct-to edit (showing LEGS) or ends it.
void toggle_legs_edit(Fmc& fmc) {
  auto& flags = fmc.perf.entry_flags;
  if (flags.legs_edit_state == 0) {
    flags.legs_edit_state = 1;
    if (!is_legs_page(fmc.core.pages.page_id)) fmc.core.pages.page_id = page::kLegsFirst;
  } else {
    flags.legs_edit_state = 0;
  }
}

}  // namespace

std::optional<PageKey> page_key_named(std::string_view name) {
  for (const auto& [text, key] : kNames)
    if (name == text) return key;
  return std::nullopt;
}

std::optional<PageKey> page_key_of_function_key(int number) {
  if (number < 0 || number >= static_cast<int>(kFunctionKeys.size())) return std::nullopt;
  return kFunctionKeys[static_cast<std::size_t>(number)];
}

// The mouse: without a route HOLD and DIR INTC show RTE page 1; HOLD shows LEGS first unless
// a HOLD or LEGS page is up, then ends HOLD AT, opens the first HOLD page or arms HOLD AT
// (with four holds it shows the HOLD page instead).
void mouse_page_key(Fmc& fmc, PageKey key) {
  if (common_page_key(fmc, key)) return;
  auto& id = fmc.core.pages.page_id;
  auto& flags = fmc.perf.entry_flags;
  if (fmc.perf.flight_data.route_entered == 0) {
    id = page::kRteFirst;
    return;
  }
  if (key == PageKey::DirIntc) return toggle_legs_edit(fmc);
  const bool on_hold_page = id >= page::kHoldFirst && id < page::kHoldFirst + kHoldSlots;
  if (!on_hold_page && !is_legs_page(id)) id = page::kLegsFirst;
  if (flags.hold_at_pending != 0) {
    flags.hold_at_pending = runtime::kFalse16;
  } else if (flags.hold_exists != 0) {
    id = page::kHoldFirst;
  } else if (is_legs_page(id) && flags.gw_entered != 0 && flags.crz_altitude_entered != 0) {
    if (fmc.lateral.hold_count <= 3) flags.hold_at_pending = runtime::kTrue16;
    else if (fmc.lateral.hold_count == 4) id = page::kHoldFirst;
  }
}

// The keyboard: DIR INTC does not look at the route; HOLD ends HOLD AT, opens the current
// hold's page or arms HOLD AT on a LEGS page.
void keyboard_page_key(Fmc& fmc, PageKey key) {
  if (common_page_key(fmc, key)) return;
  if (key == PageKey::DirIntc) return toggle_legs_edit(fmc);
  auto& id = fmc.core.pages.page_id;
  auto& flags = fmc.perf.entry_flags;
  if (flags.hold_at_pending != 0) {
    flags.hold_at_pending = runtime::kFalse16;
  } else if (flags.hold_exists != 0) {
    id = static_cast<PageId>(page::kHoldFirst + fmc.lateral.current_hold_index);
  } else if (is_legs_page(id) && flags.gw_entered != 0 && flags.crz_altitude_entered != 0) {
    flags.hold_at_pending = runtime::kTrue16;
  }
}

}  // namespace lunavex
