#pragma once
// The sound layer of one process, in the manner of DirectSound: device objects, static sound
// buffers made from PCM waves, duplicates that share their samples, play from a position with
// or without looping, stop keeping the position, volume in hundredths of a decibel, pan,
// frequency, and the speaker configuration. A program makes one and hands it to everything in
// the process through its state object (`fmc.os.sound`); the gauge module uses its host's.
//
// Backends:
//   - make_sdl_sound(): mixes the playing buffers in the SDL2 audio callback. When no audio
//     device can be opened it goes on as the silent backend: never an error.
//   - Sound itself is the silent backend: nothing is heard, and playing buffers move on with
//     the platform clock, so a sound ends when it would have ended aloud.
//   - RecordingSound (recording.h): the silent backend that also logs what was done, with the
//     time of the platform clock; for tests on the headless clock.
//
// Every operation answers with a Status; nothing throws. Handles are numbers, 0 never names
// anything. Buffers belong to the layer, not to the device object they were made through:
// closing a device object leaves its buffers playable (a program may open a new one).
//
//   DeviceId device = 0;
//   sound.open_device(device);
//   BufferId click = 0;
//   if (sound.load_buffer(device, path, flag::static_buffer | flag::control_volume, click) == Status::Ok)
//     sound.play(click, false);
//
// All calls are safe from any thread; the audio callback runs on SDL's thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/sound/mixer.h"
#include "platform/sound/wave.h"
#include "platform/win/system.h"

namespace platform::sound {

enum class Status {
  Ok,
  NoDevice,            // the device object does not exist
  NoBuffer,            // the buffer does not exist
  InvalidParam,        // a value outside its range
  ControlUnavailable,  // the buffer was made without the control for this setting
  FileNotFound,
  BadFormat,           // not a PCM WAVE the layer plays (see wave.h)
};
const char* status_text(Status status);

// A failure that a caller passes on as an error.
class SoundError : public std::runtime_error {
 public:
  SoundError(Status status, const std::string& what) : std::runtime_error(what), status_(status) {}
  Status status() const { return status_; }

 private:
  Status status_;
};

using DeviceId = std::uint32_t;
using BufferId = std::uint32_t;

// Capability flags of a buffer, numbered as a buffer description numbers them.
namespace flag {
constexpr std::uint32_t static_buffer = 0x02;
constexpr std::uint32_t software = 0x08;
constexpr std::uint32_t control_frequency = 0x20;
constexpr std::uint32_t control_pan = 0x40;
constexpr std::uint32_t control_volume = 0x80;
}  // namespace flag

// Cooperative levels of a device object.
namespace cooperative {
constexpr int normal = 1, priority = 2, exclusive = 3, write_primary = 4;
}

// Speaker configurations (the low byte of the value).
namespace speakers {
constexpr std::uint32_t headphone = 1, mono = 2, quad = 3, stereo = 4, surround = 5, five_point_one = 6,
                        seven_point_one = 7, seven_point_one_surround = 8;
}

constexpr std::int32_t kVolumeMin = -10000, kVolumeMax = 0;
constexpr std::int32_t kPanLeft = -10000, kPanRight = 10000;
constexpr std::uint32_t kFrequencyMin = 100, kFrequencyMax = 100000;
constexpr std::uint32_t kFrequencyOriginal = 0;  // set_frequency(0): back to the wave's own rate

struct BufferState {
  bool playing = false;
  bool looping = false;
};

// What the layer did, as the recording backend logs it. `value` is the setting (volume, pan,
// frequency, position in bytes, level, speaker value), 1 for a looping play, the position in
// bytes where a stop left the buffer, the original of a duplicate, the size of a load.
enum class SoundEventKind {
  OpenDevice, CloseDevice, CooperativeLevel, SpeakerConfig,
  Load, Duplicate, Release, Play, Stop, Position, Volume, Pan, Frequency,
};
struct SoundEvent {
  std::chrono::milliseconds at{0};  // the platform clock
  SoundEventKind kind = SoundEventKind::Play;
  DeviceId device = 0;
  BufferId buffer = 0;
  std::int64_t value = 0;
  std::string name;  // a load's source
};

class Sound {
 public:
  // The silent backend on the platform clock of `clock` (which must outlive it).
  explicit Sound(const win::System& clock);
  virtual ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // ---- device objects ----
  // Opens an object of the default device. Always succeeds: without a device it is silent.
  Status open_device(DeviceId& device);
  Status close_device(DeviceId device);
  Status set_cooperative_level(DeviceId device, win::WindowHandle window, int level);
  // The speaker configuration is one value of the process (a system setting), stereo at first;
  // the output stays stereo whatever it says.
  Status speaker_config(DeviceId device, std::uint32_t& config);
  Status set_speaker_config(DeviceId device, std::uint32_t config);

