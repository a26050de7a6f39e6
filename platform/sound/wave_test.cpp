/*
 * Tests the WAVE reader and writer on images built in memory, plus a few paths on disk. fmt_body
 * makes a format record, Chunk pairs a body with the size its header claims, and riff joins chunks
 * into a file image; each can be told to lie in one place while the rest stays right. The tables
 * of accepted and refused images run through parse_wave, and a round trip checks wave_image
 * against it.
 */
#include "platform/sound/wave.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include <unistd.h>

namespace platform::sound {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as the file stores it: 0x1234 becomes 0x34, 0x12. put32 builds on this, low half
// first.
void put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, static_cast<std::uint16_t>(v));
  put16(b, static_cast<std::uint16_t>(v >> 16));
}

// One chunk: its id, its bytes and the size its header claims (the true size unless given);
// odd chunks get their pad byte unless told not to.
struct Chunk {
  std::string id;
  Bytes body;
  std::optional<std::uint32_t> claimed_size{};
  bool pad = true;
};

// Unless overridden, alignment and byte rate agree with the other arguments: 2 channels of 16 bits
// at 22050 give 4 and 88200. The default byte rate follows an overridden alignment, so a false
// alignment is the only fault in its image.
Bytes fmt_body(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
               std::optional<std::uint16_t> align = {}, std::optional<std::uint32_t> byte_rate = {}) {
  const auto block = align.value_or(static_cast<std::uint16_t>(channels * bits / 8));
  Bytes b;
  put16(b, tag);
  put16(b, channels);
  put32(b, rate);
  put32(b, byte_rate.value_or(rate * block));
  put16(b, block);
  put16(b, bits);
  return b;
}

// Without a claimed size the RIFF header tells the truth: fmt8() and data() give 4 + 24 + 12 = 40,
// an image of 48 bytes.
Bytes riff(const std::vector<Chunk>& chunks, std::string form = "WAVE", std::optional<std::uint32_t> claimed = {}) {
  Bytes body(form.begin(), form.end());
  for (const auto& c : chunks) {
    body.insert(body.end(), c.id.begin(), c.id.end());
    put32(body, c.claimed_size.value_or(static_cast<std::uint32_t>(c.body.size())));
    body.insert(body.end(), c.body.begin(), c.body.end());
    if (c.pad && c.body.size() % 2 == 1) body.push_back(0);
  }
  Bytes image{'R', 'I', 'F', 'F'};
  put32(image, claimed.value_or(static_cast<std::uint32_t>(body.size())));
  image.insert(image.end(), body.begin(), body.end());
  return image;
}

const Bytes kSamples8 = {0x80, 0xFF, 0x00, 0x40};

Chunk fmt8() { return {"fmt ", fmt_body(1, 1, 8000, 8)}; }
Chunk data(Bytes samples = kSamples8) { return {"data", std::move(samples)}; }

TEST(WaveReader, ReadsThePcmFormatAndSamples) {
  const Wave w = parse_wave(riff({fmt8(), data()}), "click.wav");
  EXPECT_EQ(w.format, pcm_format(1, 8000, 8));
  EXPECT_EQ(w.samples, kSamples8);
  EXPECT_EQ(w.frames(), 4u);
  EXPECT_EQ(w.name, "click.wav");
}

