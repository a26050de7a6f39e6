#pragma once
// The CDU picture: the face of the current lighting mode with its keys, the pressed key, the
// brightness knob, the keyboard-mode light, the EXEC, MSG and FS annunciators and the screen
// text, composed on an off-screen work surface; only the rectangles that changed are copied
// to the picture (fmc.core.screen.picture).

#include <cstdint>
#include <filesystem>
#include <string>

#include "fmc/core/kit/config.h"
#include "fmc/core/kit/shell_calls.h"
#include "platform/draw/draw.h"

namespace lunavex {

struct Fmc;

// Design rectangle of the screen text, (51, 31)-(461, 341).
inline constexpr platform::draw::Rect kScreenArea = platform::draw::Rect::from_edges(51, 31, 461, 341);

// The lighting mode in use: 0 DAY, 1 NIGHT, 2 NIGHT LIGHT, anything else 3 NIGHT OFF.
int lighting_mode(const Fmc& fmc);

// Makes every surface. A bitmap that cannot be loaded throws platform::draw::DrawError,
// which names the file.
void init_directx(Fmc& fmc);
void create_work_surface(Fmc& fmc);
void load_key_light_surfaces(Fmc& fmc);
void load_exec_light_surface(Fmc& fmc);
void load_msg_light_surface(Fmc& fmc);
void load_fs_light_surface(Fmc& fmc);
void load_knob_surface(Fmc& fmc);

// The renderer's own update_screen, load_face_surface, load_key_image_surface and
// reload_lighting_surfaces: everyone calls them through the kit's entry points of the same
// names (fmc/core/kit/shell_calls.h), which the shell installs on the state object.
namespace shell {
void update_screen(Fmc& fmc, bool redraw_page);
void load_face_surface(Fmc& fmc);
void load_key_image_surface(Fmc& fmc, std::string& name);
void reload_lighting_surfaces(Fmc& fmc);
}  // namespace shell

void draw_exec_light(Fmc& fmc, std::int16_t state);
void draw_tutorial_highlight(Fmc& fmc);
void restore_lost_surfaces(Fmc& fmc);

namespace fmc_form {
// The picture's paint event: every paint is a full repaint with the page drawn again.
void BGpicture_Paint(Fmc& fmc);
}  // namespace fmc_form

}  // namespace lunavex
