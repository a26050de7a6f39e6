// The radio magnetic indicator.
#include "gauges/panels/rmi.h"

#include <cstdint>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"
#include "gauges/panels/indicators.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

// Works the needles, distance readouts and VOR/ADF switches of the instrument. A click flips one
// side's knob in the module state, and the needle and switch image callbacks read that knob
// afresh, so a click passes nothing to the drawing directly. Left and right share one routine for
// needles and one for distances, differing only in the knob and variable ids handed in. Needles
// and distances depend on DC ESS power; the switches do not.
constexpr std::int32_t kAdfBearing = 0x27;
constexpr std::int32_t kNav1Dme = 0x1F, kNav2Dme = 0x23;
constexpr std::int32_t kNoStation = 8;  // the flags word's bit that parks the needle
constexpr double kParked = 90;
constexpr std::int32_t kAdf = 1;

// One needle's receiver in VOR position: its bearing and its flags word.
struct Vor {
  std::int32_t bearing, flags;
};
// Each side pairs a bearing with the flags word of the same receiver; mixed up, one needle would
// park on the other receiver's signal.
constexpr Vor kLeftVor{0x226, 0x2E}, kRightVor{0x3B, 0x37};

// Power is tested first, so a dead bus parks the needle in either switch position. The ADF branch
// returns before the station test, which therefore affects VOR alone.
double needle(const Module& m, std::int32_t knob, Vor vor) {
  if (!m.state.DCEssBus) return kParked;
  if (knob == kAdf) return m.panel.variable(kAdfBearing);
  // Just this one bit counts: a flags word of 15 parks the needle, 7 lets the bearing through.
  if ((runtime::truncate_to_int32(m.panel.variable(vor.flags)) & kNoStation) != 0) return kParked;
  return m.panel.variable(vor.bearing);
}

void dme_text(const Module& m, std::int32_t var, char* text, int size) {
  if (!m.state.DCEssBus) return format_text(text, size, "%s", "");
  const double miles = m.panel.variable(var);
  if (miles <= 0) return format_text(text, size, "%s", "00.0");
  if (miles < 100) return format_text(text, size, "%03.1f", miles);
  // Cut, not rounded: 123.9 reads 123, while the decimal branch above rounds 5.26 to 5.3.
  format_text(text, size, "%03d", runtime::truncate_to_int32(miles));
}

double left_switch_image(const Module& m) { return position_image(m.state.rmi_knob_left); }
double right_switch_image(const Module& m) { return position_image(m.state.rmi_knob_right); }

}  // namespace

void rmi_left_switch_click(Module& m) { toggle(m, m.state.rmi_knob_left, Power::None, ClickSound::Quiet); }
void rmi_right_switch_click(Module& m) { toggle(m, m.state.rmi_knob_right, Power::None, ClickSound::Quiet); }

double rmi_left_needle(const Module& m) { return needle(m, m.state.rmi_knob_left, kLeftVor); }
double rmi_right_needle(const Module& m) { return needle(m, m.state.rmi_knob_right, kRightVor); }

void rmi_left_dme_text(const Module& m, char* text, int size) { dme_text(m, kNav1Dme, text, size); }
void rmi_right_dme_text(const Module& m, char* text, int size) { dme_text(m, kNav2Dme, text, size); }

double rmi_left_needle_callback(platform::fsapi::ElementHeader* e) { return image_callback<&rmi_left_needle>(e); }
double rmi_right_needle_callback(platform::fsapi::ElementHeader* e) { return image_callback<&rmi_right_needle>(e); }
double rmi_left_dme_callback(platform::fsapi::ElementHeader* e) { return readout_callback<&rmi_left_dme_text>(e); }
double rmi_right_dme_callback(platform::fsapi::ElementHeader* e) { return readout_callback<&rmi_right_dme_text>(e); }
double rmi_left_switch_callback(platform::fsapi::ElementHeader* e) { return image_callback<&left_switch_image>(e); }
double rmi_right_switch_callback(platform::fsapi::ElementHeader* e) { return image_callback<&right_switch_image>(e); }

}  // namespace pellwick
