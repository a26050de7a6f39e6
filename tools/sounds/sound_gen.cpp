/*
 * Fills a floating-point track with sines, noise or buzz, turns it into 16-bit PCM, and writes one
 * file for each row of the sound table. A row whose recipe has words goes to the voice helper
 * instead. The recipe list and the sound table are walked by the same index, so they must keep the
 * same order. A recipe with no words needs a branch of its own in the tone function, or the run
 * stops with an exception.
 */
#include "tools/sounds/sound_gen.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include "gauges/frame/sound_table.h"
#include "tools/voice/voice.h"

namespace soundgen {

namespace {

namespace fs = std::filesystem;
namespace snd = platform::sound;

// A sound being synthesised: samples from -1 to 1 at kRate.
class Track {
 public:
  // The size is fixed here and the fraction dropped: 0.052 s gives 1146 samples. Notes added later
  // cannot lengthen the track.
  explicit Track(double seconds) : samples_(static_cast<std::size_t>(seconds * kRate), 0.0) {}

  // A sine from `start` for `length` seconds: a 5 ms rise, then falling by e every 1/`decay`
  // seconds (0: held), and a 5 ms fall at its end so it never clicks off.
  void sine(double start, double length, double frequency, double amplitude, double decay) {
    each(start, length, [&](double t, double edge) {
      return amplitude * edge * std::exp(-decay * t) * std::sin(2 * std::numbers::pi * frequency * t);
    });
  }

  // A burst of noise with a high tone, falling by e every 1/`decay` seconds: a switch's click.
  void click(double length, double amplitude, double decay) {
    // The seed is fixed, so each click has the same noise and the click levels differ only in
    // amplitude.
    std::uint32_t seed = 12345;
    each(0, length, [&](double t, double) {
      // Unsigned overflow wraps, which the generator relies on. The seed advances once per sample,
      // so samples must be visited in order.
      seed = seed * 1664525u + 1013904223u;
      // The upper 24 bits divided by 2^24 give 0 up to just below 1, then -1 up to just below 1.
      const double noise = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2 - 1;
      return amplitude * std::exp(-decay * t) * (0.6 * noise + 0.4 * std::sin(2 * std::numbers::pi * 2500 * t));
    });
  }

  // A square-ish buzz (odd harmonics) held for `length` seconds.
  void buzz(double start, double length, double frequency, double amplitude) {
    each(start, length, [&](double t, double edge) {
      double v = 0;
      // At 440 Hz this adds 440, 1320, 2200 and 3080 Hz. The weights sum to about 1.68, so an
      // amplitude of 0.45 stays below 0.76.
      for (int k = 1; k <= 7; k += 2) v += std::sin(2 * std::numbers::pi * frequency * k * t) / k;
      return amplitude * edge * v;
    });
  }

  snd::Wave wave(std::string_view name) const {
    snd::Wave w;
    w.name = std::string(name);
    w.format = snd::pcm_format(1, kRate, 16);
    w.samples.reserve(samples_.size() * 2);
    for (double s : samples_) {
      // Overlapping notes are summed and may pass full scale. Clamping first makes 1.2 come out as
      // 32767, where a bare cast would wrap to a negative value.
      const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767));
      // WAVE data is little-endian. As unsigned, -2 is 0xFFFE and is stored as FE, then FF.
      const auto u = static_cast<std::uint16_t>(v);
      w.samples.push_back(static_cast<std::uint8_t>(u & 0xFF));
      w.samples.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return w;
  }

 private:
  template <class F>
  void each(double start, double length, F value) {
    // Adds value(t, edge) to the samples from `start` on; whatever runs past the end of the track
    // is dropped.
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    constexpr double kEdge = 0.005;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
      // Time counts from the note's own start, so its phase and decay begin at zero wherever it
      // lies in the track.
      const double t = static_cast<double>(i) / kRate;
      // The gain is 0 at the first sample, 0.5 after 2.5 ms and 1 from 5 ms, then mirrors that
      // towards `length`.
      const double edge = std::min({1.0, t / kEdge, (length - t) / kEdge});
      // Adding rather than assigning lets notes overlap, as chords and repeated chimes do.
      samples_[first + i] += value(t, std::max(edge, 0.0));
    }
  }

  std::vector<double> samples_;
};

// A chime: a bell-like note with its octave, dying away.
void chime(Track& track, double start, double frequency, double amplitude) {
  track.sine(start, 1.0, frequency, amplitude * 0.7, 3.0);
  track.sine(start, 1.0, frequency * 2, amplitude * 0.25, 5.0);
}

