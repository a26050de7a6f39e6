// Draws the CDU artwork and builds its key records from one table of keys.
#include "tools/cduart/cdu_art.h"

#include <cmath>
#include <stdexcept>

#include "fmc/navdb/navdata_writer.h"

namespace cduart {

using platform::draw::Colour;
using platform::draw::Font;
using platform::draw::Rect;
using platform::draw::rgb;
using platform::draw::Surface;

namespace {

// Fixed places of the design that the program draws over.
constexpr Rect kScreenGlass = Rect::from_edges(51, 31, 461, 341);
constexpr Rect kKeyLight = Rect::from_edges(40, 5, 84, 25);
// The EXEC key of key_specs stands at (393, 398) and is 60 wide, so this rectangle spans its full
// width and starts 2 units below its top. kExecBar lies inside it, 8 units in from the key's left
// and 3 down from its top. If the key moves, both rectangles have to move with it.
constexpr Rect kExecLight = Rect::from_edges(393, 400, 453, 408);
constexpr Rect kExecBar = Rect::from_edges(401, 401, 445, 407);
constexpr Rect kMsgLight = Rect::from_edges(470, 525, 500, 543);
constexpr Rect kFsLight = Rect::from_edges(24, 579, 54, 597);
constexpr Rect kDspyLens = Rect::from_edges(24, 525, 54, 543);
constexpr Rect kOfstLens = Rect::from_edges(470, 579, 500, 597);
// The knob's centre falls at x = 406 + 18 = 424, exactly where key_specs ends the DIM half and
// begins the BRT half.
constexpr int kKnobX = 406, kKnobY = 349, kKnobSize = 36;
constexpr Colour kScreenBackground = rgb(13, 13, 13);

struct Palette {
  Colour outer, bezel, rim_top, rim_bottom, frame;
  Colour key_top, key_bottom, key_pressed_top, key_pressed_bottom, key_edge, shadow;
  Colour legend, lens, lens_text;
};

// Only the legend colour tells the three night modes apart; every other mode-dependent colour just
// asks whether it is day. Palette has no initialisers, so a field added to it needs a value here
// too.
Palette palette(Lighting mode) {
  Palette p;
  const bool day = mode == kDay;
  p.outer = rgb(10, 10, 11);
  p.bezel = day ? rgb(62, 64, 68) : rgb(34, 35, 38);
  p.rim_top = day ? rgb(96, 98, 103) : rgb(52, 53, 57);
  p.rim_bottom = day ? rgb(38, 39, 42) : rgb(20, 21, 23);
  p.frame = day ? rgb(24, 25, 27) : rgb(16, 16, 18);
  p.key_top = day ? rgb(92, 95, 100) : rgb(52, 54, 58);
  p.key_bottom = day ? rgb(54, 56, 60) : rgb(32, 33, 36);
  // The pressed gradient runs dark to light, the reverse of the resting one, which makes the key
  // look sunk.
  p.key_pressed_top = day ? rgb(48, 50, 54) : rgb(28, 29, 32);
  p.key_pressed_bottom = day ? rgb(70, 72, 77) : rgb(40, 42, 45);
  p.key_edge = day ? rgb(22, 22, 24) : rgb(12, 12, 13);
  p.shadow = day ? rgb(30, 31, 33) : rgb(18, 18, 20);
  switch (mode) {
    case kDay: p.legend = rgb(242, 242, 238); break;
    case kNight: p.legend = rgb(150, 150, 146); break;
    case kNightLight: p.legend = rgb(255, 232, 178); break;
    default: p.legend = rgb(64, 64, 62); break;
  }
  p.lens = day ? rgb(36, 33, 28) : rgb(24, 22, 19);
  p.lens_text = day ? rgb(98, 90, 78) : rgb(58, 54, 48);
  return p;
}

const char* const kSuffix[4] = {"", "_nt", "_lt", "_off"};
// EXEC takes a prefix where other keys take a suffix. With a suffix, its NIGHT LIGHT pressed image
// would be called exec_lt.BMP, which is already the name of the lit annunciator in DAY.
const char* const kExecPrefix[4] = {"", "nt_", "lt_", "off_"};
const char* const kFaceFile[4] = {"fmc_bg.BMP", "fmc_nt.BMP", "fmc_lt.BMP", "fmc_off.BMP"};

// Keyboard-light and knob files: "" in DAY, "_lt" in NIGHT, "_nt" in NIGHT LIGHT and OFF for
// the light; "" / "_nt" / "_lt" / "_nt" for the knob.
const char* const kKeyLightSuffix[4] = {"", "_lt", "_nt", "_nt"};
// NIGHT and NIGHT LIGHT use opposite suffixes in these two tables: in NIGHT the light is
// key_off_lt but the knob is knob_0_nt. The light's picture is the same in both modes, because it
// uses no legend colour; the knob's mark does differ, so this table must match the mode drawn.
const char* const kKnobSuffix[4] = {"", "_nt", "_lt", "_nt"};

// Returns at least one line: an empty legend gives one empty string, and "INIT\nREF" gives "INIT"
// and "REF". A newline at the end would add an empty last line, which would push the text up when
// draw_key_at centres the block.
std::vector<std::string> split_lines(const std::string& legend) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = legend.find('\n', start);
    lines.push_back(legend.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Single characters get 14 points, while the longer legends of the same key size, such as DEL or
// +/-, drop to 9. On the other keys two lines shrink the text from 8.5 to 7.5 points.
Font legend_font(const KeySpec& key, std::size_t line_count) {
  if (key.style == KeyStyle::Character) {
    const bool single = key.legend.size() == 1;
    return Font{"Arial", single ? 14.0 : 9.0, true};
  }
  return Font{"Arial", line_count > 1 ? 7.5 : 8.5, true};
}

// Draws one key with its top-left corner at (x, y) of the surface.
void draw_key_at(Surface& s, const KeySpec& key, Lighting mode, double x, double y, bool pressed, bool exec_lit) {
  const Palette p = palette(mode);
  const double w = key.width, h = key.height;
  const double radius = key.style == KeyStyle::LineSelect ? 3 : 4;
  const double shift = pressed ? 1.5 : 0;
  // A resting key throws its shadow 1.5 right and 2 down, which is what kPressedMargin makes room
  // for. A pressed key has no shadow and moves 1.5 units both ways into that same space.
  if (!pressed) s.fill_round_rect(x + 1.5, y + 2, w, h, radius, p.shadow);
  s.fill_round_rect(x + shift, y + shift, w, h, radius, p.key_edge);
  s.fill_round_rect_gradient(x + shift + 1, y + shift + 1, w - 2, h - 2, radius - 1,
                             pressed ? p.key_pressed_top : p.key_top, pressed ? p.key_pressed_bottom : p.key_bottom);
  const double cx = x + shift + w / 2;
  if (key.style == KeyStyle::LineSelect) {
    // Line-select keys carry a 14 by 2 dash in place of a legend, so the text code below is
    // skipped.
    s.fill_round_rect(cx - 7, y + shift + h / 2 - 1, 14, 2, 1, p.legend);
    return;
  }
  double top_of_text = y + shift;
  if (key.style == KeyStyle::Exec) {
    // The annunciator bar across the top of the key.
    const double bx = x + shift + (kExecBar.left - key.left);
    // The bar's place is taken relative to the key's place on the face, here 401 - 398 = 3 units
    // down. That lets one routine draw it on the face, on a pressed image at (0, 0) and on the
    // cropped annunciator.
    const double by = y + shift + (kExecBar.top - key.top);
    s.fill_round_rect(bx, by, kExecBar.width, kExecBar.height, 1.5, rgb(18, 18, 16));
    s.fill_round_rect(bx + 1, by + 1, kExecBar.width - 2, kExecBar.height - 2, 1,
                      exec_lit ? rgb(250, 250, 236) : rgb(70, 70, 62));
    top_of_text = by + kExecBar.height;
  }
  const auto lines = split_lines(key.legend);
  const Font font = legend_font(key, lines.size());
  // Points become pixels at 96 per inch, plus one unit of spacing: 7.5 points give 10 + 1 = 11.
  const double line_height = font.points * 96.0 / 72.0 + 1;
  const double area_top = top_of_text, area_bottom = y + shift + h;
  const double mid = (area_top + area_bottom) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Spreads the lines evenly about the middle of the free area. Two lines of height 11 land at
    // 5.5 above and 5.5 below it, and a single line lands on it. On EXEC the area starts under the
    // bar, so its legend sits lower than on other keys.
    const double ly = mid + (double(i) - (double(lines.size()) - 1) / 2) * line_height;
    s.draw_text_centred(cx, ly, font, lines[i], p.legend);
  }
}

void draw_lens(Surface& s, Rect r, const std::string& text, Colour back, Colour fore, double points) {
  s.fill_rect(r, rgb(8, 8, 8));
  s.fill_rect(Rect::from_edges(r.left + 1, r.top + 1, r.right() - 1, r.bottom() - 1), back);
  s.draw_text_centred((r.left + r.right()) / 2.0, (r.top + r.bottom()) / 2.0, Font{"Arial", points, true}, text, fore);
}

void draw_knob_at(Surface& s, int position, Lighting mode, double x, double y) {
  const Palette p = palette(mode);
  // The whole square is painted with the bezel first, so that a knob image laid over the face also
  // covers the mark of the position drawn there before.
  s.fill_rect(Rect{int(x), int(y), kKnobSize, kKnobSize}, p.bezel);
  const double cx = x + kKnobSize / 2.0, cy = y + kKnobSize / 2.0;
  s.fill_circle(cx + 1, cy + 1.5, 17, p.shadow);
  s.fill_circle(cx, cy, 17, p.key_edge);
  // The ridged skirt, then the cap.
  for (int i = 0; i < 24; ++i) {
    const double a = i * M_PI / 12;
    s.fill_circle(cx + 15 * std::cos(a), cy + 15 * std::sin(a), 1.6, mode == kDay ? rgb(40, 41, 44) : rgb(22, 22, 24));
  }
  s.fill_circle_gradient(cx, cy, 12.5, p.key_top, p.key_bottom);
  const double a = position * M_PI / 4;  // eight positions, 45 degrees apart, 0 upright
  // The y axis points down, hence the minus sign: position 0 gives (0, -1), straight up, and
  // position 2 gives (1, 0), to the right. Positions therefore advance clockwise.
  const double dx = std::sin(a), dy = -std::cos(a);
  const Colour mark = mode == kNightLight ? rgb(255, 232, 178) : mode == kDay ? rgb(240, 240, 236) : rgb(130, 130, 126);
  // The mark is a row of overlapping dots from 3 to 11 units out, which stays inside the cap's
  // radius of 12.5.
  for (double t = 3; t <= 11; t += 0.5) s.fill_circle(cx + dx * t, cy + dy * t, 1.3, mark);
}

void draw_key_light_at(Surface& s, bool on, Lighting mode, double x, double y) {
  const Palette p = palette(mode);
  s.fill_rect(Rect{int(x), int(y), kKeyLight.width, kKeyLight.height}, p.bezel);
  // One unit of bezel stays visible around the lens, and draw_lens then takes one more unit for
  // its dark rim.
  const Rect lens{int(x) + 1, int(y) + 1, kKeyLight.width - 2, kKeyLight.height - 2};
  if (on)
    draw_lens(s, lens, "KBD", rgb(70, 190, 70), rgb(235, 255, 235), 8);
  else
    draw_lens(s, lens, "KBD", p.lens, p.lens_text, 8);
}

void draw_bezel(Surface& s, Lighting mode) {
  const Palette p = palette(mode);
  s.fill_rect(s.rect(), p.outer);
  s.fill_round_rect_gradient(0.5, 0.5, kFaceWidth - 1, kFaceHeight - 1, 16, p.rim_top, p.rim_bottom);
  s.fill_round_rect(5, 5, kFaceWidth - 10, kFaceHeight - 10, 12, p.bezel);
  for (auto [sx, sy] : {std::pair{16, 16}, {492, 16}, {16, 752}, {492, 752}}) {
    s.fill_circle(sx, sy, 5, p.key_edge);
    s.fill_circle_gradient(sx, sy, 4, p.key_top, p.key_bottom);
    s.fill_rect(Rect::from_edges(sx - 3, sy, sx + 3, sy + 1), p.key_edge);
  }
  // The recessed screen: frame, then the glass exactly in the screen background.
  s.fill_round_rect(kScreenGlass.left - 7, kScreenGlass.top - 7, kScreenGlass.width + 14,
                    kScreenGlass.height + 14, 6, p.rim_bottom);
  s.fill_round_rect(kScreenGlass.left - 5, kScreenGlass.top - 5, kScreenGlass.width + 10,
                    kScreenGlass.height + 10, 4, p.frame);
  // The glass goes on last, as a flat square-cornered rectangle, so that nothing of the rounded
  // frame beneath shows through in its corners.
  s.fill_rect(kScreenGlass, kScreenBackground);
}

// Source and target have the same size, so the stretch copies pixel for pixel.
Surface crop(const Surface& from, Rect r) {
  Surface out(r.width, r.height);
  out.stretch_from(from, r, out.rect());
  return out;
}

KeySpec key(std::string name, std::string image, std::string legend, int left, int top, int width, int height,
            std::vector<int> indexes, KeyStyle style) {
  return KeySpec{std::move(name), std::move(image), std::move(legend), left, top, width, height,
                 std::move(indexes), style};
}

// These buttons have no record indexes and are kept out of key_specs, so they appear on the help
// face but not in the key records.
std::vector<KeySpec> help_buttons() {
  return {key("HELPPRV", "help_prev", "PREV", 198, 705, 58, 43, {}, KeyStyle::Function),
          key("HELPNXT", "help_next", "NEXT", 265, 705, 58, 43, {}, KeyStyle::Function),
          key("HELPX", "help_x", "X", 450, 715, 53, 48, {}, KeyStyle::Function)};
}

void write(const Surface& s, const std::filesystem::path& file) { s.write_bmp(file); }

}  // namespace

std::vector<KeySpec> key_specs() {
  std::vector<KeySpec> keys;
  // Line-select keys beside the screen, on the data lines of rows 1 to 6.
  const int line_y[6] = {95, 133, 171, 210, 248, 286};
  // Each key is 24 high and is placed 12 above its data line, which centres it: row 1 has its line
  // at 95 and its key from 83 to 107.
  const int left_codes[6] = {59, 60, 61, 62, 63, 64};
  // The right-hand codes jump from 68 to 87, so they are listed and not counted up from the first.
  const int right_codes[6] = {65, 66, 67, 68, 87, 88};
  for (int row = 0; row < 6; ++row) {
    const std::string n = std::to_string(row + 1);
    keys.push_back(key(n + "L", "lsk_" + n + "l", "", 10, line_y[row] - 12, 34, 24, {left_codes[row]},
                       KeyStyle::LineSelect));
    keys.push_back(key(n + "R", "lsk_" + n + "r", "", 466, line_y[row] - 12, 34, 24, {right_codes[row]},
                       KeyStyle::LineSelect));
  }
  // Function keys: three rows of six columns; the knob takes the sixth place of row 1.
  auto col = [](int c) { return 43 + 70 * c; };
  // With col, this sets the grid of 60 by 36 keys: columns 70 apart starting at 43, rows 46 apart.
  // EXEC in column 5 of the middle row thus lands at (393, 398), the place the fixed EXEC
  // rectangles rely on.
  const int row_y[3] = {352, 398, 444};
  struct Fn {
    const char* name;
    const char* image;
    const char* legend;
    int column, row, code;
  };
  // The last number is the record index. Most of these are a line-select code plus 200, such as
  // 259 for INITREF against 59 for 1L, so both keys keep a record of their own. PREV and NEXT use
  // 201 and 209 directly.
  const Fn fns[] = {
      {"INITREF", "InitRef", "INIT\nREF", 0, 0, 259}, {"RTE", "rte", "RTE", 1, 0, 260},
      {"CLB", "clb", "CLB", 2, 0, 261},               {"CRZ", "crz", "CRZ", 3, 0, 262},
      {"DES", "des", "DES", 4, 0, 263},               {"DIRINIT", "dirintc", "DIR\nINTC", 0, 1, 264},
      {"LEGS", "legs", "LEGS", 1, 1, 265},            {"DEPARR", "deparr", "DEP\nARR", 2, 1, 266},
      {"HOLD", "hold", "HOLD", 3, 1, 267},            {"PROG", "prog", "PROG", 4, 1, 268},
      {"N1", "n1limit", "N1\nLIMIT", 0, 2, 287},      {"FIX", "fix", "FIX", 1, 2, 288},
      {"PREV", "prev", "PREV\nPAGE", 2, 2, 201},      {"NEXT", "next", "NEXT\nPAGE", 3, 2, 209},
  };
  for (const Fn& f : fns)
    keys.push_back(key(f.name, f.image, f.legend, col(f.column), row_y[f.row], 60, 36, {f.code}, KeyStyle::Function));
  keys.push_back(key("EXEC", "exec", "EXEC", col(5), row_y[1], 60, 36, {28, 156}, KeyStyle::Exec));
  // The brightness knob: its left half dims, its right half brightens.
  keys.push_back(key("DIM", "Null", "", 402, 349, 22, 36, {208}, KeyStyle::Knob));
  // The image name "Null" makes write_artwork skip the pressed image, while the rectangle still
  // reaches the key records. The two halves meet at x = 424 without overlapping.
  keys.push_back(key("BRT", "Null", "", 424, 349, 22, 36, {200}, KeyStyle::Knob));
  // Letters and the last row of the alphabet block.
  const char* letters[6][5] = {{"A", "B", "C", "D", "E"}, {"F", "G", "H", "I", "J"}, {"K", "L", "M", "N", "O"},
                               {"P", "Q", "R", "S", "T"}, {"U", "V", "W", "X", "Y"}, {"Z", "SP", "DEL", "/", "CLR"}};
  const int letter_codes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 5; ++c) {
      const std::string legend = letters[r][c];
      const int x = 232 + 46 * c, y = 500 + 42 * r;
      if (r < 5 || c == 0) {
        // letter_codes is in alphabetical order, and r * 5 + c is the letter's position in it: M
        // at row 2, column 2 is entry 12, code 50. Z, alone in the last row, is entry 25, which is
        // why c == 0 is let through there.
        const int code = letter_codes[r * 5 + c];
        std::string lower = legend;
        // Image names use the small letter, so A is stored as key_a while its legend stays a
        // capital.
        lower[0] = char(lower[0] - 'A' + 'a');
        keys.push_back(key("ALPHA", "key_" + lower, legend, x, y, 40, 36, {code}, KeyStyle::Character));
      } else if (legend == "SP") {
        keys.push_back(key("ALPHA", "key_sp", legend, x, y, 40, 36, {57}, KeyStyle::Character));
      } else if (legend == "DEL") {
        keys.push_back(key("ALPHA", "key_del", legend, x, y, 40, 36, {211}, KeyStyle::Character));
      } else if (legend == "/") {
        keys.push_back(key("ALPHA", "key_sl", legend, x, y, 40, 36, {53, 181}, KeyStyle::Character));
      } else {
        keys.push_back(key("CLR", "clr", legend, x, y, 40, 36, {14}, KeyStyle::Character));
      }
    }
  }
  // The number pad.
  struct Num {
    const char* legend;
    const char* image;
    std::vector<int> codes;
  };
  // The order is the layout, three to a row. Entry 10, "0", goes to column 1 of row 3, at (108,
  // 710), level with the last row of letters. Keys reachable by several codes list them all, four
  // in the case of +/-.
  const Num nums[12] = {{"1", "num_1", {2, 79}}, {"2", "num_2", {3, 80}},   {"3", "num_3", {4, 81}},
                        {"4", "num_4", {5, 75}}, {"5", "num_5", {6, 76}},   {"6", "num_6", {7, 77}},
                        {"7", "num_7", {8, 71}}, {"8", "num_8", {9, 72}},   {"9", "num_9", {10, 73}},
                        {".", "num_dot", {52, 83}}, {"0", "num_0", {11, 82}}, {"+/-", "num_pm", {12, 13, 74, 78}}};
  for (int i = 0; i < 12; ++i)
    keys.push_back(key("NUMERIC", nums[i].image, nums[i].legend, 62 + 46 * (i % 3), 584 + 42 * (i / 3), 40, 36,
                       nums[i].codes, KeyStyle::Character));
  return keys;
}

