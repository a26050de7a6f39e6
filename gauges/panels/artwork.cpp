// The cockpit's artwork table.
#include "gauges/panels/artwork.h"
#include "gauges/panels/artwork_builder.h"
#include "gauges/panels/artwork_main_panel.h"
#include "gauges/panels/artwork_pedestal.h"

#include "gauges/panels/artwork_builder.h"
#include "gauges/panels/artwork_overhead.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace pellwick::artwork {

namespace {

constexpr std::uint32_t kHidden = 0x40000000u;      // this element is not drawn
constexpr std::uint32_t kHiddenTree = 0x02000000u;  // nor anything below it

// How a gauge's lit form is reached: the head's place in the chain (2: right after the
// background), the flag that hides it, whether it shows until the gauge's first callback, and
// whether it is a full-size lit copy of the face or the lit title plate heading a group.
struct Lit {
  int head = 0;  // 0: none
  std::uint32_t flag = kHiddenTree;
  bool starts_shown = false;
  bool full_size = false;
};

struct Face {
  std::string_view gauge;
  std::string_view legend;
  int width, height;
  Lit lit;
  Lit second{};  // ECAM's lit group after its lit frame
};

// Widths are the gauge table's; heights are the faces' own.
const std::array<Face, 43> kFaces = {{
    {"MPBK", "MAIN INSTRUMENT PANEL", 1152, 864, {2, kHidden, false, true}},
    {"DCTL", "EFIS CTL", 266, 84, {14}},
    {"DBRT", "DISPLAYS", 130, 82, {8}},
    {"APLT", "FCU", 330, 68, {20}},
    {"CHRO", "", 46, 26, {}},
    {"NGPS", "", 24, 24, {}},
    {"CAUT", "MASTER", 60, 56, {4}},
    {"SALT", "STBY ALT", 139, 139, {4}},
    {"SASI", "STBY ASI", 139, 139, {3}},
    {"SADI", "STBY ATT", 82, 82, {4}},
    {"RMI", "RMI", 112, 114, {10}},
    {"GLVR", "", 31, 90, {3}},
    {"GIND", "GEAR", 88, 68, {}},
    {"ABRK", "AUTO BRK", 107, 52, {}},
    {"CLCK", "CLOCK", 123, 128, {5}},
    {"REG", "", 72, 20, {}},
    {"CPBK", "CENTRE PEDESTAL", 1152, 864, {2, kHidden, true, true}},
    {"THRT", "THRUST", 375, 450, {}},
    {"ENGS", "ENG", 212, 110, {5}},
    {"RMP", "RMP", 208, 140, {}},
    {"RADN", "RADIO NAV", 131, 146, {}},
    {"AOPT", "OPTIONS", 192, 140, {}},
    {"ATCP", "ATC", 212, 80, {}},
    {"AUDP", "AUDIO CONTROL", 208, 140, {13}},
    {"TOGA", "", 40, 40, {}},
    {"OHBK", "OVERHEAD PANEL", 1152, 864, {2, kHidden, true, true}},
    {"ELEC", "ELEC", 530, 160, {13}},
    {"HYFU", "HYD  FUEL", 585, 160, {15}},
    {"AIRC", "AIR COND", 500, 160, {14}},
    {"LOVH", "LIGHTS  SIGNS  APU", 580, 210, {29}},
    {"FLTC", "FLT CTL", 172, 160, {8}},
    {"LLOH", "GPWS", 212, 160, {12, kHiddenTree, true}},
    {"RLOH", "CABIN  ENG", 212, 160, {13}},
    {"ADIR", "ADIRS", 201, 160, {7}},
    {"APBK", "AFT PEDESTAL", 1152, 864, {2, kHidden, false, true}},
    {"APED", "FLAPS  SPD BRK", 586, 300, {7}},
    {"ECAM", "ECAM CONTROL", 436, 150, {2, kHidden, true, true}, {20}},
    {"ECA2", "ECAM CONTROL", 436, 150, {19}},
    {"PUSH", "PUSHBACK", 302, 240, {}},
    {"LVNL", "", 1024, 12, {2, kHiddenTree, false, true}},
    {"MSYS", "", 10, 10, {}},
    {"MSND", "", 10, 10, {}},
    {"FMC", "FMC", 137, 76, {}},
}};

// The gauge table's order, for ids and for the order of the table.
constexpr std::array<std::string_view, 51> kOrder = {
    "MSYS", "MSND", "MPBK", "PFD",  "PFDZ", "ND",   "NDZ",  "EWD",  "EWDZ", "SD",   "SDZ",  "DCTL", "DBRT",
    "APLT", "CHRO", "NGPS", "CAUT", "SALT", "SASI", "SADI", "RMI",  "GLVR", "GIND", "ABRK", "CLCK", "REG",
    "FMC",  "CPBK", "THRT", "ENGS", "RMP",  "RADN", "AOPT", "ATCP", "AUDP", "TOGA", "OHBK", "ELEC", "HYFU",
    "AIRC", "LOVH", "FLTC", "LLOH", "RLOH", "ADIR", "APBK", "APED", "ECAM", "ECA2", "PUSH", "LVNL"};

// The pictures the simulator's panels know by number keep theirs; every other gauge's images
// are numbered from its row: the face, then its lit form.
std::int32_t face_id(std::string_view gauge, std::size_t row) {
  if (gauge == "MSYS") return 1000;
  if (gauge == "MSND") return 1010;
  if (gauge == "FMC") return 1015;
  return 2000 + static_cast<std::int32_t>(row) * 10;
}

// The click areas that move between windows, on the faces they belong to.
std::vector<AreaSpec> areas_of(std::string_view g, int w, int h) {
  constexpr int kMargin = 30;  // the pedestal and overhead backgrounds' margins and strips
  // The top strip is 411 wide from 746, 5 pixels past the 1152 face; it ends at the face's
  // edge, where no point can lie beyond anyway.
  if (g == "MPBK")
    return {{746, 0, w - 746, 53, Action::MpbkOverheadOpen},
            {849, 844, 303, 20, Action::MpbkPedestalOpen},
            {855, 789, 230, 60, Action::MpbkEcamToggle},
            {8, 365, 96, 86, Action::MpbkWindow24Toggle},
            {615, 368, 33, 33, Action::Window25Toggle}};
  if (g == "OHBK") return {{0, 0, kMargin, h, Action::OhbkClose}, {w - kMargin, 0, kMargin, h, Action::OhbkClose}};
  if (g == "CPBK")
    return {{0, 0, kMargin, h, Action::CpbkClose},
            {kMargin, 0, w - kMargin, kMargin, Action::CpbkClose},
            {kMargin, h - kMargin, w - kMargin, kMargin, Action::CpbkAftPedestal},
            {873, 591, 54, 59, Action::CpbkOffset0888}};
  if (g == "APBK")
    return {{0, 0, kMargin, h, Action::ApbkClose}, {kMargin, 0, w - kMargin, kMargin, Action::ApbkCentrePedestal}};
  if (g == "ECAM") return {{0, 0, 50, 20, Action::EcamClose}};
  if (g == "PUSH") return {{250, 197, 51, 42, Action::Window25Toggle}};
  return {};
}

// The controls' images are numbered apart from the faces, from the gauge's row.
std::int32_t controls_id(std::size_t row) { return 10000 + static_cast<std::int32_t>(row) * 100; }

// The flight control unit: four windows with a knob under each (speed, heading, altitude,
// V/S), the managed dots beside the first three windows, and the buttons between them.
Controls aplt_controls(std::int32_t first) {
  Controls c;
  constexpr int kKnob = 22;  // the knobs' diameter
  const std::int32_t knob = first, lit_knob = first + 1, dot = first + 2, bar = first + 3, lit_legend = first + 10;
  c.images.push_back(knob_images(knob, kKnob, 1).front());
  c.images.push_back(knob_images(lit_knob, kKnob, 1, true).front());
  c.images.push_back(bar_image(dot, 6, 6, kLegendWhite));
  c.images.push_back(bar_image(bar, ButtonLayout::bar_width, ButtonLayout::bar_height, kGreen));

  struct Window {
    Role role;
    int x, width, chars;
    Role dot;  // Reserved: none
    Action dec, knob, inc;
    std::int32_t help_id;
    std::uint32_t knob_flags;
    std::string_view name;  // printed between the window and its knob
  };
  constexpr int kWindowY = 19, kWindowHeight = 11, kKnobY = 41, kGroupHeight = 24;
  const Window windows[] = {
      {Role::ApltSpeedWindow, 10, 36, 4, Role::ApltSpeedDot, Action::ApltSpeedDec, Action::ApltSpeedKnob,
       Action::ApltSpeedInc, 0xAD8F, 0xA0000000u, "SPD/MACH"},
      {Role::ApltHeadingWindow, 60, 34, 3, Role::ApltHeadingDot, Action::ApltHeadingDec, Action::ApltHeadingKnob,
       Action::ApltHeadingInc, 0xAD88, 0xA0000000u, "HDG"},
      {Role::ApltAltitudeWindow, 234, 50, 5, Role::ApltAltitudeDot, Action::ApltAltitudeDec,
       Action::ApltAltitudeKnob, Action::ApltAltitudeInc, 0xAD8D, 0xA0000000u, "ALT"},
      {Role::ApltVsWindow, 294, 30, 5, Role::Reserved, Action::ApltVsDec, Action::ApltVsKnob, Action::ApltVsInc,
       0xAD8B, 0x20000000u, "V/S"},
  };
  constexpr std::uint32_t kTurn = 0xA0200000u;  // left or right, repeating while held
  for (const Window& w : windows) {
    ElementSpec readout{w.role, 0, w.x, kWindowY};
    readout.width = w.width, readout.height = kWindowHeight, readout.chars = w.chars, readout.colour = kAmber;
    c.unlit.push_back(readout);
    const int name = std::max(w.width + 4, name_width(w.name) + 2);
    c.labels.push_back({w.name, w.x + (w.width - name) / 2, kWindowY + kWindowHeight + 1, name, kNameHeight});
    if (w.dot != Role::Reserved) c.unlit.push_back({w.dot, dot, w.x + w.width + 2, kWindowY + 3});
    // The knob's group: a third of it turns down, a third up, the middle pushes and pulls.
    const int part = w.width / 3, centre = w.width - 2 * part;
    c.areas.push_back({w.x, kKnobY, w.width, kGroupHeight, {}, AreaSpec::Kind::Group, -1, 0, w.help_id});
    c.areas.push_back({0, 0, part, kGroupHeight, w.dec, AreaSpec::Kind::Area, 2, kTurn});
    c.areas.push_back({part, 0, centre, kGroupHeight, w.knob, AreaSpec::Kind::Area, 5, w.knob_flags});
    c.areas.push_back({part + centre, 0, part, kGroupHeight, w.inc, AreaSpec::Kind::Area, 1, kTurn});
    c.areas.push_back({0, 0, 0, 0, {}, AreaSpec::Kind::EndGroup});
    const int knob_x = w.x + (w.width - kKnob) / 2, knob_y = kKnobY + (kGroupHeight - kKnob) / 2;
    c.unlit.push_back({Role::FixedIcon, knob, knob_x, knob_y});
    c.lit.push_back({Role::FixedIcon, lit_knob, knob_x, knob_y});
  }

  // The buttons: two rows between the heading and altitude windows. AP1 and AP2 share a
  // group; SPD/MACH stands alone.
  using B = ButtonLayout;
  struct Button {
    Action action;
    int x, y, width;
    Role light;  // Reserved: none
    int group;   // buttons of one group share it; 0: none
    std::int32_t help_id;
  };
  constexpr int kRow1 = 16, kRow2 = 39;
  const Button buttons[] = {
      {Action::ApltLoc, 106, kRow1, 24, Role::ApltLocLight, 1, 0xAD85},
      {Action::ApltAp1, 132, kRow1, 22, Role::ApltAp1Light, 2, 0xAB0E},
      {Action::ApltAp2, 156, kRow1, 22, Role::ApltAp2Light, 2, 0xAB0E},
      {Action::ApltExped, 180, kRow1, 35, Role::ApltExpedLight, 3, 0xAD8C},
      {Action::ApltSpdMach, 106, kRow2, 52, Role::Reserved, 0, 0},
      {Action::ApltAthr, 160, kRow2, 32, Role::ApltAthrLight, 4, 0xAD91},
      {Action::ApltAppr, 194, kRow2, 29, Role::ApltApprLight, 5, 0xAD83},
  };
  std::int32_t legend_id = lit_legend;
  for (std::size_t i = 0; i < std::size(buttons); ++i) {
    const Button& b = buttons[i];
    const bool opens = b.group != 0 && (i == 0 || buttons[i - 1].group != b.group);
    const bool closes = b.group != 0 && (i + 1 == std::size(buttons) || buttons[i + 1].group != b.group);
    if (opens) {
      int right = b.x + b.width;
      for (std::size_t j = i + 1; j < std::size(buttons) && buttons[j].group == b.group; ++j)
        right = buttons[j].x + buttons[j].width;
      c.areas.push_back({b.x, b.y, right - b.x, B::height, {}, AreaSpec::Kind::Group, -1, 0, b.help_id});
    }
    // Inside a group the area lies relative to the group's first button.
    int gx = 0;
    if (b.group != 0)
      for (std::size_t j = 0; j <= i; ++j)
        if (buttons[j].group == b.group) {
          gx = buttons[j].x;
          break;
        }
    const int ax = b.group != 0 ? b.x - gx : b.x, ay = b.group != 0 ? 0 : b.y;
    c.areas.push_back({ax, ay, b.width, B::height, b.action});
    if (closes) c.areas.push_back({0, 0, 0, 0, {}, AreaSpec::Kind::EndGroup});
    if (b.light != Role::Reserved) c.unlit.push_back({b.light, bar, b.x + B::bar_x(b.width), b.y + B::bar_y});
    // The legend's lit copy, over the printed one.
    c.images.push_back({legend_id, b.width - 2, B::legend_height, Look::ButtonLegend, button_legend(b.action)});
    c.lit.push_back({Role::Picture, legend_id, b.x + 1, b.y + 1});
    ++legend_id;
  }
  return c;
}

constexpr std::uint32_t kTurn = 0xA0200000u;  // left or right, repeating while held
constexpr std::int32_t kUpArrow = 1, kDownArrow = 2;

// The EFIS control panel: the baro window over its knob and the map option buttons in the top
// row, FD and LS right of them with the two VOR/ADF selectors below; the baro unit selector,
// the ND mode and range knobs in the bottom row, each with its positions' marks.
Controls dctl_controls(std::int32_t first) {
  ControlsBuilder b(first);
  const std::int32_t bar = b.bar(ButtonLayout::bar_width, ButtonLayout::bar_height, kGreen);
  ElementSpec window{Role::DctlBaroWindow, 0, 6, 20};
  window.width = 46, window.height = 12, window.chars = 5, window.colour = kAmber;
  b.c.unlit.push_back(window);
  struct Option {
    Action action;
    Role bar;
    int x;
  };
  constexpr int kTop = 18;
  // The option buttons are wide enough for VOR.D in the buttons' type; FD and LS need less.
  constexpr int kOption = 33, kShort = 20;
  for (const Option o : {Option{Action::DctlWpt, Role::DctlWptBar, 58}, {Action::DctlVord, Role::DctlVordBar, 92},
                         {Action::DctlNdb, Role::DctlNdbBar, 126}, {Action::DctlArpt, Role::DctlArptBar, 160}})
    b.button(o.action, o.x, kTop, kOption, o.bar, bar);
  // The knobs: a turn to the left or right, repeating while held; their marks around them. The
  // mode knob has the four positions it can reach (no PLAN).
  constexpr int kKnobY = 56, kKnob = 14;
  static constexpr double kModeAngles[] = {-135, -80, -15, 60};  // spread for their marks to stand apart
  constexpr int kModeX = 118, kRangeX = 182;
  b.picture(Role::DctlModeKnob, b.knob_set(kKnob, 4, kModeAngles), kModeX, kKnobY);
  b.area(kModeX - 2, kKnobY - 2, kKnob + 4, kKnob + 4, Action::DctlModeKnob, 5, kTurn);
  b.knob_marks(kModeX, kKnobY, kKnob, {"LS", "VOR", "NAV", "ARC"}, kModeAngles);
  b.picture(Role::DctlRangeKnob, b.knob_set(kKnob, 6), kRangeX, kKnobY);
  b.area(kRangeX - 2, kKnobY - 2, kKnob + 4, kKnob + 4, Action::DctlRangeKnob, 5, kTurn);
  b.knob_marks(kRangeX, kKnobY, kKnob, {"10", "20", "40", "80", "160", "320"});
  // The VOR/ADF selectors below FD and LS: the lever rises with the value (0 ADF at the
  // bottom, 1 off, 2 VOR at the top); the upper half steps up, the lower half down. Their
  // marks stand between them, their numbers below them.
  constexpr int kLeverW = 10, kLeverH = 20, kLeverY = 30, kSource1 = 219, kSource2 = 251;
  const auto selector = b.switch_set(kLeverW, kLeverH, 3, true);
  struct Source {
    Role role;
    Action dec, inc;
    int x;
    std::string_view number;
  };
  for (const Source s : {Source{Role::DctlSource1, Action::DctlSource1Dec, Action::DctlSource1Inc, kSource1, "1"},
                         {Role::DctlSource2, Action::DctlSource2Dec, Action::DctlSource2Inc, kSource2, "2"}}) {
    b.picture(s.role, selector, s.x, kLeverY);
    b.area(s.x - 1, kLeverY, kLeverW + 2, kLeverH / 2, s.inc, kUpArrow);
    b.area(s.x - 1, kLeverY + kLeverH / 2, kLeverW + 2, kLeverH / 2, s.dec, kDownArrow);
    b.name(s.number, s.x - 2, kLeverY + kLeverH + 1, kLeverW + 4);
  }
  constexpr int kBetween = kSource1 + kLeverW + 1, kBetweenWidth = kSource2 - 1 - kBetween;
  b.name("VOR", kBetween, kLeverY - 1, kBetweenWidth);
  b.name("ADF", kBetween, kLeverY + kLeverH - kNameHeight + 1, kBetweenWidth);
  // The baro unit selector beside the baro knob: its left part inches, its right part
  // hectopascals; the pointer turns up to "inHg" above it or down to "hPa" below it.
  static constexpr double kUnitAngles[] = {0, 180};
  constexpr int kUnitX = 62;
  b.picture(Role::DctlBaroUnit, b.knob_set(kKnob, 2, kUnitAngles), kUnitX, kKnobY);
  b.area(kUnitX - 2, kKnobY, 9, kKnob, Action::DctlBaroInhg);
  b.area(kUnitX + 7, kKnobY, 9, kKnob, Action::DctlBaroHpa);
  b.knob_marks(kUnitX, kKnobY, kKnob, {"inHg", "hPa"}, kUnitAngles);
  b.button(Action::DctlFd, 221, 3, kShort, Role::DctlFdBar, bar);
  b.button(Action::DctlLs, 243, 3, kShort, Role::DctlLsBar, bar);
  // The baro knob under the window: its left third turns down, its right third up (repeating),
  // its centre is the STD push, printed below it.
  constexpr int kBaroY = kKnobY - 9;
  b.printed_knob(14, kBaroY, 16);
  b.c.areas.push_back({4, kBaroY - 2, 36, 20, {}, AreaSpec::Kind::Group, -1});
  b.area(0, 0, 12, 20, Action::DctlBaroDec, kDownArrow, 0x20200000u);
  b.area(12, 0, 12, 20, Action::DctlBaroStd);
  b.area(24, 0, 12, 20, Action::DctlBaroInc, kUpArrow, 0x20200000u);
  b.c.areas.push_back({0, 0, 0, 0, {}, AreaSpec::Kind::EndGroup});
  b.name("PUSH STD", 2, kBaroY + 20, 50);
  b.name("QNH", 4, 34, 50);
  return b.c;
}

// The display brightness panel: the PFD, ND and ECAM knobs (fixed pictures), each named below
// by the displays it dims, and the selector in the top row, the GPWS pushbutton below.
Controls dbrt_controls(std::int32_t first) {
  ControlsBuilder b(first);
  constexpr int kKnob = 18, kTop = 18;
  const auto knob = b.knob_set(kKnob, 1);
  const std::pair<Action, std::string_view> knobs[] = {
      {Action::DbrtPfdBrightness, "PFD"}, {Action::DbrtNdBrightness, "ND"}, {Action::DbrtEcamBrightness, "ECAM"}};
  for (int i = 0; i < 3; ++i) {
    const int x = 8 + 28 * i;
    b.picture(Role::FixedIcon, knob, x, kTop);
    b.area(x - 2, kTop - 2, kKnob + 4, kKnob + 4, knobs[i].first, 5, kTurn);
    b.name_below(knobs[i].second, x, kTop + 2, kKnob, kKnob, 5);
  }
  // The selector: its positions numbered left of it where its lever's tip stands, a line of
  // the names' type apart, its name below it.
  constexpr int kSelX = 104, kSelY = 17, kSelW = 14, kSelH = 28;
  b.picture(Role::DbrtSelector, b.switch_set(kSelW, kSelH, 3), kSelX, kSelY);
  b.area(kSelX - 4, kSelY, 11, kSelH, Action::DbrtSelectorDec, kDownArrow);
  b.area(kSelX + 7, kSelY, 11, kSelH, Action::DbrtSelectorInc, kUpArrow);
  constexpr std::string_view kPositions[] = {"1", "2", "3"};
  for (int i = 0; i < 3; ++i) {
    const double tip = kSelY + kSelH * (0.15 + 0.35 * i);  // where the lever's tip stands
    b.name(kPositions[i], kSelX - 13, static_cast<int>(std::lround(tip)) - kNameHeight / 2, 8);
  }
  b.name("SEL", kSelX - 4, kSelY + kSelH + 1, 22);
  const std::int32_t gpws = b.take(4);
  for (const ImageSpec& i : pushbutton_images(gpws, 40, 26, "G/S", "GPWS", kAmber)) b.c.images.push_back(i);
  b.c.unlit.push_back({Role::DbrtGpwsLight, gpws, 36, 52});
  b.area(36, 52, 40, 26, Action::DbrtGpws);
  return b.c;
}

// The aft pedestal: the parking brake handle and the rudder trim knob with its readout on the
// left, the speed brake lever with its five zones in the middle, the flap lever on the right.
Controls aped_controls(std::int32_t first) {
  ControlsBuilder b(first);
  b.picture(Role::ApedParkingBrake, b.switch_set(40, 60, 2), 50, 40);
  b.area(50, 40, 40, 60, Action::ApedParkingBrake);
  // The handle down is the brake set.
  b.name_above("PARK BRK", 50, 40, 40);
  b.name("OFF", 92, 44, 24);
  b.name("ON", 92, 88, 24);
  // The trim knob's pictures: centred, turned left while held left, turned right.
  static constexpr double kTrimKnobAngles[] = {0, -45, 45};
  b.picture(Role::ApedRudderTrimKnob, b.knob_set(40, 3, kTrimKnobAngles), 50, 160);
  b.name_above("RUD TRIM", 50, 151, 40);
  b.name("L", 34, 160, 14);
  b.name("R", 92, 160, 14);
  b.area(50, 160, 40, 40, Action::ApedRudderTrim, 5, 0xA02A0000u);
  ElementSpec window{Role::ApedRudderTrimWindow, 0, 35, 210};
  window.width = 70, window.height = 16, window.chars = 6, window.colour = kAmber;
  b.c.unlit.push_back(window);
  // The speed brake's images: 0 retracted, 1 armed, 2 to 4 deployed. The zones run ARM, RET, 1,
  // 2, FULL from the top, so the armed lever is drawn at the top and the retracted one second.
  const auto speed_brake = b.switch_set(40, 200, 5);
  for (ImageSpec& i : b.c.images)
    for (const std::int32_t set : {speed_brake.first, speed_brake.second})
      if (i.id == set || i.id == set + 1) i.index = i.id == set ? 1 : 0;
  b.picture(Role::ApedSpeedBrake, speed_brake, 270, 40);
  b.name_above("SPEED BRAKE", 250, 40, 80);
  struct Zone {
    Action action;
    std::string_view tooltip;
  };
  const Zone zones[] = {{Action::ApedSpeedBrakeArm, "Arm Spoilers"},
                        {Action::ApedSpeedBrakeRet, "Retract Spoilers"},
                        {Action::ApedSpeedBrakeHalf, "Spoilers 1"},
                        {Action::ApedSpeedBrake3, "Spoilers 2"},
                        {Action::ApedSpeedBrakeFull, "Spoiiler Full"}};
  // Each zone's mark right of it.
  constexpr std::string_view kZoneMarks[] = {"ARM", "RET", "1", "2", "FULL"};
  for (int i = 0; i < 5; ++i) {
    b.name(kZoneMarks[i], 332, 40 + 40 * i + 16, 28);
    b.c.areas.push_back({250, 40 + 40 * i, 80, 40, {}, AreaSpec::Kind::Group, -1, 0, 0, zones[i].tooltip});
    b.area(0, 0, 80, 40, zones[i].action);
    b.c.areas.push_back({0, 0, 0, 0, {}, AreaSpec::Kind::EndGroup});
  }
  b.picture(Role::ApedFlapLever, b.switch_set(40, 200, 5), 450, 40);
  b.name_above("FLAPS", 430, 40, 80);
  // The detents' marks beside the lever's tip at each of its five pictures.
  constexpr std::string_view kDetents[] = {"0", "1", "2", "3", "FULL"};
  for (int i = 0; i < 5; ++i) b.name(kDetents[i], 512, 40 + 200 * (15 + 70 * i / 4) / 100 - kNameHeight / 2, 28);
  b.area(430, 40, 80, 100, Action::ApedFlapUp, kUpArrow);
  b.area(430, 140, 80, 100, Action::ApedFlapDown, kDownArrow);
  return b.c;
}

// The ECAM control panel (and its copy without the close area): the brightness knobs on the
// left, the ATT and AIR selectors beside them, the page buttons in two rows, the EIS and ECAM
// selectors on the right.
Controls ecam_controls(std::int32_t first) {
  ControlsBuilder b(first);
  const auto brightness = b.knob_set(28, 14);
  b.picture(Role::EcamEwdKnob, brightness, 12, 32);
  b.area(10, 30, 32, 32, Action::EcamEwdBrightness, 5, kTurn);
  b.name_below("UPPER", 12, 32, 28, 28);
  b.picture(Role::EcamSdKnob, brightness, 12, 96);
  b.area(10, 94, 32, 32, Action::EcamSdBrightness, 5, kTurn);
  b.name_below("LOWER", 12, 96, 28, 28);
  const auto selector = b.knob_set(24, 3);
  struct Knob {
    Role role;
    Action action;
    int x, y;
    std::string_view name;
  };
  for (const Knob k : {Knob{Role::EcamAttKnob, Action::EcamAttKnob, 78, 34, "ATT HDG"},
                       {Role::EcamAirKnob, Action::EcamAirKnob, 78, 98, "AIR DATA"},
                       {Role::EcamEisKnob, Action::EcamEisKnob, 388, 34, "EIS DMC"},
                       {Role::EcamEcamKnob, Action::EcamEcamKnob, 388, 98, "ECAM/ND"}}) {
    b.picture(k.role, selector, k.x, k.y);
    b.area(k.x - 2, k.y - 2, 28, 28, k.action, 5, kTurn);
    b.name_below(k.name, k.x, k.y, 24, 24, 12);
    // The three positions: the captain's side turned left, normal up, the first officer's right.
    b.knob_marks(k.x, k.y, 24, {"CPT", "NORM", "F/O"});
  }
  const std::int32_t bar = b.bar(ButtonLayout::bar_width, ButtonLayout::bar_height, kGreen);
  struct Page {
    Action action;
    Role bar;
  };
  const Page pages[] = {
      {Action::EcamPageEngine, Role::EcamPageEngineBar}, {Action::EcamPageBleed, Role::EcamPageBleedBar},
      {Action::EcamPagePress, Role::EcamPagePressBar},   {Action::EcamPageElec, Role::EcamPageElecBar},
      {Action::EcamPageHyd, Role::EcamPageHydBar},       {Action::EcamPageFuel, Role::EcamPageFuelBar},
      {Action::EcamPageApu, Role::EcamPageApuBar},       {Action::EcamPageCond, Role::EcamPageCondBar},
      {Action::EcamPageDoor, Role::EcamPageDoorBar},     {Action::EcamPageWheel, Role::EcamPageWheelBar},
      {Action::EcamPageFctl, Role::EcamPageFctlBar}};
  for (int i = 0; i < 11; ++i) {
    const bool upper = i < 6;
    // The lower row's five a little wider, for WHEEL in the buttons' type.
    const int x = upper ? 128 + 38 * i : 128 + 40 * (i - 6), y = upper ? 36 : 104;
    b.button(pages[i].action, x, y, upper ? 36 : 38, pages[i].bar, bar);
  }
  return b.c;
}

// The pushback panel: the four commands as a cross, the two event buttons above its arms.
Controls push_controls() {
  Controls c;
  const std::pair<Action, std::array<int, 2>> buttons[] = {
      {Action::PushCmd0, {121, 40}},  {Action::PushCmd1, {30, 95}},       {Action::PushCmd2, {212, 95}},
      {Action::PushCmd3, {121, 150}}, {Action::PushEvent10355, {30, 30}}, {Action::PushEvent10357, {212, 30}}};
  for (const auto& [action, at] : buttons)
    c.areas.push_back({at[0], at[1], 60, 30, action});
  return c;
}

Controls controls_of(std::string_view gauge, std::size_t row) {
  if (gauge == "APLT") return aplt_controls(controls_id(row));
  if (gauge == "DCTL") return dctl_controls(controls_id(row));
  if (gauge == "DBRT") return dbrt_controls(controls_id(row));
  if (gauge == "APED") return aped_controls(controls_id(row));
  if (gauge == "ECAM" || gauge == "ECA2") return ecam_controls(controls_id(row));
  if (gauge == "PUSH") return push_controls();
  // The glareshield and main-panel instruments.
  if (std::optional<Controls> c = main_panel_controls(gauge, controls_id(row))) return *std::move(c);
  // The pedestal.
  if (gauge == "THRT") return thrt_controls(controls_id(row));
  if (gauge == "ENGS") return engs_controls(controls_id(row));
  if (gauge == "RMP") return rmp_controls(controls_id(row));
  if (gauge == "RADN") return radn_controls(controls_id(row));
  if (gauge == "ATCP") return atcp_controls(controls_id(row));
  if (gauge == "AUDP") return audp_controls(controls_id(row));
  if (gauge == "TOGA") return toga_controls();
  if (gauge == "AOPT") return aopt_controls(controls_id(row));
  // The overhead panels: ELEC, HYFU, AIRC, LOVH, FLTC, LLOH, RLOH, ADIR.
  if (auto overhead = overhead_controls(gauge, controls_id(row))) return *std::move(overhead);
  return {};
}

GaugeArt face_art(const Face& f, std::size_t row) {
  GaugeArt art;
  art.gauge = f.gauge;
  art.width = f.width;
  art.height = f.height;
  const std::int32_t id = face_id(f.gauge, row);
  const Look look = f.gauge == "MSYS" || f.gauge == "MSND" ? Look::Invisible
                    : f.gauge == "FMC"                     ? Look::FmcPlaceholder
                                                           : Look::Background;
  art.images.push_back({id, f.width, f.height, look, f.legend});
  art.chain.push_back({Role::Picture, id, 0, 0, 0});
  art.areas = areas_of(f.gauge, f.width, f.height);
  Controls controls = controls_of(f.gauge, row);
  // A lit frame right after the background (ECAM's) comes before the controls it lights.
  const bool frame_first = f.second.head > 0;
  if (!frame_first) art.chain.insert(art.chain.end(), controls.unlit.begin(), controls.unlit.end());
  art.areas.insert(art.areas.end(), controls.areas.begin(), controls.areas.end());
  art.images.insert(art.images.end(), controls.images.begin(), controls.images.end());
  art.labels = controls.labels;

  // ECAM's close area holds the top-left corner: its plate starts right of it.
  if (f.gauge == "ECAM") art.plate_left = 54;
  const Plate plate = title_plate(art);
  // The lit form: a full-size copy of the face, or the lit title plate heading the group.
  auto add_lit = [&](const Lit& lit, std::int32_t lit_id) {
    // The head's place is fixed: the controls before it must leave it free.
    if (static_cast<int>(art.chain.size()) > lit.head - 1)
      throw std::logic_error(std::string(f.gauge) + ": the lit group's head is taken by a control");
    while (static_cast<int>(art.chain.size()) < lit.head - 1) art.chain.push_back({Role::Reserved, 0, 0, 0, kHidden});
    const std::uint32_t flags = lit.starts_shown ? 0 : lit.flag;
    if (lit.full_size) {
      art.images.push_back({lit_id, f.width, f.height, Look::LitBackground, f.legend});
      art.chain.push_back({Role::Picture, lit_id, 0, 0, flags});
    } else {
      art.images.push_back({lit_id, plate.width, plate.height, Look::LitPlate, f.legend});
      art.chain.push_back({Role::Picture, lit_id, plate.x, plate.y, flags});
    }
    art.lit_probe = {plate.lamp_x, plate.lamp_y};
  };
  if (f.lit.head > 0) {
    add_lit(f.lit, id + 1);
    if (!frame_first) art.chain.insert(art.chain.end(), controls.lit.begin(), controls.lit.end());
  }
  if (frame_first) {
    art.chain.insert(art.chain.end(), controls.unlit.begin(), controls.unlit.end());
    add_lit(f.second, id + 2);
    art.chain.insert(art.chain.end(), controls.lit.begin(), controls.lit.end());
  }
  // TOGA and PUSH show their lit form through an icon of one image.
  if (f.gauge == "TOGA" || f.gauge == "PUSH") {
    art.images.push_back({id + 1, plate.width, plate.height, Look::LitIcon, f.legend});
    art.chain.push_back({Role::OverlayIcon, id + 1, plate.x, plate.y, 0});
    art.lit_probe = {plate.lamp_x, plate.lamp_y};
  }
  return art;
}

// The displays: black faces the display gauges draw into, and the click that zooms them.
struct DisplayFace {
  std::string_view gauge;
  std::int32_t id;
  int width, height;
  Action action;
};
constexpr std::array<DisplayFace, 8> kDisplays = {{
    {"PFD", 1020, 181, 178, Action::PfdZoom},
    {"PFDZ", 0, 181, 178, Action::PfdZoom},
    {"ND", 1030, 178, 177, Action::NdZoom},
    {"NDZ", 0, 178, 177, Action::NdZoom},
    {"EWD", 1050, 149, 147, Action::EwdZoom},
    {"EWDZ", 1040, 157, 157, Action::EwdzClose},
    {"SD", 0, 149, 147, Action::SdZoom},
    {"SDZ", 0, 149, 147, Action::SdzClose},
}};

std::vector<GaugeArt> make_table() {
  std::vector<GaugeArt> table;
  for (std::size_t row = 0; row < kOrder.size(); ++row) {
    const std::string_view g = kOrder[row];
    for (const Face& f : kFaces)
      if (f.gauge == g) table.push_back(face_art(f, row));
    for (const DisplayFace& d : kDisplays) {
      if (d.gauge != g) continue;
      GaugeArt art;
      art.gauge = d.gauge;
      art.width = d.width;
      art.height = d.height;
      if (d.id != 0) art.images.push_back({d.id, d.width, d.height, Look::Display, {}});
      art.areas.push_back({0, 0, d.width, d.height, d.action});
      table.push_back(std::move(art));
    }
  }
  return table;
}

}  // namespace

