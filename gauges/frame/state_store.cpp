/*
 * Carries the state of the panel to and from the environment of a `platform::Process`, one
 * variable per field, with values as text. One table ties each key to a member of `StateStore`;
 * saving and restoring both walk it, and the type of the member picks the matching pair of set and
 * get functions. The writers keep each text under the 20 characters that the readers accept, so
 * the two sides have to change together. The options go first in both directions, through their
 * own functions.
 */
#include "gauges/frame/state_store.h"

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <type_traits>

#include "gauges/frame/options.h"
#include "platform/sys/process.h"

namespace pellwick {

namespace {

// Values are read through a 20-byte buffer: a text of 20 characters or more does not fit with
// its terminator and reads as unset.
constexpr std::size_t kReadBuffer = 20;

// The one gate for every read. The longest text let through has 19 characters; a longer one is
// refused whole and not cut, since the front part of a number would be a different number. The
// callers can't tell a missing key from an overlong one, and both end as 0 or false.
std::optional<std::string> read_text(const platform::Process& sys, const std::string& key) {
  auto text = sys.get_env(key);
  if (!text || text->size() >= kReadBuffer) return std::nullopt;
  return text;
}

}  // namespace

// The single list of what is saved. A field with no row here is neither written nor read back by
// this code. The key is the name of the variable, so a renamed key no longer finds the value saved
// under the old one and restores as 0 or false. The number of rows has to agree with
// `kStateKeyCount`: one too many does not compile, while one too few compiles and leaves a last
// row without a key or a field.
const std::array<StateKey, kStateKeyCount>& state_keys() {
  // Built at the first call and kept for the rest of the program, so the reference handed out
  // stays valid.
  static const std::array<StateKey, kStateKeyCount> keys{{
      // master lights
      {"Warning", &StateStore::Warning},
      {"Caution", &StateStore::Caution},
      // electrical
      {"Battery1", &StateStore::Battery1},
      {"Battery2", &StateStore::Battery2},
      {"HotBus1", &StateStore::HotBus1},
      {"HotBus2", &StateStore::HotBus2},
      {"DCBatBus", &StateStore::DCBatBus},
      {"DCBus1", &StateStore::DCBus1},
      {"DCBus2", &StateStore::DCBus2},
      {"DCEssBus", &StateStore::DCEssBus},
      {"ACBus1", &StateStore::ACBus1},
      {"ACBus2", &StateStore::ACBus2},
      {"ACEssBus", &StateStore::ACEssBus},
      {"ExtPwr", &StateStore::ExtPwr},
      {"APUGen", &StateStore::APUGen},
      {"EmerGen", &StateStore::EmerGen},
      {"StatInv", &StateStore::StatInv},
      {"Battery1Load", &StateStore::Battery1Load},
      {"Battery2Load", &StateStore::Battery2Load},
      {"Battery1Chrg", &StateStore::Battery1Chrg},
      {"Battery2Chrg", &StateStore::Battery2Chrg},
      // bleed
      {"EngBleed_1", &StateStore::EngBleed_1},
      {"EngBleed_2", &StateStore::EngBleed_2},
      {"APUBleed", &StateStore::APUBleed},
      {"BleedL", &StateStore::BleedL},
      {"BleedR", &StateStore::BleedR},
      // fly-by-wire
      {"CenterH", &StateStore::CenterH},
      {"CenterV", &StateStore::CenterV},
      {"Pitch", &StateStore::Pitch},
      {"Bank", &StateStore::Bank},
      {"SelPitch", &StateStore::SelPitch},
      {"SelBank", &StateStore::SelBank},
      {"LastBankDiff", &StateStore::LastBankDiff},
      // displays
      {"BaroMode", &StateStore::BaroMode},
      {"nd_DisplayMode", &StateStore::nd_DisplayMode},
      {"nd_DisplayRange", &StateStore::nd_DisplayRange},
      {"nd_HeadingMode", &StateStore::nd_HeadingMode},
      {"nd_DisplayWPT", &StateStore::nd_DisplayWPT},
      {"nd_DisplayVORD", &StateStore::nd_DisplayVORD},
      {"nd_DisplayNDB", &StateStore::nd_DisplayNDB},
      {"nd_DisplayARPT", &StateStore::nd_DisplayARPT},
      {"sd_Mode", &StateStore::sd_Mode},
      {"ecam_att_pos", &StateStore::ecam_att_pos},
      {"ecam_air_pos", &StateStore::ecam_air_pos},
      {"ecam_eis_pos", &StateStore::ecam_eis_pos},
      {"ecam_ecam_pos", &StateStore::ecam_ecam_pos},
      {"PFDZoomed", &StateStore::PFDZoomed},
      {"NDZoomed", &StateStore::NDZoomed},
      {"EWDZoomed", &StateStore::EWDZoomed},
      {"SDZoomed", &StateStore::SDZoomed},
      {"PFDLights", &StateStore::PFDLights},
      {"NDLights", &StateStore::NDLights},
      {"EWDLights", &StateStore::EWDLights},
      {"SDLights", &StateStore::SDLights},
      {"dctl_Source1", &StateStore::dctl_Source1},
      {"dctl_Source2", &StateStore::dctl_Source2},
      {"dctl_Range", &StateStore::dctl_Range},
      {"dctl_ILS", &StateStore::dctl_ILS},
      // flight control unit
      {"aplt_AP1", &StateStore::aplt_AP1},
      {"aplt_AP2", &StateStore::aplt_AP2},
      {"aplt_AThr", &StateStore::aplt_AThr},
      {"old_AThr", &StateStore::old_AThr},
      {"aplt_Master", &StateStore::aplt_Master},
      {"aplt_HMode", &StateStore::aplt_HMode},
      {"aplt_VMode", &StateStore::aplt_VMode},
      {"aplt_SMode", &StateStore::aplt_SMode},
      {"aplt_HdgBug", &StateStore::aplt_HdgBug},
      {"aplt_HdgSel", &StateStore::aplt_HdgSel},
      {"aplt_Alt", &StateStore::aplt_Alt},
      {"aplt_AltSel", &StateStore::aplt_AltSel},
      {"aplt_VS", &StateStore::aplt_VS},
      {"aplt_VSSel", &StateStore::aplt_VSSel},
      {"aplt_Speed", &StateStore::aplt_Speed},
      {"aplt_SpeedSel", &StateStore::aplt_SpeedSel},
      {"aplt_Mach", &StateStore::aplt_Mach},
      {"aplt_MachSel", &StateStore::aplt_MachSel},
      {"aplt_MachMode", &StateStore::aplt_MachMode},
      {"aplt_OldHMode", &StateStore::aplt_OldHMode},
      {"aplt_OldVMode", &StateStore::aplt_OldVMode},
      {"aplt_OldSMode", &StateStore::aplt_OldSMode},
      {"aplt_OnGround", &StateStore::aplt_OnGround},
      // selectors
      {"rmi_knob_left", &StateStore::rmi_knob_left},
      {"rmi_knob_right", &StateStore::rmi_knob_right},
      {"StarterKnob", &StateStore::StarterKnob},
      {"RMPMode", &StateStore::RMPMode},
      // cabin and lights
      {"SeatBelts", &StateStore::SeatBelts},
      {"NoSmoking", &StateStore::NoSmoking},
      {"LightTest", &StateStore::LightTest},
      // power sources
      {"Gen1Power", &StateStore::Gen1Power},
      {"Gen2Power", &StateStore::Gen2Power},
      {"APUAvail", &StateStore::APUAvail},
      {"APUStatus", &StateStore::APUStatus},
      {"APUEGT", &StateStore::APUEGT},
      {"GPUAvail", &StateStore::GPUAvail},
      {"Panellights", &StateStore::Panellights},
      // ELEC panel
      {"elec_bat_switch_1_pos", &StateStore::elec_bat_switch_1_pos},
      {"elec_bat_switch_2_pos", &StateStore::elec_bat_switch_2_pos},
      {"elec_gen1_pos", &StateStore::elec_gen1_pos},
      {"elec_gen2_pos", &StateStore::elec_gen2_pos},
      {"elec_apu_pos", &StateStore::elec_apu_pos},
      {"elec_gpu_pos", &StateStore::elec_gpu_pos},
      {"elec_bus_tie_pos", &StateStore::elec_bus_tie_pos},
      {"elec_ess_pos", &StateStore::elec_ess_pos},
      {"elec_galley_pos", &StateStore::elec_galley_pos},
      {"gpu_visible", &StateStore::gpu_visible},
      // AIRC panel
      {"airc_ram_air_pos", &StateStore::airc_ram_air_pos},
      {"airc_xbleed_pos", &StateStore::airc_xbleed_pos},
      {"airc_pack_pos", &StateStore::airc_pack_pos},
      {"airc_ctmp_pos", &StateStore::airc_ctmp_pos},
      {"airc_ftmp_pos", &StateStore::airc_ftmp_pos},
      {"airc_atmp_pos", &StateStore::airc_atmp_pos},
      {"airc_hotair_pos", &StateStore::airc_hotair_pos},
      {"airc_pack1", &StateStore::airc_pack1},
      {"airc_pack2", &StateStore::airc_pack2},
      {"airc_bleed1", &StateStore::airc_bleed1},
      {"airc_bleed2", &StateStore::airc_bleed2},
      {"airc_apubleed", &StateStore::airc_apubleed},
      // LOVH panel
      {"lovh_ditch_guard_pos", &StateStore::lovh_ditch_guard_pos},
      {"lovh_ditch_pos", &StateStore::lovh_ditch_pos},
      {"lovh_ldgelev_pos", &StateStore::lovh_ldgelev_pos},
      {"lovh_cabpress_pos", &StateStore::lovh_cabpress_pos},
      {"lovh_emer_pos", &StateStore::lovh_emer_pos},
      {"lovh_nosmoking_pos", &StateStore::lovh_nosmoking_pos},
      {"lovh_seatbelts_pos", &StateStore::lovh_seatbelts_pos},
      {"lovh_ann_pos", &StateStore::lovh_ann_pos},
      {"lovh_dome_pos", &StateStore::lovh_dome_pos},
      {"lovh_compass_pos", &StateStore::lovh_compass_pos},
      {"lovh_ovhd_pos", &StateStore::lovh_ovhd_pos},
      {"lovh_apu_master_pos", &StateStore::lovh_apu_master_pos},
      {"lovh_apu_start_pos", &StateStore::lovh_apu_start_pos},
      {"lovh_aice_wing_pos", &StateStore::lovh_aice_wing_pos},
      {"lovh_aice_eng1_pos", &StateStore::lovh_aice_eng1_pos},
      {"lovh_aice_eng2_pos", &StateStore::lovh_aice_eng2_pos},
      {"lovh_aice_window_pos", &StateStore::lovh_aice_window_pos},
      {"lovh_extl_strobe_pos", &StateStore::lovh_extl_strobe_pos},
      {"lovh_extl_beacon_pos", &StateStore::lovh_extl_beacon_pos},
      {"lovh_extl_wing_pos", &StateStore::lovh_extl_wing_pos},
      {"lovh_extl_nav_pos", &StateStore::lovh_extl_nav_pos},
      {"lovh_extl_taxi_pos", &StateStore::lovh_extl_taxi_pos},
      {"lovh_extl_land_pos", &StateStore::lovh_extl_land_pos},
      {"lovh_extl_nose_pos", &StateStore::lovh_extl_nose_pos},
      // LLOH and RLOH panels
      {"lloh_gpws_sys_pos", &StateStore::lloh_gpws_sys_pos},
      {"lloh_gpws_gs_pos", &StateStore::lloh_gpws_gs_pos},
      {"lloh_gpws_flap_pos", &StateStore::lloh_gpws_flap_pos},
      {"lloh_gpws_ldg_pos", &StateStore::lloh_gpws_ldg_pos},
      {"lloh_wiper", &StateStore::lloh_wiper},
      {"rloh_isol_valve", &StateStore::rloh_isol_valve},
      {"rloh_blower_auto", &StateStore::rloh_blower_auto},
      {"rloh_extract_auto", &StateStore::rloh_extract_auto},
      {"rloh_cab_fans", &StateStore::rloh_cab_fans},
      {"rloh_man_start_1", &StateStore::rloh_man_start_1},
      {"rloh_man_start_2", &StateStore::rloh_man_start_2},
      {"rloh_wiper", &StateStore::rloh_wiper},
      // flight control computers
      {"fltc_adr1", &StateStore::fltc_adr1},
      {"fltc_adr2", &StateStore::fltc_adr2},
      {"fltc_adr3", &StateStore::fltc_adr3},
      {"fltc_elac1", &StateStore::fltc_elac1},
      {"fltc_elac2", &StateStore::fltc_elac2},
      {"fltc_fac1", &StateStore::fltc_fac1},
      {"fltc_fac2", &StateStore::fltc_fac2},
      {"fltc_sec1", &StateStore::fltc_sec1},
      {"fltc_sec2", &StateStore::fltc_sec2},
      {"fltc_sec3", &StateStore::fltc_sec3},
      // ADIRS
      {"adir_data", &StateStore::adir_data},
      {"adir_ir1", &StateStore::adir_ir1},
      {"adir_ir2", &StateStore::adir_ir2},
      {"adir_ir3", &StateStore::adir_ir3},
      // fuel
      {"fuel_used_1", &StateStore::fuel_used_1},
      {"fuel_used_2", &StateStore::fuel_used_2},
      {"fuel_left_tank_1", &StateStore::fuel_left_tank_1},
      {"fuel_left_tank_2", &StateStore::fuel_left_tank_2},
      {"fuel_ctr_tank_1", &StateStore::fuel_ctr_tank_1},
      {"fuel_ctr_tank_2", &StateStore::fuel_ctr_tank_2},
      {"fuel_right_tank_1", &StateStore::fuel_right_tank_1},
      {"fuel_right_tank_2", &StateStore::fuel_right_tank_2},
      {"fuel_xfeed", &StateStore::fuel_xfeed},
      {"fuel_mode", &StateStore::fuel_mode},
      {"fuel_sel_tank", &StateStore::fuel_sel_tank},
      // hydraulics
      {"hydr_pump_green", &StateStore::hydr_pump_green},
      {"hydr_pump_yellow", &StateStore::hydr_pump_yellow},
      {"hydr_pump_blue", &StateStore::hydr_pump_blue},
      {"hydr_pump_elec", &StateStore::hydr_pump_elec},
      {"hydr_ptu", &StateStore::hydr_ptu},
      {"hydr_sys_green", &StateStore::hydr_sys_green},
      {"hydr_sys_yellow", &StateStore::hydr_sys_yellow},
      {"hydr_sys_blue", &StateStore::hydr_sys_blue},
      {"hydr_press_green", &StateStore::hydr_press_green},
      {"hydr_press_blue", &StateStore::hydr_press_blue},
      {"hydr_press_yellow", &StateStore::hydr_press_yellow},
      // GPWS
      {"gpws_sys", &StateStore::gpws_sys},
      {"gpws_gs", &StateStore::gpws_gs},
      {"gpws_flaps", &StateStore::gpws_flaps},
      // miscellaneous
      {"aldg_flared", &StateStore::aldg_flared},
      {"abrk_setting", &StateStore::abrk_setting},
      {"clck_timer", &StateStore::clck_timer},
      {"clck_seconds", &StateStore::clck_seconds},
      {"clck_oldsecond", &StateStore::clck_oldsecond},
      {"push_curcmd", &StateStore::push_curcmd},
  }};
  return keys;
}

// The longest value, -2147483648, takes 11 characters, so an integer always fits the read limit.
void state_set_int(platform::Process& sys, const std::string& key, std::int32_t value) {
  sys.set_env(key, std::to_string(value));
}

// The reader compares with "1" exactly, so true has to be written as this one character.
void state_set_bool(platform::Process& sys, const std::string& key, bool value) {
  sys.set_env(key, value ? "1" : "0");
}

// Fixed notation keeps six decimals: 250.5 is stored as "250.500000", and 0.0000004 as "0.000000",
// which comes back as 0. Large values change to exponent notation to stay within the read limit;
// without that they would be refused on reading and restore as 0.
void state_set_double(platform::Process& sys, const std::string& key, double value) {
  char text[64];
  // A huge value can need over 300 characters in this notation. `snprintf` then cuts the text to
  // the 63 that fit, which is harmless because anything of 20 or more is written again below.
  // 2.5e12 comes to 13 digits, the point and 6 decimals, 20 in all, and becomes
  // "2.50000000000e+12" with 17. A minus sign counts as well, so -1e11 is already rewritten. The
  // longest exponent form, with a sign and a three-digit exponent, has 19 characters and just
  // fits.
  std::snprintf(text, sizeof text, "%f", value);
  // A magnitude of 10^12 or more does not fit 19 characters in fixed notation; it is written
  // in exponent notation instead, which reads back as the same leading number.
  if (std::string_view(text).size() >= kReadBuffer) std::snprintf(text, sizeof text, "%.11e", value);
  sys.set_env(key, text);
}

// Gives 0 for a missing or overlong text and for one that does not start with a number. Parsing
// stops at the first character that does not belong, so "250.500000" reads as 250.
std::int32_t state_get_int(const platform::Process& sys, const std::string& key) {
  const auto text = read_text(sys, key);
  if (!text) return 0;
  // Parsed in 64 bits so that a value outside the 32-bit range is still seen as such and can be
  // clamped. Nineteen digits can pass even the 64-bit range; `strtoll` then returns its own limit,
  // which the next lines bring down to the 32-bit one.
  const long long value = std::strtoll(text->c_str(), nullptr, 10);
  // Clamping keeps the sign and the direction of an outsized value: "3000000000" becomes
  // 2147483647, where a plain cast would give a negative number.
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// True for the text "1" alone. A missing key, "0", "2", "true" and "1.000000" are all false, so a
// field that changes its type from double to bool does not carry over an old true value.
bool state_get_bool(const platform::Process& sys, const std::string& key) {
  const auto text = read_text(sys, key);
  return text && *text == "1";
}

// Takes fixed and exponent notation alike, as `state_set_double` writes both. Missing, overlong
// and non-numeric texts give 0. No range is applied here; a field that needs one must be limited
// after the read, as `state_restore` does for the brightness values.
double state_get_double(const platform::Process& sys, const std::string& key) {
  const auto text = read_text(sys, key);
  if (!text) return 0.0;
  return std::strtod(text->c_str(), nullptr);
}

// Writes one field under its key. The table row holds a pointer to a member, not a value, so the
// same row serves any `StateStore`; the visit recovers the type of the member, and with it the
// text format.
void state_save_value(platform::Process& sys, const StateStore& store, const StateKey& key) {
  const std::string name(key.key);
  std::visit(
      [&](auto pointer) {
        // Applies the member pointer to this store. The reference is const, and `decay_t` strips
        // both reference and const so that the comparisons below see the bare type.
        const auto& value = store.*pointer;
        using Value = std::decay_t<decltype(value)>;
        // The choice is made at compile time for each type the row can hold. It must stay in step
        // with the branches of `state_restore`: a type written by one function and read by another
        // would come back changed. Whatever is neither bool nor 32-bit integer is treated as a
        // double.
        if constexpr (std::is_same_v<Value, bool>) {
          state_set_bool(sys, name, value);
        } else if constexpr (std::is_same_v<Value, std::int32_t>) {
          state_set_int(sys, name, value);
        } else {
          state_set_double(sys, name, value);
        }
      },
      key.member);
}

// Writes every row, fields at 0 or false included, so a value from an earlier save under the same
// key is replaced and can't come back at the next restore.
void state_save(platform::Process& sys, const StateStore& store, const Options& options) {
  opt_write(sys, options);
  for (const StateKey& key : state_keys()) state_save_value(sys, store, key);
}

// Overwrites every field in the table. A key that is missing does not leave the field as it was
// but sets it to 0 or false, so defaults put in the store beforehand do not survive for these
// fields. Fields outside the table are left alone, apart from the clamping at the end, which works
// on the four brightness values in place.
void state_restore(platform::Process& sys, StateStore& store, Options& options) {
  opt_read_panel_options(sys, options);
  for (const auto& [key, member] : state_keys()) {
    // The environment calls take a `std::string`, so the key is copied into one once for all three
    // branches.
    const std::string name(key);
    std::visit(
        [&](auto pointer) {
          // Bound without const, unlike in `state_save_value`: the assignments below go straight
          // into the store.
          auto& value = store.*pointer;
          using Value = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<Value, bool>) {
            value = state_get_bool(sys, name);
          } else if constexpr (std::is_same_v<Value, std::int32_t>) {
            value = state_get_int(sys, name);
          } else {
            value = state_get_double(sys, name);
          }
        },
        member);
  }
  // A display's brightness scales each colour channel by a percentage; one beyond 0 to 100
  // from an old or edited state would carry into the next channel.
  for (std::int32_t* lights : {&store.PFDLights, &store.NDLights, &store.EWDLights, &store.SDLights})
    *lights = std::clamp(*lights, 0, 100);
}

}  // namespace pellwick
