// The gauge table: every gauge of the module, its default width and what it brings.
#include "gauges/module/gauge_table.h"

#include "gauges/displays/display_gauges.h"
#include "gauges/module/fmc_link.h"
#include "gauges/module/module.h"
#include "gauges/module/msys.h"
#include "gauges/frame/sounds.h"
#include "gauges/module/sound_gauge.h"
#include "gauges/panels/abrk.h"
#include "gauges/panels/lit_overlays.h"
#include "gauges/panels/panel_lists.h"
#include "gauges/panels/thrt.h"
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
  Module* m = current_module();
  return m != nullptr && fmc_launch_click(*m) ? 1 : 0;
}
constexpr fsapi::MouseRect kFmcMouse[] = {
    area(mt::parent),
    area(mt::click_area, 0, 0, 137, 76, fsapi::cursor::hand, fsapi::mouse_flag::left_single, &fmc_launch_area),
    area(mt::end_parent), area(mt::end_list)};

// Callbacks join their rows as their gauges are built. Element chains and mouse lists not
// given here come from the panels' artwork table; a row still without elements shows a
// placeholder background. A panel's width is its face's: wide enough for its names, marks and
// legends in the names' type.
constexpr std::array<GaugeRow, kGaugeCount> kGauges = {{
    //  name    width  callback                          elements  mouse areas
    {"MSYS", 10, &msys_gauge_callback, nullptr, kParentOnly},
    {"MSND", 10, &msnd_gauge_callback, nullptr, kParentOnly},
    {"MPBK", 1152, &mpbk_gauge_callback},
    {"PFD", 167, &pfd_gauge_callback},
    {"PFDZ", 167, &pfdz_gauge_callback},
    {"ND", 167, &nd_gauge_callback},
    {"NDZ", 167, &ndz_gauge_callback},
    {"EWD", 170, &ewd_gauge_callback},
    {"EWDZ", 170, &ewdz_gauge_callback},
    {"SD", 149, &sd_gauge_callback},
    {"SDZ", 149, &sdz_gauge_callback},
    {"DCTL", 266, &dctl_airc_gauge_callback},
    {"DBRT", 130, &dbrt_gauge_callback},
    {"APLT", 330, &aplt_gauge_callback},
    {"CHRO", 46, &empty_gauge_callback},
    {"NGPS", 24, &empty_gauge_callback},
    {"CAUT", 60, &caut_salt_gauge_callback},
    {"SALT", 139, &caut_salt_gauge_callback},
    {"SASI", 139, &sasi_sadi_glvr_gauge_callback},
    {"SADI", 82, &sadi_gauge_callback},
    {"RMI", 112, &rmi_gauge_callback},
    {"GLVR", 31, &sasi_sadi_glvr_gauge_callback},
    {"GIND", 88, &empty_gauge_callback},
    {"ABRK", 107, &abrk_gauge_callback},
    {"CLCK", 123, &clck_engs_gauge_callback},
    {"REG", 72, &empty_gauge_callback},
    {"FMC", 137, &fmc_gauge_callback, nullptr, kFmcMouse},
    {"CPBK", 1152, &background_gauge_callback},
    {"THRT", 375, &thrt_gauge_callback},
    {"ENGS", 212, &clck_engs_gauge_callback},
    {"RMP", 208, &empty_gauge_callback},
    {"RADN", 131, &empty_gauge_callback},
    {"AOPT", 192, &empty_gauge_callback},
    {"ATCP", 212, &empty_gauge_callback},
    {"AUDP", 208, &audp_elec_rloh_gauge_callback},
    {"TOGA", 40, &empty_gauge_callback},
    {"OHBK", 1152, &background_gauge_callback},
    {"ELEC", 530, &audp_elec_rloh_gauge_callback},
    {"HYFU", 585, &hyfu_gauge_callback},
    {"AIRC", 500, &dctl_airc_gauge_callback},
    {"LOVH", 580, &lovh_gauge_callback},
    {"FLTC", 172, &fltc_gauge_callback},
    {"LLOH", 212, &lloh_gauge_callback},
    {"RLOH", 212, &audp_elec_rloh_gauge_callback},
    {"ADIR", 201, &adir_aped_gauge_callback},
    {"APBK", 1152, &background_gauge_callback},
    {"APED", 586, &adir_aped_gauge_callback},
    {"ECAM", 436, &ecam_gauge_callback},
    {"ECA2", 436, &eca2_gauge_callback},
    {"PUSH", 302},
    {"LVNL", 1024, &lvnl_gauge_callback},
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

const std::array<GaugeRow, kGaugeCount>& gauge_table() {
  static const std::array<GaugeRow, kGaugeCount> rows = [] {
    std::array<GaugeRow, kGaugeCount> r = kGauges;
    for (GaugeRow& row : r) {
      if (row.elements == nullptr) row.elements = display_elements(row.name);
      if (row.elements == nullptr) row.elements = panel_elements(row.name);
      if (row.mouse == nullptr) row.mouse = panel_mouse(row.name);
    }
    return r;
  }();
  return rows;
}

}  // namespace pellwick
