#pragma once
// Spoken tutorials: a file of steps, each naming the CDU key to press (framed in yellow on the
// face), the page on which it counts, a text put into the scratchpad and a voice that explains
// the step. Starting one puts the program into known start values; each press of the expected
// key moves to the next step; after the last step the picker comes back.

#include <filesystem>
#include <string>
#include <vector>

#include "fmc/extras/tutorial_step.h"

namespace lunavex {

struct Fmc;

// The steps of a tutorial file: its whole 66-byte records, at most 199 (the rest of a longer
// file is not read). Empty for a missing or unreadable file or one without a whole record.
std::vector<TutorialStep> read_tutorial_file(const std::filesystem::path& file);

// The tutorial `name` (a plain name of the Tutorials folder, without extension) begins: the
// route and the performance data are cleared, the start values set, IDENT shown with step
// 0's key framed, its voice played and its text put into the scratchpad, and the inactivity
// timer started. False, with nothing changed, when the name is no plain name or its file holds
// no whole step.
bool start_tutorial(Fmc& fmc, std::string& name);

// Told of every CDU key clicked while a tutorial runs (the key's pressed-image name, or
// "EXEC"), before the key itself acts. The expected key on the step's page moves to the next
// step, or after the last one ends the tutorial and offers the picker again.
void tutorial_key_pressed(Fmc& fmc, std::string& name);

// The highlight frames the first key of the CDU key table whose name or pressed-image name is
// the current step's key; without one it stays where it was.
void find_tutorial_key_rect(Fmc& fmc);

// The start values of a tutorial: those of the program's default state (page, screen, cycle,
// FIX INFO, holds, performance records) with the transition altitude 18000 whatever is
// configured, and the ECON speeds of cost index 80.
void set_tutorial_defaults(Fmc& fmc);

// The current step's scratchpad text, trimmed, each "." turned into the user's decimal
// separator (as start-up read it); empty when the step has none.
std::string tutorial_step_text(const Fmc& fmc);

// The answers of the tutorial-end question: YES stops the voice and ends the tutorial; NO
// goes on at the same step (the inactivity timer stays off until the next step).
void end_tutorial(Fmc& fmc);
void resume_tutorial(Fmc& fmc);

}  // namespace lunavex
