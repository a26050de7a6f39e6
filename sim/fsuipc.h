#pragma once
// The simulator's inter-process interface as simhost serves it: the offsets of its rows
// (sim/vars), a client's write followed through the row it touches, and once a frame the
// control inputs taken and the attitude and clock brought up to date.

#include <chrono>
#include <cstdint>
#include <optional>

namespace simhost {

struct Host;

// The control inputs of one frame: the last a client wrote since the frame before, else the
// pilot's stick (the axis offsets, kept as written).
struct FrameInputs {
  std::int16_t elevator = 0, aileron = 0;
  bool operator==(const FrameInputs&) const = default;
};

// The inputs clients wrote since the last frame. The input offsets themselves go back to the
// stick's position at once, as a simulator keeps its controls on the pilot's stick: a client
// that overrides an input (the fly-by-wire's protections) reads the pilot's input again at its
// next step, not its own override.
struct ControlWrites {
  std::optional<std::int16_t> elevator, aileron;
};

// Serves the simulator's interface on the endpoint of the host's session, with every row's
// offset at its value (the aircraft's position, heading, slew and pause the host's). False when
// the endpoint is taken by another simulator of the session; the offsets and the following of
// in-process clients' writes are in place either way.
bool start_fsuipc(Host& host);
// Serves what clients sent, waiting at most `wait` for it; the host's reactions to their
// writes happen here, on the calling thread.
void serve_fsuipc(Host& host, std::chrono::milliseconds wait);
// A descriptor that has something to read whenever there is something to serve, for the
// host's loop to wait on; -1 while nothing is served.
int fsuipc_descriptor(const Host& host);
// Stops serving; connected clients are let go.
void stop_fsuipc(Host& host);

// One frame of the interface: the inputs written since the last frame, else the stick's, become
// this frame's (host.inputs) and their offsets show the stick's again; the clock moves on; the
// attitude offsets follow the variables. While slew holds the aircraft still the inputs written
// stand in their offsets as they are, to be taken once it flies again.
void fsuipc_frame(Host& host);
// The offsets of the model's rows (the attitude) from their variables.
void show_model_offsets(Host& host);

// How the host follows a client's write to a row (the rows' `follow`).
void follow_pause(Host& host);
void follow_slew(Host& host);
void follow_position(Host& host);
// A written pitch or bank puts the aircraft in that attitude.
void follow_attitude(Host& host);
void follow_pause_control(Host& host);
void follow_pushback(Host& host);
// A written control input is the next frame's, its offset back on the stick's position; a
// moved stick (axis) takes its control input with it.
void follow_elevator_input(Host& host);
void follow_aileron_input(Host& host);
void follow_elevator_axis(Host& host);
void follow_aileron_axis(Host& host);

}  // namespace simhost
