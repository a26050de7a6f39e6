/*
 * Binds the Fmc to an Os that must outlive it.
 */
#include "fmc/fmc.h"

#include <utility>

namespace lunavex {

Fmc::Fmc(platform::Os& os_, std::filesystem::path app_folder_) : os(os_), app_folder(std::move(app_folder_)) {}

}  // namespace lunavex
