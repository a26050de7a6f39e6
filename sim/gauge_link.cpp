// simhost's stand-in for the gauge module's side of the link: the change words and the pop-up
// requests of the FMC program.
#include "link/gauge_blocks.h"
#include "link/protocol.h"
#include "sim/host.h"

namespace simhost {

namespace {

// The pop-up request in FM_Panel: 5 opens (or shows) the pop-up and answers 6, 4 hides it and
// answers 0; an answer goes with panel_change 3. A pop-up that cannot be made leaves the
// request for the next tick.
void answer_popup_request(Host& host) {
  auto& panel = host.blocks.as<fmlink::FM_Panel>();
  std::int32_t answer = 0;
  if (panel.fmc_visible == fmlink::popup_dock_request) {
    if (!open_popup(host)) return;
    answer = fmlink::popup_ready;
  } else if (panel.fmc_visible == fmlink::popup_close_request) {
    hide_popup(host);
    answer = fmlink::popup_none;
  } else {
    return;
  }
  panel.fmc_visible = answer;
  host.blocks.view(fmlink::BlockId::Panel).flush();
  host.blocks.as<fmlink::FM_Change>().panel_change = fmlink::kChangedByGauge;
  host.blocks.view(fmlink::BlockId::Change).flush();
}

}  // namespace

void answer_link(Host& host) {
  if (!host.blocks_created) return;
  if (fmlink::answer_change_words(host.blocks)) feed_fs2k(host);
  answer_popup_request(host);
}

}  // namespace simhost
