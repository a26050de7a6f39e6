#pragma once
// The CDU key records of Data\mouse_list.fmc: one 29-byte record per key of the CDU face,
// with the key's hit rectangle, name, pressed-image position and name, and scan code.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/fixed_text.h"
#include "runtime/rounding.h"

namespace lunavex {

#pragma pack(push, 1)
struct CduKeyRecord {
  std::int16_t left;    // hit rectangle, design units of the 508 x 768 face
  std::int16_t top;
  std::int16_t width;
  std::int16_t height;
  runtime::FixedText<7> key_name;  // "ALPHA", "EXEC", "1L", ...
  runtime::FixedText<1> spare;
  std::int16_t pressed_x;  // where the pressed image is drawn, design units
  std::int16_t pressed_y;
  runtime::FixedText<7> pressed_image;  // "Null" for a key without an image
  std::int16_t scan_code;               // keyboard scan code of the key
};
#pragma pack(pop)
static_assert(sizeof(CduKeyRecord) == 29);
static_assert(offsetof(CduKeyRecord, key_name) == 8);
static_assert(offsetof(CduKeyRecord, spare) == 15);
static_assert(offsetof(CduKeyRecord, pressed_x) == 16);
static_assert(offsetof(CduKeyRecord, pressed_image) == 20);
static_assert(offsetof(CduKeyRecord, scan_code) == 27);

// The records of a mouse_list.fmc image. The count is the length over 29 rounded to the
// nearest whole number (halves to even), so a trailing fragment of more than half a record
// counts as a record; the bytes it lacks read as zero.
inline std::vector<CduKeyRecord> decode_cdu_keys(std::string_view bytes) {
  const auto count = static_cast<std::size_t>(
      std::max(0.0, runtime::round_half_even(double(bytes.size()) / double(sizeof(CduKeyRecord)))));
  std::vector<CduKeyRecord> keys(count);
  if (count > 0) {
    std::memset(static_cast<void*>(keys.data()), 0, count * sizeof(CduKeyRecord));
    std::memcpy(static_cast<void*>(keys.data()), bytes.data(), std::min(bytes.size(), count * sizeof(CduKeyRecord)));
  }
  return keys;
}

inline std::string encode_cdu_keys(const std::vector<CduKeyRecord>& keys) {
  return std::string(reinterpret_cast<const char*>(keys.data()), keys.size() * sizeof(CduKeyRecord));
}

// Reads a mouse_list.fmc file; throws std::runtime_error naming the file when it cannot be read.
inline std::vector<CduKeyRecord> read_cdu_keys(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": the CDU key file cannot be read");
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error(file.string() + ": the CDU key file cannot be read");
  return decode_cdu_keys(bytes);
}

}  // namespace lunavex
