#pragma once
// Saved plans: the program's whole working state (flight plan, route lines, legs list, holds,
// FIX INFO, performance and procedure selections, and the last images of the four shared
// blocks) in one 53,647-byte file under "\Saved Plans\", and the empty plan "\Data\empty.fmc"
// that the full route clear loads.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fmc/model/aircraft/flight_data.h"
#include "fmc/model/plan/fix_info.h"
#include "fmc/model/plan/flight_plan.h"
#include "fmc/model/plan/hold_table.h"
#include "fmc/model/plan/lateral_state.h"
#include "fmc/model/plan/legs_list.h"
#include "fmc/model/plan/perf_state.h"
#include "fmc/model/plan/progress_record.h"
#include "fmc/model/plan/route_lines.h"
#include "fmc/model/plan/staged_points.h"
#include "fmc/model/plan/vnav_profile.h"
#include "link/blocks.h"
#include "runtime/fixed_text.h"
#include "runtime/record_image.h"

namespace lunavex {

struct Fmc;

inline constexpr std::size_t kSavedPlanFileSize = 53647;
inline constexpr std::string_view kSavedPlanMarker = "FMCAIRAC";
// How many bytes of the staged point's and the legs list's images a plan keeps.
inline constexpr std::size_t kSavedNewPointBytes = 13;
inline constexpr std::size_t kSavedLegsListBytes = 10702;

// A hold slot: the record and two zero bytes.
struct SavedHoldSlot {
  HoldRecord hold;
  std::array<std::uint8_t, 2> tail{};
};

}  // namespace lunavex

template <>
struct runtime::ImageOf<lunavex::SavedHoldSlot> {
  using type = runtime::RecordImage<&lunavex::SavedHoldSlot::hold, &lunavex::SavedHoldSlot::tail>;
};

