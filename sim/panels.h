#pragma once
// The panels: the gauges of the module placed in windows by the panel configuration, their
// element trees drawn after each frame, their mouse rectangles worked by the pointer.
//
// Windows: the main panel (number 0) draws in simhost's "Main Panel" window, the others are
// pop-ups owned by the main window. A pop-up larger than the screen's room (its frame allowed
// for) is scaled down to it, both ways alike, and kept on the screen; a zoom window (one gauge
// named as a main-panel display with a Z added) opens beside the main window where the screen
// has room, else over its own small display, never above the displays' top row. The module's toggle, close and open slots (0x8C, 0xB4,
// 0xB8) and the user's close box open and close them; each opening sends service 16 and each
// closing service 17 to the window's gauges. The frame's services go to the gauges of open
// windows only. A reconnect of the module tells the new gauges of every open pop-up that
// their window is open (service 16), so the module's window words follow what is on screen.
//
// Drawing: every element has a surface with a device context over it (the element's `dc`),
// made at load, into which the module may draw (the displays draw into their child element's).
// A gauge is drawn at its own size (its first element's image) and stretched into its box,
// except that a gauge that a pop-up window shows larger than its own size (a zoom window) is
// drawn at its box's size: its elements' surfaces are made that much larger, so what the
// module draws into them is drawn at the pixels it is shown at. The main panel is scaled as a
// whole to the window it is shown in (panel_view.h); a pop-up shows its configured size.
//
// After each frame a gauge of an open window is drawn again only when what its elements
// report differs from its last drawing (the chain of elements shown, each icon's image, text,
// needle, slider and sprite value, and the pixels the module drew into an element's surface),
// and a window presents only the boxes of the gauges drawn again. What was drawn is kept per
// gauge (the recording canvas).
//
// Mouse: points are gauge pixels. A parent record opens a group whose children are relative
// to it; the first click area holding the point takes a press, with 0x20000000 (left) or
// 0x80000000 (right) when it asks for it. While the button is held an area with 0x00200000 is
// called again every kRepeatPeriod; one with 0x00800000 gets the moving point; on release an
// area with 0x00020000 (left) or 0x00080000 (right) is called with that flag. Points passed
// are relative to the area.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw/dc.h"
#include "platform/draw/draw.h"
#include "platform/fsapi/fsapi.h"
#include "platform/win/system.h"
#include "sim/gauge_host.h"
#include "sim/panel_config.h"
#include "sim/panel_view.h"

namespace simhost {

// How often a held repeat area is called again.
inline constexpr platform::win::Duration kRepeatPeriod{110};

// One element as the last draw showed it.
struct DrawnElement {
  const platform::fsapi::ElementHeader* element = nullptr;
  std::int32_t kind = 0;
  platform::Rect box;   // in gauge pixels (needles and sprites: their image before turning)
  int image = -1;       // icons: the index drawn
  double value = 0;     // icons, needles, sliders: the value drawn by; sprites: the angle
  double angle = 0;     // needles and sprites: degrees clockwise from up
  std::string text;     // strings
};

// What the pointer is over: the tooltip and help id of its group, the cursor of its area.
struct Hover {
  std::string tooltip;
  std::int32_t help_id = 0;
  std::int32_t cursor = platform::fsapi::cursor::none;
};

class Panels;
// Reads the panel configuration beside the loaded module's `module_file` and places its gauges
// in `panels`; false with `error` naming the file when it is missing or unreadable. Warnings
// (gauges the module lacks) are added to `warnings`.
bool load_panels(Panels& panels, const std::filesystem::path& module_file, std::string& error,
                 std::vector<std::string>& warnings);

class Panels : public PanelHooks {
 public:
  // `system` runs the repeat timer and, after show_in, the windows; it may be null (no
  // repeats, no windows).
  Panels(GaugeHost& host, platform::win::System* system);
  ~Panels() override;
  Panels(const Panels&) = delete;
  Panels& operator=(const Panels&) = delete;

  // Places the loaded module's gauges by `config` and prepares every element's surface and
  // device context; call before the host starts. A gauge the module lacks is skipped with one
  // warning line in `warnings`. A bitmap resource that cannot be decoded is a warning too.
  void load(const PanelConfig& config, std::vector<std::string>& warnings);
  // The keys, focus and pointer of the pop-ups beyond their gauges' own (the pilot's keys): set
  // before show_in.
  platform::win::WindowHandlers popup_keys;
  // Shows the windows: the main panel in `panel_window` (scaled to its size), the others as
  // pop-ups owned by `main_window`.
  void show_in(platform::win::WindowHandle main_window, platform::win::WindowHandle panel_window);
  // The main panel's window is now `width` x `height`: the panel is scaled to it and drawn
  // afresh.
  void show_main_at(int width, int height);
  // Where the window's panel stands in the window's pixels.
  PanelView view(std::int32_t id) const;