TEST(WaveReader, AcceptsTheFilesRealToolsWrite) {
  Bytes stereo16 = {1, 0, 2, 0, 3, 0, 4, 0};
  // A 14-byte format chunk takes the sample width from the block alignment.
  Bytes short_fmt = fmt_body(1, 2, 22050, 16);
  // Drops the two bytes of bits_per_sample, so the reader must work out 4 * 8 / 2 = 16 itself.
  short_fmt.resize(14);
  const struct {
    const char* what;
    Bytes image;
    WaveFormat format;
    // Counted in bytes, not frames: the 8 of the stereo case are two frames of 4.
    std::size_t samples;
  } cases[] = {
      {"14-byte format chunk", riff({{"fmt ", short_fmt}, data(stereo16)}), pcm_format(2, 22050, 16), 8},
      {"odd chunk before the data, padded", riff({fmt8(), {"LIST", {1, 2, 3}}, data()}), pcm_format(1, 8000, 8), 4},
      {"data before format", riff({data(), fmt8()}), pcm_format(1, 8000, 8), 4},
      {"odd data last without its pad byte", riff({fmt8(), {"data", {1, 2, 3}, {}, false}}), pcm_format(1, 8000, 8),
       3},
      {"bytes after the RIFF data", [] {
         // Appended after riff has set the size, so these bytes lie beyond the end the reader
         // walks to and are not taken for a chunk.
         auto b = riff({fmt8(), data()});
         b.insert(b.end(), {'j', 'u', 'n', 'k'});
         return b;
       }(),
       pcm_format(1, 8000, 8), 4},
      {"a second data chunk is not read", riff({fmt8(), data(), data({1, 2})}), pcm_format(1, 8000, 8), 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Wave w = parse_wave(c.image, c.what);
    EXPECT_EQ(w.format, c.format);
    EXPECT_EQ(w.samples.size(), c.samples);
  }
}

TEST(WaveReader, RefusesFilesThatAreNotPcmWaveOrLieAboutSizes) {
  const Bytes good = riff({fmt8(), data()});
  Bytes cut_in_data = good;
  // The image shrinks from 48 to 46 bytes while the RIFF size stays 40. Only 38 bytes follow that
  // field, so the RIFF check refuses it before any chunk is read.
  cut_in_data.resize(cut_in_data.size() - 2);  // the RIFF and data sizes still claim all
  Bytes fmt12 = fmt_body(1, 1, 8000, 8);
  fmt12.resize(12);
  const struct {
    const char* what;
    Bytes image;
    // A part of the expected message, so that a file refused for some other reason fails the test.
    const char* fault;
  } cases[] = {
      {"empty", {}, "too short"},
      {"not RIFF", [] { Bytes b = riff({fmt8(), data()}); b[0] = 'X'; return b; }(), "not a RIFF"},
      {"RIFF but not WAVE", riff({fmt8(), data()}, "AVI "), "not a WAVE"},
      {"RIFF size past the end", riff({fmt8(), data()}, "WAVE", 1000), "RIFF size"},
      {"RIFF size below the form", riff({}, "WAVE", 2), "RIFF size"},
      {"data longer than the file", riff({fmt8(), {"data", kSamples8, 0xFFFFFFF0u}}), "runs past"},
      {"data a little longer than the file", riff({fmt8(), {"data", kSamples8, 6}}), "runs past"},
      {"file cut inside the data", cut_in_data, "RIFF size"},
      {"chunk header cut by the RIFF size", [] {
         // The empty "LIST" chunk is a bare 8-byte header, and the cut leaves 4 bytes of it. The
         // RIFF size is then set to match, 52 - 8 = 44, so that its own check passes and the chunk
         // walk meets the short header. One byte is enough, as the size is below 256.
         Bytes b = riff({fmt8(), data(), {"LIST", {}}});
         b.resize(b.size() - 4);
         b[4] = static_cast<std::uint8_t>(b.size() - 8);
         return b;
       }(),
       "chunk header"},
      {"12-byte format chunk", riff({{"fmt ", fmt12}, data()}), "\"fmt \" chunk of 12"},
      {"floating-point samples", riff({{"fmt ", fmt_body(3, 1, 8000, 32)}, data()}), "not PCM"},
      {"three channels", riff({{"fmt ", fmt_body(1, 3, 8000, 8)}, data({1, 2, 3})}), "3 channels"},
      {"24-bit samples", riff({{"fmt ", fmt_body(1, 1, 8000, 24)}, data({1, 2, 3})}), "24 bits"},
      {"no sample rate", riff({{"fmt ", fmt_body(1, 1, 0, 8)}, data()}), "sample rate of 0"},
      {"block alignment that lies", riff({{"fmt ", fmt_body(1, 1, 8000, 16, 4)}, data()}), "block alignment"},
      {"byte rate that lies", riff({{"fmt ", fmt_body(1, 1, 8000, 8, {}, 16000)}, data()}), "byte rate"},
      {"no format", riff({data()}), "no \"fmt \""},
      {"no data", riff({fmt8()}), "no \"data\""},
      {"empty data", riff({fmt8(), data({})}), "no samples"},
      {"half a frame", riff({{"fmt ", fmt_body(1, 1, 8000, 16)}, data({1, 2, 3})}), "whole frames"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      parse_wave(c.image, "voice.wav");
      // Reached only when parse_wave did not throw.
      ADD_FAILURE() << "accepted";
    } catch (const WaveError& e) {
      const std::string message = e.what();
      // The name must stand in the message, so that whoever reads it knows which file was refused.
      EXPECT_NE(message.find("voice.wav: "), std::string::npos) << message;
      EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    }
  }
}

// Compares format and samples only: the name is not written to the image, and comes back as the
// one passed to parse_wave.
TEST(WaveReader, WriterAndReaderAgree) {
  Wave w;
  w.format = pcm_format(2, 44100, 16);
  w.samples = {1, 2, 3, 4, 5, 6, 7, 8};
  const Wave back = parse_wave(wave_image(w), "x");
  EXPECT_EQ(back.format, w.format);
  EXPECT_EQ(back.samples, w.samples);

  w.format = pcm_format(1, 8000, 8);
  w.samples = {9, 8, 7};  // odd: the writer pads
  const Bytes image = wave_image(w);
  // Three sample bytes and a pad make 48 bytes. The next check shows that the pad does not come
  // back as a fourth sample.
  EXPECT_EQ(image.size() % 2, 0u);
  EXPECT_EQ(parse_wave(image, "x").samples, w.samples);
}

TEST(WaveReader, FilesThatCannotBeReadAreWaveErrors) {
  const testkit::TempFolder temp("wave-test");
  const auto& folder = temp.path();
  EXPECT_THROW(read_wave_file(folder / "missing.wav"), WaveError);
  // Opening a folder must not pass for reading an empty file.
  EXPECT_THROW(read_wave_file(folder), WaveError);  // a folder
  {
    // The unnamed stream closes at the end of the statement, so the text is on disk before it is
    // read. Its 18 characters are enough for a RIFF header, so the refusal comes from the missing
    // "RIFF".
    std::ofstream(folder / "text.wav") << "hello, not a sound";
  }
  EXPECT_THROW(read_wave_file(folder / "text.wav"), WaveError);
}

}  // namespace
}  // namespace platform::sound
