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
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

EndingSignals::EndingSignals() {
  const sigset_t set = ending_set();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  fd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

EndingSignals::~EndingSignals() {
  if (fd_ >= 0) ::close(fd_);
}

int EndingSignals::take() {
  const sigset_t set = ending_set();
  const timespec now{0, 0};
  const int signal = sigtimedwait(&set, nullptr, &now);
  return signal > 0 ? signal : 0;
}

}  // namespace platform
