// The route map window on the headless window system: shown through its show routine, driven
// with the mouse as a pilot drives it, read back from its drawing log and its pixels.
#include "fmc/extras/map_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/gauge_cockpit.h"
#include "fmc/model/plan/route_test_support.h"
#include "platform/win/system.h"
#include "testkit/testkit.h"

namespace lunavex {
namespace {

using namespace std::chrono_literals;
using platform::draw::Colour;
using platform::draw::DrawRecord;
using platform::draw::PenStyle;
using platform::draw::Rect;
using platform::draw::rgb;
using testing::Cockpit;
using testing::PlanPoint;

constexpr Colour kBlack = rgb(0, 0, 0);
constexpr Colour kTeal = rgb(0, 128, 128);
constexpr Colour kMagenta = rgb(255, 0, 255);
constexpr Colour kGreen = rgb(0, 128, 0);
constexpr Colour kNavy = rgb(0, 0, 128);
constexpr Colour kDarkRed = rgb(196, 0, 0);
constexpr Colour kWhite = rgb(255, 255, 255);

std::vector<DrawRecord> of(const std::vector<DrawRecord>& records, DrawRecord::Kind kind, Colour colour) {
  std::vector<DrawRecord> out;
  for (const auto& r : records)
    if (r.kind == kind && r.fore == colour) out.push_back(r);
  return out;
}

const DrawRecord* text(const std::vector<DrawRecord>& records, const std::string& s) {
  for (const auto& r : records)
    if (r.kind == DrawRecord::Kind::Text && r.text == s) return &r;
  return nullptr;
}

int centre_x(const DrawRecord& r) { return (r.box.left + r.box.right()) / 2; }
int centre_y(const DrawRecord& r) { return (r.box.top + r.box.bottom()) / 2; }

// A cockpit with the map window: the plan written point by point, the window shown.
struct MapCockpit {
  explicit MapCockpit(std::initializer_list<PlanPoint> points) {
    testing::write_plan(fmc().route.flight_plan, points);
  }

  Fmc& fmc() { return c.fmc(); }
  MapFormState& map() { return fmc().extras.map_form; }
  platform::win::HeadlessSystem& win() { return c.window_system(); }
  platform::win::WindowHandle window() { return map().handles.window; }

  // Shows the window and keeps what the map drew.
  std::vector<DrawRecord> show() {
    c.draw_log().clear();
    show_map_form(fmc());
    return c.draw_log().records;
  }
  // What the map draws on the next redraw of the view.
  std::vector<DrawRecord> redraw() {
    c.draw_log().clear();
    map_form::List1_Click(fmc());
    return c.draw_log().records;
  }

  // Map pixels of a position in the scale of the last drawing.
  int px(double lon) { return int(std::lround(map().scale.x_pixels(lon))); }
  int py(double lat) { return int(std::lround(map().scale.y_pixels(lat))); }

  // The mouse on the window at a map pixel, and on a control's middle.
  int window_x(int map_x) { return map_control_rect(fmc(), MapControl::Map).left + map_x; }
  int window_y(int map_y) { return map_control_rect(fmc(), MapControl::Map).top + map_y; }
  void click_control(MapControl control) {
    const Rect r = map_control_rect(fmc(), control);
    win().click(window(), platform::win::button::left, r.left + 8, (r.top + r.bottom()) / 2);
    win().advance(600ms);  // two clicks never make a double click
  }
  // A click on the list's entry `row` (0 the first shown).
  void click_list_row(int row) {
    const Rect r = map_control_rect(fmc(), MapControl::List1);
    const int h = platform::draw::Surface(1, 1).measure_text({"Arial", 9.75, false}, "Xg").height;
    win().click(window(), platform::win::button::left, r.left + 20, r.top + 2 + row * h + h / 2);
    win().advance(600ms);
  }
  Colour window_pixel(int x, int y) {
    const std::uint32_t v = win().pixel(window(), x, y);
    return rgb((v >> 16) & 255, (v >> 8) & 255, v & 255);
  }

