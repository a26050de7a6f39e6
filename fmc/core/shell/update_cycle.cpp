// The main form's two timers: the 500 ms update cycle and the 100 ms watchdog.
#include "fmc/core/shell/update_cycle.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/sim_actions.h"
#include "fmc/core/shell/link_cycle.h"
#include "fmc/core/shell/page_dispatch.h"
#include "fmc/core/shell/program_control.h"
#include "fmc/core/shell/render.h"
#include "fmc/core/shell/window_placement.h"
#include "fmc/model/aircraft/cruise_speeds.h"
#include "fmc/model/aircraft/landing_speeds.h"
#include "fmc/model/aircraft/takeoff_speeds.h"
#include "fmc/model/plan/fix_intersections.h"
#include "fmc/model/plan/hold_table.h"
#include "fmc/model/plan/predictions.h"
#include "fmc/model/plan/profile.h"
#include "fmc/model/plan/vnav_predictions.h"
#include "fmc/model/plan/vnav_targets.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/perf/crz_page.h"
#include "link/protocol.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

using runtime::from_bool16;
using runtime::kTrue16;

constexpr std::int32_t kNoHold = fmlink::kNoHold;
constexpr std::int16_t kClimbProfileSeconds = 10;
constexpr float kAirborneAbove = 400;  // ft above the origin: the aircraft is flying
constexpr float kAirborneSpeed = 80;   // kt over the ground

bool is_hold_page(std::int16_t page) { return in_family(page, page::kHold); }

std::int16_t& page_id(Fmc& fmc) { return fmc.core.pages.page_id; }

int hold_count(const Fmc& fmc) { return std::clamp<int>(fmc.lateral.hold_count, 0, kHoldSlots); }

// 0 gives 1 (not active), 1 gives 3 (active); any other word changes nothing. A status the
// pilot is modifying (2) is left alone.
// The status lives in the packed flight data record, so it is passed by value and the new
// value returned.
std::int16_t take_phase_word(std::int16_t status, std::int16_t& saved, std::int32_t word) {
  if (status == 2) return status;
  if (word == 0) status = saved = 1;
  else if (word == 1) status = saved = 3;
  return status;
}

// What the top-of-descent notice needs of the pages, on the scratchpad the screen reads.
class CycleSimActionServices final : public SimActionServices {
 public:
  explicit CycleSimActionServices(Fmc& fmc) : fmc_(fmc) {}
  void show_message(std::string_view message) override { show_scratchpad_message(fmc_, message); }
  std::string scratchpad() const override { return fmc_.core.pages.scratchpad; }
  void restore_scratchpad() override { fmc_.core.pages.scratchpad = fmc_.core.pages.saved_scratchpad; }
  void beep() override {}

 private:
  Fmc& fmc_;
};

void check_for_tod_warning(Fmc& fmc) {
  CycleSimActionServices services(fmc);
  update_check_for_tod_warning(fmc, services);
}

// The pop-up state the program stands in: shown or hidden while docked. Undocked it has none
// of its own, and the state the gauge module held at the route clear goes back (a dock
// request still waiting, for one).
std::int32_t popup_state_to_resend(const Fmc& fmc) {
  if (!fmc.core.startup.docked) return fmc.core.cycle.resend_fmc_visible;
  return fmc.core.placement.cdu_hidden ? fmlink::popup_hidden : fmlink::popup_shown;
}

// Step 14 of the linked tick: after a route clear the pop-up state and the CDU lighting go
// back to the gauge module on the third advancing tick. The pop-up state is the program's as
// it stands then, not the one remembered at the clear: a dock, hide or show in between would
// otherwise be undone in the gauge module, which then asks for what is already done.
void resend_after_route_clear(Fmc& fmc) {
  auto& cycle = fmc.core.cycle;
  if (!cycle.popup_resend_pending) return;
  if (cycle.resend_wait < 2) {
    ++cycle.resend_wait;
    return;
  }
  cycle.resend_wait = 0;
  send(fmc, fmlink::panel::fmc_visible, popup_state_to_resend(fmc));
  send(fmc, fmlink::panel::lts, cycle.resend_lts);
  send(fmc, fmlink::change::panel_change, fmlink::kChangedByFmc);
  cycle.popup_resend_pending = false;
}

