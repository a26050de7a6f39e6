// The artwork table's glareshield and main-panel instruments: their lights, readouts, needles
// with their dials, the pictures the simulator moves, the switches and the gear lever.
#include <array>
#include <cstdint>
#include <optional>
#include <tuple>
#include <string_view>
#include <utility>

#include "gauges/panels/artwork.h"
#include "gauges/panels/artwork_main_panel.h"

namespace pellwick::artwork {

namespace {

constexpr Rgb kRed{255, 40, 30};
constexpr Rgb kBlue{40, 170, 255};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kGrey{208, 208, 208};
constexpr Rgb kNeedleWhite{235, 235, 235};
constexpr Rgb kNeedleYellow{255, 214, 60};

// The standby altimeter: one turn per 1000 ft.
constexpr DialPoint kAltimeterTable[] = {{0, 0}, {500, 182}, {999.999999, 360}};
constexpr double kAltimeterLabels[] = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900};
constexpr Dial kAltimeterDial{kAltimeterTable, 58, kAltimeterLabels, 0.01, 20};

// The standby airspeed indicator; from 450 kt on the needle stays at its last mark.
constexpr DialPoint kAirspeedTable[] = {{0, 0},       {60, 14.8},   {100, 51.7},  {140, 79.7},
                                        {180, 108.4}, {200, 123.1}, {225, 159.3}, {250, 195.8},
                                        {300, 229.9}, {350, 258.9}, {400, 293.9}, {9999, 330.6}};
constexpr double kAirspeedLabels[] = {60, 100, 140, 180, 250, 300, 350, 400};
constexpr Dial kAirspeedDial{kAirspeedTable, 58, kAirspeedLabels, 1, 0};

// The RMI's needles: the bearing in degrees is the angle.
constexpr DialPoint kRmiTable[] = {{0, 0}, {90, 90}, {180, 180}, {270, 270}, {360, 360}};
constexpr Dial kRmiDial{kRmiTable, 24, {}, 1, 0};

// The chronometer's seconds: 10 s per 60 degrees, 59 s back at the top.
constexpr DialPoint kChronoTable[] = {{0, 0}, {10, 60}, {20, 120}, {30, 180}, {40, 240}, {50, 300}, {59, 360}};
constexpr double kChronoLabels[] = {0, 10, 20, 30, 40, 50};
constexpr Dial kChronoDial{kChronoTable, 52, kChronoLabels, 1, 1};

// One image set of `count` lamps with two legends in their colours.
std::int32_t lamp_set(ControlsBuilder& b, int width, int height, int count, std::string_view upper, Rgb upper_colour,
                      std::string_view lower, Rgb lower_colour) {
  const std::int32_t first = b.take(count);
  for (int i = 0; i < count; ++i) {
    ImageSpec image{first + i, width, height, Look::Lamp, upper, lower, i, count, lower_colour};
    image.upper_colour = upper_colour;
    b.c.images.push_back(image);
  }
  return first;
}

ElementSpec readout(Role role, int x, int y, int width, int height, int chars, Rgb colour) {
  ElementSpec e{role, 0, x, y};
  e.width = width, e.height = height, e.chars = chars, e.colour = colour;
  return e;
}

// A needle of `length` and its bright copy for the lit group (`lit` false: none), turning about
// (cx, cy) by its dial.
ElementSpec needle(ControlsBuilder& b, Role role, const Dial& dial, int cx, int cy, int width, int length, Rgb colour,
                   bool lit, std::int32_t source = 0) {
  const std::int32_t id = b.take(lit ? 2 : 1);
  ImageSpec image{id, width, length, Look::Needle};
  image.colour = colour;
  b.c.images.push_back(image);
  ElementSpec e{role, id, cx, cy};
  e.dial = &dial;
  e.sources[0] = source;
  b.c.unlit.push_back(e);
  if (lit) {
    image.id = id + 1;
    image.lit = true;
    b.c.images.push_back(image);
    e.image = id + 1;
    b.c.lit.push_back(e);
  }
  return e;
}

ElementSpec sprite(ControlsBuilder& b, Role role, Look look, int size, int cx, int cy,
                   std::array<std::int32_t, 3> sources = {}, std::array<double, 3> scales = {1, 1, 1}) {
  const std::int32_t id = b.take(1);
  b.c.images.push_back({id, size, size, look});
  ElementSpec e{role, id, cx, cy};
  e.sprite = true;
  e.sources = sources;
  e.scales = scales;
  b.c.unlit.push_back(e);
  return e;
}

Controls chro_controls(std::int32_t first) {
  ControlsBuilder b(first);
  b.area(4, 14, 38, 11, Action::ChronoButton);
  return b.c;
}

// The NAV/GPS lamp fills its small gauge, so that both legends are read.
Controls ngps_controls(std::int32_t first) {
  ControlsBuilder b(first);
  constexpr int kSize = 24;  // two lines of the names' type
  const std::int32_t light = lamp_set(b, kSize, kSize, 3, "NAV", kGreen, "GPS", kGreen);
  b.c.unlit.push_back({Role::NgpsLight, light, 0, 0});
  b.area(0, 0, kSize, kSize, Action::NgpsButton);
  return b.c;
}

Controls caut_controls(std::int32_t first) {
  ControlsBuilder b(first);
  constexpr int kWidth = 52, kHeight = 16;
  const std::int32_t warning = lamp_set(b, kWidth, kHeight, 2, "WARN", kRed, "", kRed);
  const std::int32_t caution = lamp_set(b, kWidth, kHeight, 2, "CAUT", kAmber, "", kAmber);
  b.c.unlit.push_back({Role::CautWarningLight, warning, 4, 19});
  b.c.unlit.push_back({Role::CautCautionLight, caution, 4, 37});
  b.area(4, 19, kWidth, kHeight, Action::CautMasterWarning);
  b.area(4, 37, kWidth, kHeight, Action::CautMasterCaution);
  return b.c;
}

// The standby altimeter: the hundreds in the window below the dial's centre, above the
// figures 4, 5 and 6 and between 3 and 7.
Controls salt_controls(std::int32_t first) {
  ControlsBuilder b(first);
  b.c.unlit.push_back(readout(Role::SaltAltitudeWindow, 44, 81, 52, 15, 5, kWhite));
  needle(b, Role::SaltNeedle, kAltimeterDial, 69, 75, 4, 54, kNeedleWhite, true);
  return b.c;
}

// The standby airspeed needle follows the indicated airspeed itself.
Controls sasi_controls(std::int32_t first) {
  ControlsBuilder b(first);
  needle(b, Role::SasiNeedle, kAirspeedDial, 69, 75, 4, 54, kNeedleWhite, true, 0x3D);
  return b.c;
}

// The standby attitude picture: turned by the attitude indicator's bank and moved by the pitch,
// one pixel per degree, seen through the round window of the bezel over it.
Controls sadi_controls(std::int32_t first) {
  ControlsBuilder b(first);
  // The horizon turns against the bank and moves down a pixel a degree as the nose rises (the
  // pitch variable reads below zero nose up). The picture is large enough to fill the window
  // at any bank and 20 degrees of pitch.
  sprite(b, Role::SadiAttitude, Look::AttitudeBall, kSadiBall, kSadiWindow.x, kSadiWindow.y, {0x50, 0, 0x4E},
         {-1, 1, -1});
  // The bezel covers the whole face and stands still: no variable moves it.
  sprite(b, Role::SadiBezel, Look::AttitudeBezel, 82, 41, 41);
  return b.c;
}

// The RMI: the card the simulator turns by the heading, the two needles over it, the DME readouts and
// the VOR/ADF switches in the lower corners.
Controls rmi_controls(std::int32_t first) {
  ControlsBuilder b(first);
  constexpr int kCx = 56, kCy = 60, kCard = 66;
  sprite(b, Role::RmiCard, Look::CompassCard, kCard, kCx, kCy, {0x51, 0, 0}, {-1, 1, 1});  // against the heading
  needle(b, Role::RmiLeftNeedle, kRmiDial, kCx, kCy, 3, 34, kNeedleYellow, false);
  needle(b, Role::RmiRightNeedle, kRmiDial, kCx, kCy, 2, 28, kNeedleWhite, false);
  b.c.unlit.push_back(readout(Role::RmiLeftDme, 4, 98, 26, 12, 4, kWhite));
  b.c.unlit.push_back(readout(Role::RmiRightDme, 82, 98, 26, 12, 4, kWhite));
  // Each needle's source switch: up VOR (image 0), down ADF, marked above and below it.
  constexpr int kSwitchY = 53, kSwitchW = 10, kSwitchH = 14, kMark = 20;
  const auto knob = b.switch_set(kSwitchW, kSwitchH, 2);
  for (const auto& [role, action, x] : {std::tuple{Role::RmiLeftSwitch, Action::RmiLeftSwitch, 8},
                                        std::tuple{Role::RmiRightSwitch, Action::RmiRightSwitch, 94}}) {
    b.picture(role, knob, x, kSwitchY);
    b.area(x, kSwitchY, kSwitchW, kSwitchH, action);
    // Level with the switch's ends, clear of the card's ring.
    const int mark_x = x + kSwitchW / 2 - kMark / 2;
    b.name("VOR", mark_x, kSwitchY - kNameHeight - 2, kMark);
    b.name("ADF", mark_x, kSwitchY + kSwitchH + 2, kMark);
  }
  return b.c;
}

// The gear lever; its click area reaches 40 pixels left of the gauge, over the panel beside it.
Controls glvr_controls(std::int32_t first) {
  ControlsBuilder b(first);
  b.picture(Role::GlvrLever, b.switch_set(15, 70, 2), 8, 17);
  b.area(-40, 5, 71, 83, Action::GlvrGearLever);
  return b.c;
}

// The gear lights: the nose gear's above, the main gears' below left and right.
Controls gind_controls(std::int32_t first) {
  ControlsBuilder b(first);
  // The green arrow above (image 0), UNLK below (image 1), each in a line of the names' type.
  const std::int32_t light = lamp_set(b, 28, 22, 3, "", kGreen, "UNLK", kRed);
  b.c.unlit.push_back({Role::GindLeftLight, light, 4, 42});
  b.c.unlit.push_back({Role::GindNoseLight, light, 30, 18});
  b.c.unlit.push_back({Role::GindRightLight, light, 56, 42});
  return b.c;
}

// The autobrake buttons: DECEL above and ON below, lit over the button's own name (LO, MED,
// MAX), which each lamp carries between them so that a lit lamp still names its button.
Controls abrk_controls(std::int32_t first) {
  ControlsBuilder b(first);
  const std::pair<Action, Role> buttons[] = {
      {Action::AbrkLo, Role::AbrkLoLight}, {Action::AbrkMed, Role::AbrkMedLight}, {Action::AbrkMax, Role::AbrkMaxLight}};
  // Three lines of the names' type in each; DECEL as wide as a lamp allows.
  constexpr int kWidth = 33, kHeight = 30, kTop = 18;
  int x = 3;
  for (const auto& [action, role] : buttons) {
    const std::int32_t light = lamp_set(b, kWidth, kHeight, 3, "DECEL", kGreen, "ON", kBlue);
    for (ImageSpec& image : b.c.images)
      if (image.id >= light && image.id < light + 3) image.caption = button_legend(action);
    b.c.unlit.push_back({role, light, x, kTop});
    b.area(x, kTop, kWidth, kHeight, action);
    x += kWidth + 1;
  }
  return b.c;
}

// The clock: the chronometer's dial with its readout above the centre, the time across the
// centre between the figures, the chronometer button in the lower left corner.
Controls clck_controls(std::int32_t first) {
  ControlsBuilder b(first);
  b.c.unlit.push_back(readout(Role::ClckClockWindow, 21, 62, 80, 15, 8, kAmber));
  b.c.unlit.push_back(readout(Role::ClckChronoWindow, 36, 43, 50, 15, 5, kAmber));
  needle(b, Role::ClckChronoNeedle, kChronoDial, 61, 69, 3, 48, kNeedleWhite, true);
  b.area(4, 108, 26, 16, Action::ChronoButton);
  return b.c;
}

Controls reg_controls(std::int32_t first) {
  ControlsBuilder b(first);
  ElementSpec placard = readout(Role::RegPlacard, 2, 3, 68, 14, 6, kGrey);
  placard.placard = true;
  b.c.unlit.push_back(placard);
  return b.c;
}

}  // namespace

std::optional<Controls> main_panel_controls(std::string_view gauge, std::int32_t first) {
  if (gauge == "CHRO") return chro_controls(first);
  if (gauge == "NGPS") return ngps_controls(first);
  if (gauge == "CAUT") return caut_controls(first);
  if (gauge == "SALT") return salt_controls(first);
  if (gauge == "SASI") return sasi_controls(first);
  if (gauge == "SADI") return sadi_controls(first);
  if (gauge == "RMI") return rmi_controls(first);
  if (gauge == "GLVR") return glvr_controls(first);
  if (gauge == "GIND") return gind_controls(first);
  if (gauge == "ABRK") return abrk_controls(first);
  if (gauge == "CLCK") return clck_controls(first);
  if (gauge == "REG") return reg_controls(first);
  return std::nullopt;
}

}  // namespace pellwick::artwork
