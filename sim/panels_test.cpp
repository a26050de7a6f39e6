// The panels with the panel test module: the configuration, windows and their services,
// element drawing with the hide flags, mouse areas with repeat, drag and release.
#include "sim/panels.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/draw/test_pixels.h"
#include "sim/headless.h"
#include "testkit/testkit.h"

namespace {

using namespace std::chrono_literals;
namespace fsapi = platform::fsapi;
namespace draw = platform::draw;

constexpr const char* kConfig =
    "[Window00]\n"
    "ident=0\n"
    "title=Main Panel\n"
    "size=300,200\n"
    "gauge00=ELEM,0,0,240,180\n"
    "\n"
    "[Window01]\n"
    "ident=50\n"
    "title=PFD zoom\n"
    "position=300,10\n"
    "size=80,60\n"
    "visible=0\n"
    "gauge00=ZOOM,0,0,80,60\n";

// A simulator root with the test module and a panel configuration in Gauges/.
struct Root {
  testkit::TempFolder folder{"panels"};
  std::filesystem::path module;
  explicit Root(const std::string& config = kConfig) {
    std::filesystem::create_directories(folder / "Gauges");
    module = folder / "Gauges" / "libpellwick.so";
    std::filesystem::copy_file(PANEL_TEST_MODULE, module);
    if (!config.empty()) testkit::write_file(folder / "Gauges" / simhost::kPanelFile, config);
  }
};

// The headless simulator on a root with the module loaded and started.
struct Sim {
  Root root;
  simhost::Headless sim;
  explicit Sim(const std::string& config = kConfig) : root(config), sim(root.folder.path()) {
    std::string error;
    EXPECT_TRUE(sim.load_module(root.module, error)) << error;
    sim.start();
  }
  simhost::Panels& panels() { return *sim.panels(); }
  std::string log() { return sim.process().get_env("PANEL_TEST_LOG").value_or(""); }
  void clear_log() { sim.process().set_env("PANEL_TEST_LOG", ""); }
  const simhost::DrawnElement* drawn(std::int32_t kind, int nth = 0) {
    for (const auto& d : *panels().drawn("ELEM"))
      if (d.kind == kind && nth-- == 0) return &d;
    return nullptr;
  }
};

TEST(PanelConfig, ReadsWindowsAndGaugesAndNamesTheFileAtFault) {
  testkit::TempFolder folder("panelcfg");
  const auto file = folder / "panel.cfg";
  testkit::write_file(file, kConfig);
  std::string error;
  const auto config = simhost::read_panel_config(file, error);
  ASSERT_TRUE(config) << error;
  ASSERT_EQ(config->windows.size(), 2u);
  EXPECT_EQ(config->windows[0].id, 0);
  EXPECT_TRUE(config->windows[0].open) << "the main panel is always open";
  EXPECT_EQ(config->windows[1].id, 50);
  EXPECT_EQ(config->windows[1].title, "PFD zoom");
  EXPECT_EQ(config->windows[1].rect, (platform::Rect{300, 10, 80, 60}));
  EXPECT_FALSE(config->windows[1].open);
  ASSERT_EQ(config->windows[1].gauges.size(), 1u);
  EXPECT_EQ(config->windows[1].gauges[0].name, "ZOOM");

  const struct {
    const char* text;
    const char* named;
  } faults[] = {
      {"[Window00]\nident=0\nsize=10\n", "size"},
      {"[Window00]\nident=0\nsize=10,10\ngauge00=ELEM,1,2,3\n", "gauge00"},
      {"[Window00]\nident=0\nsize=10,10\n[Window01]\nident=0\nsize=10,10\n", "repeats"},
      {"[Window01]\nident=20\nsize=10,10\n", "no main panel"},
      {"[Window00]\nident=x\nsize=10,10\n", "ident"},
      // Sizes no window can have: the main window or a pop-up larger than the drawing can hold.
      {"[Window00]\nident=0\nsize=100000,100000\n", "100000,100000 is larger than 10000 pixels a side"},
      {"[Window00]\nident=0\nsize=10,10\n[Window01]\nident=20\nsize=2147483647,10\n", "larger than 10000"},
      {"[Window00]\nident=0\nsize=10,2147483648\n", "size is not width,height"},
      {"[Window00]\nident=0\nsize=10,10\ngauge00=ELEM,0,0,10001,5\n", "gauge00"},
  };
  for (const auto& f : faults) {
    testkit::write_file(file, f.text);
    error.clear();
    EXPECT_FALSE(simhost::read_panel_config(file, error)) << f.text;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(f.named), std::string::npos) << error;
  }
  error.clear();
  EXPECT_FALSE(simhost::read_panel_config(folder / "none.cfg", error));
  EXPECT_NE(error.find((folder / "none.cfg").string()), std::string::npos) << error;
}

