#include "fmc/extras/tutorial.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <memory>
#include <string_view>

#include "fmc/core/kit/page.h"
#include "fmc/core/overlays/help_face.h"
#include "fmc/core/overlays/overlay.h"
#include "fmc/extras/start_values.h"
#include "fmc/fmc.h"
#include "fmc/model/aircraft/flight_data_ops.h"
#include "fmc/model/plan/route_clear.h"
#include "platform/sys/paths.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

namespace fs = std::filesystem;

constexpr std::int16_t kVoiceChannel = 9;

const TutorialStep& current_step(const Fmc& fmc) {
  const auto& e = fmc.extras;
  const int last = static_cast<int>(kTutorialTableEntries) - 1;
  return e.tutorial_steps[static_cast<std::size_t>(std::clamp<int>(e.tutorial_step, 0, last))];
}

// Keys compare without regard to letter case and surrounding blanks.
std::string key_text(std::string_view key) { return runtime::upper(runtime::trim(key)); }

// The sound device opened afresh with stereo speakers, as at every step. Nothing without a
// sound layer or when the device cannot open: the tutorial then goes on silent.
DS_Engine* voice_engine(Fmc& fmc) {
  if (fmc.os.sound == nullptr) return nullptr;
  auto& engine = fmc.extras.ds_engine;
  if (!engine) engine = std::make_unique<DS_Engine>(fmc.os);
  try {
    engine->Initialize_Engine(fmc.core.startup.bg_picture);
    engine->SetSpeakerConfig("stereo");
    engine->GetSpeakerConfig();
  } catch (const platform::sound::SoundError&) {
    return nullptr;
  }
  return engine.get();
}

void stop_voice(DS_Engine* engine) {
  if (engine == nullptr) return;
  try {
    engine->StopDXSound(kVoiceChannel);
  } catch (const platform::sound::SoundError&) {
  }
}

// The current step's voice on its channel, in place of whatever played there. A voice name
// with a folder part is never looked up: the step stays silent.
void play_step_voice(Fmc& fmc, DS_Engine* engine) {
  if (engine == nullptr) return;
  stop_voice(engine);
  engine->ClearBuffer(kVoiceChannel);
  const std::string name = current_step(fmc).wav.trimmed();
  if (!platform::is_plain_file_name(name)) return;
  const fs::path file = platform::resolve_path(fmc.app_folder, "Tutorials\\wavs\\" + name + ".wav");
  engine->LoadWavToChannel(kVoiceChannel, file.string());
  engine->PlayDXSound(kVoiceChannel, false);
}

// The face and the page drawn afresh (the highlight moves with them).
void redraw_whole_cdu(Fmc& fmc) {
  fmc.core.screen.face_drawn = false;
  update_screen(fmc, true);
}

}  // namespace

std::vector<TutorialStep> read_tutorial_file(const fs::path& file) {
  std::vector<TutorialStep> steps;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return steps;
  std::ifstream in(file, std::ios::binary);
  std::array<char, TutorialStepImage::size> image{};
  // A piece shorter than a record at the end is no step.
  while (steps.size() < static_cast<std::size_t>(kMostTutorialSteps) &&
         in.read(image.data(), static_cast<std::streamsize>(image.size()))) {
    TutorialStepImage::read(reinterpret_cast<const std::byte*>(image.data()), steps.emplace_back());
  }
  return steps;
}

bool start_tutorial(Fmc& fmc, std::string& name) {
  const std::string plain = runtime::trim(name);
  if (!platform::is_plain_file_name(plain)) return false;
  const auto steps = read_tutorial_file(platform::resolve_path(fmc.app_folder, "Tutorials\\" + plain + ".fmc"));
  if (steps.empty()) return false;

  std::string whole_route = "ALL";
  clear_route(fmc, whole_route);
  clear_flight_data(fmc);
  set_tutorial_defaults(fmc);
  DS_Engine* engine = voice_engine(fmc);

  auto& e = fmc.extras;
  e.tutorial_steps.fill(TutorialStep{});  // the entries past the last step are empty
  std::copy(steps.begin(), steps.end(), e.tutorial_steps.begin());
  e.tutorial_step_count = static_cast<std::int16_t>(steps.size());
  e.tutorial_step = 0;
  e.tutorial_running = true;
  find_tutorial_key_rect(fmc);

  if (fmc.core.help.help_shown) close_help(fmc);
  redraw_whole_cdu(fmc);

  e.tutorial_text_request = true;
  play_step_voice(fmc, engine);
  restart_tut_timer(fmc);
  const std::string text = tutorial_step_text(fmc);
  if (!text.empty()) fmc.core.pages.scratchpad = text;
  return true;
}

void tutorial_key_pressed(Fmc& fmc, std::string& name) {
  DS_Engine* engine = voice_engine(fmc);
  auto& e = fmc.extras;
  const TutorialStep& step = current_step(fmc);
  if (key_text(name) != key_text(step.key.view())) return;
  if (step.page != -1 && step.page != fmc.core.pages.page_id) return;

  if (e.tutorial_step + 1 >= e.tutorial_step_count) {  // the last step is done
    e.tutorial_running = false;
    e.tutorial_step = 0;
    redraw_whole_cdu(fmc);
    if (fill_tutorial_list(fmc)) place_tutorial_picker(fmc);
    return;
  }
  ++e.tutorial_step;
  find_tutorial_key_rect(fmc);
  redraw_whole_cdu(fmc);
  e.tutorial_text_request = true;
  play_step_voice(fmc, engine);
  restart_tut_timer(fmc);
}

void find_tutorial_key_rect(Fmc& fmc) {
  const std::string wanted = key_text(current_step(fmc).key.view());
  if (wanted.empty()) return;
  for (const CduKeyRecord& k : fmc.navdb.cdu_keys) {
    if (key_text(k.key_name.view()) != wanted && key_text(k.pressed_image.view()) != wanted) continue;
    fmc.extras.tutorial_key_rect = {k.left, k.top, k.left + k.width, k.top + k.height};
    return;
  }
}

void set_tutorial_defaults(Fmc& fmc) {
  set_page_and_cycle_start_values(fmc);
  set_flight_data_tutorial_values(fmc);
}

std::string tutorial_step_text(const Fmc& fmc) {
  std::string text;
  for (const char c : current_step(fmc).text.trimmed()) {
    if (c == '.')
      text += fmc.core.startup.decimal_separator;
    else
      text += c;
  }
  return text;
}

void end_tutorial(Fmc& fmc) {
  if (fmc.extras.ds_engine) stop_voice(fmc.extras.ds_engine.get());
  fmc.extras.tutorial_running = false;
}

void resume_tutorial(Fmc& fmc) { fmc.extras.tutorial_running = true; }

}  // namespace lunavex
