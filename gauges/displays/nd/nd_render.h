#pragma once
// The navigation display's render on its display object.
//
// Stand-in until the ND frame and its modes come: it clears the element's picture.

namespace platform::draw {
class Dc;
}

namespace pellwick::displays {

struct NdDisplay;

void nd_render(NdDisplay& display, platform::draw::Dc* dc);

}  // namespace pellwick::displays
