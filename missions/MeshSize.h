#pragma once
// A placeholder that names a mesh in the scene; no code reads it.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

class MeshSize : public eng::Component {
 public:
  eng::Ref<eng::MeshRenderer> meshFilter;

  static void describeFields(eng::FieldList<MeshSize>& f);
};
