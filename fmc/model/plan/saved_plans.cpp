/*
 * Saves the program's state around a flight plan to a fixed-length file and brings it back. A save
 * re-reads the linked blocks, copies the state into one record and writes that record's image. A
 * load fills a separate record and checks its length, marker, counts and values before the
 * program's own plan changes; then the state is taken over, the change words are set and, while
 * linked, the blocks go to the gauge module and back. A named load ends by matching airports,
 * runways and procedures with the navigation database now loaded, a step the empty plan does not
 * get.
 */
#include "fmc/model/plan/saved_plans.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/procedure_points.h"
#include "fmc/navdb/geodesy.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/procedures.h"
#include "fmc/navdb/search.h"
#include "link/protocol.h"
#include "platform/sys/paths.h"
#include "runtime/file_read.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

constexpr std::size_t kListedFiles = 600;
constexpr std::size_t kPlanNameField = 44;
constexpr std::size_t kHeadBytes = 60;
constexpr std::int16_t kLastKnobFrame = 7;
constexpr std::int16_t kLastTick = 19;
constexpr int kLastRouteIndex = kMaxRoutePoints - 1;

// The four blocks a plan carries, in the order they are written and read back.
constexpr std::string_view kPlanBlocks[] = {"Change", "Performance", "Panel", "FltPlan"};

void read_plan_blocks(Fmc& fmc) {
  for (const auto key : kPlanBlocks) file_map(fmc, kFileMapRead, key);
}

// The first `Bytes` bytes of a record's image; the rest of the image is not kept.
template <class Image, std::size_t Bytes>
std::array<std::byte, Bytes> image_head(const typename Image::Record& record) {
  // A head longer than the image fails to compile, so the copy below cannot read past its end.
  static_assert(Bytes <= Image::size);
  const auto whole = Image::write(record);
  std::array<std::byte, Bytes> head{};
  std::copy_n(whole.begin(), Bytes, head.begin());
  return head;
}

// `record` with the first bytes of its image replaced by `head`: the fields the head does not
// reach keep their values.
template <class Image, std::size_t Bytes>
typename Image::Record with_image_head(const typename Image::Record& record, const std::array<std::byte, Bytes>& head) {
  // The record's own image supplies the bytes behind the head, and the merge goes into a copy, so
  // the record passed in stays as it was.
  auto whole = Image::write(record);
  std::copy(head.begin(), head.end(), whole.begin());
  typename Image::Record merged = record;
  Image::read(whole.data(), merged);
  return merged;
}

std::string description_of(const FlightPlanRecord& plan) {
  return plan.origin.ident.trimmed() + " to " + plan.dest.ident.trimmed() + " - FMC ONLY";
}

// Both ends are allowed: a count may equal the table's size, while an index is tested against the
// size less one.
bool in_range(int value, int low, int high) { return value >= low && value <= high; }

bool plan_record_in_range(const FlightPlanRecord& plan) {
  return in_range(plan.dest_index, 0, kLastRouteIndex) && in_range(plan.current_point, 0, kLastRouteIndex);
}

// A distance along the globe as a plan can hold it: finite, not negative.
bool distance_in_range(float nm) { return std::isfinite(nm) && nm >= 0; }

bool plan_values_in_range(const FlightPlanRecord& plan) {
  if (!position_on_globe(plan.origin.latitude, plan.origin.longitude) ||
      !position_on_globe(plan.dest.latitude, plan.dest.longitude) || !distance_in_range(plan.total_distance))
    return false;
  // All kPlanPoints slots are tested, not just those up to dest_index, so a stray value in an
  // unused slot also refuses the file.
  for (std::size_t i = 0; i < kPlanPoints; ++i)
    if (!position_on_globe(plan.latitude[i], plan.longitude[i]) || !distance_in_range(plan.leg_distance[i]) ||
        !distance_in_range(plan.cum_distance[i]))
      return false;
  return true;
}

