// The registration placard: the scenario's registration cut to six characters, and nothing
// when the simulator's calculator gives no text.
#include "gauges/panels/reg.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "gauges/module/module.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/indicators.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/testing/panel.h"
#include "testkit/testkit.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using artwork::Role;
using testing::Panel;
using testing::PanelGauge;
using testing::PanelSetup;

TEST(RegistrationPlacard, ShowsTheScenariosRegistrationInSixCharacters) {
  const std::pair<std::string, std::string> cases[] = {{"G-EUPT", "G-EUPT"}, {"N12345AB", "N12345"}, {"D-A", "D-A"}};
  for (const auto& [registration, shown] : cases) {
    testkit::TempFolder folder{"reg"};
    testkit::write_file(folder / "gate.scn", "start air 51 0 3000 0 200\nregistration " + registration + "\n");
    Panel panel(PanelSetup{.scenario = folder / "gate.scn"});
    PanelGauge reg{panel, "REG"};
    EXPECT_EQ(reg.draw().texts.at(Role::RegPlacard), shown) << registration;
    // In the placard's own font, not the readouts'.
    EXPECT_STREQ(reg.element(Role::RegPlacard)->font, readout::placard_font);
    EXPECT_EQ(reg.element(Role::RegPlacard)->font_weight, readout::placard_font_weight);
    EXPECT_EQ(reg.element(Role::RegPlacard)->colour, readout::grey);
  }
}

// A simulator whose calculator knows no registration: the placard stays empty, its buffer
// written all the same.
class NoCalculator final : public PanelCalls {
 public:
  void send_key_event(std::int32_t, std::int32_t) override {}
  double variable(std::int32_t) override { return 0; }
  bool precompile(const void**, std::int32_t*, const char*) override { return false; }
  bool execute_calculator(const void*, double*, std::int32_t*, const char**) override { return false; }
};

TEST(RegistrationPlacard, EmptyWithoutText) {
  Panel panel;
  NoCalculator calls;
  const Module m(panel.sim().os(), calls);
  char text[7] = "XXXXXX";
  reg_placard_text(m, text, sizeof text);
  EXPECT_STREQ(text, "");
}

}  // namespace
}  // namespace pellwick
