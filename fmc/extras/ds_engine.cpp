/*
 * Plays sounds through the sound layer's buffers: a load fills a channel's slot and marks it
 * loaded, and playing needs that mark. An echo is a plan kept per channel, which starts one
 * duplicate of the sound at a time and lets a window-system timer call back for the next.
 * Initialize_Engine must come before any load, since loads need its device and buffer flags.
 * Terminate_Engine ends the plans, then gives back the buffers and last the device.
 */
#include "fmc/extras/ds_engine.h"

#include <chrono>
#include <thread>

#include "platform/sys/paths.h"
#include "runtime/strings.h"

namespace lunavex {

namespace snd = platform::sound;

namespace {

// Turns a failed status into a SoundError whose text begins with the operation's name; Ok passes
// without effect.
void pass_on(snd::Status status, const char* operation) {
  if (status != snd::Status::Ok) throw snd::SoundError(status, std::string(operation) + ": " + snd::status_text(status));
}

}  // namespace

DS_Engine::DS_Engine(platform::Os& os) : os_(os) {}

// The timer callbacks capture this, so none may outlive the engine. Buffers and device are the
// task of Terminate_Engine.
DS_Engine::~DS_Engine() {
  for (std::int16_t ch = 1; ch <= kChannels; ++ch) cancel_echo(ch);
}

// The range check must come before the index; slot 0 stays empty, as channels count from 1.
platform::sound::BufferId DS_Engine::channel_buffer(std::int16_t channel) const {
  return valid(channel) ? buffers_[channel] : 0;
}

platform::sound::BufferId DS_Engine::echo_buffer(std::int16_t channel, std::int16_t echo) const {
  return valid(channel) && echo >= 1 && echo <= kEchoes ? echo_[channel][echo] : 0;
}

bool DS_Engine::loaded(std::int16_t channel) const { return is_loaded(channel); }

// Takes the slot by reference and zeroes it, so releasing the same slot twice does nothing the
// second time.
void DS_Engine::release(snd::BufferId& buffer) {
  if (buffer != 0 && sound()) sound()->release_buffer(buffer);
  buffer = 0;
}

std::int32_t DS_Engine::milliseconds_now() const {
  return os_.win ? static_cast<std::int32_t>(os_.win->now().count()) : 0;
}

// ---- loading and settings -----------------------------------------------------------------

void DS_Engine::LoadWavToChannel(std::int16_t ChannelNumber, const std::string& FileName) {
  if (!valid(ChannelNumber)) return;
  // The old sound goes first and the loaded mark is set only after the layer reports Ok, so each
  // early return in between leaves the channel empty.
  release(buffers_[ChannelNumber]);
  loaded_[ChannelNumber] = 0;
  if (!sound() || device_ == 0) return;
  snd::BufferId buffer = 0;
  const auto path = platform::resolve_path("/", FileName);
  if (sound()->load_buffer(device_, path, buffer_flags_, buffer) != snd::Status::Ok) return;
  buffers_[ChannelNumber] = buffer;
  loaded_[ChannelNumber] = -1;
}

void DS_Engine::SetFrequency(std::int16_t ChannelNumber, std::int32_t Value) {
  if (!is_loaded(ChannelNumber)) return;
  // A negative value is out of range, as any other the layer refuses.
  if (Value >= 0) sound()->set_frequency(buffers_[ChannelNumber], static_cast<std::uint32_t>(Value));
}

std::int32_t DS_Engine::GetFrequency(std::int16_t ChannelNumber) {
  if (!is_loaded(ChannelNumber)) return 0;
  std::uint32_t value = 0;
  if (sound()->frequency(buffers_[ChannelNumber], value) != snd::Status::Ok) return 0;
  return static_cast<std::int32_t>(value);
}

void DS_Engine::SetVolume(std::int16_t ChannelNumber, std::int32_t Value) {
  if (!is_loaded(ChannelNumber)) return;
  sound()->set_volume(buffers_[ChannelNumber], Value);
}

std::int32_t DS_Engine::GetVolume(std::int16_t ChannelNumber) {
  if (!is_loaded(ChannelNumber)) return 0;
  std::int32_t value = 0;
  pass_on(sound()->volume(buffers_[ChannelNumber], value), "GetVolume");
  return value;
}

void DS_Engine::SetPan(std::int16_t ChannelNumber, std::int32_t Value) {
  if (!is_loaded(ChannelNumber)) return;
  pass_on(sound()->set_pan(buffers_[ChannelNumber], Value), "SetPan");
}

std::int32_t DS_Engine::GetPan(std::int16_t ChannelNumber) {
  if (!is_loaded(ChannelNumber)) return 0;
  std::int32_t value = 0;
  pass_on(sound()->pan(buffers_[ChannelNumber], value), "GetPan");
  return value;
}

void DS_Engine::ChangeVolume(std::int16_t channel, std::int16_t volume) {
  // Only the buffer counts here, not the loaded flag.
  if (!valid(channel) || buffers_[channel] == 0 || !sound()) return;
  sound()->set_volume(buffers_[channel], volume);
}

// ---- playing ------------------------------------------------------------------------------

void DS_Engine::PlayDXSound(std::int16_t ChannelNumber, bool Looped) {
  if (!is_loaded(ChannelNumber)) return;
  // Stopping keeps the position, so without this rewind a stopped sound would go on from where it
  // stood.
  sound()->set_position(buffers_[ChannelNumber], 0);
  sound()->play(buffers_[ChannelNumber], Looped);
}

void DS_Engine::StopDXSound(std::int16_t ChannelNumber) {
  if (!is_loaded(ChannelNumber)) return;
  pass_on(sound()->stop(buffers_[ChannelNumber]), "StopDXSound");
}

void DS_Engine::ClearBuffer(std::int16_t ChannelNumber) {
  if (!is_loaded(ChannelNumber)) return;
  release(buffers_[ChannelNumber]);
  loaded_[ChannelNumber] = 0;
}

void DS_Engine::PlayEcho(std::int16_t ChannelNumber, std::int16_t step, std::int16_t Interval) {
  if (!is_loaded(ChannelNumber)) return;
  if (step > kEchoes) step = kEchoes;
  if (Interval == 0) Interval = 50;
  // Cancelling before the step test means that a step of 0 or less still ends the copies waiting
  // from an earlier call. It also clears the timer id, so the new plan makes its own timer.
  cancel_echo(ChannelNumber);
  if (step < 1) return;
  auto& plan = echo_plans_[ChannelNumber];
  plan.next = 1;
  plan.last = step;
  plan.interval = Interval;
  start_echo_copies(ChannelNumber);
}

// Starts the copies that are due now, then leaves the next one to the channel's timer.
void DS_Engine::start_echo_copies(std::int16_t channel) {
  auto& plan = echo_plans_[channel];
  // With interval 100 and three copies, copy 1 starts at 0, the gap 1 x 100 puts copy 2 at 100,
  // and 2 x 100 puts copy 3 at 300. The timer's callback enters here again and goes on at
  // plan.next; the last copy, or one that fails, ends the plan.
  for (;;) {
    const std::int16_t k = plan.next;
    if (!start_echo_copy(channel, k) || k >= plan.last) return cancel_echo(channel);
    plan.next = static_cast<std::int16_t>(k + 1);
    // Copy k + 1 waits k x Interval after copy k, a 32-bit product.
    const std::int32_t gap = std::int32_t{k} * plan.interval;
    if (gap <= 0) continue;  // a negative interval leaves no gap
    if (!os_.win) return cancel_echo(channel);  // nothing to time the later copies
    // One timer serves the whole plan: it is made for the first gap and then only given the longer
    // one.
    if (plan.timer == 0)
      plan.timer = os_.win->set_timer(std::chrono::milliseconds(gap), [this, channel] { start_echo_copies(channel); });
    else
      os_.win->set_timer_interval(plan.timer, std::chrono::milliseconds(gap));
    return;
  }
}

// A new duplicate of the channel's sound as echo copy k, replacing the one before, played once.
bool DS_Engine::start_echo_copy(std::int16_t channel, std::int16_t k) {
  if (!sound()) return false;
  // The slot is emptied first and filled again before play, so a failed duplicate leaves 0, while
  // a copy that fails to play still has an owner to release it.
  release(echo_[channel][k]);
  snd::BufferId copy = 0;
  // The channel's buffer is read at each start, so a ClearBuffer between two copies makes this
  // fail and ends the echo.
  if (sound()->duplicate_buffer(device_, buffers_[channel], copy) != snd::Status::Ok) return false;
  echo_[channel][k] = copy;
  if (sound()->play(copy, false) != snd::Status::Ok) return false;
  echo_index_ = k;
  echo_start_time_ = milliseconds_now();
  return true;
}

void DS_Engine::cancel_echo(std::int16_t channel) {
  auto& plan = echo_plans_[channel];
  // Copies already started play on in their slots; only the timer and the plan go.
  if (plan.timer != 0 && os_.win) os_.win->kill_timer(plan.timer);
  plan = EchoPlan{};
}

void DS_Engine::Pause(std::int32_t ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// ---- the device ---------------------------------------------------------------------------

void DS_Engine::Initialize_Engine(platform::win::WindowHandle window) {
  if (!sound()) throw snd::SoundError(snd::Status::NoDevice, "Initialize_Engine: no sound layer");
  directx_created_ = true;
  snd::DeviceId device = 0;
  // The new device is opened before the old one is closed, so a failed open throws with device_
  // unchanged.
  pass_on(sound()->open_device(device), "Initialize_Engine");
  if (device_ != 0) sound()->close_device(device_);
  device_ = device;
  pass_on(sound()->set_cooperative_level(device_, window, snd::cooperative::priority), "Initialize_Engine");
  buffer_flags_ = kBufferFlags;
  wave_format_ = snd::WaveFormat{snd::kFormatPcm, 1, 8000, 0, 0, 0};
}

void DS_Engine::Terminate_Engine() {
  for (std::int16_t ch = 1; ch <= kChannels; ++ch) {
    // Plans end before the buffers go, so no timer can start a copy in a slot already released.
    cancel_echo(ch);
    if (loaded_[ch]) release(buffers_[ch]);
    for (std::int16_t k = 1; k <= kEchoes; ++k) release(echo_[ch][k]);
  }
  if (device_ != 0 && sound()) sound()->close_device(device_);
  device_ = 0;
  directx_created_ = false;
}

std::string DS_Engine::GetReadableVolume(std::int32_t volume) {
  // Exactly 0 needs its own case, as the table would call it "9".
  if (volume == 0) return "10";
  static constexpr std::pair<std::int32_t, const char*> kSteps[] = {
      {-250, "9"},  {-500, "8"},  {-750, "7"},  {-1000, "6"}, {-1250, "5"},
      {-1500, "4"}, {-1750, "3"}, {-2000, "2"}, {-3000, "1"}, {-10000, "0"},
  };
  // The steps fall, so the first one reached decides: -251 misses -250, reaches -500 and reads
  // "8".
  for (const auto& [at_least, text] : kSteps)
    if (volume >= at_least) return text;
  return "";
}

std::string DS_Engine::GetSpeakerConfig() {
  std::uint32_t config = 0;
  pass_on(sound() ? sound()->speaker_config(device_, config) : snd::Status::NoDevice, "GetSpeakerConfig");
  switch (config) {
    case snd::speakers::headphone: return "Speakers are set to: [Headphone]";
    case snd::speakers::mono: return "Speakers are set to: [Mono]";
    case snd::speakers::quad: return "Speakers are set to: [Quadraphonic]";
    case snd::speakers::stereo: return "Speakers are set to: [Stereo]";
    case snd::speakers::surround: return "Speakers are set to: [Surround]";
    default: return "";
  }
}

void DS_Engine::SetSpeakerConfig(const std::string& Command) {
  const std::string command = runtime::upper(Command);
  // This preset stands for words that match no branch, the empty one included.
  std::uint32_t config = snd::speakers::stereo;
  if (command == "HEADPHONE") config = snd::speakers::headphone;
  else if (command == "STEREO") config = snd::speakers::stereo;
  else if (command == "MONO") config = snd::speakers::mono;
  else if (command == "SURROUND") config = snd::speakers::surround;
  else if (command == "QUAD") config = snd::speakers::quad;
  pass_on(sound() ? sound()->set_speaker_config(device_, config) : snd::Status::NoDevice, "SetSpeakerConfig");
}

}  // namespace lunavex
