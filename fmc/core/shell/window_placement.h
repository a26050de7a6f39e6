#pragma once
// Placement of the CDU: in its own window (`fmc_form`) or docked into the gauge module's
// pop-up window (class RZ518FMC, title "Corvane 737 FMC Pop") in the simulator. The pop-up is
// placed relative to the simulator's "Main Panel" window, the CDU is kept on the screen and at
// the 508:768 aspect of its face when it is resized, the gauge module's pop-up commands are
// carried out, and the keyboard focus goes back to the simulator some seconds after the docked
// CDU was used.
//
// Sizes of the form and of the CDU picture are kept in twips as the configuration stores
// them; window positions are screen pixels. The window system's twips per pixel converts.

#include <cstdint>
#include <optional>

#include "platform/win/system.h"

namespace lunavex {

struct Fmc;

// Window message numbers the message handlers take.
inline constexpr int kWmDestroy = 2;
inline constexpr int kWmMove = 3;
inline constexpr int kWmSize = 5;
inline constexpr int kWmPaint = 15;
inline constexpr int kWmClose = 16;

// Window-manager border codes of a resize.
inline constexpr std::int32_t kHitLeft = 10;
inline constexpr std::int32_t kHitRight = 11;
inline constexpr std::int32_t kHitTop = 12;
inline constexpr std::int32_t kHitBottom = 15;

// Finds the simulator's panel window (the child of class "FS98CHILD" titled "Main Panel" of the
// main window of class "FS98MAIN"), keeps it in sim_window and its rectangle in panel_rect, and
// returns the rectangle; nullopt when either window is missing or there is no window system.
std::optional<platform::win::Rect> find_panel_window(Fmc& fmc);
// Takes the pop-up window's screen position and turns it into offsets from the simulator's
// "Main Panel" window, which it looks up; writes StartPos, FSLeft and FSTop and keeps the
// offsets in memory. Without the panel window, or when an offset does not fit 16 bits,
// nothing changes.
void save_window_position(Fmc& fmc, std::int16_t& left, std::int16_t& top);

// Where the pop-up window of size w x h goes for a StartPos preset (any value outside 0..5
// counts as 0, the centre of the panel): the top left corner, halves rounded to even.
platform::win::Rect popup_position(std::int16_t start_pos, const platform::win::Rect& panel, int w, int h,
                                   std::int16_t fs_left, std::int16_t fs_top);

// Places the pop-up window and docks the CDU picture into it. Mode 0 places it by StartPos,
// mode 1 at the stored offsets FSLeft and FSTop; any other mode only looks the windows up.
// A successful docking stores the position, sets docked_once and tells the gauge module the
// CDU is shown, and gives true. Without a pop-up window nothing is re-parented (the CDU is
// never put loose on the desktop). Setting `docked` and hiding the form are the caller's.
bool position_popup(Fmc& fmc, std::int16_t mode);

// Keeps the CDU inside the screen at its aspect: the form and the picture when undocked, the
// pop-up window when docked.
void fit_cdu_window(Fmc& fmc);

// After a size change: the CDU picture takes the new size (twips), the scale, fonts and lists
// follow, the size is saved and the page is drawn again.
void relayout_cdu(Fmc& fmc, double width_twips, double height_twips);

// The context menu's Resize: the CDU back to its design size of 7620 x 11520 twips (508 x 768
// pixels at 15 twips per pixel). Undocked the form and the picture take it, kept on the
// screen; docked the picture takes it and the pop-up window keeps its top-left corner and
// takes the picture's size. The size is saved; the help text and the chart follow the scale.
void resize_cdu_to_default(Fmc& fmc);

// The context menu's Undock: the CDU picture back into its own form, shown at the picture's
// size, no longer docked (telling the gauge module is the caller's). Without a pop-up window
// only the steps that need its handle are left out.
void undock_cdu(Fmc& fmc);

// Tells the gauge module the pop-up state (`fmc_visible`), with `panel_change` 2.
void send_popup_state(Fmc& fmc, std::int32_t state);

// The gauge module's pop-up command in the panel block just read: hide, show, or dock.
void update_Panel_Window_Command(Fmc& fmc);
// The hide and show steps of the docked CDU (also the Tab key's, while docked).
void hide_docked_cdu(Fmc& fmc);
void show_docked_cdu(Fmc& fmc);

// The current second of the minute of the clock.
int current_second(const Fmc& fmc);
// Arms the focus return FocusTime seconds from now.
void arm_focus_return(Fmc& fmc);
// The focus return of the update tick: when the keyboard focus is on the simulator's main
// window, on the program's own windows or on the pop-up window, it goes to the simulator.
void return_focus_to_simulator(Fmc& fmc);

// The message watcher: the form's size changes and end (given at an undocked start), and the
// pop-up window's moves, size changes and paints (given at every placement).
void watch_form(Fmc& fmc);
void watch_popup(Fmc& fmc, platform::win::WindowHandle popup);

namespace fmc_form {
// Starts a resize by the window manager on the border `hit_code` and applies the aspect rule
// with `side` leading (0 the width, 1 the height).
void FormResize(Fmc& fmc, std::int16_t side, std::int32_t hit_code);
// Starts a move of the CDU by the window manager; x and y are not used.
void FormDrag(Fmc& fmc, float x, float y);
// A message of the form's window and of the pop-up window.
void FMCPopSubClass_FormMessage(Fmc& fmc, platform::win::WindowHandle window, int message);
void FMCPopSubClass_PopupMessage(Fmc& fmc, platform::win::WindowHandle window, int message);
}  // namespace fmc_form

}  // namespace lunavex
