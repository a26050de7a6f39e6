#pragma once
// The campaign's pilot: the cockpit on the headless simulator with the FMC beside the module,
// on a simulator root of its own that sees the built one, worked only by paneltool's steps as a
// pilot gives them (CDU keys and typed text read off the screen, clicks on the panels, waits).
// Every step is kept, so that a failing flight prints the list that replays it with
// `paneltool --fmc --root ROOT --scenario FILE STEP...`.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gauges/panels/artwork.h"
#include "tools/cdutool/cdu_screen.h"
#include "tools/paneltool/fixture_flight.h"

namespace campaign {

// One simulated second of the campaign: 18 of the FMC's 55 ms ticks.
inline constexpr std::chrono::milliseconds kSecond{990};

class Pilot {
 public:
  // The cockpit on a temporary root beside `built_root` (the build's simulator root), the
  // aircraft starting as `scenario` says.
  Pilot(const std::filesystem::path& built_root, const std::string& scenario);
  ~Pilot();
  Pilot(const Pilot&) = delete;
  Pilot& operator=(const Pilot&) = delete;

  // One step, kept for the replay; what it printed. Throws std::runtime_error for a step that
  // cannot be carried out.
  std::string step(const std::string& text);
  // The simulator run for `time` (a whole number of 55 ms ticks), kept as one wait.
  void wait(std::chrono::milliseconds time);

  // The CDU: a key by its name, text typed key by key, and the screen as the pilot reads it.
  void press(const std::string& key) { step("cdu:" + key); }
  void type(const std::string& text);
  cdutool::ShownScreen screen();
  std::string scratchpad();
  // The data text of row 1..6 on the left or right (empty where nothing is shown).
  static std::string data(const cdutool::ShownScreen& s, int row, bool right);
  static std::string label(const cdutool::ShownScreen& s, int row, bool right);
  // The whole screen as cdutool prints it, for a failure's report.
  std::string screen_text();
  // Clears the scratchpad (CLR held).
  void clear_scratchpad();

  // The FCU and the other panels: a click in the middle of a control's area (the right button
  // for the large step, or a pull).
  void click(std::string_view gauge, pellwick::artwork::Action action, bool right = false);

  paneltool::FixtureFlight& flight() { return *flight_; }
  pellwick::Module& module() { return flight_->module(); }
  const std::vector<std::string>& steps() const { return steps_; }
  const std::string& scenario() const { return scenario_; }

 private:
  std::filesystem::path root_;
  std::string scenario_;
  std::unique_ptr<paneltool::FixtureFlight> flight_;
  std::vector<std::string> steps_;
  std::chrono::milliseconds pending_wait_{0};
  void flush_wait();
};

}  // namespace campaign