  Cockpit c;
};

TEST(MapWindow, FramesTheRouteAroundItsGreatCircleMidpoint) {
  // 600 NM due east: the midpoint at (0, 5), 750 NM of view each way, 6.25 degrees each side.
  MapCockpit m({{"AAA", "DIRECT", "ISC", 0, 0}, {"BBB", "DIRECT", "ISC", 0, 10}});
  const auto drawn = m.show();
  const ChartFrame& f = m.map().scale;
  EXPECT_NEAR(f.left(), -1.25, 1e-3);
  EXPECT_NEAR(f.top(), 6.25, 1e-3);
  EXPECT_NEAR(f.right(), 11.25, 1e-3);
  EXPECT_NEAR(f.bottom(), -6.25, 1e-3);
  EXPECT_NEAR(m.map().radius_60, 0.2083, 1e-4);
  EXPECT_NEAR(m.map().radius_40, 12.5 / 40, 1e-4);
  EXPECT_NEAR(m.map().radius_80, 12.5 / 80, 1e-4);
  EXPECT_NEAR(m.map().radius_100, 0.125, 1e-4);
  // Origin and destination: black circles of W/60 at their places, no label.
  const auto rings = of(drawn, DrawRecord::Kind::Ellipse, kBlack);
  ASSERT_EQ(rings.size(), 2u);
  const int r60 = int(std::lround(0.2083 / 12.5 * f.pixel_width));
  EXPECT_NEAR(centre_x(rings[0]), m.px(0), 1);
  EXPECT_NEAR(centre_x(rings[1]), m.px(10), 1);
  EXPECT_NEAR(centre_y(rings[1]), m.py(0), 1);
  EXPECT_NEAR(rings[0].box.width / 2, r60, 1);
  EXPECT_EQ(text(drawn, "AAA   - 00000"), nullptr);
  // The window: captioned, 9600 x 7095 twips at 15 twips a pixel, in front, timer off.
  EXPECT_EQ(m.win().title(m.window()), "Map View");
  EXPECT_TRUE(m.win().window_visible(m.window()));
  EXPECT_EQ(m.win().front_window(), m.window());
  const auto place = m.win().window_rect(m.window());
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(place->width, 640);
  EXPECT_EQ(place->height, 473);
  EXPECT_FALSE(m.win().timer_enabled(m.map().handles.timer));
  // The map picture reached the window: the leg between the two airports is magenta there.
  EXPECT_EQ(m.window_pixel(m.window_x(m.px(5)), m.window_y(m.py(0))), kMagenta);
}

TEST(MapWindow, PointLabelsAreFiveCharactersAndFiveDigits) {
  const struct {
    const char* ident;
    std::int32_t altitude;
    const char* label;
  } cases[] = {
      {"ABC", 5000, "ABC   - 05000"},
      {"ABCDEFG", 35000, "ABCDE - 35000"},
      {"KSEA", 433, "KSEA  - 00433"},
      {"", 0, "      - 00000"},
  };
  for (const auto& c : cases) EXPECT_EQ(map_point_label(c.ident, c.altitude), c.label) << c.ident;

  MapCockpit m({{"KAAA", "DIRECT", "APT", 0, 0},
                {"ABC", "DIRECT", "ISC", 0.5f, 0.5f},
                {"ABCDEFG", "DIRECT", "ISC", 1, 1},
                {"KBBB", "DIRECT", "APT", 2, 2}});
  auto& plan = m.fmc().route.flight_plan;
  plan.altitude1[1] = 5000;
  plan.altitude1[2] = 12000;
  plan.origin.elevation = 433;
  plan.dest.elevation = 20;
  m.show();
  const std::vector<std::string> want = {"KAAA  - 00433", "ABC   - 05000", "ABCDE - 12000", "KBBB  - 00020"};
  EXPECT_EQ(m.map().list, want);
  EXPECT_EQ(m.map().list_index, -1);
}

TEST(MapWindow, AChosenEntryIsDrawnTealWithItsLabelAndResetClearsIt) {
  // Two route points of one ident and altitude: choosing either highlights both.
  MapCockpit m({{"KAAA", "DIRECT", "APT", 0, 0},
                {"ABC", "DIRECT", "ISC", 1, 1},
                {"XYZ", "DIRECT", "ISC", 2, 2},
                {"ABC", "DIRECT", "ISC", 3, 3},
                {"KBBB", "DIRECT", "APT", 4, 4}});
  m.fmc().route.flight_plan.altitude1[1] = m.fmc().route.flight_plan.altitude1[3] = 5000;
  m.show();
  m.c.draw_log().clear();
  m.click_list_row(1);
  EXPECT_EQ(m.map().list_index, 1);
  const auto drawn = m.c.draw_log().records;
  const auto teal = of(drawn, DrawRecord::Kind::Ellipse, kTeal);
  ASSERT_EQ(teal.size(), 2u);
  EXPECT_NEAR(centre_x(teal[0]), m.px(1), 1);
  EXPECT_NEAR(centre_x(teal[1]), m.px(3), 1);
  int labels = 0;
  for (const auto& r : drawn)
    if (r.kind == DrawRecord::Kind::Text && r.text == "ABC   - 05000" && r.fore == kTeal) {
      ++labels;
      EXPECT_EQ(r.font.face, "MS Sans Serif");
    }
  EXPECT_EQ(labels, 2);
  // The label's top-left corner is the point.
  const DrawRecord* label = text(drawn, "ABC   - 05000");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->box.left, m.px(1));
  EXPECT_EQ(label->box.top, m.py(1));
  // The other route point stays magenta with a dot; the airports black.
  EXPECT_EQ(of(drawn, DrawRecord::Kind::Ellipse, kMagenta).size(), 1u);
  EXPECT_EQ(of(drawn, DrawRecord::Kind::Dot, kMagenta).size(), 1u);
  EXPECT_EQ(of(drawn, DrawRecord::Kind::Dot, kTeal).size(), 2u);
  EXPECT_EQ(of(drawn, DrawRecord::Kind::Ellipse, kBlack).size(), 2u);
  // The list shows the entry chosen.
  const Rect list = map_control_rect(m.fmc(), MapControl::List1);
  const int h = platform::draw::Surface(1, 1).measure_text({"Arial", 9.75, false}, "Xg").height;
  EXPECT_EQ(m.window_pixel(list.right() - 10, list.top + 2 + h + h / 2), rgb(0, 0, 128));

