#include "link/fields.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "runtime/strings.h"

namespace fmlink {
namespace {

template <class S, class M>
Field field_of(std::string name, std::size_t offset, FieldKind kind) {
  return Field{std::move(name), offset, kind, kind == FieldKind::Ident ? 1 : sizeof(M) / 4};
}

#define FMLINK_FIELD(S, m, kind) field_of<S, decltype(S::m)>(#m, offsetof(S, m), FieldKind::kind)

// Appends the fields of a record that sits at `base`, each name prefixed.
void append(std::vector<Field>& out, const std::vector<Field>& record, const std::string& prefix, std::size_t base) {
  for (const auto& f : record) out.push_back(Field{prefix + f.name, base + f.offset, f.kind, f.count});
}

std::vector<Field> waypoint_fields() {
  using S = PlanWaypoint;
  return {FMLINK_FIELD(S, ident, Ident),    FMLINK_FIELD(S, lat, F32),       FMLINK_FIELD(S, lon, F32),
          FMLINK_FIELD(S, type_code, I32),  FMLINK_FIELD(S, eta, F32),       FMLINK_FIELD(S, restriction, I32),
          FMLINK_FIELD(S, alt_1, I32),      FMLINK_FIELD(S, alt_2, I32),     FMLINK_FIELD(S, phase, I32),
          FMLINK_FIELD(S, speed, F32),      FMLINK_FIELD(S, frequency, I32), FMLINK_FIELD(S, direct, I32)};
}

std::vector<Field> runway_fields() {
  using S = PlanRunway;
  return {FMLINK_FIELD(S, ident, Ident),        FMLINK_FIELD(S, lat, F32),          FMLINK_FIELD(S, lon, F32),
          FMLINK_FIELD(S, opposite_lat, F32),   FMLINK_FIELD(S, opposite_lon, F32), FMLINK_FIELD(S, heading, F32),
          FMLINK_FIELD(S, opposite_heading, F32)};
}

std::vector<Field> hold_fields() {
  using S = PlanHold;
  return {FMLINK_FIELD(S, fix_lat, F32),     FMLINK_FIELD(S, fix_lon, F32),    FMLINK_FIELD(S, corner, F32),
          FMLINK_FIELD(S, inbound_course, F32), FMLINK_FIELD(S, turn_dir, I32), FMLINK_FIELD(S, speed, I32),
          FMLINK_FIELD(S, entry_count, F32), FMLINK_FIELD(S, entry_lat, F32),  FMLINK_FIELD(S, entry_lon, F32),
          FMLINK_FIELD(S, unused_24, F32),   FMLINK_FIELD(S, extra_lat, F32),  FMLINK_FIELD(S, extra_lon, F32),
          FMLINK_FIELD(S, unused_31, F32)};
}

std::vector<Field> flight_plan_fields() {
  using S = FM_Flight_Plan;
  std::vector<Field> out = {FMLINK_FIELD(S, dept_id, Ident), FMLINK_FIELD(S, dept_lat, F32),
                            FMLINK_FIELD(S, dept_lon, F32),  FMLINK_FIELD(S, dept_alt, I32),
                            FMLINK_FIELD(S, dest_id, Ident), FMLINK_FIELD(S, dest_lat, F32),
                            FMLINK_FIELD(S, dest_lon, F32),  FMLINK_FIELD(S, dest_alt, I32),
                            FMLINK_FIELD(S, dest_eta, F32),  FMLINK_FIELD(S, num_wpt, I32),
                            FMLINK_FIELD(S, current_point, I32)};
  const auto wpt = waypoint_fields();
  for (std::size_t i = 0; i < 99; ++i)
    append(out, wpt, "wpt[" + std::to_string(i) + "].", offsetof(S, wpt) + i * sizeof(PlanWaypoint));
  const auto rwy = runway_fields();
  for (std::size_t i = 0; i < 2; ++i)
    append(out, rwy, "rwy[" + std::to_string(i) + "].", offsetof(S, rwy) + i * sizeof(PlanRunway));
  out.push_back(FMLINK_FIELD(S, vpt, F32));
  out.push_back(FMLINK_FIELD(S, num_hold_pt, I32));
  out.push_back(FMLINK_FIELD(S, cur_hold, I32));
  const auto hold = hold_fields();
  for (std::size_t i = 0; i < 5; ++i)
    append(out, hold, "hold_pt[" + std::to_string(i) + "].", offsetof(S, hold_pt) + i * sizeof(PlanHold));
  for (auto f : {FMLINK_FIELD(S, fix_ident, Ident), FMLINK_FIELD(S, fix_lat, F32), FMLINK_FIELD(S, fix_lon, F32),
                 FMLINK_FIELD(S, fix_count, I32), FMLINK_FIELD(S, fix_distance, F32), FMLINK_FIELD(S, fix_radial, F32)})
    out.push_back(f);
  return out;
}

std::vector<Field> panel_fields() {
  using S = FM_Panel;
  return {FMLINK_FIELD(S, lnav, I32),        FMLINK_FIELD(S, vnav, I32),        FMLINK_FIELD(S, nav1, I32),
          FMLINK_FIELD(S, nav2, I32),        FMLINK_FIELD(S, v1, I32),          FMLINK_FIELD(S, vr, I32),
          FMLINK_FIELD(S, v2, I32),          FMLINK_FIELD(S, lts, I32),         FMLINK_FIELD(S, n1_1, F32),
          FMLINK_FIELD(S, n1_2, F32),        FMLINK_FIELD(S, Man_n1_1, F32),    FMLINK_FIELD(S, Man_n1_2, F32),
          FMLINK_FIELD(S, eng_display, I32), FMLINK_FIELD(S, max_ga_1, F32),    FMLINK_FIELD(S, max_ga_2, F32),
          FMLINK_FIELD(S, MapCtrMode, I32),  FMLINK_FIELD(S, MapCtrPoint, I32), FMLINK_FIELD(S, N1_hold, I32),
          FMLINK_FIELD(S, lvl_change, I32),  FMLINK_FIELD(S, fmc_visible, I32), FMLINK_FIELD(S, vref, I32),
          FMLINK_FIELD(S, toga, I32),        FMLINK_FIELD(S, v2_plus_20, I32),  FMLINK_FIELD(S, cdu_power_1, I32),
          FMLINK_FIELD(S, cdu_power_2, I32), FMLINK_FIELD(S, vref_flap, I32),   FMLINK_FIELD(S, descent_warning, I32)};
}

std::vector<Field> performance_fields() {
  using S = FM_Performance;
  return {FMLINK_FIELD(S, clbspd, I32),       FMLINK_FIELD(S, clbmach, F32),      FMLINK_FIELD(S, crzspd, I32),
          FMLINK_FIELD(S, crzmach, F32),      FMLINK_FIELD(S, desspd, I32),       FMLINK_FIELD(S, desmach, F32),
          FMLINK_FIELD(S, clbtype, I32),      FMLINK_FIELD(S, tr_alt, I32),       FMLINK_FIELD(S, eng_rating, I32),
          FMLINK_FIELD(S, destype, I32),      FMLINK_FIELD(S, vnav_mode, I32),    FMLINK_FIELD(S, holding, I32),
          FMLINK_FIELD(S, tgt_altitude, F32), FMLINK_FIELD(S, mcp_altitude, F32), FMLINK_FIELD(S, gw, I32),
          FMLINK_FIELD(S, crz_altitude, F32), FMLINK_FIELD(S, oat, I32),          FMLINK_FIELD(S, sel, I32),
          FMLINK_FIELD(S, alt_hold, I32),     FMLINK_FIELD(S, spd_hold, I32),     FMLINK_FIELD(S, mach_hold, I32),
          FMLINK_FIELD(S, hdg_hold, I32),     FMLINK_FIELD(S, alt_var, I32),      FMLINK_FIELD(S, vvi_var, I32),
          FMLINK_FIELD(S, spd_var, I32),      FMLINK_FIELD(S, mach_var, F32),     FMLINK_FIELD(S, hdg_var, F32),
          FMLINK_FIELD(S, descent_pt, I32),   FMLINK_FIELD(S, step_trigger, I32), FMLINK_FIELD(S, step_altitude, I32)};
}

std::vector<Field> change_fields() {
  using S = FM_Change;
  return {FMLINK_FIELD(S, fltplan_change, I32), FMLINK_FIELD(S, panel_change, I32),
          FMLINK_FIELD(S, perf_change, I32),    FMLINK_FIELD(S, current_point, I32),
          FMLINK_FIELD(S, route_status, I32),   FMLINK_FIELD(S, climb_status, I32),
          FMLINK_FIELD(S, cruise_status, I32),  FMLINK_FIELD(S, descent_status, I32),
          FMLINK_FIELD(S, hold_status, I32),    FMLINK_FIELD(S, eta, F32),
          FMLINK_FIELD(S, fmc_message, I32),    FMLINK_FIELD(S, crs, F32),
          FMLINK_FIELD(S, crs_deviation, F32),  FMLINK_FIELD(S, gld_altitude, F32),
          FMLINK_FIELD(S, fix_type, I32),       FMLINK_FIELD(S, vnav_state, I32),
          FMLINK_FIELD(S, FltDir_Vertical, F32), FMLINK_FIELD(S, FltDir_Mode, I32),
          FMLINK_FIELD(S, descent_capture, I32), FMLINK_FIELD(S, spd_alt_rest, I32)};
}

std::vector<Field> fs2k_fields() {
  using S = FM_FS2K;
  return {FMLINK_FIELD(S, mag_var, F32),        FMLINK_FIELD(S, altitude, F32),       FMLINK_FIELD(S, ground_elevation, F32),
          FMLINK_FIELD(S, ias, F32),            FMLINK_FIELD(S, tas, F32),            FMLINK_FIELD(S, ground_speed, F32),
          FMLINK_FIELD(S, mach, F32),           FMLINK_FIELD(S, lat, F32),            FMLINK_FIELD(S, lon, F32),
          FMLINK_FIELD(S, fuel_percent, F32),   FMLINK_FIELD(S, fuel_weight, F32),    FMLINK_FIELD(S, true_heading, F32),
          FMLINK_FIELD(S, mag_heading, F32),    FMLINK_FIELD(S, hour, I32),           FMLINK_FIELD(S, minute, I32),
          FMLINK_FIELD(S, second, I32),         FMLINK_FIELD(S, height_agl, F32),     FMLINK_FIELD(S, vertical_speed, F32),
          FMLINK_FIELD(S, wind_speed, F32),     FMLINK_FIELD(S, wind_direction, F32), FMLINK_FIELD(S, pitch, F32),
          FMLINK_FIELD(S, total_fuel_flow, F32), FMLINK_FIELD(S, day, I32),           FMLINK_FIELD(S, tat, F32)};
}

std::vector<Field> autopilot_fields() {
  using S = FM_Autopilot;
  return {FMLINK_FIELD(S, ap_engaged, I32),    FMLINK_FIELD(S, unused_4, I32),      FMLINK_FIELD(S, target_altitude, I32),
          FMLINK_FIELD(S, target_vs, I32),     FMLINK_FIELD(S, vertical_mode, I32), FMLINK_FIELD(S, unused_20, I32)};
}

#undef FMLINK_FIELD

}  // namespace

std::optional<BlockId> find_block(std::string_view name) {
  for (const auto& b : kBlocks)
    for (auto n : {b.mapping_name, b.atom_name, b.fmc_key, b.queue_code})
      if (!n.empty() && runtime::iequals(n, name)) return b.id;
  return std::nullopt;
}

std::vector<Field> block_fields(BlockId block) {
  switch (block) {
    case BlockId::FlightPlan: return flight_plan_fields();
    case BlockId::Panel: return panel_fields();
    case BlockId::Performance: return performance_fields();
    case BlockId::Change: return change_fields();
    case BlockId::FS2K: return fs2k_fields();
    case BlockId::Autopilot: return autopilot_fields();
  }
  return {};
}

std::optional<Field> find_field(BlockId block, std::string_view name) {
  std::string_view base = name;
  std::optional<std::size_t> index;
  if (!name.empty() && name.back() == ']') {
    const auto open = name.rfind('[');
    if (open == std::string_view::npos) return std::nullopt;
    std::size_t i = 0;
    const auto digits = name.substr(open + 1, name.size() - open - 2);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    if (ec != std::errc{} || end != digits.data() + digits.size() || digits.empty()) {
      // Not a word index: a record index such as "wpt[3]" names no single word.
      return std::nullopt;
    }
    base = name.substr(0, open);
    index = i;
  }
  for (const auto& f : block_fields(block)) {
    if (f.name == name && f.count == 1) return f;
    if (index && f.name == base && f.count > 1) {
      if (*index >= f.count) return std::nullopt;
      return Field{std::string(name), f.offset + 4 * *index, f.kind, 1};
    }
  }
  return std::nullopt;
}

std::string format_word(std::span<const std::byte> block, const Field& word, std::size_t index) {
  const std::size_t at = word.offset + 4 * index;
  if (word.kind == FieldKind::Ident) {
    if (word.offset + sizeof(BlockIdent) > block.size()) return {};
    const char* p = reinterpret_cast<const char*>(block.data() + word.offset);
    return std::string(p, strnlen(p, sizeof(BlockIdent)));
  }
  if (at + 4 > block.size()) return {};
  char buf[32];
  if (word.kind == FieldKind::I32) {
    std::int32_t v;
    std::memcpy(&v, block.data() + at, 4);
    return std::to_string(v);
  }
  float v;
  std::memcpy(&v, block.data() + at, 4);
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc{} ? std::string(buf, end) : std::string("nan");
}

bool parse_word(std::span<std::byte> block, const Field& word, std::string_view text) {
  if (word.offset + word.bytes() > block.size() || word.count != 1) return false;
  std::byte* at = block.data() + word.offset;
  switch (word.kind) {
    case FieldKind::Ident: {
      if (text.size() > sizeof(BlockIdent)) return false;
      BlockIdent ident(text);
      std::memcpy(at, ident.bytes.data(), sizeof ident);
      return true;
    }
    case FieldKind::I32: {
      std::int32_t v = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc{} || end != text.data() + text.size()) return false;
      std::memcpy(at, &v, 4);
      return true;
    }
    case FieldKind::F32: {
      float v = 0;
      const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      if (ec != std::errc{} || end != text.data() + text.size()) return false;
      std::memcpy(at, &v, 4);
      return true;
    }
  }
  return false;
}

}  // namespace fmlink
