// paneltool end to end with the test module: pins against the frames, JSON output, and the
// refusals that run nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "testkit/testkit.h"

namespace {

testkit::CommandRun paneltool(const std::string& arguments, bool with_errors = false) {
  return testkit::run_command(testkit::shell_quoted(PANELTOOL) + " --module " + testkit::shell_quoted(GAUGE_TEST_MODULE) +
                                  " " + arguments,
                              with_errors);
}

TEST(Paneltool, PinsHoldAgainstTheFramesUntilReleased) {
  auto run = paneltool("set:0x3D=250 wait:1000 print:vars:0x3D,0x01");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "0x3D 250\n0x1 18\n");

  run = paneltool("set:0x01=5 wait:1000 print:vars:0x01 release:0x01 wait:1000 print:vars:0x01");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "0x1 5\n0x1 23\n");
}

TEST(Paneltool, EventsFsuipcAndEnvironment) {
  auto run = paneltool("--json event:0x102F5=0 fsuipc:0x0262=1:2 wait:1000 print:vars:0x2E4,0x01 print:events "
                       "print:fsuipc print:env:GAUGE_TEST_CALC");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto json = nlohmann::json::parse(run.out);
  ASSERT_EQ(json.size(), 4u);
  EXPECT_EQ(json[0]["vars"]["0x2E4"], 1);
  EXPECT_EQ(json[0]["vars"]["0x1"], 0) << "paused by the pause control";
  // The test module's battery event at its install, then ours.
  ASSERT_EQ(json[1]["events"].size(), 2u);
  EXPECT_EQ(json[1]["events"][1]["id"], "0x102F5");
  EXPECT_EQ(json[2]["fsuipc"][0]["offset"], "0x262");
  EXPECT_EQ(json[2]["fsuipc"][0]["bytes"], "0100");
  EXPECT_EQ(json[3]["env"]["GAUGE_TEST_CALC"], "G-SIMH fail");
}

TEST(Paneltool, RefusesBadInputAndRunsNothing) {
  struct Case {
    std::string arguments, says;
  };
  const Case cases[] = {
      {"set:0xZZ=1", "bad step set:0xZZ=1"},
      {"print:env set:0x3D", "bad step set:0x3D"},
      {"--frob print:events", "unknown option --frob"},
      {"--root /nonexistent/folder print:events", "no folder /nonexistent/folder"},
      {"", "no steps"},
  };
  for (const Case& c : cases) {
    const auto run = paneltool(c.arguments, true);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_EQ(run.out, "paneltool: " + c.says + (c.says == "no steps" ? " given\n" : "\n")) << c.arguments;
  }
}

}  // namespace
