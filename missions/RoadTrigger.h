#pragma once
// One gate of a lap course. Gates hand over to each other: passing one hides it and shows the
// next (otherTrigger), so the car must take them in order. Each gate counts its own passes;
// the gate whose count has reached the lap total finishes the level: the finish panel shows,
// the car is released, and (when asked) the level is unlocked and then coins are paid.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace eng {
class Label;
}

class RoadTrigger : public eng::Component {
 public:
  eng::Ref<eng::GameObject> otherTrigger;
  bool TriggerOwner = false;  // not read; kept so scenes may mark the gate that owns the text
  bool CircleCountMod = false;  // this gate writes the lap text
  int CircleCounter = 0;        // laps counted, from the scene value
  eng::Ref<eng::Label> CircleCountText;
  int CircleCounterAll = 0;  // lap total
  eng::Ref<eng::GameObject> FinishPanel;
  eng::Ref<eng::GameObject> HUD;
  eng::Ref<eng::GameObject> Finish;
  bool MoneyRewardMod = false;
  int MoneyReward = 0;  // coins paid at the finish
  bool UnlockLevelMod = false;

  static void describeFields(eng::FieldList<RoadTrigger>& f);

  void onStart() override;
  void onTriggerEnter(eng::Collider& other) override;

  // Writes "counter/total" into the lap text, when this gate shows it.
  void CircleCount();
  void UnLockLevel();

 private:
  void finishLaps();
};
