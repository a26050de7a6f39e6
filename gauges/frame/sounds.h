#pragma once
// The module's sounds, worked by the sound gauge MSND (module/sound_gauge.h): at its install it opens a device
// object of the host's sound layer and loads the 35 sounds of the sound table in order (the
// resources carried inside the module, the callout files under the simulator root), stopping
// at the first that fails with one message box titled "DEBUG"; at each frame it plays the
// sounds that `SoundRequests` asks for; at its removal it releases them all.

#include <cstdint>
#include <memory>

#include "gauges/frame/sound_state.h"
#include "gauges/frame/sound_table.h"

namespace platform::fsapi {
struct ResourceEntry;
}

namespace pellwick {

struct FrameState;

// Opens the device object (cooperative level normal on `window`) and loads the sounds in table
// order; the first failure shows its message box and ends the set-up.
void snd_init(FrameState& m, std::uint64_t window, std::uintptr_t instance);

// Plays the raised requests: one click per click counter and frame, each raised one-shot once;
// the TCAS words only while DCEssBus is set, cleared in any case.
void snd_play_requests(FrameState& m);

// Destroys every sound in the reverse of the load order, then the device object.
void snd_release(FrameState& m);

// A sound of `row` with `count` buffers (at least 1): the module's resource first, else the
// file under the simulator root. Null when neither gives a wave the layer takes ("DirectSound
// Object Not Found" is shown when neither is found) or a buffer cannot be made.
std::unique_ptr<SoundObject> snd_load(FrameState& m, std::uint32_t device, const SoundRow& row, std::uint32_t count,
                                      std::uintptr_t instance);

// Plays `sound` from its current position; `flags` bit 1 loops. False for a null sound, a
// looping play of a sound of several buffers, or when every buffer of a one-buffer sound is
// still playing (the request is dropped).
bool snd_play(FrameState& m, SoundObject* sound, std::uint32_t flags);
inline constexpr std::uint32_t kPlayLooping = 1;

// Releases the sound's buffers and frees it; a null sound does nothing.
void snd_destroy(FrameState& m, std::unique_ptr<SoundObject>& sound);

// The loaded sound of a table row, or null.
SoundObject* sound_of(FrameState& m, SoundId id);

// The WAVE resources carried inside the module, ended by an entry of id 0.
const platform::fsapi::ResourceEntry* embedded_sound_resources();

}  // namespace pellwick
