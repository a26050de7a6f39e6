// Fuzz harness of the WAVE reader: any bytes are a PCM wave or refused with its error.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/sound/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto wave = platform::sound::parse_wave(std::span<const std::uint8_t>(data, size), "fuzz.wav");
    (void)platform::sound::wave_image(wave);
  } catch (const platform::sound::WaveError&) {
  }
  return 0;
}