bool hold_values_in_range(const HoldRecord& h) {
  bool ok = position_on_globe(h.hold_fix_lat, h.hold_fix_lon) && position_on_globe(h.corner1_lat, h.corner1_lon) &&
            position_on_globe(h.corner2_lat, h.corner2_lon) && position_on_globe(h.corner3_lat, h.corner3_lon) &&
            distance_in_range(h.leg_distance);
  // Once a position has failed, ok stays false and && skips the tests of the later ones.
  for (std::size_t i = 0; i < h.entry_lat.size(); ++i) ok = ok && position_on_globe(h.entry_lat[i], h.entry_lon[i]);
  for (std::size_t i = 0; i < h.lead_lat.size(); ++i) ok = ok && position_on_globe(h.lead_lat[i], h.lead_lon[i]);
  return ok;
}

// The distances to go of FIX INFO may lie behind the aircraft (negative); the distances from
// the fix may not.
bool fix_info_values_in_range(const FixInfoRecord& f) {
  bool ok = position_on_globe(f.ref_lat, f.ref_lon) && position_on_globe(f.abeam_lat, f.abeam_lon) &&
            distance_in_range(f.aircraft_distance) && distance_in_range(f.abeam_distance) && std::isfinite(f.abeam_dtg);
  for (std::size_t i = 0; i < f.line_lat.size(); ++i)
    ok = ok && position_on_globe(f.line_lat[i], f.line_lon[i]) && distance_in_range(f.line_distance[i]) &&
         std::isfinite(f.line_dtg[i]) && distance_in_range(f.export_distance[i]);
  return ok;
}

// The positions and distances the file carries (route, holds in use, user waypoints, FIX INFO)
// are numbers the pages and the gauge module can use.
bool values_in_range(const SavedPlanFile& file) {
  if (!plan_values_in_range(file.flight_plan) || !plan_values_in_range(file.procedure_snapshot) ||
      !fix_info_values_in_range(file.fix_info))
    return false;
  // hold_count bounds this loop, so counts_in_range must have passed first. Slots beyond it are
  // not tested.
  for (int i = 0; i < file.hold_count; ++i)
    if (!hold_values_in_range(file.holds[static_cast<std::size_t>(i)].hold)) return false;
  // user_waypoint_count is used as the last index and not as a number of entries, hence <= here
  // and the limit kUserWaypoints - 1 in counts_in_range.
  for (int i = 0; i <= file.user_waypoint_count; ++i) {
    const UserWaypoint& w = file.user_waypoints[static_cast<std::size_t>(i)];
    if (!position_on_globe(w.latitude, w.longitude)) return false;
  }
  return true;
}

// Every count and index the file carries lies within its table; a file that breaks one is
// refused whole.
bool counts_in_range(const SavedPlanFile& file, const LegsList& legs) {
  if (!plan_record_in_range(file.flight_plan) || !plan_record_in_range(file.procedure_snapshot)) return false;
  // The count may reach kHoldSlots but the index stops one lower; with no holds the index must
  // still be 0 or more.
  if (!in_range(file.hold_count, 0, kHoldSlots) || !in_range(file.current_hold_index, 0, kHoldSlots - 1)) return false;
  for (int i = 0; i < file.hold_count; ++i)
    if (!in_range(file.holds[static_cast<std::size_t>(i)].hold.route_index, 0, kLastRouteIndex)) return false;
  if (!in_range(file.user_waypoint_count, 0, static_cast<int>(kUserWaypoints) - 1)) return false;
  // -1 is the value before the first row, as for last_line below, so an empty list passes.
  if (!in_range(legs.last_row, -1, kLegsRows - 1)) return false;
  if (!in_range(file.route_line_index.last_line, -1, kRouteLineSlots - 1)) return false;
  if (!in_range(file.fix_info_last_line, 0, 2) || !in_range(file.fix_info.line_count, 0, 3)) return false;
  if (!in_range(file.knob_position, 0, kLastKnobFrame) || !in_range(file.knob_drawn_position, 0, kLastKnobFrame))
    return false;
  if (!in_range(file.update_tick_counter, -1, kLastTick)) return false;
  const fmlink::FM_Flight_Plan& fltp = file.fltplan_block;
  if (!in_range(fltp.num_wpt, 0, kLastRouteIndex) || !in_range(fltp.current_point, 0, kLastRouteIndex)) return false;
  if (!in_range(fltp.num_hold_pt, 0, kHoldSlots)) return false;
  // kNoHold passes as a case of its own, whether or not it lies among the slot numbers.
  return fltp.cur_hold == fmlink::kNoHold || in_range(fltp.cur_hold, 0, kHoldSlots - 1);
}

