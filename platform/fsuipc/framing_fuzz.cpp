// Fuzz harness of the FSUIPC interface's framing: any bytes a program sends on the session's
// socket are answered frame by frame or end the connection, never the server: a real client is
// served after every input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/fsuipc/fuzz_server.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::fsuipc::testing::fuzz_server();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto& server = platform::fsuipc::testing::fuzz_server();
  (void)server.exchange(std::span<const std::uint8_t>(data, size));
  if (!server.still_serves()) std::abort();  // a connection's bytes broke the server
  return 0;
}
