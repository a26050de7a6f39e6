#pragma once
// The cockpit's artwork table: for every gauge with pictures of its own, the size of its face,
// its element chain (image ids, positions, the flags it starts with) and its click areas. One
// table feeds both sides: tools/panelart draws every image it names at its size, and the
// module builds its element chains and mouse lists from it, so the pictures, the heads of the
// lit overlays and the click areas always agree.
//
// Data only: no callback lives here. An element or area names its role or action, and the
// panels bind each to its callback (panel_lists.h).

#include <cstdint>
#include <string_view>
#include <vector>

namespace pellwick::artwork {

// What an image shows; the artwork tool draws each by its look.
enum class Look {
  Background,     // the panel's face: grey, printed legends, the unlit lamps
  LitBackground,  // the same face floodlit: lit legends and lamps (a full-size lit overlay)
  LitPlate,       // the panel's title plate lit: the head of a lit group
  LitIcon,        // a small lit overlay shown by an icon (TOGA, PUSH)
  Display,        // a black display face
  Invisible,      // a plain dark image of a gauge that shows nothing (MSYS, MSND)
  FmcPlaceholder, // the CDU placeholder: a dark bezel with its legend
};

// One image of the module's resources.
struct ImageSpec {
  std::int32_t id = 0;
  int width = 0, height = 0;
  Look look = Look::Background;
  std::string_view legend{};  // the title printed on it
};

// What an element of a chain is for; the panels bind the callback by it.
enum class Role {
  Picture,      // a static image without a callback
  Reserved,     // a place in the chain kept for a control of the panel; not drawn, no image
  OverlayIcon,  // an icon shown while the panel lights are on (TOGA, PUSH)
};

// One element of a gauge's chain, in chain order (the background first).
struct ElementSpec {
  Role role = Role::Picture;
  std::int32_t image = 0;  // its image (an icon's first); 0 for a reserved place
  int x = 0, y = 0;        // gauge pixels of its top-left corner
  std::uint32_t flags = 0; // image flags it starts with
};

// What a click area does; the panels bind the mouse callback by it.
enum class Action {
  MpbkOverheadOpen, MpbkPedestalOpen, MpbkEcamToggle, MpbkWindow24Toggle, Window25Toggle,
  OhbkClose, CpbkClose, CpbkAftPedestal, CpbkOffset0888, ApbkClose, ApbkCentrePedestal, EcamClose,
  PfdZoom, NdZoom, EwdZoom, EwdzClose, SdZoom, SdzClose,
};

// One click area of a gauge, in gauge pixels.
struct AreaSpec {
  int x = 0, y = 0, width = 0, height = 0;
  Action action = Action::MpbkOverheadOpen;
};

// A place on a gauge where its lit form shows a lamp lit: pixels there have the lit colour
// while the panel lights are on, the unlit lamp's otherwise.
struct Probe {
  int x = -1, y = -1;
};

struct GaugeArt {
  std::string_view gauge;
  int width = 0, height = 0;       // the face: the first element's image
  std::vector<ElementSpec> chain;  // empty: the gauge's elements come from elsewhere
  std::vector<AreaSpec> areas;
  std::vector<ImageSpec> images;   // every image the chain names, and any other the gauge owns
  Probe lit_probe{};               // where its lit form shows; (-1, -1): none
};

// Every gauge's artwork, in gauge-table order; gauges whose elements are built elsewhere (the
// displays) carry only their images and click areas.
const std::vector<GaugeArt>& gauges();

// A gauge's artwork by name, or null.
const GaugeArt* find(std::string_view gauge);

// Every image of the table, once each.
std::vector<ImageSpec> all_images();

// The colours the artwork is drawn in, shared by the tool and the tests that read pictures.
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr Rgb kPanelGrey{106, 118, 130};    // the panels' face
inline constexpr Rgb kLampOff{58, 62, 66};         // an integral lamp unlit
inline constexpr Rgb kLampLit{255, 214, 120};      // the same lamp floodlit
inline constexpr Rgb kLegendWhite{240, 240, 240};  // printed legends
inline constexpr Rgb kLegendLit{255, 226, 150};    // legends under the panel lights
inline constexpr Rgb kAmber{255, 199, 5};
inline constexpr Rgb kGreen{37, 206, 25};

// Every panel face carries a title plate near its top-left corner with an integral lamp at the
// plate's left end; a lit group's head is the plate lit, and the lamp is the lit probe.
struct Plate {
  int x = 0, y = 0, width = 0, height = 0;
  int lamp_x = 0, lamp_y = 0;  // the lamp's centre
};
inline constexpr int kLampRadius = 3;
Plate title_plate(int gauge_width, int gauge_height);

}  // namespace pellwick::artwork
