#pragma once
// Walks every active UI element of a scene in drawing order: root canvases by ascending sort
// order (scene order among equals), each tree depth first, parents before children, earlier
// siblings before later ones. What is visited later is drawn on top, and is hit first.
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

#include <functional>
#include <vector>

namespace eng {

struct UiVisit {
  GameObject& object;
  const UiFrame& frame;
  const Canvas& canvas;
  float alpha;          // product of the canvas groups above and on the object
  bool blocksRaycasts;  // false below a canvas group that lets the pointer through
  float canvasScale;
};

class UiTree {
 public:
  using Visitor = std::function<void(const UiVisit&)>;
  // Called once per root canvas before its elements.
  using CanvasVisitor = std::function<void(const Canvas&)>;

  static std::vector<Canvas*> rootCanvasesInOrder(const Scene& scene);
  static void walk(const Scene& scene, glm::vec2 screenSize, const Visitor& visit, const CanvasVisitor& onCanvas = {});

 private:
  static void walkObject(GameObject& object, const UiFrame& frame, const Canvas& canvas, float alpha, bool blocks,
                         float scale, const Visitor& visit);
};

}  // namespace eng
