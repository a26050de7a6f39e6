// The real backend's game controller through SDL: a virtual gamepad that SDL makes in the test
// (no device needed) is found and read, its sticks, triggers and buttons as the pilot's
// controls take them, and nothing is read once it is unplugged.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/win/system.h"

namespace platform::win {
namespace {

TEST(SdlGameController, AVirtualGamepadIsFoundAndReadAndGoneOnceUnplugged) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no game controllers here: " << SDL_GetError();
  const auto system = make_sdl_system("game-controller-test");
  EXPECT_FALSE(system->game_controller()) << "none plugged in";
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  if (index < 0) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    GTEST_SKIP() << "SDL makes no virtual joystick here: " << SDL_GetError();
  }
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  // Plugged in and found at rest (SDL takes a controller's first reading as its rest), then moved.
  const auto at_rest = system->game_controller();
  ASSERT_TRUE(at_rest) << "the virtual gamepad found";
  EXPECT_EQ(at_rest->buttons, 0u);
  EXPECT_NEAR(at_rest->left_y, 0, 0.01);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 16384);   // pulled half back
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, -32768);  // full left
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
  SDL_JoystickUpdate();
  const auto read = system->game_controller();
  ASSERT_TRUE(read);
  EXPECT_NEAR(read->left_y, 0.5, 0.01);
  EXPECT_NEAR(read->left_x, 0, 0.01);
  EXPECT_NEAR(read->right_x, -1, 0.01);
  EXPECT_NEAR(read->right_trigger, 1, 0.01);
  EXPECT_NEAR(read->left_trigger, 0, 0.01);
  EXPECT_EQ(read->buttons, 1u << controller_button::b);

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  EXPECT_FALSE(system->game_controller()) << "unplugged";
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
}  // namespace platform::win
