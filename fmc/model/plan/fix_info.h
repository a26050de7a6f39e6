#pragma once
// The FIX INFO reference fix with its radial/distance lines and abeam point. Plan files hold
// these fields in this order, packed (167 bytes); a reset (clear_fix_info) makes every field 0,
// the ident blank and the export radials and distances 99999 (no line).

#include <array>
#include <cstdint>

#include "runtime/fixed_text.h"
#include "runtime/record_image.h"

namespace lunavex {

struct FixInfoRecord {
  runtime::FixedText<5> ref_ident;  // blanks when there is no fix
  float ref_lat = 0;
  float ref_lon = 0;
  float aircraft_radial = 0;
  float aircraft_distance = 0;
  std::int16_t line_count = 0;  // RAD/DIS lines in use, 0 to 3
  std::array<float, 3> line_radial{};
  std::array<float, 3> line_distance{};
  std::array<float, 3> line_eta{};
  std::array<float, 3> line_dtg{};
  std::array<float, 3> line_alt{};
  std::array<float, 3> line_lat{};
  std::array<float, 3> line_lon{};
  std::array<std::int16_t, 3> line_leg_index{};
  runtime::Bool16 abeam_set = runtime::kFalse16;
  float abeam_radial = 0;
  float abeam_distance = 0;
  float abeam_eta = 0;
  float abeam_dtg = 0;
  float abeam_alt = 0;
  float abeam_lat = 0;
  float abeam_lon = 0;
  std::array<float, 3> export_radial{};    // true radial for the gauge module; 99999 for a circle
  std::array<float, 3> export_distance{};  // distance for the gauge module; 99999 for a radial
};

using FixInfoRecordImage = runtime::RecordImage<
    &FixInfoRecord::ref_ident, &FixInfoRecord::ref_lat, &FixInfoRecord::ref_lon, &FixInfoRecord::aircraft_radial,
    &FixInfoRecord::aircraft_distance, &FixInfoRecord::line_count, &FixInfoRecord::line_radial,
    &FixInfoRecord::line_distance, &FixInfoRecord::line_eta, &FixInfoRecord::line_dtg, &FixInfoRecord::line_alt,
    &FixInfoRecord::line_lat, &FixInfoRecord::line_lon, &FixInfoRecord::line_leg_index, &FixInfoRecord::abeam_set,
    &FixInfoRecord::abeam_radial, &FixInfoRecord::abeam_distance, &FixInfoRecord::abeam_eta, &FixInfoRecord::abeam_dtg,
    &FixInfoRecord::abeam_alt, &FixInfoRecord::abeam_lat, &FixInfoRecord::abeam_lon, &FixInfoRecord::export_radial,
    &FixInfoRecord::export_distance>;
static_assert(FixInfoRecordImage::size == 167);
static_assert(FixInfoRecordImage::offset_of<&FixInfoRecord::ref_lat>() == 5);
static_assert(FixInfoRecordImage::offset_of<&FixInfoRecord::line_count>() == 21);
static_assert(FixInfoRecordImage::offset_of<&FixInfoRecord::line_radial>() == 23);
static_assert(FixInfoRecordImage::offset_of<&FixInfoRecord::line_leg_index>() == 107);
static_assert(FixInfoRecordImage::offset_of<&FixInfoRecord::abeam_set>() == 113);
static_assert(FixInfoRecordImage::offset_of<&FixInfoRecord::abeam_lon>() == 139);
static_assert(FixInfoRecordImage::offset_of<&FixInfoRecord::export_radial>() == 143);
static_assert(FixInfoRecordImage::offset_of<&FixInfoRecord::export_distance>() == 155);

}  // namespace lunavex

template <>
struct runtime::ImageOf<lunavex::FixInfoRecord> {
  using type = lunavex::FixInfoRecordImage;
};
