#include "gauges/frame/sounds.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "gauges/frame/frame_state.h"
#include "platform/fsapi/fsapi.h"
#include "platform/os.h"
#include "platform/sound/sound.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/win/system.h"

namespace pellwick {

namespace {

namespace fsapi = platform::fsapi;
namespace snd = platform::sound;

constexpr std::uint32_t kBufferFlags =
    snd::flag::static_buffer | snd::flag::software | snd::flag::control_pan | snd::flag::control_volume;

void debug_box(FrameState& m, const std::string& text) {
  if (m.os.win != nullptr)
    m.os.win->message_box(text, "DEBUG", platform::win::MessageBoxButtons::Ok, platform::win::MessageBoxIcon::Warning);
}

// The failure message of a row; the GPWS test row's lacks its dot, as it always has.
std::string failure_message(const SoundRow& row) {
  std::string name(row.name);
  if (name == "MORVIK_A319_GPWSTEST.wav") name = "MORVIK_A319_GPWSTESTwav";
  return "DirectSound: " + name + " failed";
}

// The resources of the module `instance` names (its exported linkage), or the WAVE resources
// carried here when the handle names none (a module linked into a program exports nothing).
const fsapi::ResourceEntry* module_resources(std::uintptr_t instance) {
  const fsapi::Linkage* linkage = nullptr;
  if (instance != 0) linkage = static_cast<const fsapi::Linkage*>(dlsym(reinterpret_cast<void*>(instance), fsapi::kLinkageSymbol));
  return linkage != nullptr ? linkage->resources : embedded_sound_resources();
}

const fsapi::ResourceEntry* find_wave_resource(std::int32_t id, std::uintptr_t instance) {
  if (id == 0) return nullptr;
  for (const fsapi::ResourceEntry* r = module_resources(instance); r != nullptr && r->id != 0; ++r)
    if (r->id == id && r->kind == fsapi::resource_kind::wave) return r;
  return nullptr;
}

// The first buffer of a sound: from the resource's wave image, else from the file. Ok, or
// FileNotFound / BadFormat when neither gives a wave.
snd::Status first_buffer(FrameState& m, std::uint32_t device, const SoundRow& row, std::uintptr_t instance,
                         snd::BufferId& buffer) {
  snd::Sound& sound = *m.os.sound;
  if (const fsapi::ResourceEntry* r = find_wave_resource(row.resource, instance)) {
    try {
      const snd::Wave wave = snd::parse_wave({r->data, r->size}, row.name);
      return sound.create_buffer(device, wave, kBufferFlags, buffer);
    } catch (const snd::WaveError&) {
      // a resource that is no wave: the file may still serve
    }
  }
  if (row.file.empty() || m.os.sys == nullptr) return snd::Status::FileNotFound;
  const auto path = platform::resolve_path(m.os.sys->current_folder(), row.file);
  return sound.load_buffer(device, path, kBufferFlags, buffer);
}

}  // namespace

SoundObject* sound_of(FrameState& m, SoundId id) { return m.sounds.sounds[static_cast<std::size_t>(id)].get(); }

std::unique_ptr<SoundObject> snd_load(FrameState& m, std::uint32_t device, const SoundRow& row, std::uint32_t count,
                                      std::uintptr_t instance) {
  if (m.os.sound == nullptr) return nullptr;
  snd::Sound& sound = *m.os.sound;
  auto object = std::make_unique<SoundObject>();
  object->buffer_count = count < 1 ? 1 : count;
  snd::BufferId first = 0;
  // A sound that cannot be made is reported once, by the set-up, with its name.
  if (first_buffer(m, device, row, instance, first) != snd::Status::Ok) return nullptr;
  object->buffers.push_back(first);
  // Further buffers share the first one's samples.
  while (object->buffers.size() < object->buffer_count) {
    snd::BufferId copy = 0;
    if (sound.duplicate_buffer(device, first, copy) != snd::Status::Ok) {
      snd_destroy(m, object);
      return nullptr;
    }
    object->buffers.push_back(copy);
  }
  return object;
}

bool snd_play(FrameState& m, SoundObject* sound, std::uint32_t flags) {
  if (sound == nullptr || m.os.sound == nullptr || sound->buffers.empty()) return false;
  const bool looping = (flags & kPlayLooping) != 0;
  if (looping && sound->buffer_count > 1) return false;
  snd::Sound& layer = *m.os.sound;
  auto playing = [&](snd::BufferId b) {
    snd::BufferState state;
    return layer.state(b, state) == snd::Status::Ok && state.playing;  // a failed read counts as idle
  };
  snd::BufferId buffer = sound->buffers[sound->current % sound->buffers.size()];
  if (playing(buffer)) {
    if (sound->buffers.size() == 1) return false;
    sound->current = static_cast<std::uint32_t>((sound->current + 1) % sound->buffers.size());
    buffer = sound->buffers[sound->current];
    if (playing(buffer)) {
      layer.stop(buffer);
      layer.set_position(buffer, 0);
    }
  }
  return layer.play(buffer, looping) == snd::Status::Ok;
}

void snd_destroy(FrameState& m, std::unique_ptr<SoundObject>& sound) {
  if (!sound) return;
  if (m.os.sound != nullptr)
    for (snd::BufferId b : sound->buffers) m.os.sound->release_buffer(b);
  sound.reset();
}

void snd_init(FrameState& m, std::uint64_t window, std::uintptr_t instance) {
  if (m.os.sound == nullptr) return debug_box(m, "DirectSound: Object Create failed");
  snd::Sound& sound = *m.os.sound;
  // An install without a removal before it: the sounds of the last one go first.
  snd_release(m);
  snd::DeviceId device = 0;
  if (sound.open_device(device) != snd::Status::Ok) return debug_box(m, "DirectSound: Object Create failed");
  m.sounds.device = device;
  if (sound.set_cooperative_level(device, window, snd::cooperative::normal) != snd::Status::Ok)
    return debug_box(m, "DirectSound: SetCooperativeLevel failed");
  // A sound that fails is skipped: the others load and play. The failures are named together
  // in one message, and on standard error, where a headless run shows no box.
  std::string failures;
  for (std::size_t i = 0; i < kSoundCount; ++i) {
    m.sounds.sounds[i] = snd_load(m, device, kSoundTable[i], 1, instance);
    if (m.sounds.sounds[i]) continue;
    const std::string message = failure_message(kSoundTable[i]);
    std::fprintf(stderr, "pellwick: %s (%s)\n", message.c_str(),
                 kSoundTable[i].file.empty() ? "a resource of the module" : std::string(kSoundTable[i].file).c_str());
    failures += (failures.empty() ? "" : "\n") + message;
  }
  if (!failures.empty()) debug_box(m, failures);
}

void snd_play_requests(FrameState& m) {
  SoundRequests& r = m.sound_requests;
  const bool dc_ess = m.state.DCEssBus;
  const auto click = [&](std::uint32_t& counter, SoundId id) {
    if (counter == 0) return;
    snd_play(m, sound_of(m, id), 0);
    --counter;
  };
  const auto once = [&](std::uint32_t& word, SoundId id, bool heard = true) {
    if (word == 0) return;
    if (heard) snd_play(m, sound_of(m, id), 0);
    word = 0;
  };
  click(r.click_quiet, SoundId::click_quiet);
  click(r.click, SoundId::click);
  click(r.click_loud, SoundId::click_loud);
  once(r.gpws_test, SoundId::gpws_test);
  once(r.ding, SoundId::ding);
  once(r.dingdong, SoundId::dingdong);
  once(r.groundcall, SoundId::groundcall);
  once(r.altalert, SoundId::altalert);
  once(r.apdisco, SoundId::apdisco);
  once(r.atdisco, SoundId::atdisco);
  once(r.tcas_traffic, SoundId::tcas_traffic, dc_ess);
  once(r.tcas_climb, SoundId::tcas_climb, dc_ess);
  once(r.tcas_descend, SoundId::tcas_descend, dc_ess);
  once(r.tcas_clear, SoundId::tcas_clear, dc_ess);
}

void snd_release(FrameState& m) {
  for (std::size_t i = kSoundCount; i-- > 0;) snd_destroy(m, m.sounds.sounds[i]);
  if (m.sounds.device != 0 && m.os.sound != nullptr) m.os.sound->close_device(m.sounds.device);
  m.sounds.device = 0;
}

}  // namespace pellwick