  // Choosing the destination highlights the airport circle and prints its label.
  m.c.draw_log().clear();
  m.click_list_row(4);
  const auto dest = m.c.draw_log().records;
  EXPECT_EQ(of(dest, DrawRecord::Kind::Ellipse, kTeal).size(), 1u);
  EXPECT_NE(text(dest, "KBBB  - 00000"), nullptr);

  // "Reset Map View": the list again from the plan, nothing chosen, nothing teal.
  m.fmc().route.flight_plan.ident[2] = "QQQ";
  m.c.draw_log().clear();
  m.click_control(MapControl::Command1);
  EXPECT_EQ(m.map().list_index, -1);
  EXPECT_EQ(m.map().list[2], "QQQ   - 00000");
  const auto reset = m.c.draw_log().records;
  EXPECT_FALSE(reset.empty());
  EXPECT_TRUE(of(reset, DrawRecord::Kind::Ellipse, kTeal).empty());
  EXPECT_TRUE(of(reset, DrawRecord::Kind::Text, kTeal).empty());
}

TEST(MapWindow, TheInternalViewDrawsARunwayOnlyWhileItIsChosen) {
  MapCockpit m({{"KAAA", "DIRECT", "APT", 0, 0}, {"KBBB", "DIRECT", "APT", 2, 2}});
  auto& rwy = m.fmc().core.link.incoming.fltplan.rwy;
  rwy[0].lat = 0.01f, rwy[0].lon = 0.0f, rwy[0].opposite_lat = -0.01f, rwy[0].opposite_lon = 0.0f;
  rwy[1].lat = 2.0f, rwy[1].lon = 2.01f, rwy[1].opposite_lat = 2.0f, rwy[1].opposite_lon = 1.99f;
  auto& flight = m.fmc().perf.flight_data;
  m.show();
  const struct {
    std::int16_t dep, arr;
    std::size_t lines;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 2, 1}, {2, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dep * 10 + c.arr);
    flight.dep_rwy_state = c.dep;
    flight.arr_rwy_state = c.arr;
    const auto black = of(m.redraw(), DrawRecord::Kind::Line, kBlack);
    ASSERT_EQ(black.size(), c.lines);
    if (c.arr != 0) {
      // The arrival first, from the selected end to the opposite end.
      EXPECT_EQ(black[0].box, (Rect::from_edges(m.px(2.01), m.py(2.0), m.px(1.99), m.py(2.0))));
    }
    if (c.dep != 0) {
      EXPECT_EQ(black.back().box, (Rect::from_edges(m.px(0), m.py(0.01), m.px(0), m.py(-0.01))));
    }
  }
}

TEST(MapWindow, HoldsShowTheirPatternAndAFilledCircleForEachEntryPoint) {
  MapCockpit m({{"KAAA", "DIRECT", "APT", 0, 0}, {"KBBB", "DIRECT", "APT", 2, 2}});
  auto& lateral = m.fmc().lateral;
  lateral.hold_count = 2;
  const float entry_counts[2] = {5.0f, 2.0f};
  for (int h = 0; h < 2; ++h) {
    HoldRecord& hold = lateral.hold_table[static_cast<std::size_t>(h)];
    hold.hold_fix_lat = 1.0f + h;
    hold.hold_fix_lon = 1.0f;
    hold.entry_count = entry_counts[h];
    for (std::size_t e = 0; e < 6; ++e) {
      hold.entry_lat[e] = 1.0f + h;
      hold.entry_lon[e] = 0.1f * float(e + 1);
    }
  }
  m.show();
  const auto drawn = m.redraw();
  std::vector<DrawRecord> filled;
  for (const auto& r : of(drawn, DrawRecord::Kind::Ellipse, kGreen))
    if (r.filled) filled.push_back(r);
  ASSERT_EQ(filled.size(), 6u + 3u);
  EXPECT_EQ(filled[0].fill, kBlack);
  EXPECT_NEAR(centre_x(filled[5]), m.px(0.6), 1);
  EXPECT_NEAR(centre_y(filled[5]), m.py(1.0), 1);
  EXPECT_NEAR(centre_y(filled[8]), m.py(2.0), 1);
  EXPECT_NEAR(centre_x(filled[8]), m.px(0.3), 1);
  // Each hold: the fix, three corners and three further points, outlined.
  std::size_t outlined = 0;
  for (const auto& r : of(drawn, DrawRecord::Kind::Ellipse, kGreen)) outlined += r.filled ? 0 : 1;
  // Two holds of seven, plus the FIX INFO fix and the two profile points (three green rings).
  EXPECT_EQ(outlined, 2u * 7u + 3u);

  // Counts out of range are cut to the tables: five holds (the three empty ones with their
  // entry point 0), six entry points at most.
  lateral.hold_count = 40;
  lateral.hold_table[0].entry_count = 90.0f;
  std::size_t rings = 0;
  for (const auto& r : of(m.redraw(), DrawRecord::Kind::Ellipse, kGreen)) rings += r.filled ? 1 : 0;
  EXPECT_EQ(rings, 6u + 3u + 3u);
}

