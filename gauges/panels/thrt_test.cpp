// The thrust levers worked by dragging: the lever value by the pointer's height (its ends held
// beyond the area), which area sends which events, and each lever's forward or reverse picture
// at its place, in the gauge and in the centre pedestal's window.
#include "gauges/panels/thrt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "gauges/module/module.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/artwork_pedestal.h"
#include "gauges/panels/panel_test_support.h"
#include "gauges/testing/panel.h"
#include "link/blocks.h"
#include "platform/draw/draw.h"
#include "sim/panels.h"

namespace pellwick {
namespace {

using namespace std::chrono_literals;
using artwork::LeverLayout;
using artwork::Role;
using testing::Clicks;
using testing::Panel;
using Events = std::vector<std::pair<std::int32_t, std::int32_t>>;

constexpr std::int32_t kLever1 = 0x1011C, kLever2 = 0x1011D;

TEST(ThrustLevers, ValueFollowsThePointersHeightWithinTheTravel) {
  struct Case {
    std::int32_t y, value;
  };
  const Case cases[] = {
      {0, 16383},     // the top: full forward
      {1, 16330},     // 387 x 20479 / 388 = 20426.2
      {194, 6143},    // 10239.5 cut to 10239
      {310, 20},      // 78 x 20479 / 388 = 4116.9: just above idle
      {388, -4096},   // the bottom: full reverse
      {389, -4096},   // below it the lever stays at full reverse
      {100000, -4096},
      {-50, 16383},   // above the top it stays at full forward
  };
  for (const Case& c : cases) EXPECT_EQ(thrt_lever_value(c.y), c.value) << "y " << c.y;
}

// The centre pedestal open, unpowered: the levers need no power and make no sound.
struct Levers {
  Panel panel;
  simhost::Panels& panels = *panel.sim().panels();
  Levers() {
    panels.open_window(21);
    panel.advance(110ms);
    panel.module().state.DCEssBus = false;
    panel.clear_key_events();
  }
};

TEST(ThrustLevers, DraggingSendsTheLeverEventsAsThePointerMoves) {
  Levers l;
  const Clicks before = Clicks::of(l.panel.module());
  using L = LeverLayout;
  // Lever 1 from the top of its area down to y = 194 in it, then below the area's bottom. The
  // press itself sends nothing.
  l.panels.press("THRT", 150, L::area_y);
  EXPECT_TRUE(l.panel.key_events().empty());
  l.panels.move("THRT", 150, L::area_y);
  l.panels.move("THRT", 150, L::area_y + 194);
  l.panels.move("THRT", 150, L::area_y + 600);
  l.panels.release("THRT", 150, L::area_y + 600);
  EXPECT_EQ(testing::events(l.panel), (Events{{kLever1, 16383}, {kLever1, 6143}, {kLever1, -4096}}));
  // Lever 2 alone.
  l.panel.clear_key_events();
  l.panels.press("THRT", 250, L::area_y);
  l.panels.move("THRT", 250, L::area_y + 194);
  l.panels.release("THRT", 250, L::area_y + 194);
  EXPECT_EQ(testing::events(l.panel), (Events{{kLever2, 6143}}));
  // Between the levers (and above them) the both-levers area sends one value to each.
  l.panel.clear_key_events();
  l.panels.press("THRT", 195, L::both_y + 5);
  l.panels.move("THRT", 195, L::both_y + 5);
  l.panels.move("THRT", 195, L::both_y + 200);
  l.panels.release("THRT", 195, L::both_y + 200);
  EXPECT_EQ(testing::events(l.panel),
            (Events{{kLever1, 16119}, {kLever2, 16119}, {kLever1, 5826}, {kLever2, 5826}}));
  // A right press drags nothing.
  l.panel.clear_key_events();
  l.panels.press("THRT", 150, L::area_y + 100, true);
  l.panels.move("THRT", 150, L::area_y + 200);
  l.panels.release("THRT", 150, L::area_y + 200, true);
  EXPECT_TRUE(l.panel.key_events().empty());
  EXPECT_EQ(Clicks::of(l.panel.module()) - before, Clicks{});
  // The simulator's levers follow the last values.
  const auto& throttle = l.panel.sim().key_events().controls().throttle;
  EXPECT_EQ(throttle[0], 5826);
  EXPECT_EQ(throttle[1], 5826);
}

// A lever dragged into its TO/GA detent (the top of its travel) in the air makes the go-around
// request, as the TO/GA button does; below the detent, on the ground, or with a request standing,
// it makes none.
TEST(ThrustLevers, TheDetentInTheAirRequestsTheGoAround) {
  const struct {
    bool ground;
    int y;
    std::int32_t standing, want;
  } cases[] = {{false, 0, 0, 2}, {false, 1, 0, 0}, {true, 0, 0, 0}, {false, 0, 1, 1}};
  for (const auto& c : cases) {
    Levers l;
    auto* fm_panel = l.panel.module().fmc_blocks.mapped<fmlink::FM_Panel>();
    ASSERT_NE(fm_panel, nullptr);
    fm_panel->toga = c.standing;
    l.panel.pin(0x3C, c.ground ? 1 : 0);
    l.panels.press("THRT", 150, LeverLayout::area_y + c.y);
    l.panels.move("THRT", 150, LeverLayout::area_y + c.y);
    l.panels.release("THRT", 150, LeverLayout::area_y + c.y);
    EXPECT_EQ(fm_panel->toga, c.want) << "ground " << c.ground << ", y " << c.y << ", standing " << c.standing;
  }
}

// The lever pictures the last draw showed: the element and where it stood.
struct Shown {
  const platform::fsapi::ElementHeader* element;
  int y;
};
std::vector<Shown> lever_pictures(Panel& panel) {
  panel.advance(55ms);
  panel.picture("THRT");
  std::vector<Shown> shown;
  for (const simhost::DrawnElement& d : *panel.sim().panels()->drawn("THRT"))
    if (d.kind == platform::fsapi::element_kind::slider) shown.push_back({d.element, d.box.top});
  return shown;
}

TEST(ThrustLevers, ALeverInReverseShowsItsReversePictureAtIdle) {
  Levers l;
  testing::PanelGauge thrt{l.panel, "THRT"};
  using L = LeverLayout;
  const auto* forward1 = thrt.element(Role::ThrtLever1Forward);
  const auto* reverse1 = thrt.element(Role::ThrtLever1Reverse);
  const auto* forward2 = thrt.element(Role::ThrtLever2Forward);
  struct Case {
    double lever1, lever2;
    const platform::fsapi::ElementHeader* first;  // lever 1's picture shown
    int first_y, second_y;
  };
  const Case cases[] = {
      {-2000, 5000, reverse1, L::idle_y, L::idle_y - 54},  // 5000 x -0.0108 = -54 pixels
      {-1, 0, reverse1, L::idle_y, L::idle_y},
      {16383, 0, forward1, L::idle_y - 177, L::idle_y},
      {0, 0, forward1, L::idle_y, L::idle_y},
  };
  for (const Case& c : cases) {
    l.panel.pin(0x80, c.lever1);
    l.panel.pin(0xA3, c.lever2);
    const std::vector<Shown> shown = lever_pictures(l.panel);
    ASSERT_EQ(shown.size(), 2u) << c.lever1 << " / " << c.lever2 << ": one picture per lever";
    EXPECT_EQ(shown[0].element, c.first) << c.lever1;
    EXPECT_EQ(shown[0].y, c.first_y) << c.lever1;
    EXPECT_EQ(shown[1].element, forward2) << c.lever2;
    EXPECT_EQ(shown[1].y, c.second_y) << c.lever2;
  }
}

TEST(ThrustLevers, PedestalWindowShowsLeverOnesReversePictureAtItsPlace) {
  Levers l;
  using L = LeverLayout;
  l.panel.pin(0x80, -3000);
  l.panel.pin(0xA3, 0);
  l.panel.advance(55ms);
  const platform::Rect place = testing::gauge_place(PELLWICK_PANEL_CONFIG_FILE, 21, "THRT");
  const platform::draw::Surface* window = l.panel.window_picture(21);
  ASSERT_NE(window, nullptr);
  const artwork::GaugeArt* art = artwork::find("THRT");
  std::int32_t reverse_image = 0;
  for (const artwork::ElementSpec& e : art->chain)
    if (e.role == Role::ThrtLever1Reverse) reverse_image = e.image;
  const platform::draw::Surface reverse = testing::resource_picture(reverse_image);
  const platform::draw::Surface forward = testing::resource_picture(reverse_image - 1);
  // The gauge stands unscaled in the window.
  ASSERT_EQ(place.width, art->width);
  ASSERT_EQ(place.height, art->height);
  int differs = 0;
  for (int y = 0; y < reverse.height(); ++y)
    for (int x = 0; x < reverse.width(); ++x) {
      const int wy = place.top + L::idle_y + y;
      ASSERT_EQ(window->pixel(place.left + L::picture_x(L::lever1_x) + x, wy), reverse.pixel(x, y)) << x << "," << y;
      ASSERT_EQ(window->pixel(place.left + L::picture_x(L::lever2_x) + x, wy), forward.pixel(x, y)) << x << "," << y;
      differs += reverse.pixel(x, y) != forward.pixel(x, y) ? 1 : 0;
    }
  EXPECT_GT(differs, 0) << "the reverse picture is not the forward one";
}

}  // namespace
}  // namespace pellwick
