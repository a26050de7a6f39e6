#pragma once
// The display objects of the eight display gauges, one each, alive from the gauge's
// post-install to its pre-kill; part of the module (`Module::displays`), so a reconnect starts
// without any.

#include <memory>

#include "gauges/displays/nd/map_tiles.h"

namespace pellwick::displays {
struct EfisDisplay;
struct NdDisplay;
class EwdDisplay;
class SdDisplay;
}  // namespace pellwick::displays

namespace pellwick {

struct DisplayState {
  DisplayState();
  // Objects whose pre-kill never came are released with their elements' device contexts.
  ~DisplayState();
  DisplayState(const DisplayState&) = delete;
  DisplayState& operator=(const DisplayState&) = delete;

  std::unique_ptr<displays::EfisDisplay> pfd, pfdz;
  std::unique_ptr<displays::NdDisplay> nd, ndz;
  std::unique_ptr<displays::EwdDisplay> ewd, ewdz;
  std::unique_ptr<displays::SdDisplay> sd, sdz;

  // The ND traffic layer's advisory latches, shared by the ND and the NDZ: a resolution
  // advisory announced and still in progress, a traffic advisory announced.
  bool tcas_ra_latched = false;
  bool tcas_ta_latched = false;

  // The map tiles' places around the tile the ND or NDZ loaded last, shared by both.
  displays::MapData map_data;
  // The same places by latitude, rebuilt with every load.
  displays::MapLatitudeIndex map_index;
};

}  // namespace pellwick
