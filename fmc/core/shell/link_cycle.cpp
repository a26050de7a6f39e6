// The update cycle's steps on the shared blocks that reach beyond them: linking (and the
// resynchronisation it starts), the per-tick check of the change words, the first export of
// the flight plan, and the tick's writes with the target altitudes.
#include "fmc/core/shell/link_cycle.h"

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/core/shell/window_placement.h"
#include "fmc/fmc.h"
#include "fmc/perf/approach_ref.h"
#include "fmc/perf/takeoff_speeds.h"
#include "fmc/perf/vnav_targets.h"
#include "fmc/route/predictions.h"
#include "link/protocol.h"
#include "platform/ipc/atoms.h"
#include "runtime/fixed_text.h"

namespace lunavex {
namespace {

using runtime::kFalse16;
using runtime::kTrue16;

constexpr LinkBlock kBlocksInOrder[] = {LinkBlock::FltPlan, LinkBlock::Panel, LinkBlock::Performance, LinkBlock::Change,
                                        LinkBlock::FS2K};

}  // namespace

void link_panel_blocks(Fmc& fmc) {
  LinkState& link = fmc.core.link;
  for (LinkBlock b : kBlocksInOrder)
    link.blocks[static_cast<int>(b)].atom = platform::ipc::find_atom(fmlink::block_info(block_id_of(b)).atom_name);

  for (LinkBlock b : kBlocksInOrder) {
    BlockHandle& h = link.blocks[static_cast<int>(b)];
    if (h.atom == 0) {
      h.link_flag = 0;
    } else if (h.link_flag == 0 || h.atom != h.linked_atom) {
      // A new atom under a linked block means the gauge module made the block anew between
      // two looks: open the new object and send everything again.
      if (h.link_flag != 0) link.resync_pending = kTrue16;
      file_map(fmc, kFileMapOpen, key_of(b));
      file_map(fmc, kFileMapRead, key_of(b));
      h.link_flag = 1;
      h.linked_atom = h.atom;
    }
  }

  if (all_blocks_linked(fmc)) {
    link.link_missing = kFalse16;
    if (runtime::from_bool16(link.resync_pending)) {
      resync_panel_blocks(fmc);
      link.resync_pending = kFalse16;
    }
  } else {
    link.resync_pending = kTrue16;
    link.link_missing = kTrue16;
  }
}

void resync_panel_blocks(Fmc& fmc) {
  LinkState& link = fmc.core.link;
  FlightDataRecord& fd = fmc.perf.flight_data;
  for (LinkBlock b : {LinkBlock::Panel, LinkBlock::Performance, LinkBlock::Change, LinkBlock::FltPlan, LinkBlock::FS2K})
    read_block(fmc, b);

  update_Enable_LNAV_and_VNAV(fmc);
  get_v2_plus_20(fmc);
  update_Vref(fmc);

  auto& panel = link.staging.panel;
  panel.v1 = fd.v1;
  panel.vr = fd.vr;
  panel.v2 = fd.v2;
  panel.vref_flap = fd.vref_flap;

  auto& perf = link.staging.perf;
  perf.clbspd = fd.clbspd;
  perf.clbmach = fd.clbmach;
  perf.crzspd = fd.crzspd;
  perf.crzmach = fd.crzmach;
  perf.desspd = fd.desspd;
  perf.desmach = fd.desmach;
  if (fd.to_rating >= 0 && fd.to_rating <= 2) perf.eng_rating = fmlink::kEngineRatings[fd.to_rating];
  perf.clbtype = fd.clb_rating;
  perf.destype = fd.destype;
  // T/R ALT goes out only when the gauge has none; otherwise the gauge's value is sent back,
  // not whatever the staging record held.
  perf.tr_alt = link.incoming.perf.tr_alt == 0 ? fd.thr_red_alt : link.incoming.perf.tr_alt;
  perf.sel = runtime::from_bool16(fmc.perf.entry_flags.sel_entered) ? fd.sel : fmlink::kNoAssumedTemperature;

  fd.gw = link.sim_state.fuel_weight + fd.zfw;
  perf.gw = 120000;
  if (fd.gw > 50) {
    try {
      perf.gw = runtime::to_int32(static_cast<double>(fd.gw) * 1000.0);
    } catch (const runtime::Overflow&) {
      // A weight past any aircraft's keeps the default rather than stopping the link.
    }
  }
  perf.crz_altitude = static_cast<float>(fd.crz_altitude);
  perf.oat = fd.oat;

  std::int16_t active = fmc.route.flight_plan.current_point;
  if (active < 1) {
    link.staging.change.current_point = 1;
    active = 1;
    fmc.route.flight_plan.current_point = active;
  } else {
    link.staging.change.current_point = link.incoming.change.current_point;
  }

  update_climb_target_altitude(fmc, active, true);
  update_descent_target_altitude(fmc, active, true);

  auto& change = link.staging.change;
  change.route_status = static_cast<std::int32_t>(fd.route_status);
  change.climb_status = change.cruise_status = change.descent_status = change.hold_status = 0;

  update_eta(fmc);

  queue_change(fmc, "FLTP", "ALL");
  for (auto f : {"v1", "v2", "vr", "vref_flap"}) queue_change(fmc, "PANL", f);
  for (auto f : {"clbspd", "clbmach", "crzspd", "crzmach", "desspd", "desmach", "eng_rating", "clbtype", "destype",
                 "tr_alt", "sel", "gw", "crz_altitude", "oat"})
    queue_change(fmc, "PERF", f);
  for (auto f : {"current_point", "route_status", "climb_status", "cruise_status", "descent_status", "hold_status"})
    queue_change(fmc, "CHNG", f);
}

void update_Check_FileMaps(Fmc& fmc) {
  LinkState& link = fmc.core.link;
  if (link.incoming.change.fltplan_change == fmlink::kChangedByGauge) {
    read_block(fmc, LinkBlock::FltPlan);
    link.staging.change.fltplan_change = fmlink::kChangedByFmc;
    queue_change(fmc, "CHNG", "fltplan_change");
  }
  read_block(fmc, LinkBlock::Panel);
  fmc.lateral.map_plan_mode = link.incoming.panel.MapCtrMode == 1;
  link.staging.change.panel_change = fmlink::kChangedByFmc;
  queue_change(fmc, "CHNG", "panel_change");
  update_Panel_Window_Command(fmc);
  if (link.incoming.change.perf_change == fmlink::kChangedByGauge) {
    read_block(fmc, LinkBlock::Performance);
    link.staging.change.perf_change = fmlink::kChangedByFmc;
    queue_change(fmc, "CHNG", "perf_change");
  }
}

void update_Export_FlightPlan(Fmc& fmc) {
  LinkState& link = fmc.core.link;
  if (!runtime::from_bool16(fmc.perf.flight_data.route_entered) || runtime::from_bool16(link.flight_plan_exported))
    return;
  update_climb_target_altitude(fmc, fmc.route.flight_plan.current_point, true);
  link.staging.change.perf_change = fmlink::kChangedByFmc;
  link.staging.change.fltplan_change = fmlink::kChangedByFmc;
  queue_change(fmc, "FLTP", "ALL");
  queue_change(fmc, "CHNG", "perf_change");
  queue_change(fmc, "CHNG", "fltplan_change");
  link.flight_plan_exported = kTrue16;
}

void update_Write_FileMaps(Fmc& fmc) {
  LinkState& link = fmc.core.link;
  const FlightDataRecord& fd = fmc.perf.flight_data;
  if (!runtime::from_bool16(link.cruise_reached) && runtime::from_bool16(fmc.perf.entry_flags.crz_altitude_entered) &&
      link.sim_state.altitude >= static_cast<float>(fd.crz_altitude) - 250.0f)
    link.cruise_reached = kTrue16;

  if (runtime::from_bool16(link.cruise_reached))
    update_descent_target_altitude(fmc, fmc.route.flight_plan.current_point, true);
  else
    update_climb_target_altitude(fmc, fmc.route.flight_plan.current_point, true);

  apply_queued_changes(fmc);

  // FM_Change carries the change words, so it goes last: a word never arrives before its data.
  const std::pair<runtime::Bool16*, LinkBlock> order[] = {{&link.dirty.fltp, LinkBlock::FltPlan},
                                                          {&link.dirty.panl, LinkBlock::Panel},
                                                          {&link.dirty.perf, LinkBlock::Performance},
                                                          {&link.dirty.chng, LinkBlock::Change}};
  for (auto [flag, block] : order)
    if (runtime::from_bool16(*flag)) file_map(fmc, kFileMapWrite, key_of(block));
  link.dirty = DirtyFlags{};
}

}  // namespace lunavex
