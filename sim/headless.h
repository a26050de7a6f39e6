#pragma once
// One headless simulator for simhost --headless, tests and tools: a headless window system
// whose clock moves only when asked, a process with an in-memory environment, recording
// sound, the host's offsets, variables, key events and the gauge module (by file or by the
// tables of a module linked into the caller). It registers its platform as the process's for
// its lifetime, so only one runs in a process at a time.
//
//   simhost::Headless sim(root);
//   sim.load_module(root / "Gauges/libpellwick.so", error);
//   sim.start();
//   sim.pin(0x3D, 250);
//   sim.advance(1000ms);          // in frame-sized steps, companions called after each
//   std::string json = sim.json();

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fsapi/fsapi.h"
#include "platform/os.h"
#include "platform/sound/recording.h"
#include "platform/sys/process.h"
#include "platform/win/headless.h"
#include "sim/gauge_host.h"
#include "sim/host.h"
#include "sim/panels.h"
#include "sim/vars.h"

namespace simhost {

class Headless {
 public:
  // `root` is the simulator root (the process's current folder); `session` names its blocks
  // and interface (a name of its own when empty).
  explicit Headless(std::filesystem::path root = {}, std::string session = {});
  ~Headless();
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;

  // Loads the module; when a panel configuration lies beside it, its panels are placed too
  // (warnings go to standard error), else every gauge counts as shown.
  bool load_module(const std::filesystem::path& file, std::string& error);
  bool attach_module(platform::fsapi::ImportEntry* import_table, const platform::fsapi::Linkage* linkage,
                     std::string& error);
  // Places the attached module's gauges by the panel configuration `file`; false with `error`
  // naming it when it is missing or unreadable (warnings go to standard error).
  bool place_panels(const std::filesystem::path& file, std::string& error);
  // Connects and installs the module's gauges and starts the frames (frames run without a
  // module as well).
  void start();

  // Leaves the drawing out of the frames (every update service still runs): the gauges are
  // drawn and the windows composed only at draw(), when something looks at a picture.
  void draw_on_demand();
  // The pictures as every frame's drawing would have left them now.
  void draw() { gauges_->draw(); }

  // Reads and applies a scenario (sim/scenario.h); false with `error` naming the bad line.
  bool load_scenario(const std::filesystem::path& file, std::string& error);

  // The model's write, and a write that holds until released.
  void set(std::int32_t id, double value) { host_->vars.set(id, value); }
  void pin(std::int32_t id, double value) { host_->vars.pin(id, value); }
  void release(std::int32_t id) { host_->vars.release(id); }
  double get(std::int32_t id) const { return host_->vars.get(id); }

  // Moves the clock on by `duration` in steps of `step` (the last one shorter), calling every
  // companion after each step (another simulated process kept in lockstep).
  void advance(std::chrono::milliseconds duration, std::chrono::milliseconds step = std::chrono::milliseconds(55));
  // A check asked after every step of advance(); once it answers true the run is stopped:
  // advance returns, and every later advance returns at once with the clock where it stood.
  void stop_when(std::function<bool()> check) { stop_check_ = std::move(check); }
  bool stopped() const { return stopped_; }
  // Adds a companion; the number it returns takes it away again.
  int add_companion(std::function<void()> companion);
  void remove_companion(int id);

  // Variables, events and FSUIPC writes as JSON, the same bytes for the same run.
  std::string json(const std::vector<std::int32_t>& variables) const;

  platform::win::HeadlessSystem& win() { return win_; }
  platform::HeadlessProcess& process() { return process_; }
  platform::sound::RecordingSound& sound() { return sound_; }
  platform::Os& os() { return os_; }
  Host& host() { return *host_; }
  Variables& variables() { return host_->vars; }
  GaugeHost& gauges() { return *gauges_; }
  KeyEvents& key_events() { return gauges_->key_events(); }
  // The panels, once a module with a panel configuration is loaded; null otherwise.
  Panels* panels() { return panels_.get(); }
  const std::vector<std::string>& panel_warnings() const { return panel_warnings_; }

 private:
  platform::win::HeadlessSystem win_;
  platform::HeadlessProcess process_;
  platform::sound::RecordingSound sound_{win_};
  platform::Os os_;
  platform::ProcessOsScope registration_{os_};
  std::unique_ptr<Host> host_;
  std::unique_ptr<platform::fsuipc::Client> module_fsuipc_;
  std::unique_ptr<GaugeHost> gauges_;
  std::unique_ptr<Panels> panels_;
  std::vector<std::string> panel_warnings_;
  void run_companions();
  std::vector<std::pair<int, std::function<void()>>> companions_;
  int last_companion_ = 0;
  bool started_ = false;
  bool on_demand_ = false;
  std::function<bool()> stop_check_;
  bool stopped_ = false;
};

}  // namespace simhost