// Without --size the main window takes the main panel at full size, its frame beside it, where
// the screen has room, and elsewhere the panel scaled down both ways alike until the window with
// its frame and title stands whole on the screen (a 1024 x 768 screen included).
TEST(PanelConfig, TheDefaultMainWindowShowsThePanelAtFullSizeWhereTheScreenAllowsAndFitsElsewhere) {
  using simhost::default_main_window;
  simhost::PanelConfig config;
  config.windows.push_back({.id = simhost::kMainPanel, .rect = {0, 0, 1152, 864}});
  const struct {
    platform::Rect screen;
    int width, height;
  } cases[] = {{{0, 0, 1280, 1024}, 1152, 904},
               {{0, 0, 1920, 1080}, 1152, 904},
               {{0, 0, 1366, 768}, 885, 704},
               {{0, 0, 1024, 768}, 885, 704},
               {{0, 0, 1152, 1024}, 1136, 892},
               {{0, 0, 800, 600}, 661, 536}};
  for (const auto& c : cases) {
    const simhost::WindowSize size = default_main_window(&config, c.screen, 40);
    EXPECT_EQ(size.width, c.width) << c.screen.width << "x" << c.screen.height;
    EXPECT_EQ(size.height, c.height) << c.screen.width << "x" << c.screen.height;
    EXPECT_LE(size.width + simhost::kWindowFrameSide, c.screen.width);
    EXPECT_LE(size.height + simhost::kWindowFrameRoom, c.screen.height);
  }
  EXPECT_EQ(default_main_window(nullptr, {0, 0, 4000, 3000}, 40).width, 1024);
}

TEST(Panels, AnUnknownGaugeIsSkippedWithOneWarning) {
  std::string config = kConfig;
  config.insert(config.find("\n\n[Window01]"), "\ngauge01=NOPE,0,0,10,10");
  Sim s(config);
  ASSERT_NE(s.sim.panels(), nullptr);
  ASSERT_EQ(s.sim.panel_warnings().size(), 1u);
  EXPECT_NE(s.sim.panel_warnings()[0].find("NOPE"), std::string::npos);
  s.sim.advance(110ms);
  EXPECT_NE(s.panels().gauge_surface("ELEM"), nullptr) << "the rest is loaded";
  ASSERT_NE(s.panels().drawn("ELEM"), nullptr);
  EXPECT_FALSE(s.panels().drawn("ELEM")->empty());
}

TEST(Panels, AModuleWithoutPanelConfigurationStopsSimhostNamingTheFile) {
  Root root("");
  const auto run = testkit::run_command("cd " + testkit::shell_quoted(root.folder.path()) + " && env -u DISPLAY " +
                                        testkit::shell_quoted(SIMHOST) + " 2>&1");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find((root.folder / "Gauges" / "panel.cfg").string()), std::string::npos) << run.out;
}

TEST(Panels, WindowServicesSendOpenedAndClosedToTheWindowsGauges) {
  Sim s;
  const auto& services = s.sim.gauges().services();
  const auto open = services.get<fsapi::WindowService>(fsapi::slot::open_window);
  const auto close = services.get<fsapi::WindowService>(fsapi::slot::close_window);
  const auto toggle = services.get<fsapi::WindowService>(fsapi::slot::toggle_window);
  s.sim.advance(110ms);
  EXPECT_EQ(s.log(), "") << "a closed window's gauges get no frame services";

  open(50);
  EXPECT_TRUE(s.panels().window_open(50));
  EXPECT_EQ(s.log(), "ZOOM:16");
  s.clear_log();
  s.sim.advance(55ms);
  EXPECT_EQ(s.log(), "ZOOM:10") << "an open window's gauges are drawn";

  s.clear_log();
  toggle(50);
  toggle(50);
  EXPECT_TRUE(s.panels().window_open(50)) << "toggled twice it is as it was";
  EXPECT_EQ(s.log(), "ZOOM:17 ZOOM:16");

  s.clear_log();
  close(50);
  close(50);
  EXPECT_FALSE(s.panels().window_open(50));
  EXPECT_EQ(s.log(), "ZOOM:17") << "closing a closed window sends nothing";
  s.clear_log();
  toggle(77);  // no such window
  EXPECT_EQ(s.log(), "");
}