TEST(MapWindow, FixInfoLinesAreDottedCirclesAndRadials) {
  MapCockpit m({{"KAAA", "DIRECT", "APT", 0, 0}, {"KBBB", "DIRECT", "APT", 0, 10}});
  auto& fix = m.fmc().lateral.fix_info;
  fix.ref_lat = 0.0f;
  fix.ref_lon = 5.0f;
  auto& block = m.fmc().core.link.incoming.fltplan;
  block.fix_count = 3;
  block.fix_distance[0] = 60.0f, block.fix_radial[0] = 99999.0f;  // a ring of 60 NM
  block.fix_distance[1] = 99999.0f, block.fix_radial[1] = 90.0f;  // the radial east
  block.fix_distance[2] = 99999.0f, block.fix_radial[2] = 99999.0f;  // nothing
  m.show();
  const auto drawn = m.redraw();
  std::vector<DrawRecord> dotted;
  for (const auto& r : drawn)
    if (r.style == PenStyle::Dot && (r.kind == DrawRecord::Kind::Ellipse || r.kind == DrawRecord::Kind::Line))
      dotted.push_back(r);
  ASSERT_EQ(dotted.size(), 2u);
  EXPECT_EQ(dotted[0].kind, DrawRecord::Kind::Ellipse);
  EXPECT_EQ(dotted[0].fore, kGreen);
  const double degree = m.map().scale.pixel_width / m.map().scale.width();
  EXPECT_NEAR(dotted[0].box.width / 2.0, degree, 1.0);
  EXPECT_NEAR(centre_x(dotted[0]), m.px(5), 1);
  // The radial: from the fix to 360 NM (6 degrees) on its course.
  EXPECT_EQ(dotted[1].kind, DrawRecord::Kind::Line);
  EXPECT_EQ(dotted[1].box.left, m.px(5));
  EXPECT_EQ(dotted[1].box.top, m.py(0));
  EXPECT_NEAR(dotted[1].box.right(), m.px(11), 1);
  EXPECT_NEAR(dotted[1].box.bottom(), m.py(0), 1);
  // The style is solid again after each line: the next drawing is solid.
  EXPECT_EQ(m.map().map->pen_style(), PenStyle::Solid);
  // The fix itself: a green ring of W/80.
  EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const DrawRecord& r) {
    return r.kind == DrawRecord::Kind::Ellipse && r.fore == kGreen && r.style == PenStyle::Solid &&
           std::abs(centre_x(r) - m.px(5)) <= 1 && std::abs(r.box.width / 2.0 - degree * 12.5 / 80) <= 1;
  }));
  EXPECT_TRUE(of(drawn, DrawRecord::Kind::Line, kDarkRed).empty());

  // The abeam point: a dark red ring of W/100 and a line from the fix; a count of 40 reads three.
  fix.abeam_set = runtime::kTrue16;
  fix.abeam_lat = 1.0f;
  fix.abeam_lon = 5.0f;
  block.fix_count = 40;
  const auto abeam = m.redraw();
  ASSERT_EQ(of(abeam, DrawRecord::Kind::Line, kDarkRed).size(), 1u);
  EXPECT_EQ(of(abeam, DrawRecord::Kind::Line, kDarkRed)[0].box, (Rect::from_edges(m.px(5), m.py(0), m.px(5), m.py(1))));
  ASSERT_EQ(of(abeam, DrawRecord::Kind::Ellipse, kDarkRed).size(), 1u);
}