namespace lunavex {

// The file as a record: the values in memory at their natural alignment, flags as `bool`; its
// image is the file.
struct SavedPlanFile {
  runtime::FixedText<30> flight_file_name;  // blank in every plan this program saves
  runtime::FixedText<30> description;       // "KAAA to KBBB - FMC ONLY"
  runtime::FixedText<8> marker;
  bool link_lost = false;
  std::int16_t reserved_71 = 0;
  float screen_scale = 0;
  std::int16_t reserved_77 = 0;
  std::array<runtime::ZeroText<8>, 500> reserved_table{};
  bool cdu_hidden = false;
  bool pressed_key_drawn = false;
  bool face_drawn = false;
  bool msg_lit = false;
  bool docked = false;
  std::int16_t knob_position = 0;
  std::int16_t knob_drawn_position = 0;
  std::int16_t cdu_intensity = 0;
  bool keyboard_entry = false;
  std::int16_t reserved_4097 = 0;
  std::int16_t user_waypoint_count = 0;
  std::int16_t fix_info_last_line = 0;
  bool legs_step_mode = false;
  std::uint8_t pending_modifications = 0;
  bool plan_exported = false;
  std::int16_t update_tick_counter = 0;
  bool fs_lit = false;
  std::int16_t reserved_4112 = 0;
  std::int16_t current_hold_index = 0;
  std::int16_t hold_count = 0;
  bool hold_picked_at_start = false;
  std::int16_t sim_seconds_unchanged = 0;
  std::int16_t sim_seconds_last = 0;
  std::int16_t tick_start_point = 0;
  bool fix_radial_distance_set = false;
  std::int32_t fix_radial_distance_value = 0;
  bool activation_pending = false;
  std::int16_t reserved_4134 = 0;
  std::int16_t reserved_4136 = 0;
  std::int16_t reserved_4138 = 0;
  std::int32_t highest_floor = 0;
  std::int32_t lowest_ceiling = 0;
  bool fix_info_set = false;
  RouteLineIndex route_line_index;
  FixInfoRecord fix_info;
  std::array<UserWaypoint, kUserWaypoints> user_waypoints{};
  FlightDataRecord flight_data;
  EntryFlags entry_flags;
  FlightPlanRecord procedure_snapshot;
  RunwayFix runway_fix;
  VnavProfile vnav_profile;
  FlightPlanRecord flight_plan;
  std::array<SavedHoldSlot, kHoldSlots> holds{};
  DescentPageData des_page;
  ClimbPageData clb_page;
  CruisePageData crz_page;
  std::array<std::byte, kSavedNewPointBytes> new_point{};  // the head of NewPoint's image
  ProgressRecord progress_record;
  std::array<std::byte, kSavedLegsListBytes> legs_list{};  // the head of LegsList's image
  fmlink::FM_Change change_block{};
  fmlink::FM_Panel panel_block{};
  fmlink::FM_Performance perf_block{};
  fmlink::FM_Flight_Plan fltplan_block{};
};

using SavedPlanImage = runtime::RecordImage<
    &SavedPlanFile::flight_file_name, &SavedPlanFile::description, &SavedPlanFile::marker, &SavedPlanFile::link_lost,
    &SavedPlanFile::reserved_71, &SavedPlanFile::screen_scale, &SavedPlanFile::reserved_77,
    &SavedPlanFile::reserved_table, &SavedPlanFile::cdu_hidden, &SavedPlanFile::pressed_key_drawn,
    &SavedPlanFile::face_drawn, &SavedPlanFile::msg_lit, &SavedPlanFile::docked, &SavedPlanFile::knob_position,
    &SavedPlanFile::knob_drawn_position, &SavedPlanFile::cdu_intensity, &SavedPlanFile::keyboard_entry,
    &SavedPlanFile::reserved_4097, &SavedPlanFile::user_waypoint_count, &SavedPlanFile::fix_info_last_line,
    &SavedPlanFile::legs_step_mode, &SavedPlanFile::pending_modifications, &SavedPlanFile::plan_exported,
    &SavedPlanFile::update_tick_counter, &SavedPlanFile::fs_lit, &SavedPlanFile::reserved_4112,
    &SavedPlanFile::current_hold_index, &SavedPlanFile::hold_count, &SavedPlanFile::hold_picked_at_start,
    &SavedPlanFile::sim_seconds_unchanged, &SavedPlanFile::sim_seconds_last, &SavedPlanFile::tick_start_point,
    &SavedPlanFile::fix_radial_distance_set, &SavedPlanFile::fix_radial_distance_value,
    &SavedPlanFile::activation_pending, &SavedPlanFile::reserved_4134, &SavedPlanFile::reserved_4136,
    &SavedPlanFile::reserved_4138, &SavedPlanFile::highest_floor, &SavedPlanFile::lowest_ceiling,
    &SavedPlanFile::fix_info_set, &SavedPlanFile::route_line_index, &SavedPlanFile::fix_info,
    &SavedPlanFile::user_waypoints, &SavedPlanFile::flight_data, &SavedPlanFile::entry_flags,
    &SavedPlanFile::procedure_snapshot, &SavedPlanFile::runway_fix, &SavedPlanFile::vnav_profile,
    &SavedPlanFile::flight_plan, &SavedPlanFile::holds, &SavedPlanFile::des_page, &SavedPlanFile::clb_page,
    &SavedPlanFile::crz_page, &SavedPlanFile::new_point, &SavedPlanFile::progress_record, &SavedPlanFile::legs_list,
    &SavedPlanFile::change_block, &SavedPlanFile::panel_block, &SavedPlanFile::perf_block,
    &SavedPlanFile::fltplan_block>;

// Offsets count from 0: the byte at file position p is at offset p - 1.
static_assert(SavedPlanImage::size == kSavedPlanFileSize);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::description>() == 30);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::marker>() == 60);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::link_lost>() == 68);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::reserved_71>() == 70);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::screen_scale>() == 72);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::reserved_77>() == 76);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::reserved_table>() == 78);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::cdu_hidden>() == 4078);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::docked>() == 4086);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::knob_position>() == 4088);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::cdu_intensity>() == 4092);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::reserved_4097>() == 4096);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::user_waypoint_count>() == 4098);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::pending_modifications>() == 4104);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::plan_exported>() == 4105);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::update_tick_counter>() == 4107);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::fs_lit>() == 4109);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::reserved_4112>() == 4111);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::current_hold_index>() == 4113);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::hold_picked_at_start>() == 4117);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::tick_start_point>() == 4123);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::fix_radial_distance_value>() == 4127);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::activation_pending>() == 4131);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::reserved_4134>() == 4133);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::highest_floor>() == 4139);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::lowest_ceiling>() == 4143);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::fix_info_set>() == 4147);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::route_line_index>() == 4149);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::fix_info>() == 6251);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::user_waypoints>() == 6418);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::flight_data>() == 7918);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::entry_flags>() == 9092);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::procedure_snapshot>() == 9152);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::runway_fix>() == 22101);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::vnav_profile>() == 22120);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::flight_plan>() == 22156);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::holds>() == 35105);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::des_page>() == 35925);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::clb_page>() == 35937);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::crz_page>() == 35951);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::new_point>() == 35987);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::progress_record>() == 36000);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::legs_list>() == 36089);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::change_block>() == 46791);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::panel_block>() == 47263);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::perf_block>() == 47371);
static_assert(SavedPlanImage::offset_of<&SavedPlanFile::fltplan_block>() == 47491);
static_assert(runtime::MemberCodec<SavedHoldSlot>::size == 164);

