// The engine start panel.
#include "gauges/panels/engs.h"

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/controls.h"
#include "gauges/panels/element_callbacks.h"
#include "gauges/panels/indicators.h"

namespace pellwick {

namespace {

// Turns clicks on the engine masters into simulator key events and clicks on the mode selector
// into a new StarterKnob value, and picks their pictures. The masters keep no state here: click
// and picture both read the variable named in the Master record, so the picture changes only once
// the simulator has acted on the event. The selector's position lives in the module state.
struct Master {
  std::int32_t variable, on_event, off_event;
};
constexpr Master kMaster1{0x230, 0x101BF, 0x101C3};
constexpr Master kMaster2{0x23A, 0x101C4, 0x101C8};

constexpr std::int32_t kMiddle = 0, kLeft = 1, kRight = 2;

void master_click(Module& m, const Master& master) {
  request_click(m, ClickSound::Normal);
  // Only exactly 0 counts as off: a reading of 0.25 sends off_event.
  const bool off = m.panel.variable(master.variable) == 0;
  m.panel.send_key_event(off ? master.on_event : master.off_event, 0);
}

double master_image(const Module& m, const Master& master) { return m.panel.variable(master.variable) == 0 ? 1 : 0; }
double master1_image(const Module& m) { return master_image(m, kMaster1); }
double master2_image(const Module& m) { return master_image(m, kMaster2); }
double selector_image(const Module& m) { return position_image(m.state.StarterKnob); }

}  // namespace

void engs_master1_click(Module& m) { master_click(m, kMaster1); }
void engs_master2_click(Module& m) { master_click(m, kMaster2); }

void engs_mode_selector_click(Module& m, std::uint32_t flags) {
  std::int32_t& knob = m.state.StarterKnob;
  // Each button turns one way from the middle and back to it from the other side; the far end
  // of its own way is a stop.
  const bool right = right_button(flags);
  // A right click at 1 has own 2 and other 1, so next becomes 0; another then gives 2.
  const std::int32_t own = right ? kRight : kLeft, other = right ? kLeft : kRight;
  std::int32_t next = knob;
  if (knob == kMiddle) next = own;
  else if (knob == other) next = kMiddle;
  // Returns before the click request, which keeps the stop silent.
  if (next == knob) return;
  knob = next;
  request_click(m, ClickSound::Normal);
}

double engs_master1_callback(platform::fsapi::ElementHeader* e) { return image_callback<&master1_image>(e); }
double engs_master2_callback(platform::fsapi::ElementHeader* e) { return image_callback<&master2_image>(e); }
double engs_selector_callback(platform::fsapi::ElementHeader* e) { return image_callback<&selector_image>(e); }

}  // namespace pellwick