TEST(MapWindow, TheFileMapViewWithoutTheLinkSaysSoOncePerLoss) {
  MapCockpit m({{"KAAA", "DIRECT", "APT", 0, 0}, {"KBBB", "DIRECT", "APT", 0, 10}});
  m.show();
  const Rect box = map_control_rect(m.fmc(), MapControl::Map);
  const Colour on_leg = m.window_pixel(m.window_x(m.px(5)), m.window_y(m.py(0)));
  ASSERT_EQ(on_leg, kMagenta);
  m.c.draw_log().clear();
  m.click_control(MapControl::Option2);
  EXPECT_TRUE(m.map().file_map_view);
  EXPECT_TRUE(m.win().timer_enabled(m.map().handles.timer));
  m.win().advance(5s);
  ASSERT_EQ(m.win().message_boxes().size(), 1u);
  EXPECT_EQ(m.win().message_boxes()[0].text, "FMC not connected to Aircraft!");
  EXPECT_EQ(m.win().message_boxes()[0].buttons, platform::win::MessageBoxButtons::Ok);
  // Nothing was drawn; the map keeps its picture.
  for (const auto& r : m.c.draw_log().records) EXPECT_NE(r.kind, DrawRecord::Kind::Ellipse);
  EXPECT_EQ(m.window_pixel(m.window_x(m.px(5)), m.window_y(m.py(0))), kMagenta);
  EXPECT_EQ(m.window_pixel(box.left + 1, box.top + 1), kWhite);

  // Linked for a while, then lost again: one more message.
  for (auto& b : m.fmc().core.link.blocks) b.link_flag = 1;
  m.win().advance(2s);
  EXPECT_EQ(m.win().message_boxes().size(), 1u);
  for (auto& b : m.fmc().core.link.blocks) b.link_flag = 0;
  m.win().advance(3s);
  EXPECT_EQ(m.win().message_boxes().size(), 2u);

  // Back to the internal view: the timer stops, the map draws again.
  m.click_control(MapControl::Option1);
  EXPECT_FALSE(m.map().file_map_view);
  EXPECT_FALSE(m.win().timer_enabled(m.map().handles.timer));
  m.win().advance(3s);
  EXPECT_EQ(m.win().message_boxes().size(), 2u);
}

TEST(MapWindow, DraggingZoomsTurnsOrLeavesTheView) {
  MapCockpit m({{"KAAA", "DIRECT", "APT", 0, 0}, {"KBBB", "DIRECT", "APT", 0, 10}});
  m.show();
  const ChartFrame before = m.map().scale;
  auto& win = m.win();
  const auto left = platform::win::button::left;

  // Top-left to bottom-right: the rectangle becomes the view.
  win.mouse_down(m.window(), left, m.window_x(100), m.window_y(120));
  win.mouse_move(m.window(), m.window_x(200), m.window_y(180));
  // A red outline in exclusive-or on the white map: white ^ red.
  const Colour band = rgb(255 ^ 255, 255 ^ 0, 255 ^ 0);
  EXPECT_EQ(m.window_pixel(m.window_x(150), m.window_y(120)), band);
  EXPECT_EQ(m.window_pixel(m.window_x(200), m.window_y(150)), band);
  win.mouse_move(m.window(), m.window_x(180), m.window_y(160));
  // The first outline is gone, the second drawn.
  EXPECT_EQ(m.window_pixel(m.window_x(190), m.window_y(120)), kWhite);
  EXPECT_EQ(m.window_pixel(m.window_x(150), m.window_y(160)), band);
  win.mouse_up(m.window(), left, m.window_x(200), m.window_y(180));
  const ChartFrame zoomed = m.map().scale;
  EXPECT_NEAR(zoomed.left(), before.lon_at(100), 1e-4);
  EXPECT_NEAR(zoomed.top(), before.lat_at(120), 1e-4);
  EXPECT_NEAR(zoomed.right(), before.lon_at(200), 1e-4);
  EXPECT_NEAR(zoomed.bottom(), before.lat_at(180), 1e-4);
  EXPECT_EQ(m.map().map->draw_mode(), platform::draw::DrawMode::Copy);
  // The redraw took the outline away.
  const Rect box = map_control_rect(m.fmc(), MapControl::Map);
  int band_pixels = 0;
  for (int y = box.top; y < box.bottom(); ++y)
    for (int x = box.left; x < box.right(); ++x) band_pixels += m.window_pixel(x, y) == band;
  EXPECT_EQ(band_pixels, 0);
  win.advance(600ms);

  // Bottom-right to top-left: the press point is the top-left corner, so east is left and
  // north at the bottom.
  m.click_control(MapControl::Command1);
  const ChartFrame reset = m.map().scale;
  EXPECT_NEAR(reset.left(), before.left(), 1e-6);
  win.mouse_down(m.window(), left, m.window_x(400), m.window_y(400));
  win.mouse_move(m.window(), m.window_x(20), m.window_y(20));
  win.mouse_up(m.window(), left, m.window_x(20), m.window_y(20));
  EXPECT_LT(m.map().scale.scale_width, 0);
  EXPECT_GT(m.map().scale.scale_height, 0);
  const auto turned = m.redraw();
  const auto rings = of(turned, DrawRecord::Kind::Ellipse, kBlack);
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_GT(centre_x(rings[0]), centre_x(rings[1]));  // the origin right of the destination
  win.advance(600ms);

  // No width: the view stays; the right button draws no band.
  const ChartFrame kept = m.map().scale;
  win.mouse_down(m.window(), left, m.window_x(50), m.window_y(50));
  win.mouse_move(m.window(), m.window_x(50), m.window_y(300));
  win.mouse_up(m.window(), left, m.window_x(50), m.window_y(300));
  EXPECT_DOUBLE_EQ(m.map().scale.scale_left, kept.scale_left);
  EXPECT_DOUBLE_EQ(m.map().scale.scale_width, kept.scale_width);
  EXPECT_DOUBLE_EQ(m.map().scale.scale_height, kept.scale_height);
  win.advance(600ms);
  m.c.draw_log().clear();
  win.mouse_down(m.window(), platform::win::button::right, m.window_x(50), m.window_y(50));
  win.mouse_move(m.window(), m.window_x(90), m.window_y(90));
  win.mouse_up(m.window(), platform::win::button::right, m.window_x(90), m.window_y(90));
  EXPECT_TRUE(m.c.draw_log().of_kind(DrawRecord::Kind::Line).empty());
  EXPECT_DOUBLE_EQ(m.map().scale.scale_left, kept.scale_left);
}

