// The gauge table: every gauge of the module, its default width and what it brings.
#include "gauges/frame/gauge_table.h"

#include "gauges/frame/fmc_link.h"
#include "gauges/frame/module.h"
#include "gauges/frame/msys.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick {
namespace {

namespace fsapi = platform::fsapi;
namespace mt = fsapi::mouse_type;

constexpr fsapi::MouseRect area(std::int32_t type, int x = 0, int y = 0, int width = 0, int height = 0,
                                std::int32_t cursor = fsapi::cursor::none, std::uint32_t flags = 0,
                                fsapi::MouseFunction function = nullptr) {
  fsapi::MouseRect r;
  r.type = type;
  r.x = x, r.y = y, r.width = width, r.height = height;
  r.cursor = cursor;
  r.flags = flags;
  r.function = function;
  return r;
}

// The invisible gauges: one parent rectangle and no click area.
constexpr fsapi::MouseRect kParentOnly[] = {area(mt::parent), area(mt::end_parent), area(mt::end_list)};

// The CDU placeholder: its whole picture starts the FMC, or hides or shows its CDU.
std::int32_t fmc_launch_area(const fsapi::MousePoint* /*point*/, std::uint32_t /*flags*/) {
  if (Module* m = current_module()) fmc_launch_click(*m);
  return 0;
}
constexpr fsapi::MouseRect kFmcMouse[] = {
    area(mt::parent),
    area(mt::click_area, 0, 0, 137, 76, fsapi::cursor::hand, fsapi::mouse_flag::left_single, &fmc_launch_area),
    area(mt::end_parent), area(mt::end_list)};

// Callbacks, element lists and mouse lists join their rows as their gauges are built; a row
// without elements shows a placeholder background.
constexpr std::array<GaugeRow, kGaugeCount> kGauges = {{
    //  name    width  callback              elements  mouse areas
    {"MSYS", 10, &msys_gauge_callback, nullptr, kParentOnly},
    {"MSND", 10, nullptr, nullptr, kParentOnly},
    {"MPBK", 1152}, {"PFD", 167},   {"PFDZ", 167},  {"ND", 167},
    {"NDZ", 167},   {"EWD", 170},   {"EWDZ", 170},  {"SD", 149},    {"SDZ", 149},   {"DCTL", 200},
    {"DBRT", 107},  {"APLT", 290},  {"CHRO", 46},   {"NGPS", 18},   {"CAUT", 48},   {"SALT", 139},
    {"SASI", 139},  {"SADI", 82},   {"RMI", 83},    {"GLVR", 31},   {"GIND", 76},   {"ABRK", 76},
    {"CLCK", 123},  {"REG", 72},
    {"FMC", 137, &fmc_gauge_callback, nullptr, kFmcMouse},
    {"CPBK", 1152}, {"THRT", 375},  {"ENGS", 186},
    {"RMP", 208},   {"RADN", 131},  {"AOPT", 192},  {"ATCP", 212},  {"AUDP", 208},  {"TOGA", 40},
    {"OHBK", 1152}, {"ELEC", 530},  {"HYFU", 585},  {"AIRC", 500},  {"LOVH", 530},  {"FLTC", 172},
    {"LLOH", 173},  {"RLOH", 173},  {"ADIR", 201},  {"APBK", 1152}, {"APED", 586},  {"ECAM", 363},
    {"ECA2", 363},  {"PUSH", 302},  {"LVNL", 1024},
}};

// The panel configuration places gauges by name: no two rows may share one.
constexpr bool names_are_unique() {
  for (std::size_t i = 0; i < kGauges.size(); ++i)
    for (std::size_t j = i + 1; j < kGauges.size(); ++j)
      if (kGauges[i].name == kGauges[j].name) return false;
  return true;
}
static_assert(names_are_unique());

}  // namespace

const std::array<GaugeRow, kGaugeCount>& gauge_table() { return kGauges; }

}  // namespace pellwick