  // ---- buffers ----
  // A static buffer holding the whole WAVE file in its own format: FileNotFound, BadFormat.
  Status load_buffer(DeviceId device, const std::filesystem::path& file, std::uint32_t flags, BufferId& buffer);
  // A static buffer holding `wave` (a wave image found some other way).
  Status create_buffer(DeviceId device, const Wave& wave, std::uint32_t flags, BufferId& buffer);
  // A buffer sharing the original's samples, format, flags and settings; stopped at position 0.
  Status duplicate_buffer(DeviceId device, BufferId original, BufferId& duplicate);
  Status release_buffer(BufferId buffer);

  // Plays from the current position; a play of a playing buffer only changes its looping.
  // A sound that plays to its end stops with its position back at 0.
  Status play(BufferId buffer, bool looping);
  Status stop(BufferId buffer);  // the position stays where it stopped
  Status set_position(BufferId buffer, std::uint32_t byte);  // rounded down to a whole frame
  Status position(BufferId buffer, std::uint32_t& byte);
  Status state(BufferId buffer, BufferState& state);
  Status format(BufferId buffer, WaveFormat& format);

  Status set_volume(BufferId buffer, std::int32_t hundredths_db) { return set_level(buffer, kVolume, hundredths_db); }
  Status volume(BufferId buffer, std::int32_t& hundredths_db) { return level(buffer, kVolume, hundredths_db); }
  Status set_pan(BufferId buffer, std::int32_t pan) { return set_level(buffer, kPan, pan); }
  Status pan(BufferId buffer, std::int32_t& pan) { return level(buffer, kPan, pan); }
  Status set_frequency(BufferId buffer, std::uint32_t samples_per_second);
  Status frequency(BufferId buffer, std::uint32_t& samples_per_second);

  std::size_t buffer_count() const;
  std::size_t device_count() const;
  bool heard() const;  // an audio device mixes the buffers (false: silent)

 protected:
  // Called by the first open_device: a backend with an audio device opens it and returns
  // true, after which it calls mix() from its audio callback.
  virtual bool open_output() { return false; }
  // Mixes the playing buffers into `out` (interleaved stereo frames at `rate`).
  void mix(std::span<std::int16_t> out, std::uint32_t rate);
  // Told of every operation that succeeded.
  virtual void record(const SoundEvent&) {}

 private:
  // Volume and pan: a signed setting with its control flag and range.
  struct Level {
    std::uint32_t control;
    std::int32_t lowest, highest;
    std::int32_t Voice::*field;
    SoundEventKind kind;
  };
  static const Level kVolume, kPan;
  Status set_level(BufferId buffer, Level level, std::int32_t value);
  Status level(BufferId buffer, Level level, std::int32_t& value);

  void catch_up();  // moves playing buffers on by the clock while nothing mixes them
  Voice* find(BufferId buffer);
  bool device_exists(DeviceId device) const { return devices_.count(device) != 0; }
  void log(SoundEventKind kind, DeviceId device, BufferId buffer, std::int64_t value, std::string name = {});
  Status control(BufferId buffer, std::uint32_t needed, Voice*& voice);

  const win::System& clock_;
  mutable std::recursive_mutex mutex_;
  std::map<DeviceId, int> devices_;  // device object -> cooperative level
  std::map<BufferId, Voice> buffers_;
  DeviceId last_device_ = 0;
  BufferId last_buffer_ = 0;
  std::uint32_t speaker_config_ = speakers::stereo;
  bool output_tried_ = false;
  bool output_ = false;
  std::chrono::milliseconds moved_until_{0};
  std::vector<float> mix_buffer_;
};

// The real backend: SDL2 audio (44100 Hz, 16-bit stereo), opened with the first device object.
// The clock is the program's window system.
std::unique_ptr<Sound> make_sdl_sound(const win::System& clock);

}  // namespace platform::sound
