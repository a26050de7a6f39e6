#pragma once
// How simhost hosts a gauge module: it loads the module's shared library, fills the module's
// import entry 0x0F with its panel-service table before any callback, and calls the gauges in
// the simulator's service order:
//
//   start:   connect (14) to every gauge; then per gauge install, post-install (3),
//            initialise, post-initialise (5)
//   frame:   for the gauges of open windows pre-update (6), the element update, post-update
//            (7), pre-draw (10)
//   reload:  pre-kill (12) and kill for every gauge, then install again (no disconnect)
//   reconnect: pre-kill and kill, disconnect (15) for every gauge, then connect and install
//   unload:  pre-kill and kill for every gauge, disconnect (15), then the library is closed
//
// Frames run on the window system's clock at 18 Hz (every 55 ms): each frame not paused moves
// the tick counter (variable 0x01) on by one. The module's timers are the same window system's
// timers, so they and the frames fire in time order on one loop, on one thread.
//
// The module reaches the host's platform through the process's registered Os, which the
// caller registers before load().

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/fsapi/fsapi.h"
#include "platform/os.h"
#include "platform/win/system.h"
#include "sim/calculator.h"
#include "sim/key_events.h"
#include "sim/vars.h"

namespace simhost {

// The simulator's frame period (18 frames to the second).
inline constexpr platform::win::Duration kFramePeriod{55};
// The gauge module under the simulator root.
inline constexpr const char* kModuleFile = "Gauges/libpellwick.so";

// What the panels (sim/panels.h) do for the host: which gauges are shown, the window slots,
// the element values of each update and the drawing after each frame. Without them every
// gauge counts as shown and the window slots do nothing.
class PanelHooks {
 public:
  virtual ~PanelHooks() = default;
  virtual bool shown(const platform::fsapi::GaugeHeader* gauge) const = 0;
  // slot::toggle_window, slot::close_window or slot::open_window with the window's number.
  virtual void window_service(int slot, std::int32_t window) = 0;
  virtual void element_value(const platform::fsapi::ElementHeader* element, double value) = 0;
  virtual void frame_done() = 0;
  // Draws the gauges of the open windows now (a host that draws only when it looks).
  virtual void draw() = 0;
  // The module's gauges are killed and disconnected and it is about to go: the panels take
  // back what they gave its elements (a module linked into the program keeps its elements).
  virtual void module_unloading() = 0;
  // The module was disconnected and connected again: its gauges are new.
  virtual void module_reconnected() {}
};

class GaugeHost {
 public:
  GaugeHost(platform::Os& os, Variables& variables);
  ~GaugeHost();
  GaugeHost(const GaugeHost&) = delete;
  GaugeHost& operator=(const GaugeHost&) = delete;

  // Opens `file` and finds its two tables; false with `error` set when the file cannot be
  // opened or lacks a table. Nothing is called yet.
  bool load(const std::filesystem::path& file, std::string& error);
  // Takes the tables of a module linked into this program (tests).
  bool attach(platform::fsapi::ImportEntry* import_table, const platform::fsapi::Linkage* linkage,
              std::string& error);
  bool loaded() const { return linkage_ != nullptr; }

  // Connects every gauge and installs them; then starts the frames on the window system.
  void start();
  // Runs `step` at the start of every frame, after the tick counter (the host's model and rows).
  void add_frame_step(std::function<void()> step) { frame_steps_.push_back(std::move(step)); }
  // One frame: the tick counter (unless paused), the frame steps, then the frame services.
  void frame();
  // Kills and installs every gauge again, without a disconnect.
  void reload();
  // Kills every gauge and disconnects it, then connects and installs every gauge again, without
  // closing the library (the simulator's disconnect and connect of a loaded module).
  void reconnect();
  // Kills every gauge, disconnects them and closes the library.
  void unload();

  // Whether the simulation is paused: a flag of its own unless a source is given (simhost's).
  void set_paused(bool paused) { paused_ = paused; }
  void set_pause_source(std::function<bool()> source) { pause_source_ = std::move(source); }
  bool paused() const { return pause_source_ ? pause_source_() : paused_; }
  // Whether frames end with the drawing service (the default). A host that shows nothing for a
  // long run (a headless flight) leaves it out, as a simulator sends no pre-draw to a panel it
  // does not draw; every update service still runs.
  void set_drawing(bool drawing) { drawing_ = drawing; }
  // With drawing left out: sends the drawing service to the shown gauges, then has the panels
  // compose their windows, so the pictures are those every frame's drawing would have left at
  // this moment (a gauge that draws on ticks of its own keeps its picture by the clock, not by
  // the drawing service). With drawing on it only composes.
  void draw();
  // The module's key events and calculator expressions go here.
  KeyEvents& key_events() { return key_events_; }
  Calculator& calculator() { return calculator_; }

  const std::vector<platform::fsapi::GaugeHeader*>& gauges() const { return gauges_; }
  const platform::fsapi::Linkage* linkage() const { return linkage_; }
  // The panels that show the gauges (null: none); they outlive the module's load.
  void set_panels(PanelHooks* panels) { panels_ = panels; }
  // Calls the gauge's callback with a service (the panels' window opened and closed).
  void call(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra = 0);
  const platform::fsapi::PanelServiceTable& services() const { return services_; }

 private:
  void install_all();
  void kill_all();
  // Gauge `index`'s update: its pre-update, its update (or its elements') and its post-update.
  void update(std::size_t index);
  static GaugeHost* current_;
  friend struct PanelServices;

  platform::Os& os_;
  Variables& variables_;
  void* library_ = nullptr;
  platform::fsapi::ImportEntry* import_table_ = nullptr;
  const platform::fsapi::Linkage* linkage_ = nullptr;
  std::vector<platform::fsapi::GaugeHeader*> gauges_;
  platform::fsapi::PanelServiceTable services_;
  platform::win::TimerId frame_timer_ = 0;
  bool installed_ = false;
  bool paused_ = false;
  bool drawing_ = true;
  std::function<bool()> pause_source_;
  std::vector<std::function<void()>> frame_steps_;
  PanelHooks* panels_ = nullptr;
  // For each gauge, whether it was updated since its window was last seen closed: a gauge whose
  // window opened after the last frame has shown nothing yet, and is updated before it is drawn.
  std::vector<bool> updated_;
  KeyEvents key_events_;
  Calculator calculator_;
};

}  // namespace simhost
