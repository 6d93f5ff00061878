#pragma once
// Lets an animated rig zoom the real camera: while the real camera is held inside the rig, it
// takes the field of view animated on the rig's own camera.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

class Vexa_SetFOVFromAnim : public eng::Component {
 public:
  eng::Ref<eng::Camera> animCamera;
  eng::Ref<eng::Camera> targetCamera;

  static void describeFields(eng::FieldList<Vexa_SetFOVFromAnim>& f);

  void onEnabled() override;
  void onUpdate() override;

 private:
  bool holdsTarget() const;
};
