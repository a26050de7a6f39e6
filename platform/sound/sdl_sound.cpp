// The real sound backend: the layer's mixer in the SDL2 audio callback.
#include <SDL.h>

#include <cstdio>

#include "platform/sound/sound.h"

namespace platform::sound {
namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputFrames = 1024;  // per callback: about 23 ms

class SdlSound final : public Sound {
 public:
  using Sound::Sound;
  ~SdlSound() override {
    // The callback must be over before the layer it mixes goes.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  bool open_output() override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fall_silent();
    started_ = true;
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kOutputFrames;
    want.callback = &SdlSound::callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the device takes.
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) return fall_silent();
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  bool fall_silent() {
    std::fprintf(stderr, "sound: no audio device (%s); sounds are silent\n", SDL_GetError());
    return false;
  }

  static void callback(void* self, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    static_cast<SdlSound*>(self)->mix(std::span<std::int16_t>(out, static_cast<std::size_t>(bytes) / 2), kOutputRate);
  }

  SDL_AudioDeviceID device_ = 0;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<Sound> make_sdl_sound(const win::System& clock) { return std::make_unique<SdlSound>(clock); }

}  // namespace platform::sound
