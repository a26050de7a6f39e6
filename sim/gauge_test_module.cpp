// A small gauge module for the host's tests: two gauges whose callbacks and element routines
// write what the host called, in order, into the environment of the process's platform
// instance (so the record outlives the module), and three timers of 25, 55 and 250 ms started
// at the first gauge's post-install on the process's window system. The first gauge has one
// element whose source variable is the tick counter.
#include <cstdint>
#include <string>

#include "platform/fsapi/fsapi.h"
#include "platform/os.h"
#include "platform/sys/process.h"
#include "platform/win/system.h"

namespace fsapi = platform::fsapi;

namespace {

fsapi::PanelServiceTable* panel_services() noexcept;

// With GAUGE_TEST_QUIET set (long runs that measure the host) nothing is recorded.
void append(const char* name, const std::string& word) {
  platform::Os* os = platform::process_os();
  if (os == nullptr || os->sys == nullptr || os->sys->get_env("GAUGE_TEST_QUIET")) return;
  std::string log = os->sys->get_env(name).value_or("");
  if (!log.empty()) log += ' ';
  os->sys->set_env(name, log + word);
}
void note(const fsapi::GaugeHeader* g, const std::string& what) {
  append("GAUGE_TEST_LOG", std::string(g->name) + ":" + what);
}

platform::win::TimerId timers[3] = {};

void start_timers() {
  platform::Os* os = platform::process_os();
  if (os == nullptr || os->win == nullptr) return;
  platform::win::System* win = os->win;
  const int periods[3] = {25, 55, 250};
  for (int i = 0; i < 3; ++i) {
    const int period = periods[i];
    timers[i] = win->set_timer(platform::win::Duration(period), [win, period] {
      append("GAUGE_TEST_TICKS", std::to_string(period) + "@" + std::to_string(win->now().count()));
    });
  }
}
void kill_timers() {
  platform::Os* os = platform::process_os();
  for (platform::win::TimerId& t : timers) {
    if (t != 0 && os != nullptr && os->win != nullptr) os->win->kill_timer(t);
    t = 0;
  }
}

// Reads an expression as the module does: precompile, copy the code, execute the copy.
std::string read_text(const char* expression) {
  fsapi::PanelServiceTable* t = panel_services();
  const void* code = nullptr;
  std::int32_t size = 0;
  if (t->get<fsapi::Precompile>(fsapi::slot::precompile)(&code, &size, expression) == 0) return "fail";
  std::string copy(static_cast<const char*>(code), static_cast<std::size_t>(size));
  const char* text = nullptr;
  t->get<fsapi::ExecuteCalculator>(fsapi::slot::execute_calculator)(copy.data(), nullptr, nullptr, &text);
  return text != nullptr ? text : "null";
}

void callback(fsapi::GaugeHeader* g, std::int32_t service, std::uintptr_t) {
  std::string word = std::to_string(service);
  if (service == fsapi::service::connect) {
    // The host must have filled the panel-service entry before this first call: look the tick
    // counter up through it.
    fsapi::PanelServiceTable* t = panel_services();
    fsapi::VariableRecord tick;
    tick.id = 0x01;
    tick.value.number = -1.0;
    if (t != nullptr) t->get<fsapi::VariableService>(fsapi::slot::look_up_variable)(&tick);
    word += t != nullptr && tick.value.number >= 0.0 ? "+services" : "-services";
  }
  note(g, word);
  if (g->name == std::string("TST2") && service == fsapi::service::post_initialise) {
    // The battery master through the key-event slot, the registration through the calculator.
    panel_services()->get<fsapi::SendKeyEvent>(fsapi::slot::send_key_event)(0x102C1, 0);
    append("GAUGE_TEST_CALC", read_text("(A:ATC ID, string)"));
    append("GAUGE_TEST_CALC", read_text("(A:XYZ, bool)"));
  }
  if (g->name == std::string("TST1")) {
    if (service == fsapi::service::post_install) start_timers();
    if (service == fsapi::service::pre_kill) kill_timers();
  }
}

// The standard element routines forward to the simulator's, as a module's do.
void forward(fsapi::GaugeHeader* g, int slot) {
  fsapi::PanelServiceTable* t = panel_services();
  if (t != nullptr) t->get<fsapi::ElementRoutine>(slot)(g);
}
void install(fsapi::GaugeHeader* g) { note(g, "install"); forward(g, fsapi::slot::element_install); }
void initialise(fsapi::GaugeHeader* g) { note(g, "initialise"); forward(g, fsapi::slot::element_initialise); }
void update(fsapi::GaugeHeader* g) { note(g, "update"); forward(g, fsapi::slot::element_update); }
void kill(fsapi::GaugeHeader* g) { note(g, "kill"); forward(g, fsapi::slot::element_kill); }

double element_callback(fsapi::ElementHeader* e) {
  append("GAUGE_TEST_ELEMENT", std::to_string(static_cast<long long>(e->source[0].value.number)));
  return 0.0;
}

fsapi::ElementHeader background = [] {
  fsapi::ElementHeader e;
  e.callback = &element_callback;
  e.source[0].id = 0x01;
  return e;
}();
fsapi::ElementHeader* elements1[] = {&background, nullptr};
fsapi::ElementHeader* elements2[] = {nullptr};

fsapi::GaugeHeader make_gauge(const char* name, fsapi::ElementHeader* const* elements) {
  fsapi::GaugeHeader g;
  g.name = name;
  g.elements = elements;
  g.install = &install;
  g.initialise = &initialise;
  g.update = &update;
  g.kill = &kill;
  g.width = 10;
  g.callback = &callback;
  return g;
}
fsapi::GaugeHeader gauge1 = make_gauge("TST1", elements1);
fsapi::GaugeHeader gauge2 = make_gauge("TST2", elements2);
fsapi::GaugeHeader* const gauge_list[] = {&gauge1, &gauge2, nullptr};

void nothing() {}

}  // namespace

extern "C" {
__attribute__((visibility("default"))) fsapi::ImportEntry ImportTable[] = {
    {fsapi::kPanelServiceEntry, nullptr}, {0, nullptr}};
__attribute__((visibility("default"))) fsapi::Linkage Linkage = {0x13, &nothing, &nothing, 0, 0, 0x900, gauge_list};
}

namespace {
fsapi::PanelServiceTable* panel_services() noexcept {
  return static_cast<fsapi::PanelServiceTable*>(ImportTable[0].pointer);
}
}  // namespace
