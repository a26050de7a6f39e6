#pragma once
// The help texts: whether the help box covers the CDU screen, which help it shows, and the
// box itself.

#include "platform/win/text_box.h"
#include "runtime/fixed_text.h"

namespace lunavex {

struct HelpState {
  bool help_shown = false;
  bool general_help_shown = false;  // the general help, not a page's
  platform::win::RichTextBox help_text;  // the box laid over the screen; hidden at start
};

}  // namespace lunavex
