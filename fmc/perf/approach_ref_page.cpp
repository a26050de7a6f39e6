/*
 * Draws the APPROACH REF page and handles its line keys. The keys store a landing flap or a
 * hand-entered Vref in the flight data, and the draw routine builds the page from that data, the
 * flight plan's destination and the selected arrival runway. The descriptor at the end ties both
 * to the page, with a draw routine that first makes sure there is a destination.
 */
#include "fmc/perf/approach_ref_page.h"

#include <string>

#include "fmc/core/kit/page.h"
#include "fmc/core/kit/perf_entry.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/landing_speeds.h"
#include "fmc/model/aircraft/thrust_model.h"
#include "fmc/navdb/geodesy.h"
#include "runtime/cp1252.h"
#include "runtime/format.h"
#include "runtime/strings.h"

namespace lunavex {
namespace {

// Flaps of rows 1 to 3, indexed by row - 1. The 1R to 3R handlers and the check in row 4 repeat
// these values, so a change here must be made there too.
constexpr std::int16_t kLandingFlaps[] = {15, 30, 40};

std::string upper_trimmed(std::string_view text) { return runtime::upper(runtime::trim(text)); }

// The selected arrival runway; nullptr while none is selected or its index lies outside the list.
const RunwayRecord* selected_runway(const Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  // State 0 means no runway is selected, whatever the index holds.
  if (data.arr_rwy_state == 0) return nullptr;
  const auto& runways = fmc.navdb.arrival_runways;
  if (data.arr_rwy_index < 0 || static_cast<std::size_t>(data.arr_rwy_index) >= runways.size()) return nullptr;
  return &runways[static_cast<std::size_t>(data.arr_rwy_index)];
}

// Boxes ask for the weight until it is entered. Unit setting 0 shows it as stored, 1 converts it
// from pounds to kilograms, and another value leaves the field blank.
std::string gross_weight_text(const Fmc& fmc) {
  const float gw = fmc.perf.flight_data.gw;
  if (fmc.perf.entry_flags.gw_entered == 0) return boxes(3);
  switch (fmc.core.config.units) {
    case 0: return format_entry_number(gw, "000.0");
    case 1: return format_entry_number(lbs_to_kgs(gw), "000.0");
    default: return "";
  }
}

std::string ga_n1_text(const Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  if (fmc.perf.entry_flags.oat_entered == 0) return "--.- / --.-%";
  // The last argument falls by 2 for each step of to_rating: 0 gives 24, 1 gives 22, 2 gives 20.
  const float n1 = go_around_n1(static_cast<float>(data.oat), static_cast<float>(fmc.route.flight_plan.dest.elevation),
                                static_cast<std::int16_t>(24 - 2 * data.to_rating));
  const std::string text = format_entry_number(n1, "00.0");
  return text + " / " + text + "%";
}

// Drops a hand-entered Vref along with the old flap, so that row 4 shows the stored speed of the
// new flap. Key 4R refuses 0, so on this page only a flap key clears that speed.
void select_flap(Fmc& fmc, std::int16_t flap) {
  auto& data = fmc.perf.flight_data;
  data.vref_flap = flap;
  data.vref_manual = 0;
  send(fmc, fmlink::panel::vref_flap, flap);
  send(fmc, fmlink::change::panel_change, fmlink::kChangedByFmc);
}

}  // namespace

void approach_ref_page_draw(Fmc& fmc) {
  const auto& data = fmc.perf.flight_data;
  const bool gw = fmc.perf.entry_flags.gw_entered != 0;
  const std::string degree(1, runtime::kDegreeSign);
  draw_page_heading(fmc, "APPROACH REF", "1 / 1");

  draw_row_label(fmc, 1, Side::Left, "GROSS WT");
  draw_row_data(fmc, 1, Side::Left, gross_weight_text(fmc));
  draw_row_label(fmc, 2, Side::Left, "GA N1");
  draw_row_data(fmc, 2, Side::Left, ga_n1_text(fmc));

  const std::string dest = runtime::trim(fmc.route.flight_plan.dest.ident.view());
  const RunwayRecord* runway = selected_runway(fmc);
  const std::string runway_ident = runway ? upper_trimmed(runway->ident.view()) : "";
  draw_row_label(fmc, 4, Side::Left, runway ? dest + " " + runway_ident : dest);
  if (runway) {
    draw_row_data(fmc, 4, Side::Left, runtime::format_number(runway->length, "#0000") + " FT");
    // The text is compared as stored, before trimming, so the blank at the end of the marker
    // counts.
    if (runway->ils_text.view() != "NO ILS ") {
      draw_row_label(fmc, 5, Side::Left, upper_trimmed(runway->ils_text.view()) + " " + runway_ident);
      draw_row_data(fmc, 5, Side::Left, format_entry_number(runway->ils_frequency, "000.00"));
    }
    // Stands outside the ILS check because a runway without ILS still has a course to show.
    draw_row_data(fmc, 5, Side::Right, runtime::format_number(runway->front_course, "000") + degree);
  }
  draw_row_data(fmc, 6, Side::Left, "< INDEX");

  draw_row_label(fmc, 1, Side::Centre, "FLAPS");
  for (int row = 1; row <= 3; ++row)
    draw_row_data(fmc, row, Side::Centre, std::to_string(kLandingFlaps[row - 1]) + degree);

  draw_row_label(fmc, 1, Side::Right, "VREF");
  if (gw) update_Vref(fmc);
  // Row and flap pair up as in the centre column: row 2 is flap 30. Without a gross weight the
  // speeds stay dashes.
  for (int row = 1; row <= 3; ++row) {
    const std::int16_t vref = stored_vref(data, kLandingFlaps[row - 1]);
    draw_row_data(fmc, row, Side::Right, gw ? runtime::format_number(vref, "000") + " KT" : "--- KT");
  }

  if (data.vref_flap != 0) {
    draw_row_label(fmc, 4, Side::Right, "FLAP / VREF");
    const std::int16_t flap = data.vref_flap;
    if (flap == 15 || flap == 30 || flap == 40) {
      // A hand-entered speed wins here and leaves rows 1 to 3 alone: flap 30 with 145 entered
      // shows 30°/145 KT. It needs no gross weight, but nothing appears until a flap is chosen.
      const std::int16_t vref = data.vref_manual != 0 ? data.vref_manual : stored_vref(data, flap);
      draw_row_data(fmc, 4, Side::Right,
                    std::to_string(flap) + degree + "/" + runtime::format_number(vref, "000") + " KT");
    }
  }
  draw_row_label(fmc, 5, Side::Right, "FRONT CRS");
  draw_row_6_divider(fmc);
  draw_scratchpad_line(fmc);
}

void approach_ref_lsk_1r(Fmc& fmc) { select_flap(fmc, 15); }
void approach_ref_lsk_2r(Fmc& fmc) { select_flap(fmc, 30); }
void approach_ref_lsk_3r(Fmc& fmc) { select_flap(fmc, 40); }

// A Vref by hand, 1..299 kt, sent by the next update.
void approach_ref_lsk_4r(Fmc& fmc) {
  guarded_entry(fmc, [&] {
    const std::int32_t vref = entry_truncated(entry_text(fmc));
    // Checked before narrowing to 16 bits, where 65700 would wrap to 164 and pass. 0 is refused
    // because it stands for no manual speed.
    if (vref < 1 || vref > 299) return reject(fmc, FmcMessage::InvalidEntry);
    fmc.perf.flight_data.vref_manual = static_cast<std::int16_t>(vref);
    fmc.core.pages.scratchpad.clear();
  });
}

// APPROACH REF needs a destination: without one the next update shows INIT/REF INDEX and
// this one draws nothing. A never-set ident (zero bytes) counts as blank.
void draw_approach_ref_or_fall_back(Fmc& fmc) {
  const auto ident = fmc.route.flight_plan.dest.ident.view();
  // The length 2 is needed: built from the literal alone, the view would end at the zero byte and
  // hold just the blank.
  if (ident.find_first_not_of(std::string_view(" \0", 2)) == std::string_view::npos) {
    fmc.core.pages.page_id = page::kInitRef;
    return;
  }
  approach_ref_page_draw(fmc);
}

// Line keys are listed 1L to 6L, then 1R to 6R, so the sixth entry is the < INDEX key and the
// seventh selects flap 15.
constinit const PageDescriptor kApproachRefPage{
    .name = "APPROACH REF",
    .ids = page::kApproachRefFamily,
    .draw = draw_approach_ref_or_fall_back,
    .line_keys = {kNoKey, kNoKey, kNoKey, kNoKey, kNoKey, go_to(page::kInitRef),
                  handler(approach_ref_lsk_1r), handler(approach_ref_lsk_2r), handler(approach_ref_lsk_3r), handler(approach_ref_lsk_4r), kNoKey, kNoKey},
    .help = {"Approach Reference", "ApproachRef"},
};

}  // namespace lunavex
