// The module on the simulator stand-in's own aircraft, flown as a pilot flies it: stick, levers,
// switches and clicks, no variable pinned. Every variable the module reads has its writer in the
// simulator, and what the displays show follows what the aircraft does: the horizon in a climb,
// the bank of a turn on both attitude indicators and the director's bar leading into it, the
// VOR needles pointing at the station, the doors and the memo at the gate with the parking
// brake set by its handle, the ailerons and the spoilers on the flight controls page.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "aero/earth.h"
#include "aero/stations.h"
#include "gauges/displays/display_gauges.h"
#include "gauges/displays/sd/sd_display.h"
#include "gauges/frame/acdata.h"
#include "gauges/module/exports.h"
#include "gauges/module/module.h"
#include "gauges/frame/sim_feed.h"
#include "gauges/frame/variable_reads.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/artwork_pedestal.h"
#include "gauges/testing/panel.h"
#include "platform/draw/dc.h"
#include "platform/draw/draw.h"
#include "platform/draw/test_pixels.h"
#include "platform/fsuipc/offsets.h"
#include "sim/headless.h"
#include "sim/vars.h"
#include "testkit/testkit.h"
#include "tools/paneltool/steps.h"

namespace {

namespace fs = std::filesystem;
namespace draw = platform::draw;
namespace offsets = platform::fsuipc::offsets;
using namespace std::chrono_literals;
using pellwick::artwork::Action;

constexpr double kPi = 3.14159265358979323846;

// The world of these flights: EGLL, and the VOR BPK 117.50 with its DME north of it.
constexpr aero::LatLon kBpk{51.7500, -0.1000};
constexpr double kBpkMhz = 117.50;

std::string stations() {
  aero::Stations s;
  s.airports.push_back({"EGLL", 51.47122, -0.46097776, 83, {}});
  aero::RadioStation vor;
  vor.kind = aero::StationKind::vor;
  vor.ident = "BPK";
  vor.lat = kBpk.lat, vor.lon = kBpk.lon, vor.frequency = kBpkMhz, vor.elevation_ft = 300, vor.dme = true;
  s.radios.push_back(vor);
  std::ostringstream out;
  aero::write_stations(out, s);
  return out.str();
}

// Degrees from `a` to `b` the short way, -180..180.
double turn_between(double a, double b) {
  double d = std::fmod(b - a, 360.0);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// The initial course from one point to another on a sphere, by its own formula.
double course_to(double lat1, double lon1, double lat2, double lon2) {
  const double r = kPi / 180.0;
  const double p1 = lat1 * r, p2 = lat2 * r, dl = (lon2 - lon1) * r;
  const double c = std::atan2(std::sin(dl) * std::cos(p2), std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl));
  return std::fmod(c / r + 360.0, 360.0);
}

// The module built into the test on the headless simulator, the aircraft as `scenario` says,
// the panel configuration placed, the battery switched on by the pilot.
class Cockpit {
 public:
  explicit Cockpit(const std::string& scenario) {
    fs::create_directories(root_ / "Gauges");
    fs::copy_file(PELLWICK_PANEL_CONFIG, root_ / "Gauges" / "panel.cfg");
    fs::create_directories(root_ / "Sound");
    fs::create_directory_symlink(PELLWICK_CALLOUT_FOLDER, root_ / "Sound" / "Morvik");
    testkit::write_file(root_ / "SCENERY" / "stations.txt", stations());
    testkit::write_file(root_ / "scenario.txt", scenario);
    sim_ = std::make_unique<simhost::Headless>(fs::absolute(root_.path()));
    std::string error;
    EXPECT_TRUE(sim_->load_scenario(root_ / "scenario.txt", error)) << error;
    EXPECT_TRUE(sim_->attach_module(pellwick::module_import_table(), pellwick::module_linkage(), error)) << error;
    EXPECT_TRUE(sim_->place_panels(root_ / "Gauges" / "panel.cfg", error)) << error;
    sim_->start();
    // The stick: what the pilot holds is the control input (and its axis) of every frame.
    stick_companion_ = sim_->add_companion([this] { hold_stick(); });
    for (const char* step : {"state:elec_bat_switch_1_pos=1", "state:elec_bat_switch_2_pos=1", "wait:1000"}) run(step);
  }
  ~Cockpit() { sim_->remove_companion(stick_companion_); }

