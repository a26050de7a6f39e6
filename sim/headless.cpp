// The headless simulator.
#include "sim/headless.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "platform/fsuipc/client.h"
#include "sim/model_frame.h"

namespace simhost {

namespace {

// Joins a host, an in-process FSUIPC client, a gauge host and optional panels on one simulated
// platform, so a gauge module can run without a real window system. The constructor builds them in
// dependency order and registers the per-frame steps; a module may then be loaded or attached
// before start() sets the frames going. From there advance() moves the window system's clock,
// which fires the frames, and then calls the companions. json() reads the outcome back from the
// variables, the key event log and the recorded offset writes.
std::string own_session() {
  static std::atomic<int> count{0};
  // The process id separates processes and the counter separates simulators within one: process
  // 4242 gets headless-4242-0, then headless-4242-1.
  return "headless-" + std::to_string(getpid()) + "-" + std::to_string(count++);
}

std::string hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

// Numbers print with up to 17 significant digits: the same value gives the same bytes.
std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

Headless::Headless(std::filesystem::path root, std::string session)
    : process_(session.empty() ? own_session() : std::move(session), std::move(root)),
      os_{.win = &win_, .sound = &sound_, .sys = &process_} {
  host_ = std::make_unique<Host>(os_);
  // The module's FSUIPC client reaches the host's offsets in-process.
  module_fsuipc_ = std::make_unique<platform::fsuipc::Client>(host_->offsets);
  // Set only now because the client needs the host's offsets, and the host is itself built from
  // os_.
  os_.fsuipc = module_fsuipc_.get();
  // Clients' writes reach the host; another simulator of the session may hold the endpoint.
  start_fsuipc(*host_);
  move_aircraft(*host_, kStartLatitude, kStartLongitude, kStartHeading);
  // A fixed start time, not the machine's clock, keeps repeated runs alike.
  set_clock(*host_, std::chrono::system_clock::from_time_t(1'750'000'000));
  gauges_ = std::make_unique<GaugeHost>(os_, host_->vars);
  gauges_->set_pause_source([this] { return host_->paused; });
  gauges_->add_frame_step([this] { pilot_frame(*host_, gauges_->key_events()); });
  gauges_->add_frame_step([this] { fsuipc_frame(*host_); });
  // The aircraft, parked until a scenario says otherwise, flown every frame.
  for (const auto& problem : load_world(*host_, process_.current_folder()))
    std::fprintf(stderr, "simhost: %s\n", problem.c_str());
  start_parked(*host_, gauges_->key_events(), gauges_->calculator());
  gauges_->add_frame_step([this] { model_frame(*host_, gauges_->key_events()); });
  // While the module waits on the clock (its disconnect), the other simulated processes run.
  win_.on_sleep([this] { run_companions(); });
}

bool Headless::load_scenario(const std::filesystem::path& file, std::string& error) {
  return simhost::load_scenario(*host_, gauges_->key_events(), gauges_->calculator(), file, error);
}

Headless::~Headless() {
  // Teardown goes from user to used: the panels refer to the gauge host, the gauge host to the
  // host's variables, and the client to its offsets. The pointer in os_ is cleared before the
  // client it names is freed.
  gauges_->unload();
  panels_.reset();
  gauges_.reset();
  os_.fsuipc = nullptr;
  module_fsuipc_.reset();
  end_host(*host_);
}

bool Headless::load_module(const std::filesystem::path& file, std::string& error) {
  if (!gauges_->load(file, error)) return false;
  if (std::filesystem::exists(file.parent_path() / kPanelFile) && !place_panels(file.parent_path() / kPanelFile, error)) {
    // A failed placement unloads the module again, so the caller is not left with a module it was
    // told had failed.
    gauges_->unload();
    return false;
  }
  return true;
}

bool Headless::place_panels(const std::filesystem::path& file, std::string& error) {
  const auto config = read_panel_config(file, error);
  if (!config) return false;
  panels_ = std::make_unique<Panels>(*gauges_, &win_);
  try {
    panels_->load(*config, panel_warnings_);
  } catch (const platform::draw::DrawError& e) {
    // Memory for the pictures ran out: the configuration asks too much of this machine.
    panels_.reset();
    error = file.string() + ": the panel windows cannot be made (" + e.what() + ")";
    return false;
  }
  // draw_on_demand() reaches only panels that already exist, so a choice made before these were
  // built is applied here.
  if (on_demand_) panels_->set_draw_each_frame(false);
  for (const auto& w : panel_warnings_) std::fprintf(stderr, "simhost: %s\n", w.c_str());
  return true;
}

bool Headless::attach_module(platform::fsapi::ImportEntry* import_table, const platform::fsapi::Linkage* linkage,
                             std::string& error) {
  return gauges_->attach(import_table, linkage, error);
}

void Headless::draw_on_demand() {
  on_demand_ = true;
  gauges_->set_drawing(false);
  if (panels_) panels_->set_draw_each_frame(false);
}

void Headless::start() {
  if (started_) return;
  started_ = true;
  if (gauges_->loaded()) {
    gauges_->start();
  } else {
    win_.set_timer(kFramePeriod, [this] { gauges_->frame(); });
  }
}

void Headless::advance(std::chrono::milliseconds duration, std::chrono::milliseconds step) {
  // A step of zero or less would never use up the duration, so the whole of it becomes one step.
  // Otherwise 250 ms in steps of 100 runs as 100, 100 and 50.
  if (step.count() <= 0) step = duration;
  while (duration.count() > 0 && !stopped_) {
    const auto now = std::min(step, duration);
    win_.advance(now);
    duration -= now;
    run_companions();
    // Asked after the companions, so the check sees their work from this step.
    if (stop_check_ && stop_check_()) stopped_ = true;
  }
}

int Headless::add_companion(std::function<void()> companion) {
  // Numbers start at 1 and are not handed out again after a removal, so an old one cannot take
  // away a later companion.
  companions_.emplace_back(++last_companion_, std::move(companion));
  return last_companion_;
}

void Headless::remove_companion(int id) {
  std::erase_if(companions_, [id](const auto& c) { return c.first == id; });
}

// A companion may start or end others while it runs: those present at the start run, once.
void Headless::run_companions() {
  std::vector<int> ids;
  for (const auto& c : companions_) ids.push_back(c.first);
  for (int id : ids) {
    const auto it = std::find_if(companions_.begin(), companions_.end(), [id](const auto& c) { return c.first == id; });
    if (it == companions_.end()) continue;
    // Called through a copy: a companion that removes itself, or adds others and makes the vector
    // reallocate, would otherwise destroy or move the function while it runs.
    auto companion = it->second;
    companion();
  }
}

std::string Headless::json(const std::vector<std::int32_t>& ids) const {
  std::string out = "{\n  \"time_ms\": " + std::to_string(win_.now().count()) + ",\n  \"variables\": {";
  const char* sep = "";
  for (std::int32_t id : ids) {
    out += sep;
    out += "\n    \"" + hex(static_cast<std::uint32_t>(id)) + "\": ";
    if (host_->vars.type(id) == platform::fsapi::variable_type::text) {
      std::string quoted;
      for (char c : host_->vars.text(id)) {
        if (c == '"' || c == '\\') quoted += '\\';
        // Control characters are dropped. Without the cast, bytes from 0x80 up would be negative
        // where char is signed, and would be dropped too.
        if (static_cast<unsigned char>(c) >= 0x20) quoted += c;
      }
      out += "\"" + quoted + "\"";
    } else {
      out += number(host_->vars.get(id));
    }
    sep = ",";
  }
  out += "\n  },\n  \"events\": [";
  sep = "";
  for (const KeyEventRecord& e : gauges_->key_events().log()) {
    out += sep;
    out += "\n    {\"id\": \"" + hex(static_cast<std::uint32_t>(e.id)) + "\", \"value\": " + std::to_string(e.value) +
           ", \"time_ms\": " + std::to_string(e.time.count()) + "}";
    sep = ",";
  }
  out += "\n  ],\n  \"fsuipc_writes\": [";
  sep = "";
  for (const auto& w : host_->offsets.writes()) {
    out += sep;
    out += "\n    {\"offset\": \"" + hex(w.offset) + "\", \"bytes\": \"";
    for (std::uint8_t b : w.bytes) {
      char two[3];
      // Zero padding gives each byte two characters: the bytes 1 and 0x2F print as 012F.
      std::snprintf(two, sizeof two, "%02X", b);
      out += two;
    }
    out += "\"}";
    sep = ",";
  }
  out += "\n  ]\n}\n";
  return out;
}

}  // namespace simhost
