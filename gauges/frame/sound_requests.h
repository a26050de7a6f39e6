#pragma once
// The sounds asked for by any part of the module: each word is raised by adding 1 and lowered
// by the sound gauge as it plays. The click words count (one click a frame each); the others
// play once however often they were raised. Not saved with the panel state.

#include <cstdint>

namespace pellwick {

struct SoundRequests {
  std::uint32_t click_quiet = 0;
  std::uint32_t click = 0;
  std::uint32_t click_loud = 0;
  std::uint32_t gpws_test = 0;
  std::uint32_t ding = 0;
  std::uint32_t dingdong = 0;
  std::uint32_t groundcall = 0;
  std::uint32_t altalert = 0;
  std::uint32_t apdisco = 0;
  std::uint32_t atdisco = 0;
  std::uint32_t tcas_traffic = 0;  // the four TCAS words sound only while DCEssBus is set
  std::uint32_t tcas_climb = 0;
  std::uint32_t tcas_descend = 0;
  std::uint32_t tcas_clear = 0;
};

}  // namespace pellwick