  // One paneltool step; what it printed.
  std::string run(const std::string& text) {
    const auto step = paneltool::parse_step(text);
    EXPECT_TRUE(step) << text;
    std::string out;
    if (step) paneltool::run_step(*sim_, *step, out, nullptr);
    return out;
  }
  void click(const std::string& gauge, Action action) {
    const auto at = pellwick::testing::area_centre(gauge, action);
    ASSERT_TRUE(at) << gauge;
    run("click:" + gauge + "@" + std::to_string(at->first) + "," + std::to_string(at->second));
  }
  // The stick held at `elevator` (nose up positive) and `aileron` (right positive), -1..1,
  // until moved again; 0, 0 lets it go.
  void stick(double elevator, double aileron) {
    elevator_ = static_cast<std::int16_t>(std::lround(elevator * 16383));
    aileron_ = static_cast<std::int16_t>(std::lround(aileron * 16383));
    hold_stick();
  }
  void wait(std::chrono::milliseconds t) { sim_->advance(t); }

  simhost::Headless& sim() { return *sim_; }
  const simhost::Flight& flight() { return sim_->host().aircraft.model.flight(); }
  pellwick::Module& module() { return *pellwick::current_module(); }
  const fs::path& root() const { return root_.path(); }

 private:
  void hold_stick() {
    auto& space = sim_->host().offsets;
    space.set(offsets::kElevatorInput.at, elevator_);
    space.set(offsets::kAileronInput.at, aileron_);
    space.set(offsets::kElevatorAxis.at, elevator_);
    space.set(offsets::kAileronAxis.at, aileron_);
  }
  testkit::TempFolder root_{"seams"};
  std::unique_ptr<simhost::Headless> sim_;
  int stick_companion_ = 0;
  std::int16_t elevator_ = 0, aileron_ = 0;
};

// What a display gauge draws, recorded from now on.
class Recording {
 public:
  explicit Recording(std::string_view gauge) : element_(pellwick::display_elements(gauge)[0]->first_child) {
    surface().attach_log(&log_);
  }
  ~Recording() { surface().attach_log(nullptr); }
  void clear() { log_.clear(); }
  std::vector<draw::DrawRecord> of_kind(draw::DrawRecord::Kind kind) const { return log_.of_kind(kind); }
  // The texts drawn, by their text, the last of each.
  std::map<std::string, draw::DrawRecord> texts() const {
    std::map<std::string, draw::DrawRecord> out;
    for (const auto& r : of_kind(draw::DrawRecord::Kind::Text)) out[r.text] = r;
    return out;
  }

