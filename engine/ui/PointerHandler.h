#pragma once
// What a component implements to hear the pointer over its UI element. The event system finds,
// for each kind of event, the nearest object (from the one under the pointer up through its
// parents) with an enabled component that handles that kind, so a button receives the clicks
// on its own label. Enter and exit go to every object the pointer moves into or out of.
#include <glm/glm.hpp>

namespace eng {

// Positions are in UI space: screen pixels, origin bottom left, y up.
struct PointerEvent {
  glm::vec2 position{0.0f};
  glm::vec2 pressPosition{0.0f};
  glm::vec2 delta{0.0f};  // for drag: movement since the previous drag event
  bool dragging = false;
};

enum PointerEventKind : unsigned {
  kPointerEnter = 1u << 0,
  kPointerExit = 1u << 1,
  kPointerDown = 1u << 2,
  kPointerUp = 1u << 3,
  kPointerClick = 1u << 4,
  kBeginDrag = 1u << 5,
  kDrag = 1u << 6,
  kEndDrag = 1u << 7,
  kSelect = 1u << 8,  // becoming the selected control (pressed) and losing it
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  // The PointerEventKind bits this handler answers to.
  virtual unsigned handledPointerEvents() const = 0;

  virtual void onPointerEnter(const PointerEvent&) {}
  virtual void onPointerExit(const PointerEvent&) {}
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}
  virtual void onBeginDrag(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onEndDrag(const PointerEvent&) {}
  virtual void onSelect() {}
  virtual void onDeselect() {}
};

}  // namespace eng