// Without a route there is no top of climb or descent to label.
TEST(MapWindow, WithoutARouteNoTopOfClimbOrDescentIsDrawn) {
  MapCockpit none({{"KAAA", "DIRECT", "APT", 0, 0}, {"KBBB", "DIRECT", "APT", 0, 10}});
  none.fmc().route.flight_plan = FlightPlanRecord();  // nothing entered
  const auto drawn = none.show();
  EXPECT_EQ(text(drawn, "Top of Climb"), nullptr);
  EXPECT_EQ(text(drawn, "Top of Descent"), nullptr);

  MapCockpit route({{"KAAA", "DIRECT", "APT", 0, 0}, {"KBBB", "DIRECT", "APT", 0, 10}});
  const auto with_route = route.show();
  EXPECT_NE(text(with_route, "Top of Climb"), nullptr);
  EXPECT_NE(text(with_route, "Top of Descent"), nullptr);
}

TEST(MapWindow, ARouteAcrossTheDateLineRunsEastToTheRight) {
  MapCockpit m({{"AAA", "DIRECT", "ISC", 35, 170}, {"BBB", "DIRECT", "ISC", 35, -170}});
  const auto drawn = m.show();
  EXPECT_GT(m.map().scale.scale_width, 0);
  const auto rings = of(drawn, DrawRecord::Kind::Ellipse, kBlack);
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_LT(centre_x(rings[0]) + 100, centre_x(rings[1]));
  // Both inside the picture, the leg between them short and unbroken.
  const int w = m.map().scale.pixel_width;
  EXPECT_GT(centre_x(rings[0]), 0);
  EXPECT_LT(centre_x(rings[1]), w);
  const auto legs = of(drawn, DrawRecord::Kind::Line, kMagenta);
  ASSERT_EQ(legs.size(), 1u);
  EXPECT_LT(legs[0].box.left, legs[0].box.right());
  EXPECT_LT(legs[0].box.right() - legs[0].box.left, w);
}

TEST(MapWindow, AnOpenWindowComesToTheFrontAndIsFramedAgainWhenActivated) {
  MapCockpit m({{"KAAA", "DIRECT", "APT", 0, 0}, {"KBBB", "DIRECT", "APT", 0, 10}});
  m.show();
  const auto first = m.window();
  // Zoomed, then the CDU takes the focus and the map is shown again: the same window, in
  // front, framed afresh.
  auto& win = m.win();
  win.mouse_down(first, platform::win::button::left, m.window_x(10), m.window_y(10));
  win.mouse_up(first, platform::win::button::left, m.window_x(100), m.window_y(100));
  const double zoomed_width = m.map().scale.width();
  EXPECT_LT(zoomed_width, 5);
  const auto other = win.create_window({"LunavexCDU", "", {0, 0, 508, 768}, true}, {});
  win.set_focus(other);
  show_map_form(m.fmc());
  EXPECT_EQ(m.window(), first);
  EXPECT_EQ(win.front_window(), first);
  EXPECT_EQ(win.focused_window(), first);
  EXPECT_NEAR(m.map().scale.width(), 12.5, 1e-3);
  // A window of another program between: the zoom stays.
  win.advance(600ms);
  win.mouse_down(first, platform::win::button::left, m.window_x(10), m.window_y(10));
  win.mouse_up(first, platform::win::button::left, m.window_x(100), m.window_y(100));
  const auto foreign = win.add_foreign_window(4242, "Other", "Other", {0, 0, 50, 50});
  win.set_focus(foreign);
  win.set_focus(first);
  EXPECT_LT(m.map().scale.width(), 5);
  // Closed from its frame, it goes with its timer; shown again, it is a new window.
  win.request_close(first);
  win.advance(10ms);
  EXPECT_FALSE(map_form_open(m.fmc()));
  EXPECT_FALSE(win.window_exists(first));
  show_map_form(m.fmc());
  EXPECT_TRUE(map_form_open(m.fmc()));
  EXPECT_NE(m.window(), first);
}

