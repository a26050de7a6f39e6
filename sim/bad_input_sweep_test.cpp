// Bad files and signals against the built programs, as a hostile user gives them: simhost's
// headless run and paneltool, each in a simulator root of its own with one file spoiled or
// stopped by a signal. Every run must end within its limit, never by a crash or an abort,
// name the file at fault on its standard error, and leave no shared object of its session in
// /dev/shm.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "aero/magnetic_variation.h"
#include "link/gauge_blocks.h"
#include "platform/ipc/shared_block.h"
#include "sim/program_runs.h"
#include "testkit/testkit.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using simhost::testing::ProgramRun;
using simhost::testing::SimulatorRoot;
using simhost::testing::wait_until;

constexpr auto kLimit = 60s;  // a sanitizer build's start and leak check on a busy machine

// The session a headless simulator in the process `pid` names its objects with.
std::string headless_session(pid_t pid) { return "headless-" + std::to_string(pid) + "-0"; }

// A simulator root with the gauge module whose linked folder `folder` ("SCENERY", "Sound") is
// made a real one, holding copies of the built files, so that one of them can be spoiled.
struct SweepRoot : SimulatorRoot {
  explicit SweepRoot(const std::string& name) : SimulatorRoot(name) { add_gauge_module(); }
  fs::path own(const std::string& folder) {
    const fs::path link = path() / folder;
    const fs::path built = fs::read_symlink(link);
    fs::remove(link);
    fs::copy(built, link, fs::copy_options::recursive);
    return link;
  }
};

// What a run must show whatever went wrong: it ended in time, by itself (no signal, no
// abort), with the expected code, naming `named` on its standard error, and nothing of its
// session is left.
void expect_clean_end(ProgramRun& run, int code, int expected, const std::string& named, const std::string& session) {
  ASSERT_NE(code, -1) << "runs on past the limit";
  EXPECT_EQ(code, expected) << run.errors();
  EXPECT_NE(run.errors().find(named), std::string::npos) << "does not name " << named << ":\n" << run.errors();
  const auto left = platform::ipc::list_session_objects(session);
  EXPECT_TRUE(left.empty()) << left.size() << " objects left, the first " << left.front();
  for (const auto& name : left) platform::ipc::remove_shared_block(session, name);
}

struct FileFault {
  const char* what;
  std::function<fs::path(SweepRoot&)> spoil;  // spoils the root; the file the message must name
  std::vector<std::string> arguments;         // beyond --headless --seconds 1
  int code;                                   // simhost's exit code
  std::string said = {};                      // what the message must say besides the file's name
};

// Arguments out of their range are refused with the usage at once: a run of 1e300 seconds or of
// 0.0004 (no frame) ran nothing and said it had, a rate of 1e-300 ended at once.
TEST(BadInputSweep, SimhostRefusesNumbersOutOfRangeWithItsUsage) {
  SweepRoot root("sweep_arguments");
  const std::vector<std::vector<std::string>> runs = {
      {"--headless", "--seconds", "1e300"},
      {"--headless", "--seconds", "0.0004"},
      {"--headless", "--seconds", "1", "--rate", "1e-300"},
      {"--headless", "--seconds", "1", "--rate", "1e300"},
      {"--clock", "12000-01-01T00:00"},
      // A day the month has not and a 61st second ran as 2 March and the next minute.
      {"--clock", "2026-02-30T12:00"},
      {"--clock", "2026-06-21T12:00:60"},
      // Trailing text and a third number were read as far as they went.
      {"--size", "300x200junk"},
      {"--size", "200x300x400"},
  };
  for (const auto& arguments : runs) {
    SCOPED_TRACE(arguments[arguments.size() - 1]);
    ProgramRun run(root, "simhost", arguments);
    ASSERT_TRUE(run.started());
    const std::string session = headless_session(run.pid());  // the id goes once it has ended
    const int code = run.exit_code(kLimit);
    expect_clean_end(run, code, 2, "usage:", session);
  }
}

