// The gauge host with a real module library: the service order across load, frames, reload and
// unload; the panel-service table in place before the first callback; one clock for frames and
// the module's timers; refusals of files that are no module.
#include "sim/gauge_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "platform/sys/process.h"
#include "platform/win/headless.h"
#include "testkit/testkit.h"

namespace {

using namespace std::chrono_literals;

struct HostFixture : ::testing::Test {
  platform::win::HeadlessSystem win;
  platform::HeadlessProcess process{"gaugetest"};
  platform::Os os{&win, nullptr, nullptr, &process};
  platform::ProcessOsScope scope{os};
  simhost::Variables variables;
  simhost::GaugeHost host{os, variables};

  void load() {
    std::string error;
    ASSERT_TRUE(host.load(GAUGE_TEST_MODULE, error)) << error;
  }
  std::string take(const char* name) {
    std::string log = process.get_env(name).value_or("");
    process.unset_env(name);
    return log;
  }
};

TEST_F(HostFixture, ServiceOrderAcrossLoadFrameReloadAndUnload) {
  load();
  EXPECT_EQ(take("GAUGE_TEST_LOG"), "") << "nothing is called at load";

  const std::string install =
      "TST1:install TST1:3 TST1:initialise TST1:5 TST2:install TST2:3 TST2:initialise TST2:5";
  const std::string kill = "TST1:12 TST1:kill TST2:12 TST2:kill";
  host.start();
  EXPECT_EQ(take("GAUGE_TEST_LOG"), "TST1:14+services TST2:14+services " + install);

  host.frame();
  EXPECT_EQ(take("GAUGE_TEST_LOG"), "TST1:6 TST1:update TST1:7 TST1:10 TST2:6 TST2:update TST2:7 TST2:10");
  // The element update looked the element's source variable up before calling it.
  EXPECT_EQ(take("GAUGE_TEST_ELEMENT"), "1");
  // A host that draws nothing sends every service of the frame but the pre-draw (10).
  host.set_drawing(false);
  host.frame();
  EXPECT_EQ(take("GAUGE_TEST_LOG"), "TST1:6 TST1:update TST1:7 TST2:6 TST2:update TST2:7");
  // Drawing on demand: every gauge gets the pre-draw when the host draws, once.
  host.draw();
  EXPECT_EQ(take("GAUGE_TEST_LOG"), "TST1:10 TST2:10");
  host.set_drawing(true);
  host.draw();
  EXPECT_EQ(take("GAUGE_TEST_LOG"), "") << "a host drawing every frame only composes";

  host.reload();
  EXPECT_EQ(take("GAUGE_TEST_LOG"), kill + " " + install) << "a reload does not disconnect";

  host.unload();
  EXPECT_EQ(take("GAUGE_TEST_LOG"), kill + " TST1:15 TST2:15");
  EXPECT_FALSE(host.loaded());

  // The module loads again after an unload and starts from a connect.
  load();
  host.start();
  EXPECT_EQ(take("GAUGE_TEST_LOG").substr(0, 16), "TST1:14+services");
}

std::map<int, std::vector<long>> ticks_by_period(const std::string& log, std::vector<long>& times) {
  std::map<int, std::vector<long>> by_period;
  std::istringstream words(log);
  std::string word;
  while (words >> word) {
    const auto at = word.find('@');
    const long time = std::stol(word.substr(at + 1));
    by_period[std::stoi(word.substr(0, at))].push_back(time);
    times.push_back(time);
  }
  return by_period;
}

TEST_F(HostFixture, ModuleReachesKeyEventsAndCalculatorThroughThePanelServices) {
  host.calculator().registration = "G-TEST";
  load();
  host.start();
  ASSERT_EQ(host.key_events().log().size(), 1u);
  EXPECT_EQ(host.key_events().log()[0].id, 0x102C1);
  EXPECT_EQ(variables.get(0x16C), 1.0);
  EXPECT_EQ(take("GAUGE_TEST_CALC"), "G-TEST fail");
}

TEST_F(HostFixture, FramesAndModuleTimersShareOneClock) {
  load();
  host.start();
  take("GAUGE_TEST_LOG");

  win.advance(1000ms);
  std::vector<long> times;
  auto ticks = ticks_by_period(take("GAUGE_TEST_TICKS"), times);
  EXPECT_EQ(ticks[25].size(), 40u);
  EXPECT_EQ(ticks[55].size(), 18u);
  EXPECT_EQ(ticks[250].size(), 4u);
  EXPECT_TRUE(std::is_sorted(times.begin(), times.end())) << "timers fire in time order";
  EXPECT_EQ(ticks[250], (std::vector<long>{250, 500, 750, 1000}));
  EXPECT_EQ(variables.get(simhost::var::tick18), 18.0);

  // Paused, the tick counter stands still while the frames and timers go on.
  host.set_paused(true);
  win.advance(1000ms);
  EXPECT_EQ(variables.get(simhost::var::tick18), 18.0);
  EXPECT_NE(take("GAUGE_TEST_LOG").find("TST1:6"), std::string::npos);
  host.set_paused(false);
  win.advance(1000ms);
  EXPECT_EQ(variables.get(simhost::var::tick18), 36.0);

  // Unloaded, neither frames nor the module's timers fire.
  host.unload();
  take("GAUGE_TEST_TICKS");
  take("GAUGE_TEST_LOG");
  win.advance(1000ms);
  EXPECT_EQ(take("GAUGE_TEST_TICKS"), "");
  EXPECT_EQ(take("GAUGE_TEST_LOG"), "");
}

TEST_F(HostFixture, RefusesWhatIsNoModule) {
  testkit::TempFolder dir("gaugehost");
  const auto text = dir / "libtext.so";
  testkit::write_file(text, "not a library\n");
  struct Case {
    std::filesystem::path file;
    std::string says;
  };
  const Case cases[] = {
      {dir / "missing.so", "cannot load"},
      {text, "cannot load"},
      // A real library without the simulator's tables.
      {PLATFORM_LIBRARY, "exports no ImportTable"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(host.load(c.file, error)) << c.file;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_FALSE(host.loaded());
  }
  // A second module while one is loaded is refused.
  load();
  std::string error;
  EXPECT_FALSE(host.load(GAUGE_TEST_MODULE, error));
  EXPECT_NE(error.find("already loaded"), std::string::npos) << error;
}

}  // namespace
