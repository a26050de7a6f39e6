#pragma once
// The module's test panel, its counterpart of the FMC's test cockpit: the module linked into
// the test program, hosted by the headless simulator in a simulator root of its own, with the
// module's first panel configuration. A test works it as a pilot and the simulator would:
//
//   pellwick::testing::Panel panel;                 // connected and installed
//   panel.module().state.aplt_Alt = 12000;          // the module's state at hand
//   panel.set_state("aplt_Alt", "12000");           // or by key, as the environment holds it
//   panel.pin(0x16C, 1);                            // a simulator variable held
//   panel.advance(250ms);                           // frames, the 250 ms and 25 ms timers
//   panel.click("FMC", 60, 30);                     // a gauge's click area, in gauge pixels
//   panel.reload();                                 // the panel removed and installed again
//   EXPECT_EQ(panel.key_events().front().id, 0x101F5);
//
// Set what the module must find at its connect (variables, options file, scenario) in the
// PanelSetup, or make it with `start = false` and call start() after setting them. One panel
// runs in a process at a time; each starts from a fresh process environment, so panels made
// one after the other each start from the initial panel state.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gauges/panels/artwork.h"
#include "platform/win/headless.h"
#include "sim/headless.h"
#include "sim/key_events.h"

namespace platform::draw {
class Surface;
}

namespace pellwick {

struct Module;
struct StateStore;

namespace testing {

struct PanelSetup {
  // The simulator root; a temporary folder of the panel's own, removed with it, when empty.
  std::filesystem::path root{};
  // The panel configuration put into the root's Gauges/ unless one is there; the module's own
  // when empty.
  std::filesystem::path panel_config{};
  // A scenario file (simhost --help) the aircraft starts from; parked at the gate when empty.
  std::filesystem::path scenario{};
  // The options file's text (Windows/MORVIK.CFG), written before the connect; none when empty.
  std::string options{};
  // Simulator variables pinned before the connect.
  std::vector<std::pair<std::int32_t, double>> pinned{};
  // The callout files the build made copied into the root's Sound/Morvik, unless that folder
  // is there already (a test that wants some of them missing or broken makes it itself).
  bool callout_files = true;
  // Connect and install at once; with false the test calls start().
  bool start = true;
  // Frames end with the drawing service (the displays render); a test that flies a long time
  // and looks at no display leaves it out.
  bool drawing = true;
};

class Panel {
 public:
  explicit Panel(PanelSetup setup = {});
  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  // Connects and installs the module's gauges and starts the frames.
  void start();
  // The module while it is connected; throws std::logic_error when it is not.
  Module& module();
  bool connected() const;

  // A state value by key, as text in the environment's encoding ("12000", "1",
  // "-99999.000000"); nullopt for a key the store lacks.
  std::optional<std::string> state(std::string_view key);
  // Sets a state value by key from text: an int a whole number, a bool "0" or "1", a double a
  // number. False, changing nothing, for an unknown key or a text that does not fit.
  bool set_state(std::string_view key, std::string_view text);

  // The simulator's variables: read, written as the model writes, or held until released.
  double variable(std::int32_t id) const { return sim_->get(id); }
  void set_variable(std::int32_t id, double value) { sim_->set(id, value); }
  void pin(std::int32_t id, double value) { sim_->pin(id, value); }
  void release(std::int32_t id) { sim_->release(id); }

  // The panel lights switched as the cockpit switches them: DC ESS powered from battery 1 and
  // the dome switch on or off; the lights follow at the next frame.
  void switch_panel_lights(bool on);

  // Writes an FSUIPC value as a client of the simulator does, so that the host follows it and
  // records the write; false when the write was refused.
  template <class T>
  bool write_fsuipc(std::uint32_t offset, const T& value) {
    return write_fsuipc_bytes(offset, &value, sizeof value);
  }
  bool write_fsuipc_bytes(std::uint32_t offset, const void* bytes, std::uint32_t size);

  // The key events the simulator received, oldest first.
  const std::vector<simhost::KeyEventRecord>& key_events() { return sim_->key_events().log(); }
  void clear_key_events() { sim_->key_events().clear_log(); }
  // The timers started and killed on the simulator's window system, oldest first.
  const std::vector<platform::win::HeadlessSystem::TimerRecord>& timer_log() { return sim_->win().timer_log(); }

  // Moves the clock on: frames every 55 ms, the module's timers when they are due.
  void advance(std::chrono::milliseconds duration) { sim_->advance(duration); }

  // The panel removed and installed again (no disconnect), and the simulator's disconnect and
  // connect of the loaded module.
  void reload() { sim_->gauges().reload(); }
  void reconnect() { sim_->gauges().reconnect(); }

  // A left (or right) click at gauge pixel x, y: press and release. Throws
  // std::invalid_argument for a gauge the panels do not place.
  void click(std::string_view gauge, int x, int y, bool right = false);
  // The picture of a gauge or of an open panel window, drawn now (null when the panels lack
  // it), and a gauge's as PNG. The panels draw only when asked, not at every frame.
  const platform::draw::Surface* picture(std::string_view gauge);
  const platform::draw::Surface* window_picture(std::int32_t window);
  void write_png(std::string_view gauge, const std::filesystem::path& file);
  void write_window_png(std::int32_t window, const std::filesystem::path& file);

  simhost::Headless& sim() { return *sim_; }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  bool own_root_ = false;
  std::unique_ptr<simhost::Headless> sim_;
};

// The middle of the click area of `action` on `gauge` as the artwork table places it, in gauge
// pixels; nullopt when the gauge has no such area.
std::optional<std::pair<int, int>> area_centre(std::string_view gauge, artwork::Action action);

// The state store by key, for a host that names values as text (paneltool).
std::optional<std::string> state_text(const StateStore& store, std::string_view key);
bool set_state_text(StateStore& store, std::string_view key, std::string_view text);

}  // namespace testing
}  // namespace pellwick
