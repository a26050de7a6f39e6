#pragma once
// The clock (CLCK) with its chronometer, and the glareshield's chrono button (CHRO), which
// works the same chronometer. The chronometer counts `clck_seconds` in the systems' clock step
// while `clck_timer` is 1 (running); 0 is stopped and 2 reset.

namespace platform::fsapi {
struct ElementHeader;
}

namespace pellwick {

struct Module;

// Cycles the chronometer reset -> run -> stop -> reset, with a click; it needs no power.
void chrono_button_click(Module& m);

// The simulator's time of day, "%02d:%02d:%02d".
void clck_clock_text(const Module& m, char* text, int size);
// The chronometer's hours and minutes, "%02d:%02d".
void clck_chrono_text(const Module& m, char* text, int size);
// The chronometer's seconds needle: the seconds past the minute.
double clck_chrono_needle(const Module& m);

double clck_clock_window_callback(platform::fsapi::ElementHeader* element);
double clck_chrono_window_callback(platform::fsapi::ElementHeader* element);
double clck_chrono_needle_callback(platform::fsapi::ElementHeader* element);

}  // namespace pellwick