 private:
  draw::Surface& surface() { return static_cast<draw::Dc*>(element_->dc)->surface(); }
  platform::fsapi::ElementHeader* element_;
  draw::DrawLog log_;
};

// Amber as the displays draw it at any brightness: red well above green, green above blue.
bool amber(draw::Colour c) { return c.r > 100 && c.g > c.r / 3 && c.g < c.r * 3 / 4 && c.b < c.g / 2; }

// ---------------------------------------------------------------------------------------------
// The variable table: every variable the module reads has its row, and its row its writer.

std::set<std::int32_t> module_reads() {
  std::set<std::int32_t> ids(pellwick::kSnapshotVariables.begin(), pellwick::kSnapshotVariables.end());
  ids.insert(pellwick::kSimFeedVariables.begin(), pellwick::kSimFeedVariables.end());
  for (const auto& reads : pellwick::kOtherVariableReads)
    for (std::int32_t id : reads.ids)
      if (id != 0) ids.insert(id);
  return ids;
}

TEST(VariableTable, EveryVariableTheModuleReadsIsWrittenInAShortFlight) {
  Cockpit c("start air 51.50 -0.10 5000 20 250\nengines running\nnav1 117.50\nnav2 117.50\n");
  simhost::Variables& vars = c.sim().variables();
  std::map<std::int32_t, std::uint64_t> before;
  for (const auto& row : simhost::variable_rows()) before[row.id] = vars.writes(row.id);

  // A short flight with every window open and every page of the displays shown once.
  for (int window : {20, 21, 22, 23, 24, 25}) c.run("open:" + std::to_string(window));
  for (int mode = 0; mode <= 3; ++mode) {
    c.run("state:nd_DisplayMode=" + std::to_string(mode));
    c.wait(220ms);
  }
  for (int page = 0; page <= 12; ++page) {
    c.run("state:sd_Mode=" + std::to_string(page));
    c.wait(220ms);
  }
  c.stick(0.2, 0.1);
  c.wait(1s);
  c.stick(0, 0);
  c.wait(2s);

  const std::set<std::int32_t> reads = module_reads();
  for (std::int32_t id : vars.looked_up_ids())
    EXPECT_TRUE(reads.count(id)) << "0x" << std::hex << id << " is looked up but missing from the module's lists";
  EXPECT_TRUE(vars.unknown_ids().empty()) << "0x" << std::hex << *vars.unknown_ids().begin() << " has no row";

  std::map<std::int32_t, const simhost::VariableRow*> rows;
  for (const auto& row : simhost::variable_rows()) rows[row.id] = &row;
  for (std::int32_t id : reads) {
    SCOPED_TRACE(::testing::Message() << "variable 0x" << std::hex << id);
    ASSERT_TRUE(rows.count(id)) << "no row";
    const simhost::VariableRow& row = *rows[id];
    switch (row.writer) {
      case simhost::Writer::model:
      case simhost::Writer::host:
      case simhost::Writer::client:
        EXPECT_GT(vars.writes(id), before[id]) << row.name << " is not written as the aircraft flies";
        break;
      case simhost::Writer::events: {
        ASSERT_NE(row.event, 0) << row.name;
        const std::uint64_t written = vars.writes(id);
        c.sim().key_events().send(row.event, 1);
        EXPECT_GT(vars.writes(id), written) << row.name << ": event 0x" << row.event << " does not write it";
        break;
      }
      case simhost::Writer::constant:
        EXPECT_FALSE(row.why.empty()) << row.name << " is constant without a reason";
        EXPECT_EQ(vars.writes(id), 0u) << row.name << " is said constant but written";
        break;
    }
  }

  // The interface offsets the module reads have their rows too.
  for (const offsets::Offset& o : pellwick::kOffsetReads) {
    const bool found = std::any_of(simhost::sim_rows().begin(), simhost::sim_rows().end(),
                                   [&](const simhost::VariableRow& r) { return r.offset.at == o.at && r.offset.size == o.size; });
    EXPECT_TRUE(found) << "offset 0x" << std::hex << o.at;
  }
}

// ---------------------------------------------------------------------------------------------
// The primary flight display's horizon in a climb.

// The attitude's centre (85.5, 89.0) and a column 38 units right of it, clear of the ladder, its
// labels and the horizon's ticks; the display is drawn at the scale 0.99.
constexpr double kPfdScale = 0.99, kAttitudeCentreY = 89.0, kHorizonUnitsPerDegree = 2.0588236;
constexpr int kHorizonColumn = static_cast<int>((85.5 + 38) * kPfdScale);

// The first row of ground (top down) in the horizon column of the PFD picture, as a design
// unit height.
std::optional<double> ground_top(const fs::path& png) {
  const auto picture = draw::Surface::load_bitmap(png);
  const auto ground = draw::rgb(165, 120, 9);  // at brightness 90
  for (int y = static_cast<int>((kAttitudeCentreY - 33) * kPfdScale); y < static_cast<int>((kAttitudeCentreY + 34) * kPfdScale); ++y)
    if (picture.pixel(kHorizonColumn, y) == ground) return y / kPfdScale;
  return std::nullopt;
}

TEST(PilotsFlight, InAClimbTheHorizonSitsBelowItsLevelRowByTheDisplaysScale) {
  Cockpit c("start air 51.50 -0.10 6000 90 250\nengines running\n");
  c.run("state:PFDLights=90");
  c.wait(2s);
  const double level_pitch = c.flight().pitch;
  const fs::path level_png = c.root() / "level.png", climb_png = c.root() / "climb.png";
  c.run("png:PFD:" + level_png.string());

  // Half the stick back, held: the nose rises and the aircraft climbs.
  c.stick(0.5, 0);
  c.wait(6s);
  const double climb_pitch = c.flight().pitch;
  c.run("png:PFD:" + climb_png.string());
  ASSERT_GT(climb_pitch, level_pitch + 3) << "the stick raises the nose";
  ASSERT_GT(c.flight().vertical_speed_fpm, 500) << "and the aircraft climbs";

  const auto level = ground_top(level_png), climb = ground_top(climb_png);
  ASSERT_TRUE(level && climb);
  // Level: the horizon stands the level pitch's units below the centre; the ground shows from
  // under the horizon's line, a unit wide, on the next whole pixel.
  EXPECT_NEAR(*level - kAttitudeCentreY - 1, kHorizonUnitsPerDegree * level_pitch, 1.5)
      << "level pitch " << level_pitch;
  // Climbing: lower still, by the scale's units per degree of the pitch gained.
  EXPECT_NEAR(*climb - *level, kHorizonUnitsPerDegree * (climb_pitch - level_pitch), 2.0)
      << "pitch " << level_pitch << " -> " << climb_pitch;
}

// ---------------------------------------------------------------------------------------------
// A right turn on the primary display's attitude, the standby attitude and the director's bar.

// The bank an attitude picture shows, degrees, right wing down positive (a bank to the right
// raises the horizon's right end): a straight line fitted to the horizon's crossings of the
// columns within `half` units of the centre (cx, cy), each the first row of ground from `reach`
// units above the centre down to `reach` below it. A column whose ground begins under the
// aircraft symbol or a director's bar (a pixel with little blue above it, where sky or the
// horizon's white would be) says nothing. `scale` is the picture's pixels per unit. None with
// fewer than a quarter of the columns telling.
std::optional<double> horizon_bank(const draw::Surface& picture, double scale, double cx, double cy, double half,
                                   double reach, const std::function<bool(draw::Colour)>& ground) {
  const int top = static_cast<int>((cy - reach) * scale), bottom = static_cast<int>((cy + reach) * scale);
  const int first = static_cast<int>((cx - half) * scale), last = static_cast<int>((cx + half) * scale);
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int x = first; x <= last; ++x) {
    for (int y = top + 1; y < bottom; ++y) {
      if (!ground(picture.pixel(x, y))) continue;
      if (picture.pixel(x, y - 1).b > 80) {
        n += 1, sx += x, sy += y, sxx += double(x) * x, sxy += double(x) * y;
      }
      break;
    }
  }
  if (n < (last - first + 1) / 4.0) return std::nullopt;
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);  // rows down per column right
  return std::atan(-slope) * 180 / kPi;
}

