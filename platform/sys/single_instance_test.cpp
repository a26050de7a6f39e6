#include "platform/sys/single_instance.h"

#include <gtest/gtest.h>

#include "platform/sys/environment.h"

namespace platform {
namespace {

TEST(SingleInstance, OneCopyPerSessionUntilReleased) {
  set_env("COCKPIT_SESSION", "instance-a");
  InstanceClaim first = InstanceClaim::claim("lunavex");
  ASSERT_TRUE(first.held());
  InstanceClaim second = InstanceClaim::claim("lunavex");
  EXPECT_FALSE(second.held());
  EXPECT_TRUE(second.another_copy());

  // Another program, or the same program in another session, is not the same copy.
  EXPECT_TRUE(InstanceClaim::claim("simhost").held());
  set_env("COCKPIT_SESSION", "instance-b");
  EXPECT_TRUE(InstanceClaim::claim("lunavex").held());

  set_env("COCKPIT_SESSION", "instance-a");
  first.release();
  InstanceClaim third = InstanceClaim::claim("lunavex");
  EXPECT_TRUE(third.held());
  EXPECT_FALSE(third.another_copy());
  unset_env("COCKPIT_SESSION");
}

}  // namespace
}  // namespace platform
