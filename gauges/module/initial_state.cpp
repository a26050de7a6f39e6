// The initial panel state at the first connect, set from the options.
#include "gauges/module/initial_state.h"

#include <cstdint>

#include "gauges/frame/options.h"
#include "gauges/frame/panel_calls.h"
#include "gauges/frame/state_store.h"
#include "gauges/systems/cold_dark.h"
#include "runtime/rounding.h"

namespace pellwick {

namespace {

// Simulator variables and key events of the initial state.
constexpr std::int32_t kVarStrobeLights = 0x0B;
constexpr std::int32_t kVarLandingLights = 0x0E;
constexpr std::int32_t kVarBatteryMaster = 0x16C;
constexpr std::int32_t kVarBeaconLights = 0x170;
constexpr std::int32_t kVarTaxiLights = 0x171;
constexpr std::int32_t kVarNavLights = 0x26B;
constexpr std::int32_t kVarWingLights = 0x26D;
constexpr std::int32_t kVarAvionicsMaster = 0x2E4;
constexpr std::int32_t kVarFlightDirector = 0x318;
constexpr std::int32_t kEventAirspeedReference = 0x101F5;
constexpr std::int32_t kEventAvionicsMasterToggle = 0x102F5;
constexpr std::int32_t kEventFlightDirectorToggle = 0x102F0;
constexpr std::int32_t kStartEvents[] = {0x10128, 0x10129, 0x1012A, 0x1012B, 0x1012C};

// Step 3, displays and flight control unit; the airspeed reference goes to the simulator.
void init_displays_and_fcu(StateStore& s, PanelCalls& panel) {
  s.PFDLights = s.NDLights = s.EWDLights = s.SDLights = 90;
  s.Warning = s.Caution = false;
  s.PFDZoomed = s.NDZoomed = s.EWDZoomed = s.SDZoomed = false;
  s.BaroMode = s.sd_Mode = s.dctl_ILS = 0;
  s.nd_DisplayMode = 3;  // arc
  s.nd_DisplayRange = 40;
  s.nd_HeadingMode = s.nd_DisplayWPT = s.nd_DisplayVORD = s.nd_DisplayNDB = s.nd_DisplayARPT = false;
  s.ecam_att_pos = s.ecam_air_pos = s.ecam_eis_pos = s.ecam_ecam_pos = 1;
  s.dctl_Source1 = s.dctl_Source2 = 1;
  s.dctl_Range = 2;

  s.aplt_AP1 = s.aplt_AP2 = -1;
  s.aplt_OldHMode = s.aplt_OldVMode = s.aplt_OldSMode = -1;
  s.aplt_AThr = s.aplt_Master = s.aplt_MachMode = false;
  s.aplt_HMode = s.aplt_VMode = s.aplt_SMode = s.aplt_HdgBug = s.aplt_VS = 0;
  s.aplt_HdgSel = 9999;
  s.aplt_Alt = 100;
  s.aplt_AltSel = s.aplt_VSSel = s.aplt_SpeedSel = 999999;
  s.aplt_Speed = 110;
  panel.send_key_event(kEventAirspeedReference, s.aplt_Speed);
  s.aplt_Mach = 0.01;
  s.aplt_MachSel = 999999.0;
}

// Step 3, cabin signs, selectors and the electrical panel.
void init_cabin_and_electrical(StateStore& s) {
  s.SeatBelts = s.lovh_seatbelts_pos > 0;
  s.NoSmoking = s.lovh_nosmoking_pos > 0;
  s.rmi_knob_left = s.rmi_knob_right = 0;
  s.Battery1Load = s.Battery2Load = 30;
  s.elec_gen1_pos = s.elec_gen2_pos = s.elec_apu_pos = s.elec_bus_tie_pos = true;
  s.elec_ess_pos = s.elec_galley_pos = s.elec_gpu_pos = s.gpu_visible = false;
}

// Step 4: the battery switches follow the simulator's battery master, and the avionics master
// is toggled into the same state.
void init_battery_and_avionics(StateStore& s, PanelCalls& panel) {
  const bool battery_on = panel.variable(kVarBatteryMaster) != 0;
  const bool avionics_on = panel.variable(kVarAvionicsMaster) != 0;
  s.elec_bat_switch_1_pos = s.elec_bat_switch_2_pos = battery_on;
  if (battery_on != avionics_on) panel.send_key_event(kEventAvionicsMasterToggle, 0);
}

// Step 3, air conditioning and the overhead panels; the exterior lights follow the simulator.
void init_overhead(StateStore& s, PanelCalls& panel) {
  s.airc_ram_air_pos = 0;
  s.airc_pack_pos = s.airc_xbleed_pos = 1;
  s.airc_ctmp_pos = s.airc_ftmp_pos = s.airc_atmp_pos = 3;
  s.airc_pack1 = s.airc_pack2 = s.airc_bleed1 = s.airc_bleed2 = true;
  s.airc_apubleed = false;

  s.lovh_apu_master_pos = s.lovh_apu_start_pos = 0;
  s.lovh_aice_wing_pos = s.lovh_aice_eng1_pos = s.lovh_aice_eng2_pos = s.lovh_aice_window_pos = 0;
  s.lovh_extl_nose_pos = 0;
  s.lovh_extl_strobe_pos = runtime::truncate_to_int32(panel.variable(kVarStrobeLights));
  s.lovh_extl_beacon_pos = runtime::truncate_to_int32(panel.variable(kVarBeaconLights));
  s.lovh_extl_wing_pos = runtime::truncate_to_int32(panel.variable(kVarWingLights));
  s.lovh_extl_nav_pos = runtime::truncate_to_int32(panel.variable(kVarNavLights));
  s.lovh_extl_taxi_pos = runtime::truncate_to_int32(panel.variable(kVarTaxiLights));
  s.lovh_extl_land_pos = runtime::truncate_to_int32(panel.variable(kVarLandingLights));
  s.lovh_ditch_guard_pos = true;

  s.lloh_gpws_sys_pos = s.lloh_gpws_gs_pos = s.lloh_gpws_flap_pos = s.lloh_gpws_ldg_pos = 0;
  s.lloh_wiper = s.rloh_man_start_1 = s.rloh_man_start_2 = s.rloh_wiper = 0;
  s.rloh_isol_valve = false;
  s.rloh_blower_auto = s.rloh_extract_auto = s.rloh_cab_fans = true;

  s.fltc_adr1 = s.fltc_adr2 = s.fltc_adr3 = true;
  s.fltc_elac1 = s.fltc_elac2 = s.fltc_fac1 = s.fltc_fac2 = true;
  s.fltc_sec1 = s.fltc_sec2 = s.fltc_sec3 = true;
  s.adir_data = 2;
  s.adir_ir1 = s.adir_ir2 = s.adir_ir3 = false;
}

// Step 3, hydraulics, fuel, GPWS and the remaining panels.
void init_systems(StateStore& s) {
  s.hydr_pump_green = s.hydr_pump_blue = s.hydr_pump_yellow = true;
  s.hydr_pump_elec = s.hydr_ptu = false;
  // The fuel step takes the current total as its reference at its first run.
  s.fuel_used_1 = s.fuel_used_2 = 0;
  s.fuel_left_tank_1 = s.fuel_left_tank_2 = false;
  s.fuel_ctr_tank_1 = s.fuel_ctr_tank_2 = false;
  s.fuel_right_tank_1 = s.fuel_right_tank_2 = false;
  s.fuel_xfeed = s.fuel_mode = false;
  s.gpws_sys = s.gpws_gs = s.gpws_flaps = true;
  // The fly-by-wire holds no attitude until its first step takes the one flown.
  s.SelPitch = s.SelBank = -99999.0;
  s.aldg_flared = false;
  s.abrk_setting = 1;
  // The chronometer starts reset, so not counting: no second seen (-1), or the clock step would
  // count from the start.
  s.clck_timer = 2;
  s.clck_oldsecond = -1;
  s.push_curcmd = 3;
}

// An aircraft whose engines already run at the first connect (an air start, a start with the
// engines running) is set up as a running aircraft has it: every fuel pump on and both packs on
// (a pack's value true stands for switched off), the generators on as step 3 leaves them.
constexpr std::int32_t kVarEngine1Speed = 0x270, kVarEngine2Speed = 0x283;
constexpr double kEngineRunning = 15.0;  // N1 %, past the light-off
void init_running_engines(StateStore& s, PanelCalls& panel) {
  if (panel.variable(kVarEngine1Speed) < kEngineRunning && panel.variable(kVarEngine2Speed) < kEngineRunning) return;
  s.fuel_left_tank_1 = s.fuel_left_tank_2 = s.fuel_ctr_tank_1 = s.fuel_ctr_tank_2 = true;
  s.fuel_right_tank_1 = s.fuel_right_tank_2 = true;
  s.airc_pack1 = s.airc_pack2 = false;
  s.elec_gen1_pos = s.elec_gen2_pos = true;
}

// Step 5: the simulator's flight director starts off.
void init_flight_director(PanelCalls& panel) {
  if (panel.variable(kVarFlightDirector) != 0) panel.send_key_event(kEventFlightDirectorToggle, 0);
}

}  // namespace

void opt_load_and_init_state(const platform::Process& sys, StateStore& store, Options& options,
                             PanelCalls& panel) {
  opt_load(sys, options);
  init_displays_and_fcu(store, panel);
  init_cabin_and_electrical(store);
  init_battery_and_avionics(store, panel);
  init_overhead(store, panel);
  init_systems(store);
  init_running_engines(store, panel);
  init_flight_director(panel);
  for (const std::int32_t event : kStartEvents) panel.send_key_event(event, 0);
  if (options.ColdDark) cold_dark_setup(store, panel);
}

}  // namespace pellwick
