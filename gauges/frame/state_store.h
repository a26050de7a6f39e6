#pragma once
// The module's panel state: every switch position, system state, autopilot and display setting
// as one record that the gauges, timer steps and displays read and write directly. The store
// outlives a panel reload in the simulator process's environment: each value under its own
// key, written at panel removal and read back at panel install.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace platform {
class Process;
}

namespace pellwick {

struct Options;

struct StateStore {
  // master lights
  bool Warning{}, Caution{};
  // electrical
  bool Battery1{}, Battery2{}, HotBus1{}, HotBus2{}, DCBatBus{}, DCBus1{}, DCBus2{}, DCEssBus{}, ACBus1{},
       ACBus2{}, ACEssBus{}, ExtPwr{}, APUGen{}, EmerGen{}, StatInv{};
  std::int32_t Battery1Load{}, Battery2Load{};
  bool Battery1Chrg{}, Battery2Chrg{};
  // bleed
  bool EngBleed_1{}, EngBleed_2{}, APUBleed{}, BleedL{}, BleedR{};
  // fly-by-wire
  bool CenterH{}, CenterV{};
  double Pitch{}, Bank{}, SelPitch{}, SelBank{}, LastBankDiff{};
  // displays
  std::int32_t BaroMode{}, nd_DisplayMode{}, nd_DisplayRange{};
  bool nd_HeadingMode{}, nd_DisplayWPT{}, nd_DisplayVORD{}, nd_DisplayNDB{}, nd_DisplayARPT{};
  std::int32_t sd_Mode{}, ecam_att_pos{}, ecam_air_pos{}, ecam_eis_pos{}, ecam_ecam_pos{};
  bool PFDZoomed{}, NDZoomed{}, EWDZoomed{}, SDZoomed{};
  std::int32_t PFDLights{}, NDLights{}, EWDLights{}, SDLights{}, dctl_Source1{}, dctl_Source2{}, dctl_Range{},
               dctl_ILS{};
  // flight control unit
  std::int32_t aplt_AP1{}, aplt_AP2{};
  bool aplt_AThr{}, old_AThr{}, aplt_Master{};
  std::int32_t aplt_HMode{}, aplt_VMode{}, aplt_SMode{}, aplt_HdgBug{}, aplt_HdgSel{}, aplt_Alt{},
               aplt_AltSel{}, aplt_VS{}, aplt_VSSel{}, aplt_Speed{}, aplt_SpeedSel{};
  double aplt_Mach{}, aplt_MachSel{};
  bool aplt_MachMode{};
  std::int32_t aplt_OldHMode{}, aplt_OldVMode{}, aplt_OldSMode{};
  bool aplt_OnGround{};
  // selectors
  std::int32_t rmi_knob_left{}, rmi_knob_right{}, StarterKnob{}, RMPMode{};
  // cabin and lights
  bool SeatBelts{}, NoSmoking{}, LightTest{};
  // power sources
  bool Gen1Power{}, Gen2Power{}, APUAvail{};
  std::int32_t APUStatus{}, APUEGT{};
  bool GPUAvail{}, Panellights{};
  // ELEC panel
  bool elec_bat_switch_1_pos{}, elec_bat_switch_2_pos{}, elec_gen1_pos{}, elec_gen2_pos{}, elec_apu_pos{},
       elec_gpu_pos{}, elec_bus_tie_pos{}, elec_ess_pos{}, elec_galley_pos{}, gpu_visible{};
  // AIRC panel
  std::int32_t airc_ram_air_pos{}, airc_xbleed_pos{}, airc_pack_pos{}, airc_ctmp_pos{}, airc_ftmp_pos{},
               airc_atmp_pos{};
  bool airc_hotair_pos{}, airc_pack1{}, airc_pack2{}, airc_bleed1{}, airc_bleed2{}, airc_apubleed{};
  // LOVH panel
  bool lovh_ditch_guard_pos{}, lovh_ditch_pos{};
  std::int32_t lovh_ldgelev_pos{};
  bool lovh_cabpress_pos{};
  std::int32_t lovh_emer_pos{}, lovh_nosmoking_pos{}, lovh_seatbelts_pos{}, lovh_ann_pos{}, lovh_dome_pos{};
  bool lovh_compass_pos{}, lovh_ovhd_pos{};
  std::int32_t lovh_apu_master_pos{}, lovh_apu_start_pos{}, lovh_aice_wing_pos{}, lovh_aice_eng1_pos{},
               lovh_aice_eng2_pos{}, lovh_aice_window_pos{}, lovh_extl_strobe_pos{}, lovh_extl_beacon_pos{},
               lovh_extl_wing_pos{}, lovh_extl_nav_pos{}, lovh_extl_taxi_pos{}, lovh_extl_land_pos{},
               lovh_extl_nose_pos{};
  // LLOH and RLOH panels
  std::int32_t lloh_gpws_sys_pos{}, lloh_gpws_gs_pos{}, lloh_gpws_flap_pos{}, lloh_gpws_ldg_pos{},
               lloh_wiper{};
  bool rloh_isol_valve{}, rloh_blower_auto{}, rloh_extract_auto{}, rloh_cab_fans{};
  std::int32_t rloh_man_start_1{}, rloh_man_start_2{}, rloh_wiper{};
  // flight control computers
  bool fltc_adr1{}, fltc_adr2{}, fltc_adr3{}, fltc_elac1{}, fltc_elac2{}, fltc_fac1{}, fltc_fac2{},
       fltc_sec1{}, fltc_sec2{}, fltc_sec3{};
  // ADIRS
  std::int32_t adir_data{};
  bool adir_ir1{}, adir_ir2{}, adir_ir3{};
  // fuel
  std::int32_t fuel_used_1{}, fuel_used_2{};
  bool fuel_left_tank_1{}, fuel_left_tank_2{}, fuel_ctr_tank_1{}, fuel_ctr_tank_2{}, fuel_right_tank_1{},
       fuel_right_tank_2{}, fuel_xfeed{}, fuel_mode{};
  std::int32_t fuel_sel_tank{};
  // hydraulics
  bool hydr_pump_green{}, hydr_pump_yellow{}, hydr_pump_blue{}, hydr_pump_elec{}, hydr_ptu{},
       hydr_sys_green{}, hydr_sys_yellow{}, hydr_sys_blue{};
  std::int32_t hydr_press_green{}, hydr_press_blue{}, hydr_press_yellow{};
  // GPWS
  bool gpws_sys{}, gpws_gs{}, gpws_flaps{};
  // miscellaneous
  bool aldg_flared{};
  std::int32_t abrk_setting{}, clck_timer{}, clck_seconds{}, clck_oldsecond{}, push_curcmd{};
};

// One value of the store: the key that names it and its environment variable, and the member
// that holds it.
struct StateKey {
  std::string_view key;
  std::variant<bool StateStore::*, std::int32_t StateStore::*, double StateStore::*> member;
};

inline constexpr std::size_t kStateKeyCount = 198;

// The keys in save and restore order.
const std::array<StateKey, kStateKeyCount>& state_keys();

// The environment variable that marks the module as set up in this process (not saved with
// the store).
inline constexpr std::string_view kInitMarker = "A319_INIT";

// Writes a value's text into the environment variable named by the key: an int in decimal,
// a bool as "1" or "0", a double in fixed notation with six decimals.
void state_set_int(platform::Process& sys, const std::string& key, std::int32_t value);
void state_set_bool(platform::Process& sys, const std::string& key, bool value);
void state_set_double(platform::Process& sys, const std::string& key, double value);

// Reads a value back: an int is the leading whole number of the text, a bool is true only for
// exactly "1", a double is the leading number of the text. A variable that is unset, or whose
// text is longer than 19 characters, reads as 0, false or 0.0.
std::int32_t state_get_int(const platform::Process& sys, const std::string& key);
bool state_get_bool(const platform::Process& sys, const std::string& key);
double state_get_double(const platform::Process& sys, const std::string& key);

// Writes one value of the store into the environment variable of its key.
void state_save_value(platform::Process& sys, const StateStore& store, const StateKey& key);

// Writes the five options into the options file, then every value of the store into the
// environment, in key order.
void state_save(platform::Process& sys, const StateStore& store, const Options& options);

// Reads `FBW`, `Center_Help` and `Callouts` from the options file, then every value of the
// store from the environment, in key order.
void state_restore(platform::Process& sys, StateStore& store, Options& options);

}  // namespace pellwick
