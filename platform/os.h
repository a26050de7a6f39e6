#pragma once
// The platform services a program reaches through its state object (`fmc.os`). The programs
// give it the real implementations; tests give it the headless and recording ones. Each
// member is owned by whoever built the Os and outlives it.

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

struct Os {
  win::System* win = nullptr;
  fsuipc::Client* fsuipc = nullptr;
  sound::Sound* sound = nullptr;
};

}  // namespace platform
