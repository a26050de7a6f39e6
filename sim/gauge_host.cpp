// The gauge module host: loading, the panel-service table, the service order and the frames.
#include "sim/gauge_host.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <map>
#include <system_error>

#include "runtime/file_read.h"

namespace simhost {

namespace fsapi = platform::fsapi;

// Runs a gauge module, a shared library of gauges, inside the simulator process. load() checks and
// opens the file, and attach() puts the host's service table into the module's import table and
// collects its gauges. start() then connects and installs the gauges and sets the timer that calls
// frame(), which updates them; draw() has the panels paint. The module's own calls come back
// through PanelServices, which finds the host through current_, so only one host per process can
// have a module attached. unload() undoes it all, closing the library last.
GaugeHost* GaugeHost::current_ = nullptr;

// The panel-service table's routines. The module calls them without a context, so they serve
// the one host of the process.
struct PanelServices {
  // Null before attach() and after unload(); the routines below check for that and then do nothing
  // or return 0.
  static GaugeHost* host() { return GaugeHost::current_; }

  // Element routines: the update looks up each element's source variables and calls its
  // callback, through the chain of first children; the others have nothing to do yet.
  static void element_nothing(fsapi::GaugeHeader*) {}
  static void element_update(fsapi::GaugeHeader* gauge) {
    GaugeHost* h = host();
    if (h == nullptr || gauge == nullptr || gauge->elements == nullptr) return;
    // The element list ends with a null pointer. From each entry the inner loop goes down through
    // first_child alone.
    for (fsapi::ElementHeader* const* e = gauge->elements; *e != nullptr; ++e) {
      for (fsapi::ElementHeader* element = *e; element != nullptr; element = element->first_child) {
        // The sources are looked up before the callback runs, so it computes from current values.
        // An id of 0 marks an unused source.
        for (fsapi::VariableRecord& source : element->source) {
          if (source.id != 0) h->variables_.look_up(source);
        }
        // An element without a callback gives no value, but its sources are refreshed and its
        // children still visited.
        if (element->callback == nullptr) continue;
        const double value = element->callback(element);
        if (h->panels_ != nullptr) h->panels_->element_value(element, value);
      }
    }
  }

  static void send_key_event(std::int32_t id, std::int32_t value) {
    GaugeHost* h = host();
    if (h != nullptr) h->key_events_.send_from_module(id, value);
  }
  static void initialise_variable(fsapi::VariableRecord* record) {
    GaugeHost* h = host();
    if (h == nullptr || record == nullptr) return;
    // The record is tied to the host's variables and then looked up at once, so it holds a value
    // before the first update.
    record->pointer = &h->variables_;
    h->variables_.look_up(*record);
  }
  static void look_up_variable(fsapi::VariableRecord* record) {
    GaugeHost* h = host();
    if (h != nullptr && record != nullptr) h->variables_.look_up(*record);
  }
  // The table's window routines receive only an id, so each slot gets its own instance of this
  // template, which passes the slot number on and lets one panel function tell toggle, open and
  // close apart.
  template <int Slot>
  static void window(std::int32_t id) {
    GaugeHost* h = host();
    if (h != nullptr && h->panels_ != nullptr) h->panels_->window_service(Slot, id);
  }
  static std::int32_t precompile(const void** code, std::int32_t* size, const char* text) {
    GaugeHost* h = host();
    if (h == nullptr) return 0;
    // The module passes the text last, the calculator takes it first.
    return h->calculator_.precompile(text, code, size);
  }
  static std::int32_t execute(const void* code, double* number, std::int32_t* integer, const char** text) {
    GaugeHost* h = host();
    return h == nullptr ? 0 : h->calculator_.execute(code, number, integer, text);
  }

