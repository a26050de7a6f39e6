// simhost's FSUIPC interface: real clients open it over the session's endpoint, and the FMC
// program's gate jump and pause at the top of descent change the host's aircraft and clock; the
// gauge module, loaded on the host, feeds the moved aircraft back into the FS2K block.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fmc/core/kit/sim_actions.h"
#include "fmc/fmc.h"
#include "gauges/testing/panel.h"
#include "link/blocks.h"
#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "platform/fsuipc/client.h"
#include "platform/fsuipc/offsets.h"
#include "platform/win/headless.h"
#include "sim/host.h"
#include "testkit/testkit.h"

namespace {

namespace fsuipc = platform::fsuipc;
namespace offsets = platform::fsuipc::offsets;
using platform::win::HeadlessSystem;

// The rest of the FMC program as its simulator actions see it.
struct Services : lunavex::SimActionServices {
  std::string pad, saved;
  int beeps = 0;
  void show_message(std::string_view message) override {
    saved = pad;
    pad = message;
  }
  std::string scratchpad() const override { return pad; }
  void restore_scratchpad() override { pad = saved; }
  void beep() override { ++beeps; }
};

// The headless simulator with the gauge module on its panel, serving its interface in a session
// of its own, and the FMC program with its client of this session's simulator.
class SimhostFsuipc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(simhost::open_main_window(host, {0, 0, 1024, 768}, 40));
    panel.advance(std::chrono::milliseconds(55));  // the first frame writes the blocks' defaults
    client = std::make_unique<fsuipc::Client>(fsuipc::session_endpoint(session()));
    os.fsuipc = client.get();
    os.win = &fmc_win;
  }
  void TearDown() override { client.reset(); }

  std::string session() { return panel.sim().os().session(); }

  // Runs `work` (which talks to the host) on a thread of its own while the host serves from
  // this thread, as its event loop does.
  void with_host_serving(const std::function<void()>& work) {
    std::atomic<bool> done{false};
    std::thread other([&] {
      work();
      done = true;
    });
    testkit::wait_until([&] {
      simhost::serve_fsuipc(host, std::chrono::milliseconds(10));
      return done.load();
    });
    other.join();
  }

  // Writes `value` at `offset` through the FMC program's client: true when carried out.
  template <class T>
  bool client_write(std::uint32_t offset, T value) {
    bool ok = false;
    with_host_serving([&] {
      fsuipc::Result result = fsuipc::Result::Ok;
      client->close();
      ok = client->open(fsuipc::kAnySimulator, result) && client->write(offset, sizeof value, &value, result) &&
           client->process(result);
    });
    return ok;
  }

  // The FS2K block as another process maps it, once the module's link has ticked.
  fmlink::FM_FS2K fs2k() {
    panel.advance(std::chrono::milliseconds(55));
    const auto view = fmlink::open_block(session(), fmlink::BlockId::FS2K);
    EXPECT_TRUE(view.valid()) << "the module made no FS2K block";
    fmlink::FM_FS2K b{};
    if (view.valid()) b = *reinterpret_cast<const fmlink::FM_FS2K*>(view.data());
    return b;
  }

  pellwick::testing::Panel panel;
  HeadlessSystem& sim_win = panel.sim().win();
  simhost::Host& host = panel.sim().host();
  std::unique_ptr<fsuipc::Client> client;
  HeadlessSystem fmc_win{3000};
  platform::HeadlessProcess fmc_process{session()};
  platform::Os os{.sys = &fmc_process};
  lunavex::Fmc fmc{os, "."};
  Services services;
};

TEST_F(SimhostFsuipc, AClientOpensTheSessionsSimulatorAndLearnsItIsThe2004Version) {
  bool opened = false, wrong_opened = true;
  fsuipc::Result wrong = fsuipc::Result::Ok;
  std::uint32_t version = 0;
  with_host_serving([&] {
    fsuipc::Result result = fsuipc::Result::Ok;
    opened = client->open(fsuipc::kAnySimulator, result);
    version = client->simulator_version();
    fsuipc::Client other(fsuipc::session_endpoint(session()));
    wrong_opened = other.open(fsuipc::kSimulator2002, wrong);
  });
  EXPECT_TRUE(opened);
  EXPECT_EQ(version, fsuipc::kSimulator2004);
  EXPECT_FALSE(wrong_opened);
  EXPECT_EQ(wrong, fsuipc::Result::WrongVersion);

  // A second simulator of the same session cannot take the interface; the first serves on.
  HeadlessSystem second_win{2001};
  platform::HeadlessProcess second_process{session()};
  platform::Os second_os{.win = &second_win, .sys = &second_process};
  simhost::Host second{second_os};
  EXPECT_FALSE(simhost::start_fsuipc(second));
  EXPECT_TRUE(client_write(offsets::kSlew, std::int16_t{1}));
  EXPECT_TRUE(host.aircraft.slew);
}