// The file at `path` read whole into a record; nothing when it cannot be opened, is not exactly
// a plan's length, does not carry the marker, or carries a count out of range.
std::unique_ptr<SavedPlanFile> read_saved_plan(const Fmc& fmc, const std::filesystem::path& path) {
  if (!runtime::regular_file_fault(path).empty()) return nullptr;  // a FIFO is never opened to wait on
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  // One byte more than a plan is asked for: a file that is too long then gives kSavedPlanFileSize
  // + 1 and a short one gives less, and both fail the count. Even a file of the right length ends
  // the stream early, so gcount is tested and not the stream's state.
  std::string bytes(kSavedPlanFileSize + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::size_t>(in.gcount()) != kSavedPlanFileSize) return nullptr;

  auto file = std::make_unique<SavedPlanFile>();
  SavedPlanImage::read(reinterpret_cast<const std::byte*>(bytes.data()), *file);
  if (runtime::upper(runtime::trim(file->marker.view())) != kSavedPlanMarker) return nullptr;
  // The file carries just the start of the legs list. It is laid over the present list here as
  // take_saved_plan will do it, so last_row is checked as it will be used.
  const LegsList legs = with_image_head<LegsListImage>(fmc.route.legs_list, file->legs_list);
  // The counts go first because values_in_range uses them as loop bounds into the tables.
  if (!counts_in_range(*file, legs) || !values_in_range(*file)) return nullptr;
  return file;
}

// The CDU is docked while the gauge module's pop-up window is the parent of its picture.
bool cdu_in_popup(Fmc& fmc) {
  auto& startup = fmc.core.startup;
  // Without the window interface there is no pop-up to be docked in.
  if (!fmc.os.win) return false;
  // The search result is stored in startup, so calling this test also renews popup_window.
  startup.popup_window = fmc.os.win->find_window("", fmlink::kPopupTitle);
  // Both handles must be nonzero, or a missing pop-up and a missing parent, both 0, could compare
  // as equal.
  return startup.popup_window != 0 && startup.bg_picture != 0 &&
         fmc.os.win->parent_of(startup.bg_picture) == startup.popup_window;
}