std::vector<lunavex::CduKeyRecord> key_records() {
  lunavex::CduKeyRecord unused;
  unused.left = -100;
  unused.top = -100;
  unused.pressed_image = "Null";
  // The highest index in key_specs is 288, for FIX, hence 289 records. A key with a larger index
  // needs this number raised, or at() below throws std::out_of_range.
  std::vector<lunavex::CduKeyRecord> records(289, unused);
  for (const KeySpec& k : key_specs()) {
    // A key with several indexes gets a full copy of its record at each of them. Were two keys to
    // claim the same index, the later one in key_specs would silently win.
    for (int index : k.indexes) {
      lunavex::CduKeyRecord& r = records.at(static_cast<std::size_t>(index));
      r.left = static_cast<std::int16_t>(k.left);
      r.top = static_cast<std::int16_t>(k.top);
      r.width = static_cast<std::int16_t>(k.width);
      r.height = static_cast<std::int16_t>(k.height);
      r.key_name = k.name;
      r.pressed_x = static_cast<std::int16_t>(k.left);
      r.pressed_y = static_cast<std::int16_t>(k.top);
      r.pressed_image = k.image;
      // This is the record's own index, not the key's first code: the "1" key has 2 in record 2
      // and 79 in record 79.
      r.scan_code = static_cast<std::int16_t>(index);
    }
  }
  return records;
}

