/*
 * Reads the number out of the label on its object, sets the label to 0 and then walks the shown
 * figure to that number on unscaled time. GetNumber has to run before actNow is set, because
 * otherwise the goal is still 0 and the count ends on its first update. At the end the enclosing
 * slide panel is marked as ended and the component switches itself off.
 */
#include "ui/Vexa_CountAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "ui/NumberText.h"
#include "ui/Vexa_ButtonSlideAnimation.h"

#include <cmath>

namespace {
constexpr float kReachedWithin = 0.05f;
}

void Vexa_CountAnimation::describeFields(eng::FieldList<Vexa_CountAnimation>& f) {
  f.add("actNow", &Vexa_CountAnimation::actNow);
}

void Vexa_CountAnimation::onCreated() {
  text.reset(gameObject().getComponent<eng::Label>());
  if (text) originalText = text->text;
}

void Vexa_CountAnimation::onMessage(std::string_view name) {
  if (name == "GetNumber") GetNumber();
}

void Vexa_CountAnimation::GetNumber() {
  if (!text) return;
  std::optional<double> number = drift::parseNumber(text->text);
  if (!number) {
    eng::log::errorf("Vexa_CountAnimation on \"{}\": the label reads \"{}\", which is no number to count to",
                     gameObject().path(), text->text);
    // Goal and label both stay as they were.
    return;
  }
  originalValue = static_cast<float>(*number);
  text->setText("0");
}

void Vexa_CountAnimation::Count() { actNow = true; }

void Vexa_CountAnimation::onUpdate() {
  if (!actNow || endedAnimation || !text) return;
  float step = kUnitsPerSecond * scene().engine().time().unscaledDeltaTime();
  float remaining = originalValue - targetValue;
  // Lands exactly on the goal once a step or less is left: with steps of 16.7, a goal of 40 goes
  // 16.7, 33.4, 40.
  targetValue = std::abs(remaining) <= step ? originalValue : targetValue + std::copysign(step, remaining);
  text->setText(drift::formatF0(targetValue));
  // Signed: a goal below the figure shown counts as reached at once.
  if (originalValue - targetValue <= kReachedWithin) finishCount();
}

void Vexa_CountAnimation::finishCount() {
  text->setText(drift::formatF0(originalValue));
  // The panel waits for its counter before it counts as arrived; panels chained after it go on now.
  if (auto* panel = gameObject().getComponentInParent<Vexa_ButtonSlideAnimation>()) panel->endedAnimation = true;
  endedAnimation = true;
  setEnabled(false);
}