// The file's values become the program's. The link's own state (the link-lost flag and the
// flight data's linked flag) stays as it is, and the screen scale follows the picture.
void take_saved_plan(Fmc& fmc, const SavedPlanFile& file) {
  auto& core = fmc.core;
  auto& route = fmc.route;
  auto& lateral = fmc.lateral;
  auto& perf = fmc.perf;

  // These words are only carried through: capture_saved_plan puts them into the next file as the
  // loaded one held them.
  SavedPlanReserved& reserved = route.saved_plan_reserved;
  reserved.word_71 = file.reserved_71;
  reserved.word_77 = file.reserved_77;
  reserved.table = file.reserved_table;
  reserved.word_4097 = file.reserved_4097;
  reserved.word_4112 = file.reserved_4112;
  reserved.word_4136 = file.reserved_4136;
  reserved.word_4138 = file.reserved_4138;

  // Taken from the picture as it is now and not from the file: an inner height of 1152 gives 1.5.
  // Without a picture the scale stays.
  if (core.screen.picture) core.config.screen_scale = static_cast<float>(core.screen.picture->inner_height()) / 768.0f;
  core.placement.cdu_hidden = file.cdu_hidden;
  core.screen.pressed_key_drawn = file.pressed_key_drawn;
  core.screen.face_drawn = file.face_drawn;
  core.screen.msg_lit = file.msg_lit;
  core.screen.fs_lit = file.fs_lit;
  core.screen.knob_position = file.knob_position;
  core.screen.knob_drawn_position = file.knob_drawn_position;
  // Brought into range instead of refusing the file: 0 becomes 13, 300 becomes 255.
  core.config.cdu_intensity = std::clamp<std::int16_t>(file.cdu_intensity, 13, 255);
  core.startup.scroll_lock_mode = file.keyboard_entry;
  core.pages.pending_modifications = file.pending_modifications;
  core.link.flight_plan_exported = file.plan_exported;
  core.cycle.update_tick_counter = file.update_tick_counter;
  core.cycle.hold_picked_at_start = file.hold_picked_at_start;
  core.cycle.sim_seconds_unchanged = file.sim_seconds_unchanged;
  core.cycle.sim_seconds_last = file.sim_seconds_last;
  core.cycle.tick_start_point = file.tick_start_point;

  lateral.user_waypoint_count = file.user_waypoint_count;
  lateral.user_waypoints = file.user_waypoints;
  lateral.fix_info_last_line = file.fix_info_last_line;
  lateral.map_plan_mode = file.legs_step_mode;
  lateral.current_hold_index = file.current_hold_index;
  lateral.hold_count = file.hold_count;
  // Slots beyond hold_count are copied too, so no hold of the previous plan stays in the table.
  for (std::size_t i = 0; i < lateral.hold_table.size(); ++i) lateral.hold_table[i] = file.holds[i].hold;
  lateral.fix_radial_distance_set = file.fix_radial_distance_set;
  lateral.fix_radial_distance_value = file.fix_radial_distance_value;
  lateral.fix_info_set = file.fix_info_set;
  lateral.fix_info = file.fix_info;
  lateral.progress_record = file.progress_record;

  route.activation_pending = file.activation_pending;
  route.highest_floor = file.highest_floor;
  route.lowest_ceiling = file.lowest_ceiling;
  route.route_line_index = file.route_line_index;
  route.procedure_snapshot = file.procedure_snapshot;
  route.runway_fix = file.runway_fix;
  route.flight_plan = file.flight_plan;
  NewPoint& staged = route.new_points[kProcedureNewPoint];
  staged = with_image_head<NewPointImage>(staged, file.new_point);
  route.legs_list = with_image_head<LegsListImage>(route.legs_list, file.legs_list);

  // The whole record is assigned next, so the linked flag is set aside and put back after it.
  const Bool16 linked = perf.flight_data.panel_active;
  perf.flight_data = file.flight_data;
  perf.flight_data.panel_active = linked;
  perf.entry_flags = file.entry_flags;
  perf.vnav_profile = file.vnav_profile;
  perf.des_mod_copy = file.des_page;
  perf.clb_mod_copy = file.clb_page;
  perf.crz_mod_copy = file.crz_page;

  // A save fills these from the incoming blocks, but a load puts them into the outgoing ones,
  // which install_plan then adjusts and sends.
  core.link.outgoing.change = file.change_block;
  core.link.outgoing.panel = file.panel_block;
  core.link.outgoing.perf = file.perf_block;
  core.link.outgoing.fltplan = file.fltplan_block;
  // Worked out from the links as they stand; the file's link_lost is not used.
  core.link.link_missing = !all_blocks_linked(fmc);
}

enum class PlanKind { Saved, Empty };

