#pragma once
// The six shared blocks between the FMC program and the gauge module, byte for byte. Every
// field is a 4-byte little-endian word (i32 or f32) or a fixed text of single-byte
// characters, so every field is naturally aligned and the records need no packing; the
// asserts below hold the offsets. Both deliverables use these layouts and no others.

#include <cstddef>
#include <cstdint>

#include "runtime/fixed_text.h"

namespace fmlink {

// An identifier field: the text, then zero bytes up to the width.
using BlockIdent = runtime::ZeroText<8>;

struct PlanWaypoint {  // 52 bytes
  BlockIdent ident;
  float lat;
  float lon;
  std::int32_t type_code;    // 0 VOR, 1 intersection, 2 NDB, 3 runway
  float eta;                 // hours x 100 + minutes
  std::int32_t restriction;  // 1 "A", 2 "B", 3 "T", 4 "M", 0 none
  std::int32_t alt_1;        // feet, as the route holds it
  std::int32_t alt_2;
  std::int32_t phase;        // 1 climb, 2 cruise, 3 descent
  float speed;               // knots
  std::int32_t frequency;    // MHz x 100, 0 when none
  std::int32_t direct;       // 1 at the point made active by a direct-to
};

struct PlanRunway {  // 32 bytes
  BlockIdent ident;
  float lat;
  float lon;
  float opposite_lat;  // the same runway's other end
  float opposite_lon;
  float heading;
  float opposite_heading;
};

struct PlanHold {  // 160 bytes, 40 slots
  float fix_lat;
  float fix_lon;
  float corner[6];  // three latitude/longitude pairs of the pattern
  float inbound_course;
  std::int32_t turn_dir;  // 0 right, 1 left
  std::int32_t speed;     // knots
  float entry_count;      // the entry path has this many points plus one
  float entry_lat[6];
  float entry_lon[6];
  float unused_24;
  float extra_lat[3];
  float extra_lon[3];
  float unused_31[9];
};

struct FM_Flight_Plan {  // 6156 bytes; atom QZRM737FMC
  BlockIdent dept_id;
  float dept_lat;
  float dept_lon;
  std::int32_t dept_alt;  // origin elevation, feet
  BlockIdent dest_id;
  float dest_lat;
  float dest_lon;
  std::int32_t dest_alt;
  float dest_eta;
  std::int32_t num_wpt;        // index of the last route point (the destination)
  std::int32_t current_point;  // active route point
  PlanWaypoint wpt[99];
  PlanRunway rwy[2];  // departure, arrival
  float vpt[10];      // [0],[1] top of climb, [2],[3] top of descent; the rest the gauge's
  std::int32_t num_hold_pt;
  std::int32_t cur_hold;  // 99 = none
  PlanHold hold_pt[5];
  // The FIX INFO reference fix.
  BlockIdent fix_ident;
  float fix_lat;
  float fix_lon;
  std::int32_t fix_count;  // radial/distance lines in use, 0 to 3
  float fix_distance[3];   // 99999.0 when not in use
  float fix_radial[3];
};

struct FM_Panel {  // 108 bytes; atom QZRM737PANEL
  std::int32_t lnav;  // -1 not available, 0 available, 1 engaged
  std::int32_t vnav;
  std::int32_t nav1;
  std::int32_t nav2;
  std::int32_t v1;
  std::int32_t vr;
  std::int32_t v2;
  std::int32_t lts;  // CDU lighting 0 to 3
  float n1_1;
  float n1_2;
  float Man_n1_1;
  float Man_n1_2;
  std::int32_t eng_display;
  float max_ga_1;
  float max_ga_2;
  std::int32_t MapCtrMode;
  std::int32_t MapCtrPoint;
  std::int32_t N1_hold;
  std::int32_t lvl_change;
  std::int32_t fmc_visible;  // pop-up window state
  std::int32_t vref;
  std::int32_t toga;  // 0, 1 take-off, 2 go-around
  std::int32_t v2_plus_20;
  std::int32_t cdu_power_1;
  std::int32_t cdu_power_2;
  std::int32_t vref_flap;
  std::int32_t descent_warning;
};

struct FM_Performance {  // 120 bytes; atom QZRM737PERF
  std::int32_t clbspd;
  float clbmach;
  std::int32_t crzspd;
  float crzmach;
  std::int32_t desspd;
  float desmach;
  std::int32_t clbtype;
  std::int32_t tr_alt;
  std::int32_t eng_rating;
  std::int32_t destype;
  std::int32_t vnav_mode;
  std::int32_t holding;
  float tgt_altitude;
  float mcp_altitude;
  std::int32_t gw;  // pounds
  float crz_altitude;
  std::int32_t oat;
  std::int32_t sel;  // 999 = none
  std::int32_t alt_hold;
  std::int32_t spd_hold;
  std::int32_t mach_hold;
  std::int32_t hdg_hold;
  std::int32_t alt_var;
  std::int32_t vvi_var;
  std::int32_t spd_var;
  float mach_var;
  float hdg_var;
  std::int32_t descent_pt;
  std::int32_t step_trigger;
  std::int32_t step_altitude;  // 99999 = none
};

struct FM_Change {  // 472 bytes; atom QZRM737CHNG
  std::int32_t fltplan_change;
  std::int32_t panel_change;
  std::int32_t perf_change;
  std::int32_t current_point;  // 7777 = route cleared
  std::int32_t route_status;
  std::int32_t climb_status;
  std::int32_t cruise_status;
  std::int32_t descent_status;
  std::int32_t hold_status;
  float eta[99];
  std::int32_t fmc_message;
  std::int32_t crs;  // whole degrees magnetic, the active leg's course
  float crs_deviation;
  std::int32_t gld_altitude;  // whole feet above (+) or below the descent path
  std::int32_t fix_type;
  std::int32_t vnav_state;
  float FltDir_Vertical;
  std::int32_t FltDir_Mode;
  std::int32_t descent_capture;
  std::int32_t spd_alt_rest;  // speed x 1000 + altitude / 100
};

struct FM_FS2K {  // 96 bytes; atom QZRM737FS2K; written by the gauge only
  float mag_var;
  float altitude;
  float ground_elevation;
  float ias;
  float tas;
  float ground_speed;
  float mach;
  float lat;
  float lon;
  float fuel_percent;
  float fuel_weight;  // thousands of pounds
  float true_heading;
  float mag_heading;
  std::int32_t hour;
  std::int32_t minute;
  std::int32_t second;
  float height_agl;
  float vertical_speed;
  float wind_speed;
  float wind_direction;
  float pitch;
  float total_fuel_flow;
  std::int32_t day;
  float tat;
};

struct FM_Autopilot {  // 24 bytes; atom QZRM737AUTOPILOT; the gauge module's own
  std::int32_t ap_engaged;
  std::int32_t unused_4;
  std::int32_t target_altitude;
  std::int32_t target_vs;
  std::int32_t vertical_mode;
  std::int32_t unused_20;
};

static_assert(sizeof(float) == 4);
static_assert(sizeof(BlockIdent) == 8);

static_assert(sizeof(PlanWaypoint) == 52);
static_assert(offsetof(PlanWaypoint, lat) == 8);
static_assert(offsetof(PlanWaypoint, type_code) == 16);
static_assert(offsetof(PlanWaypoint, eta) == 20);
static_assert(offsetof(PlanWaypoint, restriction) == 24);
static_assert(offsetof(PlanWaypoint, alt_1) == 28);
static_assert(offsetof(PlanWaypoint, alt_2) == 32);
static_assert(offsetof(PlanWaypoint, phase) == 36);
static_assert(offsetof(PlanWaypoint, speed) == 40);
static_assert(offsetof(PlanWaypoint, frequency) == 44);
static_assert(offsetof(PlanWaypoint, direct) == 48);

static_assert(sizeof(PlanRunway) == 32);
static_assert(offsetof(PlanRunway, lat) == 8);
static_assert(offsetof(PlanRunway, opposite_lat) == 16);
static_assert(offsetof(PlanRunway, heading) == 24);
static_assert(offsetof(PlanRunway, opposite_heading) == 28);

static_assert(sizeof(PlanHold) == 160);
static_assert(offsetof(PlanHold, inbound_course) == 8 * 4);
static_assert(offsetof(PlanHold, turn_dir) == 9 * 4);
static_assert(offsetof(PlanHold, speed) == 10 * 4);
static_assert(offsetof(PlanHold, entry_count) == 11 * 4);
static_assert(offsetof(PlanHold, entry_lat) == 12 * 4);
static_assert(offsetof(PlanHold, entry_lon) == 18 * 4);
static_assert(offsetof(PlanHold, extra_lat) == 25 * 4);
static_assert(offsetof(PlanHold, extra_lon) == 28 * 4);

static_assert(sizeof(FM_Flight_Plan) == 6156);
static_assert(offsetof(FM_Flight_Plan, dept_lat) == 8);
static_assert(offsetof(FM_Flight_Plan, dept_lon) == 12);
static_assert(offsetof(FM_Flight_Plan, dept_alt) == 16);
static_assert(offsetof(FM_Flight_Plan, dest_id) == 20);
static_assert(offsetof(FM_Flight_Plan, dest_lat) == 28);
static_assert(offsetof(FM_Flight_Plan, dest_lon) == 32);
static_assert(offsetof(FM_Flight_Plan, dest_alt) == 36);
static_assert(offsetof(FM_Flight_Plan, dest_eta) == 40);
static_assert(offsetof(FM_Flight_Plan, num_wpt) == 44);
static_assert(offsetof(FM_Flight_Plan, current_point) == 48);
static_assert(offsetof(FM_Flight_Plan, wpt) == 52);
static_assert(offsetof(FM_Flight_Plan, rwy) == 5200);
static_assert(offsetof(FM_Flight_Plan, vpt) == 5264);
static_assert(offsetof(FM_Flight_Plan, num_hold_pt) == 5304);
static_assert(offsetof(FM_Flight_Plan, cur_hold) == 5308);
static_assert(offsetof(FM_Flight_Plan, hold_pt) == 5312);
static_assert(offsetof(FM_Flight_Plan, fix_ident) == 6112);
static_assert(offsetof(FM_Flight_Plan, fix_lat) == 6120);
static_assert(offsetof(FM_Flight_Plan, fix_lon) == 6124);
static_assert(offsetof(FM_Flight_Plan, fix_count) == 6128);
static_assert(offsetof(FM_Flight_Plan, fix_distance) == 6132);
static_assert(offsetof(FM_Flight_Plan, fix_radial) == 6144);

static_assert(sizeof(FM_Panel) == 108);
static_assert(offsetof(FM_Panel, v1) == 16);
static_assert(offsetof(FM_Panel, lts) == 28);
static_assert(offsetof(FM_Panel, n1_1) == 32);
static_assert(offsetof(FM_Panel, Man_n1_1) == 40);
static_assert(offsetof(FM_Panel, eng_display) == 48);
static_assert(offsetof(FM_Panel, max_ga_1) == 52);
static_assert(offsetof(FM_Panel, MapCtrMode) == 60);
static_assert(offsetof(FM_Panel, MapCtrPoint) == 64);
static_assert(offsetof(FM_Panel, N1_hold) == 68);
static_assert(offsetof(FM_Panel, lvl_change) == 72);
static_assert(offsetof(FM_Panel, fmc_visible) == 76);
static_assert(offsetof(FM_Panel, vref) == 80);
static_assert(offsetof(FM_Panel, toga) == 84);
static_assert(offsetof(FM_Panel, v2_plus_20) == 88);
static_assert(offsetof(FM_Panel, cdu_power_1) == 92);
static_assert(offsetof(FM_Panel, cdu_power_2) == 96);
static_assert(offsetof(FM_Panel, vref_flap) == 100);
static_assert(offsetof(FM_Panel, descent_warning) == 104);

static_assert(sizeof(FM_Performance) == 120);
static_assert(offsetof(FM_Performance, clbtype) == 24);
static_assert(offsetof(FM_Performance, tr_alt) == 28);
static_assert(offsetof(FM_Performance, eng_rating) == 32);
static_assert(offsetof(FM_Performance, destype) == 36);
static_assert(offsetof(FM_Performance, vnav_mode) == 40);
static_assert(offsetof(FM_Performance, holding) == 44);
static_assert(offsetof(FM_Performance, tgt_altitude) == 48);
static_assert(offsetof(FM_Performance, mcp_altitude) == 52);
static_assert(offsetof(FM_Performance, gw) == 56);
static_assert(offsetof(FM_Performance, crz_altitude) == 60);
static_assert(offsetof(FM_Performance, oat) == 64);
static_assert(offsetof(FM_Performance, sel) == 68);
static_assert(offsetof(FM_Performance, alt_hold) == 72);
static_assert(offsetof(FM_Performance, alt_var) == 88);
static_assert(offsetof(FM_Performance, spd_var) == 96);
static_assert(offsetof(FM_Performance, mach_var) == 100);
static_assert(offsetof(FM_Performance, hdg_var) == 104);
static_assert(offsetof(FM_Performance, descent_pt) == 108);
static_assert(offsetof(FM_Performance, step_trigger) == 112);
static_assert(offsetof(FM_Performance, step_altitude) == 116);

static_assert(sizeof(FM_Change) == 472);
static_assert(offsetof(FM_Change, current_point) == 12);
static_assert(offsetof(FM_Change, route_status) == 16);
static_assert(offsetof(FM_Change, hold_status) == 32);
static_assert(offsetof(FM_Change, eta) == 36);
static_assert(offsetof(FM_Change, fmc_message) == 432);
static_assert(offsetof(FM_Change, crs) == 436);
static_assert(offsetof(FM_Change, crs_deviation) == 440);
static_assert(offsetof(FM_Change, gld_altitude) == 444);
static_assert(offsetof(FM_Change, fix_type) == 448);
static_assert(offsetof(FM_Change, vnav_state) == 452);
static_assert(offsetof(FM_Change, FltDir_Vertical) == 456);
static_assert(offsetof(FM_Change, FltDir_Mode) == 460);
static_assert(offsetof(FM_Change, descent_capture) == 464);
static_assert(offsetof(FM_Change, spd_alt_rest) == 468);

static_assert(sizeof(FM_FS2K) == 96);
static_assert(offsetof(FM_FS2K, fuel_weight) == 40);
static_assert(offsetof(FM_FS2K, hour) == 52);
static_assert(offsetof(FM_FS2K, second) == 60);
static_assert(offsetof(FM_FS2K, height_agl) == 64);
static_assert(offsetof(FM_FS2K, total_fuel_flow) == 84);
static_assert(offsetof(FM_FS2K, day) == 88);
static_assert(offsetof(FM_FS2K, tat) == 92);

static_assert(sizeof(FM_Autopilot) == 24);
static_assert(offsetof(FM_Autopilot, target_altitude) == 8);
static_assert(offsetof(FM_Autopilot, target_vs) == 12);
static_assert(offsetof(FM_Autopilot, vertical_mode) == 16);

}  // namespace fmlink