TEST(MapWindow, APictureOfTheMapShowsTheRoute) {
  MapCockpit m({{"KSEA", "DIRECT", "APT", 47.45f, -122.31f},
                {"SEA", "DIRECT", "VOR", 47.43f, -122.31f},
                {"OLM", "DIRECT", "VOR", 46.97f, -122.90f},
                {"BTG", "DIRECT", "VOR", 45.75f, -122.59f},
                {"KPDX", "DIRECT", "APT", 45.59f, -122.60f}});
  auto& profile = m.fmc().perf.vnav_profile;
  profile.tc_lat = 47.1f, profile.tc_lon = -122.6f;
  profile.td_lat = 46.0f, profile.td_lon = -122.7f;
  m.show();
  testkit::TempFolder folder("map-picture");
  const auto file = folder / "map.png";
  m.map().map->write_png(file);
  const auto picture = platform::draw::Surface::load_bitmap(file);
  EXPECT_EQ(picture.width(), m.map().scale.pixel_width);
  // Halfway along the leg OLM - BTG lies magenta; the top of climb carries its label in green.
  const int x = (m.px(-122.90) + m.px(-122.59)) / 2, y = (m.py(46.97) + m.py(45.75)) / 2;
  int magenta = 0;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) magenta += picture.pixel(x + dx, y + dy) == kMagenta;
  EXPECT_GT(magenta, 0);
  int green = 0;
  for (int dy = 0; dy < 12; ++dy)
    for (int dx = 0; dx < 60; ++dx) green += picture.pixel(m.px(-122.6) + dx, m.py(47.1) + dy) == kGreen;
  EXPECT_GT(green, 10);
}

// The file-map view beside the gauge module's blocks.
using MapWindowWithGauge = testing::GaugeCockpitTest;

TEST_F(MapWindowWithGauge, TheFileMapViewFollowsTheBlockAndTheAircraft) {
  Cockpit& c = start("map-window");
  ASSERT_TRUE(all_blocks_linked(c.fmc()));
  auto& plan = gauge<fmlink::FM_Flight_Plan>();
  plan.dept_id = "KAAA";
  plan.dept_lat = 0, plan.dept_lon = 0;
  plan.dest_id = "KBBB";
  plan.dest_lat = 0, plan.dest_lon = 10;
  plan.num_wpt = 2;
  plan.wpt[0].lat = 0, plan.wpt[0].lon = 0;
  plan.wpt[1].ident = "MID";
  plan.wpt[1].lat = 0, plan.wpt[1].lon = 5;
  plan.wpt[1].alt_1 = 31000;
  plan.wpt[2].lat = 0, plan.wpt[2].lon = 10;
  plan.rwy[0] = {};
  plan.rwy[1].lat = 0.0f;  // no arrival runway at latitude 0
  plan.rwy[1].lon = 10.0f;
  plan.rwy[0].lat = 0.01f, plan.rwy[0].opposite_lat = -0.01f;
  plan.vpt[0] = -90, plan.vpt[2] = -90;
  auto& sim = gauge<fmlink::FM_FS2K>();
  sim.lat = 0.5f;
  sim.lon = 2.0f;
  testing::write_plan(c.fmc().route.flight_plan, {{"KAAA", "DIRECT", "APT", 0, 0}, {"KBBB", "DIRECT", "APT", 0, 10}});
  c.advance(500ms);

  show_map_form(c.fmc());
  MapFormState& map = c.fmc().extras.map_form;
  auto px = [&](double lon) { return int(std::lround(map.scale.x_pixels(lon))); };
  auto py = [&](double lat) { return int(std::lround(map.scale.y_pixels(lat))); };
  c.draw_log().clear();
  map.file_map_view = true;
  map_form::Option2_Click(c.fmc());
  EXPECT_TRUE(c.window_system().timer_enabled(map.handles.timer));
  EXPECT_TRUE(c.window_system().message_boxes().empty());
  auto drawn = c.draw_log().records;
  auto aircraft = of(drawn, DrawRecord::Kind::Ellipse, kNavy);
  ASSERT_EQ(aircraft.size(), 1u);
  EXPECT_TRUE(aircraft[0].filled);
  EXPECT_NEAR(centre_x(aircraft[0]), px(2.0), 1);
  EXPECT_NEAR(centre_y(aircraft[0]), py(0.5), 1);
  // The block's route: the point of the block and its legs, the departure runway only.
  EXPECT_EQ(of(drawn, DrawRecord::Kind::Ellipse, kMagenta).size(), 1u);
  EXPECT_EQ(of(drawn, DrawRecord::Kind::Line, kMagenta).size(), 2u);
  const auto runways = of(drawn, DrawRecord::Kind::Line, kBlack);
  ASSERT_EQ(runways.size(), 1u);
  EXPECT_EQ(runways[0].box, (Rect::from_edges(px(0), py(0.01), px(0), py(-0.01))));
  EXPECT_EQ(map.list[0], "KAAA  - 00000");  // the list is the program's plan

  // The aircraft moves; the next second's redraw follows it.
  sim.lat = 1.0f;
  sim.lon = 3.0f;
  c.draw_log().clear();
  c.advance(1s);
  aircraft = of(c.draw_log().records, DrawRecord::Kind::Ellipse, kNavy);
  ASSERT_FALSE(aircraft.empty());
  EXPECT_NEAR(centre_x(aircraft.back()), px(3.0), 1);
  EXPECT_NEAR(centre_y(aircraft.back()), py(1.0), 1);

  // A count past the block's 99 points reads none beyond them and draws without a fault.
  plan.num_wpt = 500;
  c.draw_log().clear();
  c.advance(1s);
  drawn = c.draw_log().records;
  EXPECT_EQ(of(drawn, DrawRecord::Kind::Line, kMagenta).size(), 98u);
  EXPECT_EQ(of(drawn, DrawRecord::Kind::Ellipse, kMagenta).size(), 97u);
  EXPECT_EQ(of(drawn, DrawRecord::Kind::Ellipse, kNavy).size(), 1u);
  EXPECT_TRUE(c.window_system().message_boxes().empty());
  // The window wrote nothing into the block.
  EXPECT_EQ(plan.num_wpt, 500);
  close_map_form(c.fmc());
}

