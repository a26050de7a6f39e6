/*
 * Drives the gate jump and the top-of-descent check through a real FSUIPC client and a server in
 * the same process, then reads back what the simulator's offset space recorded. Cockpit ties these
 * to an Fmc, a headless window system that keeps the message boxes, and RecordingServices for the
 * scratchpad and beeps. A test sets the gate or the notice first, calls the action, and compares
 * writes, boxes, beeps and scratchpad. Lost links are made by destroying the server beforehand or
 * by dropping its clients from a write callback.
 */
#include "fmc/core/kit/sim_actions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fmc/fmc.h"
#include "platform/fsuipc/client.h"
#include "platform/fsuipc/server.h"
#include "platform/win/headless.h"

namespace lunavex {
namespace {

namespace fsuipc = platform::fsuipc;
using Bytes = std::vector<std::uint8_t>;

// The byte count follows T, so expected writes name the type: bytes_of<std::int16_t>(1) gives two
// bytes, while a plain 1 would deduce int and give four, which would not equal the two-byte slew
// record.
template <class T>
Bytes bytes_of(T value) {
  Bytes b(sizeof(T));
  std::memcpy(b.data(), &value, sizeof(T));
  return b;
}

// A 64-bit position value: low half 0, the position in the high half.
Bytes position_bytes(std::int32_t high) {
  // The low half goes first because the expected bytes are those of a little-endian 64-bit value:
  // a high word of 1 becomes 00 00 00 00 01 00 00 00.
  Bytes b = bytes_of<std::uint32_t>(0);
  const Bytes h = bytes_of(high);
  b.insert(b.end(), h.begin(), h.end());
  return b;
}

// The rest of the program as the simulator actions see it, recording what they asked for.
struct RecordingServices : SimActionServices {
  std::string pad;
  std::string saved;
  int beeps = 0;

