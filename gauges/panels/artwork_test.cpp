// The artwork the module carries: every element of the 51 gauges finds its picture at its size,
// the click areas lie on their faces, the cockpit's panel configuration places every gauge, and
// the pictures show the panels grey and their lamps lit under the panel lights.
#include "gauges/panels/artwork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "gauges/module/exports.h"
#include "gauges/module/gauge_table.h"
#include "gauges/module/module.h"
#include "gauges/panels/art_pack.h"
#include "gauges/panels/embedded_art.h"
#include "gauges/panels/lit_overlays.h"
#include "gauges/testing/panel.h"
#include "platform/draw/draw.h"
#include "platform/fsapi/fsapi.h"
#include "sim/panel_config.h"
#include "testkit/testkit.h"

namespace pellwick {
namespace {

namespace fsapi = platform::fsapi;
namespace draw = platform::draw;
using namespace std::chrono_literals;
using testing::Panel;

// Turns a colour of the artwork table into the draw layer's type, so that a pixel read from a
// surface can be compared with it directly.
draw::Colour colour(artwork::Rgb c) { return draw::rgb(c.r, c.g, c.b); }

// Indexes the module's resource list by id. The list has no length: an entry with id 0 ends it, so
// 0 can never name a picture. The map points into the module's own table and copies nothing; if
// two entries shared an id, the later one would stay.
std::map<std::int32_t, const fsapi::ResourceEntry*> resources() {
  std::map<std::int32_t, const fsapi::ResourceEntry*> by_id;
  for (const fsapi::ResourceEntry* r = module_linkage()->resources; r->id != 0; ++r) by_id[r->id] = r;
  return by_id;
}

draw::Surface decode(const fsapi::ResourceEntry& r) {
  return draw::Surface::decode_bitmap({r.data, r.size}, "resource " + std::to_string(r.id));
}

// Walks three levels: the gauge list and each gauge's element list, both ended by a null pointer,
// then the chain of first children under each top element. Each picture found is decoded from the
// module's resources and measured against the artwork table.
TEST(PanelArtwork, EveryElementOfTheGaugesFindsItsPictureAtItsSize) {
  const auto by_id = resources();
  std::map<std::int32_t, artwork::ImageSpec> specs;
  for (const artwork::ImageSpec& i : artwork::all_images()) specs[i.id] = i;
  int gauges = 0, pictures = 0;
  for (fsapi::GaugeHeader* const* g = module_linkage()->gauges; *g != nullptr; ++g, ++gauges) {
    ASSERT_NE((*g)->elements, nullptr) << (*g)->name;
    for (fsapi::ElementHeader* const* top = (*g)->elements; *top != nullptr; ++top) {
      for (const fsapi::ElementHeader* e = *top; e != nullptr; e = e->first_child) {
        if (e->kind == fsapi::element_kind::string) {
          // A readout draws characters, no picture: a buffer for them and a box.
          EXPECT_NE(e->text, nullptr) << (*g)->name;
          EXPECT_GT(e->chars, 0) << (*g)->name;
          EXPECT_GT(e->width, 0) << (*g)->name;
          EXPECT_GT(e->height, 0) << (*g)->name;
          // Moves on to the element's first child, so whatever hangs below a readout is still
          // checked.
          continue;
        }
        if (e->resource_id == 0) {
          // A place kept for a panel control: never drawn.
          EXPECT_NE(e->image_flags & fsapi::image_flag::hidden, 0u) << (*g)->name;
          continue;
        }
        const auto found = by_id.find(e->resource_id);
        // Stops the test here, since the iterator is dereferenced on the next line.
        ASSERT_NE(found, by_id.end()) << (*g)->name << " image " << e->resource_id;
        const draw::Surface picture = decode(*found->second);
        // Counts uses, not distinct pictures: a picture shared by two elements counts twice.
        ++pictures;
        const auto spec = specs.find(e->resource_id);
        // A picture without an entry in the artwork table has no size to be held to; being present
        // and decoded is enough for it.
        if (spec != specs.end()) {
          EXPECT_EQ(picture.width(), spec->second.width) << e->resource_id;
          EXPECT_EQ(picture.height(), spec->second.height) << e->resource_id;
        }
      }
    }
    // The face is the first element's picture, at the artwork table's size.
    if (const artwork::GaugeArt* art = artwork::find((*g)->name); art != nullptr && !art->chain.empty()) {
      EXPECT_EQ((*g)->elements[0]->resource_id, art->chain.front().image) << (*g)->name;
      const draw::Surface face = decode(*by_id.at((*g)->elements[0]->resource_id));
      EXPECT_EQ(face.width(), art->width) << (*g)->name;
      EXPECT_EQ(face.height(), art->height) << (*g)->name;
    }
  }
  EXPECT_EQ(gauges, 51);
  // Shows that the walk got past the faces: 51 gauges with nothing but one picture each would give
  // 51 and fail.
  EXPECT_GT(pictures, 51);
}

TEST(PanelArtwork, TheNamedPicturesAreThereAtTheirSizesTheDisplaysBlack) {
  const auto by_id = resources();
  struct Case {
    std::int32_t id;
    int width, height;
  };
  for (const Case c : {Case{1020, 181, 178}, {1030, 178, 177}, {1040, 157, 157}, {1050, 149, 147}}) {
    // Must hold before the lookup below, because at() throws for an id that isn't there.
    ASSERT_EQ(by_id.count(c.id), 1u) << c.id;
    const draw::Surface s = decode(*by_id.at(c.id));
    EXPECT_EQ(s.width(), c.width) << c.id;
    EXPECT_EQ(s.height(), c.height) << c.id;
    // Samples the middle pixel; for 1020, at 181 x 178, that is (90, 89) after integer division.
    EXPECT_EQ(s.pixel(c.width / 2, c.height / 2), draw::rgb(0, 0, 0)) << c.id;
  }
  // The system and sound gauges' pictures, and the CDU placeholder's.
  for (const Case c : {Case{1000, 10, 10}, {1010, 10, 10}, {1015, 137, 76}}) {
    ASSERT_EQ(by_id.count(c.id), 1u) << c.id;
    EXPECT_EQ(decode(*by_id.at(c.id)).width(), c.width) << c.id;
    EXPECT_EQ(decode(*by_id.at(c.id)).height(), c.height) << c.id;
  }
}

// Resolves each area to gauge pixels with a stack of origins: a group pushes its own corner, its
// end pops it, and the areas between are offset by the top. The course knob of the RMP, for
// example, is a group at (136, 52), 48 wide; its right half at x 24 lands at 160 and, 24 wide,
// ends at 184.
TEST(PanelArtwork, EveryClickAreaLiesOnItsFaceAndTheGivenOnesAreWhereTheyBelong) {
  std::map<std::string, int> areas;
  using Kind = artwork::AreaSpec::Kind;
  for (const artwork::GaugeArt& g : artwork::gauges()) {
    std::vector<std::pair<int, int>> origins{{0, 0}};  // a group's areas lie relative to it
    for (const artwork::AreaSpec& a : g.areas) {
      if (a.kind == Kind::EndGroup) {
        // Keeps the gauge's own (0, 0) at the bottom of the stack, since back() on an empty vector
        // is undefined.
        ASSERT_GT(origins.size(), 1u) << g.gauge << ": a group ends that never began";
        origins.pop_back();
        continue;
      }
      // Worked out before the kinds are told apart, so a group's own box must lie on the face as
      // well.
      const int x = origins.back().first + a.x, y = origins.back().second + a.y;
      // The gear lever's area reaches 40 pixels left of its gauge, over the panel beside it.
      const bool beside = a.action == artwork::Action::GlvrGearLever && a.kind == Kind::Area;
      EXPECT_GE(x, beside ? -40 : 0) << g.gauge;
      EXPECT_GE(y, 0) << g.gauge;
      EXPECT_LE(x + a.width, g.width) << g.gauge << " area at " << x << "," << y;
      EXPECT_LE(y + a.height, g.height) << g.gauge << " area at " << x << "," << y;
      if (a.kind == Kind::Group) {
        // Pushes the resolved corner, not the relative one, so that nested groups add up.
        origins.emplace_back(x, y);
        continue;
      }
      EXPECT_GT(a.width, 0) << g.gauge;
      EXPECT_GT(a.height, 0) << g.gauge;
      ++areas[std::string(g.gauge)];
    }
    EXPECT_EQ(origins.size(), 1u) << g.gauge << ": a group never ends";
  }
  // A gauge with no areas counted reads as 0 here, because the map's operator[] creates the entry,
  // and so fails too.
  EXPECT_EQ(areas["MPBK"], 5);
  const artwork::GaugeArt* cpbk = artwork::find("CPBK");
  ASSERT_NE(cpbk, nullptr);
  bool offset_area = false;
  // Compares the coordinates as they stand in the table, without the origin of a group; one
  // matching entry is enough.
  for (const artwork::AreaSpec& a : cpbk->areas)
    offset_area |= a.action == artwork::Action::CpbkOffset0888 && a.x == 873 && a.y == 591 && a.width == 54 &&
                   a.height == 59;
  EXPECT_TRUE(offset_area);
}

// Reads each gauge's mouse list up to its end_list entry, with n left as the number of entries
// before it. Parents and their ends must balance, and the last entry must be the end of a parent.
TEST(PanelArtwork, MouseListsOpenWithAnEmptyParentAndCloseWithTheirEnds) {
  for (fsapi::GaugeHeader* const* g = module_linkage()->gauges; *g != nullptr; ++g) {
    const fsapi::MouseRect* r = (*g)->mouse;
    ASSERT_NE(r, nullptr) << (*g)->name;
    EXPECT_EQ(r[0].type, fsapi::mouse_type::parent) << (*g)->name;
    EXPECT_EQ(r[0].width, 0) << (*g)->name;
    EXPECT_EQ(r[0].height, 0) << (*g)->name;
    int depth = 0;
    std::size_t n = 0;
    for (; r[n].type != fsapi::mouse_type::end_list; ++n) {
      const fsapi::MouseRect& m = r[n];
      depth += m.type == fsapi::mouse_type::parent ? 1 : m.type == fsapi::mouse_type::end_parent ? -1 : 0;
      // Holds for parents and ends as well as click areas: no entry carries an event or data, and
      // click areas act through their function.
      EXPECT_EQ(m.event_id, 0) << (*g)->name;
      EXPECT_EQ(m.data, 0u) << (*g)->name;
      if (m.type == fsapi::mouse_type::click_area) {
        EXPECT_NE(m.function, nullptr) << (*g)->name;
        EXPECT_NE(m.flags, 0u) << (*g)->name;
        EXPECT_NE(m.cursor, fsapi::cursor::none) << (*g)->name;
      } else {
        EXPECT_EQ(m.cursor, fsapi::cursor::none) << (*g)->name;
      }
    }
    EXPECT_EQ(depth, 0) << (*g)->name;
    // Needed before r[n - 1]: n is unsigned, so 0 would wrap to a huge index. The shortest list
    // that passes is one parent and its end, n = 2.
    ASSERT_GE(n, 2u) << (*g)->name;
    EXPECT_EQ(r[n - 1].type, fsapi::mouse_type::end_parent) << (*g)->name;
  }
}

TEST(PanelArtwork, TheCockpitConfigurationPlacesEveryGaugeOnce) {
  std::string error;
  const auto config = simhost::read_panel_config(PELLWICK_PANEL_CONFIG_FILE, error);
  ASSERT_TRUE(config) << error;
  // A multiset, so that a gauge placed twice counts 2 and fails; a plain set would hide the second
  // one.
  std::multiset<std::string> placed;
  std::set<int> windows;
  for (const auto& w : config->windows) {
    windows.insert(w.id);
    for (const auto& g : w.gauges) placed.insert(g.name);
  }
  EXPECT_EQ(windows, (std::set<int>{0, 20, 21, 22, 23, 24, 25, 50, 51, 52, 53}));
  for (const GaugeRow& row : gauge_table()) EXPECT_EQ(placed.count(std::string(row.name)), 1u) << row.name;
  // The loop above looks up names from the gauge table, so a placed gauge with some other name
  // shows up in this total instead.
  EXPECT_EQ(placed.size(), kGaugeCount);
}

TEST(PanelArtwork, MainPanelIsGreyAndItsLampLightsWithThePanelLights) {
  Panel panel;
  const artwork::GaugeArt* mpbk = artwork::find("MPBK");
  ASSERT_NE(mpbk, nullptr);
  // A negative x means that the gauge has no lamp to sample, as the test of the lit groups below
  // also reads it.
  ASSERT_GE(mpbk->lit_probe.x, 0);

  panel.switch_panel_lights(false);
  // Lets simulated time pass between the switch and the reading, so that the gauge can take up the
  // new state.
  panel.advance(60ms);
  const draw::Surface* picture = panel.picture("MPBK");
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->width(), 1152);
  EXPECT_EQ(picture->pixel(20, 200), colour(artwork::kPanelGrey));
  EXPECT_EQ(picture->pixel(mpbk->lit_probe.x, mpbk->lit_probe.y), colour(artwork::kLampOff));

