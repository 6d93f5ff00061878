#pragma once
// Brings a label's changing number to life: when its text changes it can play the label's
// animation, tint it (red when the number went down, or a chosen colour) and shake it for a
// moment; while the text stays put the tint fades back to the label's own colour.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>

namespace eng {
class AnimationPlayer;
class Label;
}  // namespace eng

class Vexa_AnimateTextOnChange : public eng::Component {
 public:
  eng::Ref<eng::Label> text;
  eng::Ref<eng::AnimationPlayer> anim;  // may be absent: then no animation and no fade-back
  bool changeColorOnChange = false;
  bool changeColorToRedOnLowerValue = false;  // wins over changeColorOnChange
  bool permanent = false;                     // never fade the tint back
  bool shake = false;
  bool shakeOnEnable = false;
  bool shakeOnColorChange = false;
  float damageTime = 0.1f;  // seconds of one shake
  float shakeRange = 20.0f;  // full width of the random offset on each axis
  glm::vec4 color{1.0f};
  glm::vec4 defColor{1.0f};
  std::string oldText;
  glm::vec4 oldColor{1.0f};
  glm::vec3 orgPosition{0.0f};
  glm::quat orgRotation{1.0f, 0.0f, 0.0f, 0.0f};

  static void describeFields(eng::FieldList<Vexa_AnimateTextOnChange>& f);

  void Shake();

  void onCreated() override;
  void onStart() override;
  void onUpdate() override;

 private:
  void reactToNewText();
  void tintRedIfLower();
  void fadeTowardDefault(float dt);
  eng::Routine shakeOnce();
};
