#pragma once
// The simulator's gauge interface as our own declarations: the two tables a gauge module
// exports, the gauge header, the panel-service table the simulator hands the module, the
// variable record, the element and mouse-rectangle records, the service identifiers and the
// mouse flags. Fields keep the simulator's order; pointers are native (8 bytes here), so byte
// offsets of the 32-bit layout hold only for the 32-bit fields before the first pointer.
//
// A module exports `ImportTable` (entry 0x0F receives the panel-service table before any
// callback) and `Linkage` (module id, routines, version, the gauge headers, null-ended).

#include <cstddef>
#include <cstdint>

namespace platform::fsapi {

struct GaugeHeader;
struct ElementHeader;
struct VariableRecord;
struct PanelServiceTable;

// ---- exported tables ---------------------------------------------------------------------

// One {entry id, pointer} pair of the import table; a {0, null} pair ends the table.
struct ImportEntry {
  std::int32_t id = 0;
  void* pointer = nullptr;
};
// The entry whose pointer the simulator fills with its panel-service table.
inline constexpr std::int32_t kPanelServiceEntry = 0x0F;

using ModuleRoutine = void (*)();

// The module's linkage: its routines and version, then its gauge headers, null-ended.
struct ResourceEntry;

struct Linkage {
  std::int32_t module_id = 0;
  ModuleRoutine init = nullptr;
  ModuleRoutine deinit = nullptr;
  std::uint32_t flags = 0;
  std::uint32_t priority = 0;
  std::uint32_t version = 0;
  GaugeHeader* const* gauges = nullptr;  // the headers in table order, ended by null
  // Our own addition: the module's resources (bitmaps, sounds) by id, ended by id 0; null
  // when the module has none.
  const ResourceEntry* resources = nullptr;
};

// ---- resources ----------------------------------------------------------------------------

namespace resource_kind {
inline constexpr std::int32_t bitmap = 1;  // a picture file's bytes (Windows BMP or PNG)
inline constexpr std::int32_t wave = 2;    // a WAVE file's bytes
}
// One resource of the module: its id, kind and the bytes of the file it was made from.
struct ResourceEntry {
  std::int32_t id = 0;
  std::int32_t kind = resource_kind::bitmap;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};

// The names the simulator looks the two tables up by in a module.
inline constexpr const char* kImportTableSymbol = "ImportTable";
inline constexpr const char* kLinkageSymbol = "Linkage";

// ---- services of a gauge callback ---------------------------------------------------------

namespace service {
inline constexpr std::int32_t install = 2;
inline constexpr std::int32_t post_install = 3;
inline constexpr std::int32_t initialise = 4;
inline constexpr std::int32_t post_initialise = 5;
inline constexpr std::int32_t pre_update = 6;
inline constexpr std::int32_t post_update = 7;
inline constexpr std::int32_t pre_draw = 10;
inline constexpr std::int32_t pre_kill = 12;
inline constexpr std::int32_t connect = 14;
inline constexpr std::int32_t disconnect = 15;
inline constexpr std::int32_t window_opened = 16;
inline constexpr std::int32_t window_closed = 17;
}  // namespace service

// callback(gauge header, service identifier, extra value).
using GaugeCallback = void (*)(GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
// One of the seven standard element routines of a gauge header.
using ElementRoutine = void (*)(GaugeHeader* gauge);
// An element's callback: the image index of an icon, the value of a needle or slider, 0 for a
// string (which writes the element's text buffer).
using ElementCallback = double (*)(ElementHeader* element);

// ---- mouse rectangles ---------------------------------------------------------------------

struct MousePoint {
  std::int32_t x = 0, y = 0;  // relative to the click area
};
// mouse function(click point, flags of this action) -> 0.
using MouseFunction = std::int32_t (*)(const MousePoint* point, std::uint32_t flags);

namespace mouse_type {
inline constexpr std::int32_t end_list = 0, parent = 1, click_area = 2, end_parent = 3, tooltip = 4;
}
namespace mouse_flag {
inline constexpr std::uint32_t left_single = 0x20000000u;
inline constexpr std::uint32_t right_single = 0x80000000u;
inline constexpr std::uint32_t repeat = 0x00200000u;
inline constexpr std::uint32_t left_drag = 0x00800000u;
inline constexpr std::uint32_t right_release = 0x00080000u;
inline constexpr std::uint32_t left_release = 0x00020000u;
}  // namespace mouse_flag
namespace cursor {
inline constexpr std::int32_t none = -1, up_arrow = 1, down_arrow = 2, hand = 5;
}

// One record of a gauge's mouse-rectangle list; type 0 ends the list.
struct MouseRect {
  std::int32_t type = mouse_type::end_list;
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  std::int32_t cursor = cursor::none;
  std::int32_t help_id = 0;
  std::uint32_t flags = 0;
  std::int32_t event_id = 0;
  MouseFunction function = nullptr;  // a type-4 record's tooltip text sits in `tooltip`
  const char* tooltip = nullptr;
  std::uintptr_t data = 0;
};

// ---- variables ----------------------------------------------------------------------------

// A variable's value: a 64-bit float for a numeric variable, an int32 in the first four bytes
// for an integer variable (BCD frequencies, bit fields), the whole pointer for a text.
union VariableValue {
  double number;
  std::int32_t integer;
  const char* text;
  std::uint64_t bits;
};
static_assert(sizeof(VariableValue) == 8);

namespace variable_type {
inline constexpr std::int32_t number = 0, integer = 1, text = 2;
}

// A variable record: bound to its id by the initialise service, filled by the look-up.
struct VariableRecord {
  std::int32_t id = 0;
  void* pointer = nullptr;  // the simulator's binding of the record
  std::int32_t type = variable_type::number;
  VariableValue value{.bits = 0};
  VariableValue previous{.bits = 0};
};

// ---- elements -----------------------------------------------------------------------------

namespace element_kind {
inline constexpr std::int32_t static_image = 1, icon = 2, string = 3, needle = 4, slider = 5, sprite = 6;
}
namespace image_flag {
inline constexpr std::uint32_t hidden = 0x40000000u;       // this element is not drawn
inline constexpr std::uint32_t hidden_tree = 0x02000000u;  // nor anything below it
}

// A sprite's pixels of exactly this colour (0x00BBGGRR: pure black) are not drawn, so what lies
// under a turning picture shows through where its picture is not (a round card's corners).
inline constexpr std::uint32_t sprite_transparent_colour = 0x000000u;

// One point of a needle's table: at `value` the needle points `angle` degrees clockwise from
// straight up (12 o'clock). Values between two points are interpolated; beyond the ends the
// end's angle holds.
struct NeedlePoint {
  double value = 0;
  double angle = 0;
};

// One element of a gauge's element tree; the elements of a gauge form a chain through their
// first children, background first. Positions are gauge pixels of the element's top-left
// corner, except for needles and sprites, where (x, y) is the centre they turn about.
struct ElementHeader {
  std::int32_t kind = element_kind::static_image;
  std::int32_t resource_id = 0;  // an icon's first image; its image i is resource_id + i
  std::int32_t x = 0, y = 0;
  std::uint32_t image_flags = 0;
  std::int32_t bright = 0;
  ElementHeader* first_child = nullptr;
  ElementCallback callback = nullptr;
  VariableRecord source[3]{};

  // string: the text buffer the callback writes (`chars` characters and the terminating
  // zero), its box, font, weight and colour (0x00BBGGRR); the text is centred on one line.
  char* text = nullptr;
  std::int32_t chars = 0;
  std::int32_t width = 0, height = 0;
  const char* font = nullptr;
  std::int32_t font_weight = 400;
  std::uint32_t colour = 0;
  // needle: its table; the point of its image it turns about (`pivot_x`, `pivot_y`)
  const NeedlePoint* needle = nullptr;
  std::int32_t needle_points = 0;
  std::int32_t pivot_x = 0, pivot_y = 0;
  // slider: the value times these scales shifts the image from (x, y)
  double scale_x = 0, scale_y = 0;
  // sprite: source k times `sprite_scale[k]`: source 0 turns it (degrees clockwise), sources 1
  // and 2 shift it (pixels right and down); a compass card turns against its heading (-1)
  double sprite_scale[3] = {1, 1, 1};

  // Filled by the simulator at panel load: the element's own device context (a
  // platform::draw::Dc over a surface of its image's size) and that size.
  void* dc = nullptr;
  std::int32_t image_width = 0, image_height = 0;
};

// ---- the gauge header ---------------------------------------------------------------------

inline constexpr std::int32_t kGaugeHeaderVersion = 0x320;

struct GaugeHeader {
  std::int32_t version = kGaugeHeaderVersion;
  const char* name = nullptr;
  ElementHeader* const* elements = nullptr;  // null-ended
  ElementRoutine query = nullptr, install = nullptr, initialise = nullptr, update = nullptr,
                 generate = nullptr, draw = nullptr, kill = nullptr;
  std::int32_t reserved = 0;
  std::int32_t width = 0;
  std::int32_t unused[8]{};  // no default height, adjustment or position
  const MouseRect* mouse = nullptr;
  GaugeCallback callback = nullptr;
  std::uintptr_t host = 0;  // the simulator's own word for this gauge
};

// ---- the panel-service table --------------------------------------------------------------

// Slots are byte offsets of the 32-bit table; with native pointers slot n is entry n / 4.
namespace slot {
inline constexpr int element_query = 0x60, element_install = 0x64, element_initialise = 0x68,
                     element_update = 0x6C, element_generate = 0x70, element_draw = 0x74,
                     element_kill = 0x78;
inline constexpr int toggle_window = 0x8C;
inline constexpr int send_key_event = 0x90;
inline constexpr int initialise_variable = 0x98;
inline constexpr int look_up_variable = 0xA0;
inline constexpr int close_window = 0xB4;
inline constexpr int open_window = 0xB8;
inline constexpr int precompile = 0x110;
inline constexpr int execute_calculator = 0x114;
inline constexpr int end = 0x120;  // one past the last slot in use
}  // namespace slot

using WindowService = void (*)(std::int32_t window_id);
using SendKeyEvent = void (*)(std::int32_t event_id, std::int32_t value);
using VariableService = void (*)(VariableRecord* record);
// precompile(&code, &size, text) -> non-zero on success.
using Precompile = std::int32_t (*)(const void** code, std::int32_t* size, const char* text);
// execute(code, &float result or null, &integer result or null, &text result or null).
using ExecuteCalculator = std::int32_t (*)(const void* code, double* number, std::int32_t* integer,
                                           const char** text);

struct PanelServiceTable {
  void* entry[slot::end / 4]{};

  template <class F>
  F get(int slot_offset) const {
    return reinterpret_cast<F>(entry[static_cast<std::size_t>(slot_offset) / 4]);
  }
  template <class F>
  void set(int slot_offset, F function) {
    entry[static_cast<std::size_t>(slot_offset) / 4] = reinterpret_cast<void*>(function);
  }
};

}  // namespace platform::fsapi
