// The radio and navigation panel.
#include "gauges/panels/radn.h"

#include <span>

#include "gauges/frame/conversions.h"
#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"
#include "gauges/panels/rmp.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

// Each row's left and right frequency variables (BCD), its swap event and its knobs' events
// (left click, right click).
struct Row {
  std::int32_t left, right, swap;
  std::int32_t whole_left, whole_right, fract_left, fract_right;
};
// Indexed from 0, while the click functions count rows from 1. The event numbers can't be worked
// out from one another: row 2's decimals use 0x10386 and 0x10388, skipping 0x10387, so they are
// written out in full.
constexpr Row kRows[4] = {
    {0x17, 0x269, 0x10344, 0x10064, 0x10065, 0x10066, 0x10067},
    {0x366, 0x367, 0x1038C, 0x10384, 0x10385, 0x10386, 0x10388},
    {0x18, 0x368, 0x10390, 0x10068, 0x10069, 0x1006A, 0x1006B},
    {0x1B, 0x369, 0x10394, 0x1006C, 0x1006D, 0x1006E, 0x1006F},
};
// The ADF digit groups' events (left click, right click).
constexpr std::int32_t kAdfDigits[3][2] = {{0x10082, 0x10070}, {0x10083, 0x10071}, {0x1039D, 0x1039E}};
// The ADF frequency is spread over two variables: with 0x0345 in the main one and 0x0102 in the
// extension the window reads 1345.2, the extension giving the first digit and the decimal.
constexpr std::int32_t kAdfMain = 0x10, kAdfExtension = 0x12;

// Variables arrive as doubles, so the BCD word is made an integer again before its digits are
// picked out: 8848.0 becomes 0x2290, which a row shows as 122.90.
std::uint32_t bcd_variable(const Module& m, std::int32_t id) {
  return static_cast<std::uint32_t>(runtime::truncate_to_int32(m.panel.variable(id)));
}

// Gated: without DC ESS power the button still clicks but sends no event.
void swap(Module& m, int row) { event_button(m, kRows[row].swap, Power::Gated, ClickSound::Quiet); }
// Silent: without DC ESS power there is neither event nor click. The flags tell the mouse buttons
// apart and so choose between the two events.
void whole(Module& m, int row, std::uint32_t flags) {
  event_knob(m, kRows[row].whole_left, kRows[row].whole_right, flags, Power::Silent, ClickSound::Quiet);
}
void fract(Module& m, int row, std::uint32_t flags) {
  event_knob(m, kRows[row].fract_left, kRows[row].fract_right, flags, Power::Silent, ClickSound::Quiet);
}
void adf_digit(Module& m, int group, std::uint32_t flags) {
  event_knob(m, kAdfDigits[group][0], kAdfDigits[group][1], flags, Power::Silent, ClickSound::Quiet);
}

// readout_callback takes its text function as a template argument and that function has no room
// for an index, so the index is fixed at compile time here.
template <int Index>
void frequency_text(const Module& m, char* text, int size) {
  radn_frequency_text(m, Index, text, size);
}

}  // namespace

void radn_swap1_click(Module& m) { swap(m, 0); }
void radn_swap2_click(Module& m) { swap(m, 1); }
void radn_swap3_click(Module& m) { swap(m, 2); }
void radn_swap4_click(Module& m) { swap(m, 3); }
void radn_knob1_whole_click(Module& m, std::uint32_t flags) { whole(m, 0, flags); }
void radn_knob2_whole_click(Module& m, std::uint32_t flags) { whole(m, 1, flags); }
void radn_knob3_whole_click(Module& m, std::uint32_t flags) { whole(m, 2, flags); }
void radn_knob4_whole_click(Module& m, std::uint32_t flags) { whole(m, 3, flags); }
void radn_knob1_fract_click(Module& m, std::uint32_t flags) { fract(m, 0, flags); }
void radn_knob2_fract_click(Module& m, std::uint32_t flags) { fract(m, 1, flags); }
void radn_knob3_fract_click(Module& m, std::uint32_t flags) { fract(m, 2, flags); }
void radn_knob4_fract_click(Module& m, std::uint32_t flags) { fract(m, 3, flags); }
void radn_adf_digit1_click(Module& m, std::uint32_t flags) { adf_digit(m, 0, flags); }
void radn_adf_digit2_click(Module& m, std::uint32_t flags) { adf_digit(m, 1, flags); }
void radn_adf_digit3_click(Module& m, std::uint32_t flags) { adf_digit(m, 2, flags); }
void radn_course_dec_click(Module& m, std::uint32_t flags) { nav1_course_step(m, flags, false, Power::Silent); }
void radn_course_inc_click(Module& m, std::uint32_t flags) { nav1_course_step(m, flags, true, Power::Silent); }

void radn_frequency_text(const Module& m, int index, char* text, int size) {
  // Without room for one character even the empty string could not be written, so this comes
  // before the power check.
  if (text == nullptr || size <= 0) return;
  // Power and range share one exit, so an index outside 0 to 7 reads as blank instead of reaching
  // past the four rows.
  if (!m.state.DCEssBus || index < 0 || index > 7) {
    text[0] = '\0';
    return;
  }
  // Even indexes are the left side: index 5 gives row 5 / 2 = 2, the third, and its right variable
  // 0x368.
  const Row& row = kRows[index / 2];
  const std::int32_t id = index % 2 == 0 ? row.left : row.right;
  radio_format_bcd_freq(bcd_variable(m, id), std::span<char>(text, static_cast<std::size_t>(size)));
}

void radn_adf_text(const Module& m, char* text, int size) {
  if (text == nullptr || size <= 0) return;
  if (!m.state.DCEssBus) {
    text[0] = '\0';
    return;
  }
  radio_format_bcd_adf(bcd_variable(m, kAdfMain), bcd_variable(m, kAdfExtension),
                       std::span<char>(text, static_cast<std::size_t>(size)));
}

template <int Index>
double radn_frequency_callback(platform::fsapi::ElementHeader* e) {
  return readout_callback<&frequency_text<Index>>(e);
}
// The template's body is in this file, so other files can link only to the instances named here; a
// further index would need its own line.
template double radn_frequency_callback<0>(platform::fsapi::ElementHeader*);
template double radn_frequency_callback<1>(platform::fsapi::ElementHeader*);
template double radn_frequency_callback<2>(platform::fsapi::ElementHeader*);
template double radn_frequency_callback<3>(platform::fsapi::ElementHeader*);
template double radn_frequency_callback<4>(platform::fsapi::ElementHeader*);
template double radn_frequency_callback<5>(platform::fsapi::ElementHeader*);
template double radn_frequency_callback<6>(platform::fsapi::ElementHeader*);
template double radn_frequency_callback<7>(platform::fsapi::ElementHeader*);

double radn_adf_window_callback(platform::fsapi::ElementHeader* e) { return readout_callback<&radn_adf_text>(e); }
double radn_course_window_callback(platform::fsapi::ElementHeader* e) { return readout_callback<&nav1_course_text>(e); }

}  // namespace pellwick