TEST(Panels, TheUsersCloseBoxClosesTheWindowWithItsService) {
  Sim s;
  s.sim.win().create_window({"FS98MAIN", "simhost", {0, 0, 400, 300}, true, true, false, 0}, {});
  const auto main = s.sim.win().find_window("FS98MAIN", "");
  const auto panel = s.sim.win().create_window({"x", "Main Panel", {0, 40, 400, 260}, true, false, true, main}, {});
  s.panels().show_in(main, panel);
  s.panels().open_window(50);
  const auto handle = s.panels().window_handle(50);
  ASSERT_NE(handle, 0u);
  EXPECT_TRUE(s.sim.win().window_visible(handle));
  s.clear_log();
  s.sim.win().request_close(handle);
  EXPECT_FALSE(s.panels().window_open(50));
  EXPECT_FALSE(s.sim.win().window_visible(handle));
  EXPECT_EQ(s.log(), "ZOOM:17");
}

TEST(Panels, ElementsDrawByKindValueAndHideFlags) {
  Sim s;
  s.sim.pin(0x14, 1);    // icon: image 1 (green)
  s.sim.pin(0x1F, 88);   // string "88"
  s.sim.pin(0x27, 25);   // needle: 45 degrees
  s.sim.pin(0x28, 5);    // slider: 10 pixels right
  s.sim.pin(0x2B, 2);    // the icon without a callback: image 2
  s.sim.advance(110ms);
  const draw::Surface& g = *s.panels().gauge_surface("ELEM");
  EXPECT_EQ(g.width(), 120) << "the gauge's size is its background's";

  const auto* icon = s.drawn(fsapi::element_kind::icon);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->image, 1);
  EXPECT_EQ(g.pixel(5, 5), draw::rgb(0, 255, 0));
  const auto* plain = s.drawn(fsapi::element_kind::icon, 1);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->image, 2) << "without a callback: its source variable's value";
  EXPECT_EQ(g.pixel(5, 63), draw::rgb(0, 0, 255));

  const auto* text = s.drawn(fsapi::element_kind::string);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "88");
  const auto* needle = s.drawn(fsapi::element_kind::needle);
  ASSERT_NE(needle, nullptr);
  EXPECT_DOUBLE_EQ(needle->angle, 45.0);
  const auto* slider = s.drawn(fsapi::element_kind::slider);
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->box.left, 14);
  EXPECT_EQ(g.pixel(16, 82), draw::rgb(255, 0, 255));
  EXPECT_NE(g.pixel(6, 82), draw::rgb(255, 0, 255)) << "moved from its place";

  // The hide flags: the hidden element's child shows; the hidden tree shows nothing.
  EXPECT_EQ(g.pixel(4, 42), draw::rgb(0, 128, 0)) << "the child of a hidden element is drawn";
  EXPECT_NE(g.pixel(4, 52), draw::rgb(255, 255, 0));
  EXPECT_NE(g.pixel(4, 52), draw::rgb(0, 128, 0)) << "a hidden tree draws none of its elements";
  int statics = 0;
  for (const auto& d : *s.panels().drawn("ELEM")) statics += d.kind == fsapi::element_kind::static_image;
  EXPECT_EQ(statics, 2) << "the background and the hidden element's child";

  // An icon returning -1 draws nothing.
  s.sim.pin(0x14, -1);
  s.sim.advance(55ms);
  EXPECT_EQ(s.drawn(fsapi::element_kind::icon)->element, plain->element) << "only the icon without callback";
  EXPECT_EQ(g.pixel(5, 5), draw::rgb(0x10, 0x10, 0x10));

  // The window holds the gauge stretched into its box (twice its size at 0, 0 of 300 x 200).
  const draw::Surface& w = *s.panels().window_surface(0);
  EXPECT_EQ(w.pixel(8, 126), draw::rgb(0, 0, 255));
  EXPECT_EQ(w.pixel(280, 150), draw::rgb(0x50, 0x58, 0x60)) << "outside every gauge";
}