  static void fill(fsapi::PanelServiceTable& t) {
    for (int s : {fsapi::slot::element_query, fsapi::slot::element_install, fsapi::slot::element_initialise,
                  fsapi::slot::element_generate, fsapi::slot::element_draw, fsapi::slot::element_kill}) {
      t.set(s, &element_nothing);
    }
    t.set(fsapi::slot::element_update, &element_update);
    t.set(fsapi::slot::send_key_event, &send_key_event);
    t.set(fsapi::slot::initialise_variable, &initialise_variable);
    t.set(fsapi::slot::look_up_variable, &look_up_variable);
    t.set(fsapi::slot::toggle_window, &window<fsapi::slot::toggle_window>);
    t.set(fsapi::slot::open_window, &window<fsapi::slot::open_window>);
    t.set(fsapi::slot::close_window, &window<fsapi::slot::close_window>);
    t.set(fsapi::slot::precompile, &precompile);
    t.set(fsapi::slot::execute_calculator, &execute);
  }
};

GaugeHost::GaugeHost(platform::Os& os, Variables& variables)
    : os_(os), variables_(variables), key_events_(variables, os.win), calculator_(variables) {
  // The table is filled before attach() can hand out its address.
  PanelServices::fill(services_);
}

GaugeHost::~GaugeHost() {
  // Unloading here, while the members still exist, lets the gauges' kill and disconnect callbacks
  // use the host's services one last time.
  if (loaded()) unload();
}

// All checks come before the first change, so a refused module leaves the host as it was and
// load() can close the library at once.
bool GaugeHost::attach(fsapi::ImportEntry* import_table, const fsapi::Linkage* linkage, std::string& error) {
  if (loaded()) {
    error = "a gauge module is already loaded";
    return false;
  }
  if (current_ != nullptr) {
    error = "another gauge host of this process has a module loaded";
    return false;
  }
  if (import_table == nullptr || linkage == nullptr || linkage->gauges == nullptr) {
    error = "the module lacks its import table or linkage";
    return false;
  }
  fsapi::ImportEntry* panels = nullptr;
  // Only an entry with both id 0 and a null pointer ends the table; an entry with an id whose
  // pointer is still to be filled does not. If the panel-service id occurs twice, the last entry
  // is used.
  for (fsapi::ImportEntry* e = import_table; e->id != 0 || e->pointer != nullptr; ++e) {
    if (e->id == fsapi::kPanelServiceEntry) panels = e;
  }
  if (panels == nullptr) {
    error = "the module's import table has no panel-service entry";
    return false;
  }
  // The module may call the host from its first callback on.
  panels->pointer = &services_;
  import_table_ = import_table;
  linkage_ = linkage;
  gauges_.clear();
  for (fsapi::GaugeHeader* const* g = linkage->gauges; *g != nullptr; ++g) gauges_.push_back(*g);
  // One flag per gauge, by its index in gauges_: whether it has been updated since it was last
  // hidden or killed.
  updated_.assign(gauges_.size(), false);
  // Must be set before start() sends the first callback, because the service routines find the
  // host through it.
  current_ = this;
  return true;
}

namespace {

// Why `file` cannot be loaded as a shared library without harm, or empty: it must be a regular
// file (opening a FIFO waits for a writer, and no signal ends the wait), with an ELF header of
// this machine's class and byte order, and every program header and every segment the loader
// maps inside the file: a cut library is mapped past its end, and the first touch of such a page
// ends the process with SIGBUS.
std::string library_fault(const std::filesystem::path& file) {
  const runtime::FileRead header = runtime::read_regular_file_part(file, 0, sizeof(Elf64_Ehdr));
  if (!header.ok()) return header.error;
  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(file, ec);
  if (ec) return "cannot be read (" + ec.message() + ")";
  Elf64_Ehdr elf{};
  // A file shorter than the header yields fewer bytes, so the length is checked before the copy.
  if (header.bytes.size() < sizeof elf) return "is not a shared library (" + std::to_string(size) + " bytes, no ELF header)";
  std::memcpy(&elf, header.bytes.data(), sizeof elf);
  if (std::memcmp(elf.e_ident, ELFMAG, SELFMAG) != 0) return "is not a shared library (no ELF header)";
  if (elf.e_ident[EI_CLASS] != ELFCLASS64 || elf.e_ident[EI_DATA] != ELFDATA2LSB)
    return "is not a shared library of this machine (another ELF class or byte order)";
  if (elf.e_type != ET_DYN) return "is not a shared library (an ELF file of another type)";
  if (elf.e_phentsize != sizeof(Elf64_Phdr) || elf.e_phnum == 0) return "is not a shared library (no program headers)";
  // The count has 16 bits and an entry 56 bytes, so the product stays below 4 MB and cannot
  // overflow.
  const std::uint64_t table = std::uint64_t{elf.e_phnum} * sizeof(Elf64_Phdr);
  // Compared by subtraction because the sum of offset and length could wrap around. With a size of
  // 1000, an offset of 900 and two headers (112 bytes), 100 bytes are left, fewer than 112, so the
  // file is refused.
  if (elf.e_phoff > size || size - elf.e_phoff < table)
    return "is cut short: its program headers end past its " + std::to_string(size) + " bytes";
  const runtime::FileRead headers = runtime::read_regular_file_part(file, elf.e_phoff, static_cast<std::size_t>(table));
  if (!headers.ok() || headers.bytes.size() != table) return "cannot be read whole";
  for (std::size_t i = 0; i < elf.e_phnum; ++i) {
    Elf64_Phdr segment{};
    std::memcpy(&segment, headers.bytes.data() + i * sizeof segment, sizeof segment);
    if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
    // p_filesz counts, not p_memsz: the memory beyond the file part is zero-filled and needs no
    // bytes in the file. A segment of 512 bytes at 4096 in a file of 4200 has only 104 bytes left
    // and is refused.
    if (segment.p_offset > size || size - segment.p_offset < segment.p_filesz)
      return "is cut short: a segment ends at byte " + std::to_string(segment.p_offset + segment.p_filesz) +
             " of its " + std::to_string(size);
  }
  return {};
}

}  // namespace

bool GaugeHost::load(const std::filesystem::path& file, std::string& error) {
  if (loaded()) {
    error = "a gauge module is already loaded";
    return false;
  }
  if (const std::string fault = library_fault(file); !fault.empty()) {
    error = "cannot load " + file.string() + ": it " + fault;
    return false;
  }
  // RTLD_NOW resolves the module's functions here, so a missing one is reported as a load error
  // instead of ending the process at its first call. RTLD_LOCAL keeps its symbols out of the
  // lookup for libraries loaded later.
  void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    error = "cannot load " + file.string() + ": " + (why != nullptr ? why : "unknown error");
    return false;
  }
  auto* import_table = static_cast<fsapi::ImportEntry*>(dlsym(library, fsapi::kImportTableSymbol));
  auto* linkage = static_cast<const fsapi::Linkage*>(dlsym(library, fsapi::kLinkageSymbol));
  if (import_table == nullptr || linkage == nullptr) {
    error = file.string() + " exports no " +
            (import_table == nullptr ? fsapi::kImportTableSymbol : fsapi::kLinkageSymbol);
    dlclose(library);
    return false;
  }
  if (!attach(import_table, linkage, error)) {
    error = file.string() + ": " + error;
    dlclose(library);
    return false;
  }
  // Stored only after attach() succeeded; the failure paths above close the library themselves.
  library_ = library;
  return true;
}

