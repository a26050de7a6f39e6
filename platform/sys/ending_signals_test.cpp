// The signals that end a program, held and taken on the program's own thread: the descriptor
// an event loop waits on has something to read exactly while one waits to be taken.
#include "platform/sys/ending_signals.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <csignal>

namespace platform {
namespace {

bool readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
}

TEST(EndingSignals, TheDescriptorIsReadyWhileASignalWaitsToBeTaken) {
  EndingSignals endings;
  ASSERT_GE(endings.descriptor(), 0);
  EXPECT_FALSE(readable(endings.descriptor()));
  EXPECT_FALSE(endings.arrived());
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    ASSERT_EQ(::raise(signal), 0);  // held: it waits, the process goes on
    EXPECT_TRUE(readable(endings.descriptor()));
    EXPECT_EQ(endings.take(), signal);
    EXPECT_FALSE(readable(endings.descriptor())) << "taken once";
    EXPECT_EQ(endings.take(), 0);
  }
}

}  // namespace
}  // namespace platform