TEST(BadInputSweep, SimhostRefusesOrSkipsEveryBadFileNamingIt) {
  const auto write = [](const fs::path& file, const std::string& text) {
    fs::remove_all(file);
    testkit::write_file(file, text);
    return file;
  };
  const auto folder_in_place = [](const fs::path& file) {
    fs::remove_all(file);
    fs::create_directory(file);
    return file;
  };
  const std::vector<FileFault> faults = {
      {"a scenario of /dev/zero (one endless line)", [](SweepRoot&) { return fs::path("/dev/zero"); },
       {"--scenario", "/dev/zero"}, 2},
      {"a scenario that is a folder", [&](SweepRoot& r) { return folder_in_place(r.path() / "scenario"); },
       {"--scenario", "scenario"}, 2},
      {"a scenario of binary garbage",
       [&](SweepRoot& r) { return write(r.path() / "scenario", std::string("\x7f" "ELF\x01\x02\0\0garbage\xff", 17)); },
       {"--scenario", "scenario"}, 2},
      {"stations.txt a folder", [&](SweepRoot& r) { return folder_in_place(r.own("SCENERY") / "stations.txt"); }, {}, 0},
      {"magdec.bgl empty", [&](SweepRoot& r) { return write(r.own("SCENERY") / "magdec.bgl", ""); }, {}, 0},
      {"magdec.bgl truncated", [&](SweepRoot& r) { return write(r.own("SCENERY") / "magdec.bgl", std::string(1000, '\x11')); },
       {}, 0},
      {"magdec.bgl a folder", [&](SweepRoot& r) { return folder_in_place(r.own("SCENERY") / "magdec.bgl"); }, {}, 0},
      {"panel.cfg with a pop-up of 100000 x 100000",
       [&](SweepRoot& r) {
         const fs::path file = r.path() / "Gauges" / "panel.cfg";
         const std::string text = testkit::read_file(file);
         return write(file, text + "\n[Window98]\nident=98\nsize=100000,100000\n");
       },
       {}, 1},
      {"a scenario that is a FIFO (opening it waited for a writer, with the ending signals held)",
       [](SweepRoot& r) {
         const fs::path file = r.path() / "scenario";
         EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
         return file;
       },
       {"--scenario", "scenario"}, 2},
      {"a scenario time past the clock's years",
       [&](SweepRoot& r) { return write(r.path() / "scenario", "start air 51 0 3000 0 250\ntime 3000-01-01T00:00\n"); },
       {"--scenario", "scenario"}, 2},
      {"stations.txt missing", [&](SweepRoot& r) {
         const fs::path file = r.own("SCENERY") / "stations.txt";
         fs::remove(file);
         return file;
       }, {}, 0},
      {"stations.txt a FIFO", [&](SweepRoot& r) {
         const fs::path file = r.own("SCENERY") / "stations.txt";
         fs::remove(file);
         EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
         return file;
       }, {}, 0},
      {"magdec.bgl missing", [&](SweepRoot& r) {
         const fs::path file = r.own("SCENERY") / "magdec.bgl";
         fs::remove(file);
         return file;
       }, {}, 0},
      {"magdec.bgl of the right size, all zeros",
       [&](SweepRoot& r) { return write(r.own("SCENERY") / "magdec.bgl", std::string(aero::kMagVarFileSize, '\0')); },
       {}, 0},
      {"magdec.bgl of the right size, all 0xFF",
       [&](SweepRoot& r) { return write(r.own("SCENERY") / "magdec.bgl", std::string(aero::kMagVarFileSize, '\xff')); },
       {}, 0},
      {"magdec.bgl of the right size, noise",
       [&](SweepRoot& r) {
         std::string noise(aero::kMagVarFileSize, '\0');
         std::uint32_t x = 12345;
         for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
         return write(r.own("SCENERY") / "magdec.bgl", noise);
       },
       {}, 0},
      {"panel.cfg with eight closed pop-ups of 9000 x 9000",
       [&](SweepRoot& r) {
         const fs::path file = r.path() / "Gauges" / "panel.cfg";
         std::string text = testkit::read_file(file);
         for (int w = 90; w < 98; ++w)
           text += "\n[Window" + std::to_string(w) + "]\nident=" + std::to_string(w) + "\nsize=9000,9000\n";
         return write(file, text);
       },
       {}, 1},
      {"a callout that is no wave",
       [&](SweepRoot& r) { return write(r.own("Sound") / "Morvik" / "MORVIK_A319_SINKRATE.wav", "RIFF\x04\0\0\0WAVE"); }, {}, 0},
      // The gauge module as a FIFO: opening it to load waited for a writer, with the ending
      // signals held; cut short, its mapped pages past the end killed simhost with SIGBUS.
      {"the gauge module a FIFO",
       [](SweepRoot& r) {
         const fs::path file = r.path() / "Gauges" / "libpellwick.so";
         fs::remove(file);
         EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
         return file;
       },
       {}, 1, "is not a regular file (a FIFO)"},
      {"--module a FIFO",
       [](SweepRoot& r) {
         const fs::path file = r.path() / "Gauges" / "other.so";
         EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
         return file;
       },
       {"--module", "Gauges/other.so"}, 1, "is not a regular file (a FIFO)"},
      {"the gauge module cut to half its length",
       [&](SweepRoot& r) {
         const fs::path file = r.path() / "Gauges" / "libpellwick.so";
         const std::string whole = testkit::read_file(file);
         return write(file, whole.substr(0, whole.size() / 2));
       },
       {}, 1, "is cut short"},
      {"the gauge module a text file", [&](SweepRoot& r) { return write(r.path() / "Gauges" / "libpellwick.so", "not a library\n"); },
       {}, 1, "is not a shared library"},
      // An empty or comments-only station file loaded without a word.
      {"stations.txt empty", [&](SweepRoot& r) { return write(r.own("SCENERY") / "stations.txt", ""); }, {}, 0,
       "holds no station"},
      {"stations.txt of comments only",
       [&](SweepRoot& r) { return write(r.own("SCENERY") / "stations.txt", "# nothing\n\n   # here either\n"); }, {}, 0,
       "holds no station"},
      // One bad line refused the whole file.
      {"stations.txt with one bad line among good ones",
       [&](SweepRoot& r) {
         const fs::path file = r.own("SCENERY") / "stations.txt";
         return write(file, "VOR LON 51.4 -0.4 117.95 0 1 extra\n" + testkit::read_file(file));
       },
       {}, 0, "stations.txt line 1: expected 6 fields; the line is left out"},
      // Stations that repeat: each runway looked through every airport, so the load grew with
      // the square of the repeats and ran for minutes. A repeat is refused by its line now (the
      // time the reader takes, linear in the lines, is stations_bench's to measure).
      {"stations.txt of 20000 repeated airports with their runways",
       [&](SweepRoot& r) {
         std::string text;
         for (int i = 0; i < 20000; ++i)
           text += "AIRPORT EGLL 51.47 -0.46 83\nRUNWAY EGLL 27L 51.46 -0.43 269.7 12000 83\n";
         return write(r.own("SCENERY") / "stations.txt", text);
       },
       {}, 0, "19979 more lines are left out"},
      // A day the month has not and a 61st second ran as 2 March and the next minute.
      {"a scenario time of 30 February",
       [&](SweepRoot& r) { return write(r.path() / "scenario", "start air 51 0 3000 0 250\ntime 2026-02-30T12:00\n"); },
       {"--scenario", "scenario"}, 2, "line 2: bad time"},
      {"a scenario time of second 60",
       [&](SweepRoot& r) { return write(r.path() / "scenario", "start air 51 0 3000 0 250\ntime 2026-06-21T12:00:60\n"); },
       {"--scenario", "scenario"}, 2, "line 2: bad time"},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.what);
    SweepRoot root("sweep");
    const fs::path named = fault.spoil(root);
    std::vector<std::string> arguments{"--headless", "--seconds", "1"};
    arguments.insert(arguments.end(), fault.arguments.begin(), fault.arguments.end());
    ProgramRun run(root, "simhost", arguments);
    ASSERT_TRUE(run.started());
    const std::string session = headless_session(run.pid());
    const int code = run.exit_code(kLimit);
    expect_clean_end(run, code, fault.code, named.filename().string(), session);
    if (!fault.said.empty()) EXPECT_NE(run.errors().find(fault.said), std::string::npos) << run.errors();
  }
}

