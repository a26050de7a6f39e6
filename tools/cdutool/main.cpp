// cdutool: the FMC without a display. It starts the FMC in a program folder on the headless
// window system with an in-process simulator, presses CDU keys, lets the clock run, and prints
// the screen as text or JSON, or writes the CDU picture as a PNG.
#include <unistd.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "fmc/core/testing/cockpit.h"
#include "platform/fsuipc/server.h"
#include "platform/os.h"
#include "platform/sys/environment.h"
#include "platform/sys/paths.h"
#include "platform/sys/process.h"
#include "tools/cdutool/cdu_screen.h"
#include "tools/cdutool/steps.h"

namespace {

namespace fs = std::filesystem;
using cdutool::Step;

constexpr int kBadInput = 2;

void print_help() {
  std::cout
      << "usage: cdutool [--folder DIR] [--json] [--png FILE] STEP...\n"
         "\n"
         "Starts the FMC in the program folder DIR as the program starts (settings, navigation\n"
         "database, IDENT page), without a display and with a simulator of its own, runs the steps\n"
         "in order on the FMC's clock and prints the CDU screen. DIR defaults to the program folder\n"
         "of the build's simulator root. The gauge module's shared blocks of the session named by\n"
         "COCKPIT_SESSION are linked when they exist (`linktool create`), as the program links them;\n"
         "beside a cockpit that a simulator serves in that session the FMC runs in a session of its own.\n"
         "\n"
         "Steps:\n"
         "  KEY           press and release a CDU key\n"
         "  type:TEXT     type the text key by key (letters, digits, '.', '/', blank)\n"
         "  hold:KEY:MS   hold a key down for MS milliseconds (CLR, BRT, DIM)\n"
         "  wait:MS       let MS milliseconds pass: the update cycle runs every 500\n"
         "  screen        print the screen now; without any, it is printed once at the end\n"
         "Times are 0 to 3600000 milliseconds.\n"
         "\n"
         "Keys, as printed on the CDU:\n"
      << cdutool::key_names_help()
      << "\n"
         "Output:\n"
         "  the 14 screen rows (title and page number, labels and data lines 1 to 6, scratchpad),\n"
         "  with the texts a page places between a row's columns at their places, then the EXEC\n"
         "  and MSG lights and the page id. Texts are UTF-8; the box prompt of an empty required\n"
         "  entry (the CDU's character 0) is printed as \u25A1 (U+25A1), in text and in JSON\n"
         "  --json       one JSON object per screen instead: {\"page_id\", \"title\", \"page\",\n"
         "               \"rows\": [{\"label\": {\"left\", \"centre\", \"right\", \"more\"},\n"
         "               \"data\": {...}}], \"scratchpad\", \"exec\", \"msg\"}, each text with its\n"
         "               colour and font; \"more\" lists the placed texts with \"at\" (0 the row's\n"
         "               left edge, 1 its right edge) and \"anchor\" (left, centre, right)\n"
         "  --png FILE   also write the CDU picture (face and screen) as last drawn\n"
         "\n"
         "Exit status: 0 done, 2 a bad step, option, folder or data file (nothing is run or\n"
         "written), 1 any other fault. The folder's Lunavex.cfg changes only when a key changes\n"
         "a setting, as on the CDU.\n";
}

struct Options {
  fs::path folder = CDUTOOL_PROGRAM_FOLDER;
  bool json = false;
  std::optional<fs::path> png;
  std::vector<Step> steps;
};

struct BadInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

Options read_options(int argc, char** argv, bool& help) {
  Options o;
  std::vector<std::string> steps;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* option) {
      if (i + 1 >= argc) throw BadInput(std::string(option) + " needs a value");
      return std::string(argv[++i]);
    };
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--folder") {
      o.folder = value("--folder");
    } else if (a == "--json") {
      o.json = true;
    } else if (a == "--png") {
      o.png = value("--png");
    } else if (a.starts_with("--")) {
      throw BadInput("unknown option " + a + " (see --help)");
    } else {
      steps.push_back(a);
    }
  }
  try {
    o.steps = cdutool::parse_steps(steps);
  } catch (const cdutool::StepError& e) {
    throw BadInput(e.what());
  }
  return o;
}

