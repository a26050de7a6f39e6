/*
 * Picks the logged sound events of one kind, copied in the order they happened.
 */
#include "platform/sound/recording.h"

namespace platform::sound {

std::vector<SoundEvent> RecordingSound::events_of(SoundEventKind kind) const {
  std::vector<SoundEvent> found;
  for (const auto& e : events_)
    if (e.kind == kind) found.push_back(e);
  return found;
}

}  // namespace platform::sound
