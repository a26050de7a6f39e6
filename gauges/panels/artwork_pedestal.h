#pragma once
// The pedestal panels' part of the artwork table: the controls of the thrust levers (THRT), the
// engine start panel (ENGS), the radio management panel (RMP), the radio and navigation panel
// (RADN), the transponder (ATCP), the audio control panel (AUDP), TO/GA and the options panel
// (AOPT), each numbered from the first id it is given.

#include <cstdint>
#include <string_view>

#include "gauges/panels/artwork_builder.h"

namespace pellwick::artwork {

// Where the thrust levers' drag areas lie and how far a lever's picture moves per unit of its
// value; the levers' values run from -4096 (full reverse) to 16383 (full forward).
struct LeverLayout {
  static constexpr int lever1_x = 120, lever2_x = 205, both_x = 175;
  static constexpr int area_y = 55, both_y = 40, area_width = 65, area_height = 388;
  static constexpr int picture_width = 49, picture_height = 36;
  static constexpr int idle_y = 250;  // the pictures' top at value 0 (idle, and in reverse)
  static constexpr double slider_scale = -0.0108;
  // The picture's left edge over a lever's area.
  static constexpr int picture_x(int area_x) { return area_x + (area_width - picture_width) / 2; }
  // Where the grip (the picture's upper half) of a lever at `value` is centred; from idle down
  // the picture stays at the idle place.
  static constexpr double grip_y(double value) {
    return idle_y + slider_scale * (value > 0 ? value : 0) + picture_height / 4.0;
  }
  // The reverse latch's middle, below the grip of the reverse picture at the idle place.
  static constexpr int latch_y = idle_y + picture_height * 3 / 4 + 1;
  // The detents marked beside the levers: full forward, the flexible take-off and maximum
  // continuous thrust, climb, idle; as a fraction of the forward travel they stand where a
  // lever of 45 degrees has them at 35 and 25.
  struct Detent {
    std::string_view mark;
    double value;
  };
  static constexpr Detent detents[] = {
      {"TOGA", 16383}, {"FLX/MCT", 16383 * 35 / 45.0}, {"CL", 16383 * 25 / 45.0}, {"IDLE", 0}};
  static constexpr int marks_x = 276, marks_width = 60;  // right of the second lever's area
};

Controls thrt_controls(std::int32_t first);
Controls engs_controls(std::int32_t first);
Controls rmp_controls(std::int32_t first);
Controls radn_controls(std::int32_t first);
Controls atcp_controls(std::int32_t first);
Controls audp_controls(std::int32_t first);
Controls toga_controls();
Controls aopt_controls(std::int32_t first);

}  // namespace pellwick::artwork