TEST_F(SimhostFsuipc, TheFmcsGateJumpPutsTheAircraftAtTheGate) {
  struct Gate {
    float lat, lon, heading;
    double want_lon, want_heading;
  };
  const Gate gates[] = {
      {51.4775f, -0.4614f, 271.5f, -0.4614, 271.5},
      {-33.9461f, 151.1772f, 0.0f, 151.1772, 0.0},
      {64.1300f, 180.0f, 180.0f, -180.0, 180.0},  // 180 goes out as -180, both ways
      {0.0f, 0.0f, 359.9f, 0.0, 359.9},
  };
  int expected_beeps = 0;
  host.offsets.clear_writes();  // the module's own writes at its start
  for (const auto& g : gates) {
    fmc.perf.flight_data.gate_lat = g.lat;
    fmc.perf.flight_data.gate_lon = g.lon;
    fmc.perf.flight_data.gate_heading = g.heading;
    with_host_serving([&] { lunavex::gate_jump(fmc, services); });
    expected_beeps += 5;
    EXPECT_EQ(services.beeps, expected_beeps) << g.lat;  // every step carried out
    EXPECT_TRUE(fmc_win.message_boxes().empty());
    EXPECT_NEAR(host.aircraft.latitude, g.lat, 1e-5) << g.lat;
    EXPECT_NEAR(host.aircraft.longitude, g.want_lon, 1e-5) << g.lat;
    EXPECT_NEAR(host.aircraft.heading, g.want_heading, 1e-5) << g.lat;
    EXPECT_FALSE(host.aircraft.slew) << g.lat;  // switched off again at the end
    const auto b = fs2k();
    EXPECT_NEAR(b.lat, g.lat, 1e-4) << g.lat;
    // The module gives the meridian of 180 as 180, the interface as -180.
    EXPECT_NEAR(std::remainder(b.lon - g.want_lon, 360.0), 0.0, 1e-4) << g.lat;
    EXPECT_NEAR(b.true_heading, g.want_heading, 1e-3) << g.lat;
  }
  // Slew was on while the heading went in.
  const auto writes = host.offsets.writes();
  ASSERT_GE(writes.size(), 5u);
  EXPECT_EQ(writes[2].offset, offsets::kSlew);
  EXPECT_EQ(writes[2].bytes, (std::vector<std::uint8_t>{1, 0}));
}

TEST_F(SimhostFsuipc, PartOfAPositionAndALatitudeBeyondThePoleAreTakenSafely) {
  // Only the high half of the latitude: the whole value counts.
  const std::int32_t north_40 = static_cast<std::int32_t>(std::lround(40.0 * 10001750.0 / 90.0));
  EXPECT_TRUE(client_write(offsets::kLatitude + 4, north_40));
  EXPECT_NEAR(host.aircraft.latitude, 40.0, 1e-5);  // one unit of the word is 9e-6 degrees
  EXPECT_NEAR(fs2k().lat, 40.0f, 1e-4);

  // Beyond the pole the aircraft stops at it, and a client reading back sees the pole.
  const std::int32_t beyond = static_cast<std::int32_t>(std::lround(95.0 * 10001750.0 / 90.0));
  EXPECT_TRUE(client_write(offsets::kLatitude + 4, beyond));
  EXPECT_DOUBLE_EQ(host.aircraft.latitude, 90.0);
  EXPECT_EQ(host.offsets.get<std::int64_t>(offsets::kLatitude) >> 32, 10001750);
}

TEST_F(SimhostFsuipc, TheHostsOwnMoveIsWhatClientsRead) {
  simhost::move_aircraft(host, 40.5, -73.25, -90.0);
  EXPECT_DOUBLE_EQ(host.aircraft.heading, 270.0);
  std::int64_t lat = 0, lon = 0;
  std::uint32_t heading = 0;
  bool ok = false;
  with_host_serving([&] {
    fsuipc::Result result = fsuipc::Result::Ok;
    ok = client->open(fsuipc::kAnySimulator, result) && client->read(offsets::kLatitude, 8, &lat, result) &&
         client->read(offsets::kLongitude, 8, &lon, result) && client->read(offsets::kHeading, 4, &heading, result) &&
         client->process(result);
  });
  ASSERT_TRUE(ok);
  // 40.5 degrees are 4500787.5 units: the half goes into the low word.
  EXPECT_EQ(lat, (std::int64_t{4500787} << 32) + (std::int64_t{1} << 31));
  // -73.25 degrees are -873906540.09 turns x 2^32: the high word is the whole part below it.
  EXPECT_EQ(lon >> 32, -873906541);
  EXPECT_NEAR(static_cast<double>(lon) / 4294967296.0 / 4294967296.0 * 360.0, -73.25, 1e-9);
  EXPECT_EQ(heading, 3221225472u);  // three quarters of a turn
  EXPECT_NEAR(fs2k().lon, -73.25f, 1e-4);
}

TEST_F(SimhostFsuipc, APauseWritePausesAndResumesTheSimulation) {
  EXPECT_FALSE(host.paused);
  // The title names the session and says whether the simulation is paused.
  const std::string named = "simhost (session " + host.os.session() + ")";
  EXPECT_EQ(sim_win.title(host.main_window), named + " - H: the pilot's keys");
  // The FMC program's pause at the top of descent.
  fmc.core.config.pause_at_tod = 1;
  fmc.core.link.incoming.panel.descent_warning = 1;
  with_host_serving([&] { lunavex::update_check_for_tod_warning(fmc, services); });
  EXPECT_TRUE(host.paused);
  EXPECT_EQ(sim_win.title(host.main_window), named + " - PAUSED - H: the pilot's keys");

  EXPECT_TRUE(client_write(offsets::kPause, std::int16_t{0}));
  EXPECT_FALSE(host.paused);
  EXPECT_EQ(sim_win.title(host.main_window), named + " - H: the pilot's keys");

  // The host's own pause is what clients read.
  simhost::set_paused(host, true);
  EXPECT_EQ(host.offsets.get<std::int16_t>(offsets::kPause), 1);
}

}  // namespace
