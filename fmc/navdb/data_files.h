#pragma once
// Byte layouts of the navigation data files in the Data folder. Little-endian and packed;
// text fields are blank-padded and not terminated; a stored "position" is 1-based.
// The loaders and the writer both use these structs, so each layout is written once.

#include <cstddef>
#include <cstdint>

#include "runtime/fixed_text.h"

namespace lunavex::files {

using runtime::FixedText;

#pragma pack(push, 1)

struct CduKeyFileRecord {  // mouse_list.fmc
  std::int16_t left, top, width, height;
  FixedText<7> key_name;
  FixedText<1> spare;
  std::int16_t pressed_x, pressed_y;
  FixedText<7> pressed_image;
  std::int16_t scan_code;
};
static_assert(sizeof(CduKeyFileRecord) == 29);
static_assert(offsetof(CduKeyFileRecord, key_name) == 8);
static_assert(offsetof(CduKeyFileRecord, pressed_x) == 16);
static_assert(offsetof(CduKeyFileRecord, pressed_image) == 20);
static_assert(offsetof(CduKeyFileRecord, scan_code) == 27);

struct AirportFileRecord {  // fmcapt1.fmc
  FixedText<4> ident;
  float lat, lon;
  std::int32_t runway_position;
  std::uint8_t reserved[4];
  FixedText<1> reserved2;
  std::int32_t runway_count;
  std::int32_t elevation;
};
static_assert(sizeof(AirportFileRecord) == 29);
static_assert(offsetof(AirportFileRecord, lat) == 4);
static_assert(offsetof(AirportFileRecord, runway_position) == 12);
static_assert(offsetof(AirportFileRecord, reserved2) == 20);
static_assert(offsetof(AirportFileRecord, runway_count) == 21);
static_assert(offsetof(AirportFileRecord, elevation) == 25);

struct RunwayFileRecord {  // fmcapt3.fmc
  std::uint8_t unused[4];
  FixedText<5> ident;
  float lat, lon;
  std::uint8_t heading[4];
  float front_course;
  std::int32_t length;
  FixedText<7> ils_text;
  float ils_frequency;
};
static_assert(sizeof(RunwayFileRecord) == 40);
static_assert(offsetof(RunwayFileRecord, ident) == 4);
static_assert(offsetof(RunwayFileRecord, lat) == 9);
static_assert(offsetof(RunwayFileRecord, lon) == 13);
static_assert(offsetof(RunwayFileRecord, heading) == 17);
static_assert(offsetof(RunwayFileRecord, front_course) == 21);
static_assert(offsetof(RunwayFileRecord, length) == 25);
static_assert(offsetof(RunwayFileRecord, ils_text) == 29);
static_assert(offsetof(RunwayFileRecord, ils_frequency) == 36);

struct NavaidFileRecord {  // fmcvor.fmc, fmcndb.fmc
  FixedText<3> ident;
  FixedText<29> name;
  float lat, lon;
  FixedText<6> frequency;
};
static_assert(sizeof(NavaidFileRecord) == 46);
static_assert(offsetof(NavaidFileRecord, lat) == 32);
static_assert(offsetof(NavaidFileRecord, frequency) == 40);

struct IntersectionFileRecord {  // fmcisc.fmc
  FixedText<5> ident;
  FixedText<7> reserved;
  float lat, lon;
};
static_assert(sizeof(IntersectionFileRecord) == 20);
static_assert(offsetof(IntersectionFileRecord, lat) == 12);

// fmcids.fmc after its i16 header length h and h skipped bytes.
struct NavIndexHeader {
  FixedText<10> nav_db_name;
  FixedText<2> nav_db_year;
  FixedText<3> nav_db_month1;
  FixedText<2> nav_db_day1;
  FixedText<3> nav_db_month2;
  FixedText<2> nav_db_day2;
};
static_assert(sizeof(NavIndexHeader) == 22);

struct AirwayFileHeader {  // fmcrte.fmc, followed by the name index
  std::int32_t airway_index_length;
  std::int32_t airway_directory_position;
  std::int32_t unused;
};
static_assert(sizeof(AirwayFileHeader) == 12);

struct AirwayDirectoryEntry {
  FixedText<8> name;
  std::int16_t last_point;       // number of points - 1
  std::int32_t points_position;  // 1-based
};
static_assert(sizeof(AirwayDirectoryEntry) == 14);
static_assert(offsetof(AirwayDirectoryEntry, last_point) == 8);
static_assert(offsetof(AirwayDirectoryEntry, points_position) == 10);

struct AirwayPointFileRecord {
  FixedText<5> ident;
  float lat, lon;
};
static_assert(sizeof(AirwayPointFileRecord) == 13);

struct TakeoffSpeedFileRecord {  // fmcvspd.fmc, 6 x 7 of them
  std::int16_t v1_speed, vr_speed, v2_speed, spare;
};
static_assert(sizeof(TakeoffSpeedFileRecord) == 8);
inline constexpr std::size_t kTakeoffSpeedFileSize = 6 * 7 * sizeof(TakeoffSpeedFileRecord);

// SID and STAR files: an i16 record count, then records of this header and leg_count legs.
struct ProcedureFileHeader {
  FixedText<7> name;
  FixedText<7> transition;
  FixedText<3> runway;  // or "ALL"
  std::int16_t leg_count;
};
static_assert(sizeof(ProcedureFileHeader) == 19);
static_assert(offsetof(ProcedureFileHeader, leg_count) == 17);

struct ProcedureLegFileRecord {
  FixedText<7> ident;
  float lat, lon;
  std::int32_t alt1, alt2;
  FixedText<1> constraint;
  std::uint8_t unused[8];
};
static_assert(sizeof(ProcedureLegFileRecord) == 32);
static_assert(offsetof(ProcedureLegFileRecord, lat) == 7);
static_assert(offsetof(ProcedureLegFileRecord, lon) == 11);
static_assert(offsetof(ProcedureLegFileRecord, alt1) == 15);
static_assert(offsetof(ProcedureLegFileRecord, alt2) == 19);
static_assert(offsetof(ProcedureLegFileRecord, constraint) == 23);

#pragma pack(pop)

// The magnetic variation grid: 360 longitude columns of 181 latitude rows of i16 after a
// 136-byte header, 0.0055 degrees a unit.
inline constexpr std::size_t kMagVarHeaderSize = 136;
inline constexpr int kMagVarColumns = 360;
inline constexpr int kMagVarRows = 181;
inline constexpr double kMagVarUnit = 0.0055;
inline constexpr std::size_t kMagVarFileSize = kMagVarHeaderSize + 2u * kMagVarColumns * kMagVarRows;

}  // namespace lunavex::files
