#pragma once
// The CDU artwork: the face of the 508 x 768 design in the four lighting modes and the help
// face, the pressed image of every key, the lights and the knob positions, drawn with the
// platform's drawing layer, and the key records of the same geometry, so that the pictures
// and the key rectangles of mouse_list.fmc always agree.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fmc/navdb/nav_database.h"
#include "platform/draw/draw.h"

namespace cduart {

inline constexpr int kFaceWidth = 508;
inline constexpr int kFaceHeight = 768;

enum Lighting { kDay = 0, kNight = 1, kNightLight = 2, kNightOff = 3 };

enum class KeyStyle { Function, Character, LineSelect, Exec, Knob };

// One key of the face: its name and pressed image in the key records, its legend (lines
// split by '\n'), its rectangle in design units, and the key record indexes it fills (its
// scan code first, then the other keyboard codes that show the same key).
struct KeySpec {
  std::string name;
  std::string image;
  std::string legend;
  int left, top, width, height;
  std::vector<int> indexes;
  KeyStyle style;
};

// Every key of the face in drawing order.
std::vector<KeySpec> key_specs();

// The key records of mouse_list.fmc: one record per index up to 288 (each key at its scan
// code, the page keys at scan code + 200); indexes without a key hold a record that no
// point can hit and no image.
std::vector<lunavex::CduKeyRecord> key_records();

// Pressed images are the key's rectangle plus its two-unit shadow.
inline constexpr int kPressedMargin = 2;

platform::draw::Surface draw_face(Lighting mode);
platform::draw::Surface draw_help_face();
// The backgrounds of the context menu (217 x 248) and of the exit question (320 x 200).
inline constexpr int kMenuBackgroundWidth = 217, kMenuBackgroundHeight = 248;
inline constexpr int kExitBackgroundWidth = 320, kExitBackgroundHeight = 200;
platform::draw::Surface draw_menu_background();
platform::draw::Surface draw_exit_background();
platform::draw::Surface draw_pressed_key(const KeySpec& key, Lighting mode, bool exec_light_lit);

// Writes Images.<set_name> (faces and Buttons) and Data\mouse_list.fmc below the program
// folder; throws platform::draw::DrawError or std::runtime_error naming a file it cannot write.
void write_artwork(const std::filesystem::path& program_folder, std::string_view set_name);

}  // namespace cduart
