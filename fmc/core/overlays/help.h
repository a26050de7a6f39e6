#pragma once
// The help texts: the general help or the help of the current CDU page, read from the rich
// text files of the program's Help folder into a box laid over the CDU screen, and the help
// face's buttons that page through it and close it.

#include <string>

namespace lunavex {

struct Fmc;

// The box's place in design units of the 508 x 768 face, and its own font size at scale 1.
inline constexpr int kHelpLeft = 15, kHelpTop = 95, kHelpWidth = 478, kHelpHeight = 530;
inline constexpr double kHelpFontPoints = 10;

// The help file of the current page ("Help\Legs.rtf"), or "" for a page without one.
std::string page_help_file(const Fmc& fmc);

// Show "Help\General.rtf", or the current page's file, in the help box. A page without a
// file keeps what the box held; a file that cannot be read shows an empty box.
void show_general_help(Fmc& fmc);
void show_page_help(Fmc& fmc);

// Puts the box at its place for the current screen_scale and gives the whole text the
// screen's text colour and the box's font size times the scale (also after a resize).
void place_help_box(Fmc& fmc);
void style_help_text(Fmc& fmc);

// Paints the box onto the CDU picture while it is visible; the renderer calls it in help mode.
void paint_help_box(Fmc& fmc);

}  // namespace lunavex
