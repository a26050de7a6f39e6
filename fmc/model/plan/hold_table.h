#pragma once
// The holding patterns: at most five hold records, slots 0 to hold_count - 1 in use, their
// 162-byte image (a saved plan gives each a 164-byte slot), their deletion, their copy into the
// flight-plan block the gauge module flies, and the angle wrap the hold computations share.

#include <array>
#include <cstdint>
#include <string_view>

#include "runtime/fixed_text.h"
#include "runtime/record_image.h"

namespace lunavex {

struct Fmc;

struct HoldRecord {
  runtime::FixedText<7> hold_fix_ident;
  runtime::FixedText<1> turn_dir;
  float inbound_course = 0;
  std::int16_t leg_time = 0;         // seconds
  float leg_distance = 0;            // NM
  float target_speed = 0;            // knots
  std::int32_t fix_eta = 0;          // hours x 100 + minutes
  std::int32_t efc_time = 0;
  std::int32_t hold_available = 0;
  float best_speed = 0;
  float hold_fix_lat = 0, hold_fix_lon = 0;
  float corner1_lat = 0, corner1_lon = 0;
  float corner2_lat = 0, corner2_lon = 0;
  float corner3_lat = 0, corner3_lon = 0;
  runtime::Bool16 executed = 0;      // set by EXEC on the hold's page
  runtime::Bool16 active = 0;        // the aircraft flies this hold
  std::int16_t route_index = 0;
  std::int32_t altitude = 0;
  runtime::Bool16 exit_pending = 0;
  runtime::Bool16 exit_armed = 0;
  std::int16_t entry_type = 0;
  float entry_count = 0;
  std::array<float, 6> entry_lat{}, entry_lon{};
  std::array<float, 3> lead_lat{}, lead_lon{};
};

inline constexpr int kHoldSlots = 5;

// The record's 162-byte image: every member in order, nothing between them.
using HoldRecordImage = runtime::RecordImage<
    &HoldRecord::hold_fix_ident, &HoldRecord::turn_dir, &HoldRecord::inbound_course, &HoldRecord::leg_time,
    &HoldRecord::leg_distance, &HoldRecord::target_speed, &HoldRecord::fix_eta, &HoldRecord::efc_time,
    &HoldRecord::hold_available, &HoldRecord::best_speed, &HoldRecord::hold_fix_lat, &HoldRecord::hold_fix_lon,
    &HoldRecord::corner1_lat, &HoldRecord::corner1_lon, &HoldRecord::corner2_lat, &HoldRecord::corner2_lon,
    &HoldRecord::corner3_lat, &HoldRecord::corner3_lon, &HoldRecord::executed, &HoldRecord::active,
    &HoldRecord::route_index, &HoldRecord::altitude, &HoldRecord::exit_pending, &HoldRecord::exit_armed,
    &HoldRecord::entry_type, &HoldRecord::entry_count, &HoldRecord::entry_lat, &HoldRecord::entry_lon,
    &HoldRecord::lead_lat, &HoldRecord::lead_lon>;
static_assert(HoldRecordImage::size == 162);
static_assert(HoldRecordImage::offset_of<&HoldRecord::turn_dir>() == 7);
static_assert(HoldRecordImage::offset_of<&HoldRecord::inbound_course>() == 8);
static_assert(HoldRecordImage::offset_of<&HoldRecord::leg_time>() == 12);
static_assert(HoldRecordImage::offset_of<&HoldRecord::leg_distance>() == 14);
static_assert(HoldRecordImage::offset_of<&HoldRecord::hold_fix_lat>() == 38);
static_assert(HoldRecordImage::offset_of<&HoldRecord::executed>() == 70);
static_assert(HoldRecordImage::offset_of<&HoldRecord::route_index>() == 74);
static_assert(HoldRecordImage::offset_of<&HoldRecord::altitude>() == 76);
static_assert(HoldRecordImage::offset_of<&HoldRecord::entry_type>() == 84);
static_assert(HoldRecordImage::offset_of<&HoldRecord::entry_count>() == 86);
static_assert(HoldRecordImage::offset_of<&HoldRecord::entry_lat>() == 90);
static_assert(HoldRecordImage::offset_of<&HoldRecord::entry_lon>() == 114);
static_assert(HoldRecordImage::offset_of<&HoldRecord::lead_lat>() == 138);
static_assert(HoldRecordImage::offset_of<&HoldRecord::lead_lon>() == 150);
// A saved plan's hold slot: the image and two zero bytes.
inline constexpr std::size_t kSavedHoldSlot = 164;

// Removes every hold on the fix of that ident (trimmed, exact), then tells the gauge module:
// the hold count and patterns, and the plan changed.
void delete_hold(Fmc& fmc, std::string_view fix_ident);
// Removes the hold in slot k: later holds move down, the last slot is blank again, the HOLD
// page's hold stays among those in use and the exported patterns follow; queues nothing.
void remove_hold_slot(Fmc& fmc, int slot);
// Removes the hold in slot k (later holds move down) and tells the gauge module as above; a
// slot outside the holds in use removes nothing but still tells it.
void delete_hold_slot(Fmc& fmc, int slot);
// The slot of the first executed hold on the fix of that ident (both trimmed, exact), -1 when
// there is none: a hold not executed has no pattern to fly.
int first_executed_hold(const Fmc& fmc, std::string_view fix_ident);
// Copies holds 0 to hold_count - 1 into the patterns of the FMC's flight-plan block image;
// queues nothing.
void rebuild_hold_exports(Fmc& fmc);
// The altitude a hold at a fix flies: the fix's altitude to the nearest thousand feet, halves
// to even (33400 gives 33000, 12500 gives 12000).
std::int32_t hold_altitude_at(std::int32_t fix_altitude);
// Adds 360 once to a negative angle, then takes 360 once from one above 360 (360 stays).
float wrap_angle_360(float& angle);
// After a whole plan was put back: each hold's route index becomes its fix's index among
// points 1 to N - 1; a hold whose fix is gone is deleted.
void holds_follow_plan(Fmc& fmc);

}  // namespace lunavex

template <>
struct runtime::ImageOf<lunavex::HoldRecord> {
  using type = lunavex::HoldRecordImage;
};
