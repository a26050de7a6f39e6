#include "fmc/core/shell/page_dispatch.h"

#include <array>
#include <exception>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/shell/render.h"
#include "fmc/core/kit/screen.h"
#include "fmc/fmc.h"
#include "fmc/extras/settings_page.h"
#include "fmc/lateral/altn_dest_page.h"
#include "fmc/lateral/arrivals_page.h"
#include "fmc/lateral/dep_arr_index_page.h"
#include "fmc/lateral/departures_page.h"
#include "fmc/lateral/fix_info_page.h"
#include "fmc/lateral/hold_page.h"
#include "fmc/lateral/legs_page.h"
#include "fmc/lateral/progress_page.h"
#include "fmc/perf/approach_ref_page.h"
#include "fmc/perf/clb_page.h"
#include "fmc/perf/crz_page.h"
#include "fmc/perf/des_page.h"
#include "fmc/perf/ident_page.h"
#include "fmc/perf/init_ref_page.h"
#include "fmc/perf/n1_limit_page.h"
#include "fmc/perf/perf_init_page.h"
#include "fmc/perf/perf_limits_page.h"
#include "fmc/perf/pos_init_page.h"
#include "fmc/perf/pos_ref_page.h"
#include "fmc/perf/takeoff_ref_page.h"
#include "fmc/route/import_export_page.h"
#include "fmc/route/rte_page.h"
#include "fmc/route/select_page.h"
#include "runtime/strings.h"

