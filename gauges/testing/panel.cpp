/*
 * Hosts the gauge module inside a test process: it prepares a simulator root on disk, builds a
 * headless simulator over it and lets a test drive the module through state values, clicks, FSUIPC
 * writes and pictures. The constructor lays out the files first, then loads the scenario, pins
 * variables, attaches the module and places the panels; frames begin with start(). Calls that
 * touch module state go through module(), which throws while nothing is connected. State values
 * travel as text, looked up by key in state_keys(). A root made here is deleted again by the
 * destructor, after the simulator is gone.
 */
#include "gauges/testing/panel.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <variant>

#include "gauges/module/exports.h"
#include "gauges/module/module.h"
#include "gauges/frame/options.h"
#include "gauges/frame/state_store.h"
#include "platform/draw/draw.h"
#include "platform/fsuipc/client.h"
#include "platform/sys/process.h"
#include "sim/panels.h"

namespace pellwick::testing {

namespace {

namespace fs = std::filesystem;

const StateKey* find_key(std::string_view key) {
  for (const StateKey& k : state_keys())
    if (k.key == key) return &k;
  return nullptr;
}

fs::path make_temporary_root() {
  // mkdtemp overwrites the six X characters in place, so it needs this writable string, which
  // afterwards holds the path of the folder it created.
  std::string pattern = (fs::temp_directory_path() / "pellwick-panel-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "cannot make a simulator root under " +
                                                                fs::temp_directory_path().string());
  return pattern;
}

void write_text(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

std::optional<std::string> state_text(const StateStore& store, std::string_view key) {
  const StateKey* k = find_key(key);
  if (k == nullptr) return std::nullopt;
  // The value's text as the store writes it into the environment.
  platform::HeadlessProcess scratch("state-text");
  // Saving into a throwaway process and reading the variable back gives the store's own
  // formatting, so no second formatter has to be kept in step with it.
  state_save_value(scratch, store, *k);
  return scratch.get_env(std::string(key));
}

bool set_state_text(StateStore& store, std::string_view key, std::string_view text) {
  const StateKey* k = find_key(key);
  if (k == nullptr) return false;
  // The key's member is a variant of pointers to StateStore members; the visitor is compiled once
  // per alternative, and the value's type picks the parser. Each branch assigns only after its
  // checks pass, so a rejected text leaves the store as it was.
  return std::visit(
      [&](auto pointer) {
        auto& value = store.*pointer;
        using Value = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Value, bool>) {
          if (text != "0" && text != "1") return false;
          value = text == "1";
        } else if constexpr (std::is_same_v<Value, std::int32_t>) {
          std::int32_t v = 0;
          const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
          // The whole text must be consumed and fit 32 bits: "12a" stops early at the "a", and
          // "3000000000" sets an out-of-range error, so both are refused.
          if (error != std::errc() || end != text.data() + text.size()) return false;
          value = v;
        } else {
          // strtod needs a terminating zero, which a string_view does not promise.
          const std::string copy(text);
          char* end = nullptr;
          const double v = std::strtod(copy.c_str(), &end);
          // An empty text would otherwise pass the end check, as strtod stops at its start; the
          // finite check refuses "nan", "inf" and overflows such as "1e999".
          if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(v)) return false;
          value = v;
        }
        return true;
      },
      k->member);
}

Panel::Panel(PanelSetup setup) {
  // Decides whether the root may be deleted later; a folder named by the caller is left in place.
  own_root_ = setup.root.empty();
  root_ = own_root_ ? make_temporary_root() : fs::absolute(setup.root);
  try {
    const fs::path config = root_ / "Gauges" / "panel.cfg";
    if (!fs::exists(config)) {
      fs::create_directories(config.parent_path());
      fs::copy_file(setup.panel_config.empty() ? fs::path(PELLWICK_PANEL_CONFIG) : setup.panel_config, config);
    }
    if (!setup.options.empty()) write_text(root_ / "Windows" / "MORVIK.CFG", setup.options);
    if (const fs::path callouts = root_ / "Sound" / "Morvik"; setup.callout_files && !fs::exists(callouts)) {
      fs::create_directories(callouts);
      for (const auto& file : fs::directory_iterator(PELLWICK_CALLOUT_FOLDER))
        fs::copy_file(file.path(), callouts / file.path().filename());
    }
    sim_ = std::make_unique<simhost::Headless>(root_);
    std::string error;
    if (!setup.scenario.empty() && !sim_->load_scenario(setup.scenario, error)) throw std::runtime_error(error);
    for (const auto& [id, value] : setup.pinned) sim_->pin(id, value);
    // Placement is tried only once the module is attached, and whichever step fails leaves its
    // reason in `error`.
    if (!sim_->attach_module(module_import_table(), module_linkage(), error) || !sim_->place_panels(config, error))
      throw std::runtime_error(error);
    // Pictures are drawn when a test looks at them, not at every frame.
    sim_->panels()->set_draw_each_frame(false);
    sim_->gauges().set_drawing(setup.drawing);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the same clean-up is
    // done here, simulator first and folder second.
    sim_.reset();
    if (own_root_) {
      std::error_code ignored;
      fs::remove_all(root_, ignored);
    }
    throw;
  }
  if (setup.start) start();
}

Panel::~Panel() {
  sim_.reset();  // the module's removal and disconnect
  if (own_root_) {
    // With an error_code, a failed removal is not thrown out of the destructor.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
}

void Panel::start() { sim_->start(); }

Module& Panel::module() {
  Module* m = current_module();
  if (m == nullptr) throw std::logic_error("the module is not connected");
  return *m;
}

bool Panel::connected() const { return current_module() != nullptr; }

std::optional<std::string> Panel::state(std::string_view key) { return state_text(module().state, key); }

bool Panel::set_state(std::string_view key, std::string_view text) { return set_state_text(module().state, key, text); }

void Panel::switch_panel_lights(bool on) {
  StateStore& s = module().state;
  s.elec_bat_switch_1_pos = true;
  s.DCEssBus = true;
  // Only the dome position follows `on`; the battery switch and the bus are set on in both cases.
  s.lovh_dome_pos = on ? 1 : 0;
}

bool Panel::write_fsuipc_bytes(std::uint32_t offset, const void* bytes, std::uint32_t size) {
  platform::fsuipc::Client client(sim_->host().offsets);
  platform::fsuipc::Result result{};
  // The steps stop at the first failure, and process() is what carries out the request that
  // write() prepared.
  return client.open(platform::fsuipc::kAnySimulator, result) && client.write(offset, size, bytes, result) &&
         client.process(result);
}

void Panel::click(std::string_view gauge, int x, int y, bool right) {
  simhost::Panels* panels = sim_->panels();
  const std::string name(gauge);
  if (panels == nullptr || panels->gauge_surface(name) == nullptr)
    throw std::invalid_argument("no gauge " + name + " on the panels");
  panels->press(name, x, y, right);
  panels->release(name, x, y, right);
}

const platform::draw::Surface* Panel::picture(std::string_view gauge) {
  simhost::Panels* panels = sim_->panels();
  if (panels == nullptr) return nullptr;
  // Per-frame drawing was turned off in the constructor, so the surface would be stale without
  // this.
  panels->draw();
  return panels->gauge_surface(std::string(gauge));
}

const platform::draw::Surface* Panel::window_picture(std::int32_t window) {
  simhost::Panels* panels = sim_->panels();
  if (panels == nullptr) return nullptr;
  panels->draw();
  return panels->window_surface(window);
}

void Panel::write_png(std::string_view gauge, const fs::path& file) {
  const platform::draw::Surface* p = picture(gauge);
  if (p == nullptr) throw std::invalid_argument("no picture of gauge " + std::string(gauge));
  p->write_png(file);
}

void Panel::write_window_png(std::int32_t window, const fs::path& file) {
  const platform::draw::Surface* p = window_picture(window);
  if (p == nullptr) throw std::invalid_argument("no panel window " + std::to_string(window));
  p->write_png(file);
}

std::optional<std::pair<int, int>> area_centre(std::string_view gauge, artwork::Action action) {
  const artwork::GaugeArt* art = artwork::find(gauge);
  if (art == nullptr) return std::nullopt;
  // The first placed area with the action wins. Halves round down: an area at x 10 with width 25
  // gives 10 + 12 = 22.
  for (const artwork::PlacedArea& p : artwork::placed_areas(*art))
    if (p.area->action == action) return std::pair{p.x + p.area->width / 2, p.y + p.area->height / 2};
  return std::nullopt;
}

}  // namespace pellwick::testing
