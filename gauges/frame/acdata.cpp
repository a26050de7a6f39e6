/*
 * Fills a snapshot of flight data from panel variables, converting units on the way, and offers
 * separate readers for calculator expressions, a text variable and a height. A refresh gathers the
 * raw doubles in a local array, then converts them into fields, two of which draw on fields set
 * earlier in the same pass. The constructor runs that refresh, and acdata_update repeats it on the
 * snapshot held by the frame. The expression readers ask the panel at the time of the call and
 * leave the snapshot alone.
 */
#include "gauges/frame/acdata.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "gauges/frame/conversions.h"
#include "gauges/frame/frame_state.h"
#include "gauges/frame/panel_calls.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

constexpr double kFeetPerMetre = 3.280839895013123;

// The fields of one refresh, in the order of kSnapshotVariables.
enum Read : std::size_t {
  kOnGround, kGroundSpeed, kRadioHeight, kDecisionHeight, kAltitude, kIas, kOutsideAirTemperature, kMach,
  kVerticalSpeed, kPitch, kBank, kMagHeading, kTrueHeading, kSlipBall, kElevator, kAileron, kWindDirection,
  kWindSpeed, kBaroHpa, kBaroInhg, kFdActive, kFdBank, kAthrArmed, kTogaActive, kNav1Frequency, kNav1Deviation,
  kNav1Course, kNav1Radial, kNav1Signal, kNav1Flags, kNav1ToFrom, kNav1Glideslope, kGlideslopeDeviation,
  kNav2Radial, kNav2Signal, kNav1Dme, kNav2Dme, kMarker, kAdfBearing, kAdfSignal, kRoseCourseValid, kRoseCourse,
  kReadCount
};

// The array type ties the table's length to kReadCount at compile time, but two entries swapped in
// just one of the lists would still compile and fill the wrong fields.
constexpr const std::array<std::int32_t, kReadCount>& kVariables = kSnapshotVariables;

float f32(double v) { return static_cast<float>(v); }
bool set(double v) { return v != 0.0; }

}  // namespace

AircraftDataSnapshot::AircraftDataSnapshot(PanelCalls& panel) { acdata_refresh(*this, panel); }

void acdata_refresh(AircraftDataSnapshot& a, PanelCalls& panel) {
  // Every look-up first: the fields computed from others use this refresh's values.
  std::array<double, kReadCount> v;
  for (std::size_t i = 0; i < kReadCount; ++i) v[i] = panel.variable(kVariables[i]);

  a.on_ground = set(v[kOnGround]);
  a.ground_speed = f32(conv_mps_to_kt(v[kGroundSpeed]));
  a.radio_height = f32(v[kRadioHeight] * kFeetPerMetre);
  a.decision_height = runtime::truncate_to_int32(v[kDecisionHeight] * kFeetPerMetre);
  a.altitude = f32(v[kAltitude]);
  a.ias = f32(v[kIas]);
  a.mach = f32(v[kMach] * 4.8828125e-05);  // the variable is Mach x 20480
  // Needs a.mach from the line above. The temperature is taken in Celsius, and 39 times the root
  // of the kelvin value is the speed of sound in knots: at 15 degrees about 662, so Mach 0.8 gives
  // about 530 kt.
  a.tas = f32(a.mach * std::sqrt(v[kOutsideAirTemperature] + 273.15) * 39.0);
  // The factor is 60 x 3.28084 / 256, so a raw 256, or 1 m/s, becomes about 197 ft/min.
  a.vertical_speed = f32(v[kVerticalSpeed] * 0.7689468503937007);  // 1/256 m/s to ft/min
  a.pitch = f32(v[kPitch]);
  a.bank = f32(v[kBank]);
  a.mag_heading = f32(v[kMagHeading]);
  a.true_heading = f32(v[kTrueHeading]);
  a.slip_ball = f32(v[kSlipBall]);
  a.elevator_deflection = f32(conv_rad_to_deg(v[kElevator]));
  a.aileron_deflection = f32(conv_rad_to_deg(v[kAileron]));
  a.wind_direction = f32(v[kWindDirection]);
  a.wind_speed = f32(conv_mps_to_kt(v[kWindSpeed]));  // delivered in m/s, shown in kt
  a.baro_hpa = f32(v[kBaroHpa]);
  a.baro_inhg = f32(v[kBaroInhg]);
  a.fd_active = set(v[kFdActive]);
  // Relative to the bank stored above, so a.bank must be set first: a command of 10 at a bank of 4
  // leaves 6.
  a.fd_bank_error = f32(v[kFdBank] - a.bank);
  a.athr_armed = set(v[kAthrArmed]);
  a.toga_active = set(v[kTogaActive]);
  a.nav1_frequency = runtime::truncate_to_int32(v[kNav1Frequency]);
  a.nav1_deviation = f32(v[kNav1Deviation]);
  a.nav1_course = f32(v[kNav1Course]);
  a.nav1_radial = f32(v[kNav1Radial]);
  a.nav1_signal = f32(v[kNav1Signal]);
  a.nav1_is_localizer = (runtime::truncate_to_int32(v[kNav1Flags]) & 0x80) != 0;
  a.nav1_from = runtime::truncate_to_int32(v[kNav1ToFrom]) == 2;
  a.nav1_has_glideslope = set(v[kNav1Glideslope]);
  a.glideslope_deviation = f32(v[kGlideslopeDeviation]);
  a.nav2_radial = f32(v[kNav2Radial]);
  a.nav2_signal = f32(v[kNav2Signal]);
  a.nav1_dme = f32(v[kNav1Dme]);
  a.nav2_dme = f32(v[kNav2Dme]);
  a.marker = runtime::truncate_to_int32(v[kMarker]);
  a.adf_bearing = f32(v[kAdfBearing]);
  a.adf_signal = f32(v[kAdfSignal]);
  a.rose_course_valid = set(v[kRoseCourseValid]);
  a.rose_course = f32(v[kRoseCourse]);
}

