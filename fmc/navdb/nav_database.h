#pragma once
// The navigation database: every table loaded from the Data folder at start-up.

namespace lunavex {

struct NavDatabase {};

}  // namespace lunavex