  panel.switch_panel_lights(true);
  panel.advance(60ms);
  // Fetched again after the change instead of relying on the pointer from before it.
  picture = panel.picture("MPBK");
  EXPECT_EQ(picture->pixel(mpbk->lit_probe.x, mpbk->lit_probe.y), colour(artwork::kLampLit));
}

TEST(PanelArtwork, EveryLitGroupLightsItsLampOnTheGaugesPicture) {
  Panel panel;
  for (std::int32_t w : {20, 21, 22, 23, 24, 25}) panel.sim().panels()->open_window(w);
  // Lit comes first, so the second pass also shows that a lamp which was on goes dark again.
  for (bool lit : {true, false}) {
    panel.switch_panel_lights(lit);
    panel.advance(60ms);
    panel.sim().panels()->draw();
    for (const artwork::GaugeArt& g : artwork::gauges()) {
      // Skips gauges without a lamp, marked by a negative x.
      if (g.lit_probe.x < 0) continue;
      const draw::Surface* picture = panel.sim().panels()->gauge_surface(std::string(g.gauge));
      ASSERT_NE(picture, nullptr) << g.gauge;
      EXPECT_EQ(picture->pixel(g.lit_probe.x, g.lit_probe.y), colour(lit ? artwork::kLampLit : artwork::kLampOff))
          << g.gauge << (lit ? " lit" : " unlit");
    }
  }
}

TEST(PanelArtwork, OverheadWindowShowsTheOverheadBackground) {
  Panel panel;
  // This click on the main panel is what brings up window 20; nothing else here opens it, so the
  // test also covers that area.
  panel.click("MPBK", 800, 20);
  const draw::Surface* window = panel.window_picture(20);
  ASSERT_NE(window, nullptr);
  // Between the lower overhead panels and the right margin: the overhead's own face.
  EXPECT_EQ(window->pixel(1100, 700), colour(artwork::kPanelGrey));
  const testkit::TempFolder folder("pellwick-overhead");
  const std::filesystem::path png = folder / "overhead.png";
  panel.write_window_png(20, png);
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

// Spoils a copy of the real pack in one place at a time and expects an empty result, not the
// pictures that could still be read. The cases place the count at byte 8 and the first picture's
// id and size at bytes 12 and 16.
TEST(PanelArtwork, PackReaderRefusesAnyPackThatDoesNotAddUp) {
  const std::span<const std::uint8_t> pack = embedded_art_pack();
  // The untouched pack must be read first; otherwise a reader that refused everything would pass
  // all the cases below.
  ASSERT_FALSE(read_art_pack(pack).empty());
  std::vector<std::uint8_t> bytes(pack.begin(), pack.end());
  auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + long(n)); };
  auto with_word = [&](std::size_t at, std::uint32_t v) {
    // Overwrites four bytes, lowest first: 0xFFFFFFF0 at 16 puts F0 in byte 16 and FF in 17 to 19.
    auto copy = bytes;
    for (int i = 0; i < 4; ++i) copy[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    return copy;
  };
  // The count takes bytes 8 to 11, so a cut to 11 bytes leaves three of its four. The size
  // 0xFFFFFFF0 lies just below the 32-bit limit: adding an offset of 16 in 32 bits would wrap to 0
  // and seem to fit.
  const std::vector<std::vector<std::uint8_t>> bad = {
      {},                          // nothing
      cut(11),                     // no whole count
      cut(bytes.size() - 1),       // the last picture cut short
      with_word(8, 0xFFFFFFFFu),   // more pictures than the bytes hold
      with_word(16, 0xFFFFFFF0u),  // a picture larger than the pack
      with_word(12, 0),            // an id of 0 would end the module's list
  };
  for (std::size_t i = 0; i < bad.size(); ++i) EXPECT_TRUE(read_art_pack(bad[i]).empty()) << "case " << i;
  auto wrong_magic = bytes;
  wrong_magic[0] = 'X';
  EXPECT_TRUE(read_art_pack(wrong_magic).empty());
}

}  // namespace
}  // namespace pellwick