// Interrupt, terminate and hang-up in the middle of a long run: the run stops between two
// frames, says it is unfinished and ends with 128 + the signal, its blocks removed.
TEST(BadInputSignals, SignalsEndLongRunsInOrder) {
  SweepRoot root("sweep_signals");
  struct Run {
    const char* program;
    std::vector<std::string> arguments;
    int signal;
  };
  const std::string here = root.path().string();
  const std::vector<Run> runs = {
      {"simhost", {"--headless", "--seconds", "3600"}, SIGINT},
      {"simhost", {"--headless", "--seconds", "3600"}, SIGTERM},
      {"simhost", {"--headless", "--seconds", "3600"}, SIGHUP},
      {PANELTOOL, {"--root", here, "wait:3600000"}, SIGINT},
      {PANELTOOL, {"--root", here, "--fmc", "click:FMC@60,40", "wait:3600000"}, SIGTERM},
      // The alarm and the user signals ended the run by their default action and left the
      // session's seven objects in /dev/shm.
      {"simhost", {"--headless", "--seconds", "3600"}, SIGUSR1},
      {"simhost", {"--headless", "--seconds", "3600"}, SIGUSR2},
      {"simhost", {"--headless", "--seconds", "3600"}, SIGALRM},
      {PANELTOOL, {"--root", here, "--fmc", "click:FMC@60,40", "wait:3600000"}, SIGUSR1},
      {PANELTOOL, {"--root", here, "wait:3600000"}, SIGALRM},
  };
  for (const auto& r : runs) {
    SCOPED_TRACE(std::string(r.program) + " " + std::to_string(r.signal));
    ProgramRun run(root, r.program, r.arguments);
    ASSERT_TRUE(run.started());
    const std::string session = headless_session(run.pid());
    // Under way once the module has made its blocks.
    ASSERT_TRUE(wait_until([&] { return fmlink::open_block(session, fmlink::BlockId::Panel).valid(); }, kLimit))
        << run.errors();
    const int code = run.stop(r.signal, kLimit);
    expect_clean_end(run, code, 128 + r.signal, "the run is unfinished", session);
  }
}

