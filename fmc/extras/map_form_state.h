#pragma once
// The route map window: its window and timer, its pictures, the map's scale, the waypoint
// list, the chosen view, the rubber band and the symbol sizes of the last drawing.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fmc/core/kit/chart_frame.h"
#include "platform/draw/draw.h"
#include "platform/win/system.h"

namespace lunavex {

// The window and its timer belong to the window system; they go with the state that made
// them, so no timer outlives the program state it would call.
struct MapWindowHandles {
  MapWindowHandles() = default;
  MapWindowHandles(const MapWindowHandles&) = delete;
  MapWindowHandles& operator=(const MapWindowHandles&) = delete;
  ~MapWindowHandles() {
    if (system == nullptr) return;
    if (timer != 0) system->kill_timer(timer);
    if (window != 0) system->destroy_window(window);
  }
  platform::win::System* system = nullptr;
  platform::win::WindowHandle window = 0;  // 0 while the window is not loaded
  platform::win::TimerId timer = 0;        // Timer1
};

// A control of the window, as the mouse finds it.
enum class MapControl { None, Label1, Map, Label2, List1, ListUp, ListDown, ListTrack, Command1, Option1, Option2 };

struct MapFormState {
  MapWindowHandles handles;
  int twips_x = 15, twips_y = 15;  // the desktop's twips per pixel when the window was made

  std::optional<platform::draw::Surface> form;  // the client area: controls and the map's copy
  std::optional<platform::draw::Surface> map;   // the map picture box

  // The map's scale; the whole world until the first framing.
  ChartFrame scale = ChartFrame::corners(-180, 90, 180, -90, 1, 1);

  bool file_map_view = false;  // Option2 chosen; Option1 (the internal view) at start
  std::vector<std::string> list;  // List1's entries, in route order
  int list_index = -1;            // the current entry; -1 none
  int list_top = 0;               // the first entry shown

  // Rubber band, map units: the press point and the opposite corner last drawn.
  float band_x1 = 0, band_y1 = 0, band_x2 = 0, band_y2 = 0;

  // Symbol radii of the last drawing: W/40, W/60, W/80, W/100.
  float radius_40 = 0, radius_60 = 0, radius_80 = 0, radius_100 = 0;

  MapControl pressed = MapControl::None;  // where the mouse went down, until it comes up
  int pressed_button = 0;                 // the button that went down there
  bool program_active = false;  // the map is the program's active window
  bool link_loss_reported = false;  // "not connected" shown for the present loss of the link
};

}  // namespace lunavex