// Draws the face at rest: nothing pressed, every light dark and the knob at position 0. The lit
// and pressed states exist only as separate images, so a light drawn lit here could not be shown
// as off without a further picture.
Surface draw_face(Lighting mode) {
  Surface s(kFaceWidth, kFaceHeight);
  draw_bezel(s, mode);
  const Palette p = palette(mode);
  draw_key_light_at(s, false, mode, kKeyLight.left, kKeyLight.top);
  for (const KeySpec& k : key_specs())
    if (k.style != KeyStyle::Knob) draw_key_at(s, k, mode, k.left, k.top, false, false);
  draw_knob_at(s, 0, mode, kKnobX, kKnobY);
  const Font small{"Arial", 6, true};
  s.draw_text_centred(kKnobX + 4, kKnobY + kKnobSize + 5, small, "DIM", p.legend);
  s.draw_text_centred(kKnobX + kKnobSize - 4, kKnobY + kKnobSize + 5, small, "BRT", p.legend);
  draw_lens(s, kDspyLens, "DSPY", p.lens, p.lens_text, 7);
  draw_lens(s, kFsLight, "FS", p.lens, p.lens_text, 8);
  draw_lens(s, kMsgLight, "MSG", p.lens, p.lens_text, 8);
  draw_lens(s, kOfstLens, "OFST", p.lens, p.lens_text, 7);
  return s;
}

