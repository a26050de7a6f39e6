/*
 * Runs the built linktool as a child process in the test's own session and checks its exit codes,
 * its printed text and the bytes it leaves in the shared blocks. The tests work through the
 * fixture's linktool(), and each starts with create, since dump, set and answer need blocks that
 * exist. State passes from one command to the next only through the named blocks, as every command
 * is a new process. Two tests also map blocks directly through fmlink, which checks the stored
 * bytes without going through the tool's own dump.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "platform/ipc/ipc_test_support.h"
#include "link/gauge_blocks.h"

namespace {

// The status is the exit code, or -1 when the pipe could not be opened or the shell did not exit
// normally; no test expects -1, so either case fails the check.
struct ToolRun {
  int status;
  std::string out;
};

class LinkTool : public platform::ipc::testing::OwnSession {
 protected:
  // Runs linktool with the arguments in this test's session; its standard output and exit code.
  ToolRun linktool(const std::string& args) const {
    // Error messages are thrown away, so out holds standard output alone and can be compared as a
    // whole.
    const std::string command = in_session(std::string(LINKTOOL_PATH) + " " + args + " 2>/dev/null");
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return {-1, ""};
    std::string out;
    std::array<char, 4096> buf;
    while (const std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // pclose waits for the child and returns a wait status, which has to be unpacked before it is
    // an exit code.
    const int status = ::pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
  }
};

// A JSON list body without brackets: zeros(3) gives "0,0,0".
std::string zeros(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += i ? ",0" : "0";
  return s;
}

TEST_F(LinkTool, CreateDumpAndRemoveLeaveNothingBehind) {
  ASSERT_EQ(linktool("create").status, 0);
  EXPECT_EQ(platform::ipc::list_session_objects(session()).size(), 7u);  // six blocks and the atom table
  const ToolRun dump = linktool("dump CHNG --json");
  ASSERT_EQ(dump.status, 0);
  // The whole line is compared, so field order, spacing and the final newline count too. The size
  // agrees with the fields: 9 before eta, 99 in it and 10 after it are 118, and 118 times 4 bytes
  // is 472.
  const std::string want = "{\"block\":\"FM_Change\",\"size\":472,\"fields\":{\"fltplan_change\":1,\"panel_change\":1,"
                           "\"perf_change\":1,\"current_point\":1,\"route_status\":0,\"climb_status\":0,"
                           "\"cruise_status\":0,\"descent_status\":0,\"hold_status\":0,\"eta\":[" +
                           zeros(99) +
                           "],\"fmc_message\":0,\"crs\":0,\"crs_deviation\":0,\"gld_altitude\":0,\"fix_type\":0,"
                           "\"vnav_state\":0,\"FltDir_Vertical\":0,\"FltDir_Mode\":0,\"descent_capture\":0,"
                           "\"spd_alt_rest\":250100}}\n";
  EXPECT_EQ(dump.out, want);

  const ToolRun perf = linktool("dump QZRM737PERF");
  EXPECT_NE(perf.out.find("clbmach = 0.76\n"), std::string::npos) << perf.out;
  EXPECT_NE(perf.out.find("step_altitude = 99999\n"), std::string::npos);
  EXPECT_NE(linktool("dump FltPlan --json").out.find("\"wpt[98].ident\":\" \""), std::string::npos);

  const ToolRun removed = linktool("remove");
  EXPECT_EQ(removed.status, 0);
  EXPECT_EQ(removed.out, "6 blocks removed\n");
  EXPECT_TRUE(platform::ipc::list_session_objects(session()).empty());
  // A missing block gives 1, while a command line the tool cannot accept gives 2.
  EXPECT_EQ(linktool("dump CHNG").status, 1);
}

TEST_F(LinkTool, SetWritesOneFieldAndRefusesWhatDoesNotFit) {
  ASSERT_EQ(linktool("create").status, 0);
  // These three commands name their blocks in different ways, so the name lookup is tested along
  // with the writing.
  EXPECT_EQ(linktool("set FM_Flight_Plan wpt[4].ident KORD").status, 0);
  EXPECT_EQ(linktool("set panel fmc_visible 6").status, 0);
  EXPECT_EQ(linktool("set CHNG eta[98] 1435.5").status, 0);
  const auto plan = fmlink::open_block(session(), fmlink::BlockId::FlightPlan);
  // The ident of wpt[4] is read at byte 52 + 4 * 52 = 260. Five bytes are compared so that the
  // closing zero is checked as well, and the explicit length keeps that zero in the expected
  // string.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(plan.data()) + 52 + 4 * 52, 5), std::string("KORD\0", 5));
  const ToolRun panel = linktool("dump PANL");
  EXPECT_NE(panel.out.find("fmc_visible = 6\n"), std::string::npos);
  // Index 98 is the last of the 99 eta values, so the value must stand right before the line of
  // fmc_message.
  EXPECT_NE(linktool("dump CHNG").out.find(" 1435.5\nfmc_message"), std::string::npos);

  // In order: an unknown field, an array without an index, a value that is no number, an unknown
  // block, a missing value and an unknown command.
  const std::pair<const char*, int> refused[] = {{"set CHNG nothing 1", 2},       {"set CHNG eta 1", 2},
                                                 {"set CHNG panel_change two", 2}, {"set NOPE lnav 1", 2},
                                                 {"set PANL lnav", 2},             {"frobnicate", 2}};
  for (auto [args, code] : refused) EXPECT_EQ(linktool(args).status, code) << args;
  EXPECT_EQ(linktool("remove").status, 0);
}

TEST_F(LinkTool, AnswerPlaysTheGaugeModulesSide) {
  ASSERT_EQ(linktool("create").status, 0);
  ASSERT_EQ(linktool("set CHNG panel_change 2").status, 0);
  ASSERT_EQ(linktool("set CHNG perf_change 99").status, 0);
  ASSERT_EQ(linktool("set CHNG fltplan_change 3").status, 0);  // the gauge's own word stays
  // The tick count is given because the default of 0 would keep the tool running without end.
  ASSERT_EQ(linktool("answer --ticks 2 --tick-ms 1").status, 0);
  std::string change = linktool("dump CHNG").out;
  EXPECT_NE(change.find("panel_change = 1\n"), std::string::npos) << change;
  EXPECT_NE(change.find("perf_change = 1\n"), std::string::npos);
  EXPECT_NE(change.find("fltplan_change = 3\n"), std::string::npos);

  // A cleared route brings back the initial contents of every block.
  ASSERT_EQ(linktool("set PERF clbspd 300").status, 0);
  // This and clbspd are moved off their initial values first, so that finding 0 and 270 again
  // shows a real reset.
  ASSERT_EQ(linktool("set PANL fmc_visible 1").status, 0);
  // This is the word that makes the next tick restore the blocks; afterwards it reads 1 itself.
  ASSERT_EQ(linktool("set CHNG current_point 7777").status, 0);
  ASSERT_EQ(linktool("answer --ticks 1 --tick-ms 1 --exit").status, 0);
  EXPECT_NE(linktool("dump PERF").out.find("clbspd = 270\n"), std::string::npos);
  EXPECT_NE(linktool("dump PANL").out.find("fmc_visible = 0\n"), std::string::npos);
  change = linktool("dump CHNG").out;
  EXPECT_NE(change.find("current_point = 1\n"), std::string::npos);
  EXPECT_NE(change.find("fltplan_change = 99999\n"), std::string::npos);  // the exit request
  EXPECT_EQ(linktool("remove").status, 0);
}

TEST_F(LinkTool, CreateWritesTheBytesOfTheModulesOpenAndInitSteps) {
  ASSERT_EQ(linktool("create").status, 0);
  // A second session lets the library's blocks exist beside the tool's, so both sets can be mapped
  // at once and compared.
  const std::string module_session = session() + "-module";
  {
    // The inner scope destroys module before the blocks of its session are removed.
    fmlink::GaugeBlocks module;
    ASSERT_TRUE(fmlink::open_blocks(module_session, module));
    ASSERT_TRUE(fmlink::init_blocks(module));
    for (const auto& info : fmlink::kBlocks) {
      const auto made = fmlink::open_block(session(), info.id);
      ASSERT_TRUE(made.valid()) << info.mapping_name;
      const auto& view = module.view(info.id);
      // The strings are built with explicit sizes, so zero bytes do not end the comparison early
      // and a difference in length shows up too.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(made.data()), made.size()),
                std::string(reinterpret_cast<const char*>(view.data()), view.size()))
          << info.mapping_name;
    }
  }
  // The tool's remove reaches only the test's own session, so the second set is taken away here.
  EXPECT_EQ(fmlink::remove_blocks(module_session), 6);
  EXPECT_TRUE(platform::ipc::list_session_objects(module_session).empty());
  EXPECT_EQ(linktool("remove").status, 0);
}

}  // namespace
