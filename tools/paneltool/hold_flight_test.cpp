// Holding patterns flown end to end on the flight fixture: the FMC program run beside the
// module in lockstep, a right-hand hold at MORAV (the route's third fix) made by LEGS HOLD AT
// and executed on its HOLD page with 1-minute legs at 230 kt, its inbound course put so that
// the arrival course lies in the middle of one entry's sector. The FMC builds the hold for the
// altitude the route predicts at MORAV, the cruise level of 12000 ft, and the aircraft flies it
// there: on its altitude and airspeed holds with the autothrust, the FCU in NAV, from the leg
// into the fix a little outside the capture radius. Every second is checked against the
// racetrack the test draws from the exported fix and corners, and each circuit's time against
// the time the racetrack's length takes at the speed flown. Each flight then goes on with what
// its entry allows:
// blocks the hold must not read and EXIT HOLD after the direct entry; DIRECT TO the next fix,
// which carries a hold never executed, after the teardrop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fmc/core/testing/screen_reader.h"
#include "gauges/autoflight/great_circle.h"
#include "gauges/module/module.h"
#include "gauges/testing/racetrack.h"
#include "link/blocks.h"
#include "link/protocol.h"
#include "tools/paneltool/flight_fixture.h"

namespace {

using namespace paneltool::flight;
using pellwick::testing::Racetrack;

constexpr int kHoldFix = 3;  // MORAV in the flight-plan block: KAPRI is 1
constexpr int kNextFix = 4;  // NESTO
constexpr double kCaptureRadius = 10.0;  // NM: 230 kt flown at the hold speed of 230 kt
constexpr double kOffRacetrack = 0.5;    // NM, on the circuits
constexpr double kOffOntoRacetrack = 1.0;  // NM, on the circuit that follows an entry path
constexpr double kCircuitTime = 20.0;    // s either side of the racetrack's time
constexpr int kCruise = 12000;           // ft: the route's cruise level, which MORAV lies in

// The phases of a hold, each once as it began.
struct PhaseLog {
  std::vector<std::int32_t> phases;
  void note(std::int32_t phase) {
    if (phases.empty() || phases.back() != phase) phases.push_back(phase);
  }
  bool contains(std::int32_t phase) const { return std::find(phases.begin(), phases.end(), phase) != phases.end(); }
};

// The hold's racetrack from the exported fix and corners.
Racetrack racetrack_of(const fmlink::PlanHold& h) {
  return Racetrack({h.fix_lat, h.fix_lon}, {h.corner[0], h.corner[1]}, {h.corner[2], h.corner[3]},
                   {h.corner[4], h.corner[5]});
}

// One hold flight: the aircraft 16 NM before MORAV on the leg from LUMEN at the cruise level and
// 230 kt, the route entered, the hold made and executed with its inbound course `offset` degrees
// left of the arrival course, then NAV and the autothrust engaged.
class HoldFlight {
 public:
  static std::string scenario() {
    const pellwick::GuidancePoint lumen{50.10f, 1.02f}, morav{50.25f, 1.50f};
    const double course = great_circle(lumen.lat, lumen.lon, morav.lat, morav.lon).course;
    const pellwick::GuidancePoint start = pellwick::fmgs_dest_point(morav, course + 180, 16);
    return "start air " + std::to_string(start.lat) + " " + std::to_string(start.lon) + " " + std::to_string(kCruise) + " " +
           std::to_string(course) + " 230\nengines running\n";
  }

  explicit HoldFlight(double offset) : f(0, scenario()) { offset_ = offset; }

