// The pedestal panels' controls in the artwork table.
#include "gauges/panels/artwork_pedestal.h"

#include <array>
#include <cmath>

namespace pellwick::artwork {

namespace {

constexpr std::uint32_t kEither = 0xA0000000u;    // left or right click
constexpr std::uint32_t kTurn = 0xA0200000u;      // left or right, repeating while held
constexpr std::uint32_t kLeftDrag = 0x00800000u;  // the pointer followed while the left button is held
constexpr std::int32_t kHand = 5, kUpArrow = 1, kDownArrow = 2;

ElementSpec readout(Role role, int x, int y, int width, int height, int chars, Rgb colour) {
  ElementSpec e{role, 0, x, y};
  e.width = width, e.height = height, e.chars = chars, e.colour = colour;
  return e;
}

// A knob's group: its left half turns down, its right half up, by either button, repeating.
void turn_knob(ControlsBuilder& b, int x, int y, int width, int height, Action dec, Action inc) {
  b.c.areas.push_back({x, y, width, height, {}, AreaSpec::Kind::Group, -1});
  b.area(0, 0, width / 2, height, dec, kDownArrow, kTurn);
  b.area(width / 2, 0, width - width / 2, height, inc, kUpArrow, kTurn);
  b.c.areas.push_back({0, 0, 0, 0, {}, AreaSpec::Kind::EndGroup});
}

}  // namespace

// Two levers side by side, each a drag area the height of its travel with its forward and
// reverse pictures over it; the both-levers area lies between them and reaches a little higher.
Controls thrt_controls(std::int32_t first) {
  using L = LeverLayout;
  ControlsBuilder b(first);
  const std::int32_t forward = b.take(2);
  for (int i = 0; i < 2; ++i) {
    ImageSpec image{forward + i, L::picture_width, L::picture_height, Look::Lever};
    image.index = i, image.count = 2;
    b.c.images.push_back(image);
  }
  const std::pair<Role, Role> levers[] = {{Role::ThrtLever1Forward, Role::ThrtLever1Reverse},
                                          {Role::ThrtLever2Forward, Role::ThrtLever2Reverse}};
  const int xs[] = {L::lever1_x, L::lever2_x};
  for (int i = 0; i < 2; ++i) {
    ElementSpec ahead{levers[i].first, forward, L::picture_x(xs[i]), L::idle_y};
    ahead.slider_scale = L::slider_scale;
    ElementSpec back{levers[i].second, forward + 1, L::picture_x(xs[i]), L::idle_y};
    back.slider_scale = L::slider_scale;
    b.c.unlit.push_back(ahead);
    b.c.unlit.push_back(back);
  }
  b.area(L::lever1_x, L::area_y, L::area_width, L::area_height, Action::ThrtLever1, kHand, kLeftDrag);
  b.area(L::lever2_x, L::area_y, L::area_width, L::area_height, Action::ThrtLever2, kHand, kLeftDrag);
  b.area(L::both_x, L::both_y, L::area_width, L::area_height, Action::ThrtBoth, kHand, kLeftDrag);
  // Each lever named above it, the area between them that moves both above that.
  b.name("ENG 1", L::picture_x(L::lever1_x), L::both_y - kNameHeight - 2, L::picture_width);
  b.name("ENG 2", L::picture_x(L::lever2_x), L::both_y - kNameHeight - 2, L::picture_width);
  // The detents' marks right of the levers, level with the grip of a lever standing there;
  // REV level with the reverse latch, which shows at the idle place.
  for (const L::Detent& d : L::detents)
    b.name(d.mark, L::marks_x, static_cast<int>(std::lround(L::grip_y(d.value))) - kNameHeight / 2, L::marks_width);
  b.name("REV", L::marks_x, L::latch_y - kNameHeight / 2, L::marks_width);
  return b.c;
}

// The two master switches on the left, the mode selector on the right.
Controls engs_controls(std::int32_t first) {
  constexpr int kSelector = 30;  // small enough for START beside it
  ControlsBuilder b(first);
  const auto master = b.switch_set(30, 50, 2);  // image 0 on (up), image 1 off (down)
  b.picture(Role::EngsMaster1, master, 12, 34);
  b.area(12, 34, 30, 50, Action::EngsMaster1);
  b.picture(Role::EngsMaster2, master, 64, 34);
  b.area(64, 34, 30, 50, Action::EngsMaster2);
  b.name("ENG 1", 4, 86, 46);
  b.name("ENG 2", 56, 86, 46);
  b.name("MASTER", 12, 96, 82);
  // Between the two masters, level with their levers' tips: up is on.
  b.name("ON", 43, 37, 20);
  b.name("OFF", 43, 71, 20);
  // The selector's images by position: 0 the middle, 1 turned left, 2 turned right. A knob's
  // pointer follows its image's index in the set (left to right), so the first two swap.
  const auto selector = b.knob_set(kSelector, 3);
  for (ImageSpec& i : b.c.images)
    for (const std::int32_t set : {selector.first, selector.second})
      if (i.id == set || i.id == set + 1) i.index = i.id == set ? 1 : 0;
  // The marks by the pointer's angle: CRANK turned left, NORM up, IGN START turned right; the
  // selector is small enough for them beside it.
  constexpr int kSelX = 144, kSelY = 44;
  b.picture(Role::EngsSelector, selector, kSelX, kSelY);
  b.area(kSelX - 2, kSelY - 2, kSelector + 4, kSelector + 4, Action::EngsModeSelector, kHand, kEither);
  b.knob_marks(kSelX, kSelY, kSelector, {"CRANK", "NORM", "IGN"});
  b.name("START", kSelX + kSelector + 2, kSelY + 11, name_width("START") + 2);
  b.name("MODE", kSelX - 4, kSelY + kSelector + 3, kSelector + 8);
  return b.c;
}

// The frequency in two windows (whole part, decimals) and the course window in the top row;
// the two mode buttons and the course knob below.
Controls rmp_controls(std::int32_t first) {
  ControlsBuilder b(first);
  constexpr int kTop = 24, kHeight = 18;
  b.c.unlit.push_back(readout(Role::RmpWholeWindow, 30, kTop, 40, kHeight, 3, kAmber));
  b.c.unlit.push_back(readout(Role::RmpFractionWindow, 72, kTop, 40, kHeight, 3, kAmber));
  b.c.unlit.push_back(readout(Role::RmpCourseWindow, 140, kTop, 40, kHeight, 3, kAmber));
  const std::int32_t bar = b.bar(ButtonLayout::bar_width, ButtonLayout::bar_height, kGreen);
  b.button(Action::RmpMode1, 30, 64, 36, Role::RmpMode1Bar, bar);
  b.button(Action::RmpMode2, 76, 64, 36, Role::RmpMode2Bar, bar);
  const auto knob = b.knob_set(28, 1);
  b.picture(Role::FixedIcon, knob, 146, 54);
  turn_knob(b, 136, 52, 48, 32, Action::RmpCourseDec, Action::RmpCourseInc);
  // The frequency's name under its two windows; the course's between its window and its knob.
  b.name("FREQ", 30, kTop + kHeight + 1, 82);
  b.name("CRS", 140, kTop + kHeight + 1, 40);
  return b.c;
}

// Four rows, each named above its left frequency: a swap button at each end, the left (active)
// and right (standby) frequencies between them, the right one's whole digits and decimals
// turned where they stand; the ADF frequency with its three digit groups and the course with its
// down and up areas below, each named at its left.
Controls radn_controls(std::int32_t /*first*/) {
  ControlsBuilder b(0);
  struct Row {
    Role left, right;
    Action swap, whole, fract;
    std::string_view name;
  };
  const Row rows[] = {
      {Role::RadnRow1Left, Role::RadnRow1Right, Action::RadnSwap1, Action::RadnKnob1Whole, Action::RadnKnob1Fract,
       "COM1"},
      {Role::RadnRow2Left, Role::RadnRow2Right, Action::RadnSwap2, Action::RadnKnob2Whole, Action::RadnKnob2Fract,
       "COM2"},
      {Role::RadnRow3Left, Role::RadnRow3Right, Action::RadnSwap3, Action::RadnKnob3Whole, Action::RadnKnob3Fract,
       "NAV1"},
      {Role::RadnRow4Left, Role::RadnRow4Right, Action::RadnSwap4, Action::RadnKnob4Whole, Action::RadnKnob4Fract,
       "NAV2"},
  };
  // The frequencies' characters are a little smaller than their rows, to fit six in a window.
  constexpr int kHeight = 14, kDigits = 11, kPitch = kNameHeight + kHeight;
  for (int i = 0; i < 4; ++i) {
    const Row& r = rows[i];
    const int y = 17 + kNameHeight + kPitch * i;
    b.name(r.name, 14, y - kNameHeight, 50);
    b.c.unlit.push_back(readout(r.left, 14, y + 1, 50, kDigits, 6, kGreen));
    b.c.unlit.push_back(readout(r.right, 67, y + 1, 50, kDigits, 6, kGreen));
    b.area(2, y, 10, kHeight, r.swap);
    b.area(119, y, 10, kHeight, r.swap);
    b.area(67, y, 28, kHeight, r.whole, kHand, kTurn);
    b.area(95, y, 22, kHeight, r.fract, kHand, kTurn);
  }
  constexpr int kAdf = 17 + 4 * kPitch + 2, kCourse = kAdf + kHeight + 2;
  b.c.unlit.push_back(readout(Role::RadnAdfWindow, 36, kAdf + 1, 60, kDigits, 6, kGreen));
  const Action digits[] = {Action::RadnAdfDigit1, Action::RadnAdfDigit2, Action::RadnAdfDigit3};
  for (int i = 0; i < 3; ++i) b.area(36 + 20 * i, kAdf, 20, kHeight, digits[i], kHand, kTurn);
  b.name("ADF", 10, kAdf + (kHeight - kNameHeight) / 2, 24);
  b.c.unlit.push_back(readout(Role::RadnCourseWindow, 54, kCourse, 36, kHeight, 3, kGreen));
  b.area(34, kCourse, 18, kHeight, Action::RadnCourseDec, kDownArrow, kTurn);
  b.area(92, kCourse, 18, kHeight, Action::RadnCourseInc, kUpArrow, kTurn);
  b.name("CRS", 8, kCourse + (kHeight - kNameHeight) / 2, name_width("CRS") + 2);
  return b.c;
}

// The code window with an area over each of its four digits, named below it.
Controls atcp_controls(std::int32_t /*first*/) {
  ControlsBuilder b(0);
  constexpr int kX = 66, kY = 30, kDigit = 20, kHeight = 24;
  b.c.unlit.push_back(readout(Role::AtcpCodeWindow, kX, kY, 4 * kDigit, kHeight, 4, kAmber));
  const Action digits[] = {Action::AtcpDigit1, Action::AtcpDigit2, Action::AtcpDigit3, Action::AtcpDigit4};
  for (int i = 0; i < 4; ++i) b.area(kX + kDigit * i, kY, kDigit, kHeight, digits[i], kHand, kTurn);
  b.name("CODE", kX, kY + kHeight + 1, 4 * kDigit);
  return b.c;
}

// Three transmit buttons with a light above each in the upper row, five listening buttons in
// the lower row; each button lit by its own image, its name always readable on it.
Controls audp_controls(std::int32_t first) {
  ControlsBuilder b(first);
  struct Button {
    Role role;
    Action action;
    std::string_view legend;
    int x, y, width;
  };
  constexpr int kUpper = 40, kLower = 90, kHeight = 26;
  const Button buttons[] = {
      {Role::AudpButton1, Action::AudpButton1, "VHF1", 20, kUpper, 48},
      {Role::AudpButton2, Action::AudpButton2, "VHF2", 80, kUpper, 48},
      {Role::AudpButton3, Action::AudpButton3, "VHF3", 140, kUpper, 48},
      {Role::AudpButton4, Action::AudpButton4, "VOR1", 8, kLower, 36},
      {Role::AudpButton5, Action::AudpButton5, "VOR2", 48, kLower, 36},
      {Role::AudpButton6, Action::AudpButton6, "ILS", 88, kLower, 36},
      {Role::AudpButton7, Action::AudpButton7, "MKR", 128, kLower, 36},
      {Role::AudpButton8, Action::AudpButton8, "ADF", 168, kLower, 36},
  };
  for (const Button& button : buttons) {
    const std::int32_t set = b.take(4);
    // The key's name printed in white above the ON it lights.
    for (ImageSpec i : pushbutton_images(set, button.width, kHeight, "", "ON", kGreen)) {
      i.caption = button.legend;
      b.c.images.push_back(i);
    }
    b.c.unlit.push_back({button.role, set, button.x, button.y});
    b.area(button.x, button.y, button.width, kHeight, button.action);
  }
  const std::int32_t light = b.bar(14, 5, kAmber);
  const Role lights[] = {Role::AudpLight1, Role::AudpLight2, Role::AudpLight3};
  for (int i = 0; i < 3; ++i) b.c.unlit.push_back({lights[i], light, buttons[i].x + (buttons[i].width - 14) / 2, 30});
  return b.c;
}

// The button is the whole face.
Controls toga_controls() {
  Controls c;
  c.areas.push_back({0, 0, 40, 40, Action::TogaButton});
  return c;
}

// Six text lines, each with a small area at its right end.
Controls aopt_controls(std::int32_t /*first*/) {
  ControlsBuilder b(0);
  const std::array<std::pair<Role, Action>, 6> lines = {{{Role::AoptLine1, Action::AoptFbw},
                                                         {Role::AoptLine2, Action::AoptCenterHelp},
                                                         {Role::AoptLine3, Action::AoptCallouts},
                                                         {Role::AoptLine4, Action::AoptAutotune},
                                                         {Role::AoptLine5, Action::AoptColdDark},
                                                         {Role::AoptLine6, Action::AoptResetFuelUsed}}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int y = 20 + 19 * static_cast<int>(i);
    b.c.unlit.push_back(readout(lines[i].first, 4, y, 166, 14, 20, kGreen));
    b.area(172, y, 16, 14, lines[i].second);
  }
  return b.c;
}

}  // namespace pellwick::artwork