  void show_message(std::string_view message) override {
    // The old text is saved before it is overwritten. Only one text is kept, so a second message
    // shown over the first would save the first message as the user's text.
    saved = pad;
    pad = message;
  }
  std::string scratchpad() const override { return pad; }
  void restore_scratchpad() override { pad = saved; }
  void beep() override { ++beeps; }
};

// The program with its FSUIPC client, and the simulator serving the offsets on a thread;
// the simulator's write record is the recording fake the tests read.
struct Cockpit {
  // The endpoint joins the process id and the test's name, so test processes running side by side
  // do not meet on one server. current_test_info() is null outside a running test, so a Cockpit
  // can be built only within one.
  Cockpit()
      : endpoint("sim-actions-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()),
        server(std::make_unique<fsuipc::Server>(sim, endpoint)),
        client(endpoint),
        fmc(os, ".") {
    server->start();
    os.fsuipc = &client;
    os.win = &win;
  }
  // The texts of the message boxes shown, oldest first.
  std::vector<std::string> boxes() const {
    std::vector<std::string> texts;
    for (const auto& box : win.message_boxes()) texts.push_back(box.text);
    return texts;
  }
  void select_gate(float lat, float lon, float heading) {
    auto& record = fmc.perf.flight_data;
    record.gate_lat = lat;
    record.gate_lon = lon;
    record.gate_heading = heading;
  }
  // The gauge module's top-of-descent notice as the incoming blocks carry it.
  void notice(std::int32_t descent_warning, float mcp_altitude, float crz_altitude) {
    auto& incoming = fmc.core.link.incoming;
    incoming.panel.descent_warning = descent_warning;
    incoming.perf.mcp_altitude = mcp_altitude;
    incoming.perf.crz_altitude = crz_altitude;
  }
  std::vector<fsuipc::WriteRecord> writes() const { return sim.writes(); }
  // The FMC's change queue, "CODE.field" per entry.
  std::vector<std::string> queued() const {
    std::vector<std::string> entries;
    const auto& link = fmc.core.link;
    // Only the first queue_count entries belong to the queue, so the loop stops there and not at
    // the size of the array.
    for (int i = 0; i < link.queue_count; ++i)
      entries.push_back(link.change_queue[i].block.str() + "." + link.change_queue[i].field);
    return entries;
  }

  // The order of these members matters: each is built after what it uses (endpoint and sim before
  // server, os before fmc) and destroyed in reverse, so the client goes before the server and the
  // server before the offset space it serves.
  std::string endpoint;
  fsuipc::OffsetSpace sim;
  std::unique_ptr<fsuipc::Server> server;
  fsuipc::Client client;
  platform::win::HeadlessSystem win;
  platform::Os os;
  Fmc fmc;
  RecordingServices services;
};

TEST(GateJump, WritesPositionSlewAndHeadingInOrderAndBeepsFiveTimes) {
  Cockpit c;
  c.services.pad = "EGLL";
  c.select_gate(51.4775f, -0.4614f, 271.5f);
  gate_jump(c.fmc, c.services);

  // Worked values: latitude 51.4775 / 90 * 10001750 gives 5720723; longitude -0.4614 * 2^32 / 360
  // gives -5504716; heading 271.5 folds to -88.5 and gives -1055846127. Slew is written as 1
  // before the heading and 0 after it.
  const std::vector<fsuipc::WriteRecord> want = {
      {0x0560, position_bytes(5720723)},
      {0x0568, position_bytes(-5504716)},
      {0x05DC, bytes_of<std::int16_t>(1)},
      {0x0580, bytes_of<std::int32_t>(-1055846127)},
      {0x05DC, bytes_of<std::int16_t>(0)},
  };
  EXPECT_EQ(c.writes(), want);
  EXPECT_EQ(c.services.beeps, 5);
  EXPECT_TRUE(c.boxes().empty());
  EXPECT_EQ(c.services.pad, "EGLL");
  EXPECT_TRUE(c.client.is_open()) << "the link stays open";
}

// Checks the conversion alone, without a link: a quarter turn is 2^30, and the folds at 180
// degrees and the rounding of halves are pinned by exact words. One heading unit is 90 / 2^30
// degrees, so 5 * 45 / 2^30 is exactly 2.5 units, a true tie.
TEST(GateJump, PositionWords) {
  struct Case {
    float lat, lon, heading;
    GateJumpWords want;
  };
  const std::int32_t min = std::numeric_limits<std::int32_t>::min();
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f, {0, 0, 0}},
      {45.0f, 90.0f, 90.0f, {5000875, 1 << 30, 1 << 30}},
      {90.0f, -90.0f, 270.0f, {10001750, -(1 << 30), -(1 << 30)}},  // 270 goes out as -90
      {-90.0f, 0.0f, 180.0f, {-10001750, 0, min}},                  // 180 goes out as -180
      {0.0f, 180.0f, 0.0f, {0, min, 0}},                            // +180 goes out as -180
      {0.0f, -180.0f, 360.0f, {0, min, 0}},
      {0.0f, 0.0f, 5 * 45.0f / 1073741824.0f, {0, 0, 2}},           // 2.5 rounds to the even 2
      {0.0f, 0.0f, 3 * 45.0f / 1073741824.0f, {0, 0, 2}},           // 1.5 rounds to 2
  };
  for (const Case& k : cases) {
    const auto got = gate_jump_words(k.lat, k.lon, k.heading);
    ASSERT_TRUE(got.has_value()) << k.lat << " " << k.lon << " " << k.heading;
    EXPECT_EQ(*got, k.want) << k.lat << " " << k.lon << " " << k.heading;
  }
}

// Each row fails for its own reason: not finite, beyond the pole, or outside the word even after
// the single fold. Longitude 600 folds to 240, heading 540 folds to 180 whose word would be 2^31,
// and -200 is not folded at all.
TEST(GateJump, PositionThatCannotBeSentIsRefusedBeforeAnythingMoves) {
  const float nan = std::nanf("");
  const float inf = std::numeric_limits<float>::infinity();
  const float bad[][3] = {{nan, 0, 0}, {0, inf, 0}, {0, 0, nan}, {90.5f, 0, 0}, {0, 600.0f, 0}, {0, 0, 540.0f}, {0, 0, -200.0f}};
  for (const auto& b : bad) {
    Cockpit c;
    c.services.pad = "KSEA";
    c.select_gate(b[0], b[1], b[2]);
    gate_jump(c.fmc, c.services);
    EXPECT_EQ(c.services.pad, "UNABLE GATE JUMP") << b[0] << " " << b[1] << " " << b[2];
    // The refusal goes through show_message, so the pilot's entry must have been saved before the
    // message replaced it.
    EXPECT_EQ(c.services.saved, "KSEA");
    EXPECT_TRUE(c.writes().empty());
    EXPECT_EQ(c.services.beeps, 0);
  }
}

TEST(GateJump, NoSimulatorShowsUnableGateJumpAndNothingElse) {
  Cockpit c;
  c.server.reset();  // the simulator is not running
  c.services.pad = "A12";
  c.select_gate(51.0f, 0.0f, 90.0f);
  gate_jump(c.fmc, c.services);
  EXPECT_EQ(c.services.pad, "UNABLE GATE JUMP");
  EXPECT_EQ(c.services.saved, "A12");
  EXPECT_TRUE(c.boxes().empty());
  EXPECT_EQ(c.services.beeps, 0);

  // A program without a link at all reports the same.
  c.os.fsuipc = nullptr;
  // The scratchpad is set again because the first call left the same message there, and the check
  // below would pass without the second call doing anything.
  c.services.pad = "A12";
  gate_jump(c.fmc, c.services);
  EXPECT_EQ(c.services.pad, "UNABLE GATE JUMP");
}

TEST(GateJump, OpenLinkIsClosedAndOpenedAgainFirst) {
  Cockpit c;
  fsuipc::Result r = fsuipc::Result::Ok;
  ASSERT_TRUE(c.client.open(fsuipc::kAnySimulator, r));
  const std::int16_t stale = 7;
  // The write is queued without a process call, so it would go out with the next process on this
  // link if gate_jump did not close the link first.
  ASSERT_TRUE(c.client.write(0x0264, 2, &stale, r));  // left pending by someone else
  c.select_gate(10.0f, 20.0f, 30.0f);
  gate_jump(c.fmc, c.services);
  EXPECT_EQ(c.services.beeps, 5);
  ASSERT_EQ(c.writes().size(), 5u);
  EXPECT_EQ(c.writes().front().offset, 0x0560u) << "nothing left pending rides along";
}

TEST(GateJump, LinkLostMidJumpReportsEachFailedStepAndStillSwitchesSlewOff) {
  Cockpit c;
  // The simulator drops the link as it takes the heading: that step's process fails, and
  // the slew-off write finds the link closed.
  c.sim.on_write([&](const fsuipc::WriteRecord& w) {
    // The callback runs as the simulator takes the write, so the heading is recorded although the
    // client's process call for it fails.
    if (w.offset == 0x0580) c.server->disconnect_clients();
  });
  c.select_gate(51.4775f, -0.4614f, 271.5f);
  gate_jump(c.fmc, c.services);

  EXPECT_EQ(c.boxes(), (std::vector<std::string>{"Failed", "Failed"}));
  EXPECT_EQ(c.win.message_boxes().front().buttons, platform::win::MessageBoxButtons::Ok);
  // The beeps belong to latitude, longitude and slew on. Heading and the first slew off fail and
  // give the two boxes; the retry on a fresh link gives neither box nor beep, yet adds the fifth
  // record.
  EXPECT_EQ(c.services.beeps, 3);
  const auto log = c.writes();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[3].offset, 0x0580u);
  EXPECT_EQ(log[4], (fsuipc::WriteRecord{0x05DC, bytes_of<std::int16_t>(0)}));
  EXPECT_EQ(c.sim.get<std::int16_t>(0x05DC), 0) << "the aircraft is not left in slew mode";
}

