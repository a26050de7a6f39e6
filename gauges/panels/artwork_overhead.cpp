// The overhead panels' control tables: where each pushbutton light, guard, switch, knob and
// readout sits on its face, its images with their printed legends, and its click areas.
#include "gauges/panels/artwork_overhead.h"

#include <initializer_list>
#include <string_view>
#include <vector>

namespace pellwick::artwork {

namespace {

constexpr std::uint32_t kLeftOrRight = 0xA0000000u;   // left or right click
constexpr std::uint32_t kTurnHeld = 0xA0200000u;      // left or right, repeating while held
constexpr std::int32_t kUp = 1, kDown = 2;            // the arrow cursors

constexpr int kButtonW = 34, kButtonH = 24;  // a pushbutton light
constexpr int kWideW = 46;                   // one whose lower legend is longer (OVRD, ALIGN)
constexpr int kLeverW = 16, kLeverH = 30;    // a toggle switch
constexpr int kKnob = 26;
constexpr int kDitchingW = 40;               // the DITCHING guard, wide enough for its legend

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
  std::int32_t legend(std::string_view text, Rgb colour, int width = kButtonW, int height = 11) {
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
    } else if (5 * static_cast<int>(name.size()) + 3 <= kWidth || space == std::string_view::npos) {
      name_below(name, x, y, kLeverW, kLeverH, kReach);
    } else {
      name_below(name.substr(0, space), x, y, kLeverW, kLeverH, kReach);
      name_below(name.substr(space + 1), x, y + kNameHeight, kLeverW, kLeverH, kReach);
    }
    const int count = static_cast<int>(marks.size());
    int i = 0;
    for (const std::string_view mark : marks) {
      const int row = count == 1 ? 0 : (kLeverH - kNameHeight) * i++ / (count - 1);
      if (!mark.empty()) this->name(mark, x + kLeverW + 1, y + row, 22);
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
  b.knob(Role::AircXbleed, three, 30, 30, Action::AircXbleed);
  b.knob_marks(30, 30, kKnob, {"SHUT", "AUTO", "OPEN"});
  b.name_below("X BLEED", 30, 30, kKnob, kKnob);
  b.knob(Role::AircPackFlow, three, 104, 30, Action::AircPackFlow);
  b.knob_marks(104, 30, kKnob, {"LO", "NORM", "HI"});
  b.name_below("PACK FLOW", 104, 30, kKnob, kKnob);
  const auto temperature = b.knob_set(kKnob, 7);
  struct Zone {
    Role role;
    Action action;
    int x;
    std::string_view name;
  };
  for (const Zone z : {Zone{Role::AircCkptTemp, Action::AircCkptTemp, 170, "CKPT"},
                       {Role::AircFwdTemp, Action::AircFwdTemp, 240, "FWD CABIN"},
                       {Role::AircAftTemp, Action::AircAftTemp, 310, "AFT CABIN"}}) {
    b.knob(z.role, temperature, z.x, 30, z.action);
    b.knob_marks(z.x, 30, kKnob, {"COLD", "", "", "", "", "", "HOT"});
    b.name(z.name, z.x - 12, 30 + kKnob + 12, kKnob + 24);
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
  // interior lights.
  b.button(Role::LovhDitchGuard, b.guarded("DITCHING", "", 2, kDitchingW), 16, 24, Action::LovhDitching, kLeftOrRight,
           kDitchingW);
  b.c.unlit.push_back({Role::LovhDitchLight, b.legend("ON", kBlue, 26, 11), 22, 50});
  b.knob(Role::LovhLdgElev, b.knob_set(kKnob, 19), 64, 26, Action::LovhLdgElev);
  b.name_below("LDG ELEV", 64, 26, kKnob, kKnob, 6);
  b.button(Role::LovhModeSelLight, b.lights("FAULT", "MAN", kWhite), 106, 24, Action::LovhModeSel);
  b.name_below("MODE SEL", 106, 24, kButtonW, kButtonH, 4);
  // The spring switch's value is 0 up, 1 middle, 2 down; the other three-position levers step
  // up with their upper click, so their pictures rise with the value.
  const auto spring = b.switch_set(kLeverW, kLeverH, 3);
  const auto three = b.switch_set(kLeverW, kLeverH, 3, true);
  b.lever(Role::LovhSpringSwitch, spring, 156, 22, Action::LovhSpringUp, Action::LovhSpringDown);
  b.lever_marks("MAN V/S", 156, 22, {"UP", "", "DN"});
  b.lever(Role::LovhEmerExit, three, 196, 22, Action::LovhEmerExitInc, Action::LovhEmerExitDec);
  b.lever_marks("", 196, 22, {"ON", "ARM", "OFF"});
  b.c.unlit.push_back({Role::LovhEmerExitLight, b.legend("OFF", kAmber, 26, 11), 191, 55});
  b.name("EMER EXIT LT", 178, 71, 56);
  b.lever(Role::LovhNoSmoking, three, 236, 22, Action::LovhNoSmokingInc, Action::LovhNoSmokingDec);
  b.lever_marks("NO SMOKING", 236, 22, {"ON", "AUTO", "OFF"});
  b.lever(Role::LovhSeatBelts, three, 276, 22, Action::LovhSeatBeltsInc, Action::LovhSeatBeltsDec);
  b.lever_marks("SEAT BELTS", 276, 22, {"ON", "AUTO", "OFF"});
  b.lever(Role::LovhAnnLt, three, 316, 22, Action::LovhAnnLtInc, Action::LovhAnnLtDec);
  b.lever_marks("ANN LT", 316, 22, {"TEST", "BRT", "DIM"});
  b.lever(Role::LovhDome, three, 356, 22, Action::LovhDomeInc, Action::LovhDomeDec);
  b.lever_marks("DOME", 356, 22, {"BRT", "DIM", "OFF"});
  // The compass and overhead lights show image 0 when on: the lever up.
  const auto two = b.switch_set(kLeverW, kLeverH, 2);
  b.lever(Role::LovhCompass, two, 396, 22, Action::LovhCompass);
  b.lever_marks("STBY COMPASS", 396, 22, {"ON", "OFF"});
  b.lever(Role::LovhOvhd, two, 436, 22, Action::LovhOvhd);
  b.lever_marks("OVHD INTEG LT", 436, 22, {"ON", "OFF"});
  // The middle row: APU and anti-ice.
  const std::int32_t fault_on = b.lights("FAULT", "ON", kBlue);
  b.named("APU MASTER", Role::LovhApuMasterLight, fault_on, 20, 90, Action::LovhApuMaster);
  // APU START lights AVAIL below and ON above.
  b.named("APU START", Role::LovhApuStartLight, b.lights("ON", "AVAIL", kGreen), 70, 90, Action::LovhApuStart);
  b.named("WING", Role::LovhWingAntiIceLight, fault_on, 140, 90, Action::LovhWingAntiIce);
  b.named("ENG 1", Role::LovhEng1AntiIceLight, fault_on, 190, 90, Action::LovhEng1AntiIce);
  b.named("ENG 2", Role::LovhEng2AntiIceLight, fault_on, 240, 90, Action::LovhEng2AntiIce);
  b.name("ANTI ICE", 140, 116, 134);
  b.button(Role::LovhWindowHeatLight, b.lights("", "ON", kBlue, true), 300, 90, Action::LovhWindowHeat);
  b.name("PROBE/WINDOW", 284, 72, 66);
  b.name("HEAT", 284, 81, 66);
  // The bottom row: the exterior lights, whose image is their value (1 on: the lever up); the
  // landing lights are two levers worked as one.
  const auto light = b.switch_set(kLeverW, kLeverH, 2, true);
  b.lever(Role::LovhStrobe, light, 24, 160, Action::LovhStrobe);
  b.lever_marks("STROBE", 24, 160, {"ON", "OFF"});
  b.lever(Role::LovhBeacon, light, 64, 160, Action::LovhBeacon);
  b.lever_marks("BEACON", 64, 160, {"ON", "OFF"});
  b.lever(Role::LovhWingLights, light, 104, 160, Action::LovhWingLights);
  b.lever_marks("WING", 104, 160, {"ON", "OFF"});
  b.lever(Role::LovhNavLights, light, 144, 160, Action::LovhNavLights);
  b.lever_marks("NAV LOGO", 144, 160, {"ON", "OFF"});
  b.lever(Role::LovhTaxiLights, light, 184, 160, Action::LovhTaxiLights);
  b.lever_marks("RWY TURN OFF", 184, 160, {"ON", "OFF"});
  b.picture(Role::LovhLandingLights, light, 224, 160);
  b.picture(Role::LovhLandingLights, light, 248, 160);
  b.area(222, 160, 44, kLeverH, Action::LovhLandingLights);
  b.name("LAND", 220, 151, 48);
  b.name("L", 222, 191, 20);
  b.name("R", 246, 191, 20);
  b.name("ON", 266, 160, 20);
  b.name("OFF", 266, 182, 20);
  b.lever(Role::LovhNoseLight, three, 292, 160, Action::LovhNoseNext, Action::LovhNosePrev);
  b.lever_marks("NOSE", 292, 160, {"T.O", "TAXI", "OFF"});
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
                         4, 6, 42, 22, 0, true);
  Overhead b(first + 4);
  b.c = std::move(c);
  b.button(Role::RlohIsolValveLight, b.lights("FAULT", "OFF", kWhite), 4, 62, Action::RlohIsolValve);
  // In two lines: on one it is wider than its button and the panel's edge allow.
  b.name_below("ISOL", 4, 62, kButtonW, kButtonH, 2);
  b.name_below("VALVE", 4, 62 + kNameHeight, kButtonW, kButtonH, 2);
  const std::int32_t ovrd = b.lights("FAULT", "OVRD", kWhite, false, kWideW);
  b.button(Role::RlohBlowerLight, ovrd, 41, 62, Action::RlohBlower, 0x20000000u, kWideW);
  b.name_below("BLOWER", 41, 62, kWideW, kButtonH, 0);
  b.button(Role::RlohExtractLight, ovrd, 89, 62, Action::RlohExtract, 0x20000000u, kWideW);
  b.name_below("EXTRACT", 89, 62, kWideW, kButtonH, 0);
  b.button(Role::RlohCabFansLight, b.lights("", "OFF", kWhite, true), 137, 62, Action::RlohCabFans);
  b.name_below("CAB FANS", 137, 62, kButtonW, kButtonH, 2);
  const std::int32_t man_start = b.guarded("MAN START", "ON", 4);
  b.button(Role::RlohManStart1, man_start, 6, 110, Action::RlohManStart1, kLeftOrRight);
  b.name_below("ENG 1", 6, 110, kButtonW, kButtonH, 4);
  b.button(Role::RlohManStart2, man_start, 48, 110, Action::RlohManStart2, kLeftOrRight);
  b.name_below("ENG 2", 48, 110, kButtonW, kButtonH, 4);
  b.knob(Role::RlohWiper, b.knob_set(kKnob, 3), 120, 110, Action::RlohWiper);
  b.knob_marks(120, 110, kKnob, {"OFF", "SLOW", "FAST"});
  b.name_below("WIPER", 120, 110, kKnob, kKnob, 6);
  return b.c;
}

Controls lloh(std::int32_t first) {
  Overhead b(first);
  b.button(Role::LlohGpwsSysLight, b.lights("FAULT", "OFF", kWhite), 6, 22, Action::LlohGpwsSys);
  b.name_below("SYS", 6, 22, kButtonW, kButtonH, 4);
  const std::int32_t off = b.lights("", "OFF", kWhite, true);
  b.button(Role::LlohGpwsGsLight, off, 48, 22, Action::LlohGpwsGs);
  // The three GPWS buttons' names in two lines each: on one line they ran into each other.
  const auto two_lines = [&b](std::string_view upper, std::string_view lower, int x) {
    b.name_below(upper, x, 22, kButtonW, kButtonH, 4);
    b.name_below(lower, x, 22 + kNameHeight, kButtonW, kButtonH, 4);
  };
  two_lines("G/S", "MODE", 48);
  b.button(Role::LlohGpwsFlapLight, off, 90, 22, Action::LlohGpwsFlap);
  two_lines("FLAP", "MODE", 90);
  b.button(Role::LlohGpwsLdgLight, off, 132, 22, Action::LlohGpwsLdg);
  two_lines("LDG", "FLAP 3", 132);
  b.knob(Role::LlohWiper, b.knob_set(kKnob, 3), 24, 110, Action::LlohWiper);
  b.knob_marks(24, 110, kKnob, {"OFF", "SLOW", "FAST"});
  b.name_below("WIPER", 24, 110, kKnob, kKnob, 6);
  // The legends that only the light test lights.
  struct Legend {
    std::string_view text;
    Rgb colour;
    int x, y;
  };
  for (const Legend l : {Legend{"OFF", kWhite, 6, 66}, {"OFF", kWhite, 48, 66}, {"FAULT", kAmber, 90, 66},
                         {"ON", kBlue, 132, 66}, {"SYS ON", kGreen, 90, 84}})
    b.c.unlit.push_back({Role::LlohTestLegend, b.legend(l.text, l.colour), l.x, l.y});
  b.area(76, 110, kButtonW, kButtonH, Action::LlohCallDingdong);
  b.area(124, 110, kButtonW, kButtonH, Action::LlohCallGround);
  return b.c;
}

Controls adir(std::int32_t first) {
  Overhead b(first);
  b.knob(Role::AdirDataSelector, b.knob_set(kKnob, 3), 24, 28, Action::AdirDataSelector);
  b.name_below("DATA", 24, 28, kKnob, kKnob, 6);
  // Its three positions: the test, the track and ground speed, the present position (the default).
  b.knob_marks(24, 28, kKnob, {"TEST", "TK/GS", "PPOS"}, {}, true);
  const std::int32_t align = b.lights("FAULT", "ALIGN", kWhite, false, kWideW);
  b.named("IR 1", Role::AdirIr1Light, align, 12, 100, Action::AdirIr1, 0x20000000u, kWideW);
  b.named("IR 2", Role::AdirIr2Light, align, 78, 100, Action::AdirIr2, 0x20000000u, kWideW);
  b.named("IR 3", Role::AdirIr3Light, align, 144, 100, Action::AdirIr3, 0x20000000u, kWideW);
  b.c.unlit.push_back({Role::AdirOnBatLight, b.legend("ON BAT", kAmber, 44, 12), 84, 34});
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
  // the height to 0.92 of it and from 0.1 to 0.9 of the width: room for a legend of five
  // capitals in either at the smallest size on the smallest buttons.
  LegendBoxes b;
  b.upper = {x + 3, y + height / 10, width - 6, height * 35 / 100};
  b.lower = {x + width / 10, y + height / 2, width * 8 / 10 + 1, height * 42 / 100 + 1};
  return b;
}

}  // namespace pellwick::artwork
