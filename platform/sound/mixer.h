#pragma once
// The mixer: one voice per sound buffer, mixed into stereo output, or moved on by elapsed time
// alone when there is no output. Both ways use the same end-of-sound and looping rules, so a
// sound ends at the same moment with or without a device.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/sound/wave.h"

namespace platform::sound {

struct Voice {
  std::shared_ptr<const std::vector<std::uint8_t>> samples;  // shared with duplicates
  WaveFormat format;
  std::uint32_t flags = 0;       // capability flags the buffer was made with
  std::int32_t volume = 0;       // hundredths of a decibel, -10000 .. 0
  std::int32_t pan = 0;          // -10000 (left only) .. 10000 (right only)
  std::uint32_t frequency = 0;   // samples per second played
  double position = 0;           // frames from the start; the fraction is between frames
  bool playing = false;
  bool looping = false;

  std::size_t frames() const { return format.block_align ? samples->size() / format.block_align : 0; }
};

// Gain of a level in hundredths of a decibel; -10000 and below is silence.
double gain_of(std::int32_t hundredths_db);

// Moves a playing voice on by `seconds` at its frequency: a looping voice wraps, any other
// stops at its end with its position back at the start.
void advance_voice(Voice& voice, double seconds);

// Adds a playing voice to `out` (interleaved left/right frames at `output_rate`), moving it
// on as advance_voice does.
void mix_voice(Voice& voice, std::span<float> out, std::uint32_t output_rate);

// Turns mixed samples (1.0 full scale) into 16-bit samples, clipping what lies beyond.
void to_pcm16(std::span<const float> mixed, std::span<std::int16_t> out);

}  // namespace platform::sound