// The program folder must be a folder we can read; the picture's folder must exist.
void check_places(const Options& o) {
  std::error_code ec;
  if (!fs::is_directory(o.folder, ec)) throw BadInput("no program folder " + o.folder.string());
  if (::access(o.folder.c_str(), R_OK | X_OK) != 0) throw BadInput("cannot read the program folder " + o.folder.string());
  if (o.png) {
    const fs::path parent = o.png->has_parent_path() ? o.png->parent_path() : fs::path(".");
    if (!fs::is_directory(parent, ec)) throw BadInput("no folder for the picture " + o.png->string());
    if (fs::is_directory(*o.png, ec)) throw BadInput("the picture " + o.png->string() + " is a folder");
  }
}

void print_screen(lunavex::testing::Cockpit& cockpit, bool json, bool& printed_before) {
  const auto screen = cdutool::read_screen(cockpit);
  if (json) {
    std::cout << cdutool::screen_json(screen).dump() << "\n";
  } else {
    if (printed_before) std::cout << "\n";
    std::cout << cdutool::screen_text(screen);
  }
  printed_before = true;
  std::cout.flush();
}

int run(const Options& o) {
  // Start-up copies the magnetic variation grid into Data when it is missing; a start that
  // fails takes the copy away again, so that a refused folder is left as it was.
  const fs::path data = platform::resolve_path(o.folder, "Data");
  const bool had_magdec = !platform::find_entry_nocase(data, "magdec.fmc").empty();
  std::optional<lunavex::testing::Cockpit> cockpit;
  try {
    cockpit.emplace(o.folder);
  } catch (const std::exception& e) {
    if (!had_magdec) {
      std::error_code ignored;
      if (const auto made = platform::find_entry_nocase(data, "magdec.fmc"); !made.empty()) fs::remove(made, ignored);
    }
    throw BadInput(e.what());
  }
  cockpit->window_system().set_wall_clock(std::chrono::system_clock::now());

  bool printed = false, screen_step = false;
  for (const Step& step : o.steps) {
    cdutool::run_step(*cockpit, step, [&] {
      print_screen(*cockpit, o.json, printed);
      screen_step = true;
    });
  }
  if (!screen_step) print_screen(*cockpit, o.json, printed);
  // Whole or not at all; a device or a FIFO that is read takes it as it stands, and a failed
  // write (no space, no permission, a FIFO nobody reads) ends the run with the reason.
  if (o.png) cockpit->write_png(*o.png);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The tool's process: its cockpit session (COCKPIT_SESSION, read once), which the FMC it runs
  // joins; beside a cockpit that a simulator serves (one FMC to a session) a session of its own.
  const std::string asked = platform::get_env("COCKPIT_SESSION").value_or("");
  if (platform::fsuipc::session_served(asked)) {
    const std::string own = "cdutool-" + std::to_string(::getpid());
    std::cerr << "cdutool: a simulator serves the cockpit session \"" << asked << "\"; the FMC runs in a session of "
              << "its own (\"" << own << "\")\n";
    platform::set_env("COCKPIT_SESSION", own);
  }
  platform::RealProcess process;
  platform::Os os{.sys = &process};
  const platform::ProcessOsScope registration(os);
  try {
    bool help = false;
    const Options o = read_options(argc, argv, help);
    if (help) {
      print_help();
      return 0;
    }
    check_places(o);
    return run(o);
  } catch (const BadInput& e) {
    std::cerr << "cdutool: " << e.what() << "\n";
    return kBadInput;
  } catch (const std::exception& e) {
    std::cerr << "cdutool: " << e.what() << "\n";
    return 1;
  }
}
