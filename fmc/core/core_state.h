#pragma once
// The FMC core: start-up, configuration, link, update cycle, screen, pages, input and windows.
// Each area keeps its values in its own struct, declared in its own header beside this one.

#include "fmc/core/overlays/chart_state.h"
#include "fmc/core/kit/config_state.h"
#include "fmc/core/shell/cycle_state.h"
#include "fmc/core/overlays/help_state.h"
#include "fmc/core/shell/key_state.h"
#include "fmc/core/kit/link_state.h"
#include "fmc/core/shell/mouse_input_state.h"
#include "fmc/core/overlays/overlay_state.h"
#include "fmc/core/kit/page_state.h"
#include "fmc/core/kit/shell_calls.h"
#include "fmc/core/kit/screen_state.h"
#include "fmc/core/kit/sim_actions_state.h"
#include "fmc/core/shell/startup_state.h"
#include "fmc/core/shell/window_placement_state.h"

namespace lunavex {

struct CoreState {
  ConfigState config;  // the settings of Lunavex.cfg and the values named after its keys
  LinkState link;      // shared blocks, their images and the change queue
  PageState pages;     // page shown, scratchpad, pending modifications
  KeyState keys;       // CDU key actions: space rule, repeat, brightness, hold timers
  SimActionsState sim_actions;  // gate jump and pause at top of descent
  ScreenState screen;  // the CDU picture: layout, fonts, display list, surfaces
  StartupState startup;  // windows, simulator folder and version, the program's run
  CycleState cycle;      // the update cycle and the watchdog
  WindowPlacementState placement;  // the CDU in its own window or docked in the pop-up window
  TerminalChartState chart;  // the terminal procedure chart view
  HelpState help;            // the help texts over the screen
  OverlayState overlays;     // menu, tutorial and question panels inside the CDU picture
  InputState input;          // mouse and keyboard on the CDU: drag, pointer, PC keys held
  ShellCalls shell;          // the shell's entry points and page list, for the layers below it
};

}  // namespace lunavex