void GaugeHost::call(fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra) {
  if (gauge->callback != nullptr) gauge->callback(gauge, service, extra);
}

void GaugeHost::install_all() {
  // Each gauge goes through all four steps before the next one starts.
  for (fsapi::GaugeHeader* g : gauges_) {
    if (g->install != nullptr) g->install(g);
    // The extra value of the post-install is the module's instance handle.
    call(g, fsapi::service::post_install, reinterpret_cast<std::uintptr_t>(library_));
    if (g->initialise != nullptr) g->initialise(g);
    call(g, fsapi::service::post_initialise);
  }
  installed_ = true;
}

void GaugeHost::kill_all() {
  // Clearing the flags makes draw() update every shown gauge afresh after a reinstall, before it
  // is painted.
  updated_.assign(gauges_.size(), false);
  for (fsapi::GaugeHeader* g : gauges_) {
    call(g, fsapi::service::pre_kill);
    if (g->kill != nullptr) g->kill(g);
  }
  installed_ = false;
}

void GaugeHost::start() {
  if (!loaded() || installed_) return;
  // Every gauge is connected before the first is installed.
  for (fsapi::GaugeHeader* g : gauges_) call(g, fsapi::service::connect);
  install_all();
  // Without a window system there is no timer, and frames run only when frame() is called from
  // elsewhere.
  if (os_.win != nullptr && frame_timer_ == 0) {
    frame_timer_ = os_.win->set_timer(kFramePeriod, [this] { frame(); });
  }
}

