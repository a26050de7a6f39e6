#pragma once
// The overlay panels' services: the tutorial list, the tutorial offer of start-up, the
// tutorial inactivity timer, and the colours and tags of the panels' labels.

#include <chrono>

namespace lunavex {

struct Fmc;

inline constexpr std::chrono::milliseconds kTutorialTimeout{45000};
inline constexpr const char* kExitQuestion = "Are you sure you want to EXIT the Flight Management Computer?";
inline constexpr const char* kTutorialEndQuestion = "No tutorial activity.  Do you wish to end the tutorial?";

// Lists the "*.fmc" files of the program's Tutorials folder by name without extension, in
// name order, into the picker; with at least one, selects the first, enables START and
// returns true. Without the folder or any file: false, and START keeps its colour and tag.
bool fill_tutorial_list(Fmc& fmc);

// Centres the tutorial picker's panel on the CDU picture and shows it there (start-up's
// tutorial offer, the menu, EXEC with "TUTORIAL", the end of a tutorial); its form is loaded
// on first use.
void place_tutorial_picker(Fmc& fmc);

// Load the picker's and the tutorial-end question's forms: their labels at their places,
// scaled to the desktop, and their background picture (none: a plain panel). The picker's
// check box starts unchecked and its list is filled.
void load_tut_form(Fmc& fmc);
void load_tut_end_form(Fmc& fmc);

// Starts the 45 s countdown afresh (a tutorial starts, or a tutorial step takes its key).
void restart_tut_timer(Fmc& fmc);

// Colours and tags of the labels.
void refresh_menu_items(Fmc& fmc);
void highlight_exit_labels(Fmc& fmc);
void reset_tut_end_labels(Fmc& fmc);

namespace fmc_form {
// An expiry of the countdown: the first only marks; the second stops the timer, ends the
// tutorial and shows the tutorial-end question.
void tut_timer_Timer(Fmc& fmc);
}  // namespace fmc_form

}  // namespace lunavex