  // Window numbers; false for a number the configuration lacks.
  bool open_window(std::int32_t id);
  bool close_window(std::int32_t id);
  bool toggle_window(std::int32_t id);
  bool window_open(std::int32_t id) const;
  bool has_window(std::int32_t id) const;
  // The window's handle once shown (0 otherwise).
  platform::win::WindowHandle window_handle(std::int32_t id) const;

  // The pictures of the last draw: a window's, a gauge's (null when unknown or never drawn).
  const platform::draw::Surface* window_surface(std::int32_t id) const;
  const platform::draw::Surface* gauge_surface(const std::string& name) const;
  // The elements the last draw of the gauge showed, in drawing order.
  const std::vector<DrawnElement>* drawn(const std::string& name) const;
  // How many times the gauge's picture was drawn (0 for an unknown gauge).
  int paintings(const std::string& name) const;
  // Draws the gauges of the open windows whose elements changed and presents what changed.
  void draw() override;
  // The next draw draws every gauge of the open windows again and presents them whole.
  void invalidate();
  // Whether every frame ends with a draw (the default); a test host that looks at pictures
  // only now and then draws when it looks.
  void set_draw_each_frame(bool each_frame) { draw_each_frame_ = each_frame; }

  // The pointer on a gauge, in gauge pixels; false when the gauge is not placed.
  bool press(const std::string& gauge, int x, int y, bool right = false);
  bool move(const std::string& gauge, int x, int y);
  bool release(const std::string& gauge, int x, int y, bool right = false);
  const Hover& hover() const { return hover_; }
  // A window's pointer events and paint, in window pixels (simhost's main panel window).
  void window_pointer(std::int32_t id, int kind, const platform::win::MouseEvent& m);
  void paint(std::int32_t id);
  static constexpr int kPointerDown = 0, kPointerMove = 1, kPointerUp = 2;

  // PanelHooks
  bool shown(const platform::fsapi::GaugeHeader* gauge) const override;
  void window_service(int slot, std::int32_t window) override;
  void element_value(const platform::fsapi::ElementHeader* element, double value) override;
  void frame_done() override {
    if (draw_each_frame_) draw();
  }
  void module_unloading() override;
  void module_reconnected() override;

 private:
  struct ElementState;
  struct GaugeState;
  struct WindowState;
  struct Planned;
  struct Hit {
    const platform::fsapi::MouseRect* area = nullptr;
    platform::fsapi::MousePoint point;  // relative to the area
    platform::Rect box;                 // the area in gauge pixels
    Hover hover;
  };

  GaugeState* gauge(const std::string& name);
  const GaugeState* gauge(const std::string& name) const;
  WindowState* window(std::int32_t id);
  const WindowState* window(std::int32_t id) const;
  const platform::draw::Surface* image(std::int32_t id) const;
  void prepare(platform::fsapi::ElementHeader* element, double sx, double sy);
  void set_open(WindowState& w, bool open);
  // A zoom window: a pop-up of one gauge named as a main-panel display with a Z added (PFDZ
  // shows the PFD larger). The display it enlarges, null for another pop-up.
  const GaugeState* small_display(const WindowState& w) const;
  // A zoom window being opened goes beside the main window where the screen has room, clear of
  // the other zoom windows, else over its own display, no higher than the displays' top.
  void place_zoom(WindowState& w);
  void place(WindowState& w, int width, int height);
  bool plan_gauge(GaugeState& g);
  void paint_gauge(GaugeState& g);
  void paint_element(GaugeState& g, const Planned& p);
  bool element_changed(ElementState& s);
  void present(WindowState& w);
  Hit hit(const GaugeState& g, int x, int y) const;
  void stop_holding();
  void window_mouse(WindowState& w, int kind, const platform::win::MouseEvent& m);

  GaugeHost& host_;
  platform::win::System* system_;
  platform::draw::GdiObjects objects_;
  std::map<std::int32_t, std::shared_ptr<const platform::draw::Surface>> images_;  // decoded once a process
  std::map<const platform::fsapi::ElementHeader*, std::unique_ptr<ElementState>> elements_;
  std::vector<std::unique_ptr<GaugeState>> gauges_;
  std::vector<std::unique_ptr<WindowState>> windows_;
  platform::win::WindowHandle main_window_ = 0;
  bool draw_each_frame_ = true;

  // The button held: its gauge, area, flags, and the repeat timer.
  GaugeState* held_gauge_ = nullptr;
  Hit held_;
  bool held_right_ = false;
  platform::win::TimerId repeat_timer_ = 0;
  Hover hover_;
};

}  // namespace simhost