TEST(Panels, ANeedlePointsAtTheAngleOfItsTable) {
  Sim s;
  // Pivot at (60, 60); value 25 of 0..100 -> 0..180 degrees: 45 degrees clockwise from up.
  const struct {
    double value, angle;
  } cases[] = {{25, 45}, {50, 90}, {-10, 0}, {150, 180}};
  for (const auto& c : cases) {
    s.sim.pin(0x27, c.value);
    s.sim.advance(55ms);
    const draw::Surface& g = *s.panels().gauge_surface("ELEM");
    const double a = c.angle * M_PI / 180, r = 20;
    const int x = static_cast<int>(std::lround(60 + r * std::sin(a))), y = static_cast<int>(std::lround(60 - r * std::cos(a)));
    EXPECT_EQ(g.pixel(x, y), draw::rgb(255, 255, 255)) << "value " << c.value << " at " << x << "," << y;
    // Straight down from the pivot the needle never lies (its tail is 2 pixels).
    if (c.angle < 135) {
      EXPECT_NE(g.pixel(60, 75), draw::rgb(255, 255, 255)) << c.value;
    }
  }
}

TEST(Panels, AStringInQuartzLightsItsSegments) {
  Sim s;
  s.sim.pin(0x1F, 88);
  s.sim.advance(55ms);
  const draw::Surface& g = *s.panels().gauge_surface("ELEM");
  const auto amber = [](draw::Colour c) { return c.r > 150 && c.g > 100 && c.b < 80; };
  // The box is (20, 2, 80 x 24); each "8" lights its top, middle and bottom bars.
  const draw::Rect box{20, 2, 80, 24};
  const int lit = draw::count_where(g, box, amber);
  EXPECT_GT(lit, 60);
  s.sim.pin(0x1F, 11);
  s.sim.advance(55ms);
  EXPECT_LT(draw::count_where(g, box, amber), lit / 2) << "\"11\" lights fewer segments than \"88\"";
}

TEST(Panels, MouseAreasTakeClicksRepeatsDragsAndReleases) {
  Sim s;
  auto& p = s.panels();
  // A left click in the knob group's first area, (20, 20) + (0, 0, 20 x 20): relative point.
  p.press("ELEM", 25, 27);
  p.release("ELEM", 25, 27);
  EXPECT_EQ(s.log(), "A:5,7:20000000");
  EXPECT_EQ(p.hover().tooltip, "Knob");
  EXPECT_EQ(p.hover().help_id, 0xAD8F);
  EXPECT_EQ(p.hover().cursor, fsapi::cursor::down_arrow);

  s.clear_log();
  p.press("ELEM", 30, 30, true);
  p.release("ELEM", 30, 30, true);
  EXPECT_EQ(s.log(), "A:10,10:80000000");

  s.clear_log();
  p.press("ELEM", 5, 5);  // outside every area
  p.release("ELEM", 5, 5);
  p.press("ELEM", 45, 30, true);  // the repeat area takes the left button only
  p.release("ELEM", 45, 30, true);
  EXPECT_EQ(s.log(), "");

  // Held on the repeat area: again every repeat period of the clock, until released.
  p.press("ELEM", 45, 30);
  s.sim.advance(std::chrono::milliseconds(simhost::kRepeatPeriod.count() * 3 + 5));
  p.release("ELEM", 45, 30);
  s.sim.advance(500ms);
  EXPECT_EQ(s.log(), "B:5,10:20000000 B:5,10:20000000 B:5,10:20000000 B:5,10:20000000");

  // A drag delivers the moving point, relative to the area, and nothing on press or release.
  s.clear_log();
  p.press("ELEM", 105, 40);
  p.move("ELEM", 106, 50);
  p.move("ELEM", 110, 95);
  p.release("ELEM", 110, 95);
  EXPECT_EQ(s.log(), "D:6,20:00800000 D:10,65:00800000");

  // The release goes to an area that asks for it.
  s.clear_log();
  p.press("ELEM", 62, 71);
  p.release("ELEM", 63, 72);
  EXPECT_EQ(s.log(), "R:2,1:20000000 R:3,2:00020000");
  EXPECT_EQ(p.hover().cursor, fsapi::cursor::hand);
}