TEST(GateJump, FailedEarlyStepsDoNotStopTheLaterOnes) {
  Cockpit c;
  // The link drops on the latitude; every step after it finds the link closed.
  c.sim.on_write([&](const fsuipc::WriteRecord& w) {
    // The condition matches the latitude alone, so the link opened afresh for the last slew off is
    // not dropped again.
    if (w.offset == 0x0560) c.server->disconnect_clients();
  });
  c.select_gate(1.0f, 2.0f, 3.0f);
  gate_jump(c.fmc, c.services);
  // One box for each of the five steps, since a failed step does not end the jump; the silent
  // retry adds none.
  EXPECT_EQ(c.boxes().size(), 5u);
  EXPECT_EQ(c.services.beeps, 0);
  // Only the latitude got through, then the silent second try of slew off.
  const auto log = c.writes();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].offset, 0x0560u);
  EXPECT_EQ(log[1], (fsuipc::WriteRecord{0x05DC, bytes_of<std::int16_t>(0)}));
}

TEST(TopOfDescent, NoticeIsAnsweredAndPausesTheSimulator) {
  Cockpit c;
  c.fmc.core.config.pause_at_tod = 1;
  c.services.pad = "FL350";
  // The two altitudes differ, so no message is due and the scratchpad must keep its text.
  c.notice(1, 24000.0f, 35000.0f);
  update_check_for_tod_warning(c.fmc, c.services);

  const auto& staging = c.fmc.core.link.staging;
  EXPECT_EQ(staging.panel.descent_warning, 2);
  EXPECT_EQ(staging.change.panel_change, 2);
  // The answer is queued before the flag that announces the change, and the order is part of the
  // check.
  EXPECT_EQ(c.queued(), (std::vector<std::string>{"PANL.descent_warning", "CHNG.panel_change"}));
  EXPECT_EQ(c.writes(), (std::vector<fsuipc::WriteRecord>{{0x0264, bytes_of<std::int16_t>(1)}}));
  EXPECT_EQ(c.services.pad, "FL350") << "the MCP altitude was already reset";
  EXPECT_TRUE(c.boxes().empty());
}

