#pragma once
// Turns SDL's event queue into the engine's input state: keys by SDL key name, the pointer
// (mouse, and touch through SDL's mouse emulation) in drawable pixels, scrolling, window size,
// focus loss and the request to quit. Events it does not consume (gamepads, ...) go to
// onUnhandledEvent so that other areas can read them without a second pump.
#include <functional>

union SDL_Event;

namespace eng {

class Input;
class Window;

class SdlEventPump {
 public:
  // window may be null (no pointer scaling, no fullscreen toggle).
  explicit SdlEventPump(Window* window) : window_(window) {}

  // Drains the queue into input. Call once per frame, before Engine::runFrame (which clears
  // the went-down and went-up flags at its end).
  void pump(Input& input);

  bool quitRequested() const { return quitRequested_; }
  std::function<void()> onQuit;
  std::function<void(const SDL_Event&)> onUnhandledEvent;

  // Feeds one event (the tests drive the pump with synthetic events this way).
  void handle(const SDL_Event& event, Input& input);

 private:
  void handleKey(const SDL_Event& event, Input& input);
  void handleWindowEvent(const SDL_Event& event, Input& input);
  void applyPointerMode(const Input& input);
  float pointerScale() const;

  Window* window_;
  bool quitRequested_ = false;
  bool appliedLock_ = false;
  bool appliedVisible_ = true;
};

}  // namespace eng
