#pragma once
// Flight plan and route: the values this subsystem keeps for the whole program.

namespace lunavex {

struct RouteState {};

}  // namespace lunavex
