#pragma once
// A CDU picture for tests: an FMC state with a program folder holding an image set of
// solid-colour bitmaps (each file its own colour, so a pixel tells which file was drawn),
// a window without a display, and a log of what was drawn on the work surface.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "fmc/core/shell/render.h"
#include "fmc/core/kit/screen.h"
#include "fmc/fmc.h"
#include "platform/draw/draw.h"
#include "platform/os.h"
#include <unistd.h>

namespace lunavex::testing {

using platform::draw::Colour;
using platform::draw::rgb;

// The colour given to an image file of the test set.
inline Colour colour_of(const std::string& file) {
  const std::size_t h = std::hash<std::string>{}(file);
  // Never the screen background, never black.
  return rgb(40 + int(h % 200), 40 + int((h / 200) % 200), 40 + int((h / 40000) % 200));
}

inline void write_solid(const std::filesystem::path& file, int w, int h) {
  platform::draw::Surface s(w, h, colour_of(file.filename().string()));
  s.write_bmp(file);
}

// Faces are 508 x 768 with the screen area in the screen background colour.
inline void write_face(const std::filesystem::path& file) {
  platform::draw::Surface s(508, 768, colour_of(file.filename().string()));
  s.fill_rect(kScreenArea, rgb(13, 13, 13));
  s.write_bmp(file);
}

inline void write_test_image_set(const std::filesystem::path& folder) {
  const auto images = folder / "Images.Default";
  const auto buttons = images / "Buttons";
  std::filesystem::create_directories(buttons);
  for (const char* f : {"fmc_bg.BMP", "fmc_nt.BMP", "fmc_lt.BMP", "fmc_off.BMP", "help_bg.BMP"}) write_face(images / f);
  for (const char* suffix : {"", "_lt", "_nt"}) {
    write_solid(buttons / (std::string("key_on") + suffix + ".BMP"), 44, 20);
    write_solid(buttons / (std::string("key_off") + suffix + ".BMP"), 44, 20);
  }
  for (const char* prefix : {"", "nt_", "lt_", "off_"}) {
    write_solid(buttons / (std::string(prefix) + "exec_lt.BMP"), 60, 8);
    write_solid(buttons / (std::string(prefix) + "exec.BMP"), 62, 38);
    write_solid(buttons / (std::string(prefix) + "exec_lt_dn.BMP"), 62, 38);
  }
  write_solid(buttons / "MSG_lt.BMP", 30, 18);
  write_solid(buttons / "FS_lt.BMP", 30, 18);
  for (int i = 0; i < 8; ++i)
    for (const char* suffix : {"", "_nt", "_lt"})
      write_solid(buttons / ("knob_" + std::to_string(i) + suffix + ".BMP"), 36, 36);
  for (const char* suffix : {"", "_nt", "_lt", "_off"}) {
    write_solid(buttons / (std::string("InitRef") + suffix + ".BMP"), 62, 38);
    write_solid(buttons / (std::string("key_a") + suffix + ".BMP"), 42, 38);
  }
  for (const char* help : {"help_prev.BMP", "help_next.BMP", "help_x.BMP"}) write_solid(buttons / help, 60, 45);
}

class CduScreen {
 public:
  explicit CduScreen(int width = 508, int height = 768)
      : folder_(make_folder()), fmc(os_, folder_), window(width, height) {
    write_test_image_set(folder_);
    auto& s = fmc.core.screen;
    s.picture = &window;
    s.draw_log = &log;
    fmc.core.config.screen_scale = float(height) / 768.0f;
    fmc.core.config.image_folder = "Default";
    fmc.core.link.incoming.panel.cdu_power_1 = 1;
    for (auto& block : fmc.core.link.blocks) block.link_flag = 1;
    create_fonts(fmc);
    init_screen_layout(fmc);
    init_directx(fmc);
  }
  ~CduScreen() { std::filesystem::remove_all(folder_); }
  CduScreen(const CduScreen&) = delete;
  CduScreen& operator=(const CduScreen&) = delete;

  ScreenState& screen() { return fmc.core.screen; }
  ScreenStandIns& in() { return fmc.core.screen.stand_in; }
  ConfigState& config() { return fmc.core.config; }
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path buttons() const { return folder_ / "Images.Default" / "Buttons"; }
  Colour window_pixel(int x, int y) const { return window.pixels().pixel(x, y); }
  // The window pixel one unit inside the top-left corner of a design position.
  Colour window_pixel_at_design(int x, int y) const {
    const float s = fmc.core.config.screen_scale;
    return window.pixels().pixel(int((x + 1) * s) + 1, int((y + 1) * s) + 1);
  }

 private:
  static std::filesystem::path make_folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    auto p = std::filesystem::temp_directory_path() /
             ("cdu_screen_" + std::to_string(::getpid()) + "_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
  }

  platform::Os os_;
  std::filesystem::path folder_;

 public:
  Fmc fmc;
  platform::draw::MemoryWindow window;
  platform::draw::DrawLog log;
};

}  // namespace lunavex::testing
