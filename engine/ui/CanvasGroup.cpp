#include "engine/ui/CanvasGroup.h"

namespace eng {

void CanvasGroup::describeFields(FieldList<CanvasGroup>& f) {
  f.add("alpha", &CanvasGroup::alpha).add("interactable", &CanvasGroup::interactable).add("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

// Every control asks this every frame: the components are looked at in place rather than
// gathered into a list per object on the way up.
template <class Visit>
static void forEachGroupAbove(const GameObject& object, Visit visit) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (const auto& component : o->components())
      if (!component->isDestroyed())
        if (auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group && group->enabled()) visit(*group);
}

bool CanvasGroup::interactableAt(const GameObject& object) {
  if (alive_ == 0) return true;
  bool interactable = true;
  forEachGroupAbove(object, [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
  return interactable;
}

}  // namespace eng