// The flight director's roll bar in a PFD picture: a green line down the attitude, 2 units
// wide; the mean of the columns green for at least 15 of the 20 rows from 28 to 8 units above
// the attitude's centre (clear of the pitch bar near the horizon), in units right of the
// centre. None without such a column.
std::optional<double> roll_bar(const draw::Surface& picture) {
  const auto green = [](draw::Colour c) { return c.g > 150 && c.r * 4 < c.g * 3 && c.b < 80; };
  const double cx = 85.5;
  double sum = 0;
  int columns = 0;
  for (int x = static_cast<int>((cx - 45) * kPfdScale); x <= static_cast<int>((cx + 45) * kPfdScale); ++x) {
    int n = 0;
    for (int y = static_cast<int>((kAttitudeCentreY - 28) * kPfdScale); y < static_cast<int>((kAttitudeCentreY - 8) * kPfdScale); ++y)
      n += green(picture.pixel(x, y));
    if (n >= 15) sum += x, ++columns;
  }
  if (columns == 0) return std::nullopt;
  return (sum / columns + 0.5) / kPfdScale - cx;
}

// The autopilot turning the aircraft to the right with the flight director on: while it rolls
// in, the director's roll bar stands right of the centre, toward the turn; in the turn both
// attitude pictures show the bank the aircraft flies, to the right: the horizon's right end
// higher than its left.
TEST(PilotsFlight, InARightTurnBothAttitudePicturesBankRightAndTheDirectorLeadsIntoTheTurn) {
  Cockpit c("start air 51.50 -0.10 6000 0 250\nengines running\n");
  c.run("state:PFDLights=90");
  c.run("event:0x102F0=0");  // the flight director switched on
  c.wait(2s);
  ASSERT_NE(c.sim().get(0x318), 0.0) << "the flight director on";
  ASSERT_NEAR(c.flight().bank, 0.0, 0.5) << "wings level";

  // The FCU's altitude where the aircraft flies and its heading knob turned to the east; the
  // autopilot on.
  c.run("state:aplt_Alt=6000");
  c.run("state:aplt_HdgBug=90");
  c.run("event:0x10100=0");
  const fs::path rolling_png = c.root() / "rolling.png", turn_png = c.root() / "turn.png",
                 standby_png = c.root() / "standby.png";
  bool rolling = false;
  for (int i = 0; i < 100 && !rolling; ++i) {
    c.wait(55ms);
    rolling = c.flight().bank > 4 && c.flight().bank < 12;
  }
  ASSERT_TRUE(rolling) << "the autopilot rolls right; bank " << c.flight().bank;
  c.wait(110ms);  // a picture drawn in the roll
  c.run("png:PFD:" + rolling_png.string());
  const double rolling_bank = c.flight().bank;
  const auto bar = roll_bar(draw::Surface::load_bitmap(rolling_png));
  ASSERT_TRUE(bar) << "no roll bar drawn";
  EXPECT_GT(*bar, 5.0) << "the roll bar right of the centre, toward the turn; bank " << rolling_bank;

  // Established in the turn: the heading grows.
  c.wait(6s);
  const double heading = c.flight().heading;
  c.wait(1s);
  ASSERT_GT(turn_between(heading, c.flight().heading), 1.0) << "turning right";
  const double bank = c.flight().bank;
  ASSERT_GT(bank, 20.0) << "banked right";
  c.run("png:PFD:" + turn_png.string());
  c.run("png:SADI:" + standby_png.string());

  // The primary display: its ground at brightness 90, the columns within 40 units of the
  // attitude's centre (85.5, 89.0).
  const auto pfd_ground = [](draw::Colour col) { return col == draw::rgb(165, 120, 9); };
  const auto pfd = horizon_bank(draw::Surface::load_bitmap(turn_png), kPfdScale, 85.5, kAttitudeCentreY, 40, 33, pfd_ground);
  ASSERT_TRUE(pfd) << "no horizon on the primary display";
  EXPECT_NEAR(*pfd, bank, 2.0) << "the primary display's bank; the aircraft's " << bank;

  // The standby attitude: the columns within 20 pixels of its window's centre.
  const pellwick::artwork::RoundWindow w = pellwick::artwork::kSadiWindow;
  const auto sadi_ground = [](draw::Colour col) { return col.r > 100 && col.g < 100 && col.b < 60; };
  const auto sadi = horizon_bank(draw::Surface::load_bitmap(standby_png), 1.0, w.x, w.y, 20, w.radius - 3, sadi_ground);
  ASSERT_TRUE(sadi) << "no horizon on the standby attitude";
  EXPECT_NEAR(*sadi, bank, 3.0) << "the standby attitude's bank; the aircraft's " << bank;
}