// Both settings are compared with exactly 1: a notice of 2 is an answer already given, and a pause
// setting of 2 still answers the notice but does not pause. The altitudes differ in each case,
// which keeps the message out of it.
TEST(TopOfDescent, OnlyANoticeIsAnsweredAndOnlyPauseAtTodPauses) {
  struct Case {
    std::int32_t descent_warning;
    std::int16_t pause_at_tod;
    bool answered, paused;
  };
  const Case cases[] = {
      {0, 1, false, false}, {2, 1, false, false}, {1, 0, true, false}, {1, 2, true, false}, {1, 1, true, true}};
  for (const Case& k : cases) {
    Cockpit c;
    c.fmc.core.config.pause_at_tod = k.pause_at_tod;
    c.notice(k.descent_warning, 10000.0f, 31000.0f);
    update_check_for_tod_warning(c.fmc, c.services);
    const std::string what = "warning " + std::to_string(k.descent_warning) + " pause " + std::to_string(k.pause_at_tod);
    EXPECT_EQ(c.queued().size(), k.answered ? 2u : 0u) << what;
    EXPECT_EQ(c.fmc.core.link.staging.panel.descent_warning, k.answered ? 2 : 0) << what;
    EXPECT_EQ(c.writes().size(), k.paused ? 1u : 0u) << what;
  }
}

// The answer is queued before the pause is tried and does not depend on it, so both entries must
// be there even though the link cannot be opened.
TEST(TopOfDescent, PauseWithoutASimulatorIsSilentAndTheNoticeStillAnswered) {
  Cockpit c;
  c.server.reset();
  c.fmc.core.config.pause_at_tod = 1;
  c.notice(1, 10000.0f, 31000.0f);
  update_check_for_tod_warning(c.fmc, c.services);
  EXPECT_EQ(c.queued().size(), 2u);
  EXPECT_TRUE(c.boxes().empty());
  EXPECT_EQ(c.services.pad, "");
}

TEST(TopOfDescent, ResetMcpAltitudeShowsUntilTheAltitudeIsChanged) {
  Cockpit c;
  c.services.pad = "250/10000";
  c.notice(1, 31000.0f, 31000.0f);
  update_check_for_tod_warning(c.fmc, c.services);
  EXPECT_EQ(c.services.pad, "RESET MCP ALTITUDE");
  EXPECT_EQ(c.services.saved, "250/10000");

  // The answer went out; the next ticks read 2 while the MCP altitude is unchanged.
  c.notice(2, 31000.0f, 31000.0f);
  // With the notice at 2 and the altitudes still equal, neither branch of the check acts: nothing
  // is sent again and the message stays.
  update_check_for_tod_warning(c.fmc, c.services);
  EXPECT_EQ(c.services.pad, "RESET MCP ALTITUDE");

  c.notice(2, 12000.0f, 31000.0f);
  update_check_for_tod_warning(c.fmc, c.services);
  EXPECT_EQ(c.services.pad, "250/10000");
  EXPECT_FALSE(c.fmc.core.sim_actions.reset_mcp_altitude_shown);
  EXPECT_EQ(c.queued().size(), 2u) << "answered once";
}

// The text is restored only while the message itself is still in the scratchpad. The flag must
// drop in either case, or a later altitude change could act on a message long gone.
TEST(TopOfDescent, ClearedMessageDoesNotBringBackAnOldEntryOverANewOne) {
  Cockpit c;
  c.services.pad = "OLD";
  c.notice(1, 31000.0f, 31000.0f);
  update_check_for_tod_warning(c.fmc, c.services);
  ASSERT_EQ(c.services.pad, "RESET MCP ALTITUDE");
  c.services.pad = "KLAX";  // the pilot cleared the message and typed
  c.notice(2, 12000.0f, 31000.0f);
  update_check_for_tod_warning(c.fmc, c.services);
  EXPECT_EQ(c.services.pad, "KLAX");
  EXPECT_FALSE(c.fmc.core.sim_actions.reset_mcp_altitude_shown);
}

}  // namespace
}  // namespace lunavex