// The help face has a single version, drawn in the DAY colours whatever the lighting mode.
Surface draw_help_face() {
  Surface s(kFaceWidth, kFaceHeight);
  draw_bezel(s, kDay);
  const Palette p = palette(kDay);
  s.fill_round_rect(40, 372, 428, 310, 8, p.frame);
  s.draw_text_centred(254, 420, Font{"Arial", 20, true}, "CDU HELP", p.legend);
  s.draw_text_centred(254, 480, Font{"Arial", 10, false}, "The help text of the page is shown", p.legend);
  s.draw_text_centred(254, 500, Font{"Arial", 10, false}, "over the screen.", p.legend);
  s.draw_text_centred(254, 550, Font{"Arial", 10, false}, "PREV and NEXT page through it;", p.legend);
  s.draw_text_centred(254, 570, Font{"Arial", 10, false}, "X closes it.", p.legend);
  for (const KeySpec& b : help_buttons()) draw_key_at(s, b, kDay, b.left, b.top, false, false);
  return s;
}

Surface draw_pressed_key(const KeySpec& k, Lighting mode, bool exec_light_lit) {
  const Palette p = palette(mode);
  // The picture is larger than the key by the margin, 62 by 38 for a 60 by 36 key, and starts out
  // in bezel colour. Laid at the key's corner, it therefore also hides the resting key's shadow.
  Surface s(k.width + kPressedMargin, k.height + kPressedMargin, p.bezel);
  draw_key_at(s, k, mode, 0, 0, true, exec_light_lit);
  return s;
}

