// paneltool's step parser: what each step reads, and the steps it refuses.
#include "tools/paneltool/steps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "link/gauge_blocks.h"

namespace {

using K = paneltool::Step::Kind;

// Each case asserts the optional before reading through it, so a step that fails to parse ends the
// test there instead of dereferencing an empty optional.
TEST(PaneltoolSteps, ParsesEachStep) {
  auto set = paneltool::parse_step("set:0x3D=250.5");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->kind, K::Set);
  EXPECT_EQ(set->id, 0x3D);
  EXPECT_EQ(set->value, 250.5);

  // 0x102C1 is 66241, above the 0xFFFF that bounds a variable: the refusals below include
  // set:0x10000=1, so event ids must not share that limit.
  auto event = paneltool::parse_step("event:0x102C1=0");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, K::Event);
  EXPECT_EQ(event->id, 0x102C1);

  // The number to write lands in `integer`, not in `value` as for set, and the part after the last
  // colon becomes the byte count.
  auto fs = paneltool::parse_step("fsuipc:0x0262=1:2");
  ASSERT_TRUE(fs);
  EXPECT_EQ(fs->kind, K::Fsuipc);
  EXPECT_EQ(fs->id, 0x262);
  EXPECT_EQ(fs->integer, 1);
  EXPECT_EQ(fs->size, 2u);

  // Hexadecimal and decimal ids mix in one list, and the order typed is kept: 61, 1, 47.
  auto vars = paneltool::parse_step("print:vars:0x3D,1,0x2F");
  ASSERT_TRUE(vars);
  EXPECT_EQ(vars->ids, (std::vector<std::int32_t>{0x3D, 1, 0x2F}));

  auto env = paneltool::parse_step("print:env:A319_INIT");
  ASSERT_TRUE(env);
  EXPECT_EQ(env->kind, K::PrintEnv);
  EXPECT_EQ(env->key, "A319_INIT");

  // A negative pixel is accepted here: the parser has no gauge to measure against.
  auto click = paneltool::parse_step("click:APLT@12,-3:right");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->kind, K::Click);
  EXPECT_EQ(click->key, "APLT");
  EXPECT_EQ(click->x, 12);
  EXPECT_EQ(click->y, -3);
  EXPECT_TRUE(click->right);

  auto hold = paneltool::parse_step("hold:APLT@1,2:500");
  ASSERT_TRUE(hold);
  EXPECT_EQ(hold->kind, K::Hold);
  EXPECT_EQ(hold->integer, 500);
  EXPECT_FALSE(hold->right);

  auto drag = paneltool::parse_step("drag:THRT@10,20:30,40");
  ASSERT_TRUE(drag);
  EXPECT_EQ(drag->kind, K::Drag);
  EXPECT_EQ(drag->x2, 30);
  EXPECT_EQ(drag->y2, 40);

  // The target stays text in `key` because it may be a window number or a gauge name, whereas
  // open:50 below stores its number in `integer`.
  auto png = paneltool::parse_step("png:50:/tmp/zoom.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->kind, K::Png);
  EXPECT_EQ(png->key, "50");
  EXPECT_EQ(png->file, "/tmp/zoom.png");

  auto gauge = paneltool::parse_step("print:gauge:ELEM");
  ASSERT_TRUE(gauge);
  EXPECT_EQ(gauge->kind, K::PrintGauge);
  EXPECT_EQ(gauge->key, "ELEM");

  auto open = paneltool::parse_step("open:50");
  ASSERT_TRUE(open);
  EXPECT_EQ(open->kind, K::Open);
  EXPECT_EQ(open->integer, 50);

  // The step carries the resolved block id rather than the spelling typed, so this name and any
  // other accepted one lead to the same block.
  auto print_block = paneltool::parse_step("print:block:QZRM737PERF");
  ASSERT_TRUE(print_block);
  EXPECT_EQ(print_block->kind, K::PrintBlock);
  EXPECT_EQ(print_block->block, fmlink::BlockId::Performance);

  // Only the first dot parts the block from the field, and only the first equals sign parts the
  // field from the value. The field thus keeps its own dot, and the value keeps "KO=RD" whole.
  auto write = paneltool::parse_step("block:FLTP.wpt[3].ident=KO=RD");
  ASSERT_TRUE(write);
  EXPECT_EQ(write->kind, K::WriteBlock);
  EXPECT_EQ(write->block, fmlink::BlockId::FlightPlan);
  EXPECT_EQ(write->key, "wpt[3].ident");
  EXPECT_EQ(write->word, "KO=RD");

  auto traffic = paneltool::parse_step("traffic:51.5,-0.25,5400,-300,180,240");
  ASSERT_TRUE(traffic);
  EXPECT_EQ(traffic->kind, K::Traffic);
  EXPECT_EQ(traffic->numbers, (std::vector<double>{51.5, -0.25, 5400, -300, 180, 240}));

  auto fly = paneltool::parse_step("fly:route:1000");
  ASSERT_TRUE(fly);
  EXPECT_EQ(fly->kind, K::FlyRoute);
  EXPECT_EQ(fly->integer, 1000);

  // The writes sit at the edges of their sizes: 65535 is the largest unsigned and -32768 the
  // smallest signed value of two bytes, and 0xE93E93E7 fits four bytes only when read as unsigned.
  for (const char* ok : {"release:0x01", "wait:1000", "print:events", "print:fsuipc", "print:env", "click:A@0,0",
                         "close:20", "fsuipc:0x0BB2=65535:2", "fsuipc:0x0BB2=-32768:2", "fsuipc:0x0578=0xE93E93E7:4",
                         "fsuipc:0x0560=-1:8"}) {
    EXPECT_TRUE(paneltool::parse_step(ok)) << ok;
  }
}

