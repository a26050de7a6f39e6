#pragma once
// A small message box drawn with plain Xlib: the text, a row of buttons, Enter for the default
// button and Escape (or closing the box) for the cancel button. Each box opens its own
// connection to the display; it can be waited on, or polled from an event loop that goes on.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::win {

class XMessageBox {
 public:
  // Shows the box; nullptr when it cannot be shown (no display, no font, no buttons).
  static std::unique_ptr<XMessageBox> open(const std::string& title, const std::string& text,
                                           const std::vector<std::string>& buttons, int enter_index,
                                           int escape_index);
  ~XMessageBox();  // takes the box off the screen
  XMessageBox(const XMessageBox&) = delete;
  XMessageBox& operator=(const XMessageBox&) = delete;

  // Handles what the display sent without waiting: the index of the button chosen, if one was.
  std::optional<int> poll();
  // Waits for the answer.
  int wait();

 private:
  XMessageBox();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Shows a box and waits. Returns the index of the button chosen, or nullopt when the box cannot
// be shown (no display, no font).
std::optional<int> show_x_message_box(const std::string& title, const std::string& text,
                                      const std::vector<std::string>& buttons, int enter_index, int escape_index);

}  // namespace platform::win