// ---------------------------------------------------------------------------------------------
// The VOR needles: the navigation display's ROSE VOR pointer and the RMI's needle.

struct NeedleCase {
  const char* name;
  double lat, lon, heading;  // where the aircraft starts, heading true
  bool ahead;                // the station within 48 degrees of the nose: ARC draws its pointers
};

// The screen bearing of the VOR1 pointer's head in ARC, a radial line from 110 to 103 units
// out: from its inner end to its outer, clockwise from up.
std::optional<double> arc_vor1_pointer(const Recording& nd) {
  std::optional<draw::DrawRecord> head;
  for (const auto& r : nd.of_kind(draw::DrawRecord::Kind::Line))
    if (r.world.size() == 2 && std::abs(r.world[0].x) < 1e-6 && std::abs(r.world[1].x) < 1e-6 &&
        std::abs(r.world[0].y + 110) < 1e-6 && std::abs(r.world[1].y + 103) < 1e-6)
      head = r;
  if (!head || head->points.size() < 2) return std::nullopt;
  const double dx = head->points[0].x - head->points[1].x, dy = head->points[0].y - head->points[1].y;
  return std::fmod(std::atan2(dx, -dy) * 180 / kPi + 360, 360);
}

// The screen bearing of a VOR pointer on the navigation display, from its tail's end to its
// head's, clockwise from up: VOR1's head line runs from 60 to 53 units out ahead, its tail's
// from 53 to 60 behind; VOR2's from 60 to 46 and 46 to 60.
std::optional<double> vor_pointer(const Recording& nd, int receiver) {
  const double inner = receiver == 1 ? 53 : 46;
  std::optional<draw::DrawRecord> head, tail;
  auto is = [](const draw::DrawRecord& r, double y0, double y1) {
    return r.world.size() == 2 && std::abs(r.world[0].x) < 1e-6 && std::abs(r.world[1].x) < 1e-6 &&
           std::abs(r.world[0].y - y0) < 1e-6 && std::abs(r.world[1].y - y1) < 1e-6;
  };
  for (const auto& r : nd.of_kind(draw::DrawRecord::Kind::Line)) {
    if (is(r, -60, -inner)) head = r;
    if (is(r, inner, 60)) tail = r;
  }
  if (!head || !tail || head->points.size() < 2 || tail->points.size() < 2) return std::nullopt;
  const double dx = head->points[0].x - tail->points[1].x, dy = head->points[0].y - tail->points[1].y;
  return std::fmod(std::atan2(dx, -dy) * 180 / kPi + 360, 360);
}

