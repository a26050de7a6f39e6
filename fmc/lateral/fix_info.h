#pragma once
// The FIX INFO reference fix with its radial/distance lines and abeam point. Plan files hold
// these fields in this order, packed (167 bytes); a reset makes every field 0 and the ident blank.

#include <array>
#include <cstdint>

#include "runtime/fixed_text.h"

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

}  // namespace lunavex
