// The panels' element chains and mouse lists, built from the artwork table.
#include "gauges/panels/panel_lists.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gauges/panels/aped.h"
#include "gauges/panels/aplt.h"
#include "gauges/panels/artwork.h"
#include "gauges/panels/dbrt.h"
#include "gauges/panels/dctl.h"
#include "gauges/panels/ecam.h"
#include "gauges/panels/indicators.h"
#include "gauges/panels/lit_overlays.h"
#include "gauges/panels/push.h"
#include "gauges/panels/window_clicks.h"
// The glareshield and main-panel instruments.
#include "gauges/panels/abrk.h"
#include "gauges/panels/caut.h"
#include "gauges/panels/clck.h"
#include "gauges/panels/gear.h"
#include "gauges/panels/reg.h"
#include "gauges/panels/rmi.h"
#include "gauges/panels/standby.h"
// The pedestal.
#include "gauges/panels/aopt.h"
#include "gauges/panels/atcp.h"
#include "gauges/panels/audp.h"
#include "gauges/panels/engs.h"
#include "gauges/panels/radn.h"
#include "gauges/panels/rmp.h"
#include "gauges/panels/thrt.h"
#include "gauges/panels/toga.h"
// The overhead panels.
#include "gauges/panels/adir.h"
#include "gauges/panels/airc.h"
#include "gauges/panels/elec.h"
#include "gauges/panels/element_callbacks.h"
#include "gauges/panels/fltc.h"
#include "gauges/panels/hyfu.h"
#include "gauges/panels/lloh.h"
#include "gauges/panels/lovh.h"
#include "gauges/panels/rloh.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick {

namespace fsapi = platform::fsapi;

