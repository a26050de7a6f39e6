#pragma once
// The host flies its aircraft model: a scenario sets it up, and once a frame the model's inputs
// are taken from the variables, the interface's offsets and the key events' controls, the model
// steps (not while paused or slewing) and its state is shown in the variables, the offsets and
// the FS2K block. A pinned variable keeps its value; the model runs on around it.

#include <filesystem>
#include <string>
#include <vector>

#include "sim/calculator.h"
#include "sim/key_events.h"
#include "sim/scenario.h"

namespace simhost {

struct Host;

// The world under the simulator root: SCENERY/stations.txt (a missing file gives no stations)
// and the variation grid SCENERY/magdec.bgl. A file there that cannot be used gives what a
// missing one gives; the problems, one line each naming the file, are returned.
std::vector<std::string> load_world(Host& host, const std::filesystem::path& root);
// Puts the aircraft where and as the scenario says: position, engines, fuel, weight,
// registration, temperature, winds, clock and radios.
void apply_scenario(Host& host, KeyEvents& events, Calculator& calculator, const Scenario& scenario);
// The aircraft parked where the host starts it (a gate of EGLL), the ground at EGLL's elevation
// when the station file has it: engines off, and the battery master on or, cold and dark, off
// too (the window's start, as a pilot finds the aircraft at the gate).
enum class Parked { battery_on, cold_and_dark };
void start_parked(Host& host, KeyEvents& events, Calculator& calculator, Parked parked = Parked::battery_on);
// Reads the scenario `file` (its airports from the loaded world) and applies it; false with
// `error` naming the file and line when it cannot be used, nothing changed then.
bool load_scenario(Host& host, KeyEvents& events, Calculator& calculator, const std::filesystem::path& file,
                   std::string& error);
// One frame of the model.
void model_frame(Host& host, KeyEvents& events);
// The model's state in the variables (the model's rows) and the host's position.
void show_model(Host& host, const Controls& controls);

}  // namespace simhost