  void set_up(bool unexecuted_hold_at_next_fix) {
    ASSERT_NO_FATAL_FAILURE(f.enter_route());
    ASSERT_EQ(f.plan().wpt[kHoldFix].ident.trimmed(), "MORAV");
    for (const char* step : {"cdu:LEGS", "cdu:HOLD", "cdu:type:MORAV", "cdu:6L"}) f.run(step);
    ASSERT_EQ(f.cdu().screen().title(), "MOD RTE HOLD");
    // The crew's inbound course: the arrival course, magnetic as the page shows it, less the
    // offset.
    const float arrival = f.cdu().fmc().lateral.hold_table[0].inbound_course;
    const int inbound = static_cast<int>(std::fmod(std::lround(arrival - offset_) + 720.0, 360.0));
    for (const std::string& step : {"cdu:type:" + std::to_string(inbound), std::string("cdu:3L"), std::string("cdu:type:230"),
                                   std::string("cdu:1R"), std::string("cdu:type:1"), std::string("cdu:4L"),
                                   std::string("cdu:EXEC")})
      f.run(step);
    ASSERT_EQ(f.cdu().screen().title(), "RTE HOLD") << f.run("cdu:screen");
    EXPECT_EQ(f.cdu().fmc().lateral.hold_table[0].altitude, kCruise) << "the hold built for the altitude flown";
    if (unexecuted_hold_at_next_fix) {
      for (const char* step : {"cdu:HOLD", "cdu:6L", "cdu:type:NESTO", "cdu:6L"}) f.run(step);
      ASSERT_EQ(f.cdu().screen().title(), "MOD RTE HOLD") << f.run("cdu:screen");
      ASSERT_EQ(f.cdu().fmc().lateral.hold_count, 2);
    }
    ASSERT_TRUE(f.advance_until([&] { return f.plan().num_hold_pt == (unexecuted_hold_at_next_fix ? 2 : 1); }, 3s));
    EXPECT_EQ(f.plan().cur_hold, fmlink::kNoHold) << "MORAV is not the active point yet";
    const std::string altitude = "event:0x1024C=" + std::to_string(kCruise);
    for (const char* step : {"event:0x1FF01=1", altitude.c_str(), "event:0x1022D=0", "event:0x101F5=230",
                             "state:aplt_HMode=3", "state:aplt_AP1=0", "state:aplt_AThr=1", "event:0x10100=0"})
      f.run(step);
  }

