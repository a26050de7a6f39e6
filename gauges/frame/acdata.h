#pragma once
// The aircraft data snapshot: the simulator variables the displays and a few systems steps
// read many times a frame, looked up once per frame and kept in the displays' units. One
// exists from the first connect to the disconnect; the MSYS post-update refreshes it.
//
// And the two values the module reads through the simulator's calculator: the aircraft's
// registration and its total weight.

#include <array>
#include <cstddef>
#include <cstdint>

namespace pellwick {

class PanelCalls;
struct FrameState;

// The variables of one refresh, in the order of the snapshot's fields.
inline constexpr std::array<std::int32_t, 42> kSnapshotVariables = {
    0x3C,  0x340, 0x266, 0x267, 0x4A,  0x3D,  0x155, 0x40,  0x41,  0x4D,  0x4F,  0x51,  0x56, 0x45,
    0x30E, 0x310, 0x158, 0x157, 0x4B,  0x4C,  0x318, 0x31A, 0x7B,  0x7C,  0x18,  0x28,  0x2D, 0x226,
    0x31,  0x2E,  0x2B,  0x2C,  0x29,  0x3B,  0x3A,  0x1F,  0x23,  0x162, 0x27,  0x14,  0x350, 0x358};

struct AircraftDataSnapshot {
  // An empty snapshot; `acdata_refresh` fills it.
  AircraftDataSnapshot() = default;
  // Made and refreshed once from the simulator's variables.
  explicit AircraftDataSnapshot(PanelCalls& panel);

  bool on_ground = false;
  float ground_speed = 0;          // kt
  float radio_height = 0;          // ft
  std::int32_t decision_height = 0;  // ft
  float altitude = 0;              // ft
  float ias = 0;                   // kt
  float tas = 0;                   // kt
  float mach = 0;
  float vertical_speed = 0;        // ft/min
  float pitch = 0;                 // deg
  float bank = 0;                  // deg
  float mag_heading = 0;           // deg
  float true_heading = 0;          // deg
  float slip_ball = 0;
  float elevator_deflection = 0;   // deg
  float aileron_deflection = 0;    // deg
  float wind_direction = 0;        // deg
  float wind_speed = 0;            // kt
  float baro_hpa = 0;
  float baro_inhg = 0;
  bool fd_active = false;
  float fd_bank_error = 0;         // deg, the director's bank less the bank
  bool athr_armed = false;
  bool toga_active = false;
  std::int32_t nav1_frequency = 0;  // BCD
  float nav1_deviation = 0;
  float nav1_course = 0;           // deg
  float nav1_radial = 0;           // deg
  float nav1_signal = 0;           // positive while a station is received
  bool nav1_is_localizer = false;
  bool nav1_from = false;
  bool nav1_has_glideslope = false;
  float glideslope_deviation = 0;
  float nav2_radial = 0;           // deg
  float nav2_signal = 0;
  float nav1_dme = 0;              // NM
  float nav2_dme = 0;              // NM
  std::int32_t marker = 0;
  float adf_bearing = 0;           // deg
  float adf_signal = 0;
  bool rose_course_valid = false;
  float rose_course = 0;           // deg
};

// Looks every variable of the snapshot up, then stores each field converted.
void acdata_refresh(AircraftDataSnapshot& snapshot, PanelCalls& panel);
// Refreshes the module's snapshot; nothing while it has none.
void acdata_update(FrameState& m);

// Evaluates a calculator expression for its number: 0.0 when it does not compile.
double simvar_read_number(PanelCalls& panel, const char* expression);
// Evaluates a calculator expression for its text: `result` receives the address of the
// simulator's text, and is left untouched when the expression does not compile.
void simvar_read_string(PanelCalls& panel, const char** result, const char* expression);
// A text variable of the simulator (a radio station's ident) copied into `out`: at most 19
// characters, zero-terminated; the length is returned. A variable that is absent, not a text
// or holds a null pointer reads as "".
std::size_t simvar_read_text(PanelCalls& panel, std::int32_t var, char (&out)[20]);
// The aircraft's registration, for the REG placard.
void simvar_read_atc_id(PanelCalls& panel, const char** result);
// The aircraft's gross weight in kilograms.
double simvar_read_total_weight(PanelCalls& panel);
// The aircraft's height above the ground below it (variables 0x49 and 0x02), whole feet
// toward zero.
std::int32_t simvar_height_above_ground(PanelCalls& panel);

// The same through the module's panel services.
double simvar_read_number(FrameState& m, const char* expression);
void simvar_read_string(FrameState& m, const char** result, const char* expression);
void simvar_read_atc_id(FrameState& m, const char** result);
double simvar_read_total_weight(FrameState& m);

}  // namespace pellwick