TEST(Panels, APointerOnTheWindowReachesTheGaugeInItsPixels) {
  Sim s;
  s.sim.win().create_window({"FS98MAIN", "simhost", {0, 0, 400, 300}, true, true, false, 0}, {});
  const auto main = s.sim.win().find_window("FS98MAIN", "");
  s.panels().show_in(main, 0);
  s.panels().open_window(50);
  s.clear_log();
  // The main panel's gauge is drawn twice its size: window (50, 54) is gauge (25, 27).
  platform::win::MouseEvent m;
  m.button = platform::win::button::left;
  m.x = 50, m.y = 54;
  s.panels().window_pointer(0, simhost::Panels::kPointerDown, m);
  s.panels().window_pointer(0, simhost::Panels::kPointerUp, m);
  EXPECT_EQ(s.log(), "A:5,7:20000000");
}

// The headless simulator's main window with a panel window of `width` x `height` below its
// strip, the panels shown in them.
platform::win::WindowHandle show_main(Sim& s, int width, int height) {
  auto& win = s.sim.win();
  const auto main = win.create_window({"FS98MAIN", "simhost", {0, 0, width, height + 40}, true, true, false, 0}, {});
  const auto panel = win.create_window({"FS98CHILD", "Main Panel", {0, 40, width, height}, true, false, true, main}, {});
  s.panels().show_in(main, panel);
  return panel;
}

