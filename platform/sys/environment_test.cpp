/*
 * Sets and unsets COCKPIT_SESSION in the test's own process, expecting session_prefix to be empty
 * without it and to equal its value otherwise.
 */
#include "platform/sys/environment.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Environment, SessionPrefixFollowsTheVariable) {
  unset_env("COCKPIT_SESSION");
  EXPECT_EQ(session_prefix(), "");
  set_env("COCKPIT_SESSION", "t42");
  EXPECT_EQ(session_prefix(), "t42");
  EXPECT_EQ(get_env("COCKPIT_SESSION"), "t42");
  unset_env("COCKPIT_SESSION");
  EXPECT_FALSE(get_env("COCKPIT_SESSION"));
}

}  // namespace
}  // namespace platform