void fly_at_the_vor(const NeedleCase& n) {
  SCOPED_TRACE(n.name);
  std::ostringstream scenario;
  scenario.precision(9);
  scenario << "start air " << n.lat << ' ' << n.lon << " 5000 " << n.heading
           << " 250\nengines running\nnav1 117.50\nnav2 117.50\n";
  Cockpit c(scenario.str());
  // The ND in ROSE VOR with both VOR pointers; the RMI's needles on VOR.
  for (const char* step : {"state:nd_DisplayMode=1", "state:dctl_Source1=2", "state:dctl_Source2=2",
                           "state:rmi_knob_left=0", "state:rmi_knob_right=0"})
    c.run(step);
  c.wait(3s);
  Recording nd("ND");
  c.wait(330ms);

  const simhost::Flight& f = c.flight();
  const double independent = std::fmod(course_to(f.lat, f.lon, kBpk.lat, kBpk.lon) - f.heading + 360, 360);
  const auto* rmi = c.sim().panels()->drawn("RMI");
  ASSERT_NE(rmi, nullptr);
  std::vector<double> needles;  // the left (NAV1) and right (NAV2) needle
  for (const auto& e : *rmi)
    if (e.kind == platform::fsapi::element_kind::needle) needles.push_back(e.angle);
  ASSERT_EQ(needles.size(), 2u);
  for (int receiver : {1, 2}) {
    SCOPED_TRACE(::testing::Message() << "NAV" << receiver);
    const auto pointer = vor_pointer(nd, receiver);
    ASSERT_TRUE(pointer) << "no VOR pointer drawn";
    EXPECT_NEAR(turn_between(independent, *pointer), 0, 3) << "ND pointer " << *pointer << ", station at " << independent;
    const double needle = needles[receiver - 1];
    EXPECT_NEAR(turn_between(independent, needle), 0, 3) << "RMI needle " << needle << ", station at " << independent;
  }
  if (!n.ahead) return;
  // In ARC the pointer's head stands on the arc at the station's bearing.
  c.run("state:nd_DisplayMode=3");
  c.wait(110ms);
  nd.clear();
  c.wait(330ms);
  const auto arc = arc_vor1_pointer(nd);
  ASSERT_TRUE(arc) << "no VOR1 pointer in ARC";
  EXPECT_NEAR(turn_between(independent, *arc), 0, 3) << "ARC pointer " << *arc << ", station at " << independent;
}