// A broken pipe is no reason to end: it killed the run, leaving its objects. Ignored, the run
// goes on, and ends in order when asked to.
TEST(BadInputSignals, ABrokenPipeSignalIsIgnored) {
  SweepRoot root("sweep_pipe");
  for (const std::string& program : {std::string("simhost"), std::string(PANELTOOL)}) {
    SCOPED_TRACE(program);
    const std::vector<std::string> arguments = program == "simhost"
                                                   ? std::vector<std::string>{"--headless", "--seconds", "3600"}
                                                   : std::vector<std::string>{"--root", root.path().string(), "wait:3600000"};
    ProgramRun run(root, program, arguments);
    ASSERT_TRUE(run.started());
    const std::string session = headless_session(run.pid());
    ASSERT_TRUE(wait_until([&] { return fmlink::open_block(session, fmlink::BlockId::Panel).valid(); }, kLimit))
        << run.errors();
    ASSERT_EQ(::kill(run.pid(), SIGPIPE), 0);
    EXPECT_EQ(run.exit_code(std::chrono::seconds(2)), -1) << "a broken pipe ended the run";
    const int code = run.stop(SIGTERM, kLimit);
    expect_clean_end(run, code, 128 + SIGTERM, "the run is unfinished", session);
  }
}

// A terminate that comes while a long station file is read stops the reading there and ends
// the run at once, in order: the read went on to the end of the file first, the signal held.
TEST(BadInputSignals, ATerminateStopsALongLoad) {
  SweepRoot root("sweep_long_load");
  const fs::path scenery = root.own("SCENERY");
  std::string text;
  text.reserve(60u << 20);
  for (int i = 0; text.size() < (60u << 20); ++i) text += "NDB N" + std::to_string(i % 1000) + " 51.5 -1.2 400\n";
  testkit::write_file(scenery / "stations.txt", text);
  testkit::OpenedFiles opened(scenery);
  if (!opened.watching()) GTEST_SKIP() << opened.why_not();
  ProgramRun run(root, "simhost", {"--headless", "--seconds", "3600"});
  ASSERT_TRUE(run.started());
  const std::string session = headless_session(run.pid());
  ASSERT_TRUE(wait_until([&] { return opened.take().count("stations.txt") > 0; }, kLimit)) << run.errors();
  const int code = run.stop(SIGTERM, kLimit);
  expect_clean_end(run, code, 128 + SIGTERM, "stations.txt: reading stopped at line", session);
}

}  // namespace
