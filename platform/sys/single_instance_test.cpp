#include "platform/sys/single_instance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace platform {
namespace {

TEST(SingleInstance, OneCopyPerSessionUntilReleased) {
  const std::string a = "instance-a" + std::to_string(::getpid()), b = "instance-b" + std::to_string(::getpid());
  InstanceClaim first = InstanceClaim::claim(a, "lunavex");
  ASSERT_TRUE(first.held());
  InstanceClaim second = InstanceClaim::claim(a, "lunavex");
  EXPECT_FALSE(second.held());
  EXPECT_TRUE(second.another_copy());

  // Another program, or the same program in another session, is not the same copy.
  EXPECT_TRUE(InstanceClaim::claim(a, "simhost").held());
  EXPECT_TRUE(InstanceClaim::claim(b, "lunavex").held());

  first.release();
  InstanceClaim third = InstanceClaim::claim(a, "lunavex");
  EXPECT_TRUE(third.held());
  EXPECT_FALSE(third.another_copy());
}

}  // namespace
}  // namespace platform