namespace {

// Turns the table's Action into the function pointer that a click area carries; add_records calls
// it for Area entries and for nothing else. The handler is a template argument of on_click, so
// each case names its own instantiation and no handler address has to be stored beside the record.
// A new Action needs its enumerator, a handler and a case here.
fsapi::MouseFunction click_of(artwork::Action a) {
  using A = artwork::Action;
  // There is no default label, so a compiler that checks switches over enumerations can point out
  // an Action left without a case. Adding a default would silence that check.
  switch (a) {
    case A::MpbkOverheadOpen: return &on_click<&mpbk_overhead_open_click>;
    case A::MpbkPedestalOpen: return &on_click<&mpbk_pedestal_open_click>;
    case A::MpbkEcamToggle: return &on_click<&mpbk_ecam_window_toggle_click>;
    case A::MpbkWindow24Toggle: return &on_click<&mpbk_window24_toggle_click>;
    case A::Window25Toggle: return &on_click<&mpbk_window25_toggle_click>;
    case A::OhbkClose: return &on_click<&ohbk_close_click>;
    case A::CpbkClose: return &on_click<&cpbk_close_click>;
    case A::CpbkAftPedestal: return &on_click<&cpbk_aft_pedestal_click>;
    case A::CpbkOffset0888: return &on_click<&cpbk_offset_0888_click>;
    case A::ApbkClose: return &on_click<&apbk_close_click>;
    case A::ApbkCentrePedestal: return &on_click<&apbk_centre_pedestal_click>;
    case A::EcamClose: return &on_click<&ecam_close_click>;
    case A::PfdZoom: return &on_click<&pfd_zoom_click>;
    case A::NdZoom: return &on_click<&nd_zoom_click>;
    case A::EwdZoom: return &on_click<&ewd_zoom_click>;
    case A::EwdzClose: return &on_click<&ewdz_close_click>;
    case A::SdZoom: return &on_click<&sd_zoom_click>;
    case A::SdzClose: return &on_click<&sdz_close_click>;
    case A::ApltSpeedDec: return &on_click<&aplt_speed_dec_click>;
    case A::ApltSpeedInc: return &on_click<&aplt_speed_inc_click>;
    case A::ApltSpeedKnob: return &on_click<&aplt_speed_knob_click>;
    case A::ApltHeadingDec: return &on_click<&aplt_heading_dec_click>;
    case A::ApltHeadingInc: return &on_click<&aplt_heading_inc_click>;
    case A::ApltHeadingKnob: return &on_click<&aplt_heading_knob_click>;
    case A::ApltAltitudeDec: return &on_click<&aplt_altitude_dec_click>;
    case A::ApltAltitudeInc: return &on_click<&aplt_altitude_inc_click>;
    case A::ApltAltitudeKnob: return &on_click<&aplt_altitude_knob_click>;
    case A::ApltVsDec: return &on_click<&aplt_vs_dec_click>;
    case A::ApltVsInc: return &on_click<&aplt_vs_inc_click>;
    case A::ApltVsKnob: return &on_click<&aplt_vs_knob_click>;
    case A::ApltAp1: return &on_click<&aplt_ap1_button_click>;
    case A::ApltAp2: return &on_click<&aplt_ap2_button_click>;
    case A::ApltAthr: return &on_click<&aplt_athr_button_click>;
    case A::ApltLoc: return &on_click<&aplt_loc_button_click>;
    case A::ApltAppr: return &on_click<&aplt_appr_button_click>;
    case A::ApltExped: return &on_click<&aplt_exped_button_click>;
    case A::ApltSpdMach: return &on_click<&aplt_spd_mach_button_click>;
    case A::DctlWpt: return &on_click<&dctl_wpt_button_click>;
    case A::DctlVord: return &on_click<&dctl_vord_button_click>;
    case A::DctlNdb: return &on_click<&dctl_ndb_button_click>;
    case A::DctlArpt: return &on_click<&dctl_arpt_button_click>;
    case A::DctlModeKnob: return &on_click<&dctl_nd_mode_knob_click>;
    case A::DctlRangeKnob: return &on_click<&dctl_nd_range_knob_click>;
    case A::DctlSource1Dec: return &on_click<&dctl_source1_dec_click>;
    case A::DctlSource1Inc: return &on_click<&dctl_source1_inc_click>;
    case A::DctlSource2Dec: return &on_click<&dctl_source2_dec_click>;
    case A::DctlSource2Inc: return &on_click<&dctl_source2_inc_click>;
    case A::DctlBaroStd: return &on_click<&dctl_baro_std_click>;
    case A::DctlBaroInhg: return &on_click<&dctl_baro_inhg_click>;
    case A::DctlBaroHpa: return &on_click<&dctl_baro_hpa_click>;
    case A::DctlBaroDec: return &on_click<&dctl_baro_dec_click>;
    case A::DctlBaroInc: return &on_click<&dctl_baro_inc_click>;
    case A::DctlFd: return &on_click<&dctl_fd_button_click>;
    case A::DctlLs: return &on_click<&dctl_ls_button_click>;
    case A::DbrtPfdBrightness: return &on_click<&dbrt_pfd_brightness_click>;
    case A::DbrtNdBrightness: return &on_click<&dbrt_nd_brightness_click>;
    case A::DbrtEcamBrightness: return &on_click<&dbrt_ecam_brightness_click>;
    case A::DbrtSelectorDec: return &on_click<&dbrt_selector_dec_click>;
    case A::DbrtSelectorInc: return &on_click<&dbrt_selector_inc_click>;
    case A::DbrtGpws: return &on_click<&dbrt_gpws_test_click>;
    case A::ApedParkingBrake: return &on_click<&aped_parking_brake_click>;
    case A::ApedRudderTrim: return &on_click<&aped_rudder_trim_click>;
    case A::ApedSpeedBrakeArm: return &on_click<&aped_speed_brake_arm_click>;
    case A::ApedSpeedBrakeRet: return &on_click<&aped_speed_brake_ret_click>;
    case A::ApedSpeedBrakeHalf: return &on_click<&aped_speed_brake_half_click>;
    case A::ApedSpeedBrake3: return &on_click<&aped_speed_brake_3_click>;
    case A::ApedSpeedBrakeFull: return &on_click<&aped_speed_brake_full_click>;
    case A::ApedFlapUp: return &on_click<&aped_flap_lever_up_click>;
    case A::ApedFlapDown: return &on_click<&aped_flap_lever_down_click>;
    case A::EcamEwdBrightness: return &on_click<&ecam_ewd_brightness_click>;
    case A::EcamSdBrightness: return &on_click<&ecam_sd_brightness_click>;
    case A::EcamAttKnob: return &on_click<&ecam_att_knob_click>;
    case A::EcamAirKnob: return &on_click<&ecam_air_knob_click>;
    case A::EcamEisKnob: return &on_click<&ecam_eis_knob_click>;
    case A::EcamEcamKnob: return &on_click<&ecam_ecam_knob_click>;
    case A::EcamPageEngine: return &on_click<&ecam_page_engine_click>;
    case A::EcamPageBleed: return &on_click<&ecam_page_bleed_click>;
    case A::EcamPagePress: return &on_click<&ecam_page_press_click>;
    case A::EcamPageElec: return &on_click<&ecam_page_elec_click>;
    case A::EcamPageHyd: return &on_click<&ecam_page_hyd_click>;
    case A::EcamPageFuel: return &on_click<&ecam_page_fuel_click>;
    case A::EcamPageApu: return &on_click<&ecam_page_apu_click>;
    case A::EcamPageCond: return &on_click<&ecam_page_cond_click>;
    case A::EcamPageDoor: return &on_click<&ecam_page_door_click>;
    case A::EcamPageWheel: return &on_click<&ecam_page_wheel_click>;
    case A::EcamPageFctl: return &on_click<&ecam_page_fctl_click>;
    // Cases are matched by enumerator, so their order has no effect; here the case for command 1
    // stands before the one for command 0. Check the number on both sides of the line when
    // editing, as a swapped pair would still compile.
    case A::PushCmd1: return &on_click<&push_cmd1_click>;
    case A::PushCmd0: return &on_click<&push_cmd0_click>;
    case A::PushCmd2: return &on_click<&push_cmd2_click>;
    case A::PushCmd3: return &on_click<&push_cmd3_click>;
    case A::PushEvent10355: return &on_click<&push_event_10355_click>;
    case A::PushEvent10357: return &on_click<&push_event_10357_click>;
    // The glareshield and main-panel instruments.
    case A::ChronoButton: return &on_click<&chrono_button_click>;
    case A::NgpsButton: return &on_click<&ngps_button_click>;
    case A::CautMasterWarning: return &on_click<&caut_master_warning_click>;
    case A::CautMasterCaution: return &on_click<&caut_master_caution_click>;
    case A::RmiLeftSwitch: return &on_click<&rmi_left_switch_click>;
    case A::RmiRightSwitch: return &on_click<&rmi_right_switch_click>;
    case A::GlvrGearLever: return &on_click<&glvr_gear_lever_click>;
    case A::AbrkLo: return &on_click<&abrk_lo_click>;
    case A::AbrkMed: return &on_click<&abrk_med_click>;
    case A::AbrkMax: return &on_click<&abrk_max_click>;
    // The pedestal: the thrust levers read the pointer's place.
    case A::ThrtLever1: return &thrt_lever1_mouse;
    // The three thrust entries are returned without the on_click wrapper, so these functions must
    // have the signature of fsapi::MouseFunction themselves. Wrapping them like their neighbours
    // would put the wrapper's signature between them and the mouse arguments they read.
    case A::ThrtLever2: return &thrt_lever2_mouse;
    case A::ThrtBoth: return &thrt_both_mouse;
    case A::EngsMaster1: return &on_click<&engs_master1_click>;
    case A::EngsMaster2: return &on_click<&engs_master2_click>;
    case A::EngsModeSelector: return &on_click<&engs_mode_selector_click>;
    case A::RmpMode1: return &on_click<&rmp_mode1_click>;
    case A::RmpMode2: return &on_click<&rmp_mode2_click>;
    case A::RmpCourseDec: return &on_click<&rmp_course_dec_click>;
    case A::RmpCourseInc: return &on_click<&rmp_course_inc_click>;
    case A::RadnSwap1: return &on_click<&radn_swap1_click>;
    case A::RadnSwap2: return &on_click<&radn_swap2_click>;
    case A::RadnSwap3: return &on_click<&radn_swap3_click>;
    case A::RadnSwap4: return &on_click<&radn_swap4_click>;
    case A::RadnKnob1Whole: return &on_click<&radn_knob1_whole_click>;
    case A::RadnKnob2Whole: return &on_click<&radn_knob2_whole_click>;
    case A::RadnKnob3Whole: return &on_click<&radn_knob3_whole_click>;
    case A::RadnKnob4Whole: return &on_click<&radn_knob4_whole_click>;
    case A::RadnKnob1Fract: return &on_click<&radn_knob1_fract_click>;
    case A::RadnKnob2Fract: return &on_click<&radn_knob2_fract_click>;
    case A::RadnKnob3Fract: return &on_click<&radn_knob3_fract_click>;
    case A::RadnKnob4Fract: return &on_click<&radn_knob4_fract_click>;
    case A::RadnAdfDigit1: return &on_click<&radn_adf_digit1_click>;
    case A::RadnAdfDigit2: return &on_click<&radn_adf_digit2_click>;
    case A::RadnAdfDigit3: return &on_click<&radn_adf_digit3_click>;
    case A::RadnCourseDec: return &on_click<&radn_course_dec_click>;
    case A::RadnCourseInc: return &on_click<&radn_course_inc_click>;
    case A::AtcpDigit1: return &on_click<&atcp_digit1_click>;
    case A::AtcpDigit2: return &on_click<&atcp_digit2_click>;
    case A::AtcpDigit3: return &on_click<&atcp_digit3_click>;
    case A::AtcpDigit4: return &on_click<&atcp_digit4_click>;
    case A::AudpButton1: return &on_click<&audp_button1_click>;
    case A::AudpButton2: return &on_click<&audp_button2_click>;
    case A::AudpButton3: return &on_click<&audp_button3_click>;
    case A::AudpButton4: return &on_click<&audp_button4_click>;
    case A::AudpButton5: return &on_click<&audp_button5_click>;
    case A::AudpButton6: return &on_click<&audp_button6_click>;
    case A::AudpButton7: return &on_click<&audp_button7_click>;
    case A::AudpButton8: return &on_click<&audp_button8_click>;
    case A::TogaButton: return &on_click<&toga_button_click>;
    case A::AoptFbw: return &on_click<&aopt_fbw_click>;
    case A::AoptCenterHelp: return &on_click<&aopt_center_help_click>;
    case A::AoptCallouts: return &on_click<&aopt_callouts_click>;
    case A::AoptAutotune: return &on_click<&aopt_autotune_click>;
    case A::AoptColdDark: return &on_click<&aopt_cold_dark_click>;
    case A::AoptResetFuelUsed: return &on_click<&aopt_reset_fuel_used_click>;
    // The overhead panels: ELEC, HYFU, AIRC, LOVH, FLTC, RLOH, LLOH, ADIR.
    case A::ElecBat1: return &on_click<&elec_bat1_click>;
    case A::ElecBat2: return &on_click<&elec_bat2_click>;
    case A::ElecGen1: return &on_click<&elec_gen1_click>;
    case A::ElecGen2: return &on_click<&elec_gen2_click>;
    case A::ElecApuGen: return &on_click<&elec_apu_gen_click>;
    case A::ElecExtPwr: return &on_click<&elec_ext_pwr_click>;
    case A::ElecBusTie: return &on_click<&elec_bus_tie_click>;
    // Enumerator and handler names do not match word for word everywhere: this action is
    // ElecAcEssFeed but its handler is elec_ess_feed_click, and LovhModeSel further down goes to
    // lovh_cab_press_mode_click. Search for both names when tracing a switch.
    case A::ElecAcEssFeed: return &on_click<&elec_ess_feed_click>;
    case A::ElecGalley: return &on_click<&elec_galley_click>;
    case A::HyfuGreenPump: return &on_click<&hyfu_green_pump_click>;
    case A::HyfuBluePump: return &on_click<&hyfu_blue_pump_click>;
    case A::HyfuPtu: return &on_click<&hyfu_ptu_click>;
    case A::HyfuYellowPump: return &on_click<&hyfu_yellow_pump_click>;
    case A::HyfuElecPump: return &on_click<&hyfu_elec_pump_click>;
    case A::HyfuLeftPump1: return &on_click<&hyfu_left_pump1_click>;
    case A::HyfuLeftPump2: return &on_click<&hyfu_left_pump2_click>;
    case A::HyfuCtrPump1: return &on_click<&hyfu_ctr_pump1_click>;
    case A::HyfuCtrPump2: return &on_click<&hyfu_ctr_pump2_click>;
    case A::HyfuRightPump1: return &on_click<&hyfu_right_pump1_click>;
    case A::HyfuRightPump2: return &on_click<&hyfu_right_pump2_click>;
    case A::HyfuXfeed: return &on_click<&hyfu_xfeed_click>;
    case A::HyfuMode: return &on_click<&hyfu_mode_click>;
    case A::AircRamAir: return &on_click<&airc_ram_air_click>;
    case A::AircXbleed: return &on_click<&airc_xbleed_click>;
    case A::AircPackFlow: return &on_click<&airc_pack_flow_click>;
    case A::AircCkptTemp: return &on_click<&airc_ckpt_temp_click>;
    case A::AircFwdTemp: return &on_click<&airc_fwd_temp_click>;
    case A::AircAftTemp: return &on_click<&airc_aft_temp_click>;
    case A::AircBleed1: return &on_click<&airc_bleed1_click>;
    case A::AircBleed2: return &on_click<&airc_bleed2_click>;
    case A::AircApuBleed: return &on_click<&airc_apu_bleed_click>;
    case A::AircPack1: return &on_click<&airc_pack1_click>;
    case A::AircPack2: return &on_click<&airc_pack2_click>;
    case A::AircHotAir: return &on_click<&airc_hot_air_click>;
    case A::LovhDitching: return &on_click<&lovh_ditching_click>;
    case A::LovhLdgElev: return &on_click<&lovh_ldg_elev_click>;
    case A::LovhModeSel: return &on_click<&lovh_cab_press_mode_click>;
    // Some switches have two actions, one for each direction, but a single picture. Up and Down
    // here both belong to the switch drawn through the LovhSpringSwitch role, and the Inc and Dec
    // pairs below follow the same pattern, so actions and roles do not correspond one to one.
    case A::LovhSpringUp: return &on_click<&lovh_spring_switch_up_click>;
    case A::LovhSpringDown: return &on_click<&lovh_spring_switch_down_click>;
    case A::LovhEmerExitInc: return &on_click<&lovh_emer_exit_inc_click>;
    case A::LovhEmerExitDec: return &on_click<&lovh_emer_exit_dec_click>;
    case A::LovhNoSmokingInc: return &on_click<&lovh_no_smoking_inc_click>;
    case A::LovhNoSmokingDec: return &on_click<&lovh_no_smoking_dec_click>;
    case A::LovhSeatBeltsInc: return &on_click<&lovh_seat_belts_inc_click>;
    case A::LovhSeatBeltsDec: return &on_click<&lovh_seat_belts_dec_click>;
    case A::LovhAnnLtInc: return &on_click<&lovh_ann_lt_inc_click>;
    case A::LovhAnnLtDec: return &on_click<&lovh_ann_lt_dec_click>;
    case A::LovhDomeInc: return &on_click<&lovh_dome_inc_click>;
    case A::LovhDomeDec: return &on_click<&lovh_dome_dec_click>;
    case A::LovhCompass: return &on_click<&lovh_compass_light_click>;
    case A::LovhOvhd: return &on_click<&lovh_ovhd_light_click>;
    case A::LovhApuMaster: return &on_click<&lovh_apu_master_click>;
    case A::LovhApuStart: return &on_click<&lovh_apu_start_click>;
    case A::LovhWingAntiIce: return &on_click<&lovh_wing_anti_ice_click>;
    case A::LovhEng1AntiIce: return &on_click<&lovh_eng1_anti_ice_click>;
    case A::LovhEng2AntiIce: return &on_click<&lovh_eng2_anti_ice_click>;
    case A::LovhWindowHeat: return &on_click<&lovh_window_heat_click>;
    case A::LovhStrobe: return &on_click<&lovh_strobe_click>;
    case A::LovhBeacon: return &on_click<&lovh_beacon_click>;
    case A::LovhWingLights: return &on_click<&lovh_wing_light_click>;
    case A::LovhNavLights: return &on_click<&lovh_nav_light_click>;
    case A::LovhTaxiLights: return &on_click<&lovh_taxi_light_click>;
    case A::LovhLandingLights: return &on_click<&lovh_landing_light_click>;
    case A::LovhNoseNext: return &on_click<&lovh_nose_light_next_click>;
    case A::LovhNosePrev: return &on_click<&lovh_nose_light_prev_click>;
    case A::FltcAdr1: return &on_click<&fltc_adr1_click>;
    case A::FltcAdr2: return &on_click<&fltc_adr2_click>;
    case A::FltcAdr3: return &on_click<&fltc_adr3_click>;
    case A::FltcElac1: return &on_click<&fltc_elac1_click>;
    case A::FltcSec1: return &on_click<&fltc_sec1_click>;
    case A::FltcFac1: return &on_click<&fltc_fac1_click>;
    case A::RlohElac2: return &on_click<&rloh_elac2_click>;
    case A::RlohSec2: return &on_click<&rloh_sec2_click>;
    case A::RlohSec3: return &on_click<&rloh_sec3_click>;
    case A::RlohFac2: return &on_click<&rloh_fac2_click>;
    case A::RlohIsolValve: return &on_click<&rloh_isol_valve_click>;
    case A::RlohBlower: return &on_click<&rloh_blower_click>;
    case A::RlohExtract: return &on_click<&rloh_extract_click>;
    case A::RlohCabFans: return &on_click<&rloh_cab_fans_click>;
    case A::RlohManStart1: return &on_click<&rloh_man_start1_click>;
    case A::RlohManStart2: return &on_click<&rloh_man_start2_click>;
    case A::RlohWiper: return &on_click<&rloh_wiper_click>;
    case A::LlohGpwsSys: return &on_click<&lloh_gpws_sys_click>;
    case A::LlohGpwsGs: return &on_click<&lloh_gpws_gs_click>;
    case A::LlohGpwsFlap: return &on_click<&lloh_gpws_flap_click>;
    case A::LlohGpwsLdg: return &on_click<&lloh_gpws_ldg_click>;
    case A::LlohWiper: return &on_click<&lloh_wiper_click>;
    case A::LlohCallDingdong: return &on_click<&lloh_call_dingdong_click>;
    case A::LlohCallGround: return &on_click<&lloh_call_ground_click>;
    case A::AdirDataSelector: return &on_click<&adir_data_selector_click>;
    case A::AdirIr1: return &on_click<&adir_ir1_click>;
    case A::AdirIr2: return &on_click<&adir_ir2_click>;
    case A::AdirIr3: return &on_click<&adir_ir3_click>;
  }
  // Reached when the value matches no case. add_records does not test for null: the click area is
  // still added to the list, with its box, cursor and flags but no function.
  return nullptr;
}

// The element callback of a role; null for an element without one.
fsapi::ElementCallback callback_of(artwork::Role r) {
  using R = artwork::Role;
  // As in click_of, the missing default lets the compiler report a role without a case. The choice
  // made here covers the callback alone; kind_of works out the element's kind separately from
  // other fields of the same table entry, so the role and those fields have to agree.
  switch (r) {
    case R::Picture:
    case R::Reserved:
    // A fixed icon shares the null callback with pictures and reserved places but not their kind.
    // kind_of does not name this role, so with no readout, dial, sprite or slider scale in its
    // entry it becomes an icon, while the other two become static images.
    case R::FixedIcon: return nullptr;
    // Every entry with this role gets the same callback, and nothing in this mapping tells one
    // overlay from another. Whatever distinguishes them has to come from the element itself or
    // from what the callback looks up.
    case R::OverlayIcon: return &lit_overlay_icon_callback;
    case R::ApltSpeedWindow: return &aplt_speed_window_callback;
    case R::ApltHeadingWindow: return &aplt_heading_window_callback;
    case R::ApltAltitudeWindow: return &aplt_altitude_window_callback;
    case R::ApltVsWindow: return &aplt_vs_window_callback;
    case R::ApltSpeedDot: return &aplt_speed_dot_callback;
    case R::ApltHeadingDot: return &aplt_heading_dot_callback;
    case R::ApltAltitudeDot: return &aplt_altitude_dot_callback;
    case R::ApltLocLight: return &aplt_loc_light_callback;
    case R::ApltApprLight: return &aplt_appr_light_callback;
    case R::ApltExpedLight: return &aplt_exped_light_callback;
    case R::ApltAp1Light: return &aplt_ap1_light_callback;
    case R::ApltAp2Light: return &aplt_ap2_light_callback;
    case R::ApltAthrLight: return &aplt_athr_light_callback;
    case R::DctlBaroWindow: return &dctl_baro_window_callback;
    case R::DctlWptBar: return &dctl_wpt_bar_callback;
    case R::DctlVordBar: return &dctl_vord_bar_callback;
    case R::DctlNdbBar: return &dctl_ndb_bar_callback;
    case R::DctlArptBar: return &dctl_arpt_bar_callback;
    case R::DctlModeKnob: return &dctl_nd_mode_knob_callback;
    case R::DctlRangeKnob: return &dctl_range_knob_callback;
    case R::DctlSource1: return &dctl_source1_callback;
    case R::DctlSource2: return &dctl_source2_callback;
    case R::DctlBaroUnit: return &dctl_baro_unit_callback;
    case R::DctlFdBar: return &dctl_fd_bar_callback;
    case R::DctlLsBar: return &dctl_ls_bar_callback;
    case R::DbrtSelector: return &dbrt_selector_callback;
    case R::DbrtGpwsLight: return &dbrt_gpws_light_callback;
    case R::ApedParkingBrake: return &aped_parking_brake_callback;
    case R::ApedRudderTrimKnob: return &aped_rudder_trim_knob_callback;
    case R::ApedRudderTrimWindow: return &aped_rudder_trim_window_callback;
    case R::ApedSpeedBrake: return &aped_speed_brake_callback;
    case R::ApedFlapLever: return &aped_flap_lever_callback;
    case R::EcamEwdKnob: return &ecam_ewd_knob_callback;
    case R::EcamSdKnob: return &ecam_sd_knob_callback;
    case R::EcamAttKnob: return &ecam_att_knob_callback;
    case R::EcamAirKnob: return &ecam_air_knob_callback;
    case R::EcamEisKnob: return &ecam_eis_knob_callback;
    case R::EcamEcamKnob: return &ecam_ecam_knob_callback;
    // The page number is a template argument, counted from 0 in the order of the cases: engine is
    // 0, elec is 3 and fctl is 10. The numbers are written by hand and are independent of the
    // enumerator values, so a page inserted in the middle means renumbering the lines after it to
    // suit the callback's own numbering.
    case R::EcamPageEngineBar: return &ecam_page_bar_callback<0>;
    case R::EcamPageBleedBar: return &ecam_page_bar_callback<1>;
    case R::EcamPagePressBar: return &ecam_page_bar_callback<2>;
    case R::EcamPageElecBar: return &ecam_page_bar_callback<3>;
    case R::EcamPageHydBar: return &ecam_page_bar_callback<4>;
    case R::EcamPageFuelBar: return &ecam_page_bar_callback<5>;
    case R::EcamPageApuBar: return &ecam_page_bar_callback<6>;
    case R::EcamPageCondBar: return &ecam_page_bar_callback<7>;
    case R::EcamPageDoorBar: return &ecam_page_bar_callback<8>;
    case R::EcamPageWheelBar: return &ecam_page_bar_callback<9>;
    case R::EcamPageFctlBar: return &ecam_page_bar_callback<10>;
    // The glareshield and main-panel instruments; the airspeed needle, the attitude picture and
    // the RMI card follow their simulator variables.
    case R::NgpsLight: return &ngps_light_callback;
    case R::CautWarningLight: return &caut_master_warning_callback;
    case R::CautCautionLight: return &caut_master_caution_callback;
    case R::SaltAltitudeWindow: return &salt_altitude_window_callback;
    case R::SaltNeedle: return &salt_needle_callback;
    // These four roles share the null result. What their elements can follow is the list of source
    // variables that build copies from the table entry, so for them the table's sources and scales
    // matter and no code here does.
    case R::SasiNeedle:
    case R::SadiAttitude:
    case R::SadiBezel:
    case R::RmiCard: return nullptr;
    case R::RmiLeftNeedle: return &rmi_left_needle_callback;
    case R::RmiRightNeedle: return &rmi_right_needle_callback;
    case R::RmiLeftDme: return &rmi_left_dme_callback;
    case R::RmiRightDme: return &rmi_right_dme_callback;
    case R::RmiLeftSwitch: return &rmi_left_switch_callback;
    case R::RmiRightSwitch: return &rmi_right_switch_callback;
    case R::GlvrLever: return &glvr_lever_callback;
    case R::GindLeftLight: return &gind_left_light_callback;
    case R::GindNoseLight: return &gind_nose_light_callback;
    case R::GindRightLight: return &gind_right_light_callback;
    case R::AbrkLoLight: return &abrk_lo_light_callback;
    case R::AbrkMedLight: return &abrk_med_light_callback;
    case R::AbrkMaxLight: return &abrk_max_light_callback;
    case R::ClckClockWindow: return &clck_clock_window_callback;
    case R::ClckChronoWindow: return &clck_chrono_window_callback;
    case R::ClckChronoNeedle: return &clck_chrono_needle_callback;
    case R::RegPlacard: return &reg_placard_callback;
    // The pedestal.
    case R::ThrtLever1Forward:
    // Forward and reverse are separate elements with separate pictures in the table, yet both use
    // the callback of their lever. A change to that callback therefore touches both pictures;
    // lever 2 is arranged in the same way.
    case R::ThrtLever1Reverse: return &thrt_lever1_callback;
    case R::ThrtLever2Forward:
    case R::ThrtLever2Reverse: return &thrt_lever2_callback;
    case R::EngsMaster1: return &engs_master1_callback;
    case R::EngsMaster2: return &engs_master2_callback;
    case R::EngsSelector: return &engs_selector_callback;
    case R::RmpWholeWindow: return &rmp_whole_window_callback;
    case R::RmpFractionWindow: return &rmp_fraction_window_callback;
    case R::RmpCourseWindow: return &rmp_course_window_callback;
    case R::RmpMode1Bar: return &rmp_mode1_bar_callback;
    case R::RmpMode2Bar: return &rmp_mode2_bar_callback;
    // The index runs through the window pairs row by row, left before right: twice the row number
    // less one, plus 1 for the right side. Row 3 right, for example, is 2 * 2 + 1 = 5, and row 4
    // right ends the series at 7.
    case R::RadnRow1Left: return &radn_frequency_callback<0>;
    case R::RadnRow1Right: return &radn_frequency_callback<1>;
    case R::RadnRow2Left: return &radn_frequency_callback<2>;
    case R::RadnRow2Right: return &radn_frequency_callback<3>;
    case R::RadnRow3Left: return &radn_frequency_callback<4>;
    case R::RadnRow3Right: return &radn_frequency_callback<5>;
    case R::RadnRow4Left: return &radn_frequency_callback<6>;
    case R::RadnRow4Right: return &radn_frequency_callback<7>;
    case R::RadnAdfWindow: return &radn_adf_window_callback;
    case R::RadnCourseWindow: return &radn_course_window_callback;
    case R::AtcpCodeWindow: return &atcp_code_window_callback;
    // Enumerators count from 1 and the template index from 0, so button 8 is index 7. The lights
    // after the buttons start again at 0, so a button and a light with the same index are told
    // apart by the callback they instantiate.
    case R::AudpButton1: return &audp_button_callback<0>;
    case R::AudpButton2: return &audp_button_callback<1>;
    case R::AudpButton3: return &audp_button_callback<2>;
    case R::AudpButton4: return &audp_button_callback<3>;
    case R::AudpButton5: return &audp_button_callback<4>;
    case R::AudpButton6: return &audp_button_callback<5>;
    case R::AudpButton7: return &audp_button_callback<6>;
    case R::AudpButton8: return &audp_button_callback<7>;
    case R::AudpLight1: return &audp_light_callback<0>;
    case R::AudpLight2: return &audp_light_callback<1>;
    case R::AudpLight3: return &audp_light_callback<2>;
    // Unlike the audio buttons and the radio rows above, these lines pass their number unchanged,
    // from 1 to 6. Shifting them to start at 0 for the sake of uniformity would hand every line
    // the argument of its neighbour.
    case R::AoptLine1: return &aopt_line_callback<1>;
    case R::AoptLine2: return &aopt_line_callback<2>;
    case R::AoptLine3: return &aopt_line_callback<3>;
    case R::AoptLine4: return &aopt_line_callback<4>;
    case R::AoptLine5: return &aopt_line_callback<5>;
    case R::AoptLine6: return &aopt_line_callback<6>;
    // The overhead panels: ELEC, HYFU, AIRC, LOVH, FLTC, RLOH, LLOH, ADIR.
    case R::ElecBat1Light: return &image_callback<&elec_bat1_light>;
    // From here on many roles share the image_callback template, which takes the panel's own
    // function as its argument. The panel code then supplies only that function, and a new light
    // needs one function and one case rather than a complete element callback.
    case R::ElecBat2Light: return &image_callback<&elec_bat2_light>;
    case R::ElecGen1Light: return &image_callback<&elec_gen1_light>;
    case R::ElecGen2Light: return &image_callback<&elec_gen2_light>;
    case R::ElecApuGenLight: return &image_callback<&elec_apu_gen_light>;
    case R::ElecExtPwrLight: return &image_callback<&elec_ext_pwr_light>;
    case R::ElecBusTieLight: return &image_callback<&elec_bus_tie_light>;
    case R::ElecAcEssFeedLight: return &image_callback<&elec_ess_feed_light>;
    case R::ElecGalleyLight: return &image_callback<&elec_galley_light>;
    // The two voltage displays go through readout_callback, the counterpart for text. Choosing it
    // does not make the element a string: kind_of and build decide that from spec.readout(), so
    // the table entry must be marked as a readout as well or no text buffer is made for it.
    case R::ElecBat1Volts: return &readout_callback<&elec_bat1_volts_text>;
    case R::ElecBat2Volts: return &readout_callback<&elec_bat2_volts_text>;
    case R::HyfuGreenPumpLight: return &image_callback<&hyfu_green_pump_light>;
    case R::HyfuBluePumpLight: return &image_callback<&hyfu_blue_pump_light>;
    case R::HyfuPtuLight: return &image_callback<&hyfu_ptu_light>;
    case R::HyfuYellowPumpLight: return &image_callback<&hyfu_yellow_pump_light>;
    case R::HyfuElecPumpLight: return &image_callback<&hyfu_elec_pump_light>;
    case R::HyfuLeftPump1Light: return &image_callback<&hyfu_left_pump1_light>;
    case R::HyfuLeftPump2Light: return &image_callback<&hyfu_left_pump2_light>;
    case R::HyfuCtrPump1Light: return &image_callback<&hyfu_ctr_pump1_light>;
    case R::HyfuCtrPump2Light: return &image_callback<&hyfu_ctr_pump2_light>;
    case R::HyfuRightPump1Light: return &image_callback<&hyfu_right_pump1_light>;
    case R::HyfuRightPump2Light: return &image_callback<&hyfu_right_pump2_light>;
    case R::HyfuXfeedLight: return &image_callback<&hyfu_xfeed_light>;
    case R::HyfuModeLight: return &image_callback<&hyfu_mode_light>;
    case R::AircRamAir: return &image_callback<&airc_ram_air_image>;
    case R::AircXbleed: return &image_callback<&airc_xbleed_image>;
    case R::AircPackFlow: return &image_callback<&airc_pack_flow_image>;
    case R::AircCkptTemp: return &image_callback<&airc_ckpt_temp_image>;
    case R::AircFwdTemp: return &image_callback<&airc_fwd_temp_image>;
    case R::AircAftTemp: return &image_callback<&airc_aft_temp_image>;
    case R::AircBleed1Light: return &image_callback<&airc_bleed1_light>;
    case R::AircBleed2Light: return &image_callback<&airc_bleed2_light>;
    case R::AircApuBleedLight: return &image_callback<&airc_apu_bleed_light>;
    case R::AircPack1Light: return &image_callback<&airc_pack1_light>;
    case R::AircPack2Light: return &image_callback<&airc_pack2_light>;
    case R::AircHotAirLight: return &image_callback<&airc_hot_air_light>;
    // Guard and light are two elements with a role each, although click_of has just one action for
    // ditching. Both pictures have to be considered when the behaviour of that one click changes.
    case R::LovhDitchGuard: return &image_callback<&lovh_ditch_guard_image>;
    case R::LovhDitchLight: return &image_callback<&lovh_ditch_light>;
    case R::LovhLdgElev: return &image_callback<&lovh_ldg_elev_image>;
    case R::LovhModeSelLight: return &image_callback<&lovh_mode_sel_light>;
    case R::LovhSpringSwitch: return &image_callback<&lovh_spring_switch_image>;
    case R::LovhEmerExit: return &image_callback<&lovh_emer_exit_image>;
    case R::LovhEmerExitLight: return &image_callback<&lovh_emer_exit_light>;
    case R::LovhNoSmoking: return &image_callback<&lovh_no_smoking_image>;
    case R::LovhSeatBelts: return &image_callback<&lovh_seat_belts_image>;
    case R::LovhAnnLt: return &image_callback<&lovh_ann_lt_image>;
    case R::LovhDome: return &image_callback<&lovh_dome_image>;
    case R::LovhCompass: return &image_callback<&lovh_compass_image>;
    case R::LovhOvhd: return &image_callback<&lovh_ovhd_image>;
    case R::LovhApuMasterLight: return &image_callback<&lovh_apu_master_light>;
    case R::LovhApuStartLight: return &image_callback<&lovh_apu_start_light>;
    case R::LovhWingAntiIceLight: return &image_callback<&lovh_wing_anti_ice_light>;
    case R::LovhEng1AntiIceLight: return &image_callback<&lovh_eng1_anti_ice_light>;
    case R::LovhEng2AntiIceLight: return &image_callback<&lovh_eng2_anti_ice_light>;
    case R::LovhWindowHeatLight: return &image_callback<&lovh_window_heat_light>;
    // The six exterior light switches from strobe to landing lights have complete callbacks of
    // their own and are returned directly. The nose light after them goes back to image_callback,
    // so the two forms cannot be exchanged by name alone.
    case R::LovhStrobe: return &lovh_strobe_callback;
    case R::LovhBeacon: return &lovh_beacon_callback;
    case R::LovhWingLights: return &lovh_wing_light_callback;
    case R::LovhNavLights: return &lovh_nav_light_callback;
    case R::LovhTaxiLights: return &lovh_taxi_light_callback;
    case R::LovhLandingLights: return &lovh_landing_light_callback;
    case R::LovhNoseLight: return &image_callback<&lovh_nose_light_image>;
    case R::FltcAdr1Light: return &image_callback<&fltc_adr1_light>;
    case R::FltcAdr2Light: return &image_callback<&fltc_adr2_light>;
    case R::FltcAdr3Light: return &image_callback<&fltc_adr3_light>;
    case R::FltcElac1Light: return &image_callback<&fltc_elac1_light>;
    case R::FltcSec1Light: return &image_callback<&fltc_sec1_light>;
    case R::FltcFac1Light: return &image_callback<&fltc_fac1_light>;
    case R::RlohElac2Light: return &image_callback<&rloh_elac2_light>;
    case R::RlohSec2Light: return &image_callback<&rloh_sec2_light>;
    case R::RlohSec3Light: return &image_callback<&rloh_sec3_light>;
    case R::RlohFac2Light: return &image_callback<&rloh_fac2_light>;
    case R::RlohIsolValveLight: return &image_callback<&rloh_isol_valve_light>;
    case R::RlohBlowerLight: return &image_callback<&rloh_blower_light>;
    case R::RlohExtractLight: return &image_callback<&rloh_extract_light>;
    case R::RlohCabFansLight: return &image_callback<&rloh_cab_fans_light>;
    case R::RlohManStart1: return &image_callback<&rloh_man_start1_image>;
    case R::RlohManStart2: return &image_callback<&rloh_man_start2_image>;
    case R::RlohWiper: return &image_callback<&rloh_wiper_image>;
    case R::LlohGpwsSysLight: return &image_callback<&lloh_gpws_sys_light>;
    case R::LlohGpwsGsLight: return &image_callback<&lloh_gpws_gs_light>;
    case R::LlohGpwsFlapLight: return &image_callback<&lloh_gpws_flap_light>;
    case R::LlohGpwsLdgLight: return &image_callback<&lloh_gpws_ldg_light>;
    case R::LlohWiper: return &image_callback<&lloh_wiper_image>;
    case R::LlohTestLegend: return &image_callback<&lloh_test_legend>;
    case R::AdirDataSelector: return &image_callback<&adir_data_selector_image>;
    case R::AdirIr1Light: return &image_callback<&adir_ir1_light>;
    case R::AdirIr2Light: return &image_callback<&adir_ir2_light>;
    case R::AdirIr3Light: return &image_callback<&adir_ir3_light>;
    case R::AdirOnBatLight: return &image_callback<&adir_on_bat_light>;
  }
  // A role that matches no case is treated like a plain picture as far as the callback goes. build
  // stores the null in the header without a test, and the element keeps its place in the chain.
  return nullptr;
}

// The element kind of a chain entry: a readout is a string, a picture or reserved place a
// static image, everything else an icon.
std::int32_t kind_of(const artwork::ElementSpec& spec) {
  // The order of these tests is the rule of precedence, since one entry can have several of these
  // fields set. A readout wins over everything else, so an entry that is a readout and also has a
  // dial is a string here, even though build would still attach the needle table to it.
  if (spec.readout()) return fsapi::element_kind::string;
  if (spec.dial != nullptr) return fsapi::element_kind::needle;
  // Comes after the dial test and before the slider test, so a rotating sprite entry may also
  // carry a slider scale and remain a sprite. Its scale is then still copied to scale_y by build.
  if (spec.sprite) return fsapi::element_kind::sprite;
  // A scale of 0 means that the entry is no slider; there is no separate flag. Negative scales
  // count as sliders too, because the test is for anything other than 0.
  if (spec.slider_scale != 0) return fsapi::element_kind::slider;
  // The role is consulted only after the four field tests have failed. A Picture that has been
  // given a slider scale is therefore a slider, and it becomes a static image when none of those
  // fields is set.
  if (spec.role == artwork::Role::Picture || spec.role == artwork::Role::Reserved) return fsapi::element_kind::static_image;
  return fsapi::element_kind::icon;
}

// Sets the type and the box and leaves the remaining fields to the caller, which adds cursor,
// flags and function for a click area, a help id for a parent or the text for a tooltip. The zero
// defaults give the records that need no place of their own, such as the end markers, an empty
// box.
fsapi::MouseRect record(std::int32_t type, int x = 0, int y = 0, int width = 0, int height = 0) {
  fsapi::MouseRect r;
  r.type = type;
  r.x = x, r.y = y, r.width = width, r.height = height;
  return r;
}

// The records of one entry of the table: a click area, or a group's parent (with a tooltip
// record when it has a text) or end.
void add_records(std::vector<fsapi::MouseRect>& list, const artwork::AreaSpec& a) {
  using Kind = artwork::AreaSpec::Kind;
  // One table entry yields one record, or two for a group with a tooltip. A group with a tooltip,
  // one area and its end entry thus becomes four records: parent, tooltip, click area, end_parent.
  // The records are appended in table order, and that order alone expresses the nesting.
  switch (a.kind) {
    case Kind::Area: {
      // The box is passed on exactly as the table has it. No offset of an enclosing group is added
      // or taken away, so the table must already use the coordinates that the simulator expects
      // inside a parent.
      fsapi::MouseRect r = record(fsapi::mouse_type::click_area, a.x, a.y, a.width, a.height);
      r.cursor = a.cursor;
      r.flags = a.flags;
      r.function = click_of(a.action);
      list.push_back(r);
      break;
    }
    // Opens a level that a later EndGroup entry has to close. Nothing here counts the levels, so
    // the table must keep the two kinds balanced; otherwise the end_parent that build adds would
    // close the wrong level.
    case Kind::Group: {
      fsapi::MouseRect r = record(fsapi::mouse_type::parent, a.x, a.y, a.width, a.height);
      r.help_id = a.help_id;
      list.push_back(r);
      // The tooltip record has to follow its parent directly and come before the group's areas,
      // since its position is what ties it to the group. An empty text adds no record at all, and
      // the help id on the parent is set either way.
      if (!a.tooltip.empty()) {
        fsapi::MouseRect t = record(fsapi::mouse_type::tooltip);
        t.tooltip = a.tooltip.data();  // the table's texts are zero-terminated literals
        list.push_back(t);
      }
      break;
    }
    case Kind::EndGroup: list.push_back(record(fsapi::mouse_type::end_parent)); break;
  }
}

// Everything the simulator is given for one gauge, with the memory behind it. The headers in chain
// point at each other and into texts and needles, and list points into chain, so the members
// belong together. A copy would have headers still pointing into the original; moving the vectors
// keeps their heap blocks and so the pointers.
struct GaugeLists {
  // Both first_child and list hold addresses of these headers. Growing the vector could move it to
  // a new block and leave those addresses dangling, which is why build gives it its full length
  // first.
  std::vector<fsapi::ElementHeader> chain;  // never resized once linked
  // The outer vector may grow while the chain is being built. That moves the inner vectors but not
  // the blocks they own, so the addresses already stored in the headers stay good. A std::string
  // in place of the inner vector would not give this, as short strings may keep their characters
  // inside the object.
  std::vector<std::vector<char>> texts;     // the readouts' text buffers
  // Relies on the same rule as the text buffers: each inner table is filled completely before its
  // address is taken, and after that only the outer vector grows.
  std::vector<std::vector<fsapi::NeedlePoint>> needles;  // the needles' tables
  // Holds two pointers for a gauge with elements and stays empty for one without. panel_elements
  // turns the empty case into a null result, so a caller never receives a list without its closing
  // null.
  std::vector<fsapi::ElementHeader*> list;  // the first element, null
  std::vector<fsapi::MouseRect> mouse;
};

// A needle's table, and the point it turns about: the middle of its image's foot.
void add_needle(GaugeLists& g, const artwork::GaugeArt& art, const artwork::ElementSpec& spec,
                fsapi::ElementHeader& e) {
  // The reference is good for the length of this call because nothing else is added to needles in
  // it. It must not be kept beyond that, since the next needle of the gauge may move the outer
  // vector's elements.
  std::vector<fsapi::NeedlePoint>& table = g.needles.emplace_back();
  for (const artwork::DialPoint& p : spec.dial->table) table.push_back({p.value, p.angle});
  // Taken after the loop on purpose: each push_back may move the table to a larger block, and an
  // address taken earlier could point to the old one. The simulator gets no end marker, so the
  // count on the next line has to match the table.
  e.needle = table.data();
  e.needle_points = static_cast<std::int32_t>(table.size());
  // The pivot comes from the picture's size, found by the id that is also the element's resource.
  // If no picture has that id, the pivot keeps the value the header already had. There is no early
  // exit, so with a repeated id the last match would decide.
  for (const artwork::ImageSpec& image : art.images)
    if (image.id == spec.image) {
      // Whole-number division, so an odd width rounds down: a picture 9 wide and 60 high turns
      // about x = 4, y = 59. The height is reduced by 1 because rows count from 0 and the last row
      // is meant.
      e.pivot_x = image.width / 2;
      e.pivot_y = image.height - 1;
    }
}

// Makes the lists of all gauges in one pass over the artwork table. For each gauge the chain is
// sized, filled and linked first, then the mouse list is written from its opening parent to its
// end marker. The std::less<> comparator allows lookups by string_view without building a
// std::string.
std::map<std::string, GaugeLists, std::less<>> build() {
  std::map<std::string, GaugeLists, std::less<>> out;
  for (const artwork::GaugeArt& art : artwork::gauges()) {
    // Creates the entry and works on it in place. Map entries do not move when others are added,
    // so the reference holds for the whole pass. Gauge names have to be unique in the table: a
    // second entry with the same name would land in the same lists, and its mouse records would
    // follow the first one's end_list.
    GaugeLists& g = out[std::string(art.gauge)];
    // Must come before any header's address is taken. From here on the chain is only indexed,
    // never grown, so the pointers stored for the links stay valid.
    g.chain.resize(art.chain.size());
    for (std::size_t i = 0; i < art.chain.size(); ++i) {
      const artwork::ElementSpec& spec = art.chain[i];
      fsapi::ElementHeader& e = g.chain[i];
      e.kind = kind_of(spec);
      e.resource_id = spec.image;
      e.x = spec.x;
      e.y = spec.y;
      e.image_flags = spec.flags;
      e.callback = callback_of(spec.role);
      // Copied for every element, not just for sliders; it is 0 where kind_of has seen no slider
      // scale.
      e.scale_y = spec.slider_scale;
      if (spec.readout()) {
        // A buffer of its characters and the terminating zero; its heap block never moves.
        g.texts.emplace_back(static_cast<std::size_t>(spec.chars) + 1, '\0');
        // The address is taken from the buffer just added. Later readouts of the same gauge may
        // move the vector object that owns it, but not the characters themselves.
        e.text = g.texts.back().data();
        // The count leaves out the terminating zero: a readout of 5 characters has a buffer of 6
        // bytes and reports 5. Code that writes the text may fill chars places and still have room
        // for the zero.
        e.chars = spec.chars;
        e.width = spec.width;
        e.height = spec.height;
        // Placards differ from other readouts in font and weight only; both get their colour from
        // the table entry. The box above is set for readouts alone, so elements drawn from a
        // picture keep the header's initial width and height.
        e.font = spec.placard ? readout::placard_font : readout::font;
        e.font_weight = spec.placard ? readout::placard_font_weight : readout::font_weight;
        e.colour = readout::colour(spec.colour.r, spec.colour.g, spec.colour.b);
      }
      // Sources and scales are parallel lists: entry k of one belongs to entry k of the other. The
      // loop runs over the sources, so the table needs a scale for each of them, and no more
      // sources than the header has slots, as neither is checked here.
      for (std::size_t k = 0; k < spec.sources.size(); ++k) {
        e.source[k].id = spec.sources[k];
        e.sprite_scale[k] = spec.scales[k];
      }
      // Tests the dial itself rather than the kind, and has to come after the resource id and
      // callback only in the sense of reading order; the needle's table and pivot do not depend on
      // the fields set above.
      if (spec.dial != nullptr) add_needle(g, art, spec, e);
      // Links the elements as a single line of descent, each one the first child of the one before
      // it, not as siblings. Three elements give 0 to 1 to 2, and the last keeps the null-valued
      // link it was created with. Table order is therefore the order of nesting.
      if (i + 1 < art.chain.size()) e.first_child = &g.chain[i + 1];
    }
    // Only the first element is listed, because the rest are reached through first_child. The null
    // after it marks the end. Without elements nothing is stored, since front() of an empty chain
    // is not allowed.
    if (!g.chain.empty()) g.list = {&g.chain.front(), nullptr};
    // Every list opens with a parent of an empty box, even one without a click area yet.
    g.mouse.push_back(record(fsapi::mouse_type::parent));
    // The gauge's own entries go inside the outer parent, in table order, so every area lies at
    // least one level deep.
    for (const artwork::AreaSpec& a : art.areas) add_records(g.mouse, a);
    // Closes the outer parent opened before the loop and must come after the table's groups. The
    // shortest list, for a gauge without areas, is therefore three records: parent, end_parent,
    // end_list.
    g.mouse.push_back(record(fsapi::mouse_type::end_parent));
    // The reader of the list gets a bare pointer and no length, so this record is what stops it.
    // Anything appended after it would not be reached.
    g.mouse.push_back(record(fsapi::mouse_type::end_list));
  }
  // Returning the map leaves the stored pointers intact even if it is moved rather than built in
  // place, because a move hands over the existing nodes and their heap blocks. Copying it would
  // not.
  return out;
}

// The lists live as long as the module's code: the simulator keeps pointers into them.
std::map<std::string, GaugeLists, std::less<>>& lists() {
  // Built on the first call and never again; the language makes that first initialisation safe
  // when several threads arrive together. Because it waits for a call, build runs no earlier than
  // the first request for a panel. Callers must not alter the result, as the addresses handed out
  // point into it.
  static auto all = build();
  return all;
}

}  // namespace

// Gives the null-terminated element list of a gauge, or null when the name is unknown or the gauge
// has no elements. The pointer stays owned by the lists here and must not be freed. The pointer
// array is read-only to the caller, but the headers it leads to can be changed.
fsapi::ElementHeader* const* panel_elements(std::string_view gauge) {
  auto& all = lists();
  const auto it = all.find(gauge);
  // The conditional operator binds more loosely than the or, so both tests together choose null.
  // The test against end() has to stand first: it keeps the second one from following an iterator
  // that points to no entry.
  return it == all.end() || it->second.list.empty() ? nullptr : it->second.list.data();
}

// The counterpart of panel_elements for the mouse, looked up by the same gauge name. A known gauge
// gives a list even when it has no click areas or no elements, so the two functions can differ on
// whether they return null.
const fsapi::MouseRect* panel_mouse(std::string_view gauge) {
  auto& all = lists();
  const auto it = all.find(gauge);
  // build puts the opening parent and the two end markers into every list, so for a name that is
  // found the empty test does not decide anything today. It matters only if build should ever
  // leave a mouse list unfilled.
  return it == all.end() || it->second.mouse.empty() ? nullptr : it->second.mouse.data();
}

}  // namespace pellwick
