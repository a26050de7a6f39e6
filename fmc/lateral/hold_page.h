#pragma once
// The HOLD pages: drawing, line-select keys, the timing values of a hold being flown, and the
// pattern and entry path built when a hold is executed.

#include <cstdint>
#include <string_view>

namespace lunavex {

struct Fmc;
struct PageDescriptor;

// The page family's descriptor, in the shell's page list.
extern const PageDescriptor kHoldPage;

// Entry types of hold_entry_type.
inline constexpr std::int16_t kNoEntry = 0;
inline constexpr std::int16_t kParallelEntry = 1;
inline constexpr std::int16_t kTeardropEntry = 2;
inline constexpr std::int16_t kDirectEntry = 3;

// The diameter (NM) of the holding turn at a speed (kt) and an altitude (ft), interpolated
// between fits at 5000, 15000, 25000 and 30000 ft; 0 outside -9999 to 99999 ft.
float hold_turn_diameter(float speed, std::int32_t altitude);

// The racetrack's width (NM) from the fix to the outbound leg: the fits' diameter and 0.75 NM;
// above 30000 ft, beyond the fits, the aircraft's own turn diameter at the speed's true airspeed
// and 25 degrees of bank (aero/turns.h).
double racetrack_width(float speed, std::int32_t altitude);

// The entry into a hold with true inbound course `inbound` and turn direction "R" or "L" for
// an aircraft arriving on true course `approach`: parallel, teardrop or direct; kNoEntry for
// another turn direction or a course outside 0 to 360.
std::int16_t hold_entry_type(float approach, float inbound, std::string_view turn_dir);

// Writes the entry path of hold `slot` into its record: six points for a parallel entry, three
// for a teardrop, the fix alone otherwise. `diameter` is the turn diameter with its margin,
// `speed` the hold's indicated airspeed.
void build_hold_entry_path(Fmc& fmc, float approach, float inbound, std::int16_t entry_type, float fix_lat,
                           float fix_lon, std::string_view turn_dir, float diameter, float altitude, float speed,
                           std::int16_t slot);

// Builds hold n's corners, lead points and entry path and exports every hold.
void build_hold(Fmc& fmc, std::int16_t& n);

// The leg of the pattern the aircraft is on, from the bearings out of the pattern's centre to
// the fix, corners 1, 2, 3 and the aircraft: 1 fix to corner 1, 2 outbound, 3 the second
// turn, 4 inbound; 0 for a turn direction other than "R" or "L".
std::int16_t hold_segment_of_aircraft(std::string_view turn_dir, float fix, float corner1, float corner2,
                                      float corner3, float aircraft);

// The time at the fix and the holding time the fuel allows, for hold k being flown.
void hold_timing_values(Fmc& fmc, std::int16_t k);

void hold_page_draw(Fmc& fmc);
void hold_lsk_1l(Fmc& fmc);
void hold_lsk_2l(Fmc& fmc);
void hold_lsk_3l(Fmc& fmc);
void hold_lsk_4l(Fmc& fmc);
void hold_lsk_5l(Fmc& fmc);
void hold_lsk_6l(Fmc& fmc);
void hold_lsk_1r(Fmc& fmc);
void hold_lsk_6r(Fmc& fmc);

}  // namespace lunavex
