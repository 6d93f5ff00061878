/*
 * Sorts a scene's active root canvases, then descends through each one's objects, carrying the
 * frame, alpha and raycast flag down from parent to child.
 */
#include "engine/ui/UiTree.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace eng {

std::vector<Canvas*> UiTree::rootCanvasesInOrder(const Scene& scene) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : scene.findAllActive<Canvas>())
    if (c->isRootCanvas()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

void UiTree::walk(const Scene& scene, glm::vec2 screen, const Visitor& visit, const CanvasVisitor& onCanvas) {
  for (Canvas* canvas : rootCanvasesInOrder(scene)) {
    if (onCanvas) onCanvas(*canvas);
    UiFrame frame;
    float scale = 1.0f;
    // A canvas that cannot be placed has still been announced to onCanvas, so its draw list exists
    // but stays empty.
    if (canvas->placeOnScreen(screen, frame, scale)) walkObject(canvas->gameObject(), frame, *canvas, 1.0f, true, scale, visit);
  }
}

void UiTree::walkObject(GameObject& object, const UiFrame& frame, const Canvas& canvas, float alpha, bool blocks,
                        float scale, const Visitor& visit) {
  // alpha and blocks are by-value copies, so a group affects its object and those below, not
  // siblings: 0.5 inside 0.5 gives 0.25, and blocks cannot turn true again.
  for (auto* group : object.getComponents<CanvasGroup>())
    if (group->enabled()) {
      alpha *= group->alpha;
      blocks = blocks && group->blocksRaycasts;
    }
  visit(UiVisit{object, frame, canvas, alpha, blocks, scale});
  for (auto& child : object.children()) {
    if (!child->activeInHierarchy() || child->isDestroyed()) continue;
    UiFrame childFrame = UiLayout::placeChild(frame, RectTransform::placementOf(*child));
    walkObject(*child, childFrame, canvas, alpha, blocks, scale, visit);
  }
}

}  // namespace eng
