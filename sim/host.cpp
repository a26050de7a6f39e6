// simhost: the shared blocks, the FMC program and the host's end.
#include "sim/host.h"

#include <sys/wait.h>

#include <string>

#include "link/blocks.h"
#include "platform/sys/process.h"

namespace simhost {

bool create_blocks(Host& host) {
  host.blocks_created = fmlink::create_blocks(host.os.session(), host.blocks);
  return host.blocks_created;
}

void remove_blocks(Host& host) {
  host.blocks = fmlink::GaugeBlocks{};
  fmlink::remove_blocks(host.os.session());
  host.blocks_created = false;
}

bool start_fmc(Host& host, const std::string& program, const std::string& parameters) {
  if (host.fmc_pid > 0 && fmc_running(host)) return true;
  const pid_t pid = host.os.sys->shell_execute({program, parameters, {}});
  if (pid <= 0) return false;
  host.fmc_pid = pid;
  host.fmc_exit_status = -1;
  return true;
}

bool fmc_running(Host& host) {
  if (host.fmc_pid <= 0) return false;
  int status = 0;
  const pid_t r = waitpid(host.fmc_pid, &status, WNOHANG);
  if (r == 0) return true;
  if (r == host.fmc_pid) host.fmc_exit_status = status;
  host.fmc_pid = -1;
  return false;
}

void reap_children(Host& host) {
  int status = 0;
  for (pid_t pid; (pid = waitpid(-1, &status, WNOHANG)) > 0;) {
    if (pid != host.fmc_pid) continue;
    host.fmc_exit_status = status;
    host.fmc_pid = -1;
  }
}

void end_host(Host& host) {
  stop_fsuipc(host);
  close_popup(host);
  if (host.blocks_created) remove_blocks(host);
  close_main_window(host);
}

}  // namespace simhost
