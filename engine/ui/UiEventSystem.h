#pragma once
// Routes the pointer (mouse or first touch alike) to the UI: enter and exit as it moves over
// elements, down, up and click, and drags with their movement since the previous drag event.
// Only the topmost raycast target under the pointer is hit; what lies beneath gets nothing.
//
// Press and release are found by comparing the pointer with the previous call, not from the
// input's went-down flags, so a script can press and release within one frame.
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerHandler.h"

#include <vector>

namespace eng {

class Graphic;

class UiEventSystem {
 public:
  // Pointer travel before a press turns into a drag, in pixels.
  float dragThreshold = 5.0f;

  // One step: the pointer as it is now (window pixels, origin top left).
  void process(const Scene& scene, const Input::Pointer& pointer, glm::vec2 screenSize);

  // The object of the topmost raycast target at a UI-space point, or null.
  static GameObject* raycast(const Scene& scene, glm::vec2 uiPoint, glm::vec2 screenSize);
  // The nearest object from this one up with an enabled handler of that kind.
  static GameObject* handlerObject(GameObject* from, unsigned kind);

  GameObject* hovered() const { return hoverChain_.empty() ? nullptr : hoverChain_.front().get(); }
  GameObject* selected() const { return selected_.get(); }
  bool dragging() const { return dragging_; }
  // Forgets everything (the scene is being replaced).
  void reset();

 private:
  void updateHover(GameObject* hit, const PointerEvent& e);
  void press(GameObject* hit, const PointerEvent& e);
  void release(GameObject* hit, const PointerEvent& e);
  void moveWhilePressed(const PointerEvent& e);
  void select(GameObject* object);

  std::vector<Ref<GameObject>> hoverChain_;  // hit object first, then its parents
  Ref<GameObject> pressTarget_, clickTarget_, dragTarget_, selected_;
  glm::vec2 pressPosition_{0.0f}, lastDragPosition_{0.0f};
  bool wasDown_ = false;
  bool dragging_ = false;
};

}  // namespace eng
