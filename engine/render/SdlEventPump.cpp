/*
 * Drains SDL's queue once per pump and translates each event into calls on Input. handle sorts
 * events by type, passing keys and window changes to helpers and the leftovers to
 * onUnhandledEvent. Pointer lock and visibility flow the other way: they are read from Input after
 * the events and applied to SDL.
 */
#include "engine/render/SdlEventPump.h"

#include "engine/input/Input.h"
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

namespace eng {

void SdlEventPump::pump(Input& input) {
  if (window_) input.setScreenSize(window_->drawableSize());
  SDL_Event event;
  while (SDL_PollEvent(&event)) handle(event, input);
  applyPointerMode(input);
}

void SdlEventPump::handle(const SDL_Event& event, Input& input) {
  float scale = pointerScale();
  switch (event.type) {
    case SDL_QUIT:
      quitRequested_ = true;
      if (onQuit) onQuit();
      return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(event, input);
      return;
    case SDL_MOUSEMOTION:
      input.setPointerPosition(glm::vec2(event.motion.x, event.motion.y) * scale);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // break rather than return: other buttons go on to onUnhandledEvent.
      if (event.button.button != SDL_BUTTON_LEFT) break;
      // Position before button, so that the press registers where the click happened and not at
      // the last motion.
      input.setPointerPosition(glm::vec2(event.button.x, event.button.y) * scale);
      input.setPointerButton(event.type == SDL_MOUSEBUTTONDOWN);
      return;
    case SDL_MOUSEWHEEL:
      input.addScroll(event.wheel.preciseY);
      return;
    case SDL_WINDOWEVENT:
      handleWindowEvent(event, input);
      return;
    default:
      break;
  }
  if (onUnhandledEvent) onUnhandledEvent(event);
}

void SdlEventPump::handleKey(const SDL_Event& event, Input& input) {
  bool down = event.type == SDL_KEYDOWN;
  if (down && event.key.repeat) return;  // held keys stay held; repeats are not new presses
  SDL_Keycode key = event.key.keysym.sym;
  bool altReturn = key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT);
  // The press that toggles fullscreen is not passed to input. Without a window these are ordinary
  // keys.
  if (down && window_ && (key == SDLK_F11 || altReturn)) {
    window_->toggleFullscreen();
    return;
  }
  const char* name = SDL_GetKeyName(key);
  // SDL returns an empty name for keys it has no name for; those are dropped.
  if (name && *name) input.setKey(name, down);
}

void SdlEventPump::handleWindowEvent(const SDL_Event& event, Input& input) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      input.setScreenSize(window_ ? window_->drawableSize() : glm::ivec2(event.window.data1, event.window.data2));
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys released while another window has focus never reach us; drop them now.
      input.releaseAll();
      break;
    default:
      break;
  }
}

// Calls SDL only on a change. The applied flags start as unlocked and visible, which is SDL's own
// starting state.
void SdlEventPump::applyPointerMode(const Input& input) {
  if (input.pointerLocked != appliedLock_) {
    SDL_SetRelativeMouseMode(input.pointerLocked ? SDL_TRUE : SDL_FALSE);
    appliedLock_ = input.pointerLocked;
  }
  if (input.pointerVisible != appliedVisible_) {
    SDL_ShowCursor(input.pointerVisible ? SDL_ENABLE : SDL_DISABLE);
    appliedVisible_ = input.pointerVisible;
  }
}

float SdlEventPump::pointerScale() const {
  // SDL reports the mouse in window units; the UI lays out in drawable pixels.
  if (!window_) return 1.0f;
  glm::ivec2 logical = window_->windowSize();
  // With a window 800 units wide and 1600 pixels drawable the scale is 2, so a mouse x of 100
  // becomes 200. A zero width would divide by zero and gives 1 instead.
  return logical.x > 0 ? float(window_->drawableSize().x) / float(logical.x) : 1.0f;
}

}  // namespace eng