void GaugeHost::frame() {
  // The tick stands still while paused, but the steps and gauge updates below go on.
  if (!paused()) variables_.set(var::tick18, variables_.get(var::tick18) + 1.0);
  // The steps run before the gauges, so the gauges see what the steps changed in this same frame;
  // they run even with no module installed.
  for (const auto& step : frame_steps_) step();
  if (!installed_) return;
  // The frame's services go to the gauges of open windows (every gauge without panels).
  for (std::size_t i = 0; i < gauges_.size(); ++i) {
    fsapi::GaugeHeader* g = gauges_[i];
    if (panels_ != nullptr && !panels_->shown(g)) {
      // Forgetting the update of a hidden gauge makes draw() refresh it when its window opens
      // again.
      updated_[i] = false;
      continue;
    }
    update(i);
    if (drawing_) call(g, fsapi::service::pre_draw);
  }
  if (panels_ != nullptr) panels_->frame_done();
}

void GaugeHost::update(std::size_t i) {
  fsapi::GaugeHeader* g = gauges_[i];
  call(g, fsapi::service::pre_update);
  if (g->update != nullptr) {
    g->update(g);
  } else {
    // A gauge without an update routine of its own gets the standard walk over its elements.
    PanelServices::element_update(g);
  }
  call(g, fsapi::service::post_update);
  updated_[i] = true;
}

void GaugeHost::draw() {
  if (installed_) {
    for (std::size_t i = 0; i < gauges_.size(); ++i) {
      fsapi::GaugeHeader* g = gauges_[i];
      if (panels_ != nullptr && !panels_->shown(g)) continue;
      // A window opened since the last frame: its gauges show their values from the start,
      // as the frame that first shows them would have updated them.
      const bool fresh = !updated_[i];
      if (fresh) update(i);
      // With drawing_ on, frame() has already sent pre_draw to the gauges it updated, so only
      // fresh ones need it here. With drawing_ off, frame() sends none and every shown gauge gets
      // it now.
      if (!drawing_ || fresh) call(g, fsapi::service::pre_draw);
    }
  }
  if (panels_ != nullptr) panels_->draw();
}

// The gauges are killed and installed again while staying connected; the frame timer runs on.
void GaugeHost::reload() {
  if (!installed_) return;
  kill_all();
  install_all();
}

void GaugeHost::reconnect() {
  if (!installed_) return;
  // Same order as unloading and starting: all killed, all disconnected, all connected, all
  // installed. The panels hear of it only when the gauges are usable again.
  kill_all();
  for (fsapi::GaugeHeader* g : gauges_) call(g, fsapi::service::disconnect);
  for (fsapi::GaugeHeader* g : gauges_) call(g, fsapi::service::connect);
  install_all();
  if (panels_ != nullptr) panels_->module_reconnected();
}

void GaugeHost::unload() {
  if (!loaded()) return;
  // The timer goes first, so no frame can reach gauges that are being taken down.
  if (frame_timer_ != 0 && os_.win != nullptr) os_.win->kill_timer(frame_timer_);
  frame_timer_ = 0;
  if (installed_) {
    kill_all();
    for (fsapi::GaugeHeader* g : gauges_) call(g, fsapi::service::disconnect);
  }
  // The panels are told while the library is still mapped, since the gauge headers they were given
  // lie in the module.
  if (panels_ != nullptr) panels_->module_unloading();
  gauges_.clear();
  linkage_ = nullptr;
  import_table_ = nullptr;
  if (current_ == this) current_ = nullptr;
  // Last of all, because the gauge headers and callbacks used above belong to the library. A
  // module attached without load() has no handle to close.
  if (library_ != nullptr) dlclose(library_);
  library_ = nullptr;
}

}  // namespace simhost
