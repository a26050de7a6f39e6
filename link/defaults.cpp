/*
 * Fills each block with its initial or zero contents. Most writers assign a value-initialised
 * block first and then set the members that are not zero, so nothing of the old block survives.
 * The flight plan is the exception: both of its writers go through clear_flight_plan, which
 * carries some old bytes over.
 */
#include "link/defaults.h"

#include <array>

#include "link/protocol.h"

namespace fmlink {
namespace {

// Clears the flight-plan block the gauge's way: zeros, identifiers blank, `direct` kept.
void clear_flight_plan(FM_Flight_Plan& b) {
  // The copy has to be taken before the reset, which wipes the bytes that are put back below.
  const FM_Flight_Plan before = b;
  b = FM_Flight_Plan{};
  auto keep_ident = [](BlockIdent& now, const BlockIdent& old) {
    // Restores all the old bytes, then blanks only the first two: "EGLL" becomes a space, a zero
    // byte and the old "LL".
    now = old;
    set_gauge_blank(now);
  };
  keep_ident(b.dept_id, before.dept_id);
  keep_ident(b.dest_id, before.dest_id);
  for (int i = 0; i < 99; ++i) {
    keep_ident(b.wpt[i].ident, before.wpt[i].ident);
    b.wpt[i].direct = before.wpt[i].direct;
  }
  for (int i = 0; i < 2; ++i) keep_ident(b.rwy[i].ident, before.rwy[i].ident);
  keep_ident(b.fix_ident, before.fix_ident);
  // Set here rather than in a caller, so that the initial and the zero contents both carry it.
  b.cur_hold = kNoHold;
}

}  // namespace

void set_gauge_blank(BlockIdent& ident) {
  ident.bytes[0] = ' ';
  ident.bytes[1] = '\0';
}

void write_initial_contents(FM_Flight_Plan& b) {
  clear_flight_plan(b);
  // Must follow the clearing, which resets this word and the fix lines to zero.
  b.current_point = 1;
  for (int i = 0; i < 3; ++i) {
    b.fix_distance[i] = kNoFixLine;
    b.fix_radial[i] = kNoFixLine;
  }
}

void write_initial_contents(FM_Panel& b) {
  b = FM_Panel{};
  b.lnav = kModeNotAvailable;
  b.vnav = kModeNotAvailable;
  b.n1_1 = b.n1_2 = 90.9f;
  b.Man_n1_1 = b.Man_n1_2 = 95.0f;
  b.max_ga_1 = b.max_ga_2 = 95.0f;
  b.v2_plus_20 = 181;
  b.cdu_power_1 = b.cdu_power_2 = 1;
}

void write_initial_contents(FM_Performance& b) {
  b = FM_Performance{};
  b.clbspd = 270;
  b.clbmach = 0.76f;
  b.crzspd = 335;
  b.crzmach = 0.78f;
  b.desspd = 270;
  b.desmach = 0.77f;
  b.clbtype = 1;
  b.tr_alt = 1500;
  b.eng_rating = 24;
  b.tgt_altitude = 10000.0f;
  b.mcp_altitude = 10000.0f;
  b.gw = 120000;
  b.crz_altitude = 29000.0f;
  b.sel = kNoAssumedTemperature;
  b.step_altitude = kNoStepAltitude;
}

void write_initial_contents(FM_Change& b) {
  b = FM_Change{};
  // The zero contents leave these three words at 0 instead.
  b.fltplan_change = b.panel_change = b.perf_change = kChangeAcknowledged;
  b.current_point = 1;
  b.spd_alt_rest = 250100;
}

void write_initial_contents(FM_FS2K& b) { b = FM_FS2K{}; }
void write_initial_contents(FM_Autopilot& b) { b = FM_Autopilot{}; }

void write_zero_contents(FM_Flight_Plan& b) { clear_flight_plan(b); }

void write_zero_contents(FM_Panel& b) {
  b = FM_Panel{};
  b.lnav = kModeNotAvailable;
  b.vnav = kModeNotAvailable;
}

void write_zero_contents(FM_Performance& b) { b = FM_Performance{}; }
void write_zero_contents(FM_Change& b) { b = FM_Change{}; }
void write_zero_contents(FM_FS2K& b) { b = FM_FS2K{}; }
void write_zero_contents(FM_Autopilot& b) { b = FM_Autopilot{}; }

}  // namespace fmlink