// A dark panel with a bevelled frame, darker towards the bottom.
Surface draw_panel(int width, int height) {
  Surface s(width, height, rgb(8, 10, 14));
  s.fill_round_rect_gradient(1, 1, width - 2, height - 2, 6, rgb(44, 50, 62), rgb(14, 16, 22));
  s.stroke_round_rect(1.5, 1.5, width - 3, height - 3, 6, 1.5, rgb(110, 120, 138));
  s.stroke_round_rect(4.5, 4.5, width - 9, height - 9, 4, 1, rgb(30, 34, 42));
  return s;
}

Surface draw_menu_background() { return draw_panel(kMenuBackgroundWidth, kMenuBackgroundHeight); }

Surface draw_exit_background() {
  Surface s = draw_panel(kExitBackgroundWidth, kExitBackgroundHeight);
  // A band behind the question.
  s.fill_round_rect(10, 60, kExitBackgroundWidth - 20, 80, 4, rgb(22, 26, 34));
  return s;
}

// Creates the folders first, then writes the images mode by mode, then those with fewer variants,
// and the key records last. The records come from the same key_specs as the pictures, so both
// follow a change of that table.
void write_artwork(const std::filesystem::path& program_folder, std::string_view set_name) {
  const std::filesystem::path images = program_folder / ("Images." + std::string(set_name));
  const std::filesystem::path buttons = images / "Buttons";
  const std::filesystem::path data = program_folder / "Data";
  std::filesystem::create_directories(buttons);
  std::filesystem::create_directories(data);

  const std::vector<KeySpec> keys = key_specs();
  // The loop counts through Lighting and uses the value as an index into the name tables, so the
  // enumerators must stay consecutive from 0 in the tables' order.
  for (int m = kDay; m <= kNightOff; ++m) {
    const auto mode = static_cast<Lighting>(m);
    const Surface face = draw_face(mode);
    write(face, images / kFaceFile[m]);

    // The EXEC annunciator: the face's bar, lit.
    Surface exec_light = crop(face, kExecLight);
    // The key is drawn again over the crop with its bar lit, shifted by (0, -2) because the crop
    // starts 2 units below the key's top. What lies beyond the crop's 8 rows is left out of the
    // picture.
    for (const KeySpec& k : keys)
      if (k.style == KeyStyle::Exec)
        draw_key_at(exec_light, k, mode, k.left - kExecLight.left, k.top - kExecLight.top, false, true);
    write(exec_light, buttons / (std::string(kExecPrefix[m]) + "exec_lt.BMP"));

    for (const KeySpec& k : keys) {
      if (k.image == "Null") continue;
      if (k.style == KeyStyle::Exec) {
        // EXEC needs two pressed images per mode, since it can be pressed with its annunciator
        // dark or lit.
        write(draw_pressed_key(k, mode, false), buttons / (std::string(kExecPrefix[m]) + "exec.BMP"));
        write(draw_pressed_key(k, mode, true), buttons / (std::string(kExecPrefix[m]) + "exec_lt_dn.BMP"));
      } else {
        write(draw_pressed_key(k, mode, false), buttons / (k.image + kSuffix[m] + ".BMP"));
      }
    }
  }
  // Keyboard-mode light and knob: one image per variant (the night variants share a bezel).
  for (int m : {kDay, kNight, kNightLight}) {
    // OFF has no pass of its own: its table entries name files already written here, key_off_nt
    // from NIGHT LIGHT and knob_0_nt from NIGHT.
    const auto mode = static_cast<Lighting>(m);
    for (bool on : {true, false}) {
      Surface light(kKeyLight.width, kKeyLight.height);
      draw_key_light_at(light, on, mode, 0, 0);
      write(light, buttons / (std::string(on ? "key_on" : "key_off") + kKeyLightSuffix[m] + ".BMP"));
    }
    for (int position = 0; position < 8; ++position) {
      Surface knob(kKnobSize, kKnobSize);
      draw_knob_at(knob, position, mode, 0, 0);
      write(knob, buttons / ("knob_" + std::to_string(position) + kKnobSuffix[m] + ".BMP"));
    }
  }
  // MSG and FS: one lit lens for every mode.
  Surface msg(kMsgLight.width, kMsgLight.height);
  draw_lens(msg, msg.rect(), "MSG", rgb(255, 196, 72), rgb(60, 30, 0), 8);
  write(msg, buttons / "MSG_lt.BMP");
  Surface fs(kFsLight.width, kFsLight.height);
  draw_lens(fs, fs.rect(), "FS", rgb(255, 196, 72), rgb(60, 30, 0), 8);
  write(fs, buttons / "FS_lt.BMP");
  // The help face and its three buttons.
  write(draw_help_face(), images / "help_bg.BMP");
  for (const KeySpec& b : help_buttons()) write(draw_pressed_key(b, kDay, false), buttons / (b.image + ".BMP"));

  // The context menu's and the exit question's backgrounds.
  write(draw_menu_background(), images / "menu_bg.bmp");
  write(draw_exit_background(), images / "fmcexit.bmp");

  lunavex::write_cdu_key_file(key_records(), data / "mouse_list.fmc");
}

}  // namespace cduart
