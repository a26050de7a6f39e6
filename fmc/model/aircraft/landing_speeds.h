#pragma once
// The landing reference speeds: Vref by flap setting from the gross weight, and the Vref sent
// to the gauge module.

#include <cstdint>

namespace lunavex {

struct Fmc;
struct FlightDataRecord;

// Vref (kt) for flaps 15, 30 or 40 at a gross weight in thousands of pounds; 0 for any other
// flap setting. Weights above 70 t mirror those below.
std::int16_t vref_for_flap(float gross_weight, std::int16_t flap);

// The Vref of flaps 15, 30 or 40 as the flight data keeps it; 0 for any other flap setting.
std::int16_t stored_vref(const FlightDataRecord& data, std::int16_t flap);

// Recomputes the three Vref values while a gross weight is entered, and sends the Vref in force
// (the one entered by hand, else the selected flap's) with `panel_change` when it differs from
// the gauge module's. An overflow is reported once per run.
void update_Vref(Fmc& fmc);

}  // namespace lunavex