double position_angle(int index, int count, std::span<const double> angles) {
  if (index >= 0 && static_cast<std::size_t>(index) < angles.size()) return angles[index];
  if (count <= 1) return 0;
  const double spread = std::min(270.0, 60.0 * (count - 1));
  return -spread / 2 + spread * index / (count - 1);
}

int name_width(std::string_view text) {
  // The printed face's advances in thousandths of its em (Arial bold and the faces made to its
  // measure): the capitals, the figures, and the few other characters the panels print.
  static constexpr std::array<std::int16_t, 26> kCapitals = {722, 722, 722, 722, 667, 611, 778, 722, 278,
                                                             556, 722, 611, 833, 722, 778, 667, 778, 722,
                                                             667, 611, 722, 667, 944, 667, 667, 611};
  int thousandths = 0;
  for (const char c : text) {
    if (c >= 'A' && c <= 'Z') thousandths += kCapitals[static_cast<std::size_t>(c - 'A')];
    else if (c >= '0' && c <= '9') thousandths += 556;
    else if (c == '-' || c == '(' || c == ')') thousandths += 333;
    else if (c == 'n' || c == 'g' || c == 'h') thousandths += 611;
    else if (c == 'a') thousandths += 556;
    else if (c == 'm' || c == 'w') thousandths += 889;
    else if (c >= 'a' && c <= 'z') thousandths += 611;  // none wider than m and w
    else thousandths += 278;  // a space, "/", "."
  }
  return (thousandths * kNameHeight + 999) / 1000;
}

