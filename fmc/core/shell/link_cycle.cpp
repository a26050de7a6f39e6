// The update cycle's steps on the shared blocks that reach beyond them: linking (and the
// resynchronisation it starts), the per-tick check of the change words, the first export of
// the flight plan, and the tick's writes with the target altitudes.
#include "fmc/core/shell/link_cycle.h"

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/periodic.h"
#include "fmc/core/shell/window_placement.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/landing_speeds.h"
#include "fmc/model/aircraft/takeoff_speeds.h"
#include "fmc/model/plan/predictions.h"
#include "fmc/model/plan/vnav_targets.h"
#include "link/protocol.h"
#include "platform/ipc/atoms.h"
#include "runtime/fixed_text.h"
#include "runtime/val.h"

namespace lunavex {
namespace {

using runtime::from_bool16;
using runtime::kFalse16;
using runtime::kTrue16;

constexpr LinkBlock kBlocksInOrder[] = {LinkBlock::FltPlan, LinkBlock::Panel, LinkBlock::Performance, LinkBlock::Change,
                                        LinkBlock::FS2K};

}  // namespace

void link_panel_blocks(Fmc& fmc) {
  LinkState& link = fmc.core.link;
  for (LinkBlock b : kBlocksInOrder)
    link.blocks[static_cast<int>(b)].atom =
        platform::ipc::find_atom(fmc.os.session(), fmlink::block_info(block_id_of(b)).atom_name);

  for (LinkBlock b : kBlocksInOrder) {
    BlockHandle& h = link.blocks[static_cast<int>(b)];
    if (h.atom == 0) {
      h.link_flag = 0;
    } else if (h.link_flag == 0 || h.atom != h.linked_atom) {
      // A new atom under a linked block means the gauge module made the block anew between
      // two looks: open the new object and send everything again.
      if (h.link_flag != 0) link.resync_pending = true;
      file_map(fmc, kFileMapOpen, key_of(b));
      file_map(fmc, kFileMapRead, key_of(b));
      h.link_flag = 1;
      h.linked_atom = h.atom;
    }
  }

  if (all_blocks_linked(fmc)) {
    link.link_missing = false;
    if (link.resync_pending) {
      resync_panel_blocks(fmc);
      link.resync_pending = false;
    }
  } else {
    link.resync_pending = true;
    link.link_missing = true;
    fmc.core.cycle.gauge_point_seen = -1;  // what the gauge module sequences is seen afresh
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

  namespace panel = fmlink::panel;
  namespace perf = fmlink::perf;
  namespace change = fmlink::change;
  send(fmc, panel::v1, fd.v1);
  send(fmc, panel::vr, fd.vr);
  send(fmc, panel::v2, fd.v2);
  send(fmc, panel::vref_flap, fd.vref_flap);

  send(fmc, perf::clbspd, fd.clbspd);
  send(fmc, perf::clbmach, fd.clbmach);
  send(fmc, perf::crzspd, fd.crzspd);
  send(fmc, perf::crzmach, fd.crzmach);
  send(fmc, perf::desspd, fd.desspd);
  send(fmc, perf::desmach, fd.desmach);
  if (fd.to_rating >= 0 && fd.to_rating <= 2)
    send(fmc, perf::eng_rating, fmlink::kEngineRatings[fd.to_rating]);
  else
    queue(fmc, perf::eng_rating);
  send(fmc, perf::clbtype, fd.clb_rating);
  send(fmc, perf::destype, fd.destype);
  // T/R ALT goes out only when the gauge has none; otherwise the gauge's value is sent back,
  // not whatever the staging record held.
  send(fmc, perf::tr_alt, link.incoming.perf.tr_alt == 0 ? fd.thr_red_alt : link.incoming.perf.tr_alt);
  send(fmc, perf::sel,
       runtime::from_bool16(fmc.perf.entry_flags.sel_entered) ? std::int32_t{fd.sel} : fmlink::kNoAssumedTemperature);

  fd.gw = link.sim_state.fuel_weight + fd.zfw;
  std::int32_t gw = 120000;
  if (fd.gw > 50) {
    try {
      gw = runtime::to_int32(static_cast<double>(fd.gw) * 1000.0);
    } catch (const runtime::Overflow&) {
      // A weight past any aircraft's keeps the default rather than stopping the link.
    }
  }
  send(fmc, perf::gw, gw);
  send(fmc, perf::crz_altitude, static_cast<float>(fd.crz_altitude));
  send(fmc, perf::oat, fd.oat);

  std::int16_t active = fmc.route.flight_plan.current_point;
  if (active < 1) {
    send(fmc, change::current_point, 1);
    active = 1;
    fmc.route.flight_plan.current_point = active;
  } else {
    send(fmc, change::current_point, link.incoming.change.current_point);
  }

  update_climb_target_altitude(fmc, active, true);
  update_descent_target_altitude(fmc, active, true);

  send(fmc, change::route_status, fd.route_status);
  for (const auto& status : {change::climb_status, change::cruise_status, change::descent_status, change::hold_status})
    send(fmc, status, 0);

  update_eta(fmc);

  queue(fmc, fmlink::fltplan::all);
}

void update_Check_FileMaps(Fmc& fmc) {
  run_periodic(fmc, "update_Check_FileMaps", [&] {
    LinkState& link = fmc.core.link;
    if (link.incoming.change.fltplan_change == fmlink::kChangedByGauge) {
      read_block(fmc, LinkBlock::FltPlan);
      send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
    }
    read_block(fmc, LinkBlock::Panel);
    fmc.lateral.map_plan_mode = link.incoming.panel.MapCtrMode == 1;
    send(fmc, fmlink::change::panel_change, fmlink::kChangedByFmc);
    update_Panel_Window_Command(fmc);
    if (link.incoming.change.perf_change == fmlink::kChangedByGauge) {
      read_block(fmc, LinkBlock::Performance);
      send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
    }
  });
}

void update_Export_FlightPlan(Fmc& fmc) {
  run_periodic(fmc, "update_Export_FlightPlan", [&] {
    LinkState& link = fmc.core.link;
    if (!runtime::from_bool16(fmc.perf.flight_data.route_entered) || link.flight_plan_exported)
      return;
    update_climb_target_altitude(fmc, fmc.route.flight_plan.current_point, true);
    queue(fmc, fmlink::fltplan::all);
    send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
    send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
    link.flight_plan_exported = true;
  });
}

void update_Write_FileMaps(Fmc& fmc) {
  // A fault before the writes leaves the queue and the dirty flags for the next tick.
  run_periodic(fmc, "update_Write_FileMaps", [&] {
    LinkState& link = fmc.core.link;
    const FlightDataRecord& fd = fmc.perf.flight_data;
    if (!link.cruise_reached && runtime::from_bool16(fmc.perf.entry_flags.crz_altitude_entered) &&
        link.sim_state.altitude >= static_cast<float>(fd.crz_altitude) - 250.0f)
      link.cruise_reached = true;

    if (link.cruise_reached)
      update_descent_target_altitude(fmc, fmc.route.flight_plan.current_point, true);
    else
      update_climb_target_altitude(fmc, fmc.route.flight_plan.current_point, true);

    apply_queued_changes(fmc);

    // FM_Change carries the change words, so it goes last: a word never arrives before its data.
    const std::pair<bool, LinkBlock> order[] = {{link.dirty.fltp, LinkBlock::FltPlan},
                                                {link.dirty.panl, LinkBlock::Panel},
                                                {link.dirty.perf, LinkBlock::Performance},
                                                {link.dirty.chng, LinkBlock::Change}};
    for (auto [dirty, block] : order)
      if (dirty) file_map(fmc, kFileMapWrite, key_of(block));
    link.dirty = DirtyFlags{};
  });
}

void update_Enable_LNAV_and_VNAV(Fmc& fmc) {
  run_periodic(fmc, "update_Enable_LNAV_and_VNAV", [&] {
    const auto& fd = fmc.perf.flight_data;
    const auto& flags = fmc.perf.entry_flags;
    if (!from_bool16(fd.pos_init_complete) || !from_bool16(fd.perf_init_complete) ||
        !from_bool16(flags.crz_altitude_entered) || !from_bool16(flags.oat_entered) ||
        !from_bool16(flags.route_executed))
      return;
    auto& link = fmc.core.link;
    bool sent = false;
    if (link.incoming.panel.lnav == fmlink::kModeNotAvailable) {
      send(fmc, fmlink::panel::lnav, fmlink::kModeAvailable);
      sent = true;
    }
    if (link.incoming.panel.vnav == fmlink::kModeNotAvailable) {
      send(fmc, fmlink::panel::vnav, fmlink::kModeAvailable);
      sent = true;
    }
    if (sent) {
      send(fmc, fmlink::change::panel_change, fmlink::kChangedByFmc);
    }
  });
}

}  // namespace lunavex