  // Flies into the hold and three circuits of it, checking the capture, the entry's phases,
  // every second of the circuits against the racetrack and each circuit's time. The circuits are
  // counted from the first half that belongs to the racetrack: after a direct entry, whose first
  // phase 2 still turns from the arrival onto the outbound leg, the first phase 4; after a
  // parallel or teardrop entry, the second phase 2 after the way back over the fix, the circuit
  // before it taking the aircraft onto the racetrack from the inbound leg it joined late.
  void fly_three_circuits(float entry_count) {
    const fmlink::PlanHold& hold = f.plan().hold_pt[0];
    EXPECT_EQ(hold.entry_count, entry_count) << "the FMC's entry path";
    // The FMC makes the hold current once MORAV is the active point.
    ASSERT_TRUE(f.advance_until([&] { return f.change().current_point == kHoldFix; }, 60s));
    ASSERT_TRUE(f.advance_until([&] { return f.plan().cur_hold == 0; }, 3s)) << "cur_hold offered at the fix";
    const auto fix_distance = [&] { return great_circle(f.lat(), f.lon(), hold.fix_lat, hold.fix_lon).distance; };
    EXPECT_GT(fix_distance(), kCaptureRadius) << "offered before the aircraft is within the radius";
    ASSERT_TRUE(f.advance_until([&] { return f.perf().holding == 1; }, 240s));
    EXPECT_LE(fix_distance(), kCaptureRadius);
    EXPECT_GT(fix_distance(), kCaptureRadius - 0.2) << "captured on reaching the radius";
    EXPECT_EQ(f.change().hold_status, fmlink::hold_captured);
    EXPECT_EQ(f.perf().spd_var, 230);
    ASSERT_TRUE(f.advance_until([&] { return f.cdu().fmc().lateral.hold_table[0].active != 0; }, 3s));
    f.run("cdu:HOLD");
    const std::string screen = f.run("cdu:screen");
    EXPECT_NE(screen.find("ACT RTE HOLD"), std::string::npos) << screen;

    const pellwick::LnavState& st = f.module().autoflight.lnav;
    const Racetrack track = racetrack_of(hold);
    // The racetrack's length: the two legs and the two half circles on the fix-corner 0 and
    // corner 1-corner 2 chords.
    const double leg = great_circle(hold.corner[0], hold.corner[1], hold.corner[2], hold.corner[3]).distance;
    const double width = great_circle(hold.fix_lat, hold.fix_lon, hold.corner[0], hold.corner[1]).distance;
    const double length = 2 * leg + kPi * width;
    // Halves of the way onto the racetrack after an entry path, then of the three circuits.
    const int onto = entry_count == 0 ? 0 : 2;
    const std::int32_t first_half = entry_count == 0 ? 4 : 2;
    struct Circuit {
      int ticks = 0;
      double flown = 0, farthest = 0;  // NM
    };
    std::vector<Circuit> circuits;
    int halves = 0;
    bool on_racetrack = false;
    double last_lat = f.lat(), last_lon = f.lon();
    const bool done = f.advance_until(
        [&] {
          if (f.perf().holding == 0) return true;
          const std::int32_t before = log.phases.empty() ? -1 : log.phases.back();
          log.note(st.hold_phase);
          if (on_racetrack && before != st.hold_phase) ++halves;
          if (!on_racetrack && st.hold_phase == first_half && log.contains(2)) on_racetrack = true;
          if (!on_racetrack || halves == onto + 6) return halves == onto + 6;
          if (halves % 2 == 0 && static_cast<int>(circuits.size()) == halves / 2) circuits.emplace_back();
          Circuit& c = circuits.back();
          if (++c.ticks % 18 == 0) {
            c.farthest = std::max(c.farthest, track.distance(f.lat(), f.lon()));
            c.flown += great_circle(last_lat, last_lon, f.lat(), f.lon()).distance;
            last_lat = f.lat(), last_lon = f.lon();
          }
          if (c.ticks == 1) last_lat = f.lat(), last_lon = f.lon();
          return false;
        },
        60min);
    ASSERT_TRUE(done);
    EXPECT_EQ(halves, onto + 6) << "three circuits, still holding";
    ASSERT_EQ(static_cast<int>(circuits.size()), onto / 2 + 3);
    for (std::size_t i = 0; i < circuits.size(); ++i) {
      const Circuit& c = circuits[i];
      const bool onto_racetrack = static_cast<int>(i) < onto / 2;
      const double seconds = c.ticks * 0.055;
      EXPECT_LT(c.farthest, onto_racetrack ? kOffOntoRacetrack : kOffRacetrack) << "NM off the racetrack, circuit " << i;
      if (onto_racetrack) continue;
      // The time the racetrack takes at the ground speed flown in the circuit.
      const double racetrack_seconds = length / (c.flown / seconds);
      EXPECT_NEAR(seconds, racetrack_seconds, kCircuitTime) << "circuit " << i << " of a " << length << " NM racetrack";
    }
    EXPECT_EQ(log.contains(1), entry_count != 0) << "phase 1 only on an entry path";
  }

  // Steps on until the aircraft flies the first half of a circuit.
  bool to_first_half() {
    const pellwick::LnavState& st = f.module().autoflight.lnav;
    return f.advance_until([&] { return st.hold_phase == 2; }, 10min);
  }

  Flight f;
  PhaseLog log;

