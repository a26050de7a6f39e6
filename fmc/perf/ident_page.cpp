/*
 * Draws the IDENT page from the configuration and the navigation database, and lets key 5R switch
 * the weight unit. Drawing takes the unit from the configuration, while the key handler changes it
 * there and saves it, so the next draw shows the new one. The descriptor joins the draw function,
 * the key actions and the page ids for the dispatch.
 */
#include "fmc/perf/ident_page.h"

#include "fmc/core/kit/page.h"

#include <string>

#include "fmc/core/kit/config.h"
#include "fmc/fmc.h"
#include "fmc/core/kit/page_text.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

constexpr const char* kOpProgram = "548925-08-01 (U10.3)";
constexpr const char* kEngineRating = "23.5K";

// The period of the navigation data as the index stores it: JAN01JAN28/04.
std::string active_period(const NavDatabase& nav) {
  return nav.nav_db_month1.str() + nav.nav_db_day1.str() + nav.nav_db_month2.str() + nav.nav_db_day2.str() + "/" +
         nav.nav_db_year.str();
}

}  // namespace

void ident_page_draw(Fmc& fmc) {
  draw_page_heading(fmc, "IDENT", "1 / 1");
  const std::string period = active_period(fmc.navdb);

  draw_row_label(fmc, 1, Side::Left, "MODEL");
  draw_row_data(fmc, 1, Side::Left, fmc.core.config.ident_name);
  draw_row_label(fmc, 2, Side::Left, "NAV DATA");
  draw_row_data(fmc, 2, Side::Left, runtime::upper(fmc.navdb.nav_db_name.trimmed()));
  draw_row_label(fmc, 4, Side::Left, "OP PROGRAM");
  draw_row_data(fmc, 4, Side::Left, kOpProgram);
  draw_row_data(fmc, 6, Side::Left, "< INDEX");

  draw_row_label(fmc, 1, Side::Right, "ENG RATING");
  draw_row_data(fmc, 1, Side::Right, kEngineRating);
  draw_row_label(fmc, 2, Side::Right, "ACTIVE");
  draw_row_data(fmc, 2, Side::Right, period);
  draw_row_data(fmc, 3, Side::Right, period);
  const std::int16_t units = fmc.core.config.units;
  draw_row_label(fmc, 5, Side::Right, "UNITS");
  // A unit other than 0 or 1 leaves the row blank, in step with 5R, which ignores such a value.
  draw_row_data(fmc, 5, Side::Right, units == 0 ? "LBS >" : units == 1 ? "KGS >" : "");
  draw_row_data(fmc, 6, Side::Right, "POS INIT >");

  draw_row_6_divider(fmc);
  draw_scratchpad_line(fmc);
}

void ident_lsk_5r(Fmc& fmc) {
  // A reference, so that the assignment below changes the configuration itself before
  // save_settings runs.
  auto& units = fmc.core.config.units;
  if (units != 0 && units != 1) return;
  units = units == 0 ? 1 : 0;
  save_settings(fmc);
}

// Keys run 1L to 6L, then 1R to 6R, so 5R is the eleventh entry.
constinit const PageDescriptor kIdentPage{
    .name = "IDENT",
    .ids = page::kIdentFamily,
    .draw = ident_page_draw,
    .line_keys = {kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, go_to(page::kInitRef),
                  kNoKey, kNoKey, kNoKey, kNoKey, handler(ident_lsk_5r), go_to(page::kPosInit)},
    .help = {"Indentification", "Ident"},
};

}  // namespace lunavex