// The new lighting mode for the panel's CDU light switch; the mode itself when it stays.
// Every other entry counts as a change, also NIGHT OFF to NIGHT OFF.
std::int16_t mode_for_panel_lights(std::int16_t mode, std::int32_t lts, bool& changed) {
  std::int16_t next = mode;
  if (lts == 0 && mode != 0) next = 3;
  else if (lts == 1 && mode != 1) next = mode == 0 ? 3 : 1;
  else if ((lts == 2 || lts == 3) && mode != 2) next = 2;
  else return mode;
  changed = true;
  return next;
}

}  // namespace

void start_update_timers(Fmc& fmc) {
  auto& win = *fmc.os.win;
  auto& cycle = fmc.core.cycle;
  // The timer routines trap nothing of their own; whatever escapes a routine is reported as
  // the periodic routines' faults are, so the event loop never sees it.
  cycle.watchdog_timer = win.set_timer(std::chrono::milliseconds(kWatchdogTimerMs), [&fmc] {
    run_periodic(fmc, "Check_FS_Hndl_Timer", [&] { fmc_form::Check_FS_Hndl_Timer(fmc); });
  });
  cycle.position_timer = win.set_timer(std::chrono::milliseconds(kPositionTimerMs), [&fmc] {
    run_periodic(fmc, "CurrPositionTimer_Timer", [&] { fmc_form::CurrPositionTimer_Timer(fmc); });
  });
}

namespace fmc_form {

void Check_FS_Hndl_Timer(Fmc& fmc) {
  auto& st = fmc.core.startup;
  auto& cycle = fmc.core.cycle;
  if (st.ending || !fmc.os.win) return;
  auto& win = *fmc.os.win;
  sample_scroll_lock(fmc);

  if (st.docked) {
    st.sim_window = win.find_window(fmlink::kSimulatorClass, "");
    if (st.sim_window == 0) shutdown_program(fmc);
    return;
  }
  if (++cycle.sim_window_counter >= 50) {
    st.sim_window = win.find_window(fmlink::kSimulatorClass, "");
    fmc.perf.flight_data.panel_active = runtime::to_bool16(st.sim_window != 0);
    cycle.sim_window_counter = 0;
  }
  if (++cycle.link_retry_counter >= 50) {
    link_panel_blocks(fmc);
    cycle.link_retry_counter = 0;
  }
}

void CurrPositionTimer_Timer(Fmc& fmc) {
  auto& st = fmc.core.startup;
  auto& cycle = fmc.core.cycle;
  auto& link = fmc.core.link;
  auto& fd = fmc.perf.flight_data;
  const auto& flags = fmc.perf.entry_flags;
  if (st.ending) return;

  if (st.docked && st.focus_return_armed && fmc.os.win && current_second(fmc) == st.focus_return_second)
    return_focus_to_simulator(fmc);
  if (from_bool16(flags.ref_airport_entered) && from_bool16(flags.gate_entered)) fd.pos_init_complete = kTrue16;
  if (!all_blocks_linked(fmc)) link_panel_blocks(fmc);
  cycle.tick_start_point = fmc.route.flight_plan.current_point;

  const bool linked = all_blocks_linked(fmc);
  bool advancing = false;
  if (linked) {
    if (++cycle.update_tick_counter >= 20) cycle.update_tick_counter = -1;
    if (cycle.update_tick_counter == 0) update_Read_FileMaps(fmc);
    update_Current_Info(fmc);
    if (st.ending) return;
    update_Check_FileMaps(fmc);
    crz_follow_fcu_step(fmc);
    update_Hold_Checks(fmc);
    update_CurrentPoint_Change(fmc);
    update_Export_FlightPlan(fmc);
    update_Enable_LNAV_and_VNAV(fmc);
    advancing = second_checker(fmc);
    if (advancing) {
      update_eta(fmc);
      if (link.incoming.perf.tgt_altitude > link.sim_state.altitude) dist_time_climb(fmc, fd.clb_tgt_point);
      const std::int16_t page = page_id(fmc);
      if (page == 1200)
        update_fix_intersections(fmc);
      else if (page >= 1000 && page <= 1099)
        distance_time_crz(fmc);
      update_find_if_hold(fmc);
      update_Climb_Profile(fmc);
      check_for_tod_warning(fmc);
      resend_after_route_clear(fmc);
      update_FMC_Message(fmc);
    }
  }
  if (!linked || advancing) update_Calc_Optimum_and_Trip_Altitude(fmc);
  if (all_blocks_linked(fmc)) {
    update_Write_FileMaps(fmc);
    cycle.point_set_by_fmc = false;
  }
  update_screen(fmc, true);
}

}  // namespace fmc_form