 private:
  double offset_ = 0;
};

// The direct entry: the arrival course 20 degrees right of the inbound course.
TEST(HoldFlightDirect, TheEntryTheCircuitsBlocksNotReadAndExitHold) {
  HoldFlight h(20);
  ASSERT_NO_FATAL_FAILURE(h.set_up(false));
  ASSERT_NO_FATAL_FAILURE(h.fly_three_circuits(0));
  Flight& f = h.f;

  // Blocks the hold must not read, written while it is flown with LNAV engaged: nothing moves
  // in the tick that sees them.
  const struct {
    std::string write, restore;
  } rows[] = {
      {"block:FLTP.cur_hold=5", "block:FLTP.cur_hold=0"},
      {"block:FLTP.cur_hold=98", "block:FLTP.cur_hold=0"},
      {"block:FLTP.cur_hold=1", "block:FLTP.cur_hold=0"},  // the hold count
      {"block:FLTP.num_hold_pt=7", "block:FLTP.num_hold_pt=1"},
      {"block:CHNG.current_point=150", "block:CHNG.current_point=" + std::to_string(kHoldFix)},
  };
  ASSERT_EQ(f.panel().lnav, fmlink::kModeEngaged);
  for (const auto& row : rows) {
    f.run(row.write);
    const auto fields = [&] {
      return std::vector<double>{double(f.perf().holding), double(f.change().hold_status), double(f.plan().cur_hold),
                                 double(f.change().current_point), double(f.perf().spd_var), double(f.perf().hdg_var)};
    };
    const std::vector<double> before = fields();
    f.run("wait:55");
    EXPECT_EQ(fields(), before) << row.write;
    f.run(row.restore);
  }
  ASSERT_EQ(f.perf().holding, 1);

  // EXIT HOLD in the first half of a circuit.
  ASSERT_TRUE(h.to_first_half());
  const int capture = f.module().autoflight.lnav.hold_capture_point;
  ASSERT_EQ(capture, kHoldFix);
  for (const char* step : {"cdu:HOLD", "cdu:6R"}) f.run(step);
  // The FMC writes its request into the block; the module's next tick answers it.
  ASSERT_TRUE(f.advance_until([&] { return f.perf().holding == 2; }, 3s));
  f.sim().advance(55ms);
  EXPECT_EQ(f.change().hold_status, fmlink::hold_exit_seen) << "in the tick that saw the request";
  ASSERT_TRUE(f.advance_until([&] { return f.change().hold_status == fmlink::hold_exit_armed; }, 3s));
  ASSERT_TRUE(f.advance_until([&] { return f.cdu().fmc().lateral.hold_table[0].exit_armed != 0; }, 1s));
  f.run("cdu:HOLD");
  const std::string screen = f.run("cdu:screen");
  EXPECT_NE(screen.find("EXIT ARMED"), std::string::npos) << screen;

  const pellwick::LnavState& st = f.module().autoflight.lnav;
  PhaseLog leaving;
  const pellwick::GuidancePoint active{f.plan().wpt[capture].lat, f.plan().wpt[capture].lon};
  double aim_off = 0;
  ASSERT_TRUE(f.advance_until(
      [&] {
        if (f.perf().holding == 0) return true;
        leaving.note(st.hold_phase);
        if (st.hold_phase == 4) {
          // The moving point on the way from corner 2 to the active point, until it passes it.
          const auto& hp = f.plan().hold_pt[0];
          const double along = great_circle(hp.corner[4], hp.corner[5], st.hold_point_lat, st.hold_point_lon).distance;
          if (along <= great_circle(hp.corner[4], hp.corner[5], active.lat, active.lon).distance) {
            aim_off = std::max(aim_off, std::fabs(cross_track(hp.corner[4], hp.corner[5], active.lat, active.lon,
                                                              st.hold_point_lat, st.hold_point_lon)));
          }
        }
        return false;
      },
      10min));
  EXPECT_EQ(leaving.phases, (std::vector<std::int32_t>{2, 4}));
  EXPECT_LT(aim_off, 0.05) << "phase 4 aimed at the active point";
  // The gauge's 5, or the FMC's answer to it when the FMC's cycle ran in the same step.
  EXPECT_TRUE(f.change().hold_status == fmlink::hold_exited || f.change().hold_status == fmlink::hold_none)
      << f.change().hold_status;
  EXPECT_EQ(f.change().current_point, capture + 1);
  EXPECT_EQ(f.plan().current_point, capture + 1);
  EXPECT_EQ(f.plan().cur_hold, fmlink::kNoHold);
  // The FMC deletes the hold and answers 0.
  ASSERT_TRUE(f.advance_until([&] { return f.change().hold_status == fmlink::hold_none; }, 3s));
  ASSERT_TRUE(f.advance_until([&] { return f.plan().num_hold_pt == 0; }, 3s));
  EXPECT_EQ(f.cdu().fmc().lateral.hold_count, 0);

  // LNAV flies on: on the leg to NESTO within 10 NM, and stays on it.
  const auto [alat, alon] = f.point(capture);
  const auto [blat, blon] = f.point(capture + 1);
  double flown = 0, last_lat = f.lat(), last_lon = f.lon();
  bool converged = false;
  for (int second = 0; second < 180; ++second) {
    f.sim().advance(1s);
    flown += great_circle(last_lat, last_lon, f.lat(), f.lon()).distance;
    last_lat = f.lat(), last_lon = f.lon();
    const double xtk = std::fabs(cross_track(alat, alon, blat, blon, f.lat(), f.lon()));
    if (!converged && xtk < 0.3) {
      converged = true;
      EXPECT_LE(flown, 10.0) << "on the leg within 10 NM";
    }
    if (converged) {
      EXPECT_LE(xtk, 0.3) << "second " << second;
    }
  }
  EXPECT_TRUE(converged);
  EXPECT_EQ(f.perf().holding, 0);
}

// The teardrop: the arrival course 145 degrees right of the inbound course. Then DIRECT TO
// NESTO in the first half of a circuit, NESTO carrying a hold never executed.
TEST(HoldFlightTeardrop, TheEntryTheCircuitsAndDirectToTheNextFix) {
  HoldFlight h(145);
  ASSERT_NO_FATAL_FAILURE(h.set_up(true));
  ASSERT_NO_FATAL_FAILURE(h.fly_three_circuits(2));
  Flight& f = h.f;

  ASSERT_TRUE(h.to_first_half());
  for (const char* step : {"cdu:LEGS", "cdu:type:NESTO", "cdu:1L", "cdu:EXEC"}) f.run(step);
  // The FMC's cancel ends the hold in the tick that sees it.
  ASSERT_TRUE(f.advance_until([&] { return f.perf().holding == 0; }, 3s)) << f.run("cdu:screen");
  EXPECT_EQ(f.change().hold_status, fmlink::hold_exited);
  EXPECT_EQ(f.plan().cur_hold, fmlink::kNoHold);
  EXPECT_EQ(f.change().current_point, kNextFix);
  EXPECT_EQ(f.plan().wpt[kNextFix].ident.trimmed(), "NESTO");
  EXPECT_EQ(f.module().autoflight.lnav.hold_phase, 2) << "left in the first half";

  // On to NESTO: its hold was never executed, so it is never offered nor flown.
  const auto next = f.point(kNextFix);
  const double nlat = next.first, nlon = next.second;
  double closest = 1e9;
  const bool passed = f.advance_until(
      [&] {
        EXPECT_EQ(f.plan().cur_hold, fmlink::kNoHold);
        EXPECT_EQ(f.perf().holding, 0);
        closest = std::min(closest, great_circle(f.lat(), f.lon(), nlat, nlon).distance);
        return f.change().current_point > kNextFix;
      },
      10min);
  EXPECT_TRUE(passed) << "NESTO sequenced";
  EXPECT_LT(closest, 5.0) << "flown to NESTO";
  EXPECT_EQ(f.cdu().fmc().lateral.hold_count, 1) << "the hold never executed stays the FMC's";
}

// The parallel entry: the arrival course 235 degrees right of the inbound course.
TEST(HoldFlightParallel, TheEntryAndTheCircuits) {
  HoldFlight h(235);
  ASSERT_NO_FATAL_FAILURE(h.set_up(false));
  ASSERT_NO_FATAL_FAILURE(h.fly_three_circuits(5));
}

}  // namespace
