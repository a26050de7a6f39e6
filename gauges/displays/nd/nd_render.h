#pragma once
// The navigation display's render on its EFIS display object.
//
// Stand-in until the ND frame and its modes come: it clears the element's picture.

namespace platform::draw {
class Dc;
}

namespace pellwick::displays {

struct EfisDisplay;

void nd_render(EfisDisplay& display, platform::draw::Dc* dc);

}  // namespace pellwick::displays
