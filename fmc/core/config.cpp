#include "fmc/core/config.h"
namespace lunavex {
void save_settings(Fmc&) {}  // TEMPORARY stand-in until the configuration lands
}
