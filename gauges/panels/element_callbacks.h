#pragma once
// Element callbacks over the module. The simulator calls them without context, so each reaches
// the module through its accessor; without a module a readout shows nothing and an icon draws
// nothing.

#include <cstddef>
#include <cstdio>

#include "gauges/module/module.h"
#include "platform/fsapi/fsapi.h"

namespace pellwick {

// A readout's callback over `Text(const Module&, char* text, int size)`: the text into the
// element's buffer of its characters and the terminating zero; 0.
template <auto Text>
double readout_callback(platform::fsapi::ElementHeader* element) {
  if (element == nullptr || element->text == nullptr) return 0;
  const Module* m = current_module();
  if (m == nullptr) {
    element->text[0] = '\0';
    return 0;
  }
  Text(*m, element->text, element->chars + 1);
  return 0;
}

// An icon's callback over `Image(const Module&) -> double`, the image index (-1 nothing).
template <auto Image>
double image_callback(platform::fsapi::ElementHeader* /*element*/) {
  const Module* m = current_module();
  return m != nullptr ? Image(*m) : -1.0;
}

// The glareshield's and pedestal's panels lit from the bus that powers the displays (the FCU,
// the EFIS control panel, the radio panels, the gear lights): a readout of theirs is blank and
// a lamp, bar or dot dark while that bus is dead, as the rest of a dead cockpit is.
template <auto Text>
void powered_text(const Module& m, char* text, int size) {
  if (!m.state.DCEssBus) {
    if (text != nullptr && size > 0) text[0] = '\0';
    return;
  }
  Text(m, text, size);
}
template <auto Image>
double powered_image(const Module& m) {
  return m.state.DCEssBus ? Image(m) : -1.0;
}

// A readout's text by a printf format, cut to `size` - 1 characters.
template <class... Args>
void format_text(char* text, int size, const char* format, Args... args) {
  if (text == nullptr || size <= 0) return;
  std::snprintf(text, static_cast<std::size_t>(size), format, args...);
}

}  // namespace pellwick
