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

bool CanvasGroup::interactableAt(const GameObject& object) {
  bool interactable = true;
  forEachGroupAbove(object, [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
  return interactable;
}

}  // namespace eng