namespace {

// The gauge module's active point becomes the plan's only when it names a point to fly to: the
// route-cleared mark 7777 (until the gauge module answers it) or any value past the destination
// leaves the plan's own.
void take_active_point(Fmc& fmc, std::int16_t point) {
  FlightPlanRecord& plan = fmc.route.flight_plan;
  if (point >= 1 && point <= plan.dest_index) plan.current_point = point;
}

}  // namespace

void update_Current_Info(Fmc& fmc) {
  run_periodic(fmc, "update_Current_Info", [&] {
    auto& link = fmc.core.link;
    file_map(fmc, kFileMapRead, "Change");
    if (link.incoming.change.fltplan_change == fmlink::kExitRequest) {
      shutdown_program(fmc);
      return;
    }
    refresh_sim_state(fmc);
    if (!fmc.core.cycle.point_set_by_fmc) take_active_point(fmc, runtime::narrow_int16(link.incoming.change.current_point));
    update_ClimbStatus(fmc);
    update_CruiseStatus(fmc);
    update_DescentStatus(fmc);
    update_Vref(fmc);
    get_v2_plus_20(fmc);
    update_check_lighting(fmc);
    update_Gross_Weight(fmc);
    // The gauge module writes 3 once it has captured the descent: the request is over.
    if (link.incoming.change.descent_capture == fmlink::kDescentCaptured && fmc.perf.descent_capture_armed) {
      fmc.perf.descent_capture_armed = false;
      send(fmc, fmlink::change::descent_capture, 0);
    }
  });
}

void update_ClimbStatus(Fmc& fmc) {
  run_periodic(fmc, "update_ClimbStatus", [&] {
    auto& fd = fmc.perf.flight_data;
    fd.climb_status = take_phase_word(fd.climb_status, fmc.perf.clb_mod_copy.status, fmc.core.link.incoming.change.climb_status);
  });
}

void update_CruiseStatus(Fmc& fmc) {
  run_periodic(fmc, "update_CruiseStatus", [&] {
    auto& fd = fmc.perf.flight_data;
    fd.cruise_status = take_phase_word(fd.cruise_status, fmc.perf.crz_mod_copy.status, fmc.core.link.incoming.change.cruise_status);
  });
}

void update_DescentStatus(Fmc& fmc) {
  run_periodic(fmc, "update_DescentStatus", [&] {
    auto& fd = fmc.perf.flight_data;
    fd.descent_status = take_phase_word(fd.descent_status, fmc.perf.des_mod_copy.status, fmc.core.link.incoming.change.descent_status);
  });
}

bool second_checker(Fmc& fmc) {
  bool advancing = false;
  run_periodic(fmc, "second_checker", [&] {
    auto& cycle = fmc.core.cycle;
    const std::int16_t second = runtime::narrow_int16(fmc.core.link.sim_state.second);
    if (second != cycle.sim_seconds_last) {
      cycle.sim_seconds_unchanged = 0;
    } else if (++cycle.sim_seconds_unchanged >= 10000) {
      cycle.sim_seconds_unchanged = 10;
    }
    cycle.sim_seconds_last = second;
    advancing = cycle.sim_seconds_unchanged < 5;
  });
  return advancing;
}

void update_Hold_Checks(Fmc& fmc) {
  run_periodic(fmc, "update_Hold_Checks", [&] {
    auto& link = fmc.core.link;
    auto& holds = fmc.lateral.hold_table;
    const auto& in = link.incoming;
    const int n = hold_count(fmc);

    if (in.change.hold_status == fmlink::hold_exited) {
      int left = -1;
      for (int i = 0; i < n; ++i) {
        holds[i].active = runtime::kFalse16;
        holds[i].exit_armed = runtime::kFalse16;
        if (from_bool16(holds[i].exit_pending)) {
          left = i;
          break;
        }
      }
      if (left >= 0) {
        if (is_hold_page(page_id(fmc))) page_id(fmc) = page::kLegsFirst;
        delete_hold_slot(fmc, left);
        send(fmc, fmlink::change::hold_status, fmlink::hold_none);
      }
    }

    const std::int32_t current = in.fltplan.cur_hold;
    if (current != kNoHold) {
      const bool reported = in.change.hold_status == fmlink::hold_captured || in.change.hold_status == fmlink::hold_exit_seen;
      // A hold index the records do not have ends the routine.
      if (reported && (current < 0 || current >= kHoldSlots)) return;
      if (in.change.hold_status == fmlink::hold_captured) {
        holds[current].active = kTrue16;
      } else if (in.change.hold_status == fmlink::hold_exit_seen) {
        holds[current].exit_armed = kTrue16;
        holds[current].exit_pending = kTrue16;
        send(fmc, fmlink::change::hold_status, fmlink::hold_exit_armed);
      }
    }

    auto& cycle = fmc.core.cycle;
    const std::int16_t active = fmc.route.flight_plan.current_point;
    if (active == 1 && !cycle.hold_picked_at_start) {
      // Every executed match is sent; the last one stays. A hold never executed has no pattern.
      for (int i = 0; i < n; ++i) {
        if (holds[i].route_index != active || !from_bool16(holds[i].executed)) continue;
        send(fmc, fmlink::fltplan::cur_hold, i);
        send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
        cycle.hold_picked_at_start = true;
      }
    }
  });
}

