#pragma once
// Where the CDU is shown: its own window or the gauge module's pop-up window, and what the
// placement remembers between its steps. The windows themselves, `docked` and the focus return
// live with start-up (StartupState), which makes them.

#include <cstdint>

#include "platform/win/system.h"

namespace lunavex {

struct WindowPlacementState {
  // The docked CDU is hidden at the gauge module's request: nothing is drawn and keys are
  // ignored until it is shown again.
  bool cdu_hidden = false;
  // Set by every placement into the pop-up window; a later docking uses FSLeft and FSTop.
  bool docked_once = false;

  platform::win::Rect panel_rect;  // the simulator's "Main Panel" window, screen pixels
  platform::win::Rect popup_rect;  // the pop-up window, screen pixels
  // Where the pop-up window stood when the CDU was hidden.
  std::int16_t popup_left = 0;
  std::int16_t popup_top = 0;

  // Which side leads a resize: 0 the width (the height follows), 1 the height. Set with
  // resize_pending by the mouse handler when it starts a resize.
  std::int16_t resize_side = 0;
  bool resize_pending = false;

  // The pop-up size (pixels) the docked CDU was last laid out for. A paint of the pop-up at
  // this size changes nothing, so repaints never rewrite the settings file.
  int laid_out_width = 0;
  int laid_out_height = 0;
  // A message handler of the pop-up is running: the notices its own moves cause are not
  // handled inside it (it reads the result itself).
  bool in_popup_message = false;
};

}  // namespace lunavex