TEST(PilotsFlight, TowardTheVorTheNeedlesPointAtIt) {
  // 15 NM south of BPK, heading 20 degrees right of it.
  fly_at_the_vor({"toward", kBpk.lat - 0.25, kBpk.lon, 20, true});
}

TEST(PilotsFlight, AbeamTheVorTheNeedlesPointAtIt) {
  // 12 NM west of BPK heading north: the station off the right wing.
  fly_at_the_vor({"abeam", kBpk.lat, kBpk.lon - 0.32, 0, false});
}

// ---------------------------------------------------------------------------------------------
// At the gate: the parking brake by its handle, the doors and the memo.

TEST(PilotsFlight, AtTheGateTheParkingBrakeHandleOpensTheDoorsAndShowsTheMemo) {
  Cockpit c("start gate EGLL 51.47240 -0.48910 180\n");
  c.run("state:SDLights=90");
  c.run("state:EWDLights=90");
  c.run("open:23");
  c.click("ECAM", Action::EcamPageDoor);
  c.run("open:22");
  Recording sd("SD"), ewd("EWD");

  struct Look {
    bool doors_open, memo;
  };
  auto look = [&] {
    sd.clear();
    ewd.clear();
    c.wait(550ms);
    const auto sd_texts = sd.texts(), ewd_texts = ewd.texts();
    const bool cabin = sd_texts.count("CABIN") && amber(sd_texts.at("CABIN").fore);
    const bool cargo = sd_texts.count("CARGO") && amber(sd_texts.at("CARGO").fore);
    EXPECT_EQ(cabin, cargo);
    return Look{cabin && cargo, ewd_texts.count("PARK BRK") != 0};
  };
  // Parked as the simulator starts the aircraft at a gate: the brake set. The handle releases it
  // and sets it again.
  c.click("APED", Action::ApedParkingBrake);
  const Look released = look();
  EXPECT_FALSE(released.doors_open);
  EXPECT_FALSE(released.memo);
  c.click("APED", Action::ApedParkingBrake);
  const Look set = look();
  EXPECT_TRUE(set.doors_open) << "CABIN and CARGO open in amber";
  EXPECT_TRUE(set.memo) << "PARK BRK";
}

// ---------------------------------------------------------------------------------------------
// The thrust levers in reverse.

TEST(PilotsFlight, ALeverPulledIntoReverseShowsItsReverseLatchAndTheMemo) {
  namespace art = pellwick::artwork;
  Cockpit c("start gate EGLL 51.47240 -0.48910 180\nengines running\n");
  c.run("state:EWDLights=90");
  c.run("open:21");
  Recording ewd("EWD");
  // Lever 1 from the top of its area to the bottom: full forward, then full reverse.
  c.run("drag:THRT@150,55:150,440");
  ewd.clear();
  c.wait(550ms);
  const fs::path png = c.root() / "pedestal.png";
  c.run("png:21:" + png.string());
  EXPECT_LT(c.sim().get(0x80), -3000) << "the lever's variable in reverse";
  EXPECT_TRUE(ewd.texts().count("REV")) << "the engine display's REV";
  // Lever 1's picture shows its amber reverse latch, lever 2's (at idle) does not.
  const auto picture = draw::Surface::load_bitmap(png);
  const auto latch = [](draw::Colour c) { return c == draw::rgb(255, 199, 5); };
  using L = art::LeverLayout;
  const int gx = 60, gy = 380;  // THRT's place in the pedestal's window
  const platform::Rect lever1{gx + L::picture_x(L::lever1_x), gy + L::idle_y, L::picture_width, L::picture_height};
  const platform::Rect lever2{gx + L::picture_x(L::lever2_x), gy + L::idle_y, L::picture_width, L::picture_height};
  EXPECT_GT(draw::count_where(picture, lever1, latch), 20);
  EXPECT_EQ(draw::count_where(picture, lever2, latch), 0);
}

