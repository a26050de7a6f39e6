#pragma once
// The CDU picture's values: design scale, screen layout, screen fonts, the display and line
// lists, the surfaces of the face, keys, lights and knob, and what is on the picture now.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw/draw.h"
#include "runtime/fixed_text.h"

namespace lunavex {

// One layout slot, design units of the 508 x 768 face. y is the text's vertical centre; x is
// its left end, right end or centre according to the alignment it is drawn with.
struct ScreenSlot {
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool operator==(const ScreenSlot&) const = default;
};

// The 39 slots of the screen. The row arrays are indexed by row number 1 to 6 (entry 0 is
// not a slot and stays at 0, 0).
struct ScreenLayout {
  ScreenSlot title_slot;
  ScreenSlot page_number_slot;
  ScreenSlot scratchpad_slot;
  std::array<ScreenSlot, 7> label_left{};
  std::array<ScreenSlot, 7> label_right{};
  std::array<ScreenSlot, 7> label_centre{};
  std::array<ScreenSlot, 7> line_left{};
  std::array<ScreenSlot, 7> line_right{};
  std::array<ScreenSlot, 7> line_centre{};
};

enum TextAlignment : std::int16_t { kAlignLeft = 1, kAlignRight = 2, kAlignCentre = 3 };

// A screen font: its nominal size at scale 1 and the font in use (size scaled, whole points).
struct ScreenFont {
  float nominal_size = 0;
  platform::draw::Font font;
};

struct DisplayListEntry {
  bool transparent = true;
  std::string font_name;
  float font_size = 0;
  bool font_bold = false;
  ScreenSlot slot;
  std::string text;
  std::int16_t alignment = kAlignLeft;
  bool operator==(const DisplayListEntry&) const = default;
};

struct LineListEntry {
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // pixels
  bool operator==(const LineListEntry&) const = default;
};

// What a page's text was drawn with; a redraw with other colours or another scale draws again.
struct TextLook {
  bool valid = false;  // false: the picture does not show the lists as a page draws them
  bool powered = false;
  platform::draw::Colour text, dim, background;
  float scale = 0;
  bool operator==(const TextLook&) const = default;
};

inline constexpr int kDisplayListSize = 1000;
inline constexpr int kLineListSize = 100;

// The design scale (screen_scale), brightness (cdu_intensity), lighting mode and image set
// are settings and live in ConfigState.
struct ScreenState {
  ScreenLayout layout;

  ScreenFont label_font;
  ScreenFont data_font;
  ScreenFont scratchpad_font;
  ScreenFont small_data_font;
  // The measuring boxes (sizes of label_font, small_data_font and scratchpad_font in use).
  platform::draw::Font pic10, pic12, pic14;

  std::vector<DisplayListEntry> display_list = std::vector<DisplayListEntry>(kDisplayListSize);
  std::int32_t display_count = 0;
  std::vector<LineListEntry> line_list = std::vector<LineListEntry>(kLineListSize);
  std::int32_t line_count = 0;
  bool recording_off = false;
  // A page drawing only into the lists (the redraw compares them with what is shown), and the
  // order its texts (true) and lines (false) came in, to draw them in that order after.
  bool record_only = false;
  std::vector<bool> draw_order;
  TextLook text_look;

  // The picture the CDU is shown in (its window); set by whoever shows the CDU.
  platform::draw::WindowTarget* picture = nullptr;
  // Surfaces; empty until made.
  std::optional<platform::draw::Surface> work_surface;
  std::optional<platform::draw::Surface> face_surface;
  std::optional<platform::draw::Surface> key_image_surface;
  std::optional<platform::draw::Surface> key_on_surface;
  std::optional<platform::draw::Surface> key_off_surface;
  std::optional<platform::draw::Surface> exec_light_surface;
  std::optional<platform::draw::Surface> msg_light_surface;
  std::optional<platform::draw::Surface> fs_light_surface;
  std::array<std::optional<platform::draw::Surface>, 8> knob_surfaces;
  platform::draw::ImageCache image_cache;
  // The image set and file each light surface holds (empty: load it again). The update loads
  // the lights on every redraw; a surface that already holds the file is not read again.
  struct LoadedFrom {
    std::string key_on, key_off, msg_light, fs_light;
  } loaded_from;
  // When set, every surface the screen makes records what is drawn on it (tests).
  platform::draw::DrawLog* draw_log = nullptr;

  // What is on the picture.
  bool face_drawn = false;
  bool pressed_key_drawn = false;
  std::array<std::int32_t, 4> pressed_key_rect{};  // left, top, right, bottom, design units
  std::int16_t knob_drawn_position = 1;
  bool msg_lit = false;
  bool fs_lit = false;

  // The key shown pressed, set by the mouse and keyboard input.
  std::int16_t pressed_key_shown = 0;
  std::int32_t pressed_key_x = 0;
  std::int32_t pressed_key_y = 0;
  std::string pressed_key_image;
  // Brightness knob position 0 to 7.
  std::int16_t knob_position = 0;

};

}  // namespace lunavex
