/*
 * Runs an FMC on a headless window system, an in-process FSUIPC offset space and a recording sound
 * layer, and works its CDU from test code. The options constructor sets up screen, fonts and
 * layout itself, while the program-folder constructor leaves that to Main and turns a failed start
 * into StartupFailed. Presses by label go through key_down and key_up straight to the shell's key
 * action; the mouse methods instead send events to picture_window_, which only
 * connect_mouse_and_keyboard creates. Both routes act on the one Fmc in fmc_, whose screen state
 * points at other members of the cockpit, so it is destroyed before them.
 */
#include "fmc/core/testing/cockpit.h"
#include "fmc/core/testing/program_folder.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "fmc/core/shell/install_shell.h"
#include "fmc/core/shell/keyboard_input.h"
#include "fmc/core/shell/keys.h"
#include "fmc/core/shell/mouse_input.h"
#include "fmc/core/shell/page_dispatch.h"
#include "fmc/core/shell/render.h"
#include "fmc/core/shell/startup.h"
#include "fmc/core/kit/screen.h"
#include "fmc/navdb/loaders.h"
#include "link/protocol.h"
#include "runtime/strings.h"

namespace lunavex::testing {
namespace {

// The session of the test's host when one is registered, else one of the cockpit's own.
std::string cockpit_session(const std::string& given = {}) {
  // A given session wins, then the host's. The counter moves only when neither exists, so the
  // second such cockpit of process 4242 gets "cockpit-4242-2".
  if (!given.empty()) return given;
  if (const platform::Os* host = platform::process_os(); host && host->sys) return host->session();
  static int made = 0;
  return "cockpit-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
}

// A key of the CDU face as its record in the key file names it.
struct FaceKey {
  // Held in upper case, because pressed_image_of compares it with the upper-cased name of each
  // record.
  std::string key_name;
  // Zero means that the name alone identifies the key.
  std::int16_t scan_code;
};

// Scan codes run on without gaps along a row, so a code is the row's first code plus the column:
// 'E' is at index 2 of the second row and gives 16 + 2 = 18. Lower-case letters are in no row and
// end in the exception.
FaceKey character_key_for(char ch) {
  static constexpr std::string_view kRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr int kFirst[] = {2, 16, 30, 44};
  for (int r = 0; r < 4; ++r) {
    const auto at = kRows[r].find(ch);
    if (at != std::string_view::npos)
      return {r == 0 ? "NUMERIC" : "ALPHA", static_cast<std::int16_t>(kFirst[r] + static_cast<int>(at))};
  }
  if (ch == ' ') return {"ALPHA", 57};
  if (ch == '/') return {"ALPHA", 53};
  if (ch == '.') return {"NUMERIC", 52};
  throw std::invalid_argument(std::string("no CDU key types '") + ch + "'");
}

FaceKey face_key(std::string_view label) {
  if (label.size() == 1) return character_key_for(label[0]);
  if (label == "SP") return {"ALPHA", 57};
  if (label == "DEL") return {"ALPHA", 211};
  if (label == "CLR") return {"CLR", 14};
  if (label == "+/-") return {"NUMERIC", 12};
  static constexpr std::string_view kNamed[] = {
      "EXEC", "INITREF", "RTE", "LEGS", "DEPARR", "PROG", "N1", "FIX", "CLB", "CRZ", "DES", "HOLD", "DIRINIT",
      "PREV", "NEXT", "1L", "2L", "3L", "4L", "5L", "6L", "1R", "2R", "3R", "4R", "5R", "6R"};
  // These keys have names of their own, so they carry scan code 0 and are matched without one.
  for (auto name : kNamed)
    if (label == name) return {std::string(name), 0};
  throw std::invalid_argument("no CDU key is named " + std::string(label));
}

// The pressed-image name a click reports for the key: that of the first key record of its name
// (and scan code, for the character keys); the label itself without a key table.
std::string pressed_image_of(const Fmc& fmc, const FaceKey& face, std::string_view label) {
  for (const CduKeyRecord& k : fmc.navdb.cdu_keys) {
    if (runtime::upper(k.key_name.trimmed()) != face.key_name) continue;
    // Character keys share the names ALPHA and NUMERIC, and only the scan code tells them apart.
    if (face.scan_code != 0 && k.scan_code != face.scan_code) continue;
    return k.pressed_image.trimmed();
  }
  return std::string(label);
}

// BRT and DIM start a brightness hold instead of a key action, so key_down and is_key ask here
// before they try face_key, which would throw for both labels.
BrightnessKey brightness_key(std::string_view label) {
  if (label == "BRT") return BrightnessKey::Brt;
  if (label == "DIM") return BrightnessKey::Dim;
  return BrightnessKey::None;
}

// The program folder the build assembles, with the CDU artwork and the key file.
std::filesystem::path built_artwork_folder() {
  auto folder = built_program_folder();
  if (!std::filesystem::exists(folder / "Images.Default"))
    throw std::runtime_error("no CDU artwork in " + folder.string() + ": build everything first");
  return folder;
}

// An empty program folder of its own.
std::filesystem::path make_empty_folder(const void* owner) {
  auto folder = std::filesystem::temp_directory_path() /
                ("cockpit-" + std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(owner)));
  // The name is unique only among living cockpits: a later one can get the same process id and
  // address, so whatever an earlier one left there is cleared first.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// A program folder of its own whose images and data are those of the build, or whose images
// are the solid-colour set.
std::filesystem::path make_program_folder(const void* owner, bool solid_colour_images) {
  if (solid_colour_images) {
    auto folder = make_empty_folder(owner);
    write_solid_colour_images(folder);
    return folder;
  }
  // Checked before the new folder is made, so a missing build leaves no empty folder behind.
  const auto built = built_artwork_folder();
  auto folder = make_empty_folder(owner);
  // Both are links, not copies. Files written directly into the folder stay in it, while writes
  // below Images.Default or Data reach the build's own files. Removing the folder later takes away
  // the links and not what they point to.
  std::filesystem::create_directory_symlink(built / "Images.Default", folder / "Images.Default");
  std::filesystem::create_directory_symlink(built / "Data", folder / "Data");
  return folder;
}

// Faces are 508 x 768 with the screen area in the screen background colour.
void write_face(const std::filesystem::path& file) {
  platform::draw::Surface s(508, 768, colour_of(file.filename().string()));
  s.fill_rect(kScreenArea, platform::draw::rgb(13, 13, 13));
  s.write_bmp(file);
}

}  // namespace

// Splits the hash into three base-200 digits and lifts each by 40, so channels lie between 40 and
// 239 and can't meet the 13, 13, 13 of the screen area. A hash of 1000123 gives 163, 40, 65. The
// standard library chooses the hash, so tests should call this function and not write colours
// down.
platform::draw::Colour colour_of(const std::string& file) {
  const std::size_t h = std::hash<std::string>{}(file);
  return platform::draw::rgb(40 + int(h % 200), 40 + int((h / 200) % 200), 40 + int((h / 40000) % 200));
}

void write_solid_colour_image(const std::filesystem::path& file, int w, int h) {
  platform::draw::Surface s(w, h, colour_of(file.filename().string()));
  s.write_bmp(file);
}

void write_solid_colour_images(const std::filesystem::path& program_folder) {
  const auto images = program_folder / "Images.Default";
  const auto buttons = images / "Buttons";
  // Also creates Images.Default as the parent, which write_face needs just below.
  std::filesystem::create_directories(buttons);
  for (const char* f : {"fmc_bg.BMP", "fmc_nt.BMP", "fmc_lt.BMP", "fmc_off.BMP", "help_bg.BMP"}) write_face(images / f);
  for (const char* suffix : {"", "_lt", "_nt"}) {
    write_solid_colour_image(buttons / (std::string("key_on") + suffix + ".BMP"), 44, 20);
    write_solid_colour_image(buttons / (std::string("key_off") + suffix + ".BMP"), 44, 20);
  }
  // The exec images carry their variant in front of the name, unlike the keys, knobs and InitRef,
  // which carry it behind.
  for (const char* prefix : {"", "nt_", "lt_", "off_"}) {
    write_solid_colour_image(buttons / (std::string(prefix) + "exec_lt.BMP"), 60, 8);
    write_solid_colour_image(buttons / (std::string(prefix) + "exec.BMP"), 62, 38);
    write_solid_colour_image(buttons / (std::string(prefix) + "exec_lt_dn.BMP"), 62, 38);
  }
  write_solid_colour_image(buttons / "MSG_lt.BMP", 30, 18);
  write_solid_colour_image(buttons / "FS_lt.BMP", 30, 18);
  for (int i = 0; i < 8; ++i)
    for (const char* suffix : {"", "_nt", "_lt"})
      write_solid_colour_image(buttons / ("knob_" + std::to_string(i) + suffix + ".BMP"), 36, 36);
  for (const char* suffix : {"", "_nt", "_lt", "_off"}) {
    write_solid_colour_image(buttons / (std::string("InitRef") + suffix + ".BMP"), 62, 38);
    write_solid_colour_image(buttons / (std::string("key_a") + suffix + ".BMP"), 42, 38);
  }
  for (const char* help : {"help_prev.BMP", "help_next.BMP", "help_x.BMP"}) write_solid_colour_image(buttons / help, 60, 45);
}

CockpitOptions solid_colour_picture(int width, int height) {
  return CockpitOptions{.picture_width = width, .picture_height = height, .solid_colour_images = true, .blocks_linked = true};
}

Cockpit::Cockpit() : Cockpit(CockpitOptions{}) {}

Cockpit::Cockpit(const CockpitOptions& options)
    : folder_(make_program_folder(this, options.solid_colour_images)),
      picture_(options.picture_width, options.picture_height),
      fsuipc_(std::make_unique<platform::fsuipc::Client>(own_simulator_)),
      process_(cockpit_session(), folder_) {
  // os_ has to be filled before the Fmc is built from it. It holds plain addresses of members,
  // which is one reason why a cockpit can't be copied.
  os_.win = &win_;
  os_.fsuipc = fsuipc_.get();
  os_.sound = &sound_;
  os_.sys = &process_;
  fmc_ = std::make_unique<Fmc>(os_, folder_);
  install_cdu_shell(*fmc_);
  auto& config = fmc_->core.config;
  config.image_folder = "Default";
  // Only the height sets the scale: a picture 1152 pixels high gives 1.5, whatever its width.
  config.screen_scale = static_cast<float>(options.picture_height) / 768.0f;
  fmc_->core.screen.picture = &picture_;
  fmc_->core.screen.draw_log = &draw_log_;
  create_fonts(*fmc_);
  init_screen_layout(*fmc_);
  init_directx(*fmc_);
  // The gauge module powers the CDU.
  fmc_->core.link.incoming.panel.cdu_power_1 = 1;
  fmc_->core.link.incoming.panel.cdu_power_2 = 1;
  // No gauge module runs beside this cockpit, so the link flags are set by hand.
  if (options.blocks_linked)
    for (auto& block : fmc_->core.link.blocks) block.link_flag = 1;
  if (options.mouse_and_keyboard) connect_mouse_and_keyboard();
}

void Cockpit::connect_mouse_and_keyboard() {
  auto& f = *fmc_;
  load_mouse_list(f.navdb, f.app_folder / "Data");
  init_scan_code_table(f);
  platform::win::WindowHandlers handlers;
  // The handler captures this, so the cockpit must stay at its address while the window lives. It
  // goes into the handlers before create_window receives them.
  handlers.key_down = [this](const platform::win::KeyEvent& k) { picture_keys_.push_back(k.scan_code); };
  connect_mouse_input(f, handlers);
  picture_window_ = win_.create_window({"LunavexCDU", "", {0, 0, 508, 768}, true}, handlers);
  f.core.startup.bg_picture = picture_window_;
  // The window belongs to another process id than the FMC's, so focus_simulator() takes the focus
  // away from the FMC's own windows.
  simulator_window_ = win_.add_foreign_window(kSimulatorProcess, fmlink::kSimulatorClass, "Sim", {0, 0, 800, 600});
  install_keyboard_hook(f);
}

// Moves one design unit inwards, scales, cuts to a whole pixel and adds one more pixel. At scale
// 1.5 an x of 10 becomes 11 * 1.5 = 16.5, then 16, then 17.
platform::draw::Colour Cockpit::picture_pixel_at_design(int x, int y) const {
  const float s = fmc_->core.config.screen_scale;
  return picture_.pixels().pixel(int((x + 1) * s) + 1, int((y + 1) * s) + 1);
}

// Takes the first match in table order, by exact case. The result refers into navdb.cdu_keys, so
// it must not be kept across a reload of that table.
const CduKeyRecord& Cockpit::key_record(std::string_view image_or_name) const {
  for (const auto& k : fmc_->navdb.cdu_keys)
    if (k.pressed_image.trimmed() == image_or_name || runtime::trim(k.key_name.view()) == image_or_name) return k;
  throw std::invalid_argument("no key " + std::string(image_or_name));
}

// Dividing by 2.0 keeps the half unit of an odd width until after scaling: left 100, width 45 and
// scale 1.5 give 122.5 * 1.5 = 183.75, cut to 183.
int Cockpit::centre_x(const CduKeyRecord& key) const {
  return static_cast<int>((key.left + key.width / 2.0) * fmc_->core.config.screen_scale);
}
int Cockpit::centre_y(const CduKeyRecord& key) const {
  return static_cast<int>((key.top + key.height / 2.0) * fmc_->core.config.screen_scale);
}

void Cockpit::mouse_down(std::string_view key) {
  const auto& k = key_record(key);
  win_.mouse_down(picture_window_, 1, centre_x(k), centre_y(k));
}
void Cockpit::mouse_up(std::string_view key) {
  const auto& k = key_record(key);
  win_.mouse_up(picture_window_, 1, centre_x(k), centre_y(k));
}
void Cockpit::click(std::string_view key) {
  const auto& k = key_record(key);
  click_at(centre_x(k), centre_y(k));
}
void Cockpit::click_at(int x, int y) {
  win_.click(picture_window_, 1, x, y);
  // Moves win_ directly and not through advance(), because the constructor that can create
  // picture_window_ leaves clock_ empty.
  win_.advance(std::chrono::seconds(1));
}
void Cockpit::double_click_on(std::string_view key) {
  const auto& k = key_record(key);
  const int x = centre_x(k), y = centre_y(k);
  // The clock is not advanced between the two clicks, so they can count as one double click; the
  // second that follows separates them from the next click.
  win_.click(picture_window_, 1, x, y);
  win_.click(picture_window_, 1, x, y);
  win_.advance(std::chrono::seconds(1));
}
void Cockpit::keystroke(int code, int shift) {
  win_.key_down(code, shift);
  win_.key_up(code, shift);
}

Cockpit::Cockpit(const std::filesystem::path& program_folder) : Cockpit(program_folder, ProgramOptions{}) {}

// The initialisers run in the order the members are declared: simulator_ is chosen before fsuipc_
// is built on it, and folder_ is set before process_ uses it. An offset space passed in options is
// only pointed to and must outlive the cockpit.
Cockpit::Cockpit(const std::filesystem::path& program_folder, const ProgramOptions& options)
    : folder_(program_folder),
      owns_folder_(false),
      win_(options.process_id),
      simulator_(options.simulator != nullptr ? options.simulator : &own_simulator_),
      fsuipc_(std::make_unique<platform::fsuipc::Client>(*simulator_)),
      clock_(options.clock),
      process_(cockpit_session(options.session), folder_) {
  os_.win = &win_;
  os_.fsuipc = fsuipc_.get();
  os_.sound = &sound_;
  os_.sys = &process_;
  fmc_ = std::make_unique<Fmc>(os_, folder_);
  install_cdu_shell(*fmc_);
  fmc_->core.screen.draw_log = &draw_log_;  // the surfaces made at start-up record for the reader
  if (options.before_start) options.before_start(win_);
  // A throw from here skips the destructor. The members still clean up after themselves, and the
  // folder is the caller's, so nothing is left to remove.
  switch (Main(*fmc_, options.command_line)) {
    case StartupResult::Running:
      return;
    case StartupResult::AnotherCopy:
      // Names the session from process_, since the one in options may be empty.
      throw StartupFailed("an FMC already runs in this cockpit session (" + process_.session() + ")");
    case StartupResult::Failed:
      break;
  }
  const auto& boxes = win_.message_boxes();
  // The last message box shown is taken as the reason, with a general text when there was none.
  throw StartupFailed(boxes.empty() ? std::string("the FMC did not start") : boxes.back().text);
}

Cockpit::~Cockpit() {
  // Ends the FMC while the members it points to still exist and before its folder is deleted.
  fmc_.reset();
  if (!owns_folder_) return;
  // With an error code remove_all reports a failed deletion here instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// The button goes down on a key: the repeat is disarmed, then the key acts.
void Cockpit::key_down(std::string_view key) {
  auto& keys = fmc_->core.keys;
  // Set before the key acts, so that code run by the action already sees the key as held.
  keys.key_held = true;
  keys.repeat_armed = false;
  if (const auto brightness = brightness_key(key); brightness != BrightnessKey::None) {
    start_brightness_hold(*fmc_, brightness);
  } else {
    const FaceKey face = face_key(key);
    cdu_key_action(*fmc_, face.key_name, pressed_image_of(*fmc_, face, key), face.scan_code);
  }
}

// The button comes up: nothing is held any more and the CLR hold is off.
void Cockpit::key_up() {
  fmc_->core.keys.key_held = false;
  stop_clr_timer(*fmc_);
}

bool Cockpit::is_key(std::string_view key) {
  if (brightness_key(key) != BrightnessKey::None) return true;
  // Asks face_key itself, so the answer can't drift from the labels that key_down accepts.
  try {
    face_key(key);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

// The character is tested as it stands: 'A' passes, 'a' and '+' don't.
bool Cockpit::can_type(char ch) { return ch == ' ' || (ch != '\0' && is_key(std::string_view(&ch, 1))); }

void Cockpit::write_png(const std::filesystem::path& file) const {
  // This is the surface the CDU is drawn on, not picture_, and it is null until a first drawing.
  const auto& work = fmc_->core.screen.work_surface;
  if (!work) throw platform::draw::DrawError(file, "the CDU has not been drawn");
  work->write_png(file);
}

void Cockpit::advance(std::chrono::milliseconds how_long) {
  // The caller's clock moves win_ along with its own, so advancing win_ here as well would let the
  // time pass twice.
  if (clock_)
    clock_(how_long);
  else
    win_.advance(how_long);
}

void Cockpit::press(std::string_view key) {
  key_down(key);
  key_up();
}

void Cockpit::hold(std::string_view key, std::chrono::milliseconds how_long) {
  key_down(key);
  advance(how_long);
  key_up();
}

void Cockpit::double_click() { repeat_last_key(*fmc_); }

void Cockpit::type(std::string_view text) {
  // Text is not checked beforehand: a character without a key throws midway, after those before it
  // were pressed. can_type() tells in advance.
  for (char ch : text) press(ch == ' ' ? std::string("SP") : std::string(1, ch));
}

// Both lights are worked out from the FMC's state by the shell's rules, not read from pixels, so
// nothing has to be drawn first.
bool Cockpit::exec_lit() const { return exec_light_rule(*fmc_) == ExecLight::Lit; }

bool Cockpit::msg_lit() const { return msg_light_rule(fmc_->core.pages.scratchpad); }

std::vector<std::string> Cockpit::queued() const {
  std::vector<std::string> out;
  const auto& link = fmc_->core.link;
  // Only the first queue_count entries of change_queue are read; a count of zero gives an empty
  // list.
  for (int i = 0; i < link.queue_count; ++i) {
    const auto& entry = link.change_queue[static_cast<std::size_t>(i)];
    out.push_back(entry.block.trimmed() + " " + entry.field);
  }
  return out;
}

}  // namespace lunavex::testing
