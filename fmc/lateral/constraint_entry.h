#pragma once
// The entries of the LEGS right keys 1R to 5R: a point's speed and altitude constraint typed as
// speed "/" altitude, or "DELETE" (beside a hold row the hold's altitude), and in the RTE DATA
// view the forecast wind of a point at the cruise altitude.
//
// A point takes a constraint only in the climb (up to and including T/C) or in the descent
// (from T/D on), by its distance from the origin; the climb's PERF LIMITS and defaults apply
// before T/C, the descent's after it.

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace lunavex {

struct Fmc;

// A part of a constraint entry that is no number ("FL250", "250/ABC"): the key refuses the
// whole entry at once; a speed stored before it stays.
class UnreadableEntry : public std::runtime_error {
 public:
  explicit UnreadableEntry(std::string_view text);
};

// The speed part of `entry` (before its first "/") as the target speed of plan point
// `point_index`, stored as knots + 1000. A whole number of knots within the phase's speed
// limits, else a Mach number typed with a leading decimal sign (".78") within its Mach limits,
// turned into the calibrated airspeed at the point's altitude. "DELETE" puts back the default
// speed of the point's phase (below the 1000 mark). True when a speed was stored or put back,
// then the plan is recalculated; false, nothing changed, for an altitude-only entry, a hold row,
// a cruise point, the point VNAV flies, a value outside the limits, and for "DELETE" also the
// destination and a point at the cruise altitude. Throws UnreadableEntry.
bool enter_speed_constraint(Fmc& fmc, std::string_view entry, std::int16_t point_index, bool hold_row);

// The altitude part of `entry` (after its first "/": three characters a flight level, four or
// five feet, a final "A" or "B" the letter, else "T") as the constraint of plan point
// `point_index`, which then loses any second altitude; "DELETE" removes the constraint. On a
// hold row it is the altitude of the hold in `hold_slot` (-1: the first hold on the point's fix),
// "T" only, and "DELETE" gives that hold its fix's altitude to the nearest thousand feet; a hold
// is not recalculated. True when an altitude was stored or removed; false, nothing changed, for
// no "/", fewer than three or more than five characters, the destination, a cruise point, the
// point VNAV flies or a point at the cruise altitude. Throws UnreadableEntry, and
// runtime::Overflow for a level that does not fit.
bool enter_altitude_constraint(Fmc& fmc, std::string_view entry, std::int16_t point_index, bool hold_row,
                               int hold_slot);

// The scratchpad as "direction/speed", "direction" or "/speed" (whole degrees 0-359, whole knots
// 0-999) as the wind of the point that legs row `row` shows, and the scratchpad empties. A row
// that is not at the cruise altitude or shows no point, a value out of range or a text that is
// no number: "INVALID ENTRY", nothing changed, the entry kept for CLR. Nothing is recalculated.
void enter_leg_wind(Fmc& fmc, std::int16_t row);

}  // namespace lunavex