// ---------------------------------------------------------------------------------------------
// The flight controls page: the ailerons with the stick, the spoilers with the speed brake.

struct FctlPage {
  Cockpit& c;
  Recording sd{"SD"};
  // Where a design point of the page lands on the display.
  draw::PixelPoint at(double x, double y) { return c.module().displays.sd->map(x, y); }
  // Whether a polygon with a corner at the design point was drawn.
  bool corner_at(double x, double y) {
    const draw::PixelPoint p = at(x, y);
    for (const auto& r : sd.of_kind(draw::DrawRecord::Kind::Polygon))
      for (const auto& q : r.points)
        if (std::abs(q.x - p.x) < 0.5 && std::abs(q.y - p.y) < 0.5) return true;
    return false;
  }
  void refresh() {
    sd.clear();
    c.wait(550ms);
  }
};

Cockpit& fctl_cockpit(std::unique_ptr<Cockpit>& c) {
  c = std::make_unique<Cockpit>("start air 51.50 -0.10 8000 90 250\nengines running\n");
  c->run("state:SDLights=90");
  c->run("open:23");
  c->click("ECAM", Action::EcamPageFctl);
  c->wait(1s);
  return *c;
}

TEST(PilotsFlight, FullAileronMovesTheFlightControlsPagesAileronsAndFullBackTheElevators) {
  std::unique_ptr<Cockpit> holder;
  Cockpit& c = fctl_cockpit(holder);
  FctlPage page{c};
  page.refresh();
  // The indices' tips at their neutral marks.
  EXPECT_TRUE(page.corner_at(-54, -12));
  EXPECT_TRUE(page.corner_at(54, -12));

  c.stick(0, 1);
  page.refresh();
  const double a = 25;  // the ailerons' full travel, degrees
  EXPECT_TRUE(page.corner_at(-54, 0.6 * a - 12)) << "the left aileron down";
  EXPECT_TRUE(page.corner_at(54, -0.6 * a - 12)) << "the right aileron up";
  EXPECT_FALSE(page.corner_at(-54, -12));
  EXPECT_GT(c.flight().bank, 3) << "and the aircraft rolls right";

  // The stick full back: the elevators' indices up by their full travel, 30 degrees.
  EXPECT_TRUE(page.corner_at(-44, 27));
  c.stick(1, 0);
  page.refresh();
  EXPECT_TRUE(page.corner_at(-44, -0.6 * 30 + 27)) << "the left elevator up";
  EXPECT_TRUE(page.corner_at(44, -0.6 * 30 + 27)) << "the right elevator up";
  EXPECT_FALSE(page.corner_at(-44, 27));
  c.stick(0, 0);
}

TEST(PilotsFlight, SpeedBrakeExtendedShowsTheSpoilers) {
  std::unique_ptr<Cockpit> holder;
  Cockpit& c = fctl_cockpit(holder);
  FctlPage page{c};
  Recording ewd("EWD");
  // The extension arrows' tips, panel k of each wing at (-+(56 - 10k), -36 - 2k - 8).
  auto extended = [&] {
    int arrows = 0;
    for (int k = 0; k < 5; ++k) {
      const double y = -36 - 2 * k - 8;
      arrows += page.corner_at(-56 + 10 * k, y) + page.corner_at(56 - 10 * k, y);
    }
    return arrows;
  };
  page.refresh();
  EXPECT_EQ(extended(), 0);

  c.run("open:22");
  c.click("APED", Action::ApedSpeedBrakeFull);
  ewd.clear();
  page.refresh();
  c.wait(1s);
  page.refresh();
  EXPECT_EQ(extended(), 10) << "all ten panels extended";
  EXPECT_TRUE(ewd.texts().count("SPLR DEP"));
}

}  // namespace
