#pragma once
// The panels' gauge callbacks that follow the panel lights: each shows its gauge's lit overlay
// or lit group while Panellights is true and hides it otherwise, by clearing or setting an
// image flag on the group's head. The head is reached by following first-child links from the
// gauge's first element (head 2 is the element right after the background).
//
//   callback                         gauges             service     head      flag
//   mpbk_gauge_callback              MPBK               every call  2         0x40000000
//   background_gauge_callback        CPBK, OHBK, APBK   7           2         0x40000000
//   lvnl_gauge_callback              LVNL               6           2         0x02000000
//   dctl_airc_gauge_callback         DCTL, AIRC         6           14        0x02000000
//   dbrt_gauge_callback              DBRT               6           8         0x02000000
//   aplt_gauge_callback              APLT               6           20        0x02000000
//   caut_salt_gauge_callback         CAUT, SALT         6           4         0x02000000
//   sasi_sadi_glvr_gauge_callback    SASI, GLVR         6           3         0x02000000
//   sadi_gauge_callback              SADI               6           4         0x02000000
//   rmi_gauge_callback               RMI                6           10        0x02000000
//   clck_engs_gauge_callback         CLCK, ENGS         6           5         0x02000000
//   audp_elec_rloh_gauge_callback    AUDP, ELEC, RLOH   6           13        0x02000000
//   hyfu_gauge_callback              HYFU               6           15        0x02000000
//   lovh_gauge_callback              LOVH               6           29        0x02000000
//   fltc_gauge_callback              FLTC               6           8         0x02000000
//   lloh_gauge_callback              LLOH               6           12        0x02000000
//   adir_aped_gauge_callback         ADIR, APED         6           7         0x02000000
//   ecam_gauge_callback              ECAM               6           2 and 20  0x40000000, 0x02000000
//   eca2_gauge_callback              ECA2               6           19        0x02000000
//   empty_gauge_callback             CHRO, NGPS, GIND, REG, RMP, RADN, AOPT, ATCP, TOGA: nothing
//
// TOGA and PUSH show their lit overlay through an icon: image 0 while Panellights is true,
// nothing otherwise.

#include <cstdint>

namespace platform::fsapi {
struct GaugeHeader;
struct ElementHeader;
}  // namespace platform::fsapi

namespace pellwick {

struct Module;

// The element `head` steps down the gauge's chain (1 the first element), or null.
platform::fsapi::ElementHeader* chain_element(platform::fsapi::GaugeHeader* gauge, int head);

// Shows the element at `head` while Panellights is true (clears `flag`), hides it otherwise.
void follow_panel_lights(const Module& m, platform::fsapi::GaugeHeader* gauge, int head, std::uint32_t flag);

void mpbk_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void background_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void lvnl_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void dctl_airc_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void dbrt_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void aplt_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void caut_salt_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void sasi_sadi_glvr_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
// SADI's bezel stands over its moving picture, so its lit group starts one element later.
void sadi_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void rmi_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void clck_engs_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void audp_elec_rloh_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void hyfu_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void lovh_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void fltc_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void lloh_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void adir_aped_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void ecam_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void eca2_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);
void empty_gauge_callback(platform::fsapi::GaugeHeader* gauge, std::int32_t service, std::uintptr_t extra);

// The TOGA and PUSH lit overlay icon: 0 while Panellights is true, -1 (nothing) otherwise.
double lit_overlay_icon_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