TEST(PaneltoolSteps, RefusesBadSteps) {
  // Many of these miss by one: 65536 and -32769 for two bytes, 256 for one, and offset 0xFFFF with
  // size 2, whose second byte would lie at 0x10000. Block names, fields, indexes and value types
  // are also refused here, with no simulator present, which is what lets a bad step stop the run
  // before anything happens.
  for (const char* bad : {"set:0xZZ=1", "set:0x3D", "set:0x3D=", "set:0=1", "set:0x3D=abc", "release:", "event:0x10=1.5",
                          "event:x=1", "fsuipc:0x262=1", "fsuipc:0x262=1:3", "fsuipc:0xFFFF=1:2", "wait:-1", "wait:1s",
                          // A value wider than its offset's bytes was cut to its low bytes without a word.
                          "fsuipc:0x0BB2=99999999999999:2", "fsuipc:0x0BB2=65536:2", "fsuipc:0x0BB2=-32769:2",
                          "fsuipc:0x0264=256:1", "fsuipc:0x0578=4294967296:4",
                          "print", "print:vars:", "print:vars:0x3D,", "print:other", "print:env:", "jump:1", "",
                          "set:0x10000=1", "click:A@1", "click:@1,2", "click:A@1,2:middle", "click:A1,2",
                          "hold:A@1,2", "hold:A@1,2:-5", "drag:A@1,2", "drag:A@1,2:3", "open:", "open:x", "close:-1",
                          "png:ELEM", "png::x.png", "png:ELEM:", "print:gauge:",
                          "print:block:", "print:block:NOPE", "block:PANL.lnav", "block:PANL=1", "block:NOPE.lnav=1",
                          "block:PANL.nothing=1", "block:PANL.lnav=one", "block:CHNG.eta=1", "block:CHNG.eta[99]=1",
                          "block:FLTP.wpt[3].ident=TOOLONGID", "block:PANL.n1_1=", "block:.lnav=1", "fly:route",
                          "fly:route:", "fly:route:high", "fly:leg:1000", "fly:1000",
                          "traffic:51,0,5000,0,180", "traffic:51,0,5000,0,180,240,1", "traffic:91,0,5000,0,180,240",
                          "traffic:51,0,5000,0,180,-1", "traffic:51,0,x,0,180,240", "traffic:51,,5000,0,180,240"}) {
    EXPECT_FALSE(paneltool::parse_step(bad)) << bad;
  }
}

// The six blocks of the simulator's session, made and given their defaults as the module's
// connect makes them.
class PaneltoolBlocks : public ::testing::Test {
 protected:
  // A constructor cannot use the ASSERT macros, so the outcome is kept in `made` for each test to
  // assert first. The defaults are written only if the blocks opened.
  PaneltoolBlocks() { made = fmlink::open_blocks(sim.os().session(), blocks) && fmlink::init_blocks(blocks); }
  // The body of a destructor runs before the members are destroyed, so `sim` and its session still
  // exist here.
  ~PaneltoolBlocks() override { fmlink::remove_blocks(sim.os().session()); }

