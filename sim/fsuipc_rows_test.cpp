// The interface rows the gauge module uses, through its in-process client: pause control, a
// frame's inputs, pushback, position into the variables, attitude and the clock from them, and
// offsets that keep what is written.
#include "sim/host.h"

#include <gtest/gtest.h>

#include "platform/fsuipc/client.h"
#include "platform/fsuipc/offsets.h"
#include "platform/fsuipc/position_words.h"
#include "platform/ipc/ipc_test_support.h"
#include "platform/win/headless.h"

namespace {

using namespace std::chrono_literals;
namespace fsuipc = platform::fsuipc;
namespace offsets = platform::fsuipc::offsets;

// Exercises the simulator host's FSUIPC offsets end to end, with a client working directly on the
// host's offset table rather than through a session endpoint. Each test gets a fresh host,
// headless window system and opened client. A test writes offsets through the client, runs
// fsuipc_frame when the effect belongs to a frame, then looks at the host's variables and inputs
// or reads the offsets back. Some effects must show without a frame, so where a test leaves that
// call out, the omission is part of what it checks.
class FsuipcRows : public platform::ipc::testing::OwnSession {
 protected:
  void SetUp() override {
    OwnSession::SetUp();
    // The window system has to be in place before the Host is built from host_os() on the next
    // line.
    host_os().win = &win;
    host_ = std::make_unique<simhost::Host>(host_os());
    ASSERT_TRUE(simhost::start_fsuipc(*host_));
    client_ = std::make_unique<fsuipc::Client>(host_->offsets);
    fsuipc::Result r;
    ASSERT_TRUE(client_->open(fsuipc::kSimulator2004, r));
  }
  void TearDown() override {
    // Reverse order of SetUp: the client was built on host_->offsets, so it goes before the host
    // does.
    client_.reset();
    simhost::end_host(*host_);
    host_.reset();
    OwnSession::TearDown();
  }
  template <class T>
  void write(std::uint32_t offset, T value) {
    fsuipc::Result r;
    // write() only queues the request; process() carries it out. A failed ASSERT here leaves just
    // this helper, so the calling test runs on.
    ASSERT_TRUE(client_->write(offset, sizeof(T), &value, r));
    ASSERT_TRUE(client_->process(r));
  }
  template <class T>
  T read(std::uint32_t offset) {
    T value{};
    fsuipc::Result r;
    // EXPECT rather than ASSERT, because an ASSERT cannot return from a function that gives a
    // value; after a failure the caller gets whatever value holds, zero to begin with.
    EXPECT_TRUE(client_->read(offset, sizeof(T), &value, r));
    EXPECT_TRUE(client_->process(r));
    return value;
  }

