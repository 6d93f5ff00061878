#include "ui/Vexa_SetFOVFromAnim.h"

#include "engine/core/GameObject.h"

void Vexa_SetFOVFromAnim::describeFields(eng::FieldList<Vexa_SetFOVFromAnim>& f) {
  f.add("targetCamera", &Vexa_SetFOVFromAnim::targetCamera);
}

void Vexa_SetFOVFromAnim::onEnabled() { animCamera.reset(gameObject().getComponent<eng::Camera>()); }

bool Vexa_SetFOVFromAnim::holdsTarget() const {
  const eng::GameObject& target = targetCamera->gameObject();
  return &target == &gameObject() || target.isDescendantOf(gameObject());
}

// Once the rig lets go of the camera, the camera's own controller owns its field of view again.
void Vexa_SetFOVFromAnim::onUpdate() {
  if (animCamera && targetCamera && holdsTarget()) targetCamera->fieldOfView = animCamera->fieldOfView;
}