// The load's steps after the file was read and checked: the state, the change words, the
// docking test and, while linked, the blocks to the gauge module and back.
void install_plan(Fmc& fmc, const SavedPlanFile& file, PlanKind kind) {
  // Comes first: it replaces the whole outgoing change and panel blocks, and words set before it
  // would be lost.
  take_saved_plan(fmc, file);
  fmlink::FM_Change& change = fmc.core.link.outgoing.change;
  // An empty plan reports a cleared route whatever the file holds; a saved plan whose current
  // point is 0 goes out as 1, other values as stored.
  if (kind == PlanKind::Empty)
    change.current_point = fmlink::kRouteCleared;
  else if (change.current_point == 0)
    change.current_point = 1;
  change.panel_change = fmlink::kChangedByFmc;
  change.perf_change = fmlink::kChangedByFmc;
  change.fltplan_change = fmlink::kChangedByFmc;

  // Docking is tested on the windows as they are now; the flag stored in the file is not used.
  const bool docked = cdu_in_popup(fmc);
  fmc.core.startup.docked = docked;
  fmc.core.link.outgoing.panel.fmc_visible = docked ? 1 : 0;
  // The CDU's power is the gauge module's electrics: a plan neither switches it off nor on, so
  // the panel image goes out with the power the block held when last read.
  fmc.core.link.outgoing.panel.cdu_power_1 = fmc.core.link.incoming.panel.cdu_power_1;
  fmc.core.link.outgoing.panel.cdu_power_2 = fmc.core.link.incoming.panel.cdu_power_2;

  // While a block is unlinked nothing is sent here, and the values stay in the outgoing blocks.
  if (all_blocks_linked(fmc)) send_plan_blocks(fmc);
}

// NUL characters as blanks, then trimmed.
template <std::size_t N>
std::string selection_text(const runtime::FixedText<N>& text) {
  // A field of NULs thus gives an empty text, which the refresh takes as nothing selected.
  std::string s = text.str();
  std::replace(s.begin(), s.end(), '\0', ' ');
  return runtime::trim(s);
}

// The airport's entry from the database's record of the same ident; unchanged when the database
// has none.
void rebind_airport(const NavDatabase& nav, PlanAirport& airport) {
  const std::int32_t index = find_airport_index(nav, airport.ident.trimmed());
  // A negative index means the ident was not found; the second test keeps the index within the
  // table.
  if (index < 0 || static_cast<std::size_t>(index) >= nav.airports.size()) return;
  const AirportRecord& record = nav.airports[static_cast<std::size_t>(index)];
  airport.ident = record.ident;
  airport.latitude = record.lat;
  airport.longitude = record.lon;
  airport.elevation = record.elevation;
  airport.runway_count = record.runway_count;
  // Both counts are set to the full number, because the refresh loads all the airport's runways
  // next and its lookup stops at runways_listed.
  airport.runways_listed = record.runway_count;
  airport.runway_position = record.runway_position;
}

// The index of the first of the first `count` entries whose trimmed text (`Entry::*text`)
// equals `name`; -1 when there is none.
template <class Entry, class Text>
int index_of(const std::vector<Entry>& entries, int count, Text Entry::*text, const std::string& name) {
  const auto listed = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), entries.size());
  for (std::size_t i = 0; i < listed; ++i)
    if ((entries[i].*text).trimmed() == name) return static_cast<int>(i);
  return -1;
}

int procedure_index(const ProcedureLists& lists, const std::string& name) {
  return index_of(lists.procedures, lists.procedure_count, &ProcedureName::name, name);
}

int transition_index(const ProcedureLists& lists, const std::string& name) {
  return index_of(lists.transitions, lists.transition_count, &ProcedureTransition::transition, name);
}

// A selected runway keeps its place in the reloaded list, or is blanked with index 0 when the
// list no longer has it.
void refresh_runway(const std::vector<RunwayRecord>& runways, std::int32_t listed, const std::string& ident,
                    runtime::FixedText<5>& text, std::int16_t& index) {
  // With nothing selected, text and index stay untouched.
  if (ident.empty()) return;
  const int found = index_of(runways, listed, &RunwayRecord::ident, ident);
  if (found >= 0) {
    index = static_cast<std::int16_t>(found);
    return;
  }
  text = "";
  index = 0;
}

// The transition goes with the SID, since transitions are looked up for one SID.
void clear_sid_selection(FlightDataRecord& data) {
  data.sid_name = "";
  data.sid_index = 0;
  data.sid_state = 0;
  data.sid_trans = "";
  data.sid_trans_index = 0;
  data.sid_trans_state = 0;
}

void clear_star_selection(FlightDataRecord& data) {
  data.star_name = "";
  data.star_index = 0;
  data.star_state = 0;
  data.star_trans = "";
  data.star_trans_index = 0;
  data.star_trans_state = 0;
}

