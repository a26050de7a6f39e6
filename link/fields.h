#pragma once
// Every field of the six blocks, from one table per layout below.
//
// The table gives each field a compile-time handle, `fmlink::perf::clbspd`, that carries its
// block, offset, size, value type and name: the FMC sends through it (a field of another block
// or a value of another type does not compile), and the FMC's change queue and the tools find
// the same fields by name at run time (`layout_fields`, `block_fields`, `find_field`).
//
// A row names the member and whether the FMC's change queue copies the field by its name
// (`ByName`) or never does (`No`: the gauge's own fields and those the FMC writes only as part
// of a larger group).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "link/protocol.h"

namespace fmlink {

// --- the tables -------------------------------------------------------------------------------

#define FMLINK_PLAN_WAYPOINT_FIELDS(X)                                                                   \
  X(PlanWaypoint, ident, No) X(PlanWaypoint, lat, No) X(PlanWaypoint, lon, No) X(PlanWaypoint, type_code, No) \
  X(PlanWaypoint, eta, No) X(PlanWaypoint, restriction, No) X(PlanWaypoint, alt_1, No)                     \
  X(PlanWaypoint, alt_2, No) X(PlanWaypoint, phase, No) X(PlanWaypoint, speed, No)                         \
  X(PlanWaypoint, frequency, No) X(PlanWaypoint, direct, No)

#define FMLINK_PLAN_RUNWAY_FIELDS(X)                                                                   \
  X(PlanRunway, ident, No) X(PlanRunway, lat, No) X(PlanRunway, lon, No) X(PlanRunway, opposite_lat, No) \
  X(PlanRunway, opposite_lon, No) X(PlanRunway, heading, No) X(PlanRunway, opposite_heading, No)

#define FMLINK_PLAN_HOLD_FIELDS(X)                                                                              \
  X(PlanHold, fix_lat, No) X(PlanHold, fix_lon, No) X(PlanHold, corner, No) X(PlanHold, inbound_course, No)      \
  X(PlanHold, turn_dir, No) X(PlanHold, speed, No) X(PlanHold, entry_count, No) X(PlanHold, entry_lat, No)      \
  X(PlanHold, entry_lon, No) X(PlanHold, unused_24, No) X(PlanHold, extra_lat, No) X(PlanHold, extra_lon, No)   \
  X(PlanHold, unused_31, No)

#define FMLINK_FLIGHT_PLAN_FIELDS(X)                                                                           \
  X(FM_Flight_Plan, dept_id, ByName) X(FM_Flight_Plan, dept_lat, ByName) X(FM_Flight_Plan, dept_lon, ByName)    \
  X(FM_Flight_Plan, dept_alt, ByName) X(FM_Flight_Plan, dest_id, ByName) X(FM_Flight_Plan, dest_lat, ByName)    \
  X(FM_Flight_Plan, dest_lon, ByName) X(FM_Flight_Plan, dest_alt, ByName) X(FM_Flight_Plan, dest_eta, ByName)   \
  X(FM_Flight_Plan, num_wpt, ByName) X(FM_Flight_Plan, current_point, ByName) X(FM_Flight_Plan, wpt, No)        \
  X(FM_Flight_Plan, rwy, ByName) X(FM_Flight_Plan, vpt, ByName) X(FM_Flight_Plan, num_hold_pt, ByName)          \
  X(FM_Flight_Plan, cur_hold, ByName) X(FM_Flight_Plan, hold_pt, ByName) X(FM_Flight_Plan, fix_ident, No)       \
  X(FM_Flight_Plan, fix_lat, No) X(FM_Flight_Plan, fix_lon, No) X(FM_Flight_Plan, fix_count, No)                \
  X(FM_Flight_Plan, fix_distance, No) X(FM_Flight_Plan, fix_radial, No)

#define FMLINK_PANEL_FIELDS(X)                                                                                     \
  X(FM_Panel, lnav, ByName) X(FM_Panel, vnav, ByName) X(FM_Panel, nav1, ByName) X(FM_Panel, nav2, ByName)           \
  X(FM_Panel, v1, ByName) X(FM_Panel, vr, ByName) X(FM_Panel, v2, ByName) X(FM_Panel, lts, ByName)                  \
  X(FM_Panel, n1_1, ByName) X(FM_Panel, n1_2, ByName) X(FM_Panel, Man_n1_1, ByName) X(FM_Panel, Man_n1_2, ByName)   \
  X(FM_Panel, eng_display, ByName) X(FM_Panel, max_ga_1, ByName) X(FM_Panel, max_ga_2, ByName)                      \
  X(FM_Panel, MapCtrMode, ByName) X(FM_Panel, MapCtrPoint, ByName) X(FM_Panel, N1_hold, ByName)                     \
  X(FM_Panel, lvl_change, ByName) X(FM_Panel, fmc_visible, ByName) X(FM_Panel, vref, ByName) X(FM_Panel, toga, No)  \
  X(FM_Panel, v2_plus_20, ByName) X(FM_Panel, cdu_power_1, No) X(FM_Panel, cdu_power_2, No)                         \
  X(FM_Panel, vref_flap, ByName) X(FM_Panel, descent_warning, ByName)

#define FMLINK_PERFORMANCE_FIELDS(X)                                                                             \
  X(FM_Performance, clbspd, ByName) X(FM_Performance, clbmach, ByName) X(FM_Performance, crzspd, ByName)          \
  X(FM_Performance, crzmach, ByName) X(FM_Performance, desspd, ByName) X(FM_Performance, desmach, ByName)         \
  X(FM_Performance, clbtype, ByName) X(FM_Performance, tr_alt, ByName) X(FM_Performance, eng_rating, ByName)      \
  X(FM_Performance, destype, ByName) X(FM_Performance, vnav_mode, ByName) X(FM_Performance, holding, ByName)      \
  X(FM_Performance, tgt_altitude, ByName) X(FM_Performance, mcp_altitude, ByName) X(FM_Performance, gw, ByName)   \
  X(FM_Performance, crz_altitude, ByName) X(FM_Performance, oat, ByName) X(FM_Performance, sel, ByName)           \
  X(FM_Performance, alt_hold, ByName) X(FM_Performance, spd_hold, ByName) X(FM_Performance, mach_hold, ByName)    \
  X(FM_Performance, hdg_hold, ByName) X(FM_Performance, alt_var, ByName) X(FM_Performance, vvi_var, ByName)       \
  X(FM_Performance, spd_var, ByName) X(FM_Performance, mach_var, ByName) X(FM_Performance, hdg_var, ByName)       \
  X(FM_Performance, descent_pt, ByName) X(FM_Performance, step_trigger, ByName)                                   \
  X(FM_Performance, step_altitude, ByName)

#define FMLINK_CHANGE_FIELDS(X)                                                                               \
  X(FM_Change, fltplan_change, ByName) X(FM_Change, panel_change, ByName) X(FM_Change, perf_change, ByName)    \
  X(FM_Change, current_point, ByName) X(FM_Change, route_status, ByName) X(FM_Change, climb_status, ByName)    \
  X(FM_Change, cruise_status, ByName) X(FM_Change, descent_status, ByName) X(FM_Change, hold_status, ByName)   \
  X(FM_Change, eta, ByName) X(FM_Change, fmc_message, ByName) X(FM_Change, crs, ByName)                        \
  X(FM_Change, crs_deviation, ByName) X(FM_Change, gld_altitude, ByName) X(FM_Change, fix_type, ByName)        \
  X(FM_Change, vnav_state, ByName) X(FM_Change, FltDir_Vertical, ByName) X(FM_Change, FltDir_Mode, ByName)     \
  X(FM_Change, descent_capture, ByName) X(FM_Change, spd_alt_rest, ByName)

#define FMLINK_FS2K_FIELDS(X)                                                                                       \
  X(FM_FS2K, mag_var, No) X(FM_FS2K, altitude, No) X(FM_FS2K, ground_elevation, No) X(FM_FS2K, ias, No)              \
  X(FM_FS2K, tas, No) X(FM_FS2K, ground_speed, No) X(FM_FS2K, mach, No) X(FM_FS2K, lat, No) X(FM_FS2K, lon, No)      \
  X(FM_FS2K, fuel_percent, No) X(FM_FS2K, fuel_weight, No) X(FM_FS2K, true_heading, No) X(FM_FS2K, mag_heading, No)  \
  X(FM_FS2K, hour, No) X(FM_FS2K, minute, No) X(FM_FS2K, second, No) X(FM_FS2K, height_agl, No)                      \
  X(FM_FS2K, vertical_speed, No) X(FM_FS2K, wind_speed, No) X(FM_FS2K, wind_direction, No) X(FM_FS2K, pitch, No)     \
  X(FM_FS2K, total_fuel_flow, No) X(FM_FS2K, day, No) X(FM_FS2K, tat, No)

#define FMLINK_AUTOPILOT_FIELDS(X)                                                                     \
  X(FM_Autopilot, ap_engaged, No) X(FM_Autopilot, unused_4, No) X(FM_Autopilot, target_altitude, No)    \
  X(FM_Autopilot, target_vs, No) X(FM_Autopilot, vertical_mode, No) X(FM_Autopilot, unused_20, No)

// --- compile-time handles -----------------------------------------------------------------------

enum class Queued { No, ByName };

template <class Block>
struct BlockOf;
template <>
struct BlockOf<FM_Flight_Plan> : std::integral_constant<BlockId, BlockId::FlightPlan> {};
template <>
struct BlockOf<FM_Panel> : std::integral_constant<BlockId, BlockId::Panel> {};
template <>
struct BlockOf<FM_Performance> : std::integral_constant<BlockId, BlockId::Performance> {};
template <>
struct BlockOf<FM_Change> : std::integral_constant<BlockId, BlockId::Change> {};
template <>
struct BlockOf<FM_FS2K> : std::integral_constant<BlockId, BlockId::FS2K> {};
template <>
struct BlockOf<FM_Autopilot> : std::integral_constant<BlockId, BlockId::Autopilot> {};
// The block whose layout is `Block`.
template <class Block>
inline constexpr BlockId block_id_of = BlockOf<Block>::value;

// A member's value type and count: `float vpt[10]` is 10 floats.
template <class M>
struct MemberShape {
  using type = M;
  static constexpr std::size_t count = 1;
};
template <class E, std::size_t N>
struct MemberShape<E[N]> {
  using type = E;
  static constexpr std::size_t count = N;
};

// One field of a block: `Count` values of type `T` at `offset`.
template <class Block, class T, std::size_t Count, Queued Q>
struct FieldHandle {
  using block_type = Block;
  using value_type = T;
  static constexpr BlockId block = block_id_of<Block>;
  static constexpr std::size_t count = Count;
  static constexpr std::size_t size = sizeof(T) * Count;
  static constexpr bool queued_by_name = Q == Queued::ByName;
  std::size_t offset;
  std::string_view name;
};

// A name the FMC's change queue knows that is no single field: a group of fields it fills
// from the program's own records when it writes the block ("ALL", "fix_info").
template <class Block>
struct FieldGroup {
  using block_type = Block;
  static constexpr BlockId block = block_id_of<Block>;
  std::string_view name;
};

#define FMLINK_HANDLE(S, m, q)                                                                            \
  inline constexpr FieldHandle<S, MemberShape<decltype(S::m)>::type, MemberShape<decltype(S::m)>::count, \
                               Queued::q>                                                                 \
      m{offsetof(S, m), #m};

namespace fltplan {
FMLINK_FLIGHT_PLAN_FIELDS(FMLINK_HANDLE)
// Every field the FMC fills from its flight plan, runways, profile, holds and FIX INFO.
inline constexpr FieldGroup<FM_Flight_Plan> all{"ALL"};
// The FIX INFO reference fix and its radial/distance lines.
inline constexpr FieldGroup<FM_Flight_Plan> fix_info{"fix_info"};
}  // namespace fltplan
namespace panel {
FMLINK_PANEL_FIELDS(FMLINK_HANDLE)
}
namespace perf {
FMLINK_PERFORMANCE_FIELDS(FMLINK_HANDLE)
}
namespace change {
FMLINK_CHANGE_FIELDS(FMLINK_HANDLE)
}
namespace fs2k {
FMLINK_FS2K_FIELDS(FMLINK_HANDLE)
}
namespace autopilot {
FMLINK_AUTOPILOT_FIELDS(FMLINK_HANDLE)
}

#undef FMLINK_HANDLE

// --- the same fields at run time ----------------------------------------------------------------

// What one value of a member is: a 4-byte word, an identifier, or a record of the flight-plan
// block (waypoint, runway, hold) with its own table.
enum class FieldKind { I32, F32, Ident, Record };

template <class T>
constexpr FieldKind kind_of() {
  if constexpr (std::is_same_v<T, BlockIdent>) {
    return FieldKind::Ident;
  } else if constexpr (std::is_same_v<T, float>) {
    return FieldKind::F32;
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    return FieldKind::I32;
  } else {
    static_assert(std::is_same_v<T, PlanWaypoint> || std::is_same_v<T, PlanRunway> || std::is_same_v<T, PlanHold>);
    return FieldKind::Record;
  }
}

// One row of a layout table: a member of a block or of a record inside one.
struct LayoutField {
  std::string_view name;
  std::size_t offset;
  std::size_t size;  // bytes of the whole member (all entries of an array)
  FieldKind kind;    // of one entry
  std::size_t count;  // entries
  bool queued_by_name;
};

#define FMLINK_LAYOUT_ROW(S, m, q)                                                                     \
  LayoutField{#m, offsetof(S, m), sizeof(S::m), kind_of<MemberShape<decltype(S::m)>::type>(),          \
              MemberShape<decltype(S::m)>::count, Queued::q == Queued::ByName},

inline constexpr LayoutField kPlanWaypointLayout[] = {FMLINK_PLAN_WAYPOINT_FIELDS(FMLINK_LAYOUT_ROW)};
inline constexpr LayoutField kPlanRunwayLayout[] = {FMLINK_PLAN_RUNWAY_FIELDS(FMLINK_LAYOUT_ROW)};
inline constexpr LayoutField kPlanHoldLayout[] = {FMLINK_PLAN_HOLD_FIELDS(FMLINK_LAYOUT_ROW)};
inline constexpr LayoutField kFlightPlanLayout[] = {FMLINK_FLIGHT_PLAN_FIELDS(FMLINK_LAYOUT_ROW)};
inline constexpr LayoutField kPanelLayout[] = {FMLINK_PANEL_FIELDS(FMLINK_LAYOUT_ROW)};
inline constexpr LayoutField kPerformanceLayout[] = {FMLINK_PERFORMANCE_FIELDS(FMLINK_LAYOUT_ROW)};
inline constexpr LayoutField kChangeLayout[] = {FMLINK_CHANGE_FIELDS(FMLINK_LAYOUT_ROW)};
inline constexpr LayoutField kFs2kLayout[] = {FMLINK_FS2K_FIELDS(FMLINK_LAYOUT_ROW)};
inline constexpr LayoutField kAutopilotLayout[] = {FMLINK_AUTOPILOT_FIELDS(FMLINK_LAYOUT_ROW)};

#undef FMLINK_LAYOUT_ROW

// True when the rows follow each other without a gap or an overlap and end at `size`: a
// table that misses, repeats or reorders a member does not compile.
template <std::size_t N>
constexpr bool covers_layout(const LayoutField (&rows)[N], std::size_t size) {
  std::size_t next = 0;
  for (const auto& r : rows) {
    if (r.offset != next) return false;
    next = r.offset + r.size;
  }
  return next == size;
}
static_assert(covers_layout(kPlanWaypointLayout, sizeof(PlanWaypoint)));
static_assert(covers_layout(kPlanRunwayLayout, sizeof(PlanRunway)));
static_assert(covers_layout(kPlanHoldLayout, sizeof(PlanHold)));
static_assert(covers_layout(kFlightPlanLayout, sizeof(FM_Flight_Plan)));
static_assert(covers_layout(kPanelLayout, sizeof(FM_Panel)));
static_assert(covers_layout(kPerformanceLayout, sizeof(FM_Performance)));
static_assert(covers_layout(kChangeLayout, sizeof(FM_Change)));
static_assert(covers_layout(kFs2kLayout, sizeof(FM_FS2K)));
static_assert(covers_layout(kAutopilotLayout, sizeof(FM_Autopilot)));

// The members of a block in layout order, arrays of records as one member ("wpt").
std::span<const LayoutField> layout_fields(BlockId block);

// The member of a block named `name` exactly, nullptr when there is none.
const LayoutField* layout_field(BlockId block, std::string_view name);

// One word field or identifier as the tools show it: arrays of records are listed entry by
// entry ("wpt[3].lat"); arrays of words stay one field with a count ("eta", 99 words).
struct Field {
  std::string name;
  std::size_t offset;  // bytes from the start of the block
  FieldKind kind;
  std::size_t count;   // words in the field (1 for a single word or an identifier)

  std::size_t bytes() const { return kind == FieldKind::Ident ? sizeof(BlockIdent) : 4 * count; }
};

// The fields of a block in layout order.
std::span<const Field> block_fields(BlockId block);

// One word or identifier of a block by name: a field of `block_fields`, or one word of an
// array field written "name[i]". nullopt when the block has no such field or index.
std::optional<Field> find_field(BlockId block, std::string_view name);

// The value of one word or identifier as text: whole numbers in decimal, floats in the
// shortest form that reads back the same, identifiers as their text up to the first zero byte.
std::string format_word(std::span<const std::byte> block, const Field& word, std::size_t index = 0);

// A whole block as the tools show it, every field of `block_fields` in layout order: as text
// lines "name = value ..." (identifiers quoted), or as one JSON object {"block": mapping name,
// "size": bytes, "fields": {name: value or [values]}} ended by a newline.
std::string format_block(BlockId id, std::span<const std::byte> block);
std::string format_block_json(BlockId id, std::span<const std::byte> block);

// Writes one word or identifier from text. An identifier takes at most 8 characters and is
// zero-padded. False, with the block unchanged, when the text does not fit the field.
bool parse_word(std::span<std::byte> block, const Field& word, std::string_view text);

}  // namespace fmlink
