/*
 * Checks OffsetSpace directly, without a client or a server. BatchBuilder encodes requests as raw
 * bytes, including malformed ones, and execute() is judged by its result, the read data, the
 * memory, the write log and the hook calls. The host's own access and the version check are tested
 * apart from batches. Expected multi-byte values assume a little-endian machine.
 */
#include "platform/fsuipc/offset_space.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/fsuipc/wire.h"

namespace platform::fsuipc {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Encodes requests the way a client sends them.
struct BatchBuilder {
  Bytes bytes;
  BatchBuilder& op(std::uint8_t code, std::uint32_t offset, std::uint32_t size, const Bytes& data = {}) {
    // The code and size are encoded as given, without comparing them to the data, so a test can
    // build a header that does not match what follows it.
    const wire::OpHeader h{code, offset, size};
    const auto* p = reinterpret_cast<const std::uint8_t*>(&h);
    bytes.insert(bytes.end(), p, p + sizeof h);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return *this;
  }
  BatchBuilder& write(std::uint32_t offset, const Bytes& data) {
    // The code 2 is a write and 1 a read; only a write is followed by its bytes.
    return op(2, offset, static_cast<std::uint32_t>(data.size()), data);
  }
  BatchBuilder& read(std::uint32_t offset, std::uint32_t size) { return op(1, offset, size); }
};

TEST(OffsetSpace, BatchAppliesInOrderAndReadsSeeEarlierWrites) {
  OffsetSpace space;
  Bytes out;
  const auto batch = BatchBuilder{}
                         .write(0x0560, {1, 2, 3, 4})
                         .read(0x0560, 4)
                         .write(0x0562, {9})
                         .read(0x0560, 4)
                         .bytes;
  ASSERT_EQ(space.execute(batch, out), Result::Ok);
  // The first read returns 1, 2, 3, 4. The one-byte write at 0x0562 then replaces the third byte,
  // so the second read returns 1, 2, 9, 4, appended right after the first.
  EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 1, 2, 9, 4}));
  const std::vector<WriteRecord> want = {{0x0560, {1, 2, 3, 4}}, {0x0562, {9}}};
  EXPECT_EQ(space.writes(), want);
}

TEST(OffsetSpace, OneBadRequestRejectsTheWholeBatch) {
  struct Case {
    const char* what;
    Bytes tail;  // appended after a good write of 0xAA to offset 0x100
  };
  // The first two miss by one byte: 0xFFFF + 2 and 0xFFF0 + 0x11 both come to 0x10001. The write
  // missing its bytes announces four and brings two.
  const Case cases[] = {
      {"write past the end", BatchBuilder{}.write(0xFFFF, {1, 2}).bytes},
      {"read past the end", BatchBuilder{}.read(0xFFF0, 0x11).bytes},
      {"offset beyond the space", BatchBuilder{}.read(0x10000, 1).bytes},
      {"offset and size wrap around", BatchBuilder{}.op(1, 0xFFFFFFFF, 2).bytes},
      {"zero size", BatchBuilder{}.read(0x10, 0).bytes},
      {"unknown operation", BatchBuilder{}.op(7, 0x10, 1).bytes},
      {"write missing its bytes", BatchBuilder{}.op(2, 0x10, 4, {1, 2}).bytes},
      {"truncated header", Bytes{2, 0x10, 0}},
      {"reads larger than one answer", [] {
         BatchBuilder b;
         // Each read is valid alone; only their sum of 192 KiB goes over the limit for one answer.
         for (int i = 0; i < 3; ++i) b.read(0, OffsetSpace::kSize);
         return b.bytes;
       }()},
  };
  for (const Case& c : cases) {
    OffsetSpace space;
    int hook_calls = 0;
    space.on_write([&](const WriteRecord&) { ++hook_calls; });
    // The good write comes first, so a space that applied requests while still checking would
    // leave 0xAA behind, a log entry or a hook call.
    Bytes batch = BatchBuilder{}.write(0x100, {0xAA}).bytes;
    batch.insert(batch.end(), c.tail.begin(), c.tail.end());
    Bytes out;
    EXPECT_EQ(space.execute(batch, out), Result::Rejected) << c.what;
    EXPECT_EQ(space.get<std::uint8_t>(0x100), 0) << c.what;
    EXPECT_TRUE(space.writes().empty()) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
    EXPECT_EQ(hook_calls, 0) << c.what;
  }
}

