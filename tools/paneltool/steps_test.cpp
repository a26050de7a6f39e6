// paneltool's step parser: what each step reads, and the steps it refuses.
#include "tools/paneltool/steps.h"

#include <gtest/gtest.h>

namespace {

using K = paneltool::Step::Kind;

TEST(PaneltoolSteps, ParsesEachStep) {
  auto set = paneltool::parse_step("set:0x3D=250.5");
  ASSERT_TRUE(set);
  EXPECT_EQ(set->kind, K::Set);
  EXPECT_EQ(set->id, 0x3D);
  EXPECT_EQ(set->value, 250.5);

  auto event = paneltool::parse_step("event:0x102C1=0");
  ASSERT_TRUE(event);
  EXPECT_EQ(event->kind, K::Event);
  EXPECT_EQ(event->id, 0x102C1);

  auto fs = paneltool::parse_step("fsuipc:0x0262=1:2");
  ASSERT_TRUE(fs);
  EXPECT_EQ(fs->kind, K::Fsuipc);
  EXPECT_EQ(fs->id, 0x262);
  EXPECT_EQ(fs->integer, 1);
  EXPECT_EQ(fs->size, 2u);

  auto vars = paneltool::parse_step("print:vars:0x3D,1,0x2F");
  ASSERT_TRUE(vars);
  EXPECT_EQ(vars->ids, (std::vector<std::int32_t>{0x3D, 1, 0x2F}));

  auto env = paneltool::parse_step("print:env:A319_INIT");
  ASSERT_TRUE(env);
  EXPECT_EQ(env->kind, K::PrintEnv);
  EXPECT_EQ(env->key, "A319_INIT");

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

  for (const char* ok : {"release:0x01", "wait:1000", "print:events", "print:fsuipc", "print:env", "click:A@0,0",
                         "close:20"}) {
    EXPECT_TRUE(paneltool::parse_step(ok)) << ok;
  }
}

TEST(PaneltoolSteps, RefusesBadSteps) {
  for (const char* bad : {"set:0xZZ=1", "set:0x3D", "set:0x3D=", "set:0=1", "set:0x3D=abc", "release:", "event:0x10=1.5",
                          "event:x=1", "fsuipc:0x262=1", "fsuipc:0x262=1:3", "fsuipc:0xFFFF=1:2", "wait:-1", "wait:1s",
                          "print", "print:vars:", "print:vars:0x3D,", "print:other", "print:env:", "jump:1", "",
                          "set:0x10000=1", "click:A@1", "click:@1,2", "click:A@1,2:middle", "click:A1,2",
                          "hold:A@1,2", "hold:A@1,2:-5", "drag:A@1,2", "drag:A@1,2:3", "open:", "open:x", "close:-1",
                          "png:ELEM", "png::x.png", "png:ELEM:", "print:gauge:"}) {
    EXPECT_FALSE(paneltool::parse_step(bad)) << bad;
  }
}

}  // namespace
