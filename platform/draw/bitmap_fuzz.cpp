// Fuzz harness of the bitmap decoder: any bytes are a picture (within the largest drawn) or
// refused with its error, never decoded past what the file holds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/draw/draw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto picture = platform::draw::Surface::decode_bitmap(std::span<const std::uint8_t>(data, size), "fuzz.bmp");
    (void)picture.pixel(0, 0);
  } catch (const platform::draw::DrawError&) {
  }
  return 0;
}
