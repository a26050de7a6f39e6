/*
 * Holds the flight's initialisation and performance values in one place, where the speed and
 * altitude functions read their inputs and store their results, and fixes at compile time how
 * those values are laid out in a saved plan. A value and the flag that says whether it counts are
 * separate members, so code that sets one has to set the other, and a reader checks the flag
 * before it uses the number. The image list turns the record into a byte layout: a member's offset
 * is the sum of the sizes listed before it. The assertions at the end pin those offsets, so a
 * member added, moved or resized stops the build until struct, list and numbers agree again.
 */
#pragma once
// The initialisation and performance data of the FMC (FlightDataRecord) and the flags that say
// which of its values were entered (EntryFlags). In memory their members sit at their natural
// alignment; in a saved plan they are written as their images (FlightDataImage, and EntryFlags
// as it stands: 16-bit words only), little-endian, no gaps, texts as fixed single-byte fields.
// Weights are thousands of pounds, altitudes feet, speeds knots, temperatures Celsius unless a
// field says otherwise. The member initialisers are the start-up values that are constants;
// the start-up procedure fills in the rest (position, transition altitude, ECON targets).

#include <cstddef>
#include <cstdint>

#include "runtime/fixed_text.h"
#include "runtime/record_image.h"

namespace lunavex {

using runtime::Bool16;
using runtime::kFalse16;
using runtime::kTrue16;

// One speed/Mach pair of the reserved PERF LIMITS slots.
struct SpeedMachPair {
  // Two bytes here and four for the Mach make 6 in the image, but the compiler pads after this
  // member to align the float, so the pair takes 8 in memory.
  std::int16_t speed = 0;
  float mach = 0;
};

}  // namespace lunavex

// A pair takes 6 bytes in the image.
template <>
struct runtime::ImageOf<lunavex::SpeedMachPair> {
  using type = runtime::RecordImage<&lunavex::SpeedMachPair::speed, &lunavex::SpeedMachPair::mach>;
};

