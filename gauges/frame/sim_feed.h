#pragma once
// The aircraft's state for the FMC program: every linked tick reads a fixed set of simulator
// variables, writes the 24 values of FM_FS2K, keeps them (and a few more) for the guidance
// steps that run after it, and tells whether the simulator clock stands still (paused), in
// which case the guidance does not run.

#include <array>
#include <cstdint>

#include "link/blocks.h"

namespace pellwick {

class PanelCalls;
struct FrameState;

// The simulator variables the feed reads, in the order it initialises and looks them up.
inline constexpr std::array<std::int32_t, 35> kSimFeedVariables = {
    0x52,  0x4A,  0x49,  0x02,  0x3D,  0x40, 0x4E, 0x47, 0x48, 0x56, 0x51, 0x12F,
    0x131, 0x130, 0x124, 0x12A, 0x122, 0x15E, 0x272, 0x285, 0x41, 0x132, 0x06, 0x07,
    0x05,  0x08,  0x157, 0x158, 0x8A,  0xAD,  0x80,  0xA3,  0x30F, 0x67,  0x7B};

// The values the feed keeps for the guidance; the first fifteen are FM_FS2K's.
struct SimFeedValues {
  float mag_var = 0, altitude = 0, ias = 0, tas = 0, ground_speed = 0, mach = 0, lat = 0, lon = 0;
  float true_heading = 0, mag_heading = 0, height_agl = 0, vertical_speed = 0;
  float wind_speed = 0, wind_direction = 0, tat = 0;
  float pitch = 0;        // minus variable 0x4E
  float trim_units = 0;   // elevator trim position in control units
  float var_272 = 0, var_285 = 0;
  std::int32_t var_80 = 0, var_a3 = 0, var_67 = 0, var_7b = 0;
};

struct SimFeedState {
  // The variable ids of the records; a record not yet initialised (0) reads as 0.
  std::array<std::int32_t, kSimFeedVariables.size()> records{};
  // The values of the last look-up, by record.
  std::array<double, kSimFeedVariables.size()> raw{};
  SimFeedValues values{};
  // Freeze detector: set while the simulator's second has stood still for 20 feed steps.
  bool SimFeedFrozen = false;
  std::int32_t unchanged_seconds = 0;
  std::int32_t last_second = 0;
};

// Initialises the feed's variable records, once each, in their order.
void fmc_link_init_feed_records(SimFeedState& feed);

// The feed step of the FMC tick: looks the variables up, computes the values, runs the freeze
// detector, writes FM_FS2K when it is mapped and marks it for the tick's write-back.
void fmc_link_feed_sim_data(FrameState& m);

// The same on its parts: the variables through `panel`, the fields into `fs2k` when not null.
void fmc_link_feed_values(SimFeedState& feed, PanelCalls& panel, fmlink::FM_FS2K* fs2k);

// Ground speed in knots from the wind triangle: wind speed and true airspeed in knots, true
// heading and the direction the wind blows from in degrees.
float fmc_link_ground_speed(float wind_speed, float wind_direction, float tas, float true_heading);

}  // namespace pellwick
