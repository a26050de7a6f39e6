#pragma once
// A cockpit for tests: an FMC of its own on the headless window system (its clock moves only
// with advance()), with its CDU drawn into a window without a display from the artwork the
// build draws, and an in-process simulator answering FSUIPC, driven the way a pilot drives
// it. Its program folder is a fresh temporary one (settings written there stay there), or a
// given one in which the FMC starts as the program does. Keys are pressed by the names printed
// on them ("1L", "EXEC", "A", "CLR", "LEGS", "SP", "+/-", "BRT"), text is typed key by key, and
// what the pilot would see is read back.

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fmc/core/testing/screen_reader.h"
#include "fmc/fmc.h"
#include "platform/draw/draw.h"
#include "platform/fsuipc/client.h"
#include "platform/fsuipc/offset_space.h"
#include "platform/os.h"
#include "platform/sound/recording.h"
#include "platform/win/headless.h"

namespace lunavex::testing {

// The FMC could not start in a given program folder; the message names the file or fault.
class StartupFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Cockpit {
 public:
  Cockpit();
  // The FMC started in `program_folder` as the program starts (settings, navigation database,
  // the CDU in its own window on the IDENT page), its timers on the headless clock. The folder
  // is the caller's and stays. Throws StartupFailed with the start-up's message.
  explicit Cockpit(const std::filesystem::path& program_folder);
  ~Cockpit();
  Cockpit(const Cockpit&) = delete;
  Cockpit& operator=(const Cockpit&) = delete;

  Fmc& fmc() { return *fmc_; }

  // One press and release of a CDU key, as a click on it does. Throws std::invalid_argument
  // for a name that is no key of the CDU.
  void press(std::string_view key);
  // Presses a key and keeps it down while the clock runs for `how_long`, then lets go.
  void hold(std::string_view key, std::chrono::milliseconds how_long);
  // Lets the clock run: timers fire as they fall due.
  void advance(std::chrono::milliseconds how_long) { win_.advance(how_long); }
  // The double click's second press: repeats the last character key.
  void double_click();
  // Types text with the letter, digit, "/", "." and SP keys.
  void type(std::string_view text);
  // Whether press() knows `key`; whether type() can type `ch`.
  static bool is_key(std::string_view key);
  static bool can_type(char ch);

  const std::string& scratchpad() const { return fmc_->core.pages.scratchpad; }
  void set_scratchpad(std::string text) { fmc_->core.pages.scratchpad = std::move(text); }
  PageId page() const { return fmc_->core.pages.page_id; }
  void show_page(PageId id) { fmc_->core.pages.page_id = id; }

  bool exec_lit() const;
  bool msg_lit() const;
  // The queued changes, as "BLOCK field" texts in queue order.
  std::vector<std::string> queued() const;

  // What the program wrote to the simulator, oldest first, and the message boxes it showed.
  std::vector<platform::fsuipc::WriteRecord> simulator_writes() const { return simulator_.writes(); }
  platform::win::HeadlessSystem& window_system() { return win_; }
  // The recording sound layer, on the cockpit's clock.
  platform::sound::RecordingSound& sound() { return sound_; }
  // The CDU picture as last presented.
  const platform::draw::MemoryWindow& picture() const { return picture_; }
  // The CDU picture as last drawn, face and screen, written as a PNG (throws DrawError).
  void write_png(const std::filesystem::path& file) const;

  // Every drawing on the screen's surfaces, in order, also those a key made before it
  // returned; clear it to see what one action drew.
  platform::draw::DrawLog& draw_log() { return draw_log_; }

  // What the screen shows now (each read draws the page afresh).
  ScreenReader screen() { return ScreenReader(*fmc_, draw_log_); }

 private:
  void key_down(std::string_view key);
  void key_up();

  std::filesystem::path folder_;
  bool owns_folder_ = true;
  platform::draw::DrawLog draw_log_;
  platform::draw::MemoryWindow picture_{508, 768};
  platform::win::HeadlessSystem win_;
  platform::fsuipc::OffsetSpace simulator_;
  platform::fsuipc::Client fsuipc_{simulator_};
  platform::sound::RecordingSound sound_{win_};
  platform::Os os_;
  std::unique_ptr<Fmc> fmc_;
};

}  // namespace lunavex::testing