namespace lunavex {

// Memory and image differ in their offsets, so the record cannot be copied byte for byte into a
// plan. In the image `clbmach` sits at 686, which is not a multiple of 4 and so no place for an
// aligned float. A new member needs an entry in FlightDataImage as well, or it is not part of the
// image.
struct FlightDataRecord {
  Bool16 panel_active = kFalse16;        // the gauge module's blocks are linked
  runtime::FixedText<256> status_text;   // link status, never shown
  float last_pos_lat = 0;                // aircraft position at start-up (LAST POS)
  float last_pos_lon = 0;
  // The MAX RATE and MAX ANGLE climb modes compare this with the configured weights, and only
  // after `gw_entered` is found set, so the starting 0 is not taken for a light aircraft.
  float gw = 0;                          // gross weight
  float crz_cg = 15.1f;                  // cruise centre of gravity, % MAC
  float zfw = 0;                         // zero-fuel weight
  float reserves = 0;                    // reserve fuel
  // Signed, so a damaged plan can bring in a negative value; `compute_econ_speeds` then returns
  // before it takes a logarithm. With the starting 80, 80 / 20 + 1 = 5 and ln 5 = 1.609, which
  // gives an ECON descent of 40.918 * 1.609 + 233.17, cut to 299 kt.
  std::int16_t cost_index = 80;
  // Needs 32 bits: 37000 ft is beyond the 32767 of a signed 16-bit word. The 0 here does not
  // itself mean "not entered"; `crz_altitude_entered` does, and while it is False the ECON cruise
  // is worked out for 26000 ft instead.
  std::int32_t crz_altitude = 0;
  // Starts at the ceiling that `trip_altitude` applies to its results. `trip_altitude_valid`
  // starts False, which tells this start-up value from a computed one.
  std::int32_t trip_altitude = 37000;    // TRIP (PERF INIT) / MAX (CRZ) altitude
  // North and calm are both 0, so only `crz_wind_dir_entered` and `crz_wind_speed_entered` can
  // tell a real entry from an empty field.
  std::int16_t crz_wind_dir = 0;         // degrees 0..359
  std::int16_t crz_wind_speed = 0;       // kt 0..999
  std::int16_t tc_oat = 0;               // OAT at top of climb, Fahrenheit
  std::int32_t trans_alt = 0;            // transition altitude; start-up sets it from the configuration
  float ref_airport_lat = 0;
  float ref_airport_lon = 0;
  runtime::FixedText<4> ref_airport;     // ICAO ident
  runtime::FixedText<256> gate;          // "ANY GATE" or a gate position's name
  float gate_lat = 0;
  float gate_lon = 0;
  float gate_heading = 0;
  // The sense is inverted against the other flags of this record, which start False. Clearing the
  // record to zeros instead of using the initialisers would therefore arm the gate jump.
  Bool16 gate_not_chosen = kTrue16;      // no position of the gate list held; False arms the gate jump
  std::int16_t oat = 0;                  // take-off OAT
  std::int16_t oat_f = 0;                // the same in Fahrenheit
  std::int16_t sel = 0;                  // assumed temperature
  std::int16_t sel_f = 0;
  float to_n1 = 0;                       // take-off N1 %, engine 1
  float to_n1_2 = 0;                     // engine 2
  std::int16_t v1 = 0;
  std::int16_t vr = 0;
  std::int16_t v2 = 0;
  // These are separate members from `v1`, `vr` and `v2`, and both sets are in the image, so the
  // looked-up speeds and the speeds in use can differ and both come back with a saved plan.
  std::int16_t v1_calc = 0;              // speeds of the last take-off table look-up
  std::int16_t vr_calc = 0;
  std::int16_t v2_calc = 0;
  // From here to `des_max_mach` come six speed and Mach pairs, minimum then maximum, for climb,
  // cruise and descent. The ECON and long-range functions do not read them: they hold a cruise
  // speed against `max_speed_line`, so a changed `crz_max_spd` leaves their results as they are.
  std::int16_t clb_min_spd = 210;        // PERF LIMITS
  float clb_min_mach = 0.40f;
  std::int16_t crz_min_spd = 220;
  float crz_min_mach = 0.65f;
  std::int16_t des_min_spd = 210;
  float des_min_mach = 0.40f;
  std::int16_t clb_max_spd = 340;
  float clb_max_mach = 0.82f;
  std::int16_t crz_max_spd = 340;
  float crz_max_mach = 0.82f;
  std::int16_t des_max_spd = 320;
  float des_max_mach = 0.78f;
  // The slots must stay even though they are reserved: their 6 * 6 = 36 bytes keep `clbspd` and
  // what follows at their places in a saved plan.
  SpeedMachPair reserved_spd_mach[6];
  // Written by `update_climb_speed` when it commits, together with `clbmach`. In mode 3, or while
  // the cost index or gross weight that the mode needs is not entered, the old pair is kept and
  // exported again.
  std::int16_t clbspd = 0;               // active climb target speed and Mach
  float clbmach = 0;
  // For ECON this is converted from `crzmach` at the cruise altitude, so the two must be stored
  // together. Cost index 80 at 35000 ft gives Mach 0.7078 + 80 * 0.07865 / 200 = 0.73926, which
  // converts to 249 kt. With `crz_spd_mode` 1 `compute_econ_speeds` leaves both alone.
  std::int16_t crzspd = 0;               // active cruise target; start-up sets the ECON values
  // Also an input of `optimum_altitude`, which interpolates between a line for Mach 0.74 and one
  // for 0.78, so it must be set before that call; 0 would extrapolate far outside the two lines.
  // At 140 thousand pounds, 0.78 gives 30200 ft and 0.76 gives 30600 ft.
  float crzmach = 0;
  // Unlike the cruise speed this is cut to whole knots, not rounded, and it comes from its own
  // formula and not from `desmach`. Cost index 200 gives 331.29, stored as 331.
  std::int16_t desspd = 0;               // active descent target; start-up sets the ECON values
  float desmach = 0;
  std::int16_t flt_no = 0;               // 0..9999
  Bool16 route_entered = kFalse16;       // the flight plan holds a route point
  // Starts at -1 because 0 is none of the listed states; a record filled with zeros would hold a
  // status that has no meaning here.
  std::int16_t route_status = -1;        // -1 no route, 1 active, 2 modified
  std::int16_t reserved_route = 0;
  runtime::FixedText<256> co_route;      // company route name
  std::int16_t takeoff_elev_offset = 0;  // feet added to the origin elevation for the take-off tables
  std::int16_t reserved_proc[3] = {0, 0, 0};
  std::int16_t star_state = 0;           // 0 none, 1 selected, 2 active
  std::int16_t star_trans_state = 0;
  std::int16_t star_index = 0;
  std::int16_t star_trans_index = 0;
  runtime::FixedText<28> star_name;
  // Five bytes, an odd length, so in the image the words that follow start at odd offsets until
  // `arr_rwy`, also five bytes, makes them even again. `sid_trans` and `dep_rwy` do the same
  // further down.
  runtime::FixedText<5> star_trans;
  std::int16_t arr_rwy_state = 0;
  std::int16_t arr_rwy_index = 0;
  runtime::FixedText<5> arr_rwy;
  std::int16_t sid_state = 0;
  std::int16_t sid_trans_state = 0;
  std::int16_t sid_index = 0;
  std::int16_t sid_trans_index = 0;
  runtime::FixedText<28> sid_name;
  runtime::FixedText<5> sid_trans;
  std::int16_t dep_rwy_state = 0;
  std::int16_t dep_rwy_index = 0;
  runtime::FixedText<5> dep_rwy;
  std::int16_t legs_step_index = 0;      // LEGS step (map centre) index
  Bool16 perf_init_complete = kFalse16;
  Bool16 pos_init_complete = kFalse16;
  std::int16_t reserved_init[2] = {0, 0};
  std::int16_t reserved_clear = 0;
  std::int16_t spare_spd_rest_spd = 250;
  std::int32_t spare_spd_rest_alt = 10000;
  float rwy_ext = 0;                     // runway extension on ARRIVALS, NM
  // `optimum_altitude` returns its result and sets `opt_altitude_valid`, but does not write this
  // member; the caller stores it. That has to happen before `cruise_altitude_penalty`, which reads
  // it from here.
  std::int32_t opt_altitude = 0;
  std::int16_t spare_20 = 20;
  // `turbulence_n1` yields this from altitude and gross weight: at 35000 ft and 140 thousand
  // pounds x is about 6.70, and the top band's curve gives 95.36.
  float turb_n1 = 0;                     // turbulence N1 of the CRZ page, %
  // Computed from `opt_altitude`, `crz_altitude` and `cruise_status`, so it is stale once one of
  // them changes. Its sign matters: cruising exactly at the optimum gives x = 2, which is -0.158
  // on the curve for status 1 and 0.294 on the other one.
  float alt_penalty = 0;                 // STEP TO savings or penalty
  float tod_distance = 0;                // NM to the top of descent
  // The digits are a clock reading, so 14:05 is 1405 and the difference of two such values is not
  // a number of minutes.
  float tod_eta = 0;                     // time of day at the top of descent, hhmm
  std::int32_t thr_red_alt = 1500;       // thrust reduction altitude
  std::int16_t to_rating = 0;            // 0 23.5K, 1 22K, 2 20K
  // 0 is a real rating, so this member cannot show that nothing was chosen; `to_rating_executed`
  // tells whether a choice is waiting.
  std::int16_t to_rating_sel = 0;        // chosen on N1 LIMIT, waiting for EXEC
  std::int16_t clb_rating = 0;           // 0 CLB, 1 CLB-1, 2 CLB-2
  std::int16_t clb_rating_sel = 0;
  std::int16_t altn_mode = 0;            // 1 while ALTN DEST shows the nearest airports
  std::int32_t clb_tgt_altitude = 0;     // vertical-navigation targets
  std::int32_t des_tgt_altitude = 0;
  // 888 is a marker and not a position in the route, so it has to be tested for before the value
  // is used as an index.
  std::int16_t clb_tgt_point = 0;        // route index; 888 the cruise altitude
  // As with the climb target, the marker, here 999, must be tested for before indexing the route.
  std::int16_t des_tgt_point = 0;        // route index; 999 the destination
  // 99999 is a marker too, and as a plain number it lies above any altitude the functions here
  // allow for cruise, so a comparison that skips the test would take it for a very high end of
  // descent.
  std::int32_t ed_altitude = 0;          // end-of-descent altitude; 99999 when no point lies in the descent
  // Starts at 1, not active. 0 is a different state, not executed, so zero is no neutral value
  // here.
  std::int16_t descent_status = 1;       // 0 not executed, 1 not active, 2 modified, 3 active
  std::int16_t destype = 0;              // 0 PATH DES, 1 SPD DES
  // 1 makes `compute_econ_speeds` return after the climb and cruise parts, so `desspd` and
  // `desmach` are neither changed nor sent. Back at 0, the next call replaces them with the ECON
  // values.
  std::int16_t des_spd_mode = 0;         // 0 ECON, 1 selected
  std::int16_t climb_status = 1;
  // The numbering is its own: a selected speed is 3 here but 1 in `des_spd_mode` and
  // `crz_spd_mode`, so the constants for those two must not be used on this member, where 1 asks
  // for MAX RATE.
  std::int16_t clb_spd_mode = 0;         // 0 ECON, 1 MAX RATE, 2 MAX ANGLE, 3 selected
  std::int16_t legs_data_mode = 0;       // 1 while LEGS shows RTE DATA
  // `altitude_penalty` only asks whether this is 1; 2 and 3 both take the cruising curve.
  std::int16_t cruise_status = 1;
  std::int16_t crz_spd_mode = 0;         // 0 ECON, 1 selected, 2 LRC
  std::int16_t vref15 = 0;
  std::int16_t vref30 = 0;
  std::int16_t vref40 = 0;
  std::int16_t vref_manual = 0;          // 0 none
  std::int16_t vref_flap = 0;            // 15, 30, 40 or 0 none
};

// Thirty words of 2 bytes, with no padding between or after them, so memory order is file order. A
// member of another width, or one put in between, changes the saved plan. The flags are tested
// against 0 or through `from_bool16`.
struct EntryFlags {
  Bool16 reserved_a = kFalse16;
  Bool16 reserved_b = kFalse16;
  // While False, `update_climb_speed` leaves the target as it is in modes 1 and 2; the ECON mode
  // does not look at it.
  Bool16 gw_entered = kFalse16;          // also set when the weights come from Aircraft.cfg
  Bool16 zfw_entered = kFalse16;
  Bool16 reserves_entered = kFalse16;
  // Starts True to match the starting cost index of 80, so ECON speeds can be computed before the
  // pilot enters anything. While False, `compute_econ_speeds` returns at once and the climb target
  // is not refreshed either.
  Bool16 cost_index_entered = kTrue16;
  Bool16 crz_altitude_entered = kFalse16;
  // `trip_altitude` only returns a number and does not touch this flag, unlike `optimum_altitude`
  // with its own, so the caller has to set it.
  Bool16 trip_altitude_valid = kFalse16;
  Bool16 crz_wind_dir_entered = kFalse16;
  Bool16 crz_wind_speed_entered = kFalse16;
  Bool16 tc_oat_entered = kFalse16;
  Bool16 ref_airport_entered = kFalse16;
  Bool16 gate_entered = kFalse16;
  Bool16 oat_entered = kFalse16;
  Bool16 sel_entered = kFalse16;
  Bool16 v1_entered = kFalse16;
  Bool16 vr_entered = kFalse16;
  Bool16 v2_entered = kFalse16;
  Bool16 flt_no_entered = kFalse16;
  // The one member that is a plain number and not a Bool16. It has the same 2 bytes, so the layout
  // holds, but it must not be read as true or false.
  std::int16_t legs_edit_state = 0;      // 0..3, a number
  Bool16 hold_at_pending = kFalse16;
  Bool16 reserved_c = kFalse16;
  Bool16 reserved_d = kTrue16;
  Bool16 rwy_ext_entered = kFalse16;
  Bool16 turb_n1_entered = kFalse16;
  // `optimum_altitude` sets this on each call and has no path that clears it, so a change that
  // makes the optimum meaningless has to reset it elsewhere.
  Bool16 opt_altitude_valid = kFalse16;
  // True at the start because nothing is waiting yet; the same holds for the climb rating below.
  Bool16 to_rating_executed = kTrue16;   // False while a take-off rating waits for EXEC
  Bool16 clb_rating_executed = kTrue16;
  Bool16 hold_exists = kFalse16;
  Bool16 route_executed = kFalse16;
};

// The image of FlightDataRecord in a saved plan: every member in order, nothing between them.
using FlightDataImage = runtime::RecordImage<
    &FlightDataRecord::panel_active,
    &FlightDataRecord::status_text,
    &FlightDataRecord::last_pos_lat,
    &FlightDataRecord::last_pos_lon,
    &FlightDataRecord::gw,
    &FlightDataRecord::crz_cg,
    &FlightDataRecord::zfw,
    &FlightDataRecord::reserves,
    &FlightDataRecord::cost_index,
    &FlightDataRecord::crz_altitude,
    &FlightDataRecord::trip_altitude,
    &FlightDataRecord::crz_wind_dir,
    &FlightDataRecord::crz_wind_speed,
    &FlightDataRecord::tc_oat,
    &FlightDataRecord::trans_alt,
    &FlightDataRecord::ref_airport_lat,
    &FlightDataRecord::ref_airport_lon,
    &FlightDataRecord::ref_airport,
    &FlightDataRecord::gate,
    &FlightDataRecord::gate_lat,
    &FlightDataRecord::gate_lon,
    &FlightDataRecord::gate_heading,
    &FlightDataRecord::gate_not_chosen,
    &FlightDataRecord::oat,
    &FlightDataRecord::oat_f,
    &FlightDataRecord::sel,
    &FlightDataRecord::sel_f,
    &FlightDataRecord::to_n1,
    &FlightDataRecord::to_n1_2,
    &FlightDataRecord::v1,
    &FlightDataRecord::vr,
    &FlightDataRecord::v2,
    &FlightDataRecord::v1_calc,
    &FlightDataRecord::vr_calc,
    &FlightDataRecord::v2_calc,
    &FlightDataRecord::clb_min_spd,
    &FlightDataRecord::clb_min_mach,
    &FlightDataRecord::crz_min_spd,
    &FlightDataRecord::crz_min_mach,
    &FlightDataRecord::des_min_spd,
    &FlightDataRecord::des_min_mach,
    &FlightDataRecord::clb_max_spd,
    &FlightDataRecord::clb_max_mach,
    &FlightDataRecord::crz_max_spd,
    &FlightDataRecord::crz_max_mach,
    &FlightDataRecord::des_max_spd,
    &FlightDataRecord::des_max_mach,
    &FlightDataRecord::reserved_spd_mach,
    &FlightDataRecord::clbspd,
    &FlightDataRecord::clbmach,
    &FlightDataRecord::crzspd,
    &FlightDataRecord::crzmach,
    &FlightDataRecord::desspd,
    &FlightDataRecord::desmach,
    &FlightDataRecord::flt_no,
    &FlightDataRecord::route_entered,
    &FlightDataRecord::route_status,
    &FlightDataRecord::reserved_route,
    &FlightDataRecord::co_route,
    &FlightDataRecord::takeoff_elev_offset,
    &FlightDataRecord::reserved_proc,
    &FlightDataRecord::star_state,
    &FlightDataRecord::star_trans_state,
    &FlightDataRecord::star_index,
    &FlightDataRecord::star_trans_index,
    &FlightDataRecord::star_name,
    &FlightDataRecord::star_trans,
    &FlightDataRecord::arr_rwy_state,
    &FlightDataRecord::arr_rwy_index,
    &FlightDataRecord::arr_rwy,
    &FlightDataRecord::sid_state,
    &FlightDataRecord::sid_trans_state,
    &FlightDataRecord::sid_index,
    &FlightDataRecord::sid_trans_index,
    &FlightDataRecord::sid_name,
    &FlightDataRecord::sid_trans,
    &FlightDataRecord::dep_rwy_state,
    &FlightDataRecord::dep_rwy_index,
    &FlightDataRecord::dep_rwy,
    &FlightDataRecord::legs_step_index,
    &FlightDataRecord::perf_init_complete,
    &FlightDataRecord::pos_init_complete,
    &FlightDataRecord::reserved_init,
    &FlightDataRecord::reserved_clear,
    &FlightDataRecord::spare_spd_rest_spd,
    &FlightDataRecord::spare_spd_rest_alt,
    &FlightDataRecord::rwy_ext,
    &FlightDataRecord::opt_altitude,
    &FlightDataRecord::spare_20,
    &FlightDataRecord::turb_n1,
    &FlightDataRecord::alt_penalty,
    &FlightDataRecord::tod_distance,
    &FlightDataRecord::tod_eta,
    &FlightDataRecord::thr_red_alt,
    &FlightDataRecord::to_rating,
    &FlightDataRecord::to_rating_sel,
    &FlightDataRecord::clb_rating,
    &FlightDataRecord::clb_rating_sel,
    &FlightDataRecord::altn_mode,
    &FlightDataRecord::clb_tgt_altitude,
    &FlightDataRecord::des_tgt_altitude,
    &FlightDataRecord::clb_tgt_point,
    &FlightDataRecord::des_tgt_point,
    &FlightDataRecord::ed_altitude,
    &FlightDataRecord::descent_status,
    &FlightDataRecord::destype,
    &FlightDataRecord::des_spd_mode,
    &FlightDataRecord::climb_status,
    &FlightDataRecord::clb_spd_mode,
    &FlightDataRecord::legs_data_mode,
    &FlightDataRecord::cruise_status,
    &FlightDataRecord::crz_spd_mode,
    &FlightDataRecord::vref15,
    &FlightDataRecord::vref30,
    &FlightDataRecord::vref40,
    &FlightDataRecord::vref_manual,
    &FlightDataRecord::vref_flap>;

// The last member starts at 1172 and takes 2 bytes. This catches a member appended at the end,
// which would move no offset; two members of equal size that trade places leave the total alone
// and are caught by the offsets below.
static_assert(FlightDataImage::size == 1174);

}  // namespace lunavex

