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
  f.bank = signed_degrees(decode(host.offsets, row_at(offsets::kBank)));
  host.vars.set(var::pitch, -f.pitch);
  host.vars.set(var::bank, f.bank);
}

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

void stop_fsuipc(Host& host) { host.server.reset(); }

void fsuipc_frame(Host& host) {
  if (!host.aircraft.slew) {
    const VariableRow& elevator = row_at(offsets::kElevatorInput);
    const VariableRow& aileron = row_at(offsets::kAileronInput);
    host.inputs.elevator = static_cast<std::int16_t>(decode(host.offsets, elevator));
    host.inputs.aileron = static_cast<std::int16_t>(decode(host.offsets, aileron));
    encode(host.offsets, elevator, 0);
    encode(host.offsets, aileron, 0);
  }
  run_clock(host);
  show_model_offsets(host);
}

void show_model_offsets(Host& host) {
  for (const VariableRow& row : sim_rows())
    if (row.writer == Writer::model && row.id != 0 && row.codec != Codec::none)
      encode(host.offsets, row, host.vars.get(row.id));
}

}  // namespace simhost