// The SID and its transition against the origin's procedures: a SID the database lacks clears
// the whole selection; a missing transition leaves it as it is.
void refresh_sid(Fmc& fmc, const std::string& sid, const std::string& transition) {
  FlightDataRecord& data = fmc.perf.flight_data;
  // An empty SID skips this test but not the transition's, which is then looked up with the empty
  // name.
  if (!sid.empty()) {
    const int index = procedure_index(fmc.navdb.sids, sid);
    if (index < 0) return clear_sid_selection(data);
    // The saved index belongs to the lists loaded at the time of saving, so the name decides and
    // the index is renewed.
    data.sid_index = static_cast<std::int16_t>(index);
  }
  if (transition.empty()) return;
  // Loads the transition list that the next line searches; without it the search would run on
  // whatever that list held before.
  get_transition_sid(fmc.navdb, procedure_side(fmc, true), sid);
  const int index = transition_index(fmc.navdb.sids, transition);
  if (index >= 0) data.sid_trans_index = static_cast<std::int16_t>(index);
}

// The STAR and its transition against the destination's procedures: either one missing clears
// the whole STAR selection.
void refresh_star(Fmc& fmc, const std::string& star, const std::string& transition) {
  FlightDataRecord& data = fmc.perf.flight_data;
  if (!star.empty()) {
    const int index = procedure_index(fmc.navdb.stars, star);
    if (index < 0) return clear_star_selection(data);
    data.star_index = static_cast<std::int16_t>(index);
  }
  if (transition.empty()) return;
  get_transition(fmc.navdb, procedure_side(fmc, false), star);
  const int index = transition_index(fmc.navdb.stars, transition);
  if (index < 0) return clear_star_selection(data);
  data.star_trans_index = static_cast<std::int16_t>(index);
}

SavedPlanHead read_head(const std::filesystem::path& path) {
  // Blank texts are the answer for a file that cannot be opened or is shorter than 60 bytes, so
  // list_saved_plans shows it with a blank description.
  SavedPlanHead head{std::string(30, ' '), std::string(30, ' ')};
  if (!runtime::regular_file_fault(path).empty()) return head;
  std::ifstream in(path, std::ios::binary);
  if (!in) return head;
  std::string bytes(kHeadBytes, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::size_t>(in.gcount()) != kHeadBytes) return head;
  return SavedPlanHead{bytes.substr(0, 30), bytes.substr(30, 30)};
}

}  // namespace

void send_plan_blocks(Fmc& fmc) {
  // All four are written before the first is read back, so no read comes between two writes of the
  // same plan.
  for (const auto key : kPlanBlocks) file_map(fmc, kFileMapWrite, key);
  read_plan_blocks(fmc);
}

std::filesystem::path saved_plans_folder(const Fmc& fmc) { return platform::resolve_path(fmc.app_folder, "\\Saved Plans"); }

// The name goes into the path as it is; save_plan and load_plan test it with is_plain_file_name
// before they call this.
std::filesystem::path saved_plan_path(const Fmc& fmc, std::string_view name) {
  return platform::resolve_path(fmc.app_folder, "\\Saved Plans\\" + std::string(name) + ".fmc");
}

std::vector<SavedPlanEntry> list_saved_plans(const Fmc& fmc) {
  const auto folder = saved_plans_folder(fmc);
  auto files = platform::list_files(folder, "*.fmc");
  // The cut comes before the tests below, so files skipped there count towards the 600.
  if (files.size() > kListedFiles) files.resize(kListedFiles);
  std::vector<SavedPlanEntry> plans;
  for (const std::string& file : files) {
    // The *.fmc pattern accounts for the four characters taken off here.
    const std::string name = file.substr(0, file.size() - 4);
    if (name.size() > kPlanNameField) continue;
    SavedPlanHead head = read_head(folder / file);
    // Only a file whose first 30 characters are blank is listed.
    if (!runtime::trim(head.flight_file_name).empty()) continue;
    plans.push_back({name, std::move(head.description)});
  }
  return plans;
}