// Placed outside `lunavex` because C++ accepts a specialisation only in a namespace that encloses
// the template's own. It also has to come before anything that would instantiate the general
// template for this record.
template <>
struct runtime::ImageOf<lunavex::FlightDataRecord> {
  using type = lunavex::FlightDataImage;
};

namespace lunavex {
// Each number is the offset before it plus the size of the member there. After an insertion every
// later offset shifts, so the first assertion that fails shows where the layout changed.
static_assert(FlightDataImage::offset_of<&FlightDataRecord::panel_active>() == 0);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::status_text>() == 2);
// 2 bytes of flag and 256 of text lead to 258. This is no multiple of 4, so the float has to be
// assembled from its bytes and not read through a cast pointer.
static_assert(FlightDataImage::offset_of<&FlightDataRecord::last_pos_lat>() == 258);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::last_pos_lon>() == 262);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::gw>() == 266);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::crz_cg>() == 270);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::zfw>() == 274);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::reserves>() == 278);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::cost_index>() == 282);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::crz_altitude>() == 284);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::trip_altitude>() == 288);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::crz_wind_dir>() == 292);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::crz_wind_speed>() == 294);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::tc_oat>() == 296);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::trans_alt>() == 298);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::ref_airport_lat>() == 302);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::ref_airport_lon>() == 306);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::ref_airport>() == 310);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::gate>() == 314);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::gate_lat>() == 570);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::gate_lon>() == 574);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::gate_heading>() == 578);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::gate_not_chosen>() == 582);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::oat>() == 584);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::oat_f>() == 586);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::sel>() == 588);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::sel_f>() == 590);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::to_n1>() == 592);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::to_n1_2>() == 596);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::v1>() == 600);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::vr>() == 602);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::v2>() == 604);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::v1_calc>() == 606);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::vr_calc>() == 608);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::v2_calc>() == 610);
// Six limit pairs of 2 + 4 bytes fill 612 to 647, which is why the reserved pairs start at 648.
static_assert(FlightDataImage::offset_of<&FlightDataRecord::clb_min_spd>() == 612);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::clb_min_mach>() == 614);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::crz_min_spd>() == 618);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::crz_min_mach>() == 620);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::des_min_spd>() == 624);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::des_min_mach>() == 626);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::clb_max_spd>() == 630);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::clb_max_mach>() == 632);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::crz_max_spd>() == 636);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::crz_max_mach>() == 638);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::des_max_spd>() == 642);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::des_max_mach>() == 644);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::reserved_spd_mach>() == 648);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::clbspd>() == 684);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::clbmach>() == 686);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::crzspd>() == 690);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::crzmach>() == 692);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::desspd>() == 696);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::desmach>() == 698);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::flt_no>() == 702);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::route_entered>() == 704);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::route_status>() == 706);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::reserved_route>() == 708);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::co_route>() == 710);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::takeoff_elev_offset>() == 966);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::reserved_proc>() == 968);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::star_state>() == 974);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::star_trans_state>() == 976);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::star_index>() == 978);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::star_trans_index>() == 980);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::star_name>() == 982);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::star_trans>() == 1010);
// 1010 + 5 gives an odd offset for a 16-bit word, which is right for an image without gaps.
static_assert(FlightDataImage::offset_of<&FlightDataRecord::arr_rwy_state>() == 1015);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::arr_rwy_index>() == 1017);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::arr_rwy>() == 1019);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::sid_state>() == 1024);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::sid_trans_state>() == 1026);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::sid_index>() == 1028);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::sid_trans_index>() == 1030);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::sid_name>() == 1032);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::sid_trans>() == 1060);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::dep_rwy_state>() == 1065);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::dep_rwy_index>() == 1067);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::dep_rwy>() == 1069);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::legs_step_index>() == 1074);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::perf_init_complete>() == 1076);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::pos_init_complete>() == 1078);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::reserved_init>() == 1080);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::reserved_clear>() == 1084);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::spare_spd_rest_spd>() == 1086);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::spare_spd_rest_alt>() == 1088);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::rwy_ext>() == 1092);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::opt_altitude>() == 1096);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::spare_20>() == 1100);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::turb_n1>() == 1102);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::alt_penalty>() == 1106);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::tod_distance>() == 1110);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::tod_eta>() == 1114);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::thr_red_alt>() == 1118);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::to_rating>() == 1122);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::to_rating_sel>() == 1124);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::clb_rating>() == 1126);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::clb_rating_sel>() == 1128);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::altn_mode>() == 1130);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::clb_tgt_altitude>() == 1132);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::des_tgt_altitude>() == 1136);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::clb_tgt_point>() == 1140);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::des_tgt_point>() == 1142);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::ed_altitude>() == 1144);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::descent_status>() == 1148);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::destype>() == 1150);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::des_spd_mode>() == 1152);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::climb_status>() == 1154);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::clb_spd_mode>() == 1156);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::legs_data_mode>() == 1158);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::cruise_status>() == 1160);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::crz_spd_mode>() == 1162);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::vref15>() == 1164);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::vref30>() == 1166);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::vref40>() == 1168);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::vref_manual>() == 1170);
static_assert(FlightDataImage::offset_of<&FlightDataRecord::vref_flap>() == 1172);

