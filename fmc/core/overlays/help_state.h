#pragma once
// The help texts: whether the help box covers the CDU screen, which help it shows, and the
// box itself.

#include "platform/win/text_box.h"
#include "runtime/fixed_text.h"

namespace lunavex {

struct HelpState {
  runtime::Bool16 help_shown = runtime::kFalse16;
  runtime::Bool16 general_help_shown = runtime::kFalse16;  // the general help, not a page's
  platform::win::RichTextBox help_text;  // the box laid over the screen; hidden at start
};

}  // namespace lunavex