// The one-second redraw of the file-map view during a drag draws the map as always and the band
// over it, so the next move of the drag takes the band away whole and no fragment stays.
TEST_F(MapWindowWithGauge, TheFileMapRedrawDuringADragKeepsTheMapAndTheBand) {
  Cockpit& c = start("map-drag");
  ASSERT_TRUE(all_blocks_linked(c.fmc()));
  auto& plan = gauge<fmlink::FM_Flight_Plan>();
  plan.dept_id = "KAAA";
  plan.dest_id = "KBBB";
  plan.dest_lon = 10;
  plan.num_wpt = 1;
  plan.wpt[1].lon = 10;
  testing::write_plan(c.fmc().route.flight_plan, {{"KAAA", "DIRECT", "APT", 0, 0}, {"KBBB", "DIRECT", "APT", 0, 10}});
  c.advance(500ms);
  show_map_form(c.fmc());
  MapFormState& map = c.fmc().extras.map_form;
  map.file_map_view = true;
  map_form::Option2_Click(c.fmc());
  auto& win = c.window_system();
  const auto window = map.handles.window;
  const Rect box = map_control_rect(c.fmc(), MapControl::Map);
  const auto pixel = [&](int map_x, int map_y) {
    const std::uint32_t v = win.pixel(window, box.left + map_x, box.top + map_y);
    return rgb((v >> 16) & 255, (v >> 8) & 255, v & 255);
  };
  const int leg_y = int(std::lround(map.scale.y_pixels(0)));
  const int leg_x = int(std::lround(map.scale.x_pixels(7)));
  ASSERT_EQ(pixel(leg_x, leg_y), kMagenta);

  // A band from above the leg to below it, then the timer's redraw.
  const auto left = platform::win::button::left;
  win.mouse_down(window, left, box.left + leg_x - 40, box.top + leg_y - 60);
  win.mouse_move(window, box.left + leg_x + 40, box.top + leg_y + 60);
  c.advance(1s);
  const Colour band = rgb(255 ^ 255, 255 ^ 0, 255 ^ 0);  // red in exclusive-or over white
  EXPECT_EQ(pixel(leg_x, leg_y), kMagenta) << "the leg is drawn as always";
  EXPECT_EQ(pixel(leg_x, leg_y - 60), band) << "the band is over the map";
  EXPECT_EQ(pixel(leg_x - 40, leg_y - 30), band);

  // The drag goes on: the old band goes whole, the new one shows.
  win.mouse_move(window, box.left + leg_x + 20, box.top + leg_y + 30);
  EXPECT_EQ(pixel(leg_x, leg_y - 60), band);  // the top edge stays where it was
  EXPECT_EQ(pixel(leg_x + 40, leg_y + 45), kWhite) << "a fragment of the old band";
  EXPECT_EQ(pixel(leg_x + 30, leg_y + 60), kWhite) << "a fragment of the old band";
  EXPECT_EQ(pixel(leg_x + 20, leg_y + 10), band);
  win.mouse_up(window, left, box.left + leg_x + 20, box.top + leg_y + 30);
  EXPECT_EQ(map.map->draw_mode(), platform::draw::DrawMode::Copy);
  close_map_form(c.fmc());
}

// The blocks' initial contents hold no route: the file-map view draws no top of climb or descent.
TEST_F(MapWindowWithGauge, TheFileMapViewWithoutARouteDrawsNoTopOfClimbOrDescent) {
  Cockpit& c = start("map-empty");
  ASSERT_TRUE(all_blocks_linked(c.fmc()));
  c.advance(500ms);
  show_map_form(c.fmc());
  MapFormState& map = c.fmc().extras.map_form;
  map.file_map_view = true;
  c.draw_log().clear();
  map_form::Option2_Click(c.fmc());
  const auto drawn = c.draw_log().records;
  EXPECT_NE(of(drawn, DrawRecord::Kind::Ellipse, kNavy).size(), 0u);  // the aircraft still shows
  EXPECT_EQ(text(drawn, "Top of Climb"), nullptr);
  EXPECT_EQ(text(drawn, "Top of Descent"), nullptr);
  close_map_form(c.fmc());
}

}  // namespace
}  // namespace lunavex
