#pragma once
// The 3-2-1-GO over the last seconds of a race's intro: each number drops onto the screen
// with a beep as its second begins, and GO! comes with the higher tone when the car is handed
// to the player, then fades. A race that skips its intro still gets its GO!. Reads the time
// to the start from the scene's race manager, so it needs no timer of its own.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <memory>

namespace eng {
class AudioClip;
class AudioSource;
class Label;
}  // namespace eng

class RaceCountdown : public eng::Component {
 public:
  eng::Ref<eng::Label> label;
  eng::Ref<eng::Label> shadow;             // optional: the same text drawn behind, offset
  eng::Ref<eng::AudioSource> audioSource;  // 2D; plays the beeps as one-shots
  std::shared_ptr<eng::AudioClip> beepClip;
  std::shared_ptr<eng::AudioClip> goClip;
  int numbers = 3;         // counts down from this many seconds before the start
  float goShownFor = 1.0f; // seconds GO! stays after the start
  float popTime = 0.3f;    // seconds a new step takes to shrink from its pop size into place

  static void describeFields(eng::FieldList<RaceCountdown>& f);

  // What shows this many seconds before the start (negative: after it): "3", "2", "1",
  // "GO!" or nothing.
  static int stepAt(float secondsToStart, int numbers, float goShownFor);  // numbers, 0 for GO, -1 for none

  void onEnabled() override;
  void onUpdate() override;

 private:
  void enterStep(int step);
  void animate(float secondsToStart);
  void setShown(bool shown);

  int step_ = -1;
  float stepAge_ = 0;  // seconds since the step began
};
