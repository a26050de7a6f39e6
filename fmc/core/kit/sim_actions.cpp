#include "fmc/core/kit/sim_actions.h"

#include <cmath>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/fmc.h"
#include "platform/fsuipc/client.h"
#include "platform/fsuipc/offsets.h"
#include "platform/fsuipc/position_words.h"
#include "platform/win/system.h"
#include "runtime/rounding.h"

namespace lunavex {

namespace fsuipc = platform::fsuipc;

namespace {

constexpr std::string_view kUnableGateJump = "UNABLE GATE JUMP";
constexpr std::string_view kResetMcpAltitude = "RESET MCP ALTITUDE";
constexpr std::string_view kFailed = "Failed";
constexpr std::string_view kProgramTitle = "Lunavex";  // the title of the program's message boxes

// Each action closes the link and opens it afresh for any simulator.
bool reopen(fsuipc::Client& link) {
  fsuipc::Result result = fsuipc::Result::Ok;
  link.close();
  return link.open(fsuipc::kAnySimulator, result);
}

// One step of the jump: one write and one process; "Failed" when either fails, a beep when
// both succeed.
bool jump_step(Fmc& fmc, fsuipc::Client& link, SimActionServices& services, std::uint32_t offset,
               std::uint32_t size, const void* value) {
  fsuipc::Result result = fsuipc::Result::Ok;
  if (!link.write(offset, size, value, result) || !link.process(result)) {
    if (fmc.os.win != nullptr) fmc.os.win->message_box(kFailed, kProgramTitle);
    return false;
  }
  services.beep();
  return true;
}

// Pauses the simulator; nothing is reported, whatever happens.
void pause_simulator(Fmc& fmc) {
  fsuipc::Client* link = fmc.os.fsuipc;
  if (link == nullptr || !reopen(*link)) return;
  const std::int16_t paused = 1;
  fsuipc::Result result = fsuipc::Result::Ok;
  if (link->write(fsuipc::offsets::kPause, sizeof paused, &paused, result)) link->process(result);
}

}  // namespace

std::optional<GateJumpWords> gate_jump_words(float latitude, float longitude, float heading) {
  const double lat = latitude;
  const double lon = longitude;
  const double hdg = heading;
  if (!std::isfinite(lat) || !std::isfinite(lon) || !std::isfinite(hdg) || std::fabs(lat) > 90.0) return std::nullopt;
  // Longitude and heading are signed words: 180 degrees or more folds to the negative side,
  // so +180 goes out as -180 (its word, 2^31, does not fit).
  const double folded_longitude = lon >= 180.0 ? lon - 360.0 : lon;
  const double folded_heading = hdg >= 180.0 ? hdg - 360.0 : hdg;
  try {
    return GateJumpWords{runtime::to_int32(fsuipc::latitude_units(lat)),
                         runtime::to_int32(fsuipc::turn_units(folded_longitude)),
                         runtime::to_int32(fsuipc::turn_units(folded_heading))};
  } catch (const runtime::Overflow&) {
    return std::nullopt;
  }
}

void gate_jump(Fmc& fmc, SimActionServices& services) {
  const FlightDataRecord& gate = fmc.perf.flight_data;
  // A gate position that cannot be sent is refused before anything moves.
  const auto words = gate_jump_words(gate.gate_lat, gate.gate_lon, gate.gate_heading);
  fsuipc::Client* link = fmc.os.fsuipc;
  if (!words || link == nullptr || !reopen(*link)) {
    services.show_message(kUnableGateJump);
    return;
  }

  // Latitude and longitude go out as 64-bit values whose high half carries the position.
  const std::int64_t latitude = fsuipc::high_half_value(words->latitude_high);
  const std::int64_t longitude = fsuipc::high_half_value(words->longitude_high);
  const std::int32_t heading = words->heading;
  const std::int16_t slew_on = 1;
  const std::int16_t slew_off = 0;

  jump_step(fmc, *link, services, fsuipc::offsets::kLatitude, sizeof latitude, &latitude);
  jump_step(fmc, *link, services, fsuipc::offsets::kLongitude, sizeof longitude, &longitude);
  jump_step(fmc, *link, services, fsuipc::offsets::kSlew, sizeof slew_on, &slew_on);
  jump_step(fmc, *link, services, fsuipc::offsets::kHeading, sizeof heading, &heading);
  if (!jump_step(fmc, *link, services, fsuipc::offsets::kSlew, sizeof slew_off, &slew_off)) {
    // Slew mode left on would hold the aircraft frozen at the gate: switch it off once more
    // on a fresh link. The failed step has been reported already, so this try is silent.
    if (reopen(*link)) {
      fsuipc::Result result = fsuipc::Result::Ok;
      if (link->write(fsuipc::offsets::kSlew, sizeof slew_off, &slew_off, result)) link->process(result);
    }
  }
}

void update_check_for_tod_warning(Fmc& fmc, SimActionServices& services) {
  SimActionsState& state = fmc.core.sim_actions;
  const LinkState& link = fmc.core.link;
  const float mcp_altitude = link.incoming.perf.mcp_altitude;
  const float crz_altitude = link.incoming.perf.crz_altitude;

  if (link.incoming.panel.descent_warning == 1) {
    if (mcp_altitude == crz_altitude) {
      services.show_message(kResetMcpAltitude);
      state.reset_mcp_altitude_shown = true;
    }
    send(fmc, fmlink::panel::descent_warning, fmlink::kTodNoticeAnswered);
    send(fmc, fmlink::change::panel_change, fmlink::kChangedByFmc);
    if (fmc.core.config.pause_at_tod == 1) pause_simulator(fmc);
  }

  if (state.reset_mcp_altitude_shown && mcp_altitude != crz_altitude) {
    // The user's text comes back only over the message itself: a pilot who cleared the
    // message and typed since keeps the new entry.
    if (services.scratchpad() == kResetMcpAltitude) services.restore_scratchpad();
    state.reset_mcp_altitude_shown = false;
  }
}

}  // namespace lunavex
