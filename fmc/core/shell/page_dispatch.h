#pragma once
// The page framework: the draw dispatch over the page list, the help title of each page, and
// the rules of the EXEC, MSG and FS annunciators. The scratchpad messages and `reject` are
// the page kit's (fmc/core/kit/page.h).

#include <cstdint>
#include <string>
#include <string_view>

#include "fmc/core/kit/page.h"
#include "fmc/core/shell/page_list.h"

namespace lunavex {

struct Fmc;

// Draws the page shown. Called by the renderer when it redraws the page, never by anyone else.
void update_cdu(Fmc& fmc);
// The text and background colours a page draws in (dark when the CDU has no power).
void set_page_colours(Fmc& fmc);

// The help title of the page shown ("" when it has none).
std::string help_title(const Fmc& fmc);

// The EXEC bit that lights the annunciator on a page id (0 when the page executes nothing).
std::uint8_t exec_bit_of_page(PageId id);

// The bit whose pending modification makes the pressed EXEC key show its lit image on a page
// id (0 where it never does): the pages of the descriptors' EXEC-image column.
std::uint8_t exec_image_bit_of_page(PageId id);

// The EXEC annunciator: lit or dark, or Keep when the light keeps its state (a HOLD page
// whose hold is already executed).
enum class ExecLight { Dark, Lit, Keep };
ExecLight exec_light_rule(const Fmc& fmc);

// The MSG annunciator: the scratchpad, blanks cut at both ends, is one of the messages.
bool msg_light_rule(std::string_view scratchpad);

// The FS annunciator: some shared block of the gauge module is not linked.
bool fs_light_rule(const Fmc& fmc);

}  // namespace lunavex
