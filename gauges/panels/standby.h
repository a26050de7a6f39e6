#pragma once
// The standby instruments: the altimeter (SALT) with its hundreds readout and needle, the
// airspeed indicator (SASI), whose needle follows the indicated airspeed through its dial table
// without a callback, and the attitude indicator (SADI), a picture the simulator moves.

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

// The altitude in whole hundreds of feet, "%05d" ("12300" at 12345 ft); a negative altitude
// shows itself whole with its sign ("-0011" at -11 ft).
void salt_altitude_text(const Module& m, char* text, int size);
// The altimeter needle's value: the whole altitude's signed remainder by 1000 ft.
double salt_needle_value(const Module& m);

double salt_altitude_window_callback(platform::fsapi::ElementHeader* element);
double salt_needle_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
