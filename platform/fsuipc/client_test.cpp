/*
 * Runs a Client against a live OffsetSpace and checks both ends: what the client gets back and
 * what the space holds and has recorded. Tests built on BothTransports run twice, once through a
 * Server's socket and once by direct calls, so the two routes must give the same results. The
 * remaining tests need the socket itself: broken links, timeouts, malformed frames, several
 * clients, a caller-driven serving loop and a second process. A test opens the link, queues
 * requests and calls process(), and looks at read destinations only after that. Endpoints are made
 * per test and per process, so runs side by side do not meet.
 */
#include "platform/fsuipc/client.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <thread>

#include "platform/fsuipc/server.h"
#include "platform/fsuipc/wire.h"
#include "testkit/testkit.h"

namespace platform::fsuipc {
namespace {

using namespace std::chrono_literals;

// An endpoint no other test (or test process) uses.
std::string unique_endpoint() {
  // The process id keeps parallel test processes apart, and the suite and test names keep tests
  // within one process apart. It must be called while a test is running, because
  // current_test_info() is null outside one. A second call in the same test gives the same name.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return "fsuipc-test-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "." + info->name();
}

// The simulator side on a thread of its own, and a client: over the socket or in-process.
struct Link {
  // The version is what the space reports to a client on open. The client is built but not opened,
  // so each test decides when and with which version to open it.
  explicit Link(bool in_process, std::uint32_t version = kSimulator2004) : space(version) {
    if (in_process) {
      client = std::make_unique<Client>(space);
    } else {
      // The server is started before the client exists, so a test may open the link at once
      // without waiting for a listener.
      server = std::make_unique<Server>(space, unique_endpoint());
      server->start();
      client = std::make_unique<Client>(server->endpoint());
    }
  }
  // The order of these members matters: they are destroyed in reverse, the client first, then the
  // server, and the space last, since both of the others work on it. In-process, server stays
  // null, so only tests that ask for the socket may use it.
  OffsetSpace space;
  std::unique_ptr<Server> server;
  std::unique_ptr<Client> client;
};

// The parameter is Link's in_process: false goes through the socket, true calls the space
// directly.
class BothTransports : public ::testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(Fsuipc, BothTransports, ::testing::Values(false, true),
                         [](const auto& param_info) { return param_info.param ? "InProcess" : "Socket"; });

TEST_P(BothTransports, WritesReachTheSimulatorAndReadsComeBack) {
  Link link(GetParam());
  Client& c = *link.client;
  Result r = Result::Internal;
  ASSERT_TRUE(c.open(kAnySimulator, r)) << result_text(r);
  EXPECT_EQ(r, Result::Ok);
  EXPECT_EQ(c.simulator_version(), kSimulator2004);

  // Set from the host's side, so it does not appear in the write log checked below.
  link.space.set<std::int32_t>(0x0580, 12345);  // the simulator's own value
  const std::int16_t pause = 1;
  // Two 32-bit values written as one request at 0x0560, so the second one, -7, lands at 0x0564.
  const std::array<std::int32_t, 2> position = {0, -7};
  std::int32_t heading = 0;
  std::int16_t pause_back = 0;
  ASSERT_TRUE(c.write(0x0264, sizeof pause, &pause, r));
  ASSERT_TRUE(c.write(0x0560, sizeof position, position.data(), r));
  ASSERT_TRUE(c.read(0x0580, sizeof heading, &heading, r));
  // This read is queued after the write to the same offset in the same batch. Requests are carried
  // out in order, so it must bring back 1 and not the initial 0.
  ASSERT_TRUE(c.read(0x0264, sizeof pause_back, &pause_back, r));
  EXPECT_EQ(heading, 0) << "a read is filled by process(), not before";
  ASSERT_TRUE(c.process(r)) << result_text(r);
  EXPECT_EQ(heading, 12345);
  EXPECT_EQ(pause_back, 1);
  EXPECT_EQ(link.space.get<std::int32_t>(0x0564), -7);

  const auto log = link.space.writes();
  ASSERT_EQ(log.size(), 2u);
  // The record holds raw bytes in memory order: the 16-bit value 1 is 1, 0 on a little-endian
  // machine. The two reads leave no record, hence two entries for four requests.
  EXPECT_EQ(log[0], (WriteRecord{0x0264, {1, 0}}));
  EXPECT_EQ(log[1].offset, 0x0560u);

  // The next exchange carries only what was queued since.
  ASSERT_TRUE(c.process(r));
  // An exchange with nothing queued succeeds, and the count stays at 2; a batch sent again would
  // have made it 4.
  EXPECT_EQ(link.space.writes().size(), 2u);
}

TEST_P(BothTransports, OpenChecksTheSimulatorVersion) {
  Link link(GetParam(), kSimulator2004);
  Client& c = *link.client;
  Result r = Result::Ok;
  // A refused version must leave the link fully closed. If it stayed half open, the second open
  // below would fail with AlreadyOpen.
  EXPECT_FALSE(c.open(kSimulator2002, r));
  EXPECT_EQ(r, Result::WrongVersion);
  EXPECT_FALSE(c.is_open());
  EXPECT_EQ(c.simulator_version(), 0u);
  EXPECT_TRUE(c.open(kSimulator2004, r));
  EXPECT_EQ(c.simulator_version(), kSimulator2004);
}

TEST_P(BothTransports, OpeningAnOpenLinkFailsAndCloseIsIdempotent) {
  Link link(GetParam());
  Client& c = *link.client;
  Result r = Result::Ok;
  ASSERT_TRUE(c.open(kAnySimulator, r));
  EXPECT_FALSE(c.open(kAnySimulator, r));
  EXPECT_EQ(r, Result::AlreadyOpen);
  EXPECT_TRUE(c.is_open()) << "the failed open leaves the open link alone";
  c.close();
  c.close();
  EXPECT_FALSE(c.is_open());
  EXPECT_TRUE(c.open(kAnySimulator, r));
}

TEST_P(BothTransports, ClosedLinkRefusesEveryRequest) {
  Link link(GetParam());
  Client& c = *link.client;
  Result r = Result::Ok;
  std::int16_t v = 1;
  // No open has happened yet. Each call has to set the result itself and refuse before anything is
  // queued.
  EXPECT_FALSE(c.write(0x0264, 2, &v, r));
  EXPECT_EQ(r, Result::NotOpen);
  EXPECT_FALSE(c.read(0x0264, 2, &v, r));
  EXPECT_EQ(r, Result::NotOpen);
  EXPECT_FALSE(c.process(r));
  EXPECT_EQ(r, Result::NotOpen);

  // Requests queued before a close are dropped with it.
  ASSERT_TRUE(c.open(kAnySimulator, r));
  ASSERT_TRUE(c.write(0x0264, 2, &v, r));
  c.close();
  ASSERT_TRUE(c.open(kAnySimulator, r));
  ASSERT_TRUE(c.process(r));
  // The write was queued on the first link and never processed. Had it survived the close, the
  // process() on the second link would have carried it out and left one record.
  EXPECT_TRUE(link.space.writes().empty());
}

TEST_P(BothTransports, RequestsOutsideTheOffsetSpaceAreRefusedAtOnce) {
  Link link(GetParam());
  Client& c = *link.client;
  Result r = Result::Ok;
  ASSERT_TRUE(c.open(kAnySimulator, r));
  std::array<std::uint8_t, 8> buffer{};
  struct Case {
    std::uint32_t offset, size;
    void* data;
  };
  // 0xFFFF + 2 ends one past the space and 0x10000 starts past it. 0xFFFFFFFF + 2 would wrap to 1
  // in 32-bit arithmetic and look valid. The last two have a good offset but no size or no buffer.
  const Case bad[] = {
      {0xFFFF, 2, buffer.data()}, {0x10000, 1, buffer.data()}, {0xFFFFFFFF, 2, buffer.data()},
      {0x0264, 0, buffer.data()}, {0x0264, 2, nullptr},
  };
  for (const Case& b : bad) {
    // The result is reset before each call, so a BadRequest left by the previous call cannot
    // satisfy the check.
    r = Result::Ok;
    EXPECT_FALSE(c.write(b.offset, b.size, b.data, r)) << b.offset << "+" << b.size;
    EXPECT_EQ(r, Result::BadRequest);
    r = Result::Ok;
    EXPECT_FALSE(c.read(b.offset, b.size, b.data, r)) << b.offset << "+" << b.size;
    EXPECT_EQ(r, Result::BadRequest);
  }
  // The refused requests left nothing behind; the last two offsets are fine.
  ASSERT_TRUE(c.write(0xFFFE, 2, buffer.data(), r));
  ASSERT_TRUE(c.process(r));
  // Exactly one record: the accepted write ends at 0xFFFE + 2 = 0x10000, the very end of the
  // space, and none of the refused ones was sent along with it.
  EXPECT_EQ(link.space.writes().size(), 1u);
}

TEST_P(BothTransports, OneExchangeCarriesAtMostItsCapacity) {
  Link link(GetParam());
  Client& c = *link.client;
  Result r = Result::Ok;
  ASSERT_TRUE(c.open(kAnySimulator, r));
  // One write and one read, each of the whole 64 KiB space, fit in a batch together. The further
  // write is refused when it is queued and leaves the first two in place, so process() still
  // succeeds and the read returns the 0x5A bytes written just before it.
  std::vector<std::uint8_t> big(OffsetSpace::kSize, 0x5A);
  std::vector<std::uint8_t> back(OffsetSpace::kSize);
  ASSERT_TRUE(c.write(0, OffsetSpace::kSize, big.data(), r));
  ASSERT_TRUE(c.read(0, OffsetSpace::kSize, back.data(), r));
  EXPECT_FALSE(c.write(0, OffsetSpace::kSize, big.data(), r)) << "a third 64 KiB request";
  EXPECT_EQ(r, Result::BatchFull);
  ASSERT_TRUE(c.process(r)) << result_text(r);
  EXPECT_EQ(back, big);
}

TEST(FsuipcClient, NoSimulatorRunning) {
  // Nobody listens on this endpoint, so the open must fail with NoSimulator, a different result
  // from a listener that stays silent.
  Client c(unique_endpoint());
  Result r = Result::Ok;
  EXPECT_FALSE(c.open(kAnySimulator, r));
  EXPECT_EQ(r, Result::NoSimulator);
  EXPECT_FALSE(c.is_open());
}

TEST(FsuipcClient, TheSessionsEndpointCarriesTheSession) {
  // The session name works as a prefix: the endpoint is that name followed directly by "fsuipc",
  // as the comparison below shows.
  const std::string session = "fsuipc-session-" + std::to_string(::getpid()) + "-";
  OffsetSpace space;
  Server server(space, session_endpoint(session));
  server.start();
  EXPECT_EQ(server.endpoint(), session + "fsuipc");
  Client c(session_endpoint(session));
  Result r = Result::Ok;
  EXPECT_TRUE(c.open(kAnySimulator, r)) << result_text(r);
  // A second server of the same session cannot take the endpoint; another session's can.
  EXPECT_THROW(Server second(space, session_endpoint(session)), std::system_error);
  Server other(space, session_endpoint(session + "other"));
  EXPECT_EQ(other.endpoint(), session + "otherfsuipc");
}

TEST(FsuipcClient, SimulatorGoingAwayClosesTheLinkAndItCanBeOpenedAgain) {
  Link link(false);
  Client& c = *link.client;
  // The simulator drops its clients as it applies the longitude.
  link.space.on_write([&](const WriteRecord& w) {
    // The hook runs on the server's thread after the bytes are stored and before the batch has
    // been answered. The write has therefore taken effect although the client's process() reports
    // a failure.
    if (w.offset == 0x0568) link.server->disconnect_clients();
  });
  Result r = Result::Ok;
  ASSERT_TRUE(c.open(kAnySimulator, r));
  const std::int64_t value = 1;
  ASSERT_TRUE(c.write(0x0568, 8, &value, r));
  EXPECT_FALSE(c.process(r));
  EXPECT_EQ(r, Result::ReceiveFailed);
  EXPECT_FALSE(c.is_open());
  EXPECT_EQ(c.simulator_version(), 0u);
  // The failed exchange closed the link by itself, so a new request is refused without any call to
  // close().
  EXPECT_FALSE(c.write(0x05DC, 2, &value, r));
  EXPECT_EQ(r, Result::NotOpen);

  ASSERT_TRUE(c.open(kAnySimulator, r)) << result_text(r);
  // Only the low two bytes of the 64-bit value are sent, which still hold 1 on a little-endian
  // machine. The offset is not the one the hook reacts to, so this link stays up.
  ASSERT_TRUE(c.write(0x05DC, 2, &value, r));
  EXPECT_TRUE(c.process(r)) << result_text(r);
  EXPECT_EQ(link.space.get<std::int16_t>(0x05DC), 1);
}

TEST(FsuipcClient, SilentSimulatorTimesOut) {
  // Something listens on the endpoint but never answers.
  const std::string endpoint = unique_endpoint();
  sockaddr_un address;
  socklen_t length = 0;
  ASSERT_TRUE(wire::make_address(endpoint, address, length));
  // The kernel completes a connection to a listening socket even if nobody calls accept(), so the
  // client connects and then waits for a greeting that never comes.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::listen(fd, 4), 0);
  Client c(endpoint);
  c.set_timeout(100ms);
  Result r = Result::Ok;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(c.open(kAnySimulator, r));
  EXPECT_EQ(r, Result::Timeout);
  // The bound lies well above the 100 ms set here and below the default of 5 s, so it fails if
  // set_timeout() is ignored, yet leaves room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_FALSE(c.is_open());
  ::close(fd);
}

TEST(FsuipcServer, GarbageFromOneClientDoesNotDisturbAnother) {
  Link link(false);
  Result r = Result::Ok;
  // This link is opened before the bad connections are made, so the test shows that an existing
  // client survives them.
  ASSERT_TRUE(link.client->open(kAnySimulator, r));

  struct Bad {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  // Each entry is a bare frame header of two little-endian 32-bit numbers, the kind and then the
  // body size. The last one announces a body of 0x7FFFFFFF bytes, which the server must refuse
  // from the header alone, as no body follows.
  const Bad bad[] = {
      {"batch before hello", {3, 0, 0, 0, 0, 0, 0, 0}},
      {"unknown frame", {9, 0, 0, 0, 0, 0, 0, 0}},
      {"oversized frame", {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  sockaddr_un address;
  socklen_t length = 0;
  ASSERT_TRUE(wire::make_address(link.server->endpoint(), address, length));
  for (const Bad& b : bad) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::send(fd, b.bytes.data(), b.bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(b.bytes.size()));
    // Waiting with a limit makes a server that keeps the connection open fail the test instead of
    // hanging it in recv().
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 3000), 1) << b.what;
    char byte;
    // A return of 0 is the orderly end of the stream; a byte received here would mean the server
    // had answered.
    EXPECT_EQ(::recv(fd, &byte, 1, 0), 0) << b.what << ": the server closes such a connection";
    ::close(fd);
  }
  const std::int16_t v = 3;
  ASSERT_TRUE(link.client->write(0x0264, 2, &v, r));
  EXPECT_TRUE(link.client->process(r)) << result_text(r);
  EXPECT_EQ(link.space.get<std::int16_t>(0x0264), 3);
}

TEST(FsuipcServer, ServesSeveralClientsAtOnce) {
  Link link(false);
  Client second(link.server->endpoint());
  Result r = Result::Ok;
  ASSERT_TRUE(link.client->open(kAnySimulator, r));
  ASSERT_TRUE(second.open(kAnySimulator, r));
  const std::int32_t a = 11, b = 22;
  ASSERT_TRUE(link.client->write(0x100, 4, &a, r));
  ASSERT_TRUE(second.write(0x104, 4, &b, r));
  // The second client is processed first although it queued last: each client has its own batch,
  // and processing one does not send the other's. Its later read of 0x100 then finds 11, because
  // both work on the same space.
  ASSERT_TRUE(second.process(r));
  ASSERT_TRUE(link.client->process(r));
  std::int32_t seen = 0;
  ASSERT_TRUE(second.read(0x100, 4, &seen, r));
  ASSERT_TRUE(second.process(r));
  EXPECT_EQ(seen, 11);
  EXPECT_EQ(link.space.get<std::int32_t>(0x104), 22);
}

// A host's loop that waits on the server's descriptor serves each request as it comes and
// sleeps between: the descriptor has something to read exactly while there is something to
// serve (a client connecting, writing or leaving, a request to let the clients go).
TEST(FsuipcServer, ALoopWaitingOnTheDescriptorServesEachRequestAsItComes) {
  OffsetSpace space(kSimulator2004);
  // start() is not called, so requests are served only where this test calls serve().
  Server server(space, unique_endpoint());
  const auto ready = [&](int milliseconds) {
    pollfd p{server.descriptor(), POLLIN, 0};
    return ::poll(&p, 1, milliseconds) == 1;
  };
  EXPECT_FALSE(ready(0)) << "nothing to serve yet";
  std::atomic<bool> done{false};
  std::atomic<int> woken{0};
  std::thread host([&] {
    // The 50 ms limit on the wait lets the loop notice done even when no request comes, so join()
    // returns soon.
    while (!done)
      if (ready(50)) {
        server.serve(0ms);
        ++woken;
      }
  });
  Client c(server.endpoint());
  Result r = Result::Ok;
  ASSERT_TRUE(c.open(kAnySimulator, r)) << result_text(r);
  for (std::int32_t i = 1; i <= 20; ++i) {
    ASSERT_TRUE(c.write(0x100, 4, &i, r));
    ASSERT_TRUE(c.process(r)) << result_text(r);
  }
  done = true;
  // Once the host thread has ended, only this thread serves, so the checks of the descriptor below
  // cannot race with it.
  host.join();
  EXPECT_EQ(space.get<std::int32_t>(0x100), 20);
  // The connection, the greeting and twenty batches, each a wake or a few.
  EXPECT_GE(woken.load(), 21);
  EXPECT_FALSE(ready(0)) << "all served: a loop waiting on it sleeps";
  // This only leaves a request that wakes the descriptor; the clients are let go in the serve()
  // call that follows.
  server.disconnect_clients();
  EXPECT_TRUE(ready(0));
  server.serve(0ms);
  EXPECT_EQ(server.client_count(), 0u);
  c.close();
  EXPECT_FALSE(ready(0));
}

TEST(FsuipcServer, ClientReachesAServerInAnotherProcess) {
  // The name contains the process id, so it must be made before the fork for both processes to use
  // the same one.
  const std::string endpoint = unique_endpoint();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The simulator's process: serves until a client writes 1 to the last offset.
    OffsetSpace space(kSimulator2002);
    Server server(space, endpoint);
    std::atomic<bool> quit{false};
    space.on_write([&](const WriteRecord& w) {
      // The hook only raises a flag, which the loop checks after serve() has returned, so the exit
      // does not interrupt the call that is carrying out the batch.
      if (w.offset == 0xFFFF) quit = true;
    });
    // Set before the first serve(), so a client cannot read the offset while it is still zero.
    space.set<std::int32_t>(0x3000, 2002);
    // The limit keeps the child from running on forever if the parent fails early and never writes
    // the last offset. Such a child exits with 1.
    const auto give_up = std::chrono::steady_clock::now() + 20s;
    while (!quit && std::chrono::steady_clock::now() < give_up) server.serve(50ms);
    ::_exit(quit ? 0 : 1);
  }
  Client c(endpoint);
  Result r = Result::Ok;
  // The server may not listen yet.
  ASSERT_TRUE(testkit::wait_until([&] { return c.open(kSimulator2002, r); })) << result_text(r);
  std::int32_t value = 0;
  const std::uint8_t quit = 1;
  ASSERT_TRUE(c.read(0x3000, 4, &value, r));
  ASSERT_TRUE(c.write(0xFFFF, 1, &quit, r));
  EXPECT_TRUE(c.process(r)) << result_text(r);
  EXPECT_EQ(value, 2002);
  int status = 0;
  // Reaps the child. Status 0 means it saw the write through its hook; running out of time gives
  // 1.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(FsuipcResult, EveryCodeHasItsOwnText) {
  std::set<std::string_view> texts;
  // Equal texts collapse in the set, so its size matches the count only if no two codes share one.
  // The loop relies on the codes being numbered from 0 without gaps.
  for (int i = 0; i < kResultCount; ++i) texts.insert(result_text(static_cast<Result>(i)));
  EXPECT_EQ(texts.size(), static_cast<std::size_t>(kResultCount));
  EXPECT_EQ(result_text(Result::Ok), "OK");
}

}  // namespace
}  // namespace platform::fsuipc
