#pragma once
// The input state of the current frame: keys by name, named virtual buttons, analogue axes and
// the pointer. The window feeds it from SDL events, scripts feed it directly; the frame loop
// clears the went-down/went-up flags at the start of every frame.
#include <glm/glm.hpp>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

class Input {
 public:
  // Key names are looked up by view: a name too long to keep inline ("Gamepad Left Shoulder")
  // would otherwise be copied to the heap on every test.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  using KeySet = std::unordered_set<std::string, NameHash, std::equal_to<>>;

  // Keys use SDL's names: "Escape", "Return", "Space", "Left", "A", "Left Shift", ...
  void setKey(std::string_view name, bool down);
  bool key(std::string_view name) const;      // held
  bool keyDown(std::string_view name) const;  // went down this frame
  bool keyUp(std::string_view name) const;    // went up this frame
  bool anyKeyWentDown() const { return !wentDown_.empty(); }  // lets a per-frame reader skip its lookups

  // Named virtual buttons, e.g. "Submit" (Return, gamepad south) and "Cancel" (Escape).
  void bindButton(std::string_view button, std::string_view keyName);
  bool button(std::string_view name) const;
  bool buttonDown(std::string_view name) const;
  bool buttonUp(std::string_view name) const;

  // Analogue axes in -1..1 (or 0..1 for triggers): "Steer", "Throttle", "Brake", "Handbrake", ...
  void setAxis(std::string_view name, float value);
  float axis(std::string_view name) const;

  // Pointer (mouse or first touch), in window pixels with the origin at the top left.
  struct Pointer {
    glm::vec2 position{0.0f};
    bool down = false;
    bool wentDown = false;
    bool wentUp = false;
    bool present = false;  // false until the pointer has been inside the window
  };
  const Pointer& pointer() const { return pointer_; }
  void setPointerPosition(glm::vec2 position);
  void setPointerButton(bool down);
  float scrollDelta() const { return scroll_; }
  void addScroll(float amount) { scroll_ += amount; }

  // Window size in pixels, for code that maps the pointer into UI space.
  glm::ivec2 screenSize() const { return screenSize_; }
  void setScreenSize(glm::ivec2 size) { screenSize_ = size; }

  bool pointerLocked = false;
  bool pointerVisible = true;

  // The whole state, for recording a player's input frame by frame.
  const KeySet& heldKeys() const { return held_; }
  const KeySet& keysWentDown() const { return wentDown_; }
  const KeySet& keysWentUp() const { return wentUp_; }
  const std::unordered_map<std::string, float>& axes() const { return axes_; }

  // Called once at the start of every frame, before new events arrive.
  void beginFrame();
  // Everything up, as after losing focus.
  void releaseAll();

 private:
  KeySet held_, wentDown_, wentUp_;
  std::unordered_multimap<std::string, std::string> buttonKeys_;
  std::unordered_map<std::string, float> axes_;
  Pointer pointer_;
  float scroll_ = 0;
  glm::ivec2 screenSize_{1920, 1080};
};

}  // namespace eng