// Shows the difference between the two layouts on the smallest type: the 2 bytes of padding exist
// in memory and must not reach the file.
static_assert(sizeof(SpeedMachPair) == 8 && runtime::MemberCodec<SpeedMachPair>::size == 6);
// 648 + 36 = 684. If the codec wrote the pairs at their size in memory, the sum would be 648 + 48
// = 696 and the active speeds would be read from the wrong bytes.
static_assert(FlightDataImage::offset_of<&FlightDataRecord::reserved_spd_mach>() + 6 * 6 ==
              FlightDataImage::offset_of<&FlightDataRecord::clbspd>());
// EntryFlags holds 16-bit words only, so its memory is its image.
static_assert(sizeof(EntryFlags) == 60);
// `offsetof` serves here, where the record above needed `offset_of` on its image, because these
// flags are stored as they lie in memory. The size check alone would not notice two flags that
// changed places.
static_assert(offsetof(EntryFlags, reserved_a) == 0);
static_assert(offsetof(EntryFlags, reserved_b) == 2);
static_assert(offsetof(EntryFlags, gw_entered) == 4);
static_assert(offsetof(EntryFlags, zfw_entered) == 6);
static_assert(offsetof(EntryFlags, reserves_entered) == 8);
static_assert(offsetof(EntryFlags, cost_index_entered) == 10);
static_assert(offsetof(EntryFlags, crz_altitude_entered) == 12);
static_assert(offsetof(EntryFlags, trip_altitude_valid) == 14);
static_assert(offsetof(EntryFlags, crz_wind_dir_entered) == 16);
static_assert(offsetof(EntryFlags, crz_wind_speed_entered) == 18);
static_assert(offsetof(EntryFlags, tc_oat_entered) == 20);
static_assert(offsetof(EntryFlags, ref_airport_entered) == 22);
static_assert(offsetof(EntryFlags, gate_entered) == 24);
static_assert(offsetof(EntryFlags, oat_entered) == 26);
static_assert(offsetof(EntryFlags, sel_entered) == 28);
static_assert(offsetof(EntryFlags, v1_entered) == 30);
static_assert(offsetof(EntryFlags, vr_entered) == 32);
static_assert(offsetof(EntryFlags, v2_entered) == 34);
static_assert(offsetof(EntryFlags, flt_no_entered) == 36);
static_assert(offsetof(EntryFlags, legs_edit_state) == 38);
static_assert(offsetof(EntryFlags, hold_at_pending) == 40);
static_assert(offsetof(EntryFlags, reserved_c) == 42);
static_assert(offsetof(EntryFlags, reserved_d) == 44);
static_assert(offsetof(EntryFlags, rwy_ext_entered) == 46);
static_assert(offsetof(EntryFlags, turb_n1_entered) == 48);
static_assert(offsetof(EntryFlags, opt_altitude_valid) == 50);
static_assert(offsetof(EntryFlags, to_rating_executed) == 52);
static_assert(offsetof(EntryFlags, clb_rating_executed) == 54);
static_assert(offsetof(EntryFlags, hold_exists) == 56);
// The last word ends at 58 + 2 = 60, the full size, so no trailing padding gets into a plan.
static_assert(offsetof(EntryFlags, route_executed) == 58);

}  // namespace lunavex
