#include "platform/sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::sound {
namespace {

constexpr std::int32_t kSilence = -10000;

// One channel of one frame as a value of -1 .. 1.
float sample_at(const Voice& v, std::size_t frame, int channel) {
  const std::uint8_t* p = v.samples->data() + frame * v.format.block_align;
  if (v.format.bits_per_sample == 8) return (static_cast<float>(p[channel]) - 128.0f) / 128.0f;
  std::int16_t s;
  std::memcpy(&s, p + 2 * channel, sizeof s);
  return static_cast<float>(s) / 32768.0f;
}

// Passing the end: a looping voice wraps, any other stops and rewinds. False when it stopped.
bool wrap_or_stop(Voice& v, double frames) {
  if (v.position < frames) return true;
  if (v.looping && frames > 0) {
    v.position = std::fmod(v.position, frames);
    return true;
  }
  v.playing = false;
  v.position = 0;
  return false;
}

}  // namespace

double gain_of(std::int32_t hundredths_db) {
  if (hundredths_db <= kSilence) return 0.0;
  return std::pow(10.0, static_cast<double>(hundredths_db) / 2000.0);
}

void advance_voice(Voice& voice, double seconds) {
  if (!voice.playing) return;
  voice.position += seconds * voice.frequency;
  wrap_or_stop(voice, static_cast<double>(voice.frames()));
}

void mix_voice(Voice& v, std::span<float> out, std::uint32_t output_rate) {
  if (!v.playing || output_rate == 0) return;
  const std::size_t frames = v.frames();
  const double step = static_cast<double>(v.frequency) / output_rate;
  const double level = gain_of(v.volume);
  // The pan lowers the far side only; the centre keeps both sides at full level.
  const float left = static_cast<float>(level * (v.pan > 0 ? gain_of(-v.pan) : 1.0));
  const float right = static_cast<float>(level * (v.pan < 0 ? gain_of(v.pan) : 1.0));
  const bool stereo = v.format.channels == 2;
  for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
    const auto at = static_cast<std::size_t>(v.position);
    const float frac = static_cast<float>(v.position - static_cast<double>(at));
    // Linear interpolation towards the next frame (the first again when looping).
    std::size_t next = at + 1;
    if (next >= frames) next = v.looping ? 0 : at;
    for (int c = 0; c < 2; ++c) {
      const int from = stereo ? c : 0;
      const float s = sample_at(v, at, from) * (1.0f - frac) + sample_at(v, next, from) * frac;
      out[i + static_cast<std::size_t>(c)] += s * (c == 0 ? left : right);
    }
    v.position += step;
    if (!wrap_or_stop(v, static_cast<double>(frames))) return;
  }
}

void to_pcm16(std::span<const float> mixed, std::span<std::int16_t> out) {
  const std::size_t n = std::min(mixed.size(), out.size());
  for (std::size_t i = 0; i < n; ++i) {
    const float scaled = std::round(mixed[i] * 32768.0f);
    out[i] = static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
  }
}

}  // namespace platform::sound
