// The FMC program's simulator actions from another process, against the headless simulator
// that runs the module's frames: its gate jump moves the variables the gauge module reads, and
// its pause at the top of descent stops the frame counter and the clock.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>

#include "fmc/core/kit/sim_actions.h"
#include "fmc/core/shell/install_shell.h"
#include "fmc/fmc.h"
#include "platform/fsuipc/client.h"
#include "platform/sys/process.h"
#include "platform/win/headless.h"
#include "sim/headless.h"

namespace {

using namespace std::chrono_literals;

struct Services : lunavex::SimActionServices {
  int beeps = 0;
  std::string pad;
  void show_message(std::string_view message) override { pad = message; }
  std::string scratchpad() const override { return pad; }
  void restore_scratchpad() override {}
  void beep() override { ++beeps; }
};

// Runs `action` on an FMC program of its own in a child process, connected to the session's
// simulator; the simulator serves and runs its frames meanwhile. The child's exit code is 0
// when `action` says it went well.
int run_fmc_process(simhost::Headless& sim, const std::function<bool(lunavex::Fmc&, Services&)>& action) {
  const std::string session = sim.process().session();
  const pid_t child = fork();
  if (child == 0) {
    platform::fsuipc::Client client(platform::fsuipc::session_endpoint(session));
    platform::win::HeadlessSystem win{3000};
    platform::HeadlessProcess process(session);
    platform::Os os{.win = &win, .fsuipc = &client, .sys = &process};
    Services services;
    bool ok = false;
    {
      lunavex::Fmc fmc(os, ".");
      lunavex::install_cdu_shell(fmc);
      ok = action(fmc, services);
    }
    _exit(ok ? 0 : 1);
  }
  int status = -1;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < deadline) {
    simhost::serve_fsuipc(sim.host(), 10ms);
    sim.advance(simhost::kFramePeriod);
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
  ADD_FAILURE() << "the FMC process did not finish";
  return -1;
}

TEST(FmcProcess, ItsGateJumpMovesTheModulesPositionVariables) {
  simhost::Headless sim;
  sim.start();
  const int code = run_fmc_process(sim, [](lunavex::Fmc& fmc, Services& services) {
    fmc.perf.flight_data.gate_lat = -33.9461f;
    fmc.perf.flight_data.gate_lon = 151.1772f;
    fmc.perf.flight_data.gate_heading = 75.0f;
    lunavex::gate_jump(fmc, services);
    return services.beeps == 5;  // every step carried out
  });
  EXPECT_EQ(code, 0);
  EXPECT_NEAR(sim.get(simhost::var::latitude) * simhost::kLatitudeFactor, -33.9461, 1e-5);
  EXPECT_NEAR(sim.get(simhost::var::longitude) * simhost::kLongitudeFactor, 151.1772, 1e-5);
  EXPECT_NEAR(sim.get(simhost::var::true_heading), 75.0, 1e-4);
}

TEST(FmcProcess, ItsPauseStopsTheFrameCounterAndTheClock) {
  simhost::Headless sim;
  sim.start();
  sim.advance(2000ms);
  const double ticks = sim.get(simhost::var::tick18), second = sim.get(simhost::var::second);
  sim.advance(2000ms);
  ASSERT_NE(sim.get(simhost::var::tick18), ticks) << "frames move the counter while running";
  ASSERT_NE(sim.get(simhost::var::second), second) << "and the clock";

  const int code = run_fmc_process(sim, [](lunavex::Fmc& fmc, Services& services) {
    fmc.core.config.pause_at_tod = 1;
    fmc.core.link.incoming.panel.descent_warning = 1;
    lunavex::update_check_for_tod_warning(fmc, services);
    return true;
  });
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(sim.host().paused);
  const double paused_ticks = sim.get(simhost::var::tick18), paused_second = sim.get(simhost::var::second);
  sim.advance(3000ms);
  EXPECT_EQ(sim.get(simhost::var::tick18), paused_ticks);
  EXPECT_EQ(sim.get(simhost::var::second), paused_second);
}

}  // namespace
