// The FMC program: the real window system and simulator link, the state object in the
// program's own folder, start-up, then the event loop until the program ends.
#include <memory>
#include <string>

#include "fmc/core/shell/startup.h"
#include "fmc/fmc.h"
#include "platform/fsuipc/client.h"
#include "platform/sound/sound.h"
#include "platform/sys/paths.h"
#include "platform/win/system.h"

int main(int argc, char** argv) {
  // The whole argument text, as the forms runtime gives it.
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }

  auto system = platform::win::make_sdl_system();
  platform::fsuipc::Client simulator_link;
  auto sound = platform::sound::make_sdl_sound(*system);
  platform::Os os;
  os.win = system.get();
  os.fsuipc = &simulator_link;
  os.sound = sound.get();

  auto fmc = std::make_unique<lunavex::Fmc>(os, platform::program_folder());
  switch (lunavex::Main(*fmc, command_line)) {
    case lunavex::StartupResult::AnotherCopy:
      return 0;
    case lunavex::StartupResult::Failed:
      return 1;
    case lunavex::StartupResult::Running:
      break;
  }
  return system->run();
}
