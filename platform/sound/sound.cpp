/*
 * Keeps device objects and voices in two maps under one mutex, shared between the callers' threads
 * and the audio callback. While no output is open, operations that depend on playback call
 * catch_up first, which moves the voices on by the clock time since the last such call. Once an
 * output is open, its callback drives mix and the clock no longer moves anything. An operation
 * checks its handles and values, changes the voice, then reports through log; a refused one
 * returns before log, so record hears of successes alone.
 */
#include "platform/sound/sound.h"

#include <system_error>

namespace platform::sound {

const char* status_text(Status status) {
  switch (status) {
    case Status::Ok: return "done";
    case Status::NoDevice: return "no sound device object";
    case Status::NoBuffer: return "no such sound buffer";
    case Status::InvalidParam: return "a value out of range";
    case Status::ControlUnavailable: return "the buffer has no control for this";
    case Status::FileNotFound: return "sound file not found";
    case Status::BadFormat: return "not a PCM WAVE sound";
  }
  // Reached only by a value that matches no case, such as a number cast to Status.
  return "unknown sound status";
}

// Counting starts at the clock's present time, so a clock that already stands at some large value
// does not count as time played.
Sound::Sound(const win::System& clock) : clock_(clock), moved_until_(clock.now()) {}

// This part, with the mutex and the voices, goes after a derived destructor has run. A backend
// whose callback calls mix must therefore end that callback in its own destructor.
Sound::~Sound() = default;

void Sound::catch_up() {
  const auto now = clock_.now();
  if (!output_ && now > moved_until_) {
    const double seconds = std::chrono::duration<double>(now - moved_until_).count();
    for (auto& [id, voice] : buffers_) advance_voice(voice, seconds);
  }
  // Set even when nothing moved, so that a stretch of time is counted once at most. A clock that
  // went backwards moves no voice and simply becomes the new starting point.
  moved_until_ = now;
}

// Voices add up as floats and are turned into 16 bits once, at the end, so the sum is not cut
// after each voice. The lock keeps buffers from being released or changed halfway through a block.
void Sound::mix(std::span<std::int16_t> out, std::uint32_t rate) {
  std::lock_guard lock(mutex_);
  mix_buffer_.assign(out.size(), 0.0f);
  for (auto& [id, voice] : buffers_) mix_voice(voice, mix_buffer_, rate);
  to_pcm16(mix_buffer_, out);
}

// The pointer stays good until this buffer is erased, since a std::map does not move its entries.
// Use it only while holding the lock.
Voice* Sound::find(BufferId buffer) {
  auto it = buffers_.find(buffer);
  return it == buffers_.end() ? nullptr : &it->second;
}

// Calls record with the lock held, so a slow override also holds up the audio callback. The mutex
// is recursive, so an override may call back into this object on the same thread.
void Sound::log(SoundEventKind kind, DeviceId device, BufferId buffer, std::int64_t value, std::string name) {
  record(SoundEvent{clock_.now(), kind, device, buffer, value, std::move(name)});
}

// A missing buffer is reported before a missing control. On ControlUnavailable `voice` already
// points at the buffer, so callers must go by the status, not by the pointer.
Status Sound::control(BufferId buffer, std::uint32_t needed, Voice*& voice) {
  voice = find(buffer);
  if (!voice) return Status::NoBuffer;
  if ((voice->flags & needed) == 0) return Status::ControlUnavailable;
  return Status::Ok;
}

// ---- device objects -----------------------------------------------------------------------

Status Sound::open_device(DeviceId& device) {
  std::lock_guard lock(mutex_);
  catch_up();
  if (!output_tried_) {
    // Marked before the attempt and whatever its result, so a failed output is not tried again by
    // later opens.
    output_tried_ = true;
    // Runs under the lock: a callback that starts at once on another thread waits in mix until
    // open_device returns.
    output_ = open_output();
  }
  // Counting up before use makes the first number 1 and leaves 0 to mean nothing.
  device = ++last_device_;
  devices_[device] = cooperative::normal;
  log(SoundEventKind::OpenDevice, device, 0, 0);
  return Status::Ok;
}

Status Sound::close_device(DeviceId device) {
  std::lock_guard lock(mutex_);
  // Erasing tells at once whether the object existed. Buffers and the output are left as they are.
  if (devices_.erase(device) == 0) return Status::NoDevice;
  log(SoundEventKind::CloseDevice, device, 0, 0);
  return Status::Ok;
}

Status Sound::set_cooperative_level(DeviceId device, win::WindowHandle, int level) {
  std::lock_guard lock(mutex_);
  if (!device_exists(device)) return Status::NoDevice;
  if (level < cooperative::normal || level > cooperative::write_primary) return Status::InvalidParam;
  devices_[device] = level;
  log(SoundEventKind::CooperativeLevel, device, 0, level);
  return Status::Ok;
}

Status Sound::speaker_config(DeviceId device, std::uint32_t& config) {
  std::lock_guard lock(mutex_);
  if (!device_exists(device)) return Status::NoDevice;
  config = speaker_config_;
  return Status::Ok;
}

Status Sound::set_speaker_config(DeviceId device, std::uint32_t config) {
  std::lock_guard lock(mutex_);
  if (!device_exists(device)) return Status::NoDevice;
  // Only the low byte is checked, but the whole value is stored and read back: 0x00140004 has kind
  // 4 and is kept as 0x00140004.
  const std::uint32_t kind = config & 0xFF;
  if (kind < speakers::headphone || kind > speakers::seven_point_one_surround) return Status::InvalidParam;
  speaker_config_ = config;
  log(SoundEventKind::SpeakerConfig, device, 0, config);
  return Status::Ok;
}

// ---- buffers ------------------------------------------------------------------------------

Status Sound::load_buffer(DeviceId device, const std::filesystem::path& file, std::uint32_t flags,
                          BufferId& buffer) {
  {
    // The lock is let go before the file is read, so that the disk does not hold up the audio
    // callback. The device may be closed in the meantime, which is why create_buffer checks it
    // again.
    std::lock_guard lock(mutex_);
    if (!device_exists(device)) return Status::NoDevice;
  }
  std::error_code ec;
  // With the error code, a failing lookup gives false instead of throwing. A missing file and a
  // folder both end here.
  if (!std::filesystem::is_regular_file(file, ec)) return Status::FileNotFound;
  try {
    return create_buffer(device, read_wave_file(file), flags, buffer);
  } catch (const WaveError&) {
    return Status::BadFormat;
  }
}

Status Sound::create_buffer(DeviceId device, const Wave& wave, std::uint32_t flags, BufferId& buffer) {
  std::lock_guard lock(mutex_);
  if (!device_exists(device)) return Status::NoDevice;
  // Positions are turned from bytes to frames with block_align, so it has to fit the format:
  // 16-bit stereo needs 2 * 16 / 8 = 4, and the samples must then fill whole 4-byte frames.
  const auto& f = wave.format;
  // The reader's rules, for waves that did not come through it, and the playable rates.
  if (f.format_tag != kFormatPcm || (f.channels != 1 && f.channels != 2) ||
      (f.bits_per_sample != 8 && f.bits_per_sample != 16) || f.block_align != f.channels * f.bits_per_sample / 8 ||
      f.samples_per_second < kFrequencyMin || f.samples_per_second > kFrequencyMax || wave.samples.empty() ||
      wave.samples.size() % f.block_align != 0)
    return Status::BadFormat;
  catch_up();
  Voice voice;
  // The one copy of the samples; duplicates copy just this pointer, and the const lets them share
  // it.
  voice.samples = std::make_shared<const std::vector<std::uint8_t>>(wave.samples);
  voice.format = f;
  voice.flags = flags;
  voice.frequency = f.samples_per_second;
  buffer = ++last_buffer_;
  buffers_.emplace(buffer, std::move(voice));
  log(SoundEventKind::Load, device, buffer, static_cast<std::int64_t>(wave.samples.size()), wave.name);
  return Status::Ok;
}

Status Sound::duplicate_buffer(DeviceId device, BufferId original, BufferId& duplicate) {
  std::lock_guard lock(mutex_);
  if (!device_exists(device)) return Status::NoDevice;
  const Voice* from = find(original);
  if (!from) return Status::NoBuffer;
  catch_up();
  // Takes over format, flags, volume, pan and frequency along with the shared samples. What
  // belongs to one playback is reset below.
  Voice copy = *from;
  copy.position = 0;
  copy.playing = copy.looping = false;
  duplicate = ++last_buffer_;
  buffers_.emplace(duplicate, std::move(copy));
  log(SoundEventKind::Duplicate, device, duplicate, original);
  return Status::Ok;
}

Status Sound::release_buffer(BufferId buffer) {
  std::lock_guard lock(mutex_);
  // Shared samples live on as long as another duplicate holds them.
  if (buffers_.erase(buffer) == 0) return Status::NoBuffer;
  log(SoundEventKind::Release, 0, buffer, 0);
  return Status::Ok;
}

Status Sound::play(BufferId buffer, bool looping) {
  std::lock_guard lock(mutex_);
  // Must come before `playing` is set. Otherwise a buffer started after 500 ms of quiet would jump
  // 4000 frames at 8000 Hz on the next call.
  catch_up();
  Voice* v = find(buffer);
  if (!v) return Status::NoBuffer;
  v->playing = true;
  v->looping = looping;
  log(SoundEventKind::Play, 0, buffer, looping ? 1 : 0);
  return Status::Ok;
}

Status Sound::stop(BufferId buffer) {
  std::lock_guard lock(mutex_);
  // Counts the time up to now while the voice still plays; afterwards it would be lost from the
  // kept position.
  catch_up();
  Voice* v = find(buffer);
  if (!v) return Status::NoBuffer;
  v->playing = false;
  // The position can lie between two frames; the fraction is dropped before scaling, so frame
  // 240.7 with 4-byte frames logs 960.
  log(SoundEventKind::Stop, 0, buffer, static_cast<std::int64_t>(v->position) * v->format.block_align);
  return Status::Ok;
}

Status Sound::set_position(BufferId buffer, std::uint32_t byte) {
  std::lock_guard lock(mutex_);
  catch_up();
  Voice* v = find(buffer);
  if (!v) return Status::NoBuffer;
  if (byte > v->samples->size()) return Status::InvalidParam;
  // The end of a buffer is its start again.
  v->position = byte == v->samples->size() ? 0.0 : static_cast<double>(byte / v->format.block_align);
  // Logs the byte as asked for, not as rounded: byte 7 with 4-byte frames logs 7, while the
  // position reads back as 4.
  log(SoundEventKind::Position, 0, buffer, byte);
  return Status::Ok;
}

Status Sound::position(BufferId buffer, std::uint32_t& byte) {
  std::lock_guard lock(mutex_);
  catch_up();
  const Voice* v = find(buffer);
  if (!v) return Status::NoBuffer;
  byte = static_cast<std::uint32_t>(v->position) * v->format.block_align;
  return Status::Ok;
}

Status Sound::state(BufferId buffer, BufferState& state) {
  std::lock_guard lock(mutex_);
  catch_up();
  const Voice* v = find(buffer);
  if (!v) return Status::NoBuffer;
  // A stopped voice keeps its looping mark from the last play, so looping is reported only
  // together with playing.
  state = {v->playing, v->playing && v->looping};
  return Status::Ok;
}

Status Sound::format(BufferId buffer, WaveFormat& format) {
  std::lock_guard lock(mutex_);
  const Voice* v = find(buffer);
  if (!v) return Status::NoBuffer;
  format = v->format;
  return Status::Ok;
}

// Serves both volume and pan, with the setting's field, range and event taken from `level`. No
// catch_up is needed, because neither setting changes how fast a position moves.
Status Sound::set_level(BufferId buffer, Level level, std::int32_t value) {
  std::lock_guard lock(mutex_);
  Voice* v = nullptr;
  if (auto s = control(buffer, level.control, v); s != Status::Ok) return s;
  if (value < level.lowest || value > level.highest) return Status::InvalidParam;
  v->*level.field = value;
  log(level.kind, 0, buffer, value);
  return Status::Ok;
}

Status Sound::level(BufferId buffer, Level level, std::int32_t& value) {
  std::lock_guard lock(mutex_);
  Voice* v = nullptr;
  if (auto s = control(buffer, level.control, v); s != Status::Ok) return s;
  value = v->*level.field;
  return Status::Ok;
}

// Both limits are allowed values: volume takes -10000 and 0 but not 1.
const Sound::Level Sound::kVolume{flag::control_volume, kVolumeMin, kVolumeMax, &Voice::volume, SoundEventKind::Volume};
const Sound::Level Sound::kPan{flag::control_pan, kPanLeft, kPanRight, &Voice::pan, SoundEventKind::Pan};

Status Sound::set_frequency(BufferId buffer, std::uint32_t samples_per_second) {
  std::lock_guard lock(mutex_);
  catch_up();  // the time so far counts at the old rate
  Voice* v = nullptr;
  if (auto s = control(buffer, flag::control_frequency, v); s != Status::Ok) return s;
  // Replaced before the range check, which would refuse 0. The log and a later read see the real
  // rate, such as 8000.
  if (samples_per_second == kFrequencyOriginal) samples_per_second = v->format.samples_per_second;
  if (samples_per_second < kFrequencyMin || samples_per_second > kFrequencyMax) return Status::InvalidParam;
  v->frequency = samples_per_second;
  log(SoundEventKind::Frequency, 0, buffer, samples_per_second);
  return Status::Ok;
}

Status Sound::frequency(BufferId buffer, std::uint32_t& samples_per_second) {
  std::lock_guard lock(mutex_);
  Voice* v = nullptr;
  if (auto s = control(buffer, flag::control_frequency, v); s != Status::Ok) return s;
  samples_per_second = v->frequency;
  return Status::Ok;
}

std::size_t Sound::buffer_count() const {
  std::lock_guard lock(mutex_);
  return buffers_.size();
}

std::size_t Sound::device_count() const {
  std::lock_guard lock(mutex_);
  return devices_.size();
}

bool Sound::heard() const {
  std::lock_guard lock(mutex_);
  // False before the first open_device as well as after an output that could not be opened.
  return output_;
}

}  // namespace platform::sound
