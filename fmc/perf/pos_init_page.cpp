#include "fmc/perf/pos_init_page.h"

#include "fmc/core/kit/page.h"

#include <chrono>
#include <ctime>
#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/core/kit/sim_actions.h"
#include "fmc/fmc.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/search.h"
#include "fmc/core/kit/page_text.h"
#include "platform/win/system.h"
#include "runtime/format.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

constexpr float kGateJumpRange = 10.0f;  // NM

void update_pos_init_complete(Fmc& fmc) {
  const auto& flags = fmc.perf.entry_flags;
  if (flags.ref_airport_entered != 0 && flags.gate_entered != 0) fmc.perf.flight_data.pos_init_complete = kTrue16;
}

// The computer's calendar date: the platform's clock where there is one.
std::tm local_date(const Fmc& fmc) {
  const auto now = fmc.os.win ? fmc.os.win->wall_now() : std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm date{};
  localtime_r(&t, &date);
  return date;
}

// "1435.2 - 06/15": simulator hours, minutes and tenths of a minute, then the computer's
// month and day.
std::string gmt_text(const Fmc& fmc) {
  const auto& sim = fmc.core.link.sim_state;
  const std::int32_t hour = sim.hour, minute = sim.minute, second = sim.second;
  const std::tm date = local_date(fmc);
  return runtime::format_number(hour, "00") + runtime::format_number(minute, "00") + "." +
         runtime::format_number(second / 10, "0") + " - " + runtime::format_number(date.tm_mon + 1, "00") + "/" +
         runtime::format_number(date.tm_mday, "00");
}

}  // namespace

void pos_init_page_draw(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  const auto& flags = fmc.perf.entry_flags;
  update_pos_init_complete(fmc);

  draw_page_heading(fmc, "POS INIT", "1 / 2");

  draw_row_label(fmc, 1, Side::Right, "LAST POS");
  draw_row_data(fmc, 1, Side::Right,
                data.panel_active != 0 ? position_text(data.last_pos_lat, data.last_pos_lon) : "NO DATA AVAILABLE");

  const bool airport = flags.ref_airport_entered != 0;
  draw_row_label(fmc, 2, Side::Left, "REF AIRPORT");
  draw_row_data(fmc, 2, Side::Left, airport ? data.ref_airport.str() : "");
  draw_row_data(fmc, 2, Side::Right, airport ? position_text(data.ref_airport_lat, data.ref_airport_lon) : "");

  // An armed gate jump shows the gate on the opaque background. The field's padding is not
  // drawn, so the background covers the name only.
  const bool gate = flags.gate_entered != 0;
  draw_row_label(fmc, 3, Side::Left, "GATE");
  draw_row_data(fmc, 3, Side::Left, gate ? runtime::rtrim(data.gate.str()) : "", data.gate_not_chosen == 0);
  draw_row_data(fmc, 3, Side::Right, gate ? position_text(data.gate_lat, data.gate_lon) : "");

  draw_row_label(fmc, 5, Side::Left, "GMT - MON/DY");
  draw_row_data(fmc, 5, Side::Left, gmt_text(fmc));

  draw_row_data(fmc, 6, Side::Left, "< INDEX");
  draw_row_data(fmc, 6, Side::Right, "ROUTE >");
  draw_row_6_divider(fmc);
  draw_scratchpad_line(fmc);
}

void pos_init_lsk_2l(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  auto& flags = fmc.perf.entry_flags;
  auto& pad = fmc.core.pages.scratchpad;
  const std::string entry = runtime::trim(pad);

  if (entry == "DELETE") {
    data.ref_airport = "";
    data.gate = "";
    data.ref_airport_lat = data.ref_airport_lon = 0;
    data.gate_lat = data.gate_lon = 0;
    flags.ref_airport_entered = flags.gate_entered = kFalse16;
    pad.clear();
    return;
  }
  if (entry.empty()) {
    if (flags.ref_airport_entered != 0) {
      pad = data.ref_airport.str();
      return;
    }
    return reject(fmc, FmcMessage::DataNotFound);
  }

  // Whole airport idents only: a fragment of one ("EGK" of EGKK) is not an airport.
  const std::int32_t index = find_airport_index(fmc.navdb, entry);
  if (index < 0) return reject(fmc, FmcMessage::DataNotFound);
  if (static_cast<std::size_t>(index) >= fmc.navdb.airports.size()) return reject(fmc, FmcMessage::InvalidEntry);
  const AirportRecord& airport = fmc.navdb.airports[static_cast<std::size_t>(index)];

  data.ref_airport = airport.ident.view();
  data.ref_airport_lat = airport.lat;
  data.ref_airport_lon = airport.lon;
  flags.ref_airport_entered = kTrue16;

  // The gate goes back to the airport as a whole; no gate position stays chosen, so no jump
  // is armed to the airport's reference point.
  data.gate_lat = airport.lat;
  data.gate_lon = airport.lon;
  data.gate = "ANY GATE";
  flags.gate_entered = kTrue16;
  data.gate_not_chosen = kTrue16;

  pad.clear();
  update_pos_init_complete(fmc);
}

void pos_init_lsk_3l(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  const auto& flags = fmc.perf.entry_flags;

  if (data.gate_not_chosen == 0) {
    // Only a gate that is entered and has a position is jumped to: a route clear leaves the
    // choice armed with the position 0, 0.
    const float gate_lat = data.gate_lat, gate_lon = data.gate_lon;
    const bool gate_known = flags.gate_entered != 0 && !(gate_lat == 0.0f && gate_lon == 0.0f);
    if (gate_known) {
      const auto& sim = fmc.core.link.sim_state;
      const float distance = great_circle_distance(fmc.navdb, gate_lat, gate_lon, sim.lat, sim.lon);
      if (distance <= kGateJumpRange) {
        PageSimActionServices services(fmc);
        gate_jump(fmc, services);
      }
    }
    data.gate_not_chosen = kTrue16;
    return;
  }
  if (flags.ref_airport_entered != 0) {
    fmc.core.pages.selection_mode = "Gatrix";
    fmc.core.pages.page_id = page::kSelectFirst;
  }
}

// NEXT leads to POS REF.
void pos_init_page_step(Fmc& fmc, PageStep step) {
  if (step == PageStep::Next) fmc.core.pages.page_id = page::kPosRef;
}

constinit const PageDescriptor kPosInitPage{
    .name = "POS INIT",
    .ids = page::kPosInitFamily,
    .draw = pos_init_page_draw,
    .line_keys = {kNoKey, handler(pos_init_lsk_2l), handler(pos_init_lsk_3l), kNoKey, kNoKey, go_to(page::kInitRef),
                  kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, go_to(page::kRteFirst)},
    .page_step = pos_init_page_step,
    .help = {"Position Initialization", "PosInit"},
};

}  // namespace lunavex
