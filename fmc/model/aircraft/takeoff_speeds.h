#pragma once
// The take-off speeds of the tables, the take-off N1 of the take-off rating in force and the
// go-around values the update cycle sends to the gauge module.

#include <cstdint>

namespace lunavex {

struct Fmc;

// The tables' speeds are known once the take-off OAT and the gross weight are entered.
bool takeoff_speeds_known(const Fmc& fmc);

// V1, VR and V2 proposed from the tables (by the origin's altitude, the OAT and the gross
// weight): a changed proposal replaces the speed and waits for confirmation, an unchanged one
// leaves the speed as it stands, typed in or confirmed.
void look_up_takeoff_speeds(Fmc& fmc);

// `to_n1` and `to_n1_2` for a take-off rating (24, 22 or 20) at the aircraft's altitude: the
// assumed-temperature N1 while SEL TEMP is entered above the OAT, else the N1 at SEL TEMP (when
// entered) or the OAT.
void update_takeoff_n1(Fmc& fmc, std::int16_t rating);

// While OAT and GW are entered: FM_Panel `max_ga_1`, `max_ga_2` (the go-around N1 at SEL TEMP
// when entered, else the OAT), `v2_plus_20` (the table's V2 + 20) and `panel_change`, queued in
// that order. An overflow is reported once per run.
void get_v2_plus_20(Fmc& fmc);

}  // namespace lunavex