std::uint32_t argb(draw::Colour c) { return 0xFF000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

// The main panel (300 x 200) in a window of 200 x 100: half its size, the same factor both ways,
// centred (25 pixels on each side). ELEM (its own 120 x 90 in a box of 240 x 180) shows at
// (25, 0) at its own size; a pointer reaches it in its own pixels; a larger window shows it larger.
TEST(Panels, TheMainPanelIsScaledToItsWindowAndPointersFollowTheScale) {
  Sim s;
  s.sim.pin(0x14, 0);  // the icon: image 0, red, at (2, 2) of the gauge
  const auto panel = show_main(s, 200, 100);
  s.sim.advance(110ms);
  const simhost::PanelView view = s.panels().view(0);
  EXPECT_DOUBLE_EQ(view.scale, 0.5);
  EXPECT_EQ(view.left, 25);
  EXPECT_EQ(view.top, 0);
  ASSERT_EQ(s.panels().window_surface(0)->width(), 200);
  auto& win = s.sim.win();
  EXPECT_EQ(win.pixel(panel, 25 + 5, 5), 0xFFFF0000u) << "the icon";
  EXPECT_EQ(win.pixel(panel, 25 + 115, 85), 0xFF101010u) << "the gauge's last corner is in view";
  EXPECT_EQ(win.pixel(panel, 10, 50), argb(draw::rgb(0x50, 0x58, 0x60))) << "beside the panel";
  EXPECT_EQ(win.pixel(panel, 190, 50), argb(draw::rgb(0x50, 0x58, 0x60)));

  platform::win::MouseEvent m;
  m.button = platform::win::button::left;
  m.x = 25 + 25, m.y = 27;  // gauge (25, 27): the knob group's first area, (5, 7) into it
  s.panels().window_pointer(0, simhost::Panels::kPointerDown, m);
  s.panels().window_pointer(0, simhost::Panels::kPointerUp, m);
  EXPECT_EQ(s.log(), "A:5,7:20000000");
  m.x = 10;  // beside the panel: no gauge
  s.panels().window_pointer(0, simhost::Panels::kPointerDown, m);
  s.panels().window_pointer(0, simhost::Panels::kPointerUp, m);
  EXPECT_EQ(s.log(), "A:5,7:20000000");

  // The window made 600 x 400: the panel twice its size, ELEM four times its own.
  s.clear_log();
  win.move_window(panel, {0, 40, 600, 400});
  s.panels().show_main_at(600, 400);
  EXPECT_DOUBLE_EQ(s.panels().view(0).scale, 2.0);
  EXPECT_EQ(win.pixel(panel, 4 * 3, 4 * 3), 0xFFFF0000u);
  EXPECT_EQ(win.pixel(panel, 4 * 119, 4 * 89), 0xFF101010u);
  m.x = 4 * 25 + 2, m.y = 4 * 27 + 2;
  s.panels().window_pointer(0, simhost::Panels::kPointerDown, m);
  s.panels().window_pointer(0, simhost::Panels::kPointerUp, m);
  EXPECT_EQ(s.log(), "A:5,7:20000000");
}

// ZOOM's background is 40 x 30 and its box in window 50 is 80 x 60: the host makes the element
// 80 x 60 and the module draws into it there, so its white row is one pixel high across all 80
// columns (stretched from 40 x 30 it would be two rows high).
TEST(Panels, AGaugeEnlargedInAPopUpIsDrawnAtItsBoxSize) {
  Sim s;
  s.panels().open_window(50);
  s.sim.advance(110ms);
  const draw::Surface& g = *s.panels().gauge_surface("ZOOM");
  ASSERT_EQ(g.width(), 80);
  ASSERT_EQ(g.height(), 60);
  EXPECT_EQ(draw::count_pixels(g, {0, 0, 80, 1}, draw::rgb(255, 255, 255)), 80);
  EXPECT_EQ(draw::count_pixels(g, {0, 1, 80, 1}, draw::rgb(0x20, 0x20, 0x60)), 80) << "the row under it";
  const draw::Surface& w = *s.panels().window_surface(50);
  EXPECT_EQ(draw::count_pixels(w, {0, 1, 80, 1}, draw::rgb(0x20, 0x20, 0x60)), 80);
  // The main panel's gauge is still drawn at its own size (stretched into its box).
  EXPECT_EQ(s.panels().gauge_surface("ELEM")->width(), 120);
}

// Each frame draws a gauge again only when what its elements show changed, and presents only
// what it drew: nothing while all stands still; one drawing of ELEM for a change of any of its
// elements; ZOOM, which draws the same pixels into its element at every frame, only when those
// pixels change.
TEST(Panels, OnlyGaugesWhoseElementsChangedAreDrawnAndPresented) {
  Sim s;
  s.sim.pin(0x14, 0);
  const auto panel = show_main(s, 300, 200);
  s.panels().open_window(50);
  auto& win = s.sim.win();
  s.sim.advance(110ms);
  const int elem = s.panels().paintings("ELEM"), zoom = s.panels().paintings("ZOOM");
  const int presents = win.presents();
  ASSERT_GE(elem, 1);
  ASSERT_GE(zoom, 1);
  s.sim.advance(550ms);  // ten frames
  EXPECT_EQ(s.panels().paintings("ELEM"), elem) << "nothing changed";
  EXPECT_EQ(s.panels().paintings("ZOOM"), zoom) << "the same pixels drawn again";
  EXPECT_EQ(win.presents(), presents);

  const struct {
    std::int32_t variable;
    double value;
    const char* what;
  } changes[] = {{0x14, 1, "icon image"}, {0x1F, 42, "string"}, {0x27, 60, "needle"},
                 {0x28, 3, "slider"},     {0x2D, 30, "sprite"},  {0x14, -1, "icon hidden"}};
  for (const auto& c : changes) {
    const int before = s.panels().paintings("ELEM");
    const int presented = win.presents();
    s.sim.pin(c.variable, c.value);
    s.sim.advance(165ms);  // three frames
    EXPECT_EQ(s.panels().paintings("ELEM"), before + 1) << c.what;
    EXPECT_EQ(win.presents(), presented + 1) << c.what << ": ELEM's box alone";
  }
  EXPECT_NE(win.pixel(panel, 2 * 5, 2 * 5), 0xFFFF0000u) << "the hidden icon is gone from the window";

  s.sim.process().set_env("PANEL_TEST_ZOOM_ROW", "20");
  s.sim.advance(165ms);
  EXPECT_EQ(s.panels().paintings("ZOOM"), zoom + 1) << "new pixels in its element";
  EXPECT_EQ(draw::count_pixels(*s.panels().window_surface(50), {0, 20, 80, 1}, draw::rgb(255, 255, 255)), 80);
  EXPECT_EQ(s.panels().paintings("ELEM"), elem + static_cast<int>(std::size(changes)));
}

// A reconnect makes the module's gauges afresh: those of an open pop-up hear that their window
// is open, those of a closed one nothing.
TEST(Panels, AReconnectTellsTheGaugesOfOpenPopUpsTheirWindowIsOpen) {
  Sim s;
  s.panels().open_window(50);
  s.clear_log();
  s.sim.gauges().reconnect();
  EXPECT_EQ(s.log(), "ZOOM:16");
  s.panels().close_window(50);
  s.clear_log();
  s.sim.gauges().reconnect();
  EXPECT_EQ(s.log(), "");
}

}  // namespace