std::unique_ptr<SavedPlanFile> capture_saved_plan(const Fmc& fmc) {
  const auto& core = fmc.core;
  const auto& route = fmc.route;
  const auto& lateral = fmc.lateral;
  const auto& perf = fmc.perf;
  auto file = std::make_unique<SavedPlanFile>();
  SavedPlanFile& f = *file;

  f.flight_file_name = "";
  f.description = description_of(route.flight_plan);
  f.marker = kSavedPlanMarker;
  // link_lost, screen_scale and docked are stored, but a load works them out anew from the running
  // program.
  f.link_lost = core.link.link_missing;
  f.reserved_71 = route.saved_plan_reserved.word_71;
  f.screen_scale = core.config.screen_scale;
  f.reserved_77 = route.saved_plan_reserved.word_77;
  f.reserved_table = route.saved_plan_reserved.table;
  f.cdu_hidden = core.placement.cdu_hidden;
  f.pressed_key_drawn = core.screen.pressed_key_drawn;
  f.face_drawn = core.screen.face_drawn;
  f.msg_lit = core.screen.msg_lit;
  f.docked = core.startup.docked;
  f.knob_position = core.screen.knob_position;
  f.knob_drawn_position = core.screen.knob_drawn_position;
  f.cdu_intensity = core.config.cdu_intensity;
  f.keyboard_entry = core.startup.scroll_lock_mode;
  f.reserved_4097 = route.saved_plan_reserved.word_4097;
  f.user_waypoint_count = lateral.user_waypoint_count;
  f.fix_info_last_line = lateral.fix_info_last_line;
  f.legs_step_mode = lateral.map_plan_mode;
  f.pending_modifications = core.pages.pending_modifications;
  f.plan_exported = core.link.flight_plan_exported;
  f.update_tick_counter = core.cycle.update_tick_counter;
  f.fs_lit = core.screen.fs_lit;
  f.reserved_4112 = route.saved_plan_reserved.word_4112;
  f.current_hold_index = lateral.current_hold_index;
  f.hold_count = lateral.hold_count;
  f.hold_picked_at_start = core.cycle.hold_picked_at_start;
  f.sim_seconds_unchanged = core.cycle.sim_seconds_unchanged;
  f.sim_seconds_last = core.cycle.sim_seconds_last;
  f.tick_start_point = core.cycle.tick_start_point;
  f.fix_radial_distance_set = lateral.fix_radial_distance_set;
  f.fix_radial_distance_value = lateral.fix_radial_distance_value;
  f.activation_pending = route.activation_pending;
  // Written as 0 and, unlike the other reserved words, not taken back by a load.
  f.reserved_4134 = 0;
  f.reserved_4136 = route.saved_plan_reserved.word_4136;
  f.reserved_4138 = route.saved_plan_reserved.word_4138;
  f.highest_floor = route.highest_floor;
  f.lowest_ceiling = route.lowest_ceiling;
  f.fix_info_set = lateral.fix_info_set;
  f.route_line_index = route.route_line_index;
  f.fix_info = lateral.fix_info;
  f.user_waypoints = lateral.user_waypoints;
  f.flight_data = perf.flight_data;
  f.entry_flags = perf.entry_flags;
  f.procedure_snapshot = route.procedure_snapshot;
  f.runway_fix = route.runway_fix;
  f.vnav_profile = perf.vnav_profile;
  f.flight_plan = route.flight_plan;
  // Every slot is stored, used or not, with the rest of its slot record value-initialised.
  for (std::size_t i = 0; i < f.holds.size(); ++i) f.holds[i] = SavedHoldSlot{lateral.hold_table[i], {}};
  f.des_page = perf.des_mod_copy;
  f.clb_page = perf.clb_mod_copy;
  f.crz_page = perf.crz_mod_copy;
  f.new_point = image_head<NewPointImage, kSavedNewPointBytes>(route.new_points[kProcedureNewPoint]);
  f.progress_record = lateral.progress_record;
  f.legs_list = image_head<LegsListImage, kSavedLegsListBytes>(route.legs_list);
  // The incoming copies are what was last read from the gauge module, so save_plan reads them anew
  // before this runs.
  f.change_block = core.link.incoming.change;
  f.panel_block = core.link.incoming.panel;
  f.perf_block = core.link.incoming.perf;
  f.fltplan_block = core.link.incoming.fltplan;
  return file;
}

