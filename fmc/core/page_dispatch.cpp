// The page framework's part in a redraw. The page routines are not here yet: update_cdu only
// sets the colours, and the page ids draw nothing until their pages exist.
#include "fmc/core/page_dispatch.h"

#include <array>
#include <stdexcept>

#include "fmc/core/screen.h"
#include "fmc/fmc.h"
#include "runtime/strings.h"

namespace lunavex {

// Sets the work surface's colours for a redraw and derives the annunciator states and the help
// title from the FMC state. Only update_cdu changes anything, and it does nothing without a work
// surface; the rules just read and return their answer. The EXEC rule and the help title both
// start from the current page id, but each has its own table of ids, so a new page may need an
// entry in both.
void update_cdu(Fmc& fmc) {
  auto& work = fmc.core.screen.work_surface;
  if (!work) return;
  if (cdu_powered(fmc)) {
    work->set_fore_colour(text_colour(fmc));
    work->set_text_background(dim_colour(fmc));
  } else {
    // Without power text and background share one colour, so text drawn with them cannot be seen.
    work->set_fore_colour(background_colour());
    work->set_text_background(background_colour());
  }
  // Stand-in: the dispatch to the page routines by page id comes with the pages.
}

namespace {

// The EXEC bit that lights the annunciator on a page id; 0 for pages without one.
int exec_bit_of_page(int id) {
  // The values are single bits of the pending_modifications mask. Pages with the same bit light
  // together: 150, 250 and 500 all give 2.
  if (id == 40) return 1;
  if (id >= 100 && id <= 299) return 2;
  if (id == 500) return 2;
  if (id == 900) return 64;
  if (id >= 1000 && id <= 1099) return 4;
  if (id == 1100) return 32;
  if (id == 1400) return 8;
  if (id >= 1500 && id <= 1599) return 16;
  if (id == 9999) return 128;
  return 0;
}

}  // namespace

ExecLight exec_light_rule(const Fmc& fmc) {
  const auto& in = fmc.core.screen.stand_in;
  const int id = in.page_id;
  const int bit = exec_bit_of_page(id);
  // This test comes before the hold lookup, so hold_executed is not indexed unless the page's bit
  // is pending.
  if (bit == 0 || (in.pending_modifications & bit) == 0) return ExecLight::Dark;
  // Page 1502 with pending modifications 20 passes the test above (20 & 16 is 16), and then
  // hold_executed[2] chooses between Keep and Lit.
  if (id >= 1500 && id <= 1599 && in.hold_executed.at(static_cast<std::size_t>(id - 1500))) return ExecLight::Keep;
  return ExecLight::Lit;
}

bool is_fmc_message(std::string_view text) {
  // The array size has to match the list: a larger one would leave empty entries, and a blank text
  // would then count as a message.
  static constexpr std::array<std::string_view, 20> kMessages = {
      "INVALID ENTRY",           "DATA NOT FOUND",        "UNABLE GATE JUMP",
      "AIRPORTS NOT SET",        "KEY FUNCTION INOP",     "NOT IN DATABASE",
      "UNABLE CRZ ALTITUDE",     "NOT ON INTERCEPT HEADING", "NOT CONTACTED TO FLTSIM",
      "INTERCEPT NOT AVAILABLE", "RESET MCP ALTITUDE",    "INVALID - OLD FILE FORMAT",
      "FMC LOADED",              "SAVE COMPLETED",        "ENTER A FILENAME",
      "UNABLE TO SAVE FLT FILE", "FAILED TO LOAD FLT FILE", "LOADING...",
      "FINDING ARPTS STANDBY",   "FMC AND FLT READY"};
  // Only the ends are trimmed; case and inner blanks must match exactly.
  const std::string trimmed = runtime::trim(text);
  for (std::string_view m : kMessages)
    if (trimmed == m) return true;
  return false;
}

bool fs_light_rule(const Fmc& fmc) {
  // A single flag other than 1 is enough: 1, 1, 0, 1, 1 lights FS.
  for (auto flag : fmc.core.screen.stand_in.panel_link_flags)
    if (flag != 1) return true;
  return false;
}

std::string help_title(const Fmc& fmc) {
  const auto& in = fmc.core.screen.stand_in;
  const int id = in.page_id;
  if (id >= 200 && id <= 299) {
    // A pending hold is tested first, so it wins over the route data title when both apply.
    if (in.hold_at_pending) return "(Route Legs) Hold At";
    if (in.rte_data_mode == 1) return "Route Data";
    return "Route Legs";
  }
  if (id >= 100 && id <= 199) return "Route";
  if (id >= 400 && id <= 499) return "Departures";
  if (id >= 500 && id <= 599) return "Arrivals";
  if (id >= 700 && id <= 799) return "Select Desired Waypoint";
  if (id >= 1500 && id <= 1599) return "Route Hold";
  // These pages match by their exact id, unlike the ranges above: 1000 has a title, 1001 has none.
  switch (id) {
    case 0: return "Initialization Reference Index";
    case 10: return "Indentification";
    case 20: return "Position Initialization";
    case 40: return "Performance Initialization";
    case 50: return "Performance Limits";
    case 60: return "Takeoff Reference";
    case 80: return "Approach Reference";
    case 300: return "Departure/Arrival Index";
    case 600: return "Progress";
    case 800: return "Import/Export Flight Plans";
    case 900: return "Climb";
    case 1000: return "Cruise";
    case 1100: return "Descent";
    case 1200: return "Fix Information";
    case 1400: return "N1 Limits";
    case 9999: return "FMC Settings";
    default: return "";
  }
}

}  // namespace lunavex
