// The overhead panels' control tables: where each pushbutton light, guard, switch, knob and
// readout sits on its face, its images with their printed legends, and its click areas.
#include "gauges/panels/artwork_overhead.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <tuple>
#include <vector>

namespace pellwick::artwork {

namespace {

constexpr std::uint32_t kLeftOrRight = 0xA0000000u;   // left or right click
constexpr std::uint32_t kTurnHeld = 0xA0200000u;      // left or right, repeating while held
constexpr std::int32_t kUp = 1, kDown = 2;            // the arrow cursors

constexpr int kButtonW = 36, kButtonH = 26;  // a pushbutton light: FAULT and ALTN in the names' type
constexpr int kWideW = 46;                   // one whose lower legend is longer (OVRD, ALIGN)
constexpr int kLeverW = 16, kLeverH = 30;    // a toggle switch
constexpr int kKnob = 26;
constexpr int kDitchingW = 50;               // the DITCHING guard, wide enough for its legend

constexpr Rgb kWhite = kLegendWhite;
constexpr Rgb kBlue{80, 190, 255};  // the ON legends

struct Overhead : ControlsBuilder {
  using ControlsBuilder::ControlsBuilder;

  // A pushbutton light of four images (two where `two` is set: dark and its lower legend).
  std::int32_t lights(std::string_view upper, std::string_view lower, Rgb colour, bool two = false,
                      int width = kButtonW) {
    std::vector<ImageSpec> set = pushbutton_images(next, width, kButtonH, upper, lower, colour);
    if (two) set.resize(2);
    for (ImageSpec& i : set) {
      i.count = static_cast<int>(set.size());
      c.images.push_back(i);
    }
    return take(static_cast<int>(set.size()));
  }
  // A button under a guard: 2 images (guard down, lifted) or 4 (and the lower legend lit).
  std::int32_t guarded(std::string_view upper, std::string_view lower, int count, int width = kButtonW) {
    for (int i = 0; i < count; ++i) {
      ImageSpec image{next + i, width, kButtonH, Look::GuardedSwitch, upper, lower, i, count, kBlue};
      c.images.push_back(image);
    }
    return take(count);
  }
  std::int32_t legend(std::string_view text, Rgb colour, int width = kButtonW, int height = kNameHeight + 4) {
    const std::int32_t id = take(1);
    c.images.push_back(annunciator_image(id, width, height, text, colour));
    return id;
  }
  // A light or guard: its element and one click area over it.
  void button(Role role, std::int32_t images, int x, int y, Action action, std::uint32_t flags = 0x20000000u,
              int width = kButtonW) {
    c.unlit.push_back({role, images, x, y});
    area(x, y, width, kButtonH, action, 5, flags);
  }
  // The same with its name printed above it.
  void named(std::string_view name, Role role, std::int32_t images, int x, int y, Action action,
             std::uint32_t flags = 0x20000000u, int width = kButtonW) {
    button(role, images, x, y, action, flags, width);
    name_above(name, x, y, width);
  }
  // A panel's pushbuttons of the standard size, each named above it.
  struct Named {
    std::string_view name;
    Role role;
    std::int32_t images;
    int x, y;
    Action action;
  };
  void named(std::initializer_list<Named> buttons) {
    for (const Named& n : buttons) named(n.name, n.role, n.images, n.x, n.y, n.action);
  }
  // A lever's name below it (on two lines, split at its first space, when it is too long for
  // one) and its positions' marks to its right, top to bottom.
  void lever_marks(std::string_view name, int x, int y, std::initializer_list<std::string_view> marks) {
    constexpr int kReach = 10, kWidth = kLeverW + 2 * kReach;
    const auto space = name.find(' ');
    if (name.empty()) {
      // Named elsewhere.
    } else if (name_width(name) <= kWidth || space == std::string_view::npos) {
      name_below(name, x, y, kLeverW, kLeverH, kReach);
    } else {
      name_below(name.substr(0, space), x, y, kLeverW, kLeverH, kReach);
      name_below(name.substr(space + 1), x, y + kNameHeight, kLeverW, kLeverH, kReach);
    }
    const int count = static_cast<int>(marks.size());
    int i = 0;
    for (const std::string_view mark : marks) {
      const int row = count == 1 ? 0 : (kLeverH - kNameHeight) * i++ / (count - 1);
      if (!mark.empty()) this->name(mark, x + kLeverW + 1, y + row, name_width(mark) + 1);
    }
  }
  // A lever whose upper half steps one way and lower half the other.
  void lever(Role role, std::pair<std::int32_t, std::int32_t> set, int x, int y, Action upper, Action lower) {
    picture(role, set, x, y);
    area(x - 2, y, kLeverW + 4, kLeverH / 2, upper, kUp);
    area(x - 2, y + kLeverH / 2, kLeverW + 4, kLeverH - kLeverH / 2, lower, kDown);
  }
  // A two-position lever worked by one click anywhere on it.
  void lever(Role role, std::pair<std::int32_t, std::int32_t> set, int x, int y, Action action) {
    picture(role, set, x, y);
    area(x - 2, y, kLeverW + 4, kLeverH, action);
  }
  // A knob turned left or right (repeating while held).
  void knob(Role role, std::pair<std::int32_t, std::int32_t> set, int x, int y, Action action) {
    picture(role, set, x, y);
    area(x - 2, y - 2, kKnob + 4, kKnob + 4, action, 5, kTurnHeld);
  }
};

Controls elec(std::int32_t first) {
  Overhead b(first);
  const std::int32_t fault_off = b.lights("FAULT", "OFF", kWhite);
  const std::int32_t ext_pwr = b.lights("AVAIL", "ON", kBlue);
  const std::int32_t bus_tie = b.lights("", "OFF", kWhite, true);
  const std::int32_t ess_feed = b.lights("FAULT", "ALTN", kWhite);
  b.named({{"BAT 1", Role::ElecBat1Light, fault_off, 40, 52, Action::ElecBat1},
           {"BAT 2", Role::ElecBat2Light, fault_off, 100, 52, Action::ElecBat2},
           {"GEN 1", Role::ElecGen1Light, fault_off, 40, 112, Action::ElecGen1},
           {"GEN 2", Role::ElecGen2Light, fault_off, 440, 112, Action::ElecGen2},
           {"APU GEN", Role::ElecApuGenLight, fault_off, 140, 112, Action::ElecApuGen},
           {"EXT PWR", Role::ElecExtPwrLight, ext_pwr, 340, 112, Action::ElecExtPwr},
           {"BUS TIE", Role::ElecBusTieLight, bus_tie, 240, 112, Action::ElecBusTie},
           {"AC ESS FEED", Role::ElecAcEssFeedLight, ess_feed, 240, 52, Action::ElecAcEssFeed},
           {"GALLEY", Role::ElecGalleyLight, fault_off, 440, 52, Action::ElecGalley}});
  b.name("BAT", 74, 30, 26);
  // The battery voltages above BAT 1 and BAT 2.
  for (const auto& [role, x] : {std::pair{Role::ElecBat1Volts, 40}, std::pair{Role::ElecBat2Volts, 100}}) {
    ElementSpec readout{role, 0, x, 24};
    readout.width = kButtonW, readout.height = 16, readout.chars = 4, readout.colour = kAmber;
    b.c.unlit.push_back(readout);
  }
  return b.c;
}

Controls hyfu(std::int32_t first) {
  Overhead b(first);
  const std::int32_t fault_off = b.lights("FAULT", "OFF", kWhite);
  const std::int32_t xfeed = b.lights("OPEN", "ON", kBlue);
  const std::int32_t mode = b.lights("FAULT", "MAN", kWhite);
  b.named({{"ENG 1 PUMP", Role::HyfuGreenPumpLight, fault_off, 30, 30, Action::HyfuGreenPump},
           {"ELEC PUMP", Role::HyfuBluePumpLight, fault_off, 100, 30, Action::HyfuBluePump},
           {"PTU", Role::HyfuPtuLight, fault_off, 170, 30, Action::HyfuPtu},
           {"ENG 2 PUMP", Role::HyfuYellowPumpLight, fault_off, 240, 30, Action::HyfuYellowPump},
           {"ELEC PUMP", Role::HyfuElecPumpLight, fault_off, 310, 30, Action::HyfuElecPump},
           {"L TK 1", Role::HyfuLeftPump1Light, fault_off, 30, 110, Action::HyfuLeftPump1},
           {"L TK 2", Role::HyfuLeftPump2Light, fault_off, 80, 110, Action::HyfuLeftPump2},
           {"CTR TK 1", Role::HyfuCtrPump1Light, fault_off, 170, 110, Action::HyfuCtrPump1},
           {"CTR TK 2", Role::HyfuCtrPump2Light, fault_off, 220, 110, Action::HyfuCtrPump2},
           {"R TK 1", Role::HyfuRightPump1Light, fault_off, 310, 110, Action::HyfuRightPump1},
           {"R TK 2", Role::HyfuRightPump2Light, fault_off, 360, 110, Action::HyfuRightPump2},
           {"X FEED", Role::HyfuXfeedLight, xfeed, 460, 70, Action::HyfuXfeed},
           {"MODE SEL", Role::HyfuModeLight, mode, 520, 110, Action::HyfuMode}});
  // The system colours under the hydraulic pumps and the group names over the fuel pumps.
  b.name("GREEN", 22, 56, 50);
  b.name("BLUE", 92, 56, 50);
  b.name("YELLOW", 232, 56, 50);
  b.name("YELLOW", 302, 56, 50);
  b.name("FUEL PUMPS", 30, 88, 364);
  return b.c;
}

Controls airc(std::int32_t first) {
  Overhead b(first);
  b.named("RAM AIR", Role::AircRamAir, b.guarded("", "ON", 4), 440, 30, Action::AircRamAir, kLeftOrRight);
  const auto three = b.knob_set(kKnob, 3);
  b.knob(Role::AircXbleed, three, 36, 30, Action::AircXbleed);
  b.knob_marks(36, 30, kKnob, {"SHUT", "AUTO", "OPEN"});
  b.name_below("X BLEED", 36, 30, kKnob, kKnob);
  b.knob(Role::AircPackFlow, three, 116, 30, Action::AircPackFlow);
  b.knob_marks(116, 30, kKnob, {"LO", "NORM", "HI"});
  b.name_below("PACK FLOW", 116, 30, kKnob, kKnob);
  const auto temperature = b.knob_set(kKnob, 7);
  struct Zone {
    Role role;
    Action action;
    int x;
    std::string_view name;
  };
  // The zones' knobs far enough apart for one's HOT to read apart from the next one's COLD.
  for (const Zone z : {Zone{Role::AircCkptTemp, Action::AircCkptTemp, 196, "CKPT"},
                       {Role::AircFwdTemp, Action::AircFwdTemp, 274, "FWD CABIN"},
                       {Role::AircAftTemp, Action::AircAftTemp, 352, "AFT CABIN"}}) {
    b.knob(z.role, temperature, z.x, 30, z.action);
    b.knob_marks(z.x, 30, kKnob, {"COLD", "", "", "", "", "", "HOT"});
    const int width = std::max(kKnob + 24, name_width(z.name) + 2);
    b.name(z.name, z.x + (kKnob - width) / 2, 30 + kKnob + 12, width);
  }
  const std::int32_t fault_off = b.lights("FAULT", "OFF", kWhite);
  const std::int32_t fault_on = b.lights("FAULT", "ON", kBlue);
  b.named("ENG 1 BLEED", Role::AircBleed1Light, fault_off, 30, 110, Action::AircBleed1);
  b.named("ENG 2 BLEED", Role::AircBleed2Light, fault_off, 400, 110, Action::AircBleed2);
  b.named("APU BLEED", Role::AircApuBleedLight, fault_on, 215, 110, Action::AircApuBleed);
  b.named("PACK 1", Role::AircPack1Light, fault_off, 100, 110, Action::AircPack1);
  b.named("PACK 2", Role::AircPack2Light, fault_off, 330, 110, Action::AircPack2);
  b.named("HOT AIR", Role::AircHotAirLight, fault_off, 440, 70, Action::AircHotAir);
  return b.c;
}

Controls lovh(std::int32_t first) {
  Overhead b(first);
  // The top row: ditching, landing elevation, MODE SEL, the spring switch, the signs and the
  // interior lights, the levers far enough apart for their marks and names.
  constexpr int kPitch = 50, kTop = 22;
  b.button(Role::LovhDitchGuard, b.guarded("DITCHING", "", 2, kDitchingW), 10, 24, Action::LovhDitching, kLeftOrRight,
           kDitchingW);
  b.c.unlit.push_back({Role::LovhDitchLight, b.legend("ON", kBlue, 26), 10 + (kDitchingW - 26) / 2, 52});
  b.knob(Role::LovhLdgElev, b.knob_set(kKnob, 19), 72, 26, Action::LovhLdgElev);
  b.name_below("LDG ELEV", 72, 26, kKnob, kKnob, 6);
  b.button(Role::LovhModeSelLight, b.lights("FAULT", "MAN", kWhite), 120, 24, Action::LovhModeSel);
  b.name_below("MODE SEL", 120, 24, kButtonW, kButtonH, 4);
  // The spring switch's value is 0 up, 1 middle, 2 down; the other three-position levers step
  // up with their upper click, so their pictures rise with the value.
  const auto spring = b.switch_set(kLeverW, kLeverH, 3);
  const auto three = b.switch_set(kLeverW, kLeverH, 3, true);
  constexpr int kSpring = 178;
  b.lever(Role::LovhSpringSwitch, spring, kSpring, kTop, Action::LovhSpringUp, Action::LovhSpringDown);
  b.lever_marks("MAN V/S", kSpring, kTop, {"UP", "", "DN"});
  constexpr int kExit = kSpring + kPitch;
  b.lever(Role::LovhEmerExit, three, kExit, kTop, Action::LovhEmerExitInc, Action::LovhEmerExitDec);
  b.lever_marks("", kExit, kTop, {"ON", "ARM", "OFF"});
  b.c.unlit.push_back({Role::LovhEmerExitLight, b.legend("OFF", kAmber, 26), kExit - 5, kTop + kLeverH + 3});
  // Below the light, under the two-line names either side of it.
  b.name("EMER EXIT LT", kExit + kLeverW / 2 - 32, kTop + kLeverH + 3 + kNameHeight + 8, 64);
  struct Lever {
    Role role;
    Action inc, dec;
    std::string_view name;
    std::initializer_list<std::string_view> marks;
  };
  int x = kExit + kPitch;
  for (const Lever& l : {Lever{Role::LovhNoSmoking, Action::LovhNoSmokingInc, Action::LovhNoSmokingDec, "NO SMOKING",
                               {"ON", "AUTO", "OFF"}},
                         Lever{Role::LovhSeatBelts, Action::LovhSeatBeltsInc, Action::LovhSeatBeltsDec, "SEAT BELTS",
                               {"ON", "AUTO", "OFF"}},
                         Lever{Role::LovhAnnLt, Action::LovhAnnLtInc, Action::LovhAnnLtDec, "ANN LT",
                               {"TEST", "BRT", "DIM"}},
                         Lever{Role::LovhDome, Action::LovhDomeInc, Action::LovhDomeDec, "DOME", {"BRT", "DIM", "OFF"}}}) {
    b.lever(l.role, three, x, kTop, l.inc, l.dec);
    b.lever_marks(l.name, x, kTop, l.marks);
    x += kPitch;
  }
  // The compass and overhead lights show image 0 when on: the lever up.
  const auto two = b.switch_set(kLeverW, kLeverH, 2);
  b.lever(Role::LovhCompass, two, x, kTop, Action::LovhCompass);
  b.lever_marks("STBY COMPASS", x, kTop, {"ON", "OFF"});
  b.lever(Role::LovhOvhd, two, x + kPitch, kTop, Action::LovhOvhd);
  b.lever_marks("OVHD INTEG LT", x + kPitch, kTop, {"ON", "OFF"});
  // The middle row: APU and anti-ice, named above, below the top row's names.
  constexpr int kMiddle = 98;
  const std::int32_t fault_on = b.lights("FAULT", "ON", kBlue);
  b.named("APU MASTER", Role::LovhApuMasterLight, fault_on, 24, kMiddle, Action::LovhApuMaster);
  // APU START lights AVAIL below and ON above.
  b.named("APU START", Role::LovhApuStartLight, b.lights("ON", "AVAIL", kGreen, false, kWideW), 90, kMiddle,
          Action::LovhApuStart, 0x20000000u, kWideW);
  b.named("WING", Role::LovhWingAntiIceLight, fault_on, 160, kMiddle, Action::LovhWingAntiIce);
  b.named("ENG 1", Role::LovhEng1AntiIceLight, fault_on, 210, kMiddle, Action::LovhEng1AntiIce);
  b.named("ENG 2", Role::LovhEng2AntiIceLight, fault_on, 260, kMiddle, Action::LovhEng2AntiIce);
  b.name("ANTI ICE", 160, kMiddle + kButtonH + 1, 136);
  b.button(Role::LovhWindowHeatLight, b.lights("", "ON", kBlue, true), 336, kMiddle, Action::LovhWindowHeat);
  b.name("PROBE/WINDOW", 314, kMiddle - 2 * kNameHeight - 1, 80);
  b.name("HEAT", 314, kMiddle - kNameHeight - 1, 80);
  // The bottom row: the exterior lights, whose image is their value (1 on: the lever up); the
  // landing lights are two levers worked as one.
  constexpr int kBottom = 152;
  const auto light = b.switch_set(kLeverW, kLeverH, 2, true);
  x = 24;
  for (const auto& [role, action, name] : {std::tuple{Role::LovhStrobe, Action::LovhStrobe, "STROBE"},
                                           std::tuple{Role::LovhBeacon, Action::LovhBeacon, "BEACON"},
                                           std::tuple{Role::LovhWingLights, Action::LovhWingLights, "WING"},
                                           std::tuple{Role::LovhNavLights, Action::LovhNavLights, "NAV LOGO"},
                                           std::tuple{Role::LovhTaxiLights, Action::LovhTaxiLights, "RWY TURN OFF"}}) {
    b.lever(role, light, x, kBottom, action);
    b.lever_marks(name, x, kBottom, {"ON", "OFF"});
    x += kPitch;
  }
  b.picture(Role::LovhLandingLights, light, x, kBottom);
  b.picture(Role::LovhLandingLights, light, x + 24, kBottom);
  b.area(x - 2, kBottom, 44, kLeverH, Action::LovhLandingLights);
  b.name("LAND", x - 4, kBottom - kNameHeight - 1, 48);
  b.name("L", x - 2, kBottom + kLeverH + 1, 20);
  b.name("R", x + 22, kBottom + kLeverH + 1, 20);
  b.name("ON", x + 42, kBottom, name_width("ON") + 2);
  b.name("OFF", x + 42, kBottom + kLeverH - kNameHeight, name_width("OFF") + 2);
  b.lever(Role::LovhNoseLight, three, x + 88, kBottom, Action::LovhNoseNext, Action::LovhNosePrev);
  b.lever_marks("NOSE", x + 88, kBottom, {"T.O", "TAXI", "OFF"});
  return b.c;
}

// A flight control computer's light: FAULT over OFF, its name above it (below it where the
// title plate leaves no room above).
struct Computer {
  Role role;
  Action action;
  std::string_view name;
};
Controls computers(std::int32_t first, const std::vector<Computer>& buttons, int columns, int x0, int step, int y0,
                   int row_step, bool names_below = false) {
  Overhead b(first);
  const std::int32_t fault_off = b.lights("FAULT", "OFF", kWhite);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    const int x = x0 + step * col, y = y0 + row_step * row;
    b.button(buttons[i].role, fault_off, x, y, buttons[i].action);
    if (names_below) {
      b.name_below(buttons[i].name, x, y, kButtonW, kButtonH, 4);
    } else {
      b.name_above(buttons[i].name, x, y, kButtonW, 8);
    }
  }
  return b.c;
}

Controls fltc(std::int32_t first) {
  return computers(first,
                   {{Role::FltcAdr1Light, Action::FltcAdr1, "ADR 1"},
                    {Role::FltcAdr2Light, Action::FltcAdr2, "ADR 2"},
                    {Role::FltcAdr3Light, Action::FltcAdr3, "ADR 3"},
                    {Role::FltcElac1Light, Action::FltcElac1, "ELAC 1"},
                    {Role::FltcSec1Light, Action::FltcSec1, "SEC 1"},
                    {Role::FltcFac1Light, Action::FltcFac1, "FAC 1"}},
                   3, 12, 52, 30, 60);
}

Controls rloh(std::int32_t first) {
  Controls c = computers(first,
                         {{Role::RlohElac2Light, Action::RlohElac2, "ELAC 2"},
                          {Role::RlohSec2Light, Action::RlohSec2, "SEC 2"},
                          {Role::RlohSec3Light, Action::RlohSec3, "SEC 3"},
                          {Role::RlohFac2Light, Action::RlohFac2, "FAC 2"}},
                         4, 8, 50, 22, 0, true);
  Overhead b(first + 4);
  b.c = std::move(c);
  // The ventilation row, each named below in a box as wide as its name.
  constexpr int kVent = 62;
  b.button(Role::RlohIsolValveLight, b.lights("FAULT", "OFF", kWhite), 6, kVent, Action::RlohIsolValve);
  // In two lines: on one it is wider than its button and its neighbour's name allow.
  b.name_below("ISOL", 6, kVent, kButtonW, kButtonH, 1);
  b.name_below("VALVE", 6, kVent + kNameHeight, kButtonW, kButtonH, 1);
  const std::int32_t ovrd = b.lights("FAULT", "OVRD", kWhite, false, kWideW);
  b.button(Role::RlohBlowerLight, ovrd, 48, kVent, Action::RlohBlower, 0x20000000u, kWideW);
  b.name_below("BLOWER", 48, kVent, kWideW, kButtonH, 0);
  b.button(Role::RlohExtractLight, ovrd, 100, kVent, Action::RlohExtract, 0x20000000u, kWideW);
  b.name_below("EXTRACT", 100, kVent, kWideW, kButtonH, 0);
  b.button(Role::RlohCabFansLight, b.lights("", "OFF", kWhite, true), 160, kVent, Action::RlohCabFans);
  b.name_below("CAB FANS", 160, kVent, kButtonW, kButtonH, 0);
  // The manual start guards and the wiper below, clear of the names above them.
  constexpr int kLow = 114;
  const std::int32_t man_start = b.guarded("MAN START", "ON", 4);
  b.button(Role::RlohManStart1, man_start, 8, kLow, Action::RlohManStart1, kLeftOrRight);
  b.name_below("ENG 1", 8, kLow, kButtonW, kButtonH, 4);
  b.button(Role::RlohManStart2, man_start, 58, kLow, Action::RlohManStart2, kLeftOrRight);
  b.name_below("ENG 2", 58, kLow, kButtonW, kButtonH, 4);
  b.knob(Role::RlohWiper, b.knob_set(kKnob, 3), 146, kLow, Action::RlohWiper);
  b.knob_marks(146, kLow, kKnob, {"OFF", "SLOW", "FAST"});
  b.name_below("WIPER", 146, kLow, kKnob, kKnob, 6);
  return b.c;
}

Controls lloh(std::int32_t first) {
  Overhead b(first);
  constexpr int kTop = 22, kPitch = 50;
  b.button(Role::LlohGpwsSysLight, b.lights("FAULT", "OFF", kWhite), 8, kTop, Action::LlohGpwsSys);
  b.name_below("SYS", 8, kTop, kButtonW, kButtonH, 4);
  const std::int32_t off = b.lights("", "OFF", kWhite, true);
  // The three GPWS buttons' names in two lines each: on one line they ran into each other.
  const auto two_lines = [&b](std::string_view upper, std::string_view lower, int x) {
    b.name_below(upper, x, kTop, kButtonW, kButtonH, 4);
    b.name_below(lower, x, kTop + kNameHeight, kButtonW, kButtonH, 4);
  };
  b.button(Role::LlohGpwsGsLight, off, 8 + kPitch, kTop, Action::LlohGpwsGs);
  two_lines("G/S", "MODE", 8 + kPitch);
  b.button(Role::LlohGpwsFlapLight, off, 8 + 2 * kPitch, kTop, Action::LlohGpwsFlap);
  two_lines("FLAP", "MODE", 8 + 2 * kPitch);
  b.button(Role::LlohGpwsLdgLight, off, 8 + 3 * kPitch, kTop, Action::LlohGpwsLdg);
  two_lines("LDG", "FLAP 3", 8 + 3 * kPitch);
  // The legends that only the light test lights, below the buttons' names.
  struct Legend {
    std::string_view text;
    Rgb colour;
    int x, y, width;
  };
  constexpr int kLegends = kTop + kButtonH + 2 * kNameHeight + 4;
  for (const Legend l : {Legend{"OFF", kWhite, 8, kLegends, kButtonW}, {"OFF", kWhite, 8 + kPitch, kLegends, kButtonW},
                         {"FAULT", kAmber, 8 + 2 * kPitch, kLegends, kButtonW},
                         {"ON", kBlue, 8 + 3 * kPitch, kLegends, kButtonW},
                         {"SYS ON", kGreen, 6 + 2 * kPitch, kLegends + kNameHeight + 6, kButtonW + 4}})
    b.c.unlit.push_back({Role::LlohTestLegend, b.legend(l.text, l.colour, l.width), l.x, l.y});
  constexpr int kLow = 114;
  b.knob(Role::LlohWiper, b.knob_set(kKnob, 3), 30, kLow, Action::LlohWiper);
  b.knob_marks(30, kLow, kKnob, {"OFF", "SLOW", "FAST"});
  b.name_below("WIPER", 30, kLow, kKnob, kKnob, 6);
  // The call buttons: each legend on one line of the buttons' type.
  b.area(86, kLow, 56, kButtonH, Action::LlohCallDingdong);
  b.area(146, kLow, 58, kButtonH, Action::LlohCallGround);
  return b.c;
}

Controls adir(std::int32_t first) {
  Overhead b(first);
  // The selector far enough from the edge for its TEST mark, the ON BAT light clear of PPOS.
  constexpr int kDataX = 40;
  b.knob(Role::AdirDataSelector, b.knob_set(kKnob, 3), kDataX, 28, Action::AdirDataSelector);
  b.name_below("DATA", kDataX, 28, kKnob, kKnob, 6);
  // Its three positions: the test, the track and ground speed, the present position (the default).
  b.knob_marks(kDataX, 28, kKnob, {"TEST", "TK/GS", "PPOS"});
  const std::int32_t align = b.lights("FAULT", "ALIGN", kWhite, false, kWideW);
  b.named("IR 1", Role::AdirIr1Light, align, 12, 100, Action::AdirIr1, 0x20000000u, kWideW);
  b.named("IR 2", Role::AdirIr2Light, align, 78, 100, Action::AdirIr2, 0x20000000u, kWideW);
  b.named("IR 3", Role::AdirIr3Light, align, 144, 100, Action::AdirIr3, 0x20000000u, kWideW);
  b.c.unlit.push_back({Role::AdirOnBatLight, b.legend("ON BAT", kAmber, 44), 130, 34});
  return b.c;
}

}  // namespace

std::optional<Controls> overhead_controls(std::string_view gauge, std::int32_t first) {
  if (gauge == "ELEC") return elec(first);
  if (gauge == "HYFU") return hyfu(first);
  if (gauge == "AIRC") return airc(first);
  if (gauge == "LOVH") return lovh(first);
  if (gauge == "FLTC") return fltc(first);
  if (gauge == "RLOH") return rloh(first);
  if (gauge == "LLOH") return lloh(first);
  if (gauge == "ADIR") return adir(first);
  return std::nullopt;
}

LegendBoxes pushbutton_legend_boxes(int x, int y, int width, int height) {
  // The upper legend in the band from 0.1 to 0.45 of the height, the lower one framed from half
  // the height to a pixel above the button's edge and from 0.1 to 0.9 of the width: room for
  // FAULT above and ALTN below in the names' type on the smallest buttons.
  LegendBoxes b;
  b.upper = {x + 3, y + height / 10, width - 6, height * 35 / 100};
  b.lower = {x + width / 10, y + height / 2, width * 8 / 10 + 1, height - height / 2 - 1};
  return b;
}

}  // namespace pellwick::artwork
