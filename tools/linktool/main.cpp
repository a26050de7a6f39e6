// linktool: makes, shows, changes and removes the six shared blocks of this cockpit session
// (COCKPIT_SESSION, read once at the start), and can play the gauge module's side of the
// hand-shakes. The blocks of a session a simulator serves are its gauge module's: they are shown,
// never made, changed or removed.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "link/fields.h"
#include "link/gauge_blocks.h"
#include "platform/fsuipc/server.h"
#include "platform/os.h"
#include "platform/sys/process.h"

namespace {

using fmlink::BlockId;

// Returns the exit code for a wrong command line, so a caller can write return usage(). Code 1 is
// kept for blocks that are missing, cannot be made or belong to a served session.
int usage() {
  std::cerr << "usage: linktool create\n"
               "       linktool remove\n"
               "       linktool dump BLOCK [--json]\n"
               "       linktool set BLOCK FIELD VALUE\n"
               "       linktool answer [--ticks N] [--tick-ms MS] [--exit]\n"
               "BLOCK is a block's name, atom, key or queue code (FM_Change, QZRM737CHNG, Change, CHNG).\n";
  return 2;
}

// The message is printed here, so a caller that gets nothing back only has to exit with 2.
std::optional<BlockId> block_argument(std::string_view name) {
  const auto id = fmlink::find_block(name);
  if (!id) std::cerr << "linktool: no block named \"" << name << "\"\n";
  return id;
}

// Made as the gauge module makes them: every block with its atom, then the default contents.
int create(const std::string& session) {
  // This object goes away when the function returns, but the named blocks stay, and later runs of
  // the tool find them by session and block id.
  fmlink::GaugeBlocks blocks;
  if (!fmlink::open_blocks(session, blocks) || !fmlink::init_blocks(blocks)) {
    std::cerr << "linktool: the shared blocks could not be created\n";
    return 1;
  }
  return 0;
}

// Having nothing to remove is no error: it prints "0 blocks removed" and exits with 0.
int remove(const std::string& session) {
  const int removed = fmlink::remove_blocks(session);
  std::cout << removed << " blocks removed\n";
  return 0;
}

int dump(const std::string& session, BlockId id, bool json) {
  const auto& info = fmlink::block_info(id);
  const platform::ipc::BlockView view = fmlink::open_block(session, id);
  if (!view.valid()) {
    std::cerr << "linktool: block " << info.mapping_name << " does not exist\n";
    return 1;
  }
  // The formatter gets a copy, so it works on bytes that stay the same even if another process
  // writes to the block meanwhile.
  std::vector<std::byte> image(view.data(), view.data() + view.size());
  std::cout << (json ? fmlink::format_block_json(id, image) : fmlink::format_block(id, image));
  return 0;
}

// The field is looked up before the block is opened, so a wrong field name gives 2 whether or not
// the blocks exist, and a missing block gives 1.
int set(const std::string& session, BlockId id, std::string_view field, std::string_view value) {
  const auto& info = fmlink::block_info(id);
  const auto word = fmlink::find_field(id, field);
  if (!word) {
    std::cerr << "linktool: " << info.mapping_name << " has no field \"" << field << "\"\n";
    return 2;
  }
  platform::ipc::BlockView view = fmlink::open_block(session, id);
  if (!view.valid()) {
    std::cerr << "linktool: block " << info.mapping_name << " does not exist\n";
    return 1;
  }
  // parse_word is handed the mapped bytes themselves and not a copy, so an accepted value lands
  // straight in the shared block and only the flush is left to do.
  if (!fmlink::parse_word({view.data(), view.size()}, *word, value)) {
    std::cerr << "linktool: \"" << value << "\" does not fit " << field << "\n";
    return 2;
  }
  return view.flush() ? 0 : 1;
}

// All the blocks must be open before the first tick, because the answers work on the whole set: a
// cleared route rewrites every block. With ticks at 0 the loop runs until the process is stopped,
// so the exit request is written only after a positive count.
int answer(const std::string& session, long ticks, long tick_ms, bool exit_request) {
  fmlink::GaugeBlocks blocks;
  for (const auto& info : fmlink::kBlocks) {
    auto& view = blocks.view(info.id);
    view = fmlink::open_block(session, info.id);
    if (!view.valid()) {
      std::cerr << "linktool: block " << info.mapping_name << " does not exist (run linktool create)\n";
      return 1;
    }
  }
  for (long t = 0; ticks == 0 || t < ticks; ++t) {
    fmlink::answer_change_words(blocks);
    // The pause follows every tick, the last one included: 2 ticks of 55 ms take about 110 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(tick_ms));
  }
  // Written after the last tick, because a tick that restores the initial contents would set
  // fltplan_change back to 1 and lose the request.
  if (exit_request) {
    blocks.as<fmlink::FM_Change>().fltplan_change = fmlink::kExitRequest;
    blocks.view(BlockId::Change).flush();
  }
  return 0;
}

// Accepts a whole number from 0 up. stol stops at the first character it cannot use, so comparing
// used with the length refuses "5x"; empty or too large text throws and is refused too. out may
// already be changed when this returns false, so the caller must not go on with it.
bool parse_count(std::string_view text, long& out) {
  try {
    std::size_t used = 0;
    out = std::stol(std::string(text), &used);
    return used == text.size() && out >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) return usage();
  const std::string_view command = args[0];
  platform::RealProcess process;
  // os and process are declared before the registration and so outlive it; session below is a
  // reference into os and stays valid until main returns.
  platform::Os os{.sys = &process};
  const platform::ProcessOsScope registration(os);
  const std::string& session = os.session();
  // This stands ahead of all the commands, so one that changes blocks cannot get past it, and a
  // new command is covered unless it is exempted here like dump.
  if (command != "dump" && platform::fsuipc::session_served(session)) {
    std::cerr << "linktool: a simulator serves the cockpit session \"" << session
              << "\": its blocks are its gauge module's and linktool only shows them (dump); give linktool "
                 "a session of its own in COCKPIT_SESSION to make, change or remove blocks\n";
    return 1;
  }
  if (command == "create" && args.size() == 1) return create(session);
  if (command == "remove" && args.size() == 1) return remove(session);
  if (command == "dump" && (args.size() == 2 || (args.size() == 3 && args[2] == "--json"))) {
    const auto id = block_argument(args[1]);
    return id ? dump(session, *id, args.size() == 3) : 2;
  }
  if (command == "set" && args.size() == 4) {
    const auto id = block_argument(args[1]);
    return id ? set(session, *id, args[2], args[3]) : 2;
  }
  if (command == "answer") {
    // Without options the loop has no tick limit and pauses 55 ms between ticks.
    long ticks = 0, tick_ms = 55;
    bool exit_request = false;
    // An option that takes a number moves i past its value. If the value is missing or is no valid
    // count, the condition fails and the argument ends in the usage branch like an unknown option.
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--exit") {
        exit_request = true;
      } else if (args[i] == "--ticks" && i + 1 < args.size() && parse_count(args[i + 1], ticks)) {
        ++i;
      } else if (args[i] == "--tick-ms" && i + 1 < args.size() && parse_count(args[i + 1], tick_ms)) {
        ++i;
      } else {
        return usage();
      }
    }
    return answer(session, ticks, tick_ms, exit_request);
  }
  return usage();
}