void acdata_update(FrameState& m) {
  // Without a snapshot no variable is looked up.
  if (m.acdata) acdata_refresh(*m.acdata, m.panel);
}

namespace {

// Precompiles `expression` and runs a copy of its code, asking for the results given.
// False, with nothing asked for filled, when the expression does not compile.
bool run_calculator(PanelCalls& panel, const char* expression, double* number, const char** text) {
  const void* code = nullptr;
  std::int32_t size = 0;
  // The size is checked while still signed, since a negative one would turn into a huge length in
  // the cast below.
  if (expression == nullptr || !panel.precompile(&code, &size, expression) || code == nullptr || size <= 0)
    return false;
  std::vector<std::byte> copy(static_cast<std::size_t>(size));
  std::memcpy(copy.data(), code, copy.size());
  panel.execute_calculator(copy.data(), number, nullptr, text);
  // True tells only that the expression compiled and was handed over to run.
  return true;
}

}  // namespace

// A failed compilation gives 0.0, which the caller cannot tell from a real zero.
double simvar_read_number(PanelCalls& panel, const char* expression) {
  double number = 0.0;
  if (!run_calculator(panel, expression, &number, nullptr)) return 0.0;
  return number;
}

// When the expression does not compile, *result keeps its old value, so the caller should set it
// beforehand.
void simvar_read_string(PanelCalls& panel, const char** result, const char* expression) {
  if (result == nullptr) return;
  run_calculator(panel, expression, nullptr, result);
}

// Copies at most 19 characters and always terminates them; a null text gives an empty string.
// Returns the length without the terminator.
std::size_t simvar_read_text(PanelCalls& panel, std::int32_t var, char (&out)[20]) {
  const char* text = panel.text_variable(var);
  std::size_t n = 0;
  if (text != nullptr)
    while (n + 1 < sizeof out && text[n] != '\0') {
      out[n] = text[n];
      ++n;
    }
  out[n] = '\0';
  return n;
}

void simvar_read_atc_id(PanelCalls& panel, const char** result) {
  simvar_read_string(panel, result, "(A:ATC ID, string)");
}

double simvar_read_total_weight(PanelCalls& panel) {
  return simvar_read_number(panel, "(A:TOTAL WEIGHT, kilogram)");
}

// The second variable counts in 1/256 m: 500 less 76800 / 256 is 200 m, returned as 656 ft with
// the fraction dropped.
std::int32_t simvar_height_above_ground(PanelCalls& panel) {
  const double metres = panel.variable(0x49) - panel.variable(0x02) / 256.0;
  return runtime::truncate_to_int32(metres * kFeetPerMetre);
}

double simvar_read_number(FrameState& m, const char* expression) { return simvar_read_number(m.panel, expression); }
void simvar_read_string(FrameState& m, const char** result, const char* expression) {
  simvar_read_string(m.panel, result, expression);
}
void simvar_read_atc_id(FrameState& m, const char** result) { simvar_read_atc_id(m.panel, result); }
double simvar_read_total_weight(FrameState& m) { return simvar_read_total_weight(m.panel); }

}  // namespace pellwick
