#pragma once
// The settings of Lunavex.cfg as the program keeps them in memory, named after their keys.
// The initial values are what reading a missing or empty file gives, so a state object built
// without reading the file (a test) behaves as a fresh installation.

#include <cstdint>
#include <filesystem>
#include <string>

namespace lunavex {

struct ConfigState {
  // [FMC_SIZE]
  std::int16_t cdu_width = 7620;     // CDU size, twips
  std::int16_t cdu_height = 11520;
  float screen_scale = 1.0f;         // pixels per design unit; the main form replaces it from its size

  // [FMC_STARTUP]
  std::int16_t in_flt_sim = 0;       // 1 asks for the docked start
  std::int16_t cdu_intensity = 255;  // green level of the CDU text, 13..255
  std::int16_t startup_lighting_mode = 0;  // the mode the CDU starts in; what save_settings writes
  std::int16_t lighting_mode = 0;    // current: 0 DAY, 1 NIGHT, 2 NIGHT LIGHT, 3 NIGHT OFF
  bool lighting_override = false;    // chosen on the CDU: the automatic lighting no longer follows the panel
  bool day_applied = true;           // the automatic lighting has switched to day
  bool night_applied = false;        // ... to night
  std::int16_t pause_at_tod = 0;     // 1 pauses the simulator at the top of descent
  std::int16_t prompt_on_exit = 0;   // 0 shows the exit dialog before ending
  std::int16_t hide_tutorials = 0;   // 0 offers the tutorials at start-up

  // [FMC_MAIN]
  std::int16_t required_mouse_move = 10;  // drag threshold of the CDU, pixels
  std::int16_t focus_time = 2;            // seconds before the focus returns to the simulator, 2..30
  std::int16_t units = 0;                 // weights shown in 0 pounds, 1 kilograms
  std::string ident_name;                 // aircraft model: IDENT page MODEL, window title ident_name + " FMC"
  std::string image_folder = "Default";   // CDU bitmaps in <program folder>\Images.<image_folder>
  std::string aircraft_folder;            // folder under <sim_root>\Aircraft holding Aircraft.cfg
  std::int32_t transition_altitude = 0;   // feet as configured; start-up replaces a value below 500

  // [FMC_AUTOPILOT]
  std::int16_t altitude_capture_preset = 2;  // 0 HARD, 1 MODERATE, 2 SOFT

  // [FMC_WEIGHTS]: entry limits, thousands of pounds or of kilograms, as typed
  float min_gw_lbs = 0, max_gw_lbs = 0, min_gw_kgs = 0, max_gw_kgs = 0;
  float min_zfw_lbs = 0, max_zfw_lbs = 0, min_zfw_kgs = 0, max_zfw_kgs = 0;
  float min_fuel_lbs = 0, max_fuel_lbs = 0, min_fuel_kgs = 0, max_fuel_kgs = 0;

  // [FMC_POSITION]: read at each placement of the pop-up window, not at start-up
  std::int16_t start_pos = 0;        // placement preset 0..5
  std::int16_t fs_left = 0;          // pop-up offset from the simulator's "Main Panel" window, pixels
  std::int16_t fs_top = 0;
  bool position_read = false;  // the three hold the file's: read (or written) in this run

  // The simulator's root folder: the program folder followed by "\..\.." (set by start-up).
  std::filesystem::path sim_root;

  bool operator==(const ConfigState&) const = default;
};

}  // namespace lunavex
