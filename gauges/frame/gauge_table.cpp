// The gauge table: every gauge of the module, its default width and what it brings.
#include "gauges/frame/gauge_table.h"

namespace pellwick {
namespace {

// Callbacks, element lists and mouse lists join their rows as their gauges are built.
constexpr std::array<GaugeRow, kGaugeCount> kGauges = {{
    //  name    width
    {"MSYS", 10},   {"MSND", 10},   {"MPBK", 1152}, {"PFD", 167},   {"PFDZ", 167},  {"ND", 167},
    {"NDZ", 167},   {"EWD", 170},   {"EWDZ", 170},  {"SD", 149},    {"SDZ", 149},   {"DCTL", 200},
    {"DBRT", 107},  {"APLT", 290},  {"CHRO", 46},   {"NGPS", 18},   {"CAUT", 48},   {"SALT", 139},
    {"SASI", 139},  {"SADI", 82},   {"RMI", 83},    {"GLVR", 31},   {"GIND", 76},   {"ABRK", 76},
    {"CLCK", 123},  {"REG", 72},    {"FMC", 137},   {"CPBK", 1152}, {"THRT", 375},  {"ENGS", 186},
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
