#pragma once
// The lower overhead panel (LOVH): ditching and cabin pressure, the emergency exit lights, the
// cabin signs, annunciator and dome lights, the standby compass and overhead integral lights,
// APU MASTER and START, anti-ice and window heat, and the exterior light switches. None needs
// power to move; the exterior light switches send their events only with DC ESS power and
// follow the simulator's own lights while it is there.

#include <cstdint>

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

// A right click lifts or closes the guard; a left click works the switch under a lifted guard.
void lovh_ditching_click(Module& m, std::uint32_t flags);
void lovh_ldg_elev_click(Module& m, std::uint32_t flags);
void lovh_cab_press_mode_click(Module& m);
// The spring-loaded switch moves only from the middle; it returns by itself (lovh_spring_step).
void lovh_spring_switch_up_click(Module& m);
void lovh_spring_switch_down_click(Module& m);
void lovh_emer_exit_inc_click(Module& m);
void lovh_emer_exit_dec_click(Module& m);
// The cabin signs chime as they pass between 0 and 1, either way.
void lovh_no_smoking_inc_click(Module& m);
void lovh_no_smoking_dec_click(Module& m);
void lovh_seat_belts_inc_click(Module& m);
void lovh_seat_belts_dec_click(Module& m);
void lovh_ann_lt_inc_click(Module& m);
void lovh_ann_lt_dec_click(Module& m);
void lovh_dome_inc_click(Module& m);
void lovh_dome_dec_click(Module& m);
void lovh_compass_light_click(Module& m);
void lovh_ovhd_light_click(Module& m);
void lovh_apu_master_click(Module& m);
// The start button stays out while the master is off.
void lovh_apu_start_click(Module& m);
void lovh_wing_anti_ice_click(Module& m);
void lovh_eng1_anti_ice_click(Module& m);
void lovh_eng2_anti_ice_click(Module& m);
void lovh_window_heat_click(Module& m);
void lovh_strobe_click(Module& m);
void lovh_beacon_click(Module& m);
void lovh_wing_light_click(Module& m);
void lovh_nav_light_click(Module& m);
void lovh_taxi_light_click(Module& m);
void lovh_landing_light_click(Module& m);
void lovh_nose_light_next_click(Module& m);
void lovh_nose_light_prev_click(Module& m);

// The spring-loaded switch's return, once per pre-update of the panel before its lit group: at
// the ninth update after it was deflected it clicks back to the middle.
void lovh_spring_step(Module& m);

double lovh_ditch_guard_image(const Module& m);
double lovh_ditch_light(const Module& m);
double lovh_ldg_elev_image(const Module& m);
double lovh_mode_sel_light(const Module& m);
double lovh_spring_switch_image(const Module& m);
double lovh_emer_exit_image(const Module& m);
double lovh_emer_exit_light(const Module& m);
double lovh_no_smoking_image(const Module& m);
double lovh_seat_belts_image(const Module& m);
double lovh_ann_lt_image(const Module& m);
double lovh_dome_image(const Module& m);
double lovh_compass_image(const Module& m);
double lovh_ovhd_image(const Module& m);
double lovh_apu_master_light(const Module& m);
double lovh_apu_start_light(const Module& m);
double lovh_wing_anti_ice_light(const Module& m);
double lovh_eng1_anti_ice_light(const Module& m);
double lovh_eng2_anti_ice_light(const Module& m);
double lovh_window_heat_light(const Module& m);
double lovh_nose_light_image(const Module& m);

// The exterior light switches' pictures. With DC ESS power each first takes the simulator's
// light state (with a click when it moves and no click is pending), so the switch follows
// lights switched by other means.
double lovh_exterior_light(Module& m, std::int32_t& value, std::int32_t variable);
double lovh_strobe_callback(platform::fsapi::ElementHeader* element);
double lovh_beacon_callback(platform::fsapi::ElementHeader* element);
double lovh_wing_light_callback(platform::fsapi::ElementHeader* element);
double lovh_nav_light_callback(platform::fsapi::ElementHeader* element);
double lovh_taxi_light_callback(platform::fsapi::ElementHeader* element);
double lovh_landing_light_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