Plate title_plate(const GaugeArt& gauge) { return title_plate(gauge.width, gauge.height, gauge.plate_left); }

Plate title_plate(int gauge_width, int gauge_height, int left) {
  Plate p;
  p.x = left + std::min(4, gauge_width / 8);
  p.y = std::min(3, gauge_height / 8);
  p.width = std::clamp(gauge_width - p.x - std::min(4, gauge_width / 8), 1, 140);
  // Four pixels above the legend's type: the names' type.
  p.height = std::clamp(gauge_height - 2 * p.y, 1, kNameHeight + 4);
  p.lamp_x = p.x + std::min(6, p.width / 2);
  p.lamp_y = p.y + p.height / 2;
  return p;
}

namespace {
std::vector<ImageSpec> image_set(std::int32_t first, int width, int height, Look look, int count) {
  std::vector<ImageSpec> set;
  for (int i = 0; i < count; ++i) {
    ImageSpec image;
    image.id = first + i;
    image.width = width;
    image.height = height;
    image.look = look;
    image.index = i;
    image.count = count;
    set.push_back(image);
  }
  return set;
}
}  // namespace

std::vector<ImageSpec> pushbutton_images(std::int32_t first, int width, int height, std::string_view upper,
                                         std::string_view lower, Rgb lower_colour) {
  std::vector<ImageSpec> set = image_set(first, width, height, Look::PushButton, 4);
  for (ImageSpec& i : set) i.legend = upper, i.lower = lower, i.colour = lower_colour;
  return set;
}

