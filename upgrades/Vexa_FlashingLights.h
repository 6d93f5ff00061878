#pragma once
// Makes a siren's lamps flash: the objects of `steps` take turns being shown, each for
// `stepSeconds` of game time, in a loop (step i shows every object of its group, hides the
// rest). A light bar alternates a red and a blue group; a beacon turns with an Animator
// instead. It stands still while the game is paused, as every game timer does.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <vector>

class Vexa_FlashingLights : public eng::Component {
 public:
  struct Step {
    std::vector<eng::Ref<eng::GameObject>> show;
    static void describeFields(eng::FieldList<Step>& f);
  };
  std::vector<Step> steps;
  float stepSeconds = 0.25f;

  static void describeFields(eng::FieldList<Vexa_FlashingLights>& f);

  int currentStep() const { return current_; }

  void onEnabled() override;
  void onUpdate() override;

 private:
  void showStep(int step);
  float clock_ = 0;
  int current_ = -1;
};
