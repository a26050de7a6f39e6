// The simulator's variable rows and their look-up.
#include "sim/vars.h"

#include <cmath>

namespace simhost {

namespace fsapi = platform::fsapi;

namespace {

constexpr std::int32_t N = fsapi::variable_type::number;
constexpr std::int32_t I = fsapi::variable_type::integer;
constexpr std::int32_t T = fsapi::variable_type::text;

// Starting values stand for a parked aircraft, cold, at sea level, 15 degrees C.
const std::vector<VariableRow> kRows = {
    {0x01, N, "18 Hz ticks", 0},
    {0x02, N, "1/256 m", 0},
    {0x05, N, "s", 0},
    {0x06, N, "h", 0},
    {0x07, N, "min", 0},
    {0x08, N, "day of year", 1},
    {0x0B, N, "switch", 0},  // strobe light
    {0x0D, N, "flag", 1},    // kept non-zero by the module
    {0x0E, N, "switch", 0},  // landing lights
    {0x10, I, "BCD", 0x0300},
    {0x12, I, "BCD", 0x0000},
    {0x13, T, "text", 0},
    {0x14, N, "signal", 0},
    {0x17, I, "BCD", 0x1800},
    {0x18, I, "BCD", 0x1100},
    {0x1B, I, "BCD", 0x1100},
    {0x1F, N, "NM", 0},
    {0x23, N, "NM", 0},
    {0x26, I, "BCD", 0x2000},
    {0x27, N, "deg", 0},
    {0x28, N, "deviation", 0},
    {0x29, N, "deviation", 0},
    {0x2B, N, "to/from", 0},
    {0x2C, N, "flag", 0},
    {0x2D, N, "deg", 0},
    {0x2E, I, "flag word", 0},
    {0x2F, T, "text", 0},
    {0x31, N, "signal", 0},
    {0x37, I, "flag word", 0},
    {0x38, T, "text", 0},
    {0x3A, N, "signal", 0},
    {0x3B, N, "deg", 0},
    {0x3C, N, "flag", 1},
    {0x3D, N, "kt", 0},
    {0x3F, N, "kt x 128", 350 * 128},
    {0x40, N, "Mach x 20480", 0},
    {0x41, N, "1/256 m/s", 0},
    {0x43, N, "flag", 0},
    {0x45, N, "ball", 0},
    {0x47, N, "1/8.998e-6 deg", 0},
    {0x48, N, "1/1.279e-12 deg", 0},
    {0x49, N, "m", 0},
    {0x4A, N, "ft", 0},
    {0x4B, N, "hPa", 1013.25},
    {0x4C, N, "inHg", 29.92},
    {0x4D, N, "deg", 0},
    {0x4E, N, "deg", 0},
    {0x4F, N, "deg", 0},
    {0x50, N, "deg", 0},
    {0x51, N, "deg", 0},
    {0x52, N, "deg", 0},
    {0x56, N, "deg", 0},
    {0x67, N, "flag", 0},
    {0x6A, N, "flag", 0},
    {0x70, N, "flag", 0},
    {0x73, N, "flag", 0},
    {0x75, N, "flag", 0},
    {0x7B, N, "flag", 0},
    {0x7C, N, "flag", 0},
    {0x80, N, "flag", 0},
    {0x8A, N, "lb/h", 0},
    {0xA3, N, "flag", 0},
    {0xAD, N, "lb/h", 0},
    {0x122, N, "gal", 2160},
    {0x124, N, "gal", 1130},
    {0x12A, N, "gal", 1130},
    {0x12F, N, "gal", 800},
    {0x130, N, "gal", 800},
    {0x131, N, "gal", 600},
    {0x132, N, "lb/gal", 6.7},
    {0x134, N, "flag", 0},
    {0x142, N, "flag", 0},
    {0x143, N, "flag", 1},
    {0x144, N, "flag", 0},
    {0x145, N, "0..16384", 0},
    {0x146, N, "flag", 0},
    {0x148, N, "fifths of 16384", 0},
    {0x149, N, "0..16384", 0},
    {0x14B, N, "lever", 1},
    {0x14C, N, "0..16383", 16383},
    {0x14D, N, "0..16383", 16383},
    {0x14E, N, "0..16383", 16383},
    {0x155, N, "deg C", 15},
    {0x157, N, "m/s", 0},
    {0x158, N, "deg", 0},
    {0x15B, N, "wind shear", 0},
    {0x15D, N, "0..16384", 16384},
    {0x15E, N, "deg C / 256", 15.0 / 256.0},
    {0x162, N, "marker", 0},
    {0x16C, N, "switch", 0},
    {0x170, N, "switch", 0},
    {0x171, N, "switch", 0},
    {0x226, N, "deg", 0},
    {0x230, N, "switch", 0},
    {0x231, N, "deg R", 518.67},
    {0x232, N, "1/0.0048828125", 0},
    {0x237, N, "deg R", 518.67},
    {0x23A, N, "switch", 0},
    {0x23B, N, "deg R", 518.67},
    {0x23C, N, "1/0.0048828125", 0},
    {0x241, N, "deg R", 518.67},
    {0x266, N, "m", 0},
    {0x267, N, "m", 0},
    {0x269, I, "BCD", 0x1800},
    {0x26B, N, "switch", 0},
    {0x26C, N, "switch", 0},
    {0x26D, N, "switch", 0},
    {0x26E, N, "switch", 0},
    {0x270, N, "percent", 0},
    {0x271, N, "percent", 0},
    {0x272, N, "as delivered", 0},
    {0x27E, N, "lb/h", 0},
    {0x281, N, "reverser", 0},
    {0x282, N, "vibration", 0},
    {0x283, N, "percent", 0},
    {0x284, N, "percent", 0},
    {0x285, N, "as delivered", 0},
    {0x291, N, "lb/h", 0},
    {0x295, N, "vibration", 0},
    {0x2E4, N, "switch", 0},
    {0x2E7, I, "position", 0},
    {0x2F3, N, "flag", 0},
    {0x30E, N, "rad", 0},
    {0x30F, N, "1/46945.5587", 0},
    {0x310, N, "rad", 0},
    {0x312, N, "rad", 0},
    {0x313, N, "rad", 0},
    {0x318, N, "flag", 0},
    {0x31A, N, "deg", 0},
    {0x320, N, "deg C", 15},
    {0x340, N, "m/s", 0},
    {0x350, N, "flag", 0},
    {0x358, N, "deg", 0},
    {0x362, N, "flag", 0},
    {0x366, I, "BCD", 0x1800},
    {0x367, I, "BCD", 0x1800},
    {0x368, I, "BCD", 0x1100},
    {0x369, I, "BCD", 0x1100},
    {0x36A, N, "flag", 0},
    {0x36B, N, "flag", 0},
    {0x36C, N, "flag", 0},
    {0x36D, N, "flag", 0},
    {0x36E, N, "flag", 0},
    {0x36F, N, "flag", 0},
    {0x370, N, "flag", 0},
    {0x371, N, "flag", 0},
};

}  // namespace

const std::vector<VariableRow>& variable_rows() { return kRows; }

Variables::Variables() {
  for (const VariableRow& r : kRows) {
    Row& row = rows_[r.id];
    row.type = r.type;
    row.value = row.previous = r.initial;
  }
}

void Variables::store(std::int32_t id, Row& row, double value) {
  row.previous = row.value;
  row.value = value;
  // The displays' power follows the battery master.
  if (id == var::battery_master) set(var::display_power, value != 0.0 ? 1.0 : 0.0);
}

void Variables::set(std::int32_t id, double value) {
  Row& row = rows_[id];
  if (!row.pinned) store(id, row, value);
}

void Variables::pin(std::int32_t id, double value) {
  Row& row = rows_[id];
  store(id, row, value);
  row.pinned = true;
}

void Variables::release(std::int32_t id) {
  auto it = rows_.find(id);
  if (it != rows_.end()) it->second.pinned = false;
}

bool Variables::pinned(std::int32_t id) const {
  auto it = rows_.find(id);
  return it != rows_.end() && it->second.pinned;
}

double Variables::get(std::int32_t id) const {
  auto it = rows_.find(id);
  return it == rows_.end() ? 0.0 : it->second.value;
}

std::int32_t Variables::type(std::int32_t id) const {
  auto it = rows_.find(id);
  return it == rows_.end() ? fsapi::variable_type::number : it->second.type;
}

void Variables::set_text(std::int32_t id, std::string text) {
  Row& row = rows_[id];
  row.type = fsapi::variable_type::text;
  row.text = std::move(text);
}

const std::string& Variables::text(std::int32_t id) const {
  static const std::string none;
  auto it = rows_.find(id);
  return it == rows_.end() ? none : it->second.text;
}

void Variables::look_up(fsapi::VariableRecord& record) {
  auto it = rows_.find(record.id);
  record.value.bits = 0;
  record.previous.bits = 0;
  if (it == rows_.end()) {
    ++unknown_;
    return;
  }
  const Row& row = it->second;
  record.type = row.type;
  switch (row.type) {
    case fsapi::variable_type::integer:
      record.value.integer = static_cast<std::int32_t>(row.value);
      record.previous.integer = static_cast<std::int32_t>(row.previous);
      break;
    case fsapi::variable_type::text:
      record.value.text = row.text.c_str();
      record.previous.text = row.text.c_str();
      break;
    default:
      record.value.number = row.value;
      record.previous.number = row.previous;
  }
}

void Variables::put_position(double latitude_deg, double longitude_deg, double altitude_m) {
  set(var::latitude, latitude_deg / kLatitudeFactor);
  // Delivered from 0 up to 360 degrees east; the reader takes 360 off above 180.
  const double east = longitude_deg < 0.0 ? longitude_deg + 360.0 : longitude_deg;
  set(var::longitude, east / kLongitudeFactor);
  set(var::altitude_m, altitude_m);
  set(var::altitude_ft, altitude_m * 3.28084);
}

void Variables::put_heading(double true_deg, double magnetic_deg) {
  set(var::true_heading, true_deg);
  set(var::mag_heading, magnetic_deg);
}

void Variables::put_outside_temperature(double celsius) {
  set(var::oat, celsius);
  set(var::tat, celsius / 256.0);
}

}  // namespace simhost
