#include "fmc/extras/settings_page.h"

#include <array>
#include <exception>
#include <string>

#include "fmc/core/kit/config.h"
#include "fmc/core/kit/page.h"
#include "fmc/fmc.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

constexpr std::int16_t kMinIntensity = 13;
constexpr std::int16_t kMaxIntensity = 255;
constexpr std::int16_t kIntensityStep = 10;

// The four lighting modes by number; a value out of range shows as the last.
constexpr std::array<const char*, 4> kLightingNames{"DAY", "NIGHT", "NIGHT LIGHT", "NIGHT OFF"};
const char* lighting_name(std::int16_t mode) {
  return mode >= 0 && mode < 3 ? kLightingNames[static_cast<std::size_t>(mode)] : kLightingNames[3];
}

// The altitude-acquire presets by number; any other value shows nothing.
constexpr std::array<const char*, 3> kAltAcqNames{"HARD >", "MODERATE >", "SOFT >"};

// One step round 0 .. count - 1; a value outside that is the file's and stays.
void cycle(std::int16_t& value, std::int16_t count) {
  if (value < 0 || value >= count) return;
  value = static_cast<std::int16_t>((value + 1) % count);
}

// A key whose value EXEC saves. A fault in it rejects the scratchpad entry.
template <void (*Change)(Fmc&)>
void saved_change(Fmc& fmc) {
  try {
    Change(fmc);
    fmc.extras.settings_changed = true;
  } catch (const std::exception&) {
    reject(fmc, FmcMessage::InvalidEntry);
  }
}

// A key that acts at once and is not saved by EXEC.
template <void (*Change)(Fmc&)>
void immediate_change(Fmc& fmc) {
  try {
    Change(fmc);
  } catch (const std::exception&) {
    reject(fmc, FmcMessage::InvalidEntry);
  }
}

void change_intensity(Fmc& fmc, int step) {
  auto& intensity = fmc.core.config.cdu_intensity;
  const int stepped = intensity + step;
  intensity = static_cast<std::int16_t>(stepped <= kMinIntensity   ? kMinIntensity
                                        : stepped >= kMaxIntensity ? kMaxIntensity
                                                                   : stepped);
  update_screen(fmc, false);
}

void startup_lighting(Fmc& fmc) { cycle(fmc.core.config.startup_lighting_mode, 4); }
void start_docked(Fmc& fmc) { cycle(fmc.core.config.in_flt_sim, 2); }
void pause_at_tod(Fmc& fmc) { cycle(fmc.core.config.pause_at_tod, 2); }
void exit_question(Fmc& fmc) { cycle(fmc.core.config.prompt_on_exit, 2); }
void intensity_down(Fmc& fmc) { change_intensity(fmc, -kIntensityStep); }
void intensity_up(Fmc& fmc) { change_intensity(fmc, kIntensityStep); }

// The face changes to the chosen mode at once, and the automatic lighting leaves it there.
void current_lighting(Fmc& fmc) {
  auto& config = fmc.core.config;
  cycle(config.lighting_mode, 4);
  config.lighting_override = true;
  fmc.core.screen.face_drawn = false;
  reload_lighting_surfaces(fmc);
  update_screen(fmc, true);
}

void clear_override(Fmc& fmc) { fmc.core.config.lighting_override = false; }
void lock_position(Fmc& fmc) { cycle(fmc.extras.lock_fmc_position, 2); }

}  // namespace

void open_settings_page(Fmc& fmc) {
  fmc.extras.settings_return_page = fmc.core.pages.page_id;
  fmc.core.pages.page_id = page::kSettings;
  update_screen(fmc, true);
}

