/*
 * Copies the main camera's rotation every frame; without a main camera the label keeps its own.
 */
#include "ui/Vexa_TextToCameraRotation.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void Vexa_TextToCameraRotation::onUpdate() {
  if (eng::Camera* camera = eng::Camera::main()) gameObject().setRotation(camera->gameObject().rotation());
}
