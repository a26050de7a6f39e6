#pragma once
// The sound gauge's values: the device object and the loaded sounds, from the sound gauge's
// install to its removal. Data only; sounds.h works them.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gauges/frame/sound_table.h"

namespace pellwick {

// One loaded sound: its buffers in the host's sound layer, played in turn.
struct SoundObject {
  std::uint32_t buffer_count = 1;  // at least 1; every sound of the module has 1
  std::uint32_t current = 0;       // the buffer the next play tries first
  std::vector<std::uint32_t> buffers;  // the sound layer's buffer ids, buffer_count of them
};

struct SoundState {
  std::uint32_t device = 0;  // the sound layer's device object; 0 while there is none
  // The sounds by table row; null for a sound that is not loaded (silent).
  std::array<std::unique_ptr<SoundObject>, kSoundCount> sounds{};
};

}  // namespace pellwick