  // ASSERT needs a function returning void, so a refused step is recorded with EXPECT and then
  // skipped, giving an empty string.
  std::string run(const std::string& text, nlohmann::json* json = nullptr) {
    const auto step = paneltool::parse_step(text);
    EXPECT_TRUE(step) << text;
    std::string out;
    if (step) paneltool::run_step(sim, *step, out, json);
    return out;
  }

  // The process id keeps the names of test processes running at the same time apart.
  simhost::Headless sim{{}, "paneltool-steps-" + std::to_string(::getpid())};
  fmlink::GaugeBlocks blocks;
  bool made = false;
};

TEST_F(PaneltoolBlocks, PrintsTheDefaultsAsLinktoolDoes) {
  ASSERT_TRUE(made);
  const std::string panel = run("print:block:PANL");
  const std::string perf = run("print:block:PERF");
  const std::string change = run("print:block:CHNG");
  const std::string plan = run("print:block:FLTP");
  struct Case {
    const std::string& printed;
    const char* line;
  };
  // The newline closing each expected line pins the end of the value: "current_point = 1" cannot
  // match a printed 10.
  for (const Case& c : {Case{panel, "lnav = -1\n"}, Case{panel, "vnav = -1\n"}, Case{panel, "n1_1 = 90.9\n"},
                        Case{perf, "clbspd = 270\n"}, Case{perf, "crzmach = 0.78\n"},
                        Case{perf, "step_altitude = 99999\n"}, Case{change, "spd_alt_rest = 250100\n"},
                        Case{change, "current_point = 1\n"}, Case{plan, "current_point = 1\n"},
                        Case{plan, "cur_hold = 99\n"}, Case{plan, "fix_distance = 99999 99999 99999\n"},
                        Case{plan, "dept_id = \" \"\n"}, Case{plan, "wpt[98].ident = \" \"\n"}}) {
    EXPECT_NE(c.printed.find(c.line), std::string::npos) << c.line << "in\n" << c.printed;
  }
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(panel.rfind("lnav = ", 0), 0u) << "fields in layout order";
}

TEST_F(PaneltoolBlocks, WritesAFieldThatTheNextPrintShows) {
  ASSERT_TRUE(made);
  run("block:PANL.fmc_visible=5");
  run("block:FM_Flight_Plan.wpt[4].ident=KORD");
  run("block:CHNG.eta[2]=1435.5");
  // The values are read through the fixture's own view of the blocks, which shows that the step
  // wrote to the shared memory itself.
  EXPECT_EQ(blocks.as<fmlink::FM_Panel>().fmc_visible, 5);
  // 1435.5 has an exact float representation, so comparing for equality is sound.
  EXPECT_EQ(blocks.as<fmlink::FM_Change>().eta[2], 1435.5f);

  nlohmann::json json = nlohmann::json::array();
  run("print:block:FLTP", &json);
  run("print:block:PANL", &json);
  ASSERT_EQ(json.size(), 2u);
  // The entry gives the block's full name although the step asked for FLTP, while "step" repeats
  // the text as typed.
  EXPECT_EQ(json[0]["block"]["block"], "FM_Flight_Plan");
  EXPECT_EQ(json[0]["block"]["fields"]["wpt[4].ident"], "KORD");
  EXPECT_EQ(json[1]["block"]["fields"]["fmc_visible"], 5);
  EXPECT_EQ(json[1]["step"], "print:block:PANL");
}

// This test does without the fixture, so its session has no blocks. Both steps still parse, since
// the parser needs only the block's layout, and the failure comes when they run.
TEST(PaneltoolBlockSteps, AMissingBlockStopsTheRunNamingIt) {
  simhost::Headless sim({}, "paneltool-noblocks-" + std::to_string(::getpid()));
  std::string out;
  for (const char* text : {"print:block:PANL", "block:PANL.lnav=1"}) {
    try {
      paneltool::run_step(sim, *paneltool::parse_step(text), out, nullptr);
      ADD_FAILURE() << text << " ran without the block";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("FM_Panel does not exist"), std::string::npos) << e.what();
    }
  }
  // `out` is shared by both steps, so neither may leave partial text behind before it throws.
  EXPECT_EQ(out, "");
}

}  // namespace