// Row i here must carry the same name as row i of the sound table; make_sounds throws at the first
// mismatch.
const std::vector<Recipe> kRecipes = {
    {"IDR_CLICK_QUIET", ""},
    {"IDR_CLICK", ""},
    {"IDR_CLICK_LOUD", ""},
    {"MORVIK_A319_RETARD.wav", "Retard. Retard."},
    {"MORVIK_A319_20.wav", "Twenty"},
    {"MORVIK_A319_30.wav", "Thirty"},
    {"MORVIK_A319_50.wav", "Fifty"},
    {"MORVIK_A319_100.wav", "One hundred"},
    {"MORVIK_A319_200.wav", "Two hundred"},
    {"MORVIK_A319_300.wav", "Three hundred"},
    {"MORVIK_A319_400.wav", "Four hundred"},
    {"MORVIK_A319_SINKRATE.wav", "Sink rate. Sink rate."},
    {"MORVIK_A319_TERRAIN.wav", "Terrain. Terrain."},
    {"MORVIK_A319_TOO_LOW_TERRAIN.wav", "Too low. Terrain."},
    {"MORVIK_A319_PULLUP.wav", "Pull up. Pull up."},
    {"MORVIK_A319_WINDSHEAR.wav", "Windshear. Windshear."},
    {"MORVIK_A319_DONT_SINK.wav", "Don't sink. Don't sink."},
    {"MORVIK_A319_TOO_LOW_FLAPS.wav", "Too low. Flaps."},
    {"MORVIK_A319_TOO_LOW_GEAR.wav", "Too low. Gear."},
    {"MORVIK_A319_GLIDESLOPE.wav", "Glide slope."},
    {"MORVIK_A319_STALL.wav", "Stall. Stall."},
    {"MORVIK_A319_SINGLE_CHIME.wav", ""},
    {"MORVIK_A319_REP_CHIME.wav", ""},
    {"MORVIK_A319_MINIMUMS.wav", "Minimums."},
    {"MORVIK_A319_GPWSTEST.wav", "Glide slope. Pull up."},
    {"IDR_DING", ""},
    {"IDR_DINGDONG", ""},
    {"IDR_GROUNDCALL", ""},
    {"IDR_ALTALERT", ""},
    {"IDR_APDISCO", ""},
    {"IDR_ATDISCO", ""},
    {"IDR_TCAS_TRAFFIC", "Traffic. Traffic."},
    {"IDR_TCAS_CLIMB", "Climb. Climb."},
    {"IDR_TCAS_DESCEND", "Descend. Descend."},
    {"IDR_TCAS_CLEAR", "Clear of conflict."},
};

void write_file(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in error, so this check after the write reports that as well.
  if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

}  // namespace

const std::vector<Recipe>& recipes() { return kRecipes; }

snd::Wave tone(std::string_view name) {
  if (name == "IDR_CLICK_QUIET" || name == "IDR_CLICK" || name == "IDR_CLICK_LOUD") {
    const double level = name == "IDR_CLICK_QUIET" ? 0.25 : name == "IDR_CLICK" ? 0.5 : 0.85;
    // Shorter than a frame of the simulator (55 ms), so a click can sound at every frame.
    Track t(0.052);
    // No edge is applied to a click: it starts at full strength, and by 52 ms this decay has
    // brought it below 1%.
    t.click(0.052, level, 90);
    return t.wave(name);
  }
  if (name == "IDR_DING" || name == "MORVIK_A319_SINGLE_CHIME.wav") {
    Track t(1.2);
    chime(t, 0, name == "IDR_DING" ? 1320 : 660, 0.8);
    return t.wave(name);
  }
  if (name == "IDR_DINGDONG") {
    Track t(1.6);
    chime(t, 0, 1320, 0.8);
    // By 0.5 s the first chime has fallen to about 0.14, so the sum stays near 0.9 and is not
    // clamped.
    chime(t, 0.5, 1050, 0.8);
    return t.wave(name);
  }
  if (name == "MORVIK_A319_REP_CHIME.wav") {
    Track t(2.2);
    // The last chime runs from 1.2 to 2.2 s, exactly the track's length.
    for (double at : {0.0, 0.6, 1.2}) chime(t, at, 660, 0.8);
    return t.wave(name);
  }
  if (name == "IDR_GROUNDCALL") {
    Track t(0.8);
    t.buzz(0, 0.8, 440, 0.45);
    return t.wave(name);
  }
  if (name == "IDR_ALTALERT") {  // a held major chord
    Track t(1.2);
    for (double f : {523.25, 659.25, 783.99}) t.sine(0, 1.2, f, 0.28, 1.2);
    return t.wave(name);
  }
  if (name == "IDR_APDISCO") {  // a rising call, twice
    Track t(1.5);
    const double notes[] = {392, 523.25, 659.25, 783.99};
    // Each round's four notes end at 0.72 s, leaving a 0.03 s gap before the next; the second ends
    // at 1.47 s.
    for (int round = 0; round < 2; ++round)
      for (int i = 0; i < 4; ++i) t.sine(round * 0.75 + i * 0.18, 0.18, notes[i], 0.6, 0);
    return t.wave(name);
  }
  if (name == "IDR_ATDISCO") {  // three short beeps
    Track t(0.75);
    for (double at : {0.0, 0.3, 0.6}) t.sine(at, 0.15, 1000, 0.6, 0);
    return t.wave(name);
  }
  throw std::invalid_argument("no tone is called " + std::string(name));
}

void make_sounds(const fs::path& resource_folder, const fs::path& simulator_root) {
  fs::create_directories(resource_folder);
  for (std::size_t i = 0; i < pellwick::kSoundCount; ++i) {
    const pellwick::SoundRow& row = pellwick::kSoundTable[i];
    // at() throws if the table has more rows than there are recipes.
    const Recipe& recipe = kRecipes.at(i);
    // Checked before writing, so no sound is stored under another row's name.
    if (recipe.name != row.name) throw std::logic_error("the sound recipes are out of step with the sound table");
    fs::path target;
    if (row.resource != 0) {
      target = resource_folder / (std::string(row.name) + ".wav");
    } else {
      std::string relative(row.file);
      // Only Windows takes a backslash as a separator; elsewhere parent_path() would not find the
      // folders.
      std::replace(relative.begin(), relative.end(), '\\', '/');
      target = simulator_root / relative;
      fs::create_directories(target.parent_path());
    }
    if (recipe.words.empty())
      write_file(target, snd::wave_image(tone(row.name)));
    else
      voice::speak(std::string(recipe.words), target, 165);
  }
}

}  // namespace soundgen
