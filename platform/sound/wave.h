#pragma once
// RIFF/WAVE files of PCM samples: one strict reader for sound files and for wave images held in
// memory, and a writer (tests and asset tools make their sounds with it).
//
// The reader checks every chunk against the size of what it reads before it looks inside: a
// file that is not a PCM WAVE, or whose RIFF, chunk or data sizes run past its end, is refused
// with a WaveError that names the fault; nothing is ever half-read.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sound {

constexpr std::uint16_t kFormatPcm = 1;

// The sample format, field for field as a wave format record holds it.
struct WaveFormat {
  std::uint16_t format_tag = kFormatPcm;
  std::uint16_t channels = 1;
  std::uint32_t samples_per_second = 8000;
  std::uint32_t average_bytes_per_second = 8000;
  std::uint16_t block_align = 1;   // bytes of one frame (all channels of one sample time)
  std::uint16_t bits_per_sample = 8;
  bool operator==(const WaveFormat&) const = default;
};

// A PCM format with its derived fields filled in.
WaveFormat pcm_format(std::uint16_t channels, std::uint32_t samples_per_second, std::uint16_t bits_per_sample);

struct Wave {
  std::string name;  // where it came from (a file's path, a resource's name); for messages and logs
  WaveFormat format;
  std::vector<std::uint8_t> samples;  // the "data" chunk, whole frames
  std::size_t frames() const { return format.block_align ? samples.size() / format.block_align : 0; }
};

class WaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a wave image (the bytes of a whole file). `name` goes into the error messages.
// Accepted: "RIFF" with a size inside the image, "WAVE", chunks each inside the RIFF size
// (a missing pad byte after the last chunk is tolerated), a "fmt " chunk of at least 14 bytes
// describing PCM with 1 or 2 channels of 8 or 16 bits whose block alignment and byte rate
// agree with it, and a non-empty "data" chunk of whole frames. The first "fmt " and "data"
// chunks count; other chunks are skipped after their size was checked.
Wave parse_wave(std::span<const std::uint8_t> image, std::string_view name);

// Reads a WAVE file with parse_wave; a file that cannot be read is a WaveError too.
Wave read_wave_file(const std::filesystem::path& path);

// The bytes of a WAVE file holding `wave` ("RIFF", "WAVE", a 16-byte "fmt ", "data").
std::vector<std::uint8_t> wave_image(const Wave& wave);

}  // namespace platform::sound
