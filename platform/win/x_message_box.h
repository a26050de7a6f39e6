#pragma once
// A small message box drawn with plain Xlib: the text, a row of buttons, Enter for the default
// button and Escape (or closing the box) for the cancel button. It opens its own connection to
// the display and blocks until answered.

#include <optional>
#include <string>
#include <vector>

namespace platform::win {

// Returns the index of the button chosen, or nullopt when the box cannot be shown (no
// display, no font).
std::optional<int> show_x_message_box(const std::string& title, const std::string& text,
                                      const std::vector<std::string>& buttons, int enter_index, int escape_index);

}  // namespace platform::win
