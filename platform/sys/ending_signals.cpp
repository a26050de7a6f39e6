/*
 * Holds back the signals that ask a program to end, so that they wait to be taken. Blocking, the
 * descriptor, take and the pending check all build on ending_set, so they agree on which signals
 * count.
 */
#include "platform/sys/ending_signals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

namespace platform {
namespace {

sigset_t ending_set() {
  sigset_t set;
  sigemptyset(&set);
  const int endings[] = {SIGINT, SIGTERM, SIGHUP, SIGALRM, SIGUSR1, SIGUSR2};
  for (const int signal : endings) sigaddset(&set, signal);
  return set;
}

}  // namespace

EndingSignals::EndingSignals() {
  const sigset_t set = ending_set();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  fd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

// Closes the descriptor only; the signals stay blocked and SIGPIPE ignored.
EndingSignals::~EndingSignals() {
  if (fd_ >= 0) ::close(fd_);
}

int EndingSignals::take() {
  const sigset_t set = ending_set();
  // A zero timeout makes sigtimedwait return at once, with -1 when none waits.
  const timespec now{0, 0};
  const int signal = sigtimedwait(&set, nullptr, &now);
  return signal > 0 ? signal : 0;
}

bool ending_signal_pending() {
  sigset_t pending;
  sigemptyset(&pending);
  if (sigpending(&pending) != 0) return false;
  const sigset_t set = ending_set();
  for (int signal = 1; signal < NSIG; ++signal)
    if (sigismember(&set, signal) == 1 && sigismember(&pending, signal) == 1) return true;
  return false;
}

}  // namespace platform
