// A small gauge module for the panels' tests: gauge ELEM holds one element of each kind, two
// chains for the hide flags and a nested mouse list; gauge ZOOM sits in window 50 and draws
// into its background element at each pre-draw. The mouse
// functions and the window services are written into the environment of the process's
// platform instance ("PANEL_TEST_LOG"), one word each. Its bitmaps are resources made here as
// Windows bitmap files of one colour.
//
// Variables: the icon shows the value of 0x14 (-1 none), the string the value of 0x1F as a
// whole number, the needle the value of 0x27 on 0 -> 0 degrees, 100 -> 180 degrees, the
// slider 0x28 times 2 pixels to the right, the sprite turns by 0x2D.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/draw/dc.h"
#include "platform/draw/draw.h"
#include "platform/fsapi/fsapi.h"
#include "platform/os.h"
#include "platform/sys/process.h"

namespace fsapi = platform::fsapi;

namespace {

void append(const std::string& word) {
  platform::Os* os = platform::process_os();
  if (os == nullptr || os->sys == nullptr) return;
  std::string log = os->sys->get_env("PANEL_TEST_LOG").value_or("");
  if (!log.empty()) log += ' ';
  os->sys->set_env("PANEL_TEST_LOG", log + word);
}

// A 24-bit Windows bitmap of one colour.
std::vector<std::uint8_t> bitmap(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const int row = (width * 3 + 3) / 4 * 4;
  const std::uint32_t size = 54u + static_cast<std::uint32_t>(row * height);
  std::vector<std::uint8_t> out(size, 0);
  const auto put = [&out](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  out[0] = 'B', out[1] = 'M';
  put(2, size, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::size_t at = 54u + static_cast<std::size_t>(y * row + x * 3);
      out[at] = b, out[at + 1] = g, out[at + 2] = r;
    }
  return out;
}

struct Picture {
  std::int32_t id;
  std::vector<std::uint8_t> bytes;
};
std::vector<Picture> pictures = {
    {100, bitmap(120, 90, 0x10, 0x10, 0x10)},  // background, near black
    {110, bitmap(10, 10, 255, 0, 0)},          // icon images 0, 1, 2: red, green, blue
    {111, bitmap(10, 10, 0, 255, 0)},
    {112, bitmap(10, 10, 0, 0, 255)},
    {120, bitmap(4, 30, 255, 255, 255)},  // needle, white, pointing up from its pivot
    {130, bitmap(6, 6, 255, 0, 255)},     // slider, magenta
    {140, bitmap(8, 8, 0, 255, 255)},     // sprite, cyan
    {150, bitmap(6, 6, 255, 255, 0)},     // the hide chains: yellow over green
    {151, bitmap(6, 6, 0, 128, 0)},
    {200, bitmap(40, 30, 0x20, 0x20, 0x60)},  // ZOOM's background
};
std::vector<fsapi::ResourceEntry> resources = [] {
  std::vector<fsapi::ResourceEntry> out;
  for (const auto& p : pictures) out.push_back({p.id, fsapi::resource_kind::bitmap, p.bytes.data(), p.bytes.size()});
  out.push_back({});
  return out;
}();

double icon_index(fsapi::ElementHeader* e) { return e->source[0].value.number; }
char readout[8] = "";
double readout_text(fsapi::ElementHeader* e) {
  std::snprintf(readout, sizeof readout, "%d", static_cast<int>(std::lround(e->source[0].value.number)));
  return 0;
}
double source_value(fsapi::ElementHeader* e) { return e->source[0].value.number; }

const fsapi::NeedlePoint needle_table[] = {{0, 0}, {100, 180}};

fsapi::ElementHeader element(std::int32_t kind, std::int32_t resource, int x, int y, fsapi::ElementCallback callback,
                             std::int32_t variable) {
  fsapi::ElementHeader e;
  e.kind = kind;
  e.resource_id = resource;
  e.x = x;
  e.y = y;
  e.callback = callback;
  e.source[0].id = variable;
  return e;
}

// ELEM's main chain, from the background on.
fsapi::ElementHeader sprite = [] {
  fsapi::ElementHeader e = element(fsapi::element_kind::sprite, 140, 100, 15, nullptr, 0x2D);
  return e;
}();
fsapi::ElementHeader slider = [] {
  fsapi::ElementHeader e = element(fsapi::element_kind::slider, 130, 4, 80, &source_value, 0x28);
  e.scale_x = 2;
  e.first_child = &sprite;
  return e;
}();
fsapi::ElementHeader needle = [] {
  fsapi::ElementHeader e = element(fsapi::element_kind::needle, 120, 60, 60, &source_value, 0x27);
  e.needle = needle_table;
  e.needle_points = 2;
  e.pivot_x = 2;
  e.pivot_y = 28;
  e.first_child = &slider;
  return e;
}();
fsapi::ElementHeader text = [] {
  fsapi::ElementHeader e = element(fsapi::element_kind::string, 0, 20, 2, &readout_text, 0x1F);
  e.text = readout;
  e.chars = 4;
  e.width = 80;
  e.height = 24;
  e.font = "Quartz";
  e.font_weight = 400;
  e.colour = 5u << 16 | 199u << 8 | 255u;  // amber
  e.first_child = &needle;
  return e;
}();
fsapi::ElementHeader icon = [] {
  fsapi::ElementHeader e = element(fsapi::element_kind::icon, 110, 2, 2, &icon_index, 0x14);
  e.first_child = &text;
  return e;
}();
fsapi::ElementHeader background = [] {
  fsapi::ElementHeader e = element(fsapi::element_kind::static_image, 100, 0, 0, nullptr, 0);
  e.first_child = &icon;
  return e;
}();
// The hide chains: a hidden element over a shown child; a hidden tree over a child.
fsapi::ElementHeader shown_child = element(fsapi::element_kind::static_image, 151, 2, 40, nullptr, 0);
fsapi::ElementHeader hidden_parent = [] {
  fsapi::ElementHeader e = element(fsapi::element_kind::static_image, 150, 2, 40, nullptr, 0);
  e.image_flags = fsapi::image_flag::hidden;
  e.first_child = &shown_child;
  return e;
}();
fsapi::ElementHeader tree_child = element(fsapi::element_kind::static_image, 151, 2, 50, nullptr, 0);
fsapi::ElementHeader hidden_tree = [] {
  fsapi::ElementHeader e = element(fsapi::element_kind::static_image, 150, 2, 50, nullptr, 0);
  e.image_flags = fsapi::image_flag::hidden_tree;
  e.first_child = &tree_child;
  return e;
}();
// An icon without a callback: the value of its source variable (0x2B).
fsapi::ElementHeader plain_icon = element(fsapi::element_kind::icon, 110, 2, 60, nullptr, 0x2B);
fsapi::ElementHeader* elem_elements[] = {&background, &hidden_parent, &hidden_tree, &plain_icon, nullptr};

// The mouse functions write "NAME:x,y:flags".
template <char Name>
std::int32_t area(const fsapi::MousePoint* p, std::uint32_t flags) {
  char word[64];
  std::snprintf(word, sizeof word, "%c:%d,%d:%08X", Name, p->x, p->y, flags);
  append(word);
  return 0;
}

fsapi::MouseRect rect(std::int32_t type, int x, int y, int w, int h, std::uint32_t flags = 0,
                      fsapi::MouseFunction f = nullptr, std::int32_t cursor = fsapi::cursor::none) {
  fsapi::MouseRect r;
  r.type = type;
  r.x = x, r.y = y, r.width = w, r.height = h;
  r.flags = flags;
  r.function = f;
  r.cursor = cursor;
  return r;
}

namespace mt = fsapi::mouse_type;
namespace mf = fsapi::mouse_flag;
// A knob group at (20, 20) with a left/right half and a repeating half and a tooltip, a drag
// strip, and an area that asks for its release.
const fsapi::MouseRect elem_mouse[] = {
    rect(mt::parent, 0, 0, 0, 0),
    [] {
      fsapi::MouseRect r = rect(mt::parent, 20, 20, 40, 20);
      r.help_id = 0xAD8F;
      return r;
    }(),
    [] {
      fsapi::MouseRect r = rect(mt::tooltip, 0, 0, 0, 0);
      r.tooltip = "Knob";
      return r;
    }(),
    rect(mt::click_area, 0, 0, 20, 20, mf::left_single | mf::right_single, &area<'A'>, fsapi::cursor::down_arrow),
    rect(mt::click_area, 20, 0, 20, 20, mf::left_single | mf::repeat, &area<'B'>, fsapi::cursor::up_arrow),
    rect(mt::end_parent, 0, 0, 0, 0),
    rect(mt::click_area, 100, 30, 20, 60, mf::left_drag, &area<'D'>, fsapi::cursor::hand),
    rect(mt::click_area, 60, 70, 20, 20, mf::left_single | mf::left_release, &area<'R'>, fsapi::cursor::hand),
    rect(mt::end_parent, 0, 0, 0, 0),
    rect(mt::end_list, 0, 0, 0, 0),
};

void elem_callback(fsapi::GaugeHeader*, std::int32_t, std::uintptr_t) {}

fsapi::ElementHeader zoom_background = element(fsapi::element_kind::static_image, 200, 0, 0, nullptr, 0);
fsapi::ElementHeader* zoom_elements[] = {&zoom_background, nullptr};
// ZOOM draws into its background at every pre-draw, at the size the host made it: a white row
// one pixel high across its top, and one more at the row "PANEL_TEST_ZOOM_ROW" names.
void zoom_draw() {
  auto* dc = static_cast<platform::draw::Dc*>(zoom_background.dc);
  platform::Os* os = platform::process_os();
  if (dc == nullptr || os == nullptr || os->sys == nullptr) return;
  const int width = zoom_background.image_width;
  dc->surface().fill_rect({0, 0, width, 1}, platform::draw::rgb(255, 255, 255));
  if (const auto row = os->sys->get_env("PANEL_TEST_ZOOM_ROW"); row && !row->empty())
    dc->surface().fill_rect({0, std::atoi(row->c_str()), width, 1}, platform::draw::rgb(255, 255, 255));
}

void zoom_callback(fsapi::GaugeHeader*, std::int32_t service, std::uintptr_t) {
  if (service == fsapi::service::window_opened || service == fsapi::service::window_closed ||
      service == fsapi::service::pre_draw)
    append("ZOOM:" + std::to_string(service));
  if (service == fsapi::service::pre_draw) zoom_draw();
}

fsapi::PanelServiceTable* panel_services() noexcept;
void forward_update(fsapi::GaugeHeader* g) {
  if (fsapi::PanelServiceTable* t = panel_services()) t->get<fsapi::ElementRoutine>(fsapi::slot::element_update)(g);
}


fsapi::GaugeHeader make_gauge(const char* name, fsapi::ElementHeader* const* elements, const fsapi::MouseRect* mouse,
                              fsapi::GaugeCallback callback) {
  fsapi::GaugeHeader g;
  g.name = name;
  g.elements = elements;
  g.update = &forward_update;
  g.width = 120;
  g.mouse = mouse;
  g.callback = callback;
  return g;
}
fsapi::GaugeHeader elem_gauge = make_gauge("ELEM", elem_elements, elem_mouse, &elem_callback);
fsapi::GaugeHeader zoom_gauge = make_gauge("ZOOM", zoom_elements, nullptr, &zoom_callback);
fsapi::GaugeHeader* const gauge_list[] = {&elem_gauge, &zoom_gauge, nullptr};

void nothing() {}

}  // namespace

extern "C" {
__attribute__((visibility("default"))) fsapi::ImportEntry ImportTable[] = {
    {fsapi::kPanelServiceEntry, nullptr}, {0, nullptr}};
__attribute__((visibility("default"))) fsapi::Linkage Linkage = {
    0x13, &nothing, &nothing, 0, 0, 0x900, gauge_list, resources.data()};
}

namespace {
fsapi::PanelServiceTable* panel_services() noexcept {
  return static_cast<fsapi::PanelServiceTable*>(ImportTable[0].pointer);
}
}  // namespace
