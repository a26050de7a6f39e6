/*
 * Gives a gauge a plain picture in two steps: a height looked up by name, then a complete bitmap
 * file built in memory at the size the caller passes. The name decides only the face colour; the
 * pixels depend on the size alone. The buffer starts zero-filled, so header fields left at 0 and
 * all face pixels (palette index 0) need no writing.
 */
#include "gauges/frame/placeholder_art.h"

#include <array>
#include <utility>

namespace pellwick {

namespace {

struct Size {
  std::string_view gauge;
  int height;
};

// Heights in proportion to each gauge's face; the backgrounds, stretched over a whole panel
// window, a tenth of theirs (a plain face stretches without loss, and is decoded quickly).
constexpr std::array<Size, 51> kHeights = {{
    {"MSYS", 10},  {"MSND", 10},  {"MPBK", 86}, {"PFD", 167},  {"PFDZ", 167}, {"ND", 167},   {"NDZ", 167},
    {"EWD", 170},  {"EWDZ", 170}, {"SD", 149},   {"SDZ", 149},  {"DCTL", 62},  {"DBRT", 62},  {"APLT", 62},
    {"CHRO", 26},  {"NGPS", 18},  {"CAUT", 48},  {"SALT", 139}, {"SASI", 139}, {"SADI", 82},  {"RMI", 83},
    {"GLVR", 90},  {"GIND", 56},  {"ABRK", 40},  {"CLCK", 123}, {"REG", 20},   {"FMC", 76},   {"CPBK", 86},
    {"THRT", 300}, {"ENGS", 110}, {"RMP", 140},  {"RADN", 140}, {"AOPT", 140}, {"ATCP", 80},  {"AUDP", 140},
    {"TOGA", 40},  {"OHBK", 86}, {"ELEC", 160}, {"HYFU", 160}, {"AIRC", 160}, {"LOVH", 210}, {"FLTC", 160},
    {"LLOH", 160}, {"RLOH", 160}, {"ADIR", 160}, {"APBK", 86}, {"APED", 300}, {"ECAM", 150}, {"ECA2", 150},
    {"PUSH", 240}, {"LVNL", 77},
}};

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr bool is_display(std::string_view g) {
  return g == "PFD" || g == "PFDZ" || g == "ND" || g == "NDZ" || g == "EWD" || g == "EWDZ" || g == "SD" ||
         g == "SDZ" || g == "FMC";
}
constexpr bool is_background(std::string_view g) {
  return g == "MPBK" || g == "CPBK" || g == "OHBK" || g == "APBK" || g == "LVNL";
}

// Stores the low bytes of the value least significant first, as the bitmap format requires on any
// host: 0x0102 in two bytes becomes 02 01. The caller must keep the whole field inside the buffer.
void put(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

int placeholder_height(std::string_view gauge) {
  for (const Size& s : kHeights)
    if (s.gauge == gauge) return s.height;
  // A name missing from the table gets the smallest height found in it.
  return 10;
}

std::vector<std::uint8_t> placeholder_bitmap(std::string_view gauge, int width, int height) {
  // A gauge in neither list gets the darker of the two greys.
  const Rgb face = is_display(gauge) ? Rgb{8, 8, 8} : is_background(gauge) ? Rgb{70, 78, 86} : Rgb{48, 54, 62};
  const Rgb frame{150, 156, 164};
  // An 8-bit bitmap with a palette of two colours: 0 the face, 1 the frame.
  constexpr std::uint32_t kHeader = 14 + 40 + 2 * 4;
  // Bitmap rows are padded to a multiple of four bytes: a width of 10 gives 13 / 4 * 4 = 12, the
  // last two bytes staying 0.
  const int row = (width + 3) / 4 * 4;
  const std::uint32_t size = kHeader + static_cast<std::uint32_t>(row * height);
  std::vector<std::uint8_t> out(size, 0);
  out[0] = 'B', out[1] = 'M';
  put(out, 2, size, 4);
  put(out, 10, kHeader, 4);
  put(out, 14, 40, 4);
  put(out, 18, static_cast<std::uint32_t>(width), 4);
  // A positive height means the rows are stored bottom row first; the frame is symmetrical, so the
  // drawing loop need not care.
  put(out, 22, static_cast<std::uint32_t>(height), 4);
  put(out, 26, 1, 2);
  // The compression field at offset 30 stays 0, which means uncompressed pixels.
  put(out, 28, 8, 2);
  put(out, 46, 2, 4);  // colours used
  const std::pair<std::size_t, Rgb> palette[] = {{54, face}, {58, frame}};
  // A palette entry is blue, green, red and a reserved byte left at 0, hence the offsets four
  // apart.
  for (const auto& [at, c] : palette) out[at] = c.b, out[at + 1] = c.g, out[at + 2] = c.r;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
        out[kHeader + static_cast<std::size_t>(y * row + x)] = 1;
  return out;
}

}  // namespace pellwick
