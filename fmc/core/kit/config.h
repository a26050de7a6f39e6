#pragma once
// Lunavex.cfg, the program's settings file in its own folder, and the weights read from the
// simulator's Aircraft.cfg. Every access reads or writes the file anew; nothing is cached and
// the file need not exist (a missing key reads as 0 or as empty text and takes its default).

#include <cstdint>
#include <filesystem>
#include <string>


namespace lunavex {

struct Fmc;

// The integer reader: the leading signed whole number of the value; 0 when the file or key
// is missing or the value does not begin with a number.
std::int32_t read_ini_int(const std::string& section, const std::string& key, const std::filesystem::path& file);

// The text of a key, at most 255 characters, zero characters turned into blanks, trimmed of
// blanks; empty when the file or key is missing.
std::string read_ini_string(const std::string& section, const std::string& key, const std::filesystem::path& file);

// Writes one key, creating the file or section as needed and keeping every other line.
// False when the file cannot be written or the text would break the file's lines.
bool write_ini_string(const std::string& section, const std::string& key, const std::string& value,
                      const std::filesystem::path& file);

// <program folder>\Lunavex.cfg.
std::filesystem::path config_file_path(const Fmc& fmc);

// Start-up: reads every setting of the file into fmc.core.config with its default or clamp.
// A value that does not convert (a 16-bit key out of range, a weight that is no number) reads
// as missing; the other keys are unaffected.
void read_settings(Fmc& fmc);

// Validates the CDU size (the clamped size stays in memory) and writes the settings that can
// change at run time. False when a write failed (the writes before it stay written).
bool save_settings(Fmc& fmc);

// The image set folder: <program folder>\Images.<ImageFolder>.
std::filesystem::path image_set_folder(const Fmc& fmc);

// Loads StartPos, FSLeft and FSTop of [FMC_POSITION] into fmc.core.config.
void read_window_position(Fmc& fmc);


// Writes [FMC_AUTOPILOT] from the altitude-capture preset (HARD, MODERATE, SOFT); any other
// preset writes 0 to all six keys.
bool write_autopilot_settings(Fmc& fmc);

// Zero-fuel and gross weight from the aircraft's empty weight and station loads in
// <sim_root>\Aircraft\<AircraftFolder>\Aircraft.cfg plus the fuel on board; both are marked
// entered and the gross weight is queued for the gauge module. A file that gives no usable
// weight (unreadable, a value that is no number, a zero-fuel weight outside the limits a typed
// one has) changes nothing but for one notice naming the file and the value.
void read_aircraft_weights(Fmc& fmc);

// The zero-fuel weight from Aircraft.cfg, and why it cannot be used (empty when it can).
struct AircraftWeight {
  float zfw = 0;  // thousands of pounds
  std::string problem;
};
AircraftWeight read_aircraft_zero_fuel_weight(const Fmc& fmc);

// The zero-fuel weight, thousands of pounds, from Aircraft.cfg: the empty weight plus the
// station loads 0 to max_number_of_stations - 1, each as whole pounds; 0 without the file.
float aircraft_zero_fuel_weight(const Fmc& fmc);

}  // namespace lunavex