void settings_page_draw(Fmc& fmc) {
  const auto& config = fmc.core.config;
  draw_page_heading(fmc, runtime::trim(config.ident_name) + " FMC SETTINGS", "1 / 1");
  draw_scratchpad_line(fmc);

  draw_row_label(fmc, 1, Side::Left, "STARTUP LIGHTING MODE");
  draw_row_label(fmc, 2, Side::Left, "STARTUP IN FLIGHT SIMULATOR");
  draw_row_label(fmc, 3, Side::Left, "PAUSE AT TOP OF DESCENT");
  draw_row_label(fmc, 4, Side::Left, "PROMPT ON EXIT");
  draw_row_data(fmc, 1, Side::Left, std::string("< ") + lighting_name(config.startup_lighting_mode));
  draw_row_data(fmc, 2, Side::Left, config.in_flt_sim != 0 ? "< YES" : "< NO");
  draw_row_data(fmc, 3, Side::Left, config.pause_at_tod != 0 ? "< YES" : "< NO");
  draw_row_data(fmc, 4, Side::Left, config.prompt_on_exit == 1 ? "< NO" : "< YES");
  draw_row_data(fmc, 6, Side::Left, "< DECREASE");
  auto& screen = fmc.core.screen;
  draw_cdu_text(fmc, true, screen.label_font, screen.layout.label_centre[6], "CDU START INTENSITY (ALSO MAY USE KNOB)",
                kAlignCentre);

  const bool override_on = config.lighting_override;
  draw_row_label(fmc, 1, Side::Right, "CURRENT LIGHTING MODE");
  if (override_on) draw_row_label(fmc, 2, Side::Right, "LIGHTING OVERRIDE");
  draw_row_label(fmc, 3, Side::Right, "LOCK FMC POSITION");
  draw_row_label(fmc, 4, Side::Right, "ALT ACQ MODE");
  draw_row_data(fmc, 1, Side::Right, std::string(lighting_name(config.lighting_mode)) + " >", override_on);
  if (override_on) draw_row_data(fmc, 2, Side::Right, "CLEAR >");
  draw_row_data(fmc, 3, Side::Right, fmc.extras.lock_fmc_position != 0 ? "YES >" : "NO >");
  if (const auto preset = config.altitude_capture_preset; preset >= 0 && preset < 3)
    draw_row_data(fmc, 4, Side::Right, kAltAcqNames[static_cast<std::size_t>(preset)]);
  draw_row_data(fmc, 6, Side::Right, "INCREASE >");

  auto& pending = fmc.core.pages.pending_modifications;
  if (fmc.extras.settings_changed) pending = static_cast<std::uint8_t>(pending | PendingModifications::Settings);
}

void settings_lsk_1l(Fmc& fmc) { saved_change<startup_lighting>(fmc); }
void settings_lsk_2l(Fmc& fmc) { saved_change<start_docked>(fmc); }
void settings_lsk_3l(Fmc& fmc) { saved_change<pause_at_tod>(fmc); }
void settings_lsk_4l(Fmc& fmc) { saved_change<exit_question>(fmc); }
void settings_lsk_6l(Fmc& fmc) { saved_change<intensity_down>(fmc); }
void settings_lsk_1r(Fmc& fmc) { immediate_change<current_lighting>(fmc); }
void settings_lsk_2r(Fmc& fmc) { immediate_change<clear_override>(fmc); }
void settings_lsk_3r(Fmc& fmc) { immediate_change<lock_position>(fmc); }
void settings_lsk_6r(Fmc& fmc) { saved_change<intensity_up>(fmc); }

// The altitude-acquire preset goes to the gauge module's settings file at once, and the gauge
// module is told to read it again. A value the cycle does not know is left alone; a failed
// write tells the gauge module nothing, and the key ends without a message.
void settings_lsk_4r(Fmc& fmc) {
  auto& preset = fmc.core.config.altitude_capture_preset;
  if (preset < 0 || preset > 2) return;
  try {
    cycle(preset, 3);
    if (!write_autopilot_settings(fmc)) return;
    send(fmc, fmlink::change::perf_change, fmlink::kReloadSettings);
  } catch (const std::exception&) {
  }
}

// EXEC: the settings are saved and the page the SETTINGS item was opened from shows again.
void exec_settings(Fmc& fmc) {
  fmc.core.pages.pending_modifications -= PendingModifications::Settings;
  save_settings(fmc);
  fmc.extras.settings_changed = false;
  fmc.core.pages.page_id = fmc.extras.settings_return_page;
  update_screen(fmc, true);
}

constinit const PageDescriptor kSettingsPage{
    .name = "FMC SETTINGS",
    .ids = page::kSettingsFamily,
    .draw = settings_page_draw,
    .line_keys = {handler(settings_lsk_1l), handler(settings_lsk_2l), handler(settings_lsk_3l), handler(settings_lsk_4l), kNoKey, handler(settings_lsk_6l),
                  handler(settings_lsk_1r), handler(settings_lsk_2r), handler(settings_lsk_3r), handler(settings_lsk_4r), kNoKey, handler(settings_lsk_6r)},
    .exec = exec_settings,
    .exec_bit = PendingModifications::Settings,
    .help = {"FMC Settings", "Settings"},
};

}  // namespace lunavex
