/*
 * Sets, clears, resets, saves and restores one pair of records, the flight data and its entry
 * flags. The first group of functions works on records passed in; the second applies them to the
 * pair in fmc.perf, and the two start functions finish by computing the ECON speeds. Values and
 * their flags sit in separate records, so a reset has to reach both to keep them in step. The
 * backup pair lives in fmc.route.rte_backup.
 */
#include "fmc/model/aircraft/flight_data_ops.h"

#include <cstring>
#include <type_traits>

#include "fmc/fmc.h"
#include "fmc/model/aircraft/cruise_speeds.h"

namespace lunavex {

// The memset and memcpy calls below are valid only while both records stay trivially copyable; a
// std::string member, for instance, would stop the build here.
static_assert(std::is_trivially_copyable_v<FlightDataRecord>);
static_assert(std::is_trivially_copyable_v<EntryFlags>);
// Pins the saved size, so a field added to either record cannot change the plan format unnoticed.
static_assert(kFlightDataImageSize == 1234);

namespace {

constexpr std::int32_t kDefaultTransitionAltitude = 18000;

}  // namespace

// Copies field by field because a whole assignment would also wipe entries that must survive. A
// new shared start value needs its own line here, or it stays 0 after zero_flight_data.
void set_shared_start_values(FlightDataRecord& data, EntryFlags& flags) {
  // The member initialisers of the records are the start-up values; take them from there.
  const FlightDataRecord start{};
  const EntryFlags start_flags{};

  data.crz_cg = float(start.crz_cg);
  data.cost_index = start.cost_index;
  data.gate_not_chosen = start.gate_not_chosen;
  data.clb_min_spd = start.clb_min_spd;
  data.clb_min_mach = float(start.clb_min_mach);
  data.crz_min_spd = start.crz_min_spd;
  data.crz_min_mach = float(start.crz_min_mach);
  data.des_min_spd = start.des_min_spd;
  data.des_min_mach = float(start.des_min_mach);
  data.clb_max_spd = start.clb_max_spd;
  data.clb_max_mach = float(start.clb_max_mach);
  data.crz_max_spd = start.crz_max_spd;
  data.crz_max_mach = float(start.crz_max_mach);
  data.des_max_spd = start.des_max_spd;
  data.des_max_mach = float(start.des_max_mach);
  data.route_status = start.route_status;
  data.spare_spd_rest_spd = start.spare_spd_rest_spd;
  data.spare_spd_rest_alt = start.spare_spd_rest_alt;
  data.spare_20 = start.spare_20;
  data.thr_red_alt = start.thr_red_alt;
  data.descent_status = start.descent_status;
  data.climb_status = start.climb_status;
  data.cruise_status = start.cruise_status;

  flags.cost_index_entered = start_flags.cost_index_entered;
  flags.reserved_d = start_flags.reserved_d;
  flags.to_rating_executed = start_flags.to_rating_executed;
  flags.clb_rating_executed = start_flags.clb_rating_executed;
}

void zero_flight_data(FlightDataRecord& data, EntryFlags& flags) {
  // Zero bytes also replace the member initialisers' values, so cost_index, for example, is 0
  // until set_shared_start_values runs.
  std::memset(static_cast<void*>(&data), 0, sizeof data);
  std::memset(static_cast<void*>(&flags), 0, sizeof flags);
}

namespace {

// The selection states and indexes say that nothing is selected; the names stay.
void reset_selection_fields(FlightDataRecord& d) {
  d.star_state = d.star_trans_state = d.star_index = d.star_trans_index = 0;
  d.arr_rwy_state = d.arr_rwy_index = 0;
  d.sid_state = d.sid_trans_state = d.sid_index = d.sid_trans_index = 0;
  d.dep_rwy_state = d.dep_rwy_index = 0;
  d.rwy_ext = 0;
}

}  // namespace

void reset_procedure_selections(FlightDataRecord& data, EntryFlags& flags) {
  reset_selection_fields(data);
  // Cleared together with rwy_ext, so the flag never marks a zeroed value as entered.
  flags.rwy_ext_entered = kFalse16;
}

// Touches the data record only; v1_entered and the other flags keep their state until
// reset_route_flags runs as well.
void reset_route_fields(FlightDataRecord& d) {
  d.trip_altitude = 0;
  d.ref_airport_lat = 0;
  d.ref_airport_lon = 0;
  d.ref_airport = "";
  d.gate = "";
  d.gate_lat = 0;
  d.gate_lon = 0;
  d.gate_heading = 0;
  d.gate_not_chosen = kFalse16;
  d.v1 = d.vr = d.v2 = 0;
  d.v1_calc = d.vr_calc = d.v2_calc = 0;
  d.flt_no = 0;
  d.route_entered = kFalse16;
  // The exception in this reset: -1, not 0, is the value for no route.
  d.route_status = -1;
  d.reserved_route = 0;
  d.co_route = "";
  d.takeoff_elev_offset = 0;
  d.reserved_proc[0] = d.reserved_proc[1] = d.reserved_proc[2] = 0;
  reset_selection_fields(d);
  d.legs_step_index = 0;
  d.pos_init_complete = kFalse16;
  d.reserved_clear = 0;
  d.opt_altitude = 0;
  d.alt_penalty = 0;
  d.tod_distance = 0;
  d.tod_eta = 0;
  d.clb_tgt_altitude = d.des_tgt_altitude = 0;
  d.clb_tgt_point = d.des_tgt_point = 0;
  d.ed_altitude = 0;
  d.legs_data_mode = 0;
}

// Leaves cost_index_entered, reserved_d, to_rating_executed and clb_rating_executed alone.
void reset_route_flags(EntryFlags& f) {
  f.reserved_a = f.reserved_b = kFalse16;
  f.trip_altitude_valid = kFalse16;
  f.ref_airport_entered = f.gate_entered = kFalse16;
  f.v1_entered = f.vr_entered = f.v2_entered = kFalse16;
  f.flt_no_entered = kFalse16;
  f.legs_edit_state = 0;
  f.hold_at_pending = kFalse16;
  f.reserved_c = kFalse16;
  f.rwy_ext_entered = kFalse16;
  f.turb_n1_entered = kFalse16;
  f.opt_altitude_valid = kFalse16;
  f.hold_exists = kFalse16;
  f.route_executed = kFalse16;
}

// Does not use reset_selection_fields, because that would also drop the SID and departure runway.
// Unlike that helper, it blanks the STAR and runway names too.
void reset_arrival_fields(FlightDataRecord& d, EntryFlags& f) {
  d.star_state = d.star_trans_state = d.star_index = d.star_trans_index = 0;
  d.star_name = "";
  d.star_trans = "";
  d.arr_rwy_state = d.arr_rwy_index = 0;
  d.arr_rwy = "";
  d.rwy_ext = 0;
  d.trip_altitude = 0;
  d.opt_altitude = 0;
  d.alt_penalty = 0;
  f.trip_altitude_valid = kFalse16;
  f.reserved_c = kFalse16;
  f.rwy_ext_entered = kFalse16;
  f.turb_n1_entered = kFalse16;
  f.opt_altitude_valid = kFalse16;
  f.route_executed = kFalse16;
}

// FlightDataRecord goes through its image codec; EntryFlags, 16-bit words only, is its bytes.
void write_flight_data_image(const FlightDataRecord& data, const EntryFlags& flags, std::string& out) {
  const auto image = FlightDataImage::write(data);
  out.append(reinterpret_cast<const char*>(image.data()), image.size());
  // The memory layout of EntryFlags is the file format here, so reordering its members changes the
  // meaning of saved plans.
  out.append(reinterpret_cast<const char*>(&flags), sizeof flags);
}

bool read_flight_data_image(std::string_view bytes, std::size_t& offset, FlightDataRecord& data,
                            EntryFlags& flags) {
  // The first test must come first: the subtraction is unsigned and would wrap to a huge number
  // for an offset past the end. With 2000 bytes, offset 766 leaves exactly 1234 and passes, while
  // 767 fails.
  if (offset > bytes.size() || bytes.size() - offset < kFlightDataImageSize) return false;
  const auto* at = reinterpret_cast<const std::byte*>(bytes.data() + offset);
  FlightDataImage::read(at, data);
  std::memcpy(static_cast<void*>(&flags), at + FlightDataImage::size, sizeof flags);
  // Moves only after both records are filled, so a failed read leaves the caller's position
  // unchanged.
  offset += kFlightDataImageSize;
  return true;
}

void set_flight_data_startup_values(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  set_shared_start_values(data, fmc.perf.entry_flags);
  // Set apart from the shared values because the tutorial start must not receive it.
  data.trip_altitude = FlightDataRecord{}.trip_altitude;
  const std::int32_t configured = fmc.core.config.transition_altitude;
  // A configured 499, 0 or negative value gives 18000; 500 is kept. There is no upper limit.
  data.trans_alt = configured < 500 ? kDefaultTransitionAltitude : configured;
  compute_econ_speeds(fmc);
}

// Never writes trip_altitude, so without the earlier zeroing an old value would remain.
void set_flight_data_tutorial_values(Fmc& fmc) {
  auto& data = fmc.perf.flight_data;
  set_shared_start_values(data, fmc.perf.entry_flags);
  data.trans_alt = kDefaultTransitionAltitude;
  data.co_route = "";
  compute_econ_speeds(fmc);
}

void clear_flight_data(Fmc& fmc) { zero_flight_data(fmc.perf.flight_data, fmc.perf.entry_flags); }

void reset_route_flight_data(Fmc& fmc) { reset_route_fields(fmc.perf.flight_data); }

void reset_route_entry_flags(Fmc& fmc) { reset_route_flags(fmc.perf.entry_flags); }

void reset_arrival_flight_data(Fmc& fmc) { reset_arrival_fields(fmc.perf.flight_data, fmc.perf.entry_flags); }

// There is a single slot: a second backup overwrites the first.
void backup_flight_data(Fmc& fmc) {
  fmc.route.rte_backup.data = fmc.perf.flight_data;
  fmc.route.rte_backup.flags = fmc.perf.entry_flags;
}

// Also brings back performance entries such as the cost index, undoing changes made since the
// backup. The slot keeps its contents, so restoring again gives the same result.
void restore_flight_data(Fmc& fmc) {
  fmc.perf.flight_data = fmc.route.rte_backup.data;
  fmc.perf.entry_flags = fmc.route.rte_backup.flags;
}

}  // namespace lunavex
