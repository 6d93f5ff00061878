#include "garage/Vexa_UIMobileDrag.h"

#include "engine/core/Engine.h"
#include "garage/Vexa_ShowroomCamera.h"

namespace {
// Also an inactive camera: the drag area may come to life before the camera does.
Vexa_ShowroomCamera* findCamera(eng::Scene& scene) {
  for (auto& root : scene.roots())
    if (auto* camera = root->getComponentInChildren<Vexa_ShowroomCamera>(true)) return camera;
  return nullptr;
}
}  // namespace

void Vexa_UIMobileDrag::onCreated() { showroomCamera.reset(findCamera(scene())); }

void Vexa_UIMobileDrag::onDrag(const eng::PointerEvent& event) {
  if (!showroomCamera) showroomCamera.reset(findCamera(scene()));
  if (showroomCamera) showroomCamera->OnDrag(event);
}