void update_CurrentPoint_Change(Fmc& fmc) {
  run_periodic(fmc, "update_CurrentPoint_Change", [&] {
    auto& link = fmc.core.link;
    auto& fd = fmc.perf.flight_data;
    const auto& sim = link.sim_state;
    const auto& plan = fmc.route.flight_plan;
    // Without an entered cruise altitude every aircraft would count as at cruise, and the
    // flag is never cleared: it waits for the altitude, as the block writer does.
    if (!link.cruise_reached && from_bool16(fmc.perf.entry_flags.crz_altitude_entered) &&
        sim.altitude >= static_cast<float>(fd.crz_altitude) - 250.0f)
      link.cruise_reached = true;

    auto& cycle = fmc.core.cycle;
    const std::int32_t gauge_before = cycle.gauge_point_seen;
    const std::int32_t gauge_now = link.incoming.change.current_point;
    cycle.gauge_point_seen = gauge_now;

    const std::int16_t active = plan.current_point;
    const std::int16_t passed = cycle.tick_start_point;
    if (active == passed) return;
    if (active < 0 || active >= kPlanPoints || passed < 0 || passed >= kPlanPoints) return;

    // A passage is the gauge module sequencing a point of the route: its active point moved on
    // by one since the last tick, from a point that holds an ident. The active point that the
    // link-up or the FMC itself sets is none.
    const bool sequenced = !cycle.point_set_by_fmc && gauge_before == passed && gauge_now == active &&
                           active == passed + 1 && passed >= 1 && passed <= plan.dest_index &&
                           !plan.ident[passed].trimmed().empty();
    if (sequenced) {
      auto& record = fmc.lateral.progress_record;
      record.from_ident = plan.ident[passed];
      record.from_altitude = runtime::to_int32(sim.altitude);
      record.from_time = static_cast<float>(sim.hour * 100 + sim.minute);
      record.from_fuel = sim.fuel_weight;
    }

    if (!link.cruise_reached) {
      update_climb_target_altitude(fmc, active, true);
    } else {
      update_descent_target_altitude(fmc, active, true);
      fd.descent_status = 3;
      fmc.perf.des_mod_copy.status = 3;
    }
    send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
    send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
  });
}

void update_Climb_Profile(Fmc& fmc) {
  run_periodic(fmc, "update_Climb_Profile", [&] {
    auto& cycle = fmc.core.cycle;
    if (--cycle.climb_profile_wait > 0) return;
    cycle.climb_profile_wait = kClimbProfileSeconds;
    const auto& link = fmc.core.link;
    const auto& sim = link.sim_state;
    const FlightPlanRecord& plan = fmc.route.flight_plan;
    const auto& fd = fmc.perf.flight_data;
    const bool climbing = !link.cruise_reached && sim.altitude < static_cast<float>(fd.crz_altitude) &&
                          sim.altitude > static_cast<float>(plan.origin.elevation) + kAirborneAbove && sim.ground_speed > kAirborneSpeed;
    if (!climbing || !from_bool16(fd.route_entered) || !from_bool16(fmc.perf.entry_flags.crz_altitude_entered) ||
        !from_bool16(fmc.perf.entry_flags.route_executed) || plan.current_point < 1)
      return;
    if (refresh_profile_in_flight(fmc)) fmc.core.link.flight_plan_exported = false;  // sent by the next tick
  });
}

void update_Calc_Optimum_and_Trip_Altitude(Fmc& fmc) {
  run_periodic(fmc, "update_Calc_Optimum_and_Trip_Altitude", [&] {
    auto& fd = fmc.perf.flight_data;
    auto& flags = fmc.perf.entry_flags;
    if (fd.crzmach != 0 && from_bool16(flags.gw_entered)) {
      float weight = fd.gw;  // the routine normalises its argument
      fd.opt_altitude = optimum_altitude(fmc, weight);
      cruise_altitude_penalty(fmc);
    }
    if (from_bool16(flags.gw_entered) && from_bool16(fd.route_entered)) {
      float distance = fmc.route.flight_plan.total_distance;
      float weight_lbs = fd.gw * 1000.0f;
      fd.trip_altitude = trip_altitude(fmc, distance, weight_lbs);
      flags.trip_altitude_valid = kTrue16;
    }
  });
}

