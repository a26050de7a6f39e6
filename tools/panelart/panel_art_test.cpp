// The panels' artwork: every image of the table drawn at its size into the pack the module
// reads, the panels grey, and the lit forms lighting the lamp the table names.
#include "tools/panelart/panel_art.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "gauges/panels/art_pack.h"
#include "gauges/panels/artwork.h"
#include "testkit/testkit.h"

namespace panelart {
namespace {

namespace art = pellwick::artwork;
namespace draw = platform::draw;

draw::Colour colour(art::Rgb c) { return draw::rgb(c.r, c.g, c.b); }

const art::ImageSpec& image_of(std::string_view gauge, art::Look look) {
  const art::GaugeArt* g = art::find(gauge);
  if (g == nullptr) throw std::logic_error("no gauge " + std::string(gauge));
  for (const art::ImageSpec& i : g->images)
    if (i.look == look) return i;
  throw std::logic_error("no such image of " + std::string(gauge));
}

TEST(PanelArt, ThePackHoldsEveryImageOfTheTableOnceAtItsSize) {
  testkit::TempFolder folder{"panelart"};
  write_pack(folder / "art.pack", true);
  std::ifstream in(folder / "art.pack", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto entries = pellwick::read_art_pack(bytes);
  std::map<std::int32_t, art::ImageSpec> specs;
  for (const art::ImageSpec& i : art::all_images()) specs[i.id] = i;
  ASSERT_EQ(entries.size(), specs.size());
  std::set<std::int32_t> seen;
  for (const auto& e : entries) {
    ASSERT_TRUE(seen.insert(e.id).second) << "image " << e.id << " twice";
    ASSERT_EQ(specs.count(e.id), 1u) << e.id;
    const draw::Surface s = draw::Surface::decode_bitmap({e.data, e.size}, std::to_string(e.id));
    EXPECT_EQ(s.width(), specs[e.id].width) << e.id;
    EXPECT_EQ(s.height(), specs[e.id].height) << e.id;
    // --pictures leaves each picture beside the pack.
    EXPECT_TRUE(std::filesystem::exists(folder / "art.pack.pictures" / (std::to_string(e.id) + ".png"))) << e.id;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "art.pack.part"));
}

TEST(PanelArt, FacesAreGreyAndTheirLampLightsOnlyInTheLitForm) {
  for (std::string_view gauge : {"MPBK", "OHBK", "CPBK", "APBK"}) {
    const art::GaugeArt* g = art::find(gauge);
    const draw::Surface face = draw_image(image_of(gauge, art::Look::Background));
    const draw::Surface lit = draw_image(image_of(gauge, art::Look::LitBackground));
    EXPECT_EQ(face.pixel(g->width / 2, g->height / 2 + 40), colour(art::kPanelGrey)) << gauge;
    EXPECT_EQ(face.pixel(g->lit_probe.x, g->lit_probe.y), colour(art::kLampOff)) << gauge;
    EXPECT_EQ(lit.pixel(g->lit_probe.x, g->lit_probe.y), colour(art::kLampLit)) << gauge;
  }
  EXPECT_EQ(draw_image(image_of("MPBK", art::Look::Background)).pixel(20, 200), colour(art::kPanelGrey));
}

TEST(PanelArt, LitPlatesLandOnTheirFacesPlate) {
  // A lit group's head sits where the face has its plate: the lit lamp covers the unlit one.
  for (const art::GaugeArt& g : art::gauges()) {
    for (std::size_t i = 0; i < g.chain.size(); ++i) {
      const art::ElementSpec& e = g.chain[i];
      if (e.image == 0 || i == 0) continue;
      const art::ImageSpec* spec = nullptr;
      for (const art::ImageSpec& s : g.images)
        if (s.id == e.image) spec = &s;
      ASSERT_NE(spec, nullptr) << g.gauge;
      if (spec->look != art::Look::LitPlate && spec->look != art::Look::LitIcon) continue;
      const draw::Surface plate = draw_image(*spec);
      EXPECT_EQ(plate.pixel(g.lit_probe.x - e.x, g.lit_probe.y - e.y), colour(art::kLampLit)) << g.gauge;
      EXPECT_LE(e.x + spec->width, g.width) << g.gauge;
      EXPECT_LE(e.y + spec->height, g.height) << g.gauge;
    }
  }
}

TEST(PanelArt, TheDisplaysAreBlack) {
  for (std::string_view gauge : {"PFD", "ND", "EWD", "EWDZ"}) {
    const art::ImageSpec& d = image_of(gauge, art::Look::Display);
    const draw::Surface s = draw_image(d);
    for (auto [x, y] : {std::pair{0, 0}, {d.width / 2, d.height / 2}, {d.width - 1, d.height - 1}})
      EXPECT_EQ(s.pixel(x, y), draw::rgb(0, 0, 0)) << gauge;
  }
}

}  // namespace
}  // namespace panelart
