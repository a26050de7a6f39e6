// simhost: the children it collects and the host's end.
#include "sim/host.h"

#include <sys/wait.h>

namespace simhost {

void reap_children() {
  int status = 0;
  while (waitpid(-1, &status, WNOHANG) > 0) {
  }
}

void end_host(Host& host) {
  stop_fsuipc(host);
  close_main_window(host);
}

}  // namespace simhost
