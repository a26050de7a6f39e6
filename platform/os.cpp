// The process's one platform instance.
#include "platform/os.h"

#include <stdexcept>

#include "platform/sys/process.h"

namespace platform {

namespace {
// The registration lives in the platform library, which a process loads once, so simhost and
// a gauge module loaded into it see the same one.
Os* g_process_os = nullptr;
}  // namespace

const std::string& Os::session() const {
  if (!sys) throw std::logic_error("the platform instance has no process (os.sys), so no cockpit session");
  return sys->session();
}

Os* process_os() { return g_process_os; }

void set_process_os(Os* os) { g_process_os = os; }

}  // namespace platform
