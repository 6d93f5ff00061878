#include "race/RaceCountdown.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "race/Vexa_GameplayManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr int kGo = 0;
constexpr int kNothing = -1;
constexpr float kPopScale = 1.8f;  // a new step starts this much larger and settles to 1
constexpr float kFadeTime = 0.3f;  // the last part of each step fades out

std::string stepText(int step) { return step == kGo ? "GO!" : std::to_string(step); }
}  // namespace

void RaceCountdown::describeFields(eng::FieldList<RaceCountdown>& f) {
  f.add("label", &RaceCountdown::label)
      .add("shadow", &RaceCountdown::shadow)
      .add("audioSource", &RaceCountdown::audioSource)
      .add("beepClip", &RaceCountdown::beepClip)
      .add("goClip", &RaceCountdown::goClip)
      .add("numbers", &RaceCountdown::numbers)
      .add("goShownFor", &RaceCountdown::goShownFor)
      .add("popTime", &RaceCountdown::popTime);
}

int RaceCountdown::stepAt(float secondsToStart, int numbers, float goShownFor) {
  if (secondsToStart > float(numbers)) return kNothing;
  if (secondsToStart > 0.0f) return int(std::ceil(secondsToStart));
  return -secondsToStart < goShownFor ? kGo : kNothing;
}

void RaceCountdown::onEnabled() {
  if (!label) eng::log::errorf("RaceCountdown on \"{}\" has no label: the countdown is not shown", gameObject().path());
  step_ = kNothing;
  setShown(false);
}

void RaceCountdown::onUpdate() {
  const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  // A race booked before it started (a scene control) has nothing to count down to.
  int step = race && !race->raceFinished() ? stepAt(race->secondsToStart(), numbers, goShownFor) : kNothing;
  if (step != step_) enterStep(step);
  if (step_ != kNothing) animate(race->secondsToStart());
}

void RaceCountdown::enterStep(int step) {
  step_ = step;
  stepAge_ = 0;
  setShown(step != kNothing);
  if (step == kNothing) return;
  for (eng::Label* text : {label.get(), shadow.get()})
    if (text) text->setText(stepText(step));
  const auto& clip = step == kGo ? goClip : beepClip;
  if (audioSource && clip) audioSource->playOneShot(clip);
}

// Each step pops in large and settles within popTime, then fades over the end of its second
// (GO! over the end of its showing).
void RaceCountdown::animate(float secondsToStart) {
  stepAge_ += scene().engine().time().deltaTime();
  float settle = popTime > 0 ? std::clamp(stepAge_ / popTime, 0.0f, 1.0f) : 1.0f;
  float scale = 1.0f + (kPopScale - 1.0f) * (1.0f - settle) * (1.0f - settle);
  float left = step_ == kGo ? goShownFor + secondsToStart : secondsToStart - float(step_ - 1);
  float alpha = std::clamp(left / kFadeTime, 0.0f, 1.0f);
  for (eng::Label* text : {label.get(), shadow.get()}) {
    if (!text) continue;
    text->gameObject().setLocalScale(glm::vec3(scale, scale, 1.0f));
    text->setShownAlpha(alpha);
  }
}

void RaceCountdown::setShown(bool shown) {
  for (eng::Label* text : {label.get(), shadow.get()})
    if (text && text->gameObject().activeSelf() != shown) text->gameObject().setActive(shown);
}
