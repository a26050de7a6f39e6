// Fuzz harness of the FSUIPC batches a client sends: any bytes are carried out whole (reads
// answered, writes kept) or refused whole, leaving every offset as it was; and the same bytes
// sent through the session's socket as a batch frame after the greeting get that same answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "platform/fsuipc/fuzz_server.h"
#include "platform/fsuipc/offset_space.h"
#include "platform/fsuipc/result.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::fsuipc::testing::fuzz_server();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fsuipc = platform::fsuipc;
  using fsuipc::OffsetSpace;
  const std::span<const std::uint8_t> batch(data, size);
  OffsetSpace space;
  std::vector<std::uint8_t> before(OffsetSpace::kSize), after(OffsetSpace::kSize);
  space.read(0, before);
  std::vector<std::uint8_t> reply(sizeof(std::uint32_t), 0);
  const auto result = space.execute(batch, reply);
  if (result != fsuipc::Result::Ok) {
    space.read(0, after);
    if (after != before || !space.writes().empty()) std::abort();  // a refused batch changed offsets
  }

  // Through the socket: the greeting, then the batch; the welcome's frame, then the reply's.
  std::vector<std::uint8_t> frames;
  const fsuipc::wire::HelloBody hello{fsuipc::wire::kProtocol, fsuipc::kAnySimulator};
  fsuipc::testing::append_frame(frames, fsuipc::wire::Kind::Hello,
                                {reinterpret_cast<const std::uint8_t*>(&hello), sizeof hello});
  fsuipc::testing::append_frame(frames, fsuipc::wire::Kind::Batch, batch);
  const auto answer = fsuipc::testing::fuzz_server().exchange(frames);
  constexpr std::size_t kWelcome = sizeof(fsuipc::wire::FrameHeader) + sizeof(fsuipc::wire::WelcomeBody);
  fsuipc::wire::FrameHeader header{};
  std::uint32_t code = 0;
  if (answer.size() < kWelcome + sizeof header + sizeof code) std::abort();  // a batch went unanswered
  std::memcpy(&header, answer.data() + kWelcome, sizeof header);
  std::memcpy(&code, answer.data() + kWelcome + sizeof header, sizeof code);
  if (header.kind != static_cast<std::uint32_t>(fsuipc::wire::Kind::Reply) || code != static_cast<std::uint32_t>(result))
    std::abort();  // the socket answered otherwise than the offset space
  if (result == fsuipc::Result::Ok && header.length != reply.size()) std::abort();  // reads of another length
  return 0;
}
