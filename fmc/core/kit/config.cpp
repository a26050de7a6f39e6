#include "fmc/core/kit/config.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/fmc.h"
#include "platform/profile/profile.h"
#include "platform/sys/paths.h"
#include "runtime/locale.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"
#include "runtime/val.h"

namespace lunavex {
namespace {

// A key's text as the program takes it: NUL characters as blanks, blanks trimmed; a missing
// key (read with the default " ") trims to empty text.
std::string key_text(std::string text) {
  if (text.empty()) return {};
  for (char& c : text)
    if (c == '\0') c = ' ';
  return runtime::trim(text);
}

// The settings file read once for the start's many keys; each key answers as read_ini_int and
// read_ini_string answer on the file.
std::int32_t snapshot_int(const platform::ProfileSnapshot& cfg, const std::string& section, const std::string& key) {
  return static_cast<std::int32_t>(cfg.get_int(section, key, 0));
}
std::string snapshot_string(const platform::ProfileSnapshot& cfg, const std::string& section, const std::string& key) {
  return key_text(cfg.get_string(section, key, " ", 255));
}

// A 16-bit key. A value outside the 16-bit range does not convert and reads as missing (0),
// so the key still takes its default; the keys after it are unaffected.
std::int16_t read_int16(const platform::ProfileSnapshot& cfg, const std::string& section, const std::string& key) {
  const std::int32_t v = snapshot_int(cfg, section, key);
  if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max()) return 0;
  return static_cast<std::int16_t>(v);
}

// A weight limit: the whole text as a number by the user's decimal separator, as a 32-bit
// float. Text that is no number (also empty text) reads as missing, 0.
float read_weight(const platform::ProfileSnapshot& cfg, const std::string& key) {
  const std::string text = snapshot_string(cfg, "FMC_WEIGHTS", key);
  const std::string separator = runtime::decimal_separator();
  const auto number = runtime::parse_locale_number(text, separator.empty() ? '.' : separator[0]);
  if (!number || std::fabs(*number) > std::numeric_limits<float>::max()) return 0;
  return static_cast<float>(*number);
}

// Decimal text of a 32-bit float as the runtime's conversion to text gives it: up to seven
// significant digits, no exponent for the sizes written here, '.' as decimal mark.
std::string single_text(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

std::string number_text(long value) { return std::to_string(value); }

// The simulator's root folder: as start-up found it, or two levels above the program folder.
std::filesystem::path sim_root_of(const Fmc& fmc) {
  if (!fmc.core.config.sim_root.empty()) return fmc.core.config.sim_root;
  return platform::resolve_path(fmc.app_folder, "..\\..");
}

}  // namespace

std::int32_t read_ini_int(const std::string& section, const std::string& key, const std::filesystem::path& file) {
  return static_cast<std::int32_t>(platform::get_private_profile_int(section, key, 0, file));
}

std::string read_ini_string(const std::string& section, const std::string& key, const std::filesystem::path& file) {
  // The default " " makes a missing key come back with length 1 and trim to empty text.
  return key_text(platform::get_private_profile_string(section, key, " ", file, 255));
}

bool write_ini_string(const std::string& section, const std::string& key, const std::string& value,
                      const std::filesystem::path& file) {
  return platform::write_private_profile_string(section, key, value, file);
}

std::filesystem::path config_file_path(const Fmc& fmc) { return platform::resolve_path(fmc.app_folder, "\\Lunavex.cfg"); }

void read_settings(Fmc& fmc) {
  auto& c = fmc.core.config;
  const platform::ProfileSnapshot file(config_file_path(fmc));  // read once, not once per key
  if (!file.fault().empty())
    std::fprintf(stderr, "lunavex: %s %s; the settings' defaults are used\n", config_file_path(fmc).c_str(),
                 file.fault().c_str());

  c.cdu_width = read_int16(file, "FMC_SIZE", "Width");
  if (c.cdu_width == 0) c.cdu_width = 7620;
  c.cdu_height = read_int16(file, "FMC_SIZE", "Height");
  if (c.cdu_height == 0) c.cdu_height = 11520;
  std::int32_t scale = snapshot_int(file, "FMC_SIZE", "Scale");
  if (scale == 0) scale = 1000;
  c.screen_scale = static_cast<float>(scale) / 1000.0f;

  c.in_flt_sim = read_int16(file, "FMC_STARTUP", "In_FltSim");
  // The green level is a colour component: 0 means full, and the BRT/DIM range 13..255 holds.
  c.cdu_intensity = read_int16(file, "FMC_STARTUP", "CDU_Intensity");
  if (c.cdu_intensity == 0) c.cdu_intensity = 255;
  if (c.cdu_intensity < 13) c.cdu_intensity = 13;
  if (c.cdu_intensity > 255) c.cdu_intensity = 255;
  // A lighting mode outside DAY..NIGHT OFF names no mode: it starts in DAY.
  std::int16_t lighting = read_int16(file, "FMC_STARTUP", "Lighting_Mode");
  if (lighting < 0 || lighting > 3) lighting = 0;
  c.startup_lighting_mode = lighting;
  c.lighting_mode = lighting;
  c.night_applied = lighting != 0;
  c.day_applied = lighting == 0;
  c.pause_at_tod = read_int16(file, "FMC_STARTUP", "Pause_At_TOD");
  c.prompt_on_exit = read_int16(file, "FMC_STARTUP", "Prompt_on_Exit");
  c.hide_tutorials = read_int16(file, "FMC_STARTUP", "Hide_Tutorials");

  c.required_mouse_move = read_int16(file, "FMC_MAIN", "RequiredMouseMove");
  if (c.required_mouse_move == 0) c.required_mouse_move = 10;
  c.focus_time = read_int16(file, "FMC_MAIN", "FocusTime");
  if (c.focus_time < 2) c.focus_time = 2;
  if (c.focus_time > 30) c.focus_time = 30;
  c.units = read_int16(file, "FMC_MAIN", "Units");
  c.ident_name = snapshot_string(file, "FMC_MAIN", "IdentName");
  c.image_folder = snapshot_string(file, "FMC_MAIN", "ImageFolder");
  // No picture set named: the shipped one.
  if (c.image_folder.empty()) c.image_folder = "Default";
  c.aircraft_folder = snapshot_string(file, "FMC_MAIN", "AircraftFolder");
  c.transition_altitude = snapshot_int(file, "FMC_MAIN", "TransitionAltitude");

  const std::int32_t max_climb = snapshot_int(file, "FMC_AUTOPILOT", "MaxApproachClimb");
  c.altitude_capture_preset = max_climb >= 3000 ? 0 : max_climb >= 2000 ? 1 : 2;

  c.min_gw_lbs = read_weight(file, "Min_GW_lbs");
  c.max_gw_lbs = read_weight(file, "Max_GW_lbs");
  c.min_gw_kgs = read_weight(file, "Min_GW_kgs");
  c.max_gw_kgs = read_weight(file, "Max_GW_kgs");
  c.min_zfw_lbs = read_weight(file, "Min_ZFW_lbs");
  c.max_zfw_lbs = read_weight(file, "Max_ZFW_lbs");
  c.min_zfw_kgs = read_weight(file, "Min_ZFW_kgs");
  c.max_zfw_kgs = read_weight(file, "Max_ZFW_kgs");
  c.min_fuel_lbs = read_weight(file, "Min_FUEL_lbs");
  c.max_fuel_lbs = read_weight(file, "Max_FUEL_lbs");
  c.min_fuel_kgs = read_weight(file, "Min_FUEL_kgs");
  c.max_fuel_kgs = read_weight(file, "Max_FUEL_kgs");
}

std::filesystem::path image_set_folder(const Fmc& fmc) {
  return platform::resolve_path(fmc.app_folder, "Images." + runtime::trim(fmc.core.config.image_folder));
}

bool save_settings(Fmc& fmc) {
  auto& c = fmc.core.config;
  const auto file = config_file_path(fmc);
  // Before the pop-up window's first placement the position in memory is not the file's:
  // read it, so that saving the other settings keeps the stored placement and offsets.
  if (!c.position_read) read_window_position(fmc);

  // 1. The CDU size stays between half and full size; the scale written follows the size.
  float scale;
  if (c.cdu_height >= 5760 && c.cdu_width >= 3810) {
    if (c.cdu_height <= 11520 && c.cdu_width <= 7620) {
      scale = c.screen_scale;
    } else {
      c.cdu_height = 11520;
      c.cdu_width = 7620;
      scale = 1.0f;
    }
  } else {
    c.cdu_height = 5760;
    c.cdu_width = 3810;
    scale = 0.5f;
  }

  // 2. The run-time settings, in this order.
  const std::pair<const char*, const char*> keys[] = {
      {"FMC_SIZE", "Width"},           {"FMC_SIZE", "Height"},          {"FMC_SIZE", "Scale"},
      {"FMC_STARTUP", "In_FltSim"},    {"FMC_STARTUP", "CDU_Intensity"}, {"FMC_STARTUP", "Lighting_Mode"},
      {"FMC_STARTUP", "Pause_At_TOD"}, {"FMC_STARTUP", "Prompt_on_Exit"}, {"FMC_STARTUP", "Hide_Tutorials"},
      {"FMC_MAIN", "RequiredMouseMove"}, {"FMC_MAIN", "Units"},
      {"FMC_POSITION", "StartPos"},    {"FMC_POSITION", "FSLeft"},      {"FMC_POSITION", "FSTop"}};
  const std::string values[] = {
      number_text(c.cdu_width),       number_text(c.cdu_height),     single_text(scale * 1000.0f),
      number_text(c.in_flt_sim),      number_text(c.cdu_intensity),  number_text(c.startup_lighting_mode),
      number_text(c.pause_at_tod),    number_text(c.prompt_on_exit), number_text(c.hide_tutorials),
      number_text(c.required_mouse_move), number_text(c.units),
      number_text(c.start_pos),       number_text(c.fs_left),        number_text(c.fs_top)};
  static_assert(std::size(keys) == std::size(values));
  for (std::size_t i = 0; i < std::size(keys); ++i)
    if (!write_ini_string(keys[i].first, keys[i].second, values[i], file)) return false;
  return true;
}

void read_window_position(Fmc& fmc) {
  auto& c = fmc.core.config;
  const platform::ProfileSnapshot file(config_file_path(fmc));
  c.start_pos = read_int16(file, "FMC_POSITION", "StartPos");
  c.fs_left = read_int16(file, "FMC_POSITION", "FSLeft");
  c.fs_top = read_int16(file, "FMC_POSITION", "FSTop");
  c.position_read = true;
}

bool write_autopilot_settings(Fmc& fmc) {
  struct Preset {
    int max_climb, max_descent, rate1_alt_diff, rate1_multiplier, rate2_alt_diff, rate2_multiplier;
  };
  constexpr Preset presets[] = {
      {3000, -3000, 25, 40, 10, 25},   // HARD
      {2000, -2000, 50, 30, 20, 20},   // MODERATE
      {1500, -1500, 100, 25, 40, 17},  // SOFT
  };
  const auto preset = fmc.core.config.altitude_capture_preset;
  const Preset p = preset >= 0 && preset <= 2 ? presets[preset] : Preset{0, 0, 0, 0, 0, 0};
  const std::pair<const char*, int> keys[] = {
      {"MaxApproachClimb", p.max_climb},    {"MaxApproachDescent", p.max_descent},
      {"Rate1AltDiff", p.rate1_alt_diff},   {"Rate1Multiplier", p.rate1_multiplier},
      {"Rate2AltDiff", p.rate2_alt_diff},   {"Rate2Multiplier", p.rate2_multiplier}};
  const auto file = config_file_path(fmc);
  for (auto [key, value] : keys)
    if (!write_ini_string("FMC_AUTOPILOT", key, number_text(value), file)) return false;
  return true;
}

void read_aircraft_weights(Fmc& fmc) {
  auto& fd = fmc.perf.flight_data;
  auto& flags = fmc.perf.entry_flags;
  const AircraftWeight weight = read_aircraft_zero_fuel_weight(fmc);
  if (!weight.problem.empty()) {
    // Nothing usable: the weights stay as they are, and one notice tells the pilot why.
    const std::string text = weight.problem + "; the ZFW and GW stay as they were.";
    std::fprintf(stderr, "lunavex: %s\n", text.c_str());
    if (fmc.os.win != nullptr) fmc.os.win->notice_box(text, "Lunavex");
    return;
  }
  fd.zfw = weight.zfw;
  flags.zfw_entered = runtime::kTrue16;
  fd.gw = fmc.core.link.sim_state.fuel_weight + fd.zfw;
  flags.gw_entered = runtime::kTrue16;
  // The gauge module takes the gross weight in whole pounds. The update cycle's gross-weight
  // follow-up sends the change word.
  try {
    send(fmc, fmlink::perf::gw, runtime::to_int32(static_cast<double>(fd.gw) * 1000.0));
  } catch (const runtime::Overflow&) {
    // a weight past any aircraft's is not sent
  }
}

AircraftWeight read_aircraft_zero_fuel_weight(const Fmc& fmc) {
  const auto file = platform::resolve_path(
      sim_root_of(fmc), "\\Aircraft\\" + runtime::trim(fmc.core.config.aircraft_folder) + "\\Aircraft.cfg");
  // One read of the file for every key (an aircraft may list thousands of stations).
  const platform::ProfileSnapshot cfg(file);
  AircraftWeight result;
  if (!cfg.loaded()) {
    // What the system said: missing, permission denied, not a regular file.
    result.problem = file.string() + " " + (cfg.fault().empty() ? std::string("cannot be read (it is missing)") : cfg.fault());
    return result;
  }
  constexpr const char* kSection = "WEIGHT_AND_BALANCE";
  // A weight is a whole number of pounds, none below zero: a negative station load would take
  // its pounds off the empty weight.
  auto pounds = [&](const std::string& key) -> std::int32_t {
    const auto text = cfg.value(kSection, key, 4096);
    const auto value = static_cast<std::int32_t>(cfg.get_int(kSection, key, 0));
    if (result.problem.empty() && !(text && platform::profile_value_is_number(*text)))
      result.problem = file.string() + ": " + key + (text ? " \"" + text->substr(0, 40) + "\" is not a weight" : " is missing");
    else if (result.problem.empty() && value < 0)
      result.problem = file.string() + ": " + key + " \"" + text->substr(0, 40) + "\" is a negative weight";
    return value;
  };
  const std::int32_t empty = pounds("empty_weight");
  // The station count is a 16-bit value; one that does not fit reads as missing (no station).
  // A count that is negative or does not fit 16 bits is refused: it would drop every station.
  const long stations = cfg.get_int(kSection, "max_number_of_stations", 0);
  if (result.problem.empty() && (stations < 0 || stations > std::numeric_limits<std::int16_t>::max()))
    result.problem = file.string() + ": max_number_of_stations " + std::to_string(stations) + " is not a station count";
  const std::int32_t n = result.problem.empty() ? static_cast<std::int32_t>(stations) : 0;
  // Only the whole pounds before any decimal point or comma count.
  std::int64_t sum = 0;
  for (std::int32_t i = 0; i < n; ++i) sum += pounds("station_load." + std::to_string(i));
  result.zfw = static_cast<float>((static_cast<double>(empty) + static_cast<double>(sum)) / 1000.0);
  // The limits a typed ZFW has (thousands of pounds), also when the settings give none (a typed
  // ZFW is then refused too): a read weight is never taken unchecked.
  const auto& c = fmc.core.config;
  if (result.problem.empty() && !(result.zfw >= c.min_zfw_lbs && result.zfw <= c.max_zfw_lbs)) {
    char text[160];
    std::snprintf(text, sizeof text, ": the zero-fuel weight %.1f (thousand lb) is outside %g to %g", result.zfw,
                  static_cast<double>(c.min_zfw_lbs), static_cast<double>(c.max_zfw_lbs));
    result.problem = file.string() + text;
  }
  return result;
}

float aircraft_zero_fuel_weight(const Fmc& fmc) { return read_aircraft_zero_fuel_weight(fmc).zfw; }

}  // namespace lunavex
