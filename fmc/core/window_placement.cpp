#include "fmc/core/window_placement.h"

#include "fmc/fmc.h"

namespace lunavex {

// Stand-in until the window system can look up other programs' windows: no simulator window
// is ever found, so everything that needs the panel window takes its "not found" path.
std::optional<ScreenRect> find_panel_window(Fmc&) { return std::nullopt; }

}  // namespace lunavex
