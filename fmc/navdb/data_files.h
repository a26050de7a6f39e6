#pragma once
// Byte layouts of the navigation data files in the Data folder: little-endian, no gaps; text
// fields are blank-padded and not terminated; a stored "position" is 1-based. In memory each
// record is an ordinary struct (the database's records, or the file headers below); each
// layout is one image codec listing the record's members in file order, with its size and
// offsets asserted. The loaders read and the writer writes through these codecs, so each
// layout is written once.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "aero/magnetic_variation.h"
#include "fmc/navdb/nav_database.h"
#include "runtime/fixed_text.h"
#include "runtime/record_image.h"

namespace lunavex::files {

using runtime::FixedText;
using runtime::RecordImage;

// mouse_list.fmc
using CduKeyImage = RecordImage<&CduKeyRecord::left, &CduKeyRecord::top, &CduKeyRecord::width, &CduKeyRecord::height,
                                &CduKeyRecord::key_name, &CduKeyRecord::spare, &CduKeyRecord::pressed_x,
                                &CduKeyRecord::pressed_y, &CduKeyRecord::pressed_image, &CduKeyRecord::scan_code>;
static_assert(CduKeyImage::size == 29);
static_assert(CduKeyImage::offset_of<&CduKeyRecord::key_name>() == 8);
static_assert(CduKeyImage::offset_of<&CduKeyRecord::pressed_x>() == 16);
static_assert(CduKeyImage::offset_of<&CduKeyRecord::pressed_image>() == 20);
static_assert(CduKeyImage::offset_of<&CduKeyRecord::scan_code>() == 27);

// fmcapt1.fmc
using AirportImage = RecordImage<&AirportRecord::ident, &AirportRecord::lat, &AirportRecord::lon,
                                 &AirportRecord::runway_position, &AirportRecord::reserved, &AirportRecord::reserved2,
                                 &AirportRecord::runway_count, &AirportRecord::elevation>;
static_assert(AirportImage::size == 29);
static_assert(AirportImage::offset_of<&AirportRecord::lat>() == 4);
static_assert(AirportImage::offset_of<&AirportRecord::runway_position>() == 12);
static_assert(AirportImage::offset_of<&AirportRecord::reserved2>() == 20);
static_assert(AirportImage::offset_of<&AirportRecord::runway_count>() == 21);
static_assert(AirportImage::offset_of<&AirportRecord::elevation>() == 25);

// fmcapt3.fmc
using RunwayImage = RecordImage<&RunwayRecord::unused, &RunwayRecord::ident, &RunwayRecord::lat, &RunwayRecord::lon,
                                &RunwayRecord::heading, &RunwayRecord::front_course, &RunwayRecord::length,
                                &RunwayRecord::ils_text, &RunwayRecord::ils_frequency>;
static_assert(RunwayImage::size == 40);
static_assert(RunwayImage::offset_of<&RunwayRecord::ident>() == 4);
static_assert(RunwayImage::offset_of<&RunwayRecord::lat>() == 9);
static_assert(RunwayImage::offset_of<&RunwayRecord::lon>() == 13);
static_assert(RunwayImage::offset_of<&RunwayRecord::heading>() == 17);
static_assert(RunwayImage::offset_of<&RunwayRecord::front_course>() == 21);
static_assert(RunwayImage::offset_of<&RunwayRecord::length>() == 25);
static_assert(RunwayImage::offset_of<&RunwayRecord::ils_text>() == 29);
static_assert(RunwayImage::offset_of<&RunwayRecord::ils_frequency>() == 36);

// fmcvor.fmc, fmcndb.fmc
using NavaidImage = RecordImage<&NavaidRecord::ident, &NavaidRecord::name, &NavaidRecord::lat, &NavaidRecord::lon,
                                &NavaidRecord::frequency>;
static_assert(NavaidImage::size == 46);
static_assert(NavaidImage::offset_of<&NavaidRecord::lat>() == 32);
static_assert(NavaidImage::offset_of<&NavaidRecord::frequency>() == 40);

// fmcisc.fmc
using IntersectionImage = RecordImage<&IntersectionRecord::ident, &IntersectionRecord::reserved,
                                      &IntersectionRecord::lat, &IntersectionRecord::lon>;
static_assert(IntersectionImage::size == 20);
static_assert(IntersectionImage::offset_of<&IntersectionRecord::lat>() == 12);

// fmcids.fmc after its i16 header length h and h skipped bytes.
struct NavIndexHeader {
  FixedText<10> nav_db_name;
  FixedText<2> nav_db_year;
  FixedText<3> nav_db_month1;
  FixedText<2> nav_db_day1;
  FixedText<3> nav_db_month2;
  FixedText<2> nav_db_day2;
};
using NavIndexHeaderImage = RecordImage<&NavIndexHeader::nav_db_name, &NavIndexHeader::nav_db_year,
                                        &NavIndexHeader::nav_db_month1, &NavIndexHeader::nav_db_day1,
                                        &NavIndexHeader::nav_db_month2, &NavIndexHeader::nav_db_day2>;
static_assert(NavIndexHeaderImage::size == 22);
static_assert(NavIndexHeaderImage::offset_of<&NavIndexHeader::nav_db_month2>() == 17);

// fmcrte.fmc: this header, the name index, the directory, the points.
struct AirwayFileHeader {
  std::int32_t airway_index_length = 0;
  std::int32_t airway_directory_position = 0;
  std::int32_t unused = 0;
};
using AirwayFileHeaderImage = RecordImage<&AirwayFileHeader::airway_index_length,
                                          &AirwayFileHeader::airway_directory_position, &AirwayFileHeader::unused>;
static_assert(AirwayFileHeaderImage::size == 12);

struct AirwayDirectoryEntry {
  FixedText<8> name;
  std::int16_t last_point = 0;       // number of points - 1
  std::int32_t points_position = 0;  // 1-based
};
using AirwayDirectoryEntryImage = RecordImage<&AirwayDirectoryEntry::name, &AirwayDirectoryEntry::last_point,
                                              &AirwayDirectoryEntry::points_position>;
static_assert(AirwayDirectoryEntryImage::size == 14);
static_assert(AirwayDirectoryEntryImage::offset_of<&AirwayDirectoryEntry::last_point>() == 8);
static_assert(AirwayDirectoryEntryImage::offset_of<&AirwayDirectoryEntry::points_position>() == 10);

using AirwayPointImage = RecordImage<&AirwayFix::ident, &AirwayFix::lat, &AirwayFix::lon>;
static_assert(AirwayPointImage::size == 13);
static_assert(AirwayPointImage::offset_of<&AirwayFix::lon>() == 9);

// fmcvspd.fmc, 6 x 7 of them
using TakeoffSpeedsImage = RecordImage<&TakeoffSpeeds::v1_speed, &TakeoffSpeeds::vr_speed, &TakeoffSpeeds::v2_speed,
                                       &TakeoffSpeeds::spare>;
static_assert(TakeoffSpeedsImage::size == 8);
inline constexpr std::size_t kTakeoffSpeedFileSize = 6 * 7 * TakeoffSpeedsImage::size;

// SID and STAR files: an i16 record count, then records of this header and leg_count legs.
struct ProcedureFileHeader {
  FixedText<7> name;
  FixedText<7> transition;
  FixedText<3> runway;  // or "ALL"
  std::int16_t leg_count = 0;
};
using ProcedureFileHeaderImage = RecordImage<&ProcedureFileHeader::name, &ProcedureFileHeader::transition,
                                             &ProcedureFileHeader::runway, &ProcedureFileHeader::leg_count>;
static_assert(ProcedureFileHeaderImage::size == 19);
static_assert(ProcedureFileHeaderImage::offset_of<&ProcedureFileHeader::leg_count>() == 17);

struct ProcedureLegFileRecord {
  FixedText<7> ident;
  float lat = 0, lon = 0;
  std::int32_t alt1 = 0, alt2 = 0;
  FixedText<1> constraint;
  std::array<std::uint8_t, 8> unused{};
};
using ProcedureLegImage = RecordImage<&ProcedureLegFileRecord::ident, &ProcedureLegFileRecord::lat,
                                      &ProcedureLegFileRecord::lon, &ProcedureLegFileRecord::alt1,
                                      &ProcedureLegFileRecord::alt2, &ProcedureLegFileRecord::constraint,
                                      &ProcedureLegFileRecord::unused>;
static_assert(ProcedureLegImage::size == 32);
static_assert(ProcedureLegImage::offset_of<&ProcedureLegFileRecord::lat>() == 7);
static_assert(ProcedureLegImage::offset_of<&ProcedureLegFileRecord::lon>() == 11);
static_assert(ProcedureLegImage::offset_of<&ProcedureLegFileRecord::alt1>() == 15);
static_assert(ProcedureLegImage::offset_of<&ProcedureLegFileRecord::alt2>() == 19);
static_assert(ProcedureLegImage::offset_of<&ProcedureLegFileRecord::constraint>() == 23);

// The record whose image starts at `at`; the caller has checked that Image::size bytes are there.
template <class Image>
typename Image::Record read_image(const char* at) {
  typename Image::Record record;
  Image::read(reinterpret_cast<const std::byte*>(at), record);
  return record;
}

// Appends a record's image to file bytes being written.
template <class Image>
void append_image(std::string& out, const typename Image::Record& record) {
  const auto image = Image::write(record);
  out.append(reinterpret_cast<const char*>(image.data()), image.size());
}

// The magnetic variation grid (aero/magnetic_variation.h).
using aero::kMagVarColumns;
using aero::kMagVarFileSize;
using aero::kMagVarHeaderSize;
using aero::kMagVarRows;
using aero::kMagVarUnit;

}  // namespace lunavex::files
