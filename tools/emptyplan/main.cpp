// emptyplan PROGRAM_FOLDER: writes PROGRAM_FOLDER/Data/empty.fmc, the saved plan of the state
// the program starts in (no route, no holds, the start-up performance values), through the
// program's own saved-plan writer. The full route clear loads it.
#include <filesystem>
#include <iostream>

#include "fmc/core/shell/install_shell.h"
#include "fmc/core/shell/startup.h"
#include "fmc/fmc.h"
#include "fmc/model/plan/saved_plans.h"
#include "platform/os.h"
#include "platform/sys/process.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: emptyplan PROGRAM_FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder / "Data", ec);
  if (ec) {
    std::cerr << "emptyplan: cannot make " << (folder / "Data") << ": " << ec.message() << "\n";
    return 1;
  }
  platform::RealProcess process;
  platform::Os os{.sys = &process};
  const platform::ProcessOsScope registration(os);
  lunavex::Fmc fmc(os, folder);
  lunavex::install_cdu_shell(fmc);
  lunavex::set_default_state(fmc);
  const auto path = folder / "Data" / "empty.fmc";
  if (!lunavex::write_saved_plan_file(fmc, path)) {
    std::cerr << "emptyplan: cannot write " << path << "\n";
    return 1;
  }
  return 0;
}
