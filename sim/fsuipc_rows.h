#pragma once
// The FSUIPC offsets the gauge module uses, beside the host's own (pause, slew, position):
//   0x0262 pause control   a write pauses (non-zero) or resumes (0) the simulation
//   0x0578, 0x057C          pitch and bank from the variables, each frame
//   0x0BB2, 0x0BB6          elevator and aileron input: a client's write stands for that
//                           frame's input, which returns to 0 after the frame
//   0x3328, 0x332A          the control axes, centred (0) unless a client writes them
//   0x2EB0                  aileron trim, kept as written
//   0x31F0, 0x31F4          pushback status, following the command written
// Every other offset keeps what is written (the traffic table at 0xF080 reads zeros).
//
// The rows also keep the module's variables in step with the host: position and heading
// after a client moved the aircraft, the time of day from the simulator's clock.

#include <cstdint>

#include "sim/host.h"
#include "sim/vars.h"

namespace simhost {

struct FrameInputs {
  std::int16_t elevator = 0, aileron = 0;
  bool operator==(const FrameInputs&) const = default;
};

class FsuipcRows {
 public:
  // Takes over the host's after-write hook; puts the host's aircraft into the variables.
  FsuipcRows(Host& host, Variables& variables);
  ~FsuipcRows();
  FsuipcRows(const FsuipcRows&) = delete;
  FsuipcRows& operator=(const FsuipcRows&) = delete;

  // One frame: the inputs written since the last frame become this frame's, the offsets
  // return to neutral, the clock and attitude are brought up to date.
  void frame();
  // The inputs of the last frame.
  const FrameInputs& inputs() const { return inputs_; }

 private:
  void after_write(const platform::fsuipc::WriteRecord& write);
  void put_aircraft();

  Host& host_;
  Variables& vars_;
  FrameInputs inputs_;
};

}  // namespace simhost
