#pragma once
// The cockpit's artwork table: for every gauge with pictures of its own, the size of its face,
// its element chain (image ids, positions, the flags it starts with) and its click areas. One
// table feeds both sides: tools/panelart draws every image it names at its size, and the
// module builds its element chains and mouse lists from it, so the pictures, the heads of the
// lit overlays and the click areas always agree.
//
// Data only: no callback lives here. An element or area names its role or action, and the
// panels bind each to its callback (panel_lists.h).

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/draw/dc.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick::artwork {

// What an image shows; the artwork tool draws each by its look.
enum class Look {
  Background,     // the panel's face: grey, printed legends, the unlit lamps
  LitBackground,  // the same face floodlit: lit legends and lamps (a full-size lit overlay)
  LitPlate,       // the panel's title plate lit: the head of a lit group
  LitIcon,        // a small lit overlay shown by an icon (TOGA, PUSH)
  Display,        // a black display face
  Invisible,      // a plain image in the panel's grey of a gauge that shows nothing (MSYS, MSND)
  FmcPlaceholder, // the CDU placeholder: a dark bezel with its legend
  // The panels' controls, each image one of an icon's set (base id + index):
  PushButton,     // four images: 0 dark, 1 lower legend lit, 2 upper legend lit, 3 both
  Knob,           // one image per position, the pointer turned to it
  Switch,         // one image per position, the lever at it (0 at the top; at the bottom in a
                  // rising set)
  Bar,            // a lit bar (the glareshield buttons' green bars, the SD page buttons')
  Annunciator,    // a legend lit in its colour
  ButtonLegend,   // a glareshield button's legend strip lit (one line, or two split at the space)
  // The glareshield and main-panel instruments:
  Needle,        // a needle pointing up from its pivot near the image's foot (lit: its bright copy)
  CompassCard,   // a compass card, north up, for the simulator to turn
  AttitudeBall,  // an attitude picture: sky over ground with its pitch marks, for the simulator to move
  AttitudeBezel, // the face over an attitude picture: its round window (the sprite's transparent
                 // colour), the bank scale around it and the fixed aircraft symbol in it
  Lamp,          // a lamp's legends lit by index: of two images 0 dark, 1 both legends lit (a
                 // single legend when the lower is empty); of three 0 the upper legend, 1 the
                 // lower, 2 both (an empty legend is a downward arrow)
  // The pedestal: thrust levers, engine start, radios, transponder, audio, TO/GA, options.
  Lever,          // a lever's handle seen from above: image 0 forward, image 1 with its reverse latch up
  // The overhead panels: ELEC, HYFU, AIRC, LOVH, FLTC, LLOH, RLOH, ADIR.
  GuardedSwitch,  // a button under a guard: bit 0 of the index the guard lifted, bit 1 its lower legend lit
};

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour the simulator leaves out of a sprite's picture (pure black): what a turning
// picture must not cover, such as a round card's corners, is painted in it.
inline constexpr Rgb kSpriteTransparent = [] {
  constexpr platform::draw::Colour c = platform::draw::colour_of(platform::fsapi::sprite_transparent_colour);
  return Rgb{c.r, c.g, c.b};
}();

// One image of the module's resources.
struct ImageSpec {
  std::int32_t id = 0;
  int width = 0, height = 0;
  Look look = Look::Background;
  std::string_view legend{};  // the title printed on it; a pushbutton's upper legend (FAULT)
  std::string_view lower{};   // a pushbutton's lower legend (OFF, ON, ALTN, MAN, ALIGN)
  int index = 0;              // which image of its set
  int count = 1;              // how many images the set has
  Rgb colour{240, 240, 240};  // a lower legend's, bar's or annunciator's lit colour
  bool lit = false;           // a knob's or switch's bright copy for a lit group
  Rgb upper_colour{255, 199, 5};  // a lamp's upper legend's lit colour (`colour` is its lower one's)
  // A lever's set: image 0 has the lever up and each later one further down, or, when rising,
  // image 0 has it down and each later one further up (a switch whose upper click raises it).
  bool rising = false;
  // A knob's pointer angle for each image of its set (degrees clockwise from straight up), for
  // a knob whose pictures are not in turning order; empty: the positions spread left to right.
  std::span<const double> angles{};
  // A lamp's printed name between its two legends, always shown (the autobrake's LO, MED, MAX);
  // a pushbutton's in its upper strip, above the lower legend it lights (the audio keys).
  std::string_view caption{};
};

// The image sets of the panels' controls, ids from `first` on.
std::vector<ImageSpec> pushbutton_images(std::int32_t first, int width, int height, std::string_view upper,
                                         std::string_view lower, Rgb lower_colour);
std::vector<ImageSpec> knob_images(std::int32_t first, int diameter, int positions, bool lit = false,
                                   std::span<const double> angles = {});
std::vector<ImageSpec> switch_images(std::int32_t first, int width, int height, int positions, bool lit = false,
                                     bool rising = false);
ImageSpec bar_image(std::int32_t id, int width, int height, Rgb colour);
ImageSpec annunciator_image(std::int32_t id, int width, int height, std::string_view legend, Rgb colour);

// What an element of a chain is for; the panels bind the callback by it.
enum class Role {
  Picture,      // a static image without a callback
  Reserved,     // a place in the chain kept for a control of the panel; not drawn, no image
  OverlayIcon,  // an icon shown while the panel lights are on (TOGA, PUSH)
  FixedIcon,    // an icon without a callback: it shows its first image (knobs)
  // The flight control unit's readouts (strings) and lights (icons).
  ApltSpeedWindow, ApltHeadingWindow, ApltAltitudeWindow, ApltVsWindow,
  ApltSpeedDot, ApltHeadingDot, ApltAltitudeDot,
  ApltLocLight, ApltApprLight, ApltExpedLight, ApltAp1Light, ApltAp2Light, ApltAthrLight,
  // The EFIS control panel: the baro window, the map options' bars, the knobs and selectors,
  // the FD and LS bars.
  DctlBaroWindow, DctlWptBar, DctlVordBar, DctlNdbBar, DctlArptBar, DctlModeKnob, DctlRangeKnob,
  DctlSource1, DctlSource2, DctlBaroUnit, DctlFdBar, DctlLsBar,
  // The display brightness panel: the selector and the GPWS pushbutton.
  DbrtSelector, DbrtGpwsLight,
  // The aft pedestal: the parking brake handle, the rudder trim knob and readout, the speed
  // brake and flap levers.
  ApedParkingBrake, ApedRudderTrimKnob, ApedRudderTrimWindow, ApedSpeedBrake, ApedFlapLever,
  // The ECAM control panels: the brightness knobs, the four selectors and the page bars (ENG
  // to F/CTL, the system display's pages 0 to 10 in order).
  EcamEwdKnob, EcamSdKnob, EcamAttKnob, EcamAirKnob, EcamEisKnob, EcamEcamKnob,
  EcamPageEngineBar, EcamPageBleedBar, EcamPagePressBar, EcamPageElecBar, EcamPageHydBar, EcamPageFuelBar,
  EcamPageApuBar, EcamPageCondBar, EcamPageDoorBar, EcamPageWheelBar, EcamPageFctlBar,
  // The glareshield and main-panel instruments: lights, readouts, needles, the simulator-driven
  // pictures, the RMI switches and the gear lever.
  NgpsLight, CautWarningLight, CautCautionLight, SaltAltitudeWindow, SaltNeedle, SasiNeedle, SadiAttitude, SadiBezel,
  RmiCard, RmiLeftNeedle, RmiRightNeedle, RmiLeftDme, RmiRightDme, RmiLeftSwitch, RmiRightSwitch, GlvrLever,
  GindLeftLight, GindNoseLight, GindRightLight, AbrkLoLight, AbrkMedLight, AbrkMaxLight, ClckClockWindow,
  ClckChronoWindow, ClckChronoNeedle, RegPlacard,
  // The pedestal: the thrust levers' forward and reverse pictures (sliders); the engine masters
  // and mode selector; the RMP's readouts and mode bars; RADN's rows (left and right
  // frequency), ADF and course; the transponder code; the audio buttons and their lights; the
  // options panel's six lines.
  ThrtLever1Forward, ThrtLever1Reverse, ThrtLever2Forward, ThrtLever2Reverse,
  EngsMaster1, EngsMaster2, EngsSelector,
  RmpWholeWindow, RmpFractionWindow, RmpCourseWindow, RmpMode1Bar, RmpMode2Bar,
  RadnRow1Left, RadnRow1Right, RadnRow2Left, RadnRow2Right, RadnRow3Left, RadnRow3Right, RadnRow4Left,
  RadnRow4Right, RadnAdfWindow, RadnCourseWindow,
  AtcpCodeWindow,
  AudpButton1, AudpButton2, AudpButton3, AudpButton4, AudpButton5, AudpButton6, AudpButton7, AudpButton8,
  AudpLight1, AudpLight2, AudpLight3,
  AoptLine1, AoptLine2, AoptLine3, AoptLine4, AoptLine5, AoptLine6,
  // The overhead panels. ELEC: the pushbutton lights and the battery voltage readouts.
  ElecBat1Light, ElecBat2Light, ElecGen1Light, ElecGen2Light, ElecApuGenLight, ElecExtPwrLight, ElecBusTieLight,
  ElecAcEssFeedLight, ElecGalleyLight, ElecBat1Volts, ElecBat2Volts,
  // HYFU: the hydraulic pumps, the fuel pumps, X FEED and MODE SEL.
  HyfuGreenPumpLight, HyfuBluePumpLight, HyfuPtuLight, HyfuYellowPumpLight, HyfuElecPumpLight, HyfuLeftPump1Light,
  HyfuLeftPump2Light, HyfuCtrPump1Light, HyfuCtrPump2Light, HyfuRightPump1Light, HyfuRightPump2Light,
  HyfuXfeedLight, HyfuModeLight,
  // AIRC: RAM AIR, the selectors and temperature knobs, the bleed, pack and hot air lights.
  AircRamAir, AircXbleed, AircPackFlow, AircCkptTemp, AircFwdTemp, AircAftTemp, AircBleed1Light, AircBleed2Light,
  AircApuBleedLight, AircPack1Light, AircPack2Light, AircHotAirLight,
  // LOVH: ditching, cabin pressure, signs and interior lights, APU, anti-ice, exterior lights.
  LovhDitchGuard, LovhDitchLight, LovhLdgElev, LovhModeSelLight, LovhSpringSwitch, LovhEmerExit, LovhEmerExitLight,
  LovhNoSmoking, LovhSeatBelts, LovhAnnLt, LovhDome, LovhCompass, LovhOvhd, LovhApuMasterLight, LovhApuStartLight,
  LovhWingAntiIceLight, LovhEng1AntiIceLight, LovhEng2AntiIceLight, LovhWindowHeatLight, LovhStrobe, LovhBeacon,
  LovhWingLights, LovhNavLights, LovhTaxiLights, LovhLandingLights, LovhNoseLight,
  // FLTC and RLOH: the flight control computers' lights.
  FltcAdr1Light, FltcAdr2Light, FltcAdr3Light, FltcElac1Light, FltcSec1Light, FltcFac1Light,
  RlohElac2Light, RlohSec2Light, RlohSec3Light, RlohFac2Light,
  // RLOH: ventilation, the manual start guards and the wiper.
  RlohIsolValveLight, RlohBlowerLight, RlohExtractLight, RlohCabFansLight, RlohManStart1, RlohManStart2, RlohWiper,
  // LLOH: the GPWS lights, the wiper and the legends lit only by the light test.
  LlohGpwsSysLight, LlohGpwsGsLight, LlohGpwsFlapLight, LlohGpwsLdgLight, LlohWiper, LlohTestLegend,
  // ADIR: the data selector, the IR lights and ON BAT.
  AdirDataSelector, AdirIr1Light, AdirIr2Light, AdirIr3Light, AdirOnBatLight,
};

// A needle's dial: the angle (degrees clockwise from the top) at each value of its table,
// between which the simulator interpolates, and how its scale is printed on the face.
struct DialPoint {
  double value = 0, angle = 0;
};
struct Dial {
  std::span<const DialPoint> table;
  int radius = 0;                  // the scale's outer edge on the face
  std::span<const double> labels;  // the values printed beside their marks
  double label_scale = 1;          // a label prints its value times this
  double tick_step = 0;            // a small mark every this much; 0: marks at the table's points
};

// One element of a gauge's chain, in chain order (the background first).
struct ElementSpec {
  Role role = Role::Picture;
  std::int32_t image = 0;  // its image (an icon's first); 0 for a reserved place or a readout
  int x = 0, y = 0;        // gauge pixels of its top-left corner
  std::uint32_t flags = 0; // image flags it starts with
  // A readout (a string element) has characters: its box, how many it shows and their colour.
  int width = 0, height = 0, chars = 0;
  Rgb colour{};
  // A needle turns about (x, y) by its dial; a sprite, centred on (x, y), is turned by its first
  // source variable (degrees clockwise) and shifted by the other two (pixels), each times its
  // scale. A needle with a source variable and no callback of its role follows the variable.
  const Dial* dial = nullptr;
  bool sprite = false;
  std::array<std::int32_t, 3> sources{};
  std::array<double, 3> scales{1, 1, 1};
  bool placard = false;  // a readout in the placard's font ("Arial" bold) instead of "Quartz"
  // A slider moves its image by its value times this many pixels down (0: no slider).
  double slider_scale = 0;

  bool readout() const { return chars > 0; }
};

// What a click area does; the panels bind the mouse callback by it.
enum class Action {
  MpbkOverheadOpen, MpbkPedestalOpen, MpbkEcamToggle, MpbkWindow24Toggle, Window25Toggle,
  OhbkClose, CpbkClose, CpbkAftPedestal, CpbkOffset0888, ApbkClose, ApbkCentrePedestal, EcamClose,
  PfdZoom, NdZoom, EwdZoom, EwdzClose, SdZoom, SdzClose,
  // The flight control unit: the four knobs' left, right and centre parts, and its buttons.
  ApltSpeedDec, ApltSpeedInc, ApltSpeedKnob, ApltHeadingDec, ApltHeadingInc, ApltHeadingKnob,
  ApltAltitudeDec, ApltAltitudeInc, ApltAltitudeKnob, ApltVsDec, ApltVsInc, ApltVsKnob,
  ApltAp1, ApltAp2, ApltAthr, ApltLoc, ApltAppr, ApltExped, ApltSpdMach,
  // The EFIS control panel.
  DctlWpt, DctlVord, DctlNdb, DctlArpt, DctlModeKnob, DctlRangeKnob, DctlSource1Dec, DctlSource1Inc,
  DctlSource2Dec, DctlSource2Inc, DctlBaroStd, DctlBaroInhg, DctlBaroHpa, DctlBaroDec, DctlBaroInc, DctlFd, DctlLs,
  // The display brightness panel.
  DbrtPfdBrightness, DbrtNdBrightness, DbrtEcamBrightness, DbrtSelectorDec, DbrtSelectorInc, DbrtGpws,
  // The aft pedestal.
  ApedParkingBrake, ApedRudderTrim, ApedSpeedBrakeArm, ApedSpeedBrakeRet, ApedSpeedBrakeHalf, ApedSpeedBrake3,
  ApedSpeedBrakeFull, ApedFlapUp, ApedFlapDown,
  // The ECAM control panels.
  EcamEwdBrightness, EcamSdBrightness, EcamAttKnob, EcamAirKnob, EcamEisKnob, EcamEcamKnob,
  EcamPageEngine, EcamPageBleed, EcamPagePress, EcamPageElec, EcamPageHyd, EcamPageFuel, EcamPageApu,
  EcamPageCond, EcamPageDoor, EcamPageWheel, EcamPageFctl,
  // The pushback panel.
  PushCmd1, PushCmd0, PushCmd2, PushCmd3, PushEvent10355, PushEvent10357,
  // The glareshield and main-panel instruments.
  ChronoButton, NgpsButton, CautMasterWarning, CautMasterCaution, RmiLeftSwitch, RmiRightSwitch, GlvrGearLever,
  AbrkLo, AbrkMed, AbrkMax,
  // The pedestal: the thrust levers' drag areas, the engine start panel, the RMP, RADN, the
  // transponder, the audio buttons, TO/GA and the options panel's lines.
  ThrtLever1, ThrtLever2, ThrtBoth,
  EngsMaster1, EngsMaster2, EngsModeSelector,
  RmpMode1, RmpMode2, RmpCourseDec, RmpCourseInc,
  RadnSwap1, RadnSwap2, RadnSwap3, RadnSwap4, RadnKnob1Whole, RadnKnob2Whole, RadnKnob3Whole, RadnKnob4Whole,
  RadnKnob1Fract, RadnKnob2Fract, RadnKnob3Fract, RadnKnob4Fract, RadnAdfDigit1, RadnAdfDigit2, RadnAdfDigit3,
  RadnCourseDec, RadnCourseInc,
  AtcpDigit1, AtcpDigit2, AtcpDigit3, AtcpDigit4,
  AudpButton1, AudpButton2, AudpButton3, AudpButton4, AudpButton5, AudpButton6, AudpButton7, AudpButton8,
  TogaButton,
  AoptFbw, AoptCenterHelp, AoptCallouts, AoptAutotune, AoptColdDark, AoptResetFuelUsed,
  // The overhead panels: ELEC.
  ElecBat1, ElecBat2, ElecGen1, ElecGen2, ElecApuGen, ElecExtPwr, ElecBusTie, ElecAcEssFeed, ElecGalley,
  // HYFU.
  HyfuGreenPump, HyfuBluePump, HyfuPtu, HyfuYellowPump, HyfuElecPump, HyfuLeftPump1, HyfuLeftPump2, HyfuCtrPump1,
  HyfuCtrPump2, HyfuRightPump1, HyfuRightPump2, HyfuXfeed, HyfuMode,
  // AIRC.
  AircRamAir, AircXbleed, AircPackFlow, AircCkptTemp, AircFwdTemp, AircAftTemp, AircBleed1, AircBleed2, AircApuBleed,
  AircPack1, AircPack2, AircHotAir,
  // LOVH.
  LovhDitching, LovhLdgElev, LovhModeSel, LovhSpringUp, LovhSpringDown, LovhEmerExitInc, LovhEmerExitDec,
  LovhNoSmokingInc, LovhNoSmokingDec, LovhSeatBeltsInc, LovhSeatBeltsDec, LovhAnnLtInc, LovhAnnLtDec, LovhDomeInc,
  LovhDomeDec, LovhCompass, LovhOvhd, LovhApuMaster, LovhApuStart, LovhWingAntiIce, LovhEng1AntiIce, LovhEng2AntiIce,
  LovhWindowHeat, LovhStrobe, LovhBeacon, LovhWingLights, LovhNavLights, LovhTaxiLights, LovhLandingLights,
  LovhNoseNext, LovhNosePrev,
  // FLTC and RLOH's computers.
  FltcAdr1, FltcAdr2, FltcAdr3, FltcElac1, FltcSec1, FltcFac1, RlohElac2, RlohSec2, RlohSec3, RlohFac2,
  // RLOH.
  RlohIsolValve, RlohBlower, RlohExtract, RlohCabFans, RlohManStart1, RlohManStart2, RlohWiper,
  // LLOH.
  LlohGpwsSys, LlohGpwsGs, LlohGpwsFlap, LlohGpwsLdg, LlohWiper, LlohCallDingdong, LlohCallGround,
  // ADIR.
  AdirDataSelector, AdirIr1, AdirIr2, AdirIr3,
};

// A button's legend as printed on it; empty for an area that is no button.
std::string_view button_legend(Action a);

// One record of a gauge's mouse list, in gauge pixels: a click area (the hand cursor and a
// left single click unless it says otherwise), or a group's opening (its box, help id and
// tooltip; the boxes of its areas are relative to it) or end.
struct AreaSpec {
  enum class Kind { Area, Group, EndGroup };
  int x = 0, y = 0, width = 0, height = 0;
  Action action = Action::MpbkOverheadOpen;
  Kind kind = Kind::Area;
  std::int32_t cursor = 5;            // 1 up arrow, 2 down arrow, 5 hand
  std::uint32_t flags = 0x20000000u;  // the mouse actions that call it
  std::int32_t help_id = 0;           // a group's simulator tooltip id
  std::string_view tooltip{};         // a group's tooltip text
};

// A place on a gauge where its lit form shows a lamp lit: pixels there have the lit colour
// while the panel lights are on, the unlit lamp's otherwise.
struct Probe {
  int x = -1, y = -1;
};

// What a face prints beside its controls: a control's name or a position's mark, centred in
// its box, or a knob that never turns, printed on the face in its box.
struct FaceLabel {
  enum class Kind { Name, Knob };
  std::string_view text{};
  int x = 0, y = 0, width = 0, height = 0;
  Kind kind = Kind::Name;
};
// A name's box: as high as its type, whose capitals stand a little over 6 pixels tall.
inline constexpr int kNameHeight = 9;
// How wide a text is set in the names' type (the printed face's advances), whole pixels.
int name_width(std::string_view text);

// The pointer's angle of position `index` of a knob of `count` positions, degrees clockwise
// from straight up: the set's own angles when it has them, else the positions spread evenly
// over at most 270 degrees, 60 apart where they fit.
double position_angle(int index, int count, std::span<const double> angles = {});

struct GaugeArt {
  std::string_view gauge;
  int width = 0, height = 0;       // the face: the first element's image
  std::vector<ElementSpec> chain;  // empty: the gauge's elements come from elsewhere
  std::vector<AreaSpec> areas;
  std::vector<ImageSpec> images;   // every image the chain names, and any other the gauge owns
  Probe lit_probe{};               // where its lit form shows; (-1, -1): none
  int plate_left = 0;              // where its title plate may start (title_plate)
  std::vector<FaceLabel> labels;   // the names and marks its face prints
};

// A click area at its place on the gauge: a group's areas lie relative to the group, so their
// place adds the group's; `in_group` tells an area inside a group.
struct PlacedArea {
  const AreaSpec* area = nullptr;
  int x = 0, y = 0;
  bool in_group = false;
};
// The click areas of a gauge in list order, each at its place in gauge pixels.
std::vector<PlacedArea> placed_areas(const GaugeArt& art);

// Every gauge's artwork, in gauge-table order; gauges whose elements are built elsewhere (the
// displays) carry only their images and click areas.
const std::vector<GaugeArt>& gauges();

// A gauge's artwork by name, or null.
const GaugeArt* find(std::string_view gauge);

// Every image of the table, once each.
std::vector<ImageSpec> all_images();

// The colours the artwork is drawn in, shared by the tool and the tests that read pictures.
inline constexpr Rgb kPanelGrey{106, 118, 130};    // the panels' face
inline constexpr Rgb kPlate{72, 80, 90};           // title plates and the window strips
inline constexpr Rgb kLampOff{58, 62, 66};         // an integral lamp unlit
inline constexpr Rgb kLampLit{255, 214, 120};      // the same lamp floodlit
inline constexpr Rgb kLegendWhite{240, 240, 240};  // printed legends
inline constexpr Rgb kLegendLit{255, 226, 150};    // legends under the panel lights
inline constexpr Rgb kAmber{255, 199, 5};
inline constexpr Rgb kGreen{37, 206, 25};
inline constexpr Rgb kButtonFace{40, 44, 48};  // a pushbutton's, knob's and annunciator's face
inline constexpr Rgb kLegendDark{74, 78, 84};  // a pushbutton's legend while unlit
inline constexpr Rgb kLegendUnlit{150, 156, 164};  // an annunciator's legend, unlit, on the face
inline constexpr Rgb kWindowDark{14, 16, 18};  // a readout's window

// The standby attitude indicator: the round window of its bezel (centre and radius, gauge
// pixels), where the attitude picture turns, and that picture's size.
struct RoundWindow {
  int x = 0, y = 0, radius = 0;
};
inline constexpr RoundWindow kSadiWindow{41, 47, 25};
inline constexpr int kSadiBall = 100;

// A glareshield button: its face with the legend in the upper strip and the green bar centred
// below; the width is each button's own.
struct ButtonLayout {
  static constexpr int height = 22;
  static constexpr int legend_height = 14;  // the strip from the top (1 pixel in) holding the legend
  static constexpr int bar_y = 16, bar_width = 14, bar_height = 4;
  static constexpr int bar_x(int width) { return (width - bar_width) / 2; }
};

// Every panel face carries a title plate near its top-left corner with an integral lamp at the
// plate's left end; a lit group's head is the plate lit, and the lamp is the lit probe.
struct Plate {
  int x = 0, y = 0, width = 0, height = 0;
  int lamp_x = 0, lamp_y = 0;  // the lamp's centre
};
inline constexpr int kLampRadius = 3;
// `left`: where the plate may start, right of a click area in the corner (ECAM's close area).
Plate title_plate(int gauge_width, int gauge_height, int left = 0);
Plate title_plate(const GaugeArt& gauge);

}  // namespace pellwick::artwork
