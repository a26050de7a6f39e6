#pragma once
// The panels' control patterns and power rules: the one set of helpers every panel's mouse
// callbacks use, so that each control asks for its click sound and needs DC ESS power as its
// panel's table says.
//
//   toggle       a bool is inverted, an integer 0/1 becomes 1 - value
//   selector     an integer moves one step within [low, high], never wrapping; the click is
//                asked for only when the value moves
//   stepper      a value moves by a small (left) or large (right) step, clamped or wrapped
//   guarded      an integer 0..3, bit 0 the guard open, bit 1 the switch on: a right click
//                opens or closes the guard, a left click works the switch only while the
//                guard is open
//   event        a key event (value 0); an event knob sends one event on a left click and
//                another on a right click
//   direct set   a fixed value is stored
//
// Power rules, on DCEssBus: `none` works without power; `gated` asks for the click in any case
// and acts only with power; `silent` does nothing at all without power, not even the click.

#include <cstdint>

namespace pellwick {

struct Module;

enum class Power { None, Gated, Silent };
// Which click word a control raises; `None` raises none.
enum class ClickSound { None, Quiet, Normal, Loud };

// Adds 1 to the click word of `sound`.
void request_click(Module& m, ClickSound sound);

// The power rule before a control acts: asks for the click where the rule says so and answers
// whether the control may act. `click_now` false leaves the click to the caller (a selector
// clicks only when its value moves).
bool power_allows(Module& m, Power power, ClickSound sound, bool click_now = true);

// Whether a mouse action is the right button's (the other direction of knobs and selectors).
bool right_button(std::uint32_t mouse_flags);

void toggle(Module& m, bool& value, Power power, ClickSound sound);
void toggle(Module& m, std::int32_t& value, Power power, ClickSound sound);

// Moves `value` one step up (`up`) or down within [low, high]; true when it moved.
bool select(Module& m, std::int32_t& value, std::int32_t low, std::int32_t high, bool up, Power power,
            ClickSound sound);
// A selector's one area for both directions: a left click moves down, a right click up.
bool select_by_button(Module& m, std::int32_t& value, std::int32_t low, std::int32_t high, std::uint32_t mouse_flags,
                      Power power, ClickSound sound);

// A stepper's range: clamped to [low, high], or wrapped round it (high + step gives low).
struct StepRange {
  double low = 0, high = 0;
  bool wrap = false;
};
// Moves `value` by `small` on a left click and `large` on a right click (signed steps).
void step(Module& m, std::int32_t& value, std::int32_t small, std::int32_t large, StepRange range,
          std::uint32_t mouse_flags, Power power, ClickSound sound);
void step(Module& m, double& value, double small, double large, StepRange range, std::uint32_t mouse_flags,
          Power power, ClickSound sound);

// A guarded switch's click: the right button works the guard, the left the switch.
void guarded_switch(Module& m, std::int32_t& value, std::uint32_t mouse_flags, Power power, ClickSound sound);

void event_button(Module& m, std::int32_t event_id, Power power, ClickSound sound);
void event_knob(Module& m, std::int32_t left_event, std::int32_t right_event, std::uint32_t mouse_flags, Power power,
                ClickSound sound);

template <class T>
void direct_set(Module& m, T& value, T fixed, Power power, ClickSound sound) {
  if (power_allows(m, power, sound)) value = fixed;
}

}  // namespace pellwick
