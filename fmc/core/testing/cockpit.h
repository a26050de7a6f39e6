#pragma once
// A cockpit for tests: an FMC of its own on the headless window system (its clock moves only
// with advance()), with its CDU drawn into a window without a display from the artwork the
// build draws, and an in-process simulator answering FSUIPC, driven the way a pilot drives
// it. Its program folder is a fresh temporary one (settings written there stay there), or a
// given one in which the FMC starts as the program does. Keys are pressed by the names printed
// on them ("1L", "EXEC", "A", "CLR", "LEGS", "SP", "+/-", "BRT"), text is typed key by key, and
// what the pilot would see is read back.
//
// The FMC runs as a simulated process of its own. It joins the cockpit session of the test's
// host (the Os registered as the process's, as a program started by the simulator joins its
// session); without a host it has a session of its own, so no other test meets it.

#include <chrono>
#include <filesystem>
#include <functional>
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
#include "platform/sys/process.h"
#include "platform/win/headless.h"

namespace lunavex::testing {

// The FMC could not start in a given program folder; the message names the file or fault.
class StartupFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The colour of a bitmap of the solid-colour image set, by its file name ("fmc_bg.BMP"):
// never the screen background, never black.
platform::draw::Colour colour_of(const std::string& file);
// Writes one bitmap of w x h pixels in the colour of its file name.
void write_solid_colour_image(const std::filesystem::path& file, int w, int h);
// Writes the solid-colour image set (faces, keys, lights, knobs, help buttons) into
// `program_folder`/Images.Default, each file in its own colour_of(file).
void write_solid_colour_images(const std::filesystem::path& program_folder);

// How a test cockpit is built; the defaults give what Cockpit() gives.
struct CockpitOptions {
  // The CDU picture's size in pixels; the screen scale follows its height (768 is 1.0).
  int picture_width = 508;
  int picture_height = 768;
  // The CDU drawn from the solid-colour image set written into the program folder, in place
  // of the build's artwork, so that a pixel tells which file was drawn. The folder then holds
  // no navigation data of the build (a test writes what it needs).
  bool solid_colour_images = false;
  // The six blocks count as linked to the gauge module (the FS light stays dark).
  bool blocks_linked = false;
  // The CDU worked with the mouse and the keyboard: the key rectangles of the build's
  // mouse_list.fmc loaded, the picture in a window of the window system taking the mouse
  // events, the keyboard hook installed, and the simulator's main window in another process.
  bool mouse_and_keyboard = false;
};

// A cockpit for tests of the CDU picture itself: the solid-colour images, the blocks linked,
// a picture of the given size.
CockpitOptions solid_colour_picture(int width = 508, int height = 768);

// How the FMC starts in a given program folder when a simulator host runs it beside itself;
// the defaults give what Cockpit(program_folder) gives.
struct ProgramOptions {
  // The whole argument text of the start ("/fs" asks for a docked start).
  std::string command_line;
  // The simulator's offsets that the program's FSUIPC link reaches (the host's, in its own
  // process); the cockpit's own offsets when null.
  platform::fsuipc::OffsetSpace* simulator = nullptr;
  // The process the program runs as on its window system.
  platform::win::ProcessId process_id = 1000;
  // The cockpit session; the registered host's (or one of the cockpit's own) when empty.
  std::string session;
  // The clock kept by the caller: advance() and hold() ask it to let the time pass (it moves
  // this cockpit's clock in lockstep with its own). The cockpit's own clock moves when empty.
  std::function<void(std::chrono::milliseconds)> clock;
  // Runs on the program's window system before the program starts (the windows of other
  // processes that the start looks for).
  std::function<void(platform::win::HeadlessSystem&)> before_start;
};

class Cockpit {
 public:
  Cockpit();
  explicit Cockpit(const CockpitOptions& options);
  // The FMC started in `program_folder` as the program starts (settings, navigation database,
  // the CDU in its own window on the IDENT page), its timers on the headless clock. The folder
  // is the caller's and stays. Throws StartupFailed with the start-up's message.
  explicit Cockpit(const std::filesystem::path& program_folder);
  // The same, started as `options` say.
  Cockpit(const std::filesystem::path& program_folder, const ProgramOptions& options);
  ~Cockpit();
  Cockpit(const Cockpit&) = delete;
  Cockpit& operator=(const Cockpit&) = delete;