  // Declared before host_, so it outlives the host, whose window system it is.
  platform::win::HeadlessSystem win;
  std::unique_ptr<simhost::Host> host_;
  std::unique_ptr<fsuipc::Client> client_;
};

TEST_F(FsuipcRows, PauseControlStopsTheClockVariables) {
  simhost::set_clock(*host_, std::chrono::system_clock::from_time_t(1'750'000'000));  // 15:06:40
  simhost::fsuipc_frame(*host_);
  EXPECT_EQ(host_->vars.get(simhost::var::second), 40);
  write<std::int16_t>(offsets::kPauseControl, 1);
  EXPECT_TRUE(host_->paused);
  // Three seconds pass while paused and three after resuming, yet the last check wants 40 + 3 = 43
  // and not 46: paused time is not made up.
  win.advance(3000ms);
  simhost::fsuipc_frame(*host_);
  EXPECT_EQ(host_->vars.get(simhost::var::second), 40);
  write<std::int16_t>(offsets::kPauseControl, 0);
  EXPECT_FALSE(host_->paused);
  win.advance(3000ms);
  simhost::fsuipc_frame(*host_);
  EXPECT_EQ(host_->vars.get(simhost::var::second), 43);
}

TEST_F(FsuipcRows, AWriteIsThatFramesInput) {
  write<std::int16_t>(offsets::kElevatorInput, 1200);
  write<std::int16_t>(offsets::kAileronInput, -300);
  simhost::fsuipc_frame(*host_);
  EXPECT_EQ(host_->inputs, (simhost::FrameInputs{1200, -300}));
  EXPECT_EQ(read<std::int16_t>(offsets::kElevatorInput), 0);
  simhost::fsuipc_frame(*host_);
  EXPECT_EQ(host_->inputs, (simhost::FrameInputs{0, 0})) << "the input lasts one frame";
}

// The stick (the axes) gives the control inputs; a client's write overrides one for the next
// frame, and the client reads the pilot's input again at once, not its own override.
TEST_F(FsuipcRows, TheStickGivesTheInputsAndAWriteOverridesItForOneFrame) {
  // No input offset is written here, only the axes; the aileron input follows at once, before a
  // frame has run.
  write<std::int16_t>(offsets::kAileronAxis, 4000);
  write<std::int16_t>(offsets::kElevatorAxis, -2000);
  EXPECT_EQ(read<std::int16_t>(offsets::kAileronInput), 4000) << "the control on the stick";
  simhost::fsuipc_frame(*host_);
  EXPECT_EQ(host_->inputs, (simhost::FrameInputs{-2000, 4000}));
  write<std::int16_t>(offsets::kAileronInput, -6000);
  EXPECT_EQ(read<std::int16_t>(offsets::kAileronInput), 4000) << "the pilot's input, not the override";
  write<std::int16_t>(offsets::kAileronInput, -5000);
  simhost::fsuipc_frame(*host_);
  // The elevator keeps the stick's -2000, since an override replaces only the control it was
  // written for.
  EXPECT_EQ(host_->inputs, (simhost::FrameInputs{-2000, -5000})) << "the last write is the frame's input";
  simhost::fsuipc_frame(*host_);
  EXPECT_EQ(host_->inputs, (simhost::FrameInputs{-2000, 4000})) << "then the stick's again";
  write<std::int16_t>(offsets::kAileronAxis, 0);
  EXPECT_EQ(read<std::int16_t>(offsets::kAileronInput), 0) << "the stick released";
}

TEST_F(FsuipcRows, PushbackFollowsItsCommand) {
  EXPECT_EQ(read<std::int32_t>(offsets::kPushbackStatus), 3);
  // Commands 0 to 2 come back as the status; 3 and the out-of-range 7 both give 3, the status a
  // new host starts with.
  for (std::int32_t command : {0, 1, 2, 3, 7}) {
    write<std::int32_t>(offsets::kPushbackCommand, command);
    EXPECT_EQ(read<std::int32_t>(offsets::kPushbackStatus), command <= 2 ? command : 3) << command;
  }
}

TEST_F(FsuipcRows, AClientsMoveReachesTheVariables) {
  write<std::int64_t>(offsets::kLatitude, fsuipc::latitude_word(-33.9461));
  write<std::int64_t>(offsets::kLongitude, fsuipc::longitude_word(151.1772));
  write<std::uint32_t>(offsets::kHeading, fsuipc::heading_word(75.0));
  // No frame has run since the writes, so the write itself must update the variables. The factors
  // turn the stored units into degrees.
  EXPECT_NEAR(host_->vars.get(0x47) * simhost::kLatitudeFactor, -33.9461, 1e-5);
  EXPECT_NEAR(host_->vars.get(0x48) * simhost::kLongitudeFactor, 151.1772, 1e-5);
  EXPECT_NEAR(host_->vars.get(0x56), 75.0, 1e-5);
}

TEST_F(FsuipcRows, AttitudeFromTheVariablesAndOtherOffsetsKeepWhatIsWritten) {
  host_->vars.set(simhost::var::pitch, -90.0);
  host_->vars.set(0x4F, 90.0);  // left wing down: the bank word counts right wing down
  simhost::fsuipc_frame(*host_);
  // A full turn is 2^32, so -90 degrees is three quarters of it, 0xC0000000. The bank variable
  // holds +90 and gives the same word because its sign is flipped on the way.
  EXPECT_EQ(read<std::uint32_t>(offsets::kPitch), 0xC0000000u);
  EXPECT_EQ(read<std::uint32_t>(offsets::kBank), 0xC0000000u);

  write<double>(offsets::kAileronTrim, -0.25);
  write<std::int16_t>(offsets::kElevatorAxis, -8000);
  write<std::uint8_t>(offsets::kPedestalByte, 3);
  simhost::fsuipc_frame(*host_);
  EXPECT_EQ(read<double>(offsets::kAileronTrim), -0.25);
  EXPECT_EQ(read<std::int16_t>(offsets::kElevatorAxis), -8000);
  EXPECT_EQ(read<std::uint8_t>(offsets::kPedestalByte), 3);
  // Filled with ones so that the zeros checked below must have come from the read.
  std::uint64_t traffic[5] = {1, 1, 1, 1, 1};
  fsuipc::Result r;
  ASSERT_TRUE(client_->read(offsets::kTrafficTable, sizeof traffic, traffic, r));
  ASSERT_TRUE(client_->process(r));
  for (std::uint64_t word : traffic) EXPECT_EQ(word, 0u);
}

}  // namespace
