#pragma once
// The engine and warning display of the EWD and EWDZ gauges: two N1 and two EGT dials, N2 and
// fuel flow of both engines, the thrust limit line, the outside temperature, the fuel on
// board, the slat and flap indication and the memo lines. A display canvas of 157 x 157
// design units; it reads the simulator's variables at every content draw, the thrust limit
// inputs from the shared blocks and the panel state.

#include <cstdint>

#include "gauges/displays/canvas/display_canvas.h"

namespace pellwick {
struct Module;
}

namespace pellwick::displays {

inline constexpr std::int32_t kEwdDesignSize = 157;

class EwdDisplay final : public DisplayCanvas {
 public:
  // `ewd_construct`: the child element it draws into and the zoom flag (false for the EWD,
  // true for the EWDZ); the module gives the simulator, the panel state and the blocks.
  EwdDisplay(Module& module, platform::fsapi::ElementHeader* element, bool zoom);
  // `ewd_delete` / `ewd_destruct`: the background snapshot goes with it.
  ~EwdDisplay() override;

  // `ewd_display_draw`: the content while both power variables are on, else the black square.
  void draw(draw::Dc& dc) override;
  // `ewd_clear_background`: the rectangle (-79, -79)-(79, 79) in the black brush and pen.
  void clear_background(draw::Dc& dc) override;
  // `ewd_update_data`: the fields below from the simulator's variables.
  void update_data() override;

  // `ewd_draw_content`.
  void ewd_draw_content(draw::Dc& dc);

  // Filled by the data hook before each content draw.
  std::int32_t egt_1 = 0, egt_2 = 0;  // degrees C
  double n1_1 = 0, n1_2 = 0;          // percent
  double n1_offset = 0;               // percent: the N1 as delivered minus the N1 of engine 1
  double n2_1 = 0, n2_2 = 0;          // percent
  std::int32_t fuel_flow_1 = 0, fuel_flow_2 = 0;  // kg/h
  // The flaps' position, 0 to 16384 (variable 0x149), and the handle's detent in fifths of
  // 16384 (variable 0x148).
  std::int32_t flap_position = 0;
  std::int32_t flap_handle_detent = 0;
  std::int32_t fuel_on_board = 0;  // kg

 private:
  void draw_dials(draw::Dc& dc);
  void draw_needles_and_values(draw::Dc& dc);
  void draw_thrust_limit(draw::Dc& dc);
  void draw_flaps(draw::Dc& dc);
  void draw_memo(draw::Dc& dc);
  // A text in a named colour, dimmed by the brightness.
  void text(draw::Dc& dc, double x, double y, const char* s, draw::ColorRef colour);

  Module& m_;
};

}  // namespace pellwick::displays