// The head the selection list reads of each saved plan: its first 60 bytes.
struct SavedPlanHead {
  std::string flight_file_name;  // 30 characters as stored
  std::string description;       // 30 characters as stored
};

// One plan of the saved-plan list: the file's name without ".fmc" and its description.
struct SavedPlanEntry {
  std::string name;
  std::string description;
};

// The folder of saved plans and a plan's file, under the program folder.
std::filesystem::path saved_plans_folder(const Fmc& fmc);
std::filesystem::path saved_plan_path(const Fmc& fmc, std::string_view name);

// The saved plans the selection list offers: of the first 600 "*.fmc" files of the folder in
// name order (letter case ignored), those whose flight file name is blank; names longer than
// 44 characters are left out. A missing folder lists nothing. Reading creates nothing.
std::vector<SavedPlanEntry> list_saved_plans(const Fmc& fmc);

// The program's state as a saved plan, and the file's bytes.
std::unique_ptr<SavedPlanFile> capture_saved_plan(const Fmc& fmc);
std::string write_saved_plan_image(const SavedPlanFile& plan);

// Writes the state to `path` (through a temporary file and a rename). False, with any older
// file left as it was, when it cannot be written.
bool write_saved_plan_file(Fmc& fmc, const std::filesystem::path& path);

// Saves the state as `name` (trimmed) in the saved plans folder; the folder is not made. False
// for a name that is not a plain file name or a file that cannot be written.
bool save_plan(Fmc& fmc, std::string_view name);

// Loads a saved plan: "FMC LOADED", or "INVALID - OLD FILE FORMAT" with nothing changed.
void load_plan(Fmc& fmc, std::string_view name);

// Loads "\Data\empty.fmc" with the route-cleared active point 7777. True when it was loaded;
// false after its message, with nothing changed.
bool load_empty_plan(Fmc& fmc);

// Writes the outgoing images of Change, Performance, Panel and FltPlan to the gauge module, in
// that order, then reads the four back in the same order.
void send_plan_blocks(Fmc& fmc);

// Binds the loaded origin, destination, runways and procedures to the database loaded now.
void refresh_loaded_plan(Fmc& fmc);

}  // namespace lunavex