TEST(OffsetSpace, TheLastOffsetsAreReachable) {
  OffsetSpace space;
  Bytes out;
  // The write fills the last two offsets, 0xFFFE with 5 and 0xFFFF with 6, and the read takes the
  // very last one.
  ASSERT_EQ(space.execute(BatchBuilder{}.write(0xFFFE, {5, 6}).read(0xFFFF, 1).bytes, out), Result::Ok);
  EXPECT_EQ(out, Bytes{6});
}

TEST(OffsetSpace, HookSeesEachWriteAfterItIsAppliedAndMayUseTheSpace) {
  OffsetSpace space;
  std::vector<std::string> seen;
  space.on_write([&](const WriteRecord& w) {
    // The host reacts: the pause offset set by a client shows in the simulator's state.
    seen.push_back(std::to_string(w.offset) + "=" + std::to_string(space.get<std::int16_t>(w.offset)));
    // This would deadlock if the hook ran with the space locked. It does not call the hook again,
    // because host writes do not reach it.
    if (w.offset == 0x0264) space.set<std::int16_t>(0x0264, 2);
  });
  Bytes out;
  ASSERT_EQ(space.execute(BatchBuilder{}.write(0x0264, {1, 0}).write(0x05DC, {1, 0}).bytes, out), Result::Ok);
  // 612 is 0x0264 and 1500 is 0x05DC. The first entry shows 1 and not 2, since the value is noted
  // before the hook changes it.
  EXPECT_EQ(seen, (std::vector<std::string>{"612=1", "1500=1"}));
  EXPECT_EQ(space.get<std::int16_t>(0x0264), 2);
  // Host writes are neither recorded nor passed to the hook.
  EXPECT_EQ(space.writes().size(), 2u);
}

TEST(OffsetSpace, HostAccessStaysInsideTheSpace) {
  OffsetSpace space;
  std::uint8_t two[2] = {1, 2};
  EXPECT_TRUE(space.write(0xFFFE, two));
  EXPECT_FALSE(space.write(0xFFFF, two));
  EXPECT_FALSE(space.read(0x10000, two));
  // The bytes 1, 2 read as 0x0201. The refused write at 0xFFFF must not have stored its first
  // byte, which would give 0x0101.
  EXPECT_EQ(space.get<std::uint16_t>(0xFFFE), 0x0201);
  EXPECT_EQ(space.get<std::uint32_t>(0xFFFE), 0u);  // out of range reads as zero
}

TEST(OffsetSpace, WriteRecordKeepsTheNewestWrites) {
  OffsetSpace space;
  BatchBuilder b;
  // This makes 4099 writes, each to the offset equal to its index, as the index stays below
  // 0x8000. The log keeps 4096, so 0, 1 and 2 fall out and it runs from 3 to 4098.
  for (std::size_t i = 0; i < OffsetSpace::kWriteLogCapacity + 3; ++i)
    b.write(static_cast<std::uint32_t>(i % 0x8000), {static_cast<std::uint8_t>(i)});
  Bytes out;
  ASSERT_EQ(space.execute(b.bytes, out), Result::Ok);
  const auto log = space.writes();
  ASSERT_EQ(log.size(), OffsetSpace::kWriteLogCapacity);
  EXPECT_EQ(log.front().offset, 3u);
  EXPECT_EQ(log.back().offset, OffsetSpace::kWriteLogCapacity + 2);
  space.clear_writes();
  EXPECT_TRUE(space.writes().empty());
}

TEST(OffsetSpace, GreetChecksTheVersionAsked) {
  OffsetSpace space(kSimulator2004);
  const std::pair<std::uint32_t, Result> cases[] = {
      {kAnySimulator, Result::Ok}, {kSimulator2004, Result::Ok}, {kSimulator2002, Result::WrongVersion}, {7, Result::WrongVersion}};
  for (auto [asked, want] : cases) {
    // Starts at 0 to show that greet() fills in the version even when it refuses.
    std::uint32_t version = 0;
    EXPECT_EQ(space.greet(asked, version), want) << asked;
    EXPECT_EQ(version, kSimulator2004);
  }
}

}  // namespace
}  // namespace platform::fsuipc
