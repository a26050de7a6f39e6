/*
 * Turns the bytes of a RIFF/WAVE file into a Wave and back. Reading goes from read_wave_file
 * through parse_wave, which walks the chunks and hands the first "fmt " body to format_from; every
 * fault found on the way leaves through refuse as a WaveError that starts with the given name.
 * Until the final copy the chunk bodies are views into the caller's image. Writing in wave_image
 * lays the same packed structs down in a fixed order, without checking the format it is given.
 */
#include "platform/sound/wave.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <optional>

#include "runtime/file_read.h"

namespace platform::sound {
namespace {

// The packed structs are copied to and from file bytes with no swapping, which gives right numbers
// only where the machine's byte order is the file's.
static_assert(std::endian::native == std::endian::little, "wave images are little-endian");

#pragma pack(push, 1)
struct RiffHeader {  // 12 bytes at the start of the file
  char riff[4];      // "RIFF"
  std::uint32_t size;  // bytes that follow this field
  char wave[4];      // "WAVE"
};
struct ChunkHeader {  // 8 bytes before each chunk's data
  char id[4];
  std::uint32_t size;  // bytes of data, without the pad byte of an odd size
};
struct FmtChunk {  // the "fmt " chunk's first 16 bytes
  std::uint16_t format_tag;
  std::uint16_t channels;
  std::uint32_t samples_per_second;
  std::uint32_t average_bytes_per_second;
  std::uint16_t block_align;
  std::uint16_t bits_per_sample;  // absent in a 14-byte chunk
};
#pragma pack(pop)
static_assert(sizeof(RiffHeader) == 12);
static_assert(sizeof(ChunkHeader) == 8);
static_assert(sizeof(FmtChunk) == 16);
// Ties the layout to kShortestFmt: block_align ends at byte 12 + 2 = 14, the least a "fmt " chunk
// must hold.
static_assert(offsetof(FmtChunk, block_align) == 12);

constexpr std::size_t kShortestFmt = 14;

// Copies instead of casting the pointer, since a chunk may start at an offset not aligned for T.
// Nothing is checked here: the caller must first know that sizeof(T) bytes follow `at`.
template <class T>
T read_at(std::span<const std::uint8_t> image, std::size_t at) {
  T value;
  std::memcpy(&value, image.data() + at, sizeof(T));
  return value;
}

bool id_is(const char (&id)[4], std::string_view want) { return std::string_view(id, 4) == want; }

[[noreturn]] void refuse(std::string_view name, const std::string& fault) {
  throw WaveError(std::string(name) + ": " + fault);
}

// Needs at least kShortestFmt bytes, which parse_wave checks first. With 14 bytes the width is
// derived: block alignment 4 and 2 channels give 4 * 8 / 2 = 16 bits. Zero channels give width 0
// here rather than a division by zero, and are refused below.
WaveFormat format_from(std::span<const std::uint8_t> chunk, std::string_view name) {
  FmtChunk fmt{};
  // Takes 14 to 16 bytes; whatever a longer chunk adds after them is ignored.
  std::memcpy(&fmt, chunk.data(), std::min(chunk.size(), sizeof(FmtChunk)));
  WaveFormat f;
  f.format_tag = fmt.format_tag;
  f.channels = fmt.channels;
  f.samples_per_second = fmt.samples_per_second;
  f.average_bytes_per_second = fmt.average_bytes_per_second;
  f.block_align = fmt.block_align;
  // A 14-byte chunk leaves the sample width to the block alignment.
  f.bits_per_sample = chunk.size() >= sizeof(FmtChunk)
                          ? fmt.bits_per_sample
                          : static_cast<std::uint16_t>(f.channels ? f.block_align * 8 / f.channels : 0);

  if (f.format_tag != kFormatPcm) refuse(name, "not PCM (format tag " + std::to_string(f.format_tag) + ")");
  if (f.channels != 1 && f.channels != 2) refuse(name, std::to_string(f.channels) + " channels (1 or 2 are played)");
  if (f.bits_per_sample != 8 && f.bits_per_sample != 16)
    refuse(name, std::to_string(f.bits_per_sample) + " bits per sample (8 or 16 are played)");
  if (f.samples_per_second == 0) refuse(name, "a sample rate of 0");
  // Also catches a derived width that was narrowed: alignment 8193 with 1 channel gives 65544,
  // which becomes 8 in 16 bits, but 8193 is not 1 * 8 / 8.
  if (f.block_align != f.channels * f.bits_per_sample / 8)
    refuse(name, "block alignment " + std::to_string(f.block_align) + " does not match the sample format");
  // Multiplied in 64 bits, because a rate of 2147483649 with alignment 2 would wrap to 2 in 32
  // bits and match a false byte rate.
  if (f.average_bytes_per_second != std::uint64_t{f.samples_per_second} * f.block_align)
    refuse(name, "byte rate " + std::to_string(f.average_bytes_per_second) + " does not match the sample format");
  return f;
}

}  // namespace

WaveFormat pcm_format(std::uint16_t channels, std::uint32_t samples_per_second, std::uint16_t bits_per_sample) {
  WaveFormat f;
  f.format_tag = kFormatPcm;
  f.channels = channels;
  f.samples_per_second = samples_per_second;
  f.bits_per_sample = bits_per_sample;
  f.block_align = static_cast<std::uint16_t>(channels * bits_per_sample / 8);
  f.average_bytes_per_second = samples_per_second * f.block_align;
  return f;
}

Wave parse_wave(std::span<const std::uint8_t> image, std::string_view name) {
  if (image.size() < sizeof(RiffHeader)) refuse(name, "too short for a RIFF header");
  const auto riff = read_at<RiffHeader>(image, 0);
  if (!id_is(riff.riff, "RIFF")) refuse(name, "not a RIFF file");
  if (!id_is(riff.wave, "WAVE")) refuse(name, "a RIFF file that is not a WAVE");
  // The size must cover the 4-byte "WAVE" and end inside the image. The subtraction cannot wrap,
  // as at least 12 bytes are known to be there.
  if (riff.size < 4 || riff.size > image.size() - 8)
    refuse(name, "RIFF size " + std::to_string(riff.size) + " does not fit the file's " + std::to_string(image.size()) +
                     " bytes");
  const std::size_t end = 8 + std::size_t{riff.size};

  std::optional<WaveFormat> format;
  std::optional<std::span<const std::uint8_t>> data;
  std::size_t at = sizeof(RiffHeader);
  // `at` never passes `end`, so the subtractions below cannot wrap, and each pass moves on by at
  // least the 8 header bytes, so the loop ends.
  while (at < end) {
    if (end - at < sizeof(ChunkHeader)) refuse(name, "a chunk header runs past the end of the RIFF data");
    const auto chunk = read_at<ChunkHeader>(image, at);
    const std::string id(chunk.id, 4);
    at += sizeof(ChunkHeader);
    if (chunk.size > end - at)
      refuse(name, "chunk \"" + id + "\" of " + std::to_string(chunk.size) + " bytes runs past the end of the file");
    const auto body = image.subspan(at, chunk.size);
    // Only the first of each kind is looked into, so a later "fmt " chunk with bad contents does
    // no harm to the result.
    if (id == "fmt " && !format) {
      if (body.size() < kShortestFmt) refuse(name, "\"fmt \" chunk of " + std::to_string(body.size()) + " bytes");
      format = format_from(body, name);
    } else if (id == "data" && !data) {
      data = body;
    }
    at += chunk.size;
    // An odd chunk is followed by a pad byte; the last one may lack it.
    if (chunk.size % 2 == 1 && at < end) ++at;
  }

  if (!format) refuse(name, "no \"fmt \" chunk");
  if (!data) refuse(name, "no \"data\" chunk");
  if (data->empty()) refuse(name, "no samples");
  // Checked after the loop because "data" may come before "fmt ". format_from lets through only
  // alignments 1, 2 and 4, so the remainder never divides by zero.
  if (data->size() % format->block_align != 0) refuse(name, "\"data\" chunk does not hold whole frames");

  Wave wave;
  wave.name = std::string(name);
  wave.format = *format;
  // The samples are copied out, so the Wave does not depend on the image any longer.
  wave.samples.assign(data->begin(), data->end());
  return wave;
}

Wave read_wave_file(const std::filesystem::path& path) {
  // A regular file within the data files' limit, read without waiting on a FIFO; a fault says
  // what the system said.
  const runtime::FileRead read = runtime::read_regular_file(path, runtime::kDataFileLimit);
  if (!read.ok()) throw WaveError(path.string() + ": " + read.error);
  const std::span<const std::uint8_t> image(reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size());
  return parse_wave(image, path.string());
}

std::vector<std::uint8_t> wave_image(const Wave& wave) {
  const auto data_size = static_cast<std::uint32_t>(wave.samples.size());
  const std::uint32_t pad = data_size % 2;
  const auto& f = wave.format;
  // The size counts all after its own field: "WAVE", two chunk headers, the format, the samples
  // and the pad. Three sample bytes give 4 + 8 + 16 + 8 + 3 + 1 = 40, a file of 48 bytes.
  const RiffHeader riff{{'R', 'I', 'F', 'F'}, 4 + 8 + 16 + 8 + data_size + pad, {'W', 'A', 'V', 'E'}};
  const ChunkHeader fmt_header{{'f', 'm', 't', ' '}, 16};
  const FmtChunk fmt{f.format_tag, f.channels, f.samples_per_second, f.average_bytes_per_second, f.block_align,
                     f.bits_per_sample};
  const ChunkHeader data_header{{'d', 'a', 't', 'a'}, data_size};
  // The whole file at once; the pad byte, if any, stays 0.
  std::vector<std::uint8_t> out(8 + std::size_t{riff.size}, 0);
  std::uint8_t* at = out.data();
  std::memcpy(at, &riff, sizeof riff);
  at += sizeof riff;
  std::memcpy(at, &fmt_header, sizeof fmt_header);
  at += sizeof fmt_header;
  std::memcpy(at, &fmt, sizeof fmt);
  at += sizeof fmt;
  std::memcpy(at, &data_header, sizeof data_header);
  at += sizeof data_header;
  // An empty vector may hand out a null pointer, which memcpy must not be given even for 0 bytes.
  if (data_size) std::memcpy(at, wave.samples.data(), data_size);
  return out;
}

}  // namespace platform::sound
