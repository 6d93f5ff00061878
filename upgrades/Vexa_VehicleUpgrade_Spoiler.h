#pragma once
// One of a car's spoilers, shown or hidden by the spoiler manager. With a paint slot
// (`index` 0 or more) it shows the chosen body colour itself, undarkened, and stores it
// under the same key as the body; with `index` −1 it keeps its own finish and never paints
// or stores anything.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"

#include <glm/vec4.hpp>

#include <string>

class Vexa_VehicleUpgrade_Spoiler : public eng::Component {
 public:
  eng::Ref<eng::MeshRenderer> bodyRenderer;           // the spoiler's renderer; optional
  int index = -1;                                     // painted material slot, −1 never painted
  glm::vec4 color{0.5f, 0.5f, 0.5f, 1.0f};            // read from the store when last enabled

  static void describeFields(eng::FieldList<Vexa_VehicleUpgrade_Spoiler>& f);

  bool paintable() const { return index != -1; }
  void UpdatePaint(const glm::vec4& newColor);
  std::string key() const;

  void onCreated() override;
  void onEnabled() override;

 private:
  void show(const glm::vec4& chosen);
  bool warnedSlot_ = false;
};
