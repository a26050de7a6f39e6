#pragma once
// Fixed-length single-byte text fields of files and shared blocks, and the 16-bit booleans
// stored beside them.

#include <algorithm>
#include <bit>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

static_assert(std::endian::native == std::endian::little, "file and block layouts are little-endian");

namespace runtime {

// N bytes of text. Assignment cuts a longer text and pads a shorter one with the fill byte
// (blank by default; zero-padded fields say so). No terminator is stored.
template <std::size_t N, char Fill = ' '>
struct FixedText {
  std::array<char, N> bytes;

  constexpr FixedText() { bytes.fill(Fill); }
  FixedText(std::string_view text) { assign(text); }  // NOLINT: implicit like the original strings

  void assign(std::string_view text) {
    const std::size_t n = std::min(text.size(), N);
    std::memcpy(bytes.data(), text.data(), n);
    std::fill(bytes.begin() + n, bytes.end(), Fill);
  }
  FixedText& operator=(std::string_view text) { assign(text); return *this; }

  static constexpr std::size_t size() { return N; }
  // All N bytes as they stand.
  std::string str() const { return std::string(bytes.data(), N); }
  std::string_view view() const { return std::string_view(bytes.data(), N); }
  // The text without the padding: trailing and leading blanks and zero bytes removed.
  std::string trimmed() const {
    std::size_t b = 0, e = N;
    while (b < e && (bytes[b] == ' ' || bytes[b] == '\0')) ++b;
    while (e > b && (bytes[e - 1] == ' ' || bytes[e - 1] == '\0')) --e;
    return std::string(bytes.data() + b, e - b);
  }
  bool operator==(const FixedText&) const = default;
};

template <std::size_t N>
using ZeroText = FixedText<N, '\0'>;

// 16-bit booleans of stored and shared records: -1 true, 0 false.
using Bool16 = std::int16_t;
inline constexpr Bool16 kTrue16 = -1;
inline constexpr Bool16 kFalse16 = 0;
constexpr Bool16 to_bool16(bool b) { return b ? kTrue16 : kFalse16; }
constexpr bool from_bool16(Bool16 v) { return v != 0; }

}  // namespace runtime
