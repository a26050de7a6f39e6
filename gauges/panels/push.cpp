// The pushback panel.
#include "gauges/panels/push.h"

#include <cstdint>

#include "gauges/module/module.h"
#include "gauges/panels/controls.h"
#include "gauges/systems/fsuipc_io.h"

namespace pellwick {

namespace {

// The command into the simulator's pushback offset (its result is not examined) and into the
// state the pushback step reads.
void command(Module& m, std::int32_t cmd) {
  fsuipc_write<platform::fsuipc::offsets::kPushbackCommand>(m, cmd);
  m.state.push_curcmd = cmd;
}

}  // namespace

void push_cmd0_click(Module& m) { command(m, 0); }
void push_cmd1_click(Module& m) { command(m, 1); }
void push_cmd2_click(Module& m) { command(m, 2); }
void push_cmd3_click(Module& m) { command(m, 3); }
void push_event_10355_click(Module& m) { event_button(m, 0x10355, Power::None, ClickSound::None); }
void push_event_10357_click(Module& m) { event_button(m, 0x10357, Power::None, ClickSound::None); }

}  // namespace pellwick
