#include "engine/ui/CanvasGroup.h"

namespace eng {

void CanvasGroup::describeFields(FieldList<CanvasGroup>& f) {
  f.add("alpha", &CanvasGroup::alpha).add("interactable", &CanvasGroup::interactable).add("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

template <class Visit>
static void forEachGroupAbove(const GameObject& object, Visit visit) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (auto* group : o->getComponents<CanvasGroup>())
      if (group->enabled()) visit(*group);
}

float CanvasGroup::alphaAt(const GameObject& object) {
  float alpha = 1.0f;
  forEachGroupAbove(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
  return alpha;
}

bool CanvasGroup::interactableAt(const GameObject& object) {
  bool interactable = true;
  forEachGroupAbove(object, [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
  return interactable;
}

bool CanvasGroup::blocksRaycastsAt(const GameObject& object) {
  bool blocks = true;
  forEachGroupAbove(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
  return blocks;
}

}  // namespace eng