std::vector<ImageSpec> knob_images(std::int32_t first, int diameter, int positions, bool lit,
                                   std::span<const double> angles) {
  std::vector<ImageSpec> set = image_set(first, diameter, diameter, Look::Knob, positions);
  for (ImageSpec& i : set) i.lit = lit, i.angles = angles;
  return set;
}

std::vector<ImageSpec> switch_images(std::int32_t first, int width, int height, int positions, bool lit,
                                     bool rising) {
  std::vector<ImageSpec> set = image_set(first, width, height, Look::Switch, positions);
  for (ImageSpec& i : set) i.lit = lit, i.rising = rising;
  return set;
}

ImageSpec bar_image(std::int32_t id, int width, int height, Rgb colour) {
  ImageSpec image = image_set(id, width, height, Look::Bar, 1).front();
  image.colour = colour;
  return image;
}

ImageSpec annunciator_image(std::int32_t id, int width, int height, std::string_view legend, Rgb colour) {
  ImageSpec image = image_set(id, width, height, Look::Annunciator, 1).front();
  image.legend = legend;
  image.colour = colour;
  return image;
}

std::string_view button_legend(Action a) {
  switch (a) {
    case Action::ApltAp1: return "AP1";
    case Action::ApltAp2: return "AP2";
    case Action::ApltAthr: return "A/THR";
    case Action::ApltLoc: return "LOC";
    case Action::ApltAppr: return "APPR";
    case Action::ApltExped: return "EXPED";
    case Action::ApltSpdMach: return "SPD MACH";
    case Action::DctlWpt: return "WPT";
    case Action::DctlVord: return "VOR.D";
    case Action::DctlNdb: return "NDB";
    case Action::DctlArpt: return "ARPT";
    case Action::DctlFd: return "FD";
    case Action::DctlLs: return "LS";
    case Action::EcamPageEngine: return "ENG";
    case Action::EcamPageBleed: return "BLEED";
    case Action::EcamPagePress: return "PRESS";
    case Action::EcamPageElec: return "ELEC";
    case Action::EcamPageHyd: return "HYD";
    case Action::EcamPageFuel: return "FUEL";
    case Action::EcamPageApu: return "APU";
    case Action::EcamPageCond: return "COND";
    case Action::EcamPageDoor: return "DOOR";
    case Action::EcamPageWheel: return "WHEEL";
    case Action::EcamPageFctl: return "F/CTL";
    case Action::PushCmd0: return "STRAIGHT";
    case Action::PushCmd1: return "LEFT";
    case Action::PushCmd2: return "RIGHT";
    case Action::PushCmd3: return "STOP";
    // The upper left button shows or hides the ground power unit; what the upper right one
    // does is the simulator's own.
    case Action::PushEvent10355: return "GPU";
    case Action::PushEvent10357: return "AUX";
    // The glareshield and main-panel instruments.
    case Action::ChronoButton: return "CHR";
    case Action::AbrkLo: return "LO";
    case Action::AbrkMed: return "MED";
    case Action::AbrkMax: return "MAX";
    // The pedestal.
    case Action::RmpMode1: return "VHF1";
    case Action::RmpMode2: return "VHF2";
    // The overhead panels' call buttons.
    case Action::LlohCallDingdong: return "CAB CALL";
    case Action::LlohCallGround: return "MECH CALL";
    default: return {};
  }
}

std::vector<PlacedArea> placed_areas(const GaugeArt& art) {
  std::vector<PlacedArea> placed;
  std::vector<std::pair<int, int>> origins{{0, 0}};
  for (const AreaSpec& a : art.areas) {
    if (a.kind == AreaSpec::Kind::EndGroup) {
      if (origins.size() > 1) origins.pop_back();
      continue;
    }
    const int x = origins.back().first + a.x, y = origins.back().second + a.y;
    if (a.kind == AreaSpec::Kind::Group) {
      origins.emplace_back(x, y);
    } else {
      placed.push_back({&a, x, y, origins.size() > 1});
    }
  }
  return placed;
}

const std::vector<GaugeArt>& gauges() {
  static const std::vector<GaugeArt> table = make_table();
  return table;
}

const GaugeArt* find(std::string_view gauge) {
  for (const GaugeArt& a : gauges())
    if (a.gauge == gauge) return &a;
  return nullptr;
}

std::vector<ImageSpec> all_images() {
  std::vector<ImageSpec> out;
  std::set<std::int32_t> seen;
  for (const GaugeArt& a : gauges())
    for (const ImageSpec& i : a.images)
      if (seen.insert(i.id).second) out.push_back(i);
  return out;
}

}  // namespace pellwick::artwork
