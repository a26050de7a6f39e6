// The real sound backend: the layer's mixer in the SDL2 audio callback.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>

#include "platform/sound/sound.h"

namespace platform::sound {
namespace {

constexpr int kOutputRate = 44100;
constexpr int kOutputFrames = 1024;  // per callback: about 23 ms

// ALSA writes a line to standard error for every step of a failed look-up of a sound card; a
// machine without one would start with a screenful. While the output opens its messages go
// nowhere (the library is the one SDL loads; without it there is nothing to quiet).
class QuietAlsa {
 public:
  QuietAlsa() {
    library_ = dlopen("libasound.so.2", RTLD_LAZY);
    if (library_) set_ = reinterpret_cast<SetHandler>(dlsym(library_, "snd_lib_error_set_handler"));
    if (set_) set_(&silent);
  }
  ~QuietAlsa() {
    if (set_) set_(nullptr);  // ALSA's own reporting again
    if (library_) dlclose(library_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  static void silent(const char*, int, const char*, int, const char*, ...) {}
  void* library_ = nullptr;
  SetHandler set_ = nullptr;
};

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
    const QuietAlsa quiet;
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
    if (device_ == 0) {
      fall_silent();
      // Nothing to play on: SDL's audio goes again, and with it the thread that ALSA's driver
      // keeps looking for new devices with, ten times a second.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      started_ = false;
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  // Said once, in one line: the output is tried once.
  bool fall_silent() {
    std::fprintf(stderr, "sound: no audio device (%s); sounds are off\n", SDL_GetError());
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