namespace lunavex {
namespace {

// APPROACH REF needs a destination: without one the next update shows INIT/REF INDEX and
// this one draws nothing. A never-set ident (zero bytes) counts as blank.
void draw_approach_ref_or_fall_back(Fmc& fmc) {
  const auto ident = fmc.route.flight_plan.dest.ident.view();
  if (ident.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos) {
    fmc.core.pages.page_id = 0;
    return;
  }
  approach_ref_page_draw(fmc);
}

void draw_departures(Fmc& fmc) { departures_page_draw(fmc, fmc.lateral.procedure_side); }
void draw_arrivals(Fmc& fmc) { arrivals_page_draw(fmc, fmc.lateral.procedure_side); }
void draw_selection_list(Fmc& fmc) {
  std::string mode = fmc.core.pages.selection_mode;  // the page gets a copy
  select_page_draw(fmc, mode);
}

using P = PendingModifications;

// Every page the program shows, in the order the draw dispatch tests them. Ids that are in
// no row (5, 6, 7, 70, 610, ...) show a blank screen.
constexpr std::array<PageEntry, 28> kPages{{
    {0, 0, init_ref_page_draw, 0, false, "Initialization Reference Index", false},
    {10, 10, ident_page_draw, 0, false, "Indentification", false},
    {20, 20, pos_init_page_draw, 0, false, "Position Initialization", false},
    {30, 30, pos_ref_page_draw, 0, false, "", false},
    {40, 40, perf_init_page_draw, P::PerfInit, false, "Performance Initialization", false},
    {50, 50, perf_limits_page_draw, 0, false, "Performance Limits", false},
    {60, 60, takeoff_ref_page_draw, 0, false, "Takeoff Reference", false},
    {80, 80, draw_approach_ref_or_fall_back, 0, false, "Approach Reference", false},
    {100, 199, rte_page_draw, P::Route, false, "Route", false},
    {200, 299, legs_page_draw, P::Route, false, "Route Legs", false},
    {300, 300, dep_arr_index_page_draw, 0, false, "Departure/Arrival Index", false},
    {400, 499, draw_departures, 0, false, "Departures", false},
    {500, 599, draw_arrivals, P::Route, true, "Arrivals", false},
    {600, 600, progress_page_draw, 0, false, "Progress", false},
    {700, 799, draw_selection_list, 0, false, "Select Desired Waypoint", false},
    {800, 800, import_export_page_draw, 0, false, "Import/Export Flight Plans", false},
    {900, 999, clb_page_draw, P::Clb, true, "Climb", true},
    {1000, 1099, crz_page_draw, P::Crz, false, "Cruise", true},
    {1100, 1199, des_page_draw, P::Des, true, "Descent", true},
    {1200, 1200, fix_info_page_draw, 0, false, "Fix Information", false},
    {1400, 1400, n1_limit_page_draw, P::N1Limit, false, "N1 Limits", false},
    {1500, 1599, hold_page_draw, P::Hold, false, "Route Hold", false},
    {1600, 1600, altn_dest_page_draw, 0, false, "", false},
    {1601, 1606, altn_dest_detail_page_draw, 0, false, "", false},
    {9999, 9999, settings_page_draw, P::Settings, false, "FMC Settings", false},
    // Listed so that the table says it in one place: these ids draw nothing.
    {5, 7, nullptr, 0, false, "", false},
    {610, 610, nullptr, 0, false, "", false},
    {70, 70, nullptr, 0, false, "", false},
}};

constexpr std::array<const char*, kFmcMessageCount> kMessages{
    "INVALID ENTRY",
    "DATA NOT FOUND",
    "UNABLE GATE JUMP",
    "AIRPORTS NOT SET",
    "KEY FUNCTION INOP",
    "NOT IN DATABASE",
    "UNABLE CRZ ALTITUDE",
    "NOT ON INTERCEPT HEADING",
    "NOT CONTACTED TO FLTSIM",
    "INTERCEPT NOT AVAILABLE",
    "RESET MCP ALTITUDE",
    "INVALID - OLD FILE FORMAT",
    "FMC LOADED",
    "SAVE COMPLETED",
    "ENTER A FILENAME",
    "UNABLE TO SAVE FLT FILE",
    "FAILED TO LOAD FLT FILE",
    "LOADING...",
    "FINDING ARPTS STANDBY",
    "FMC AND FLT READY",
};

}  // namespace

const PageEntry* find_page(PageId id) {
  for (const auto& entry : kPages)
    if (id >= entry.first && id <= entry.last) return &entry;
  return nullptr;
}

namespace {

// Powered, the page draws in the text colour with the dim colour behind opaque texts; dark,
// everything takes the background colour, so the page draws invisibly.
void set_page_colours(Fmc& fmc) {
  auto& work = fmc.core.screen.work_surface;
  if (!work) return;
  const bool powered = cdu_powered(fmc);
  work->set_fore_colour(powered ? text_colour(fmc) : background_colour());
  work->set_text_background(powered ? dim_colour(fmc) : background_colour());
}

// After a fault in a page routine: the scale is taken from the picture again and the fonts
// are made for it.
void rescale_after_page_fault(Fmc& fmc) {
  if (const auto* picture = fmc.core.screen.picture; picture != nullptr && picture->inner_height() > 0)
    fmc.core.config.screen_scale = static_cast<float>(picture->inner_height()) / 768.0f;
  scale_fonts(fmc);
}

}  // namespace

void update_cdu(Fmc& fmc) {
  set_page_colours(fmc);
  const PageEntry* entry = find_page(fmc.core.pages.page_id);
  if (entry == nullptr || entry->draw == nullptr) return;
  try {
    entry->draw(fmc);
  } catch (const std::exception&) {
    // What the page drew before the fault stays on the screen and in the lists.
    rescale_after_page_fault(fmc);
  }
}

std::string help_title(const Fmc& fmc) {
  const PageId id = fmc.core.pages.page_id;
  const PageEntry* entry = find_page(id);
  if (entry == nullptr) return "";
  if (entry->first == 200) {
    if (fmc.perf.entry_flags.hold_at_pending != 0) return "(Route Legs) Hold At";
    if (fmc.perf.flight_data.legs_data_mode == 1) return "Route Data";
  }
  if (entry->help_title_first_only && id != entry->first) return "";
  return entry->help_title;
}

std::uint8_t exec_bit_of_page(PageId id) {
  const PageEntry* entry = find_page(id);
  if (entry == nullptr) return 0;
  if (entry->exec_bit_first_only && id != entry->first) return 0;
  return entry->exec_bit;
}

ExecLight exec_light_rule(const Fmc& fmc) {
  const PageId id = fmc.core.pages.page_id;
  const std::uint8_t bit = exec_bit_of_page(id);
  if (bit == 0 || (fmc.core.pages.pending_modifications & bit) == 0) return ExecLight::Dark;
  if (id >= 1500 && id <= 1599) {
    // Pages beyond the five hold records have no hold that could be marked executed.
    const auto n = static_cast<std::size_t>(id - 1500);
    if (n < fmc.lateral.hold_table.size() && fmc.lateral.hold_table[n].executed != 0) return ExecLight::Keep;
  }
  return ExecLight::Lit;
}

bool msg_light_rule(std::string_view scratchpad) { return is_fmc_message(runtime::trim(scratchpad)); }

bool fs_light_rule(const Fmc& fmc) { return !all_blocks_linked(fmc); }

const char* message_text(FmcMessage message) { return kMessages[static_cast<int>(message) - 1]; }

bool is_fmc_message(std::string_view text) {
  for (const char* m : kMessages)
    if (text == m) return true;
  return false;
}

void reject(Fmc& fmc, FmcMessage message) {
  fmc.core.pages.saved_scratchpad = fmc.core.pages.scratchpad;
  fmc.core.pages.scratchpad = message_text(message);
}

void PageSimActionServices::show_message(std::string_view message) {
  fmc_.core.pages.saved_scratchpad = fmc_.core.pages.scratchpad;
  fmc_.core.pages.scratchpad = std::string(message);
}

std::string PageSimActionServices::scratchpad() const { return fmc_.core.pages.scratchpad; }

void PageSimActionServices::restore_scratchpad() { fmc_.core.pages.scratchpad = fmc_.core.pages.saved_scratchpad; }

// The program's sounds are not built yet: the beep of a gate jump step is silent.
void PageSimActionServices::beep() {}

}  // namespace lunavex
