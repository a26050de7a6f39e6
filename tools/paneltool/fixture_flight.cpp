/*
 * Prepares a private simulator folder and runs the module and the FMC in it. The folder must be
 * built first, because the constructor writes the scenario into it and loads the panel
 * configuration from it. Route entry then powers the aircraft, starts the FMC and feeds it text
 * steps, each parsed and run against the one simulator and FMC pair the object owns. Drawing is
 * switched off once LNAV is offered, and reading a display's texts turns it on only briefly.
 */
#include "tools/paneltool/fixture_flight.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "fmc/navdb/fixture_data.h"
#include "gauges/displays/display_gauges.h"
#include "gauges/module/exports.h"
#include "platform/draw/dc.h"
#include "link/protocol.h"
#include "tools/paneltool/steps.h"

namespace paneltool {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string shifted_navdata(std::string_view text, double shift) {
  std::istringstream in{std::string(text)};
  std::string out;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // Index of the latitude word for this record type; -1 marks a line without one, which is
    // copied unchanged.
    int latitude = -1;
    if (!w.empty() && (w[0] == "AIRPORT" || w[0] == "FIX" || w[0] == "VOR" || w[0] == "NDB")) latitude = 2;
    if (!w.empty() && w[0] == "RUNWAY") latitude = 3;
    if (!w.empty() && w[0] == "AIRWAY") latitude = 4;
    if (latitude < 0 || shift == 0) {
      out += line + "\n";
      continue;
    }
    // Rewritten with six decimals: 50.5 shifted by -84 becomes "-33.500000". The line's original
    // spacing is lost, as its words are rejoined with single spaces.
    w[latitude] = std::to_string(std::stod(w[latitude]) + shift);
    for (const auto& word : w) out += word + " ";
    out += "\n";
  }
  return out;
}

fs::path build_flight_root(const fs::path& root, const fs::path& built_program, const fs::path& panel_config,
                           std::string_view navdata) {
  const fs::path program = root / "Corvane Software" / "737 Flight Management Computer";
  const fs::path built_root = built_program.parent_path().parent_path();
  fs::create_directories(root / "Gauges");
  fs::copy_file(panel_config, root / "Gauges" / "panel.cfg");
  // Written before the linking loop, which skips names already present, so the flight's own data
  // files take precedence over the built ones.
  lunavex::testing::build_data(program / "Data", navdata);
  for (const auto& entry : fs::directory_iterator(built_program / "Data"))
    if (!fs::exists(program / "Data" / entry.path().filename()))
      fs::create_symlink(entry.path(), program / "Data" / entry.path().filename());
  // A copy rather than a link, so a write to it stays inside this root.
  fs::copy_file(built_program / "Lunavex.cfg", program / "Lunavex.cfg");
  std::ofstream(program / "lunavex").flush();  // the program file the shell request names
  fs::create_directory_symlink(built_program / "Images.Default", program / "Images.Default");
  for (const char* shared : {"SCENERY", "Aircraft"})
    if (fs::exists(built_root / shared)) fs::create_directory_symlink(built_root / shared, root / shared);
  return program;
}

FixtureFlight::FixtureFlight(const fs::path& root, const std::string& scenario) : sim_(fs::absolute(root)) {
  std::ofstream(root / "scenario.txt") << scenario;
  std::string error;
  if (!sim_.load_scenario(root / "scenario.txt", error)) throw std::runtime_error("the scenario: " + error);
  if (!sim_.attach_module(pellwick::module_import_table(), pellwick::module_linkage(), error))
    throw std::runtime_error("the module: " + error);
  if (!sim_.place_panels(root / "Gauges" / "panel.cfg", error)) throw std::runtime_error("panel.cfg: " + error);
  sim_.start();
}

std::string FixtureFlight::run(const std::string& text) {
  const auto step = parse_step(text);
  if (!step) throw std::invalid_argument("not a step: " + text);
  std::string out;
  run_step(sim_, *step, out, nullptr, &fmc_);
  return out;
}

std::vector<platform::draw::DrawRecord> FixtureFlight::drawn_texts(std::string_view gauge) {
  auto* element = pellwick::display_elements(gauge)[0]->first_child;
  platform::draw::Surface& surface = static_cast<platform::draw::Dc*>(element->dc)->surface();
  platform::draw::DrawLog log;
  sim_.panels()->set_draw_each_frame(true);
  sim_.gauges().set_drawing(true);
  // The surface is handed a pointer to a local log, so it must be detached before this function
  // returns.
  surface.attach_log(&log);
  sim_.advance(220ms);
  surface.attach_log(nullptr);
  // Drawing ends up off whatever it was before the call.
  sim_.panels()->set_draw_each_frame(false);
  sim_.gauges().set_drawing(false);
  return log.of_kind(platform::draw::DrawRecord::Kind::Text);
}

void FixtureFlight::run_lines(const std::string& steps) {
  std::istringstream in(steps);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') run(line);
}

void FixtureFlight::enter_route(const std::string& steps) {
  for (const char* step : {"state:elec_bat_switch_1_pos=1", "state:elec_bat_switch_2_pos=1", "click:FMC@60,40",
                           "wait:3000"})
    run(step);
  // Checked before the route steps; cdu() dereferences this same pointer, so it is usable only
  // once the FMC has started.
  if (fmc_.cockpit() == nullptr)
    throw std::runtime_error("the FMC did not start: " + std::to_string(fmc_.started()) + " started\n" + fmc_.history());
  run_lines(steps);
  if (!advance_until([&] { return panel().lnav == fmlink::kModeAvailable; }, 10s))
    throw std::runtime_error("LNAV was not offered after the route was entered");
  sim_.panels()->set_draw_each_frame(false);
  sim_.gauges().set_drawing(false);
}

}  // namespace paneltool
