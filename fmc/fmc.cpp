#include "fmc/fmc.h"

#include <utility>

#include "fmc/core/shell/install_shell.h"

namespace lunavex {

Fmc::Fmc(platform::Os& os_, std::filesystem::path app_folder_) : os(os_), app_folder(std::move(app_folder_)) {
  install_cdu_shell(*this);
}

}  // namespace lunavex
