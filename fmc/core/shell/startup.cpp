// Start-up and shutdown of the FMC program.
#include "fmc/core/shell/startup.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "fmc/core/kit/config.h"
#include "fmc/core/kit/forms.h"
#include "fmc/core/kit/link_blocks.h"
#include "fmc/core/kit/screen.h"
#include "fmc/core/overlays/overlay.h"
#include "fmc/core/shell/context_menu.h"
#include "fmc/core/shell/install_shell.h"
#include "fmc/core/shell/keyboard_input.h"
#include "fmc/core/shell/link_cycle.h"
#include "fmc/core/shell/mouse_input.h"
#include "fmc/core/shell/render.h"
#include "fmc/core/shell/update_cycle.h"
#include "fmc/core/shell/window_placement.h"
#include "fmc/extras/start_values.h"
#include "fmc/model/aircraft/flight_data_ops.h"
#include "fmc/navdb/loaders.h"
#include "fmc/navdb/procedures.h"
#include "link/protocol.h"
#include "platform/draw/system_window.h"
#include "platform/fsuipc/client.h"
#include "platform/sys/paths.h"
#include "runtime/locale.h"
#include "runtime/rounding.h"
#include "runtime/strings.h"

namespace lunavex {

namespace {

namespace win = platform::win;
using runtime::kFalse16;
using runtime::kTrue16;

constexpr const char* kProgramName = "lunavex";
constexpr const char* kMessageTitle = "Lunavex";
constexpr const char* kNotActive = "Corvane 737-400 Panel Not Active";

// The splash picture's size in pixels.
constexpr int kSplashWidth = 400;
constexpr int kSplashHeight = 260;

win::System& system_of(Fmc& fmc) { return *fmc.os.win; }

int round_pixels(double v) { return static_cast<int>(runtime::round_half_even(v)); }

int twips_to_pixels_x(Fmc& fmc, double twips) { return round_pixels(twips / system_of(fmc).twips_per_pixel_x()); }
int twips_to_pixels_y(Fmc& fmc, double twips) { return round_pixels(twips / system_of(fmc).twips_per_pixel_y()); }

bool docked_start_requested(Fmc& fmc, std::string_view command_line) {
  return command_line == "/fs" || fmc.core.config.in_flt_sim == 1;
}

// Looks up the simulator's main window and the pop-up window; true when both exist.
bool find_docking_windows(Fmc& fmc) {
  auto& st = fmc.core.startup;
  st.sim_window = system_of(fmc).find_window(fmlink::kSimulatorClass, "");
  st.popup_window = system_of(fmc).find_window("", fmlink::kPopupTitle);
  return st.sim_window != 0 && st.popup_window != 0;
}

void load_splash_form(Fmc& fmc) {
  auto& st = fmc.core.startup;
  auto& w = system_of(fmc);
  win::WindowSpec form{"LunavexSplash", kMessageTitle, {0, 0, kSplashWidth, kSplashHeight}, false, false, true, 0};
  st.splash_form = w.create_window(form, {});
  win::WindowSpec picture{"LunavexSplashPicture", "", {0, 0, kSplashWidth, kSplashHeight}, true, false, true,
                          st.splash_form};
  win::WindowHandlers handlers;
  handlers.click = [&fmc] { splashForm::BG_Click(fmc); };
  st.splash_picture = w.create_window(picture, handlers);
  splashForm::Form_Load(fmc);
}

void unload_splash_form(Fmc& fmc) {
  auto& st = fmc.core.startup;
  auto& w = system_of(fmc);
  if (st.splash_picture) w.destroy_window(st.splash_picture);
  if (st.splash_form) w.destroy_window(st.splash_form);
  st.splash_picture = st.splash_form = 0;
}

// Step 6: the splash inside the pop-up window, centred over the simulator, or on its own.
void show_splash(Fmc& fmc, bool docked_request) {
  auto& st = fmc.core.startup;
  auto& w = system_of(fmc);
  if (docked_request && find_docking_windows(fmc)) {
    w.show_window(st.splash_form, false);
    w.move_window(st.splash_form, {0, 0, twips_to_pixels_x(fmc, 1), twips_to_pixels_y(fmc, 1)});
    w.invalidate(st.splash_form);
    const auto sim = w.window_rect(st.sim_window).value_or(win::Rect{});
    const int width = kSplashWidth, height = kSplashHeight;
    w.move_window(st.popup_window,
                  {round_pixels(sim.left + sim.width / 2.0 - width / 2.0), round_pixels(sim.top + sim.height / 2.0 - height / 2.0),
                   width, height});
    w.set_parent(st.splash_picture, st.popup_window, 0, 0);
    w.invalidate(st.splash_picture);
  } else {
    w.show_window(st.splash_form, true);
    w.invalidate(st.splash_form);
  }
}

void load_main_form(Fmc& fmc) {
  auto& st = fmc.core.startup;
  auto& w = system_of(fmc);
  win::WindowHandlers form_handlers;
  form_handlers.close = [&fmc] { fmc_form::Form_Unload(fmc); };
  st.fmc_form = w.create_window({"LunavexFMC", "", {0, 0, 508, 768}, false, true, false, 0}, form_handlers);
  win::WindowHandlers picture_handlers;
  picture_handlers.paint = [&fmc] { fmc_form::BGpicture_Paint(fmc); };
  connect_mouse_input(fmc, picture_handlers);
  st.bg_picture = w.create_window({"LunavexCDU", "", {0, 0, 508, 768}, true, true, true, st.fmc_form}, picture_handlers);
  fmc_form::Form_Load(fmc);
}

// Step 9: the simulator root two levels above the program, and the simulator version.
void find_simulator(Fmc& fmc) {
  const auto root = platform::resolve_path(fmc.app_folder, "..\\..");
  fmc.core.config.sim_root = root;
  bool all = true;
  for (const char* name : {"FS2002.exe", "FS2002.cfg", "stars.dat"})
    all = all && !platform::find_entry_nocase(root, name).empty();
  fmc.core.startup.fs2002_flag = all ? 1 : 0;
}

void open_simulator_link(Fmc& fmc) {
  auto* link = fmc.os.fsuipc;
  if (!link) return;
  link->close();
  link->reset();
  platform::fsuipc::Result result = platform::fsuipc::Result::Ok;
  link->open(0, result);  // a failed open is not reported; the actions open it again
}

void record_panel_link(Fmc& fmc) {
  auto& fd = fmc.perf.flight_data;
  if (!all_blocks_linked(fmc)) {
    fd.panel_active = kFalse16;
    fd.status_text = kNotActive;
  } else {
    fd.panel_active = kTrue16;
    copy_present_position(fmc);
  }
}

void load_data(Fmc& fmc) {
  const auto data = platform::resolve_path(fmc.app_folder, "Data");
  auto& nav = fmc.navdb;
  nav.data_folder = data;
  create_fonts(fmc);
  load_mouse_list(nav, data);
  init_screen_layout(fmc);
  load_navigation_tables(nav, data);  // take-off tables, airports, stations, fixes, index, airways
  check_procedure_files(nav, data);
  // What the program can start without (the variation grid, runways or airways past the end of
  // their tables, damaged procedure files) is said in one notice, a line each, and on stderr.
  std::vector<std::string> problems = nav.load_problems;
  if (nav.magnetic_variation_refused)
    problems.insert(problems.begin(), (data / "magdec.fmc").string() +
                                          " is not a magnetic variation grid; the magnetic variation is taken as 0 "
                                          "everywhere.");
  if (!problems.empty()) {
    std::string text;
    for (const auto& p : problems) {
      std::fprintf(stderr, "lunavex: %s\n", p.c_str());
      text += (text.empty() ? "" : "\n") + p;
    }
    if (fmc.os.win != nullptr) fmc.os.win->notice_box(text, kMessageTitle);
  }
}

// Step 16: the CDU docked in the pop-up window, or in its own window.
void show_cdu(Fmc& fmc, bool docked_request) {
  auto& st = fmc.core.startup;
  auto& w = system_of(fmc);
  const auto& config = fmc.core.config;
  if (docked_request && find_docking_windows(fmc)) {
    w.set_parent(st.splash_picture, st.splash_form, 0, 0);
    unload_splash_form(fmc);
    fmc.core.screen.face_drawn = false;
    w.show_window(st.fmc_form, false);
    w.move_window(st.fmc_form, {0, 0, twips_to_pixels_x(fmc, 1), twips_to_pixels_y(fmc, 1)});
    update_screen(fmc, true);
    position_popup(fmc, 0);
    w.move_window(st.bg_picture, {0, 0, twips_to_pixels_x(fmc, config.cdu_width), twips_to_pixels_y(fmc, config.cdu_height)});
    st.docked = true;
  } else if (docked_request) {
    // Ask the gauge module for a pop-up window; the answer docks the CDU.
    send(fmc, fmlink::panel::fmc_visible, fmlink::popup_dock_request);
    send(fmc, fmlink::change::panel_change, fmlink::kChangedByFmc);
    unload_splash_form(fmc);
    fit_cdu_window(fmc);
    w.show_window(st.fmc_form, true);
  } else {
    unload_splash_form(fmc);
    fit_cdu_window(fmc);
    w.show_window(st.fmc_form, true);
    watch_form(fmc);
  }
}

void offer_tutorials(Fmc& fmc) {
  if (fmc.core.config.hide_tutorials != 0) return;
  if (!fill_tutorial_list(fmc)) return;
  place_tutorial_picker(fmc);
}

void run_main(Fmc& fmc, std::string_view command_line) {
  auto& st = fmc.core.startup;
  auto& w = system_of(fmc);

  set_thread_priority_highest(fmc);
  load_splash_form(fmc);
  read_settings(fmc);
  is_small_fonts(fmc);
  const bool docked_request = docked_start_requested(fmc, command_line);
  show_splash(fmc, docked_request);

  load_main_form(fmc);

  auto& panel_in = fmc.core.link.incoming.panel;
  panel_in.cdu_power_1 = 1;  // lit without the gauge module; its first read replaces both
  panel_in.cdu_power_2 = 1;
  link_panel_blocks(fmc);

  find_simulator(fmc);
  install_magdec_file(platform::resolve_path(fmc.app_folder, "Data"), fmc.core.config.sim_root);
  get_international_settings(fmc);
  set_default_state(fmc);

  st.sim_window = w.find_window(fmlink::kSimulatorClass, "");
  open_simulator_link(fmc);
  record_panel_link(fmc);

  load_data(fmc);
  load_menu_form(fmc);
  init_scan_code_table(fmc);
  install_keyboard_hook(fmc);

  show_cdu(fmc, docked_request);
  st.scroll_lock_mode = is_scroll_lock_on(fmc);
  offer_tutorials(fmc);
  set_thread_priority_normal(fmc);
  w.set_process_priority_normal();
}

}  // namespace

std::string_view program_version_label() { return "Version - 1.0.0000"; }

StartupResult Main(Fmc& fmc, std::string_view command_line) {
  install_cdu_shell(fmc);
  auto& st = fmc.core.startup;
  st.instance = platform::InstanceClaim::claim(fmc.os.session(), kProgramName);
  if (st.instance.another_copy()) return StartupResult::AnotherCopy;
  try {
    run_main(fmc, command_line);
    return StartupResult::Running;
  } catch (const std::exception& e) {
    // A start-up step failed: the message names the file or the fault; nothing is left
    // running (the timers would otherwise tick on a half-made program).
    auto& cycle = fmc.core.cycle;
    if (fmc.os.win) {
      if (cycle.position_timer) fmc.os.win->kill_timer(cycle.position_timer);
      if (cycle.watchdog_timer) fmc.os.win->kill_timer(cycle.watchdog_timer);
      cycle.position_timer = cycle.watchdog_timer = 0;
      set_thread_priority_normal(fmc);
      fmc.os.win->message_box(e.what(), kMessageTitle, platform::win::MessageBoxButtons::Ok,
                              platform::win::MessageBoxIcon::Error);
    }
    st.instance.release();
    st.exit_code = 1;
    return StartupResult::Failed;
  }
}

namespace fmc_form {

void Form_Load(Fmc& fmc) {
  auto& st = fmc.core.startup;
  auto& w = system_of(fmc);
  auto& config = fmc.core.config;
  const int width = twips_to_pixels_x(fmc, config.cdu_width);
  const int height = twips_to_pixels_y(fmc, config.cdu_height);
  w.move_window(st.fmc_form, {0, 0, width, height});
  w.move_window(st.bg_picture, {0, 0, width, height});
  config.screen_scale = static_cast<float>(height) / 768.0f;
  // The CDU picture's window is the renderer's target; its size is the window's own, which
  // docking and resizing change.
  st.picture_target = std::make_unique<platform::draw::SystemWindow>(w, st.bg_picture);
  fmc.core.screen.picture = st.picture_target.get();

  scale_fonts(fmc);
  fmc.core.screen.display_count = 0;
  fmc.core.screen.line_count = 0;
  init_directx(fmc);
  w.set_title(st.fmc_form, runtime::trim(config.ident_name) + " FMC");
  start_update_timers(fmc);
}

void Form_Unload(Fmc& fmc) { shutdown_program(fmc); }

}  // namespace fmc_form

namespace splashForm {

void Form_Load(Fmc& fmc) {
  // The form and its picture are laid out in twips for 96 pixels per inch; scaled to the
  // desktop they keep their pixel size.
  auto& st = fmc.core.startup;
  auto& w = system_of(fmc);
  float form_w = kSplashWidth * 15.0f, form_h = kSplashHeight * 15.0f;
  float picture_w = form_w, picture_h = form_h, picture_top = 0, picture_left = 0;
  float scale_w = form_w, scale_h = form_h;
  FormLayout form{&form_w, &form_h,
                  {FormControl{FormControl::Kind::PictureBox, nullptr, &picture_w, &picture_h, &picture_top,
                               &picture_left, &scale_w, &scale_h}}};
  scale_form_controls(fmc, form);
  if (st.splash_form) {
    const win::Rect at = w.window_rect(st.splash_form).value_or(win::Rect{});
    w.move_window(st.splash_form, {at.left, at.top, twips_to_pixels_x(fmc, form_w), twips_to_pixels_y(fmc, form_h)});
  }
  if (st.splash_picture)
    w.move_window(st.splash_picture, {twips_to_pixels_x(fmc, picture_left), twips_to_pixels_y(fmc, picture_top),
                                      twips_to_pixels_x(fmc, picture_w), twips_to_pixels_y(fmc, picture_h)});
  fmc.core.startup.splash_version_label = std::string(program_version_label());
}

void BG_Click(Fmc& fmc) {
  if (fmc.os.win && fmc.core.startup.splash_picture) fmc.os.win->invalidate(fmc.core.startup.splash_picture);
}

}  // namespace splashForm

void get_international_settings(Fmc& fmc) {
  runtime::use_user_locale();
  auto& st = fmc.core.startup;
  st.decimal_separator = runtime::decimal_separator();
  st.money_decimal_separator = runtime::monetary_decimal_separator();  // the decimal one when blank
}

void set_default_state(Fmc& fmc) {
  auto& fd = fmc.perf.flight_data;

  // Page and screen, FIX INFO, holds, and the update cycle reading the blocks afresh.
  set_page_and_cycle_start_values(fmc);

  // The performance record's own fields of the take-off and phase values that are 0.
  fd.to_rating = 0;
  fd.to_rating_sel = 0;
  fd.clb_rating = 0;
  fd.clb_rating_sel = 0;
  fd.takeoff_elev_offset = 0;
  fd.clb_spd_mode = 0;
  fd.legs_data_mode = 0;
  fd.crz_spd_mode = 0;
  fd.destype = 0;
  fd.des_spd_mode = 0;

  // 250 kt at or below 10000 ft.
  fmc.perf.spd_rest_speed = 250;
  fmc.perf.spd_rest_altitude = 10000;

  // Speed restriction, transition altitude, PERF LIMITS, CG, cost index, TRIP/MAX, thrust
  // reduction, any gate, phase statuses, no route, the entered flags; the ECON speeds last.
  set_flight_data_startup_values(fmc);
}

}  // namespace lunavex
