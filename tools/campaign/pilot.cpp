/*
 * Drives one simulated cockpit through text steps and keeps each one, so that the list replays the
 * flight. Waits run at once but are only summed; the next step writes the sum to the list ahead of
 * itself. Typing, clearing and clicks all go through step(), while reading the screen leaves the
 * list untouched.
 */
#include "tools/campaign/pilot.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

#include "gauges/testing/panel.h"

namespace campaign {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto kTick = 55ms;

fs::path new_root() {
  std::string pattern = (fs::temp_directory_path() / "campaign-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder for the flight");
  return pattern;
}

}  // namespace

Pilot::Pilot(const fs::path& built_root, const std::string& scenario) : root_(new_root()), scenario_(scenario) {
  try {
    // The built root seen through a folder of the flight's own, which takes the scenario and
    // whatever the programs write.
    for (const auto& entry : fs::directory_iterator(built_root))
      fs::create_symlink(fs::absolute(entry.path()), root_ / entry.path().filename());
    flight_ = std::make_unique<paneltool::FixtureFlight>(root_, scenario);
  } catch (...) {
    std::error_code ignored;
    // A constructor that throws gets no destructor call, so the folder is removed here. remove_all
    // deletes the links themselves, not the built root's files behind them.
    fs::remove_all(root_, ignored);
    throw;
  }
}

Pilot::~Pilot() {
  // The flight goes before its folder; left to member destruction, it would outlive the folder.
  flight_.reset();
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void Pilot::flush_wait() {
  if (pending_wait_.count() == 0) return;
  steps_.push_back("wait:" + std::to_string(pending_wait_.count()));
  pending_wait_ = 0ms;
}

std::string Pilot::step(const std::string& text) {
  flush_wait();
  // Kept before it runs, so a step that throws is still in the list.
  steps_.push_back(text);
  try {
    return flight_->run(text);
  } catch (const std::invalid_argument& e) {
    throw std::runtime_error(e.what());
  }
}

void Pilot::wait(std::chrono::milliseconds time) {
  if (time.count() % kTick.count() != 0) throw std::logic_error("a wait of whole ticks");
  // Two waits of 990 ms in a row are kept as one wait:1980.
  pending_wait_ += time;
  flight_->sim().advance(time);
}

void Pilot::type(const std::string& text) { step("cdu:type:" + text); }

cdutool::ShownScreen Pilot::screen() { return cdutool::read_screen(flight_->cdu()); }

std::string Pilot::scratchpad() { return flight_->cdu().scratchpad(); }

std::string Pilot::data(const cdutool::ShownScreen& s, int row, bool right) {
  // Rows count from 1; index 0 is the left side, 2 the right.
  const auto& t = s.rows[static_cast<std::size_t>(row - 1)].data[right ? 2 : 0];
  return t ? t->text : std::string();
}

std::string Pilot::label(const cdutool::ShownScreen& s, int row, bool right) {
  const auto& t = s.rows[static_cast<std::size_t>(row - 1)].label[right ? 2 : 0];
  return t ? t->text : std::string();
}

std::string Pilot::screen_text() { return cdutool::screen_text(screen()); }

void Pilot::clear_scratchpad() {
  // Three holds at most: text that will not clear ends the loop without an error.
  for (int guard = 0; guard < 3 && !scratchpad().empty(); ++guard) step("cdu:hold:CLR:1100");
}

void Pilot::click(std::string_view gauge, pellwick::artwork::Action action, bool right) {
  const auto at = pellwick::testing::area_centre(gauge, action);
  if (!at) throw std::logic_error("no such control on " + std::string(gauge));
  step("click:" + std::string(gauge) + "@" + std::to_string(at->first) + "," + std::to_string(at->second) +
       (right ? ":right" : ""));
}

}  // namespace campaign