  Fmc& fmc() { return *fmc_; }
  const Fmc& fmc() const { return *fmc_; }

  // One press and release of a CDU key, as a click on it does. Throws std::invalid_argument
  // for a name that is no key of the CDU.
  void press(std::string_view key);
  // Presses a key and keeps it down while the clock runs for `how_long`, then lets go.
  void hold(std::string_view key, std::chrono::milliseconds how_long);
  // Lets the clock run: timers fire as they fall due. With a clock kept by the caller, the
  // caller moves it.
  void advance(std::chrono::milliseconds how_long);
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
  std::vector<platform::fsuipc::WriteRecord> simulator_writes() const { return simulator_->writes(); }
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

  // The program folder and the folder of the key images in it.
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path buttons() const { return folder_ / "Images.Default" / "Buttons"; }
  ScreenState& screen_state() { return fmc_->core.screen; }
  ConfigState& config() { return fmc_->core.config; }
  platform::draw::MemoryWindow& picture() { return picture_; }
  platform::draw::Colour picture_pixel(int x, int y) const { return picture_.pixels().pixel(x, y); }
  // The picture pixel one unit inside the top-left corner of a design position.
  platform::draw::Colour picture_pixel_at_design(int x, int y) const;

  // With the mouse and the keyboard (CockpitOptions::mouse_and_keyboard):
  static constexpr platform::win::ProcessId kSimulatorProcess = 2000;
  platform::win::WindowHandle picture_window() const { return picture_window_; }
  platform::win::WindowHandle simulator_window() const { return simulator_window_; }
  // The first key record with this pressed image ("key_a", "clr") or, for keys without one,
  // this name ("BRT"). Throws std::invalid_argument when there is none.
  const CduKeyRecord& key_record(std::string_view image_or_name) const;
  // The centre of a key's rectangle in picture pixels at the current scale.
  int centre_x(const CduKeyRecord& key) const;
  int centre_y(const CduKeyRecord& key) const;
  // The user's hand on the picture: presses, releases and whole clicks. Between two separate
  // clicks the clock moves on, so they never make a double click.
  void mouse_down(std::string_view key);
  void mouse_up(std::string_view key);
  void click(std::string_view key);
  void click_at(int x, int y);
  void double_click_on(std::string_view key);
  // A key typed while another window has the focus; `shift` holds the modifier bits.
  void keystroke(int code, int shift = 0);
  void focus_simulator() { win_.set_focus(simulator_window_); }
  // Scan codes that reached the CDU picture's own key handler.
  const std::vector<int>& picture_keys() const { return picture_keys_; }
  void clear_picture_keys() { picture_keys_.clear(); }

 private:
  void connect_mouse_and_keyboard();
  void key_down(std::string_view key);
  void key_up();

  std::filesystem::path folder_;
  bool owns_folder_ = true;
  platform::draw::DrawLog draw_log_;
  platform::draw::MemoryWindow picture_{508, 768};
  platform::win::HeadlessSystem win_;
  platform::fsuipc::OffsetSpace own_simulator_;
  platform::fsuipc::OffsetSpace* simulator_ = &own_simulator_;
  std::unique_ptr<platform::fsuipc::Client> fsuipc_;
  std::function<void(std::chrono::milliseconds)> clock_;
  platform::sound::RecordingSound sound_{win_};
  platform::HeadlessProcess process_;
  platform::Os os_;
  std::unique_ptr<Fmc> fmc_;
  platform::win::WindowHandle picture_window_ = 0;
  platform::win::WindowHandle simulator_window_ = 0;
  std::vector<int> picture_keys_;
};

}  // namespace lunavex::testing
