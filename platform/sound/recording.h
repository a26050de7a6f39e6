#pragma once
// The recording sound backend for tests: the silent backend on the test's clock, logging every
// operation that succeeded with the time it happened.
//
//   platform::win::HeadlessSystem win;
//   platform::sound::RecordingSound sound(win);
//   ... play ...
//   EXPECT_EQ(sound.events_of(SoundEventKind::Play).size(), 1u);

#include <vector>

#include "platform/sound/sound.h"

namespace platform::sound {

class RecordingSound final : public Sound {
 public:
  using Sound::Sound;

  const std::vector<SoundEvent>& events() const { return events_; }
  std::vector<SoundEvent> events_of(SoundEventKind kind) const;
  void clear_events() { events_.clear(); }

 private:
  void record(const SoundEvent& event) override { events_.push_back(event); }
  std::vector<SoundEvent> events_;
};

}  // namespace platform::sound
