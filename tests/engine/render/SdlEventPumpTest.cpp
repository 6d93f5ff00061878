// SDL events reach the engine's input as a player's actions would.
#include "engine/input/Input.h"
#include "engine/render/SdlEventPump.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event mouseButton(int x, int y, bool down, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// Separates the press, true only in the frame it happens, from the held state, which lasts until
// the key-up event.
TEST(SdlEventPumpTest, KeysArriveByNameAndRepeatsAreNotNewPresses) {
  eng::Input input;
  eng::SdlEventPump pump(nullptr);
  pump.handle(keyEvent(SDLK_ESCAPE, true), input);
  pump.handle(keyEvent(SDLK_LEFT, true), input);
  EXPECT_TRUE(input.keyDown("Escape"));
  EXPECT_TRUE(input.key("Left"));
  // Starts a new frame so that the first press of Left is no longer reported. Without it keyDown
  // would still be true and the repeat check could not tell the two apart.
  input.beginFrame();
  pump.handle(keyEvent(SDLK_LEFT, true, true), input);
  EXPECT_FALSE(input.keyDown("Left")) << "a key repeat counted as a new press";
  EXPECT_TRUE(input.key("Left"));
  pump.handle(keyEvent(SDLK_LEFT, false), input);
  EXPECT_TRUE(input.keyUp("Left"));
  EXPECT_FALSE(input.key("Left"));
}

TEST(SdlEventPumpTest, LeftButtonMovesAndPressesThePointer) {
  eng::Input input;
  eng::SdlEventPump pump(nullptr);
  // The right button goes first, while nothing is pressed, so any pointer press seen here could
  // only have come from it.
  pump.handle(mouseButton(30, 40, true, SDL_BUTTON_RIGHT), input);
  EXPECT_FALSE(input.pointer().down);
  pump.handle(mouseButton(30, 40, true), input);
  EXPECT_TRUE(input.pointer().wentDown);
  EXPECT_EQ(input.pointer().position, glm::vec2(30, 40));
  // The motion arrives while the left button is held, and the position has to follow it before the
  // release.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 50;
  motion.motion.y = 45;
  pump.handle(motion, input);
  EXPECT_EQ(input.pointer().position, glm::vec2(50, 45));
  pump.handle(mouseButton(50, 45, false), input);
  EXPECT_TRUE(input.pointer().wentUp);
}

TEST(SdlEventPumpTest, FocusLossReleasesQuitIsReportedOthersGoToTheHook) {
  eng::Input input;
  eng::SdlEventPump pump(nullptr);
  int quits = 0;
  std::vector<Uint32> unhandled;
  pump.onQuit = [&] { ++quits; };
  pump.onUnhandledEvent = [&](const SDL_Event& e) { unhandled.push_back(e.type); };

  // Space is held first so that losing focus has something to release; no key-up event is ever
  // sent for it.
  pump.handle(keyEvent(SDLK_SPACE, true), input);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  pump.handle(focus, input);
  EXPECT_FALSE(input.key("Space"));

  SDL_Event gamepad{};
  gamepad.type = SDL_CONTROLLERBUTTONDOWN;
  pump.handle(gamepad, input);
  // Comparing the whole list also proves that the key and focus events before it did not reach the
  // hook.
  EXPECT_EQ(unhandled, std::vector<Uint32>{SDL_CONTROLLERBUTTONDOWN});

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  pump.handle(quit, input);
  // Quitting is reported in two ways, a flag that can be polled and a callback, and the callback
  // must run exactly once.
  EXPECT_TRUE(pump.quitRequested());
  EXPECT_EQ(quits, 1);
}

}  // namespace
