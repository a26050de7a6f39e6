// The simulator's interface: starting, serving and stopping it, and following clients' writes
// through the rows they touch.
#include "sim/fsuipc.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <system_error>

#include "platform/fsuipc/offsets.h"
#include "platform/fsuipc/position_words.h"
#include "sim/aircraft.h"
#include "sim/host.h"
#include "sim/vars.h"

namespace simhost {

namespace {

namespace fsuipc = platform::fsuipc;
namespace offsets = platform::fsuipc::offsets;

bool touches(const fsuipc::WriteRecord& write, offsets::Offset o) {
  return o.size != 0 && write.offset < o.at + o.size && o.at < write.offset + write.bytes.size();
}

const VariableRow& row_at(offsets::Offset offset) {
  for (const VariableRow& row : sim_rows())
    if (row.offset.at == offset.at) return row;
  static const VariableRow none{};
  return none;
}

// A client's write: each row it touches is followed once, in the table's order. The whole
// value is read back from the space, so a write of part of a value counts as well.
void react_to_write(Host& host, const fsuipc::WriteRecord& write) {
  std::vector<void (*)(Host&)> followed;
  for (const VariableRow& row : sim_rows()) {
    if (!row.follow || !touches(write, row.offset)) continue;
    if (std::find(followed.begin(), followed.end(), row.follow) != followed.end()) continue;
    followed.push_back(row.follow);
    row.follow(host);
  }
}

}  // namespace

void follow_pause(Host& host) { set_paused(host, decode(host.offsets, row_at(offsets::kPause)) != 0.0); }

void follow_slew(Host& host) { host.aircraft.slew = decode(host.offsets, row_at(offsets::kSlew)) != 0.0; }

void follow_position(Host& host) {
  double latitude = decode(host.offsets, row_at(offsets::kLatitude));
  if (std::fabs(latitude) > 90.0) {
    // Nothing stands beyond a pole: the aircraft stops at it, and the offset says so.
    latitude = std::copysign(90.0, latitude);
    encode(host.offsets, row_at(offsets::kLatitude), latitude);
  }
  place_aircraft(host, latitude, decode(host.offsets, row_at(offsets::kLongitude)),
                 decode(host.offsets, row_at(offsets::kHeading)));
}

void follow_attitude(Host& host) {
  // The offsets hold whole turns, 0..360 degrees; the model flies -180..180, its pitch nose up
  // where the pitch word counts nose down.
  auto signed_degrees = [](double degrees) { return degrees > 180.0 ? degrees - 360.0 : degrees; };
  Flight& f = host.aircraft.model.flight();
  f.pitch = -signed_degrees(decode(host.offsets, row_at(offsets::kPitch)));
  // The bank word is the model's bank, right wing down positive; its variable another sign.
  const VariableRow& bank = row_at(offsets::kBank);
  f.bank = signed_degrees(decode(host.offsets, bank));
  host.vars.set(var::pitch, -f.pitch);
  host.vars.set(bank.shows, f.bank / bank.factor);
}

namespace {

// A control input and the stick axis that gives it.
struct Control {
  offsets::Offset input, axis;
  std::optional<std::int16_t> ControlWrites::*write;
};
constexpr Control kElevator{offsets::kElevatorInput, offsets::kElevatorAxis, &ControlWrites::elevator};
constexpr Control kAileron{offsets::kAileronInput, offsets::kAileronAxis, &ControlWrites::aileron};

std::int16_t read_int16(const Host& host, offsets::Offset offset) {
  return static_cast<std::int16_t>(decode(host.offsets, row_at(offset)));
}
// The input offset on the stick's position.
void show_stick(Host& host, const Control& c) { encode(host.offsets, row_at(c.input), read_int16(host, c.axis)); }

void take_write(Host& host, const Control& c) {
  if (host.aircraft.slew) return;  // written inputs stand while slewing
  host.control_writes.*c.write = read_int16(host, c.input);
  show_stick(host, c);
}

void follow_stick(Host& host, const Control& c) {
  if (!host.aircraft.slew) show_stick(host, c);
}

// This frame's input: the last one written, else what the offset holds (the stick's position,
// or an input written while slewing); the offset then shows the stick's.
std::int16_t take_input(Host& host, const Control& c) {
  std::optional<std::int16_t>& write = host.control_writes.*c.write;
  const std::int16_t value = write ? *write : read_int16(host, c.input);
  write.reset();
  show_stick(host, c);
  return value;
}

}  // namespace

void follow_elevator_input(Host& host) { take_write(host, kElevator); }
void follow_aileron_input(Host& host) { take_write(host, kAileron); }
void follow_elevator_axis(Host& host) { follow_stick(host, kElevator); }
void follow_aileron_axis(Host& host) { follow_stick(host, kAileron); }

void follow_pause_control(Host& host) {
  set_paused(host, decode(host.offsets, row_at(offsets::kPauseControl)) != 0.0);
}

void follow_pushback(Host& host) {
  const double command = decode(host.offsets, row_at(offsets::kPushbackCommand));
  encode(host.offsets, row_at(offsets::kPushbackStatus), command >= 0 && command <= 2 ? command : 3.0);
}

bool start_fsuipc(Host& host) {
  if (host.server) return true;
  for (const VariableRow& row : sim_rows())
    if (row.id == 0 && row.codec != Codec::none) encode(host.offsets, row, row.initial);
  set_paused(host, host.paused);
  encode(host.offsets, row_at(offsets::kSlew), host.aircraft.slew ? 1.0 : 0.0);
  encode(host.offsets, row_at(offsets::kLatitude), host.aircraft.latitude);
  encode(host.offsets, row_at(offsets::kLongitude), host.aircraft.longitude);
  encode(host.offsets, row_at(offsets::kHeading), host.aircraft.heading);
  host.offsets.on_write([&host](const fsuipc::WriteRecord& write) { react_to_write(host, write); });
  try {
    host.server = std::make_unique<fsuipc::Server>(host.offsets, fsuipc::session_endpoint(host.os.session()));
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void serve_fsuipc(Host& host, std::chrono::milliseconds wait) {
  if (host.server) host.server->serve(wait);
}

int fsuipc_descriptor(const Host& host) { return host.server ? host.server->descriptor() : -1; }

void stop_fsuipc(Host& host) { host.server.reset(); }

void fsuipc_frame(Host& host) {
  if (!host.aircraft.slew) {
    host.inputs.elevator = take_input(host, kElevator);
    host.inputs.aileron = take_input(host, kAileron);
  }
  run_clock(host);
  show_model_offsets(host);
}

void show_model_offsets(Host& host) {
  for (const VariableRow& row : sim_rows()) {
    if (row.writer != Writer::model || row.codec == Codec::none) continue;
    if (row.id != 0) encode(host.offsets, row, host.vars.get(row.id));
    else if (row.shows != 0) encode(host.offsets, row, row.factor * host.vars.get(row.shows));
  }
}

}  // namespace simhost
