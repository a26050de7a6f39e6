#pragma once
// The FMC program's sound player: one sound device object and nine numbered channels, each
// holding one sound loaded from a WAVE file, with up to three echo copies per channel. The
// program keeps one instance (`fmc.extras.ds_engine`), made by `init_directx` and ended by
// `Terminate_Engine` at the program's exit; the tutorials play their spoken steps on channel 9.
//
// Channels are 1 to 9. Any other channel number is never an error: the operation does nothing
// and a read gives 0. Failures of the sound layer are ignored, or passed to the caller as a
// platform::sound::SoundError, operation by operation as each one's comment says.
//
// The sound layer is `os.sound`; the echo copies are timed by the window system's timers
// (`os.win`). Both must outlive the engine.

#include <array>
#include <cstdint>
#include <string>

#include "platform/os.h"
#include "platform/sound/sound.h"
#include "platform/win/system.h"

namespace lunavex {

class DS_Engine {
 public:
  static constexpr std::int16_t kChannels = 9;
  static constexpr std::int16_t kEchoes = 3;
  // Creation flags of every channel's buffer: static, with frequency, pan and volume control.
  static constexpr std::uint32_t kBufferFlags = 226;

  explicit DS_Engine(platform::Os& os);
  ~DS_Engine();
  DS_Engine(const DS_Engine&) = delete;
  DS_Engine& operator=(const DS_Engine&) = delete;

  // Replaces the channel's sound with the WAVE file `FileName` (a full path, Windows-style
  // or not). Any failure leaves the channel empty and not loaded; nothing is reported.
  void LoadWavToChannel(std::int16_t ChannelNumber, const std::string& FileName);
  void SetFrequency(std::int16_t ChannelNumber, std::int32_t Value);   // failures ignored
  std::int32_t GetFrequency(std::int16_t ChannelNumber);               // 0 when it fails
  void SetVolume(std::int16_t ChannelNumber, std::int32_t Value);      // failures ignored
  std::int32_t GetVolume(std::int16_t ChannelNumber);                  // failures thrown
  void SetPan(std::int16_t ChannelNumber, std::int32_t Value);         // failures thrown
  std::int32_t GetPan(std::int16_t ChannelNumber);                     // failures thrown
  // From the start, looped or once; failures ignored.
  void PlayDXSound(std::int16_t ChannelNumber, bool Looped = false);
  // Plays up to three copies of the channel's sound, each later than the one before by a
  // growing gap: copy k + 1 starts k x `Interval` ms (50 when 0) after copy k. The first starts
  // at once; the others come from a window-system timer, so this returns at once. A new call
  // on the channel cancels the copies of the last one not yet started. Failures end it quietly.
  void PlayEcho(std::int16_t ChannelNumber, std::int16_t step, std::int16_t Interval);
  void StopDXSound(std::int16_t ChannelNumber);  // keeps the position; failures thrown
  // Releases the channel's sound; its echo copies stay until the next PlayEcho or the end.
  void ClearBuffer(std::int16_t ChannelNumber);
  // Opens a device object for the sound (again at every call; loaded channels keep their
  // sounds). Without an audio device the sound layer is silent and this succeeds; failures of
  // the layer are thrown.
  void Initialize_Engine(platform::win::WindowHandle window);
  // Releases every channel's sound and echo copies and the device object; the last call.
  void Terminate_Engine();
  // A volume in hundredths of a decibel as a loudness step "0" to "10"; empty below -10000.
  std::string GetReadableVolume(std::int32_t volume);
  // "Speakers are set to: [Stereo]" and the like; empty for a configuration without a name.
  std::string GetSpeakerConfig();   // failures thrown
  // "headphone", "stereo", "mono", "surround" or "quad", any letter case; anything else is
  // stereo. Failures thrown.
  void SetSpeakerConfig(const std::string& Command);
  void Pause(std::int32_t ms);  // blocks the calling thread
  void ChangeVolume(std::int16_t channel, std::int16_t volume);  // failures ignored

  // What a test reads: the layer's buffers of a channel and whether it counts as loaded.
  platform::sound::BufferId channel_buffer(std::int16_t channel) const;
  platform::sound::BufferId echo_buffer(std::int16_t channel, std::int16_t echo) const;
  bool loaded(std::int16_t channel) const;

 private:
  // The copies of a PlayEcho still to start on one channel.
  struct EchoPlan {
    platform::win::TimerId timer = 0;
    std::int16_t next = 0;  // the copy the timer starts
    std::int16_t last = 0;
    std::int32_t interval = 0;
  };

  static bool valid(std::int16_t channel) { return channel >= 1 && channel <= kChannels; }
  bool is_loaded(std::int16_t channel) const { return valid(channel) && loaded_[channel] != 0; }
  platform::sound::Sound* sound() const { return os_.sound; }
  void release(platform::sound::BufferId& buffer);
  void start_echo_copies(std::int16_t channel);
  bool start_echo_copy(std::int16_t channel, std::int16_t k);
  void cancel_echo(std::int16_t channel);
  std::int32_t milliseconds_now() const;

  platform::Os& os_;
  bool directx_created_ = false;                // the root object
  platform::sound::DeviceId device_ = 0;        // the device object; 0 before Initialize_Engine
  std::uint32_t buffer_flags_ = 0;              // set by Initialize_Engine
  platform::sound::WaveFormat wave_format_{};   // preset by Initialize_Engine; each buffer takes its file's
  std::array<platform::sound::BufferId, kChannels + 1> buffers_{};                       // [1..9]
  std::array<std::array<platform::sound::BufferId, kEchoes + 1>, kChannels + 1> echo_{};  // [1..9][1..3]
  std::int16_t echo_index_ = 0;
  std::array<std::int16_t, kChannels + 1> loaded_{};  // -1 while the channel holds its sound
  std::int32_t echo_start_time_ = 0;                  // the platform clock when the last copy started
  std::array<EchoPlan, kChannels + 1> echo_plans_{};
};

}  // namespace lunavex
