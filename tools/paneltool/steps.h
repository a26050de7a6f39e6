#pragma once
// paneltool's steps: parsed all at once (a bad one stops the run before anything happens),
// then carried out in order on the headless simulator.
//
//   set:VAR=VALUE            pins the variable to VALUE (the model runs around it)
//   release:VAR              lets it go
//   event:ID=VALUE           sends a key event
//   fsuipc:OFFSET=VALUE:SIZE writes VALUE (SIZE 1, 2, 4 or 8 bytes; a value those bytes hold,
//                            signed or unsigned) as a client does
//   wait:MS                  runs the simulator for MS milliseconds
//   traffic:LAT,LON,FT,FPM,TRACK,KT
//                            adds an aircraft to the simulator's traffic: at LAT, LON (degrees)
//                            and FT feet, climbing at FPM ft/min, on TRACK (degrees true) at KT
//                            knots over the ground
//   print:vars:VAR,...       prints the variables
//   print:events             prints the key events so far
//   print:fsuipc             prints the FSUIPC writes so far
//   print:env[:KEY]          prints the simulator process's environment, or one variable of it
//   click:GAUGE@X,Y[:right]  presses and releases the left (or right) button at gauge pixel X,Y
//   hold:GAUGE@X,Y:MS        presses the left button there, runs MS milliseconds, releases it
//   drag:GAUGE@X,Y:X2,Y2     presses the left button at X,Y, moves to X2,Y2 and releases it
//   open:N / close:N         opens or closes panel window N as the module does
//   print:gauge:NAME         prints what the gauge's last draw showed: each string's text,
//                            icon's image, needle's value and angle, slider's value
//   png:WINDOW|GAUGE:FILE    writes the last picture of window number WINDOW or gauge GAUGE
//   print:gauges             prints the module's gauges in table order: name and width
//   print:windows            prints the numbers of the open panel windows ("windows 0 20")
//   print:shell              prints the programs the simulator process was asked to start, oldest
//                            first ("shell PROGRAM PARAMETERS in FOLDER")
//   print:desktop            prints the desktop's top-level windows: class and title
//   print:sounds             prints what the simulator's sound layer did so far, oldest first:
//                            time, kind and the sound's source ("sound @1210 Play MORVIK_A319_400.wav")
//   print:state:KEY,...      prints the module's state values by key, as the environment
//                            holds them ("KEY=12000")
//   state:KEY=VALUE          sets a state value: an int a whole number, a bool 0 or 1, a
//                            double a number
//   reload                   removes the panel and installs it again (no disconnect)
//   reconnect                disconnects the module and connects it again
//   print:block:NAME         prints a shared block of the simulator's session as `linktool dump`
//                            does; NAME is its name, atom, key or queue code (PANL, FM_Panel)
//   block:NAME.FIELD=VALUE   writes one field of a shared block (FIELD as `linktool set` takes
//                            it: "lnav", "eta[3]", "wpt[4].ident")
//
//   fly:route:ALT            flies until LNAV reaches the end of the route (two hours at most),
//                            setting the FCU altitude to ALT when the FMC shows "RESET MCP
//                            ALTITUDE", and prints the route-point table: each point as the
//                            aircraft sequenced it, against the FMC's predicted altitude (JSON)
//
//   cdu:KEY                  presses a CDU key of the FMC (names as cdutool takes them)
//   cdu:type:TEXT            types the text key by key
//   cdu:hold:KEY:MS          holds a CDU key down while the simulator runs MS milliseconds
//   cdu:screen               prints the CDU screen as cdutool does (JSON with --json)
//
// The CDU steps and fly:route need the FMC run beside the module (--fmc) and started (a click
// on the FMC gauge starts it); before it runs such a step stops the run (exit 1) naming it.
//
// The block steps need the blocks to exist (the module makes them at its connect); a missing
// block stops the run (exit 1) naming it.
//
// The state steps need the module built into paneltool (no --module): its state is at hand.
// The panel steps need a panel configuration beside the module; a gauge or window it lacks
// stops the run (exit 1) naming it.
//
// Numbers are decimal or 0x-prefixed hexadecimal.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "link/protocol.h"
#include "sim/headless.h"
#include "tools/cdutool/steps.h"

namespace paneltool {

struct Step {
  enum class Kind {
    Set, Release, Event, Fsuipc, Wait, PrintVars, PrintEvents, PrintFsuipc, PrintEnv,
    Click, Hold, Drag, Open, Close, PrintGauge, Png, PrintGauges, PrintWindows, PrintState, State, Reload, Reconnect,
    PrintBlock, WriteBlock, PrintShell, PrintDesktop, PrintSounds, Cdu, Traffic, FlyRoute
  } kind = Kind::Wait;
  std::int64_t id = 0;  // variable, event or offset
  double value = 0;
  std::int64_t integer = 0;
  std::uint32_t size = 0;
  std::vector<std::int32_t> ids;
  std::string key;   // environment key; gauge name; png: the window number or gauge name; block field
  std::string file;  // png
  std::vector<std::string> keys;  // print:state
  std::string value_text;         // state
  int x = 0, y = 0, x2 = 0, y2 = 0;
  bool right = false;
  fmlink::BlockId block = fmlink::BlockId::Panel;  // print:block, block
  std::string word;  // block: the value as given
  std::string text;  // as given
  cdutool::Step cdu;  // cdu: the CDU step
  std::vector<double> numbers;  // traffic: latitude, longitude, altitude, vertical speed, track, speed
};

class HeadlessFmc;

// The longest flight of fly:route, seconds of simulated time.
inline constexpr int kRouteFlightLimit = 2 * 60 * 60;

// The step `text`, or nullopt when it is not one.
std::optional<Step> parse_step(const std::string& text);

// Carries out `step`: text lines into `out`, or entries appended to `json` when it is not null.
// A panel step the simulator cannot carry out (no panels, an unknown gauge or window, a PNG
// that cannot be written), or a CDU step without a running FMC in `fmc`, throws
// std::runtime_error naming it.
void run_step(simhost::Headless& sim, const Step& step, std::string& out, nlohmann::json* json,
              HeadlessFmc* fmc = nullptr);

}  // namespace paneltool