void update_find_if_hold(Fmc& fmc) {
  run_periodic(fmc, "update_find_if_hold", [&] {
    auto& link = fmc.core.link;
    const auto& in = link.incoming;
    if (in.change.hold_status != fmlink::hold_none) return;
    const auto& plan = fmc.route.flight_plan;
    const std::int16_t active = plan.current_point;
    if (active < 0 || active >= kPlanPoints) return;
    // Only an executed hold has a pattern the gauge module can fly.
    const int hold = first_executed_hold(fmc, plan.ident[active].trimmed());
    if (hold >= 0) {
      if (in.fltplan.cur_hold == hold) return;
      send(fmc, fmlink::fltplan::cur_hold, hold);
      send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
      return;
    }
    if (in.fltplan.cur_hold != kNoHold) {
      send(fmc, fmlink::fltplan::cur_hold, kNoHold);
      send(fmc, fmlink::change::fltplan_change, fmlink::kChangedByFmc);
    }
  });
}

void update_FMC_Message(Fmc& fmc) {
  send(fmc, fmlink::change::fmc_message, msg_light_rule(fmc.core.pages.scratchpad) ? 1 : 0);
}

void update_Gross_Weight(Fmc& fmc) {
  // Traps its faults too: a weight past any aircraft's must not stop the cycle.
  run_periodic(fmc, "update_Gross_Weight", [&] {
    auto& fd = fmc.perf.flight_data;
    auto& cycle = fmc.core.cycle;
    auto& link = fmc.core.link;
    if (!from_bool16(fmc.perf.entry_flags.zfw_entered)) return;
    fd.gw = link.sim_state.fuel_weight + fd.zfw;
    if (std::fabs(fd.gw - cycle.last_exported_gw) <= 0.1f) return;
    send(fmc, fmlink::perf::gw, runtime::to_int32(static_cast<double>(fd.gw) * 1000.0));
    send(fmc, fmlink::change::perf_change, fmlink::kChangedByFmc);
    cycle.last_exported_gw = fd.gw;
  });
}

void update_check_lighting(Fmc& fmc) {
  run_periodic(fmc, "update_check_lighting", [&] {
    if (fmc.core.cycle.popup_resend_pending) return;
    auto& config = fmc.core.config;
    const auto& sim = fmc.core.link.sim_state;
    std::int16_t mode = config.lighting_mode;
    bool changed = false;

    if (!config.lighting_override) mode = mode_for_panel_lights(mode, fmc.core.link.incoming.panel.lts, changed);

    const std::int16_t day = runtime::narrow_int16(sim.day);
    const float lat = sim.lat;
    const float lon = sim.lon;
    float set = sunrise_sunset_utc(day, lat, lon, 0, false);
    if (set >= 24) set -= 24;
    float rise = sunrise_sunset_utc(day, lat, lon, 0, true) + 0.3333333f;  // 20 minutes after sunrise
    if (rise >= 24) rise -= 24;
    const float now = static_cast<float>(sim.hour) + static_cast<float>(sim.minute) / 60.0f;

    if (set == -2 && mode != 0) {  // the sun never sets
      mode = 0;
      config.night_applied = false;
      config.day_applied = true;
      changed = true;
    }
    if (set != rise) {
      if (mode == 0) {
        const bool night = set < rise ? (set <= now && now < rise) : ((0 <= now && now < rise) || (set <= now && now <= 24));
        if (night && !config.night_applied) {
          mode = 3;
          config.night_applied = true;
          config.day_applied = false;
          changed = true;
        }
      }
      if (mode != 0) {
        const bool daytime = set < rise ? ((0 <= now && now < set) || (rise <= now && now <= 24)) : (rise < now && now < set);
        if (daytime && !config.day_applied) {
          mode = 0;
          config.night_applied = false;
          config.day_applied = true;
          changed = true;
        }
      }
    }

    if (changed && mode != config.lighting_mode) {
      fmc.core.screen.face_drawn = false;
      config.lighting_mode = mode;
      shell::reload_lighting_surfaces(fmc);
      update_screen(fmc, true);
    }
  });
}

}  // namespace lunavex
