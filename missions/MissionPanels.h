#pragma once
// Showing and hiding the panels a mission component names. A panel left unset is a content
// error the scene check reports; at run time the step is skipped rather than crashing.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace missions {

inline void setActive(const eng::Ref<eng::GameObject>& object, bool active) {
  if (eng::GameObject* o = object.get()) o->setActive(active);
}

inline bool isTagged(const eng::GameObject& object, const char* tag) { return object.tag == tag; }

}  // namespace missions
