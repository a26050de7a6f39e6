#pragma once
// The drawing object of the primary flight display and the navigation display (the ND kind
// carries more), and the PFD's render.
//
// Stand-in until the EFIS display object and the PFD frame come: the object keeps its kind,
// brightness and off flag, and the render clears the element's picture.

#include <cstdint>

namespace platform::draw {
class Dc;
}

namespace pellwick::displays {

enum class EfisKind { Pfd, Nd };

struct EfisDisplay {
  explicit EfisDisplay(EfisKind k) : kind(k) {}
  EfisKind kind;
  std::int32_t brightness = 100;  // percent
  bool off = false;               // drawn in its off state
};

// Draws the PFD into the device context (nothing without one).
void pfd_render(EfisDisplay& display, platform::draw::Dc* dc);

// Clears the device context's whole picture to black (the stand-in renders' picture).
void efis_clear(platform::draw::Dc* dc);

}  // namespace pellwick::displays