std::string write_saved_plan_image(const SavedPlanFile& plan) {
  const auto image = SavedPlanImage::write(plan);
  // The length is passed because the image may hold zero bytes, at which a plain C string would
  // end.
  return std::string(reinterpret_cast<const char*>(image.data()), image.size());
}

bool write_saved_plan_file(Fmc& fmc, const std::filesystem::path& path) {
  return platform::write_file(path, write_saved_plan_image(*capture_saved_plan(fmc))).ok();
}

bool save_plan(Fmc& fmc, std::string_view name) {
  const std::string plain = runtime::trim(name);
  // An unfit name is refused before the link or the disk is touched.
  if (!platform::is_plain_file_name(plain)) return false;
  // The stored images are what the gauge module holds now.
  if (all_blocks_linked(fmc)) read_plan_blocks(fmc);
  return write_saved_plan_file(fmc, saved_plan_path(fmc, plain));
}

void load_plan(Fmc& fmc, std::string_view name) {
  const std::string plain = runtime::trim(name);
  std::unique_ptr<SavedPlanFile> file;
  if (platform::is_plain_file_name(plain)) file = read_saved_plan(fmc, saved_plan_path(fmc, plain));
  // A bad name and an unreadable or refused file both leave a null pointer and give the same
  // message, with the present plan unchanged.
  if (!file) return reject(fmc, FmcMessage::InvalidOldFileFormat);
  install_plan(fmc, *file, PlanKind::Saved);
  refresh_loaded_plan(fmc);
  // reject is also how the success message is given; it comes last, when the selections have been
  // refreshed.
  reject(fmc, FmcMessage::FmcLoaded);
}

bool load_empty_plan(Fmc& fmc) {
  const auto file = read_saved_plan(fmc, platform::resolve_path(fmc.app_folder, "\\Data\\empty.fmc"));
  if (!file) {
    reject(fmc, FmcMessage::InvalidOldFileFormat);
    return false;
  }
  install_plan(fmc, *file, PlanKind::Empty);
  return true;
}

void refresh_loaded_plan(Fmc& fmc) {
  FlightDataRecord& data = fmc.perf.flight_data;
  FlightPlanRecord& plan = fmc.route.flight_plan;
  NavDatabase& nav = fmc.navdb;
  // The selections are copied first, because the refresh steps below may blank the fields they
  // come from.
  const std::string sid = selection_text(data.sid_name);
  const std::string sid_transition = selection_text(data.sid_trans);
  const std::string departure_runway = selection_text(data.dep_rwy);
  const std::string star = selection_text(data.star_name);
  const std::string star_transition = selection_text(data.star_trans);
  const std::string arrival_runway = selection_text(data.arr_rwy);

  // The airports go first: the runway loaders need the positions and counts of the present
  // database, which may differ from those saved.
  rebind_airport(nav, plan.origin);
  rebind_airport(nav, plan.dest);
  load_departure_runways(nav, plan.origin.runway_position, plan.origin.runway_count);
  load_arrival_runways(nav, plan.dest.runway_position, plan.dest.runway_count);

  refresh_runway(nav.departure_runways, plan.origin.runways_listed, departure_runway, data.dep_rwy, data.dep_rwy_index);
  refresh_runway(nav.arrival_runways, plan.dest.runways_listed, arrival_runway, data.arr_rwy, data.arr_rwy_index);

  // The procedure lists must hold this plan's airports before the SID and STAR are looked up in
  // them.
  get_sids(nav, plan.origin.ident.trimmed());
  get_stars(nav, plan.dest.ident.trimmed());
  refresh_sid(fmc, sid, sid_transition);
  refresh_star(fmc, star, star_transition);
}

}  // namespace lunavex
