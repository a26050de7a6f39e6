#pragma once
// Menus, settings page, exit dialog, tutorials, the route map window: the values this subsystem keeps for the whole program.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "fmc/core/kit/page_state.h"
#include "fmc/extras/ds_engine.h"
#include "fmc/extras/map_form_state.h"
#include "fmc/extras/tutorial_step.h"
#include "runtime/fixed_text.h"

namespace lunavex {

struct ExtrasState {
  bool tutorial_running = false;       // the highlight shows and clicked keys are reported
  bool tutorial_text_request = false;  // the current step puts a text into the scratchpad
  std::int16_t tutorial_step = 0;
  std::int16_t tutorial_step_count = 0;
  TutorialStepTable tutorial_steps{};  // the last tutorial's steps, kept until the next start
  std::array<std::int32_t, 4> tutorial_key_rect{};  // the key the step points at: x1, y1, x2, y2, design units

  bool settings_changed = false;       // the SETTINGS page holds unsaved changes
  PageId settings_return_page = page::kIdent;   // where EXEC on SETTINGS goes back to
  std::int16_t lock_fmc_position = 0;  // LOCK FMC POSITION: not 0 keeps a drag from moving the CDU

  float form_scale_factor = 1.0f;  // 96 / the desktop's pixels per inch, as the forms were last scaled

  std::unique_ptr<DS_Engine> ds_engine;  // the sound player, made by init_directx

  MapFormState map_form;  // the route map window
};

}  // namespace lunavex
