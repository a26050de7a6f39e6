#pragma once
// The platform services a program reaches through its state object (`fmc.os`). The programs
// give it the real implementations; tests give it the headless and recording ones. Each
// member is owned by whoever built the Os and outlives it.
//
// A process has one platform instance: the program registers its Os as the process's
// (simhost before it loads a gauge module, lunavex, the tools, a test host for its lifetime),
// and a gauge module loaded into it takes that one rather than making its own.

#include <string>

namespace platform {

namespace win {
class System;  // event loop, clock, timers, windows, message boxes, keyboard
}
namespace fsuipc {
class Client;  // the simulator's inter-process interface
}
namespace sound {
class Sound;  // sound devices and buffers
}
class Process;  // session, environment, current folder, shell execute

struct Os {
  win::System* win = nullptr;
  fsuipc::Client* fsuipc = nullptr;
  sound::Sound* sound = nullptr;
  Process* sys = nullptr;

  // The session of `sys`; throws std::logic_error when the Os was given no process.
  const std::string& session() const;
};

// The Os registered as this process's; null when none is.
Os* process_os();
// Registers `os` as the process's (null takes the registration away).
void set_process_os(Os* os);

// Registers an Os as the process's for the life of the object, then puts back what was
// registered before.
class ProcessOsScope {
 public:
  explicit ProcessOsScope(Os& os) : previous_(process_os()) { set_process_os(&os); }
  ~ProcessOsScope() { set_process_os(previous_); }
  ProcessOsScope(const ProcessOsScope&) = delete;
  ProcessOsScope& operator=(const ProcessOsScope&) = delete;

 private:
  Os* previous_;
};

}  // namespace platform
