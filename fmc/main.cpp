// The FMC program: the real window system and simulator link, the state object in the
// program's own folder, start-up, then the event loop until the program ends.
#include <cstdio>
#include <chrono>
#include <memory>
#include <string>

#include "fmc/core/shell/startup.h"
#include "fmc/fmc.h"
#include "platform/fsuipc/client.h"
#include "platform/fsuipc/server.h"
#include "platform/os.h"
#include "platform/sound/sound.h"
#include "platform/sys/ending_signals.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "platform/win/system.h"

int main(int argc, char** argv) {
  // Interrupt and terminate end the program as the gauge module's exit request does.
  platform::EndingSignals endings;

  // The whole argument text, as the forms runtime gives it.
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }

  platform::RealProcess process;
  auto system = platform::win::make_sdl_system(process.session());
  // Without a display the program would run on unseen: it ends at once instead.
  if (system->desktop_window() == 0) {
    std::fprintf(stderr, "lunavex: no display (DISPLAY is not set or cannot be opened)\n");
    return 1;
  }
  platform::fsuipc::Client simulator_link(platform::fsuipc::session_endpoint(process.session()));
  auto sound = platform::sound::make_sdl_sound(*system);
  platform::Os os{system.get(), &simulator_link, sound.get(), &process};
  const platform::ProcessOsScope registration(os);

  auto fmc = std::make_unique<lunavex::Fmc>(os, platform::program_folder());
  switch (lunavex::Main(*fmc, command_line)) {
    case lunavex::StartupResult::AnotherCopy:
      return 0;
    case lunavex::StartupResult::Failed:
      return 1;
    case lunavex::StartupResult::Running:
      break;
  }
  // An ending signal ends the program as soon as it arrives (asked now and then where
  // the system gives no descriptor for it).
  const auto on_ending = [&] {
    if (endings.arrived() && !fmc->core.startup.ending) lunavex::shutdown_program(*fmc);
  };
  if (endings.descriptor() >= 0) {
    system->watch_descriptor(endings.descriptor(), on_ending);
  } else {
    system->set_timer(std::chrono::milliseconds(50), on_ending);
  }
  const int code = system->run();
  if (endings.descriptor() >= 0) system->watch_descriptor(endings.descriptor(), nullptr);
  return code;
}
