#include "ui/Vexa_AnimateTextOnChange.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/core/Engine.h"
#include "engine/ui/Label.h"
#include "ui/NumberText.h"

#include <algorithm>

namespace {
// Other code still sets up label colours in the first second of the game; changes then are
// not the player's figures moving.
constexpr double kSettleTime = 1.0;
constexpr float kFadeRate = 10.0f;   // about a tenth of a second's time constant
constexpr float kShakeFollow = 50.0f;
// Compared with a squared distance, so it stands for a colour difference of about 0.00001.
constexpr float kColourChangeEpsilon = 9.99999944e-11f;
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

float squaredDistance(const glm::vec4& a, const glm::vec4& b) {
  glm::vec4 d = a - b;
  return glm::dot(d, d);
}
}  // namespace

void Vexa_AnimateTextOnChange::describeFields(eng::FieldList<Vexa_AnimateTextOnChange>& f) {
  using A = Vexa_AnimateTextOnChange;
  f.add("changeColorOnChange", &A::changeColorOnChange)
      .add("changeColorToRedOnLowerValue", &A::changeColorToRedOnLowerValue)
      .add("permanent", &A::permanent)
      .add("shake", &A::shake)
      .add("shakeOnEnable", &A::shakeOnEnable)
      .add("shakeOnColorChange", &A::shakeOnColorChange)
      .add("damageTime", &A::damageTime)
      .add("shakeRange", &A::shakeRange)
      .add("color", &A::color);
}

void Vexa_AnimateTextOnChange::onCreated() {
  text.reset(gameObject().getComponent<eng::Label>());
  anim.reset(gameObject().getComponent<eng::AnimationPlayer>());
  if (!text) return;
  defColor = oldColor = text->color;
  oldText = text->text;
}

void Vexa_AnimateTextOnChange::onStart() {
  orgPosition = gameObject().localPosition();
  orgRotation = gameObject().localRotation();
  if (shakeOnEnable) Shake();
}

void Vexa_AnimateTextOnChange::onUpdate() {
  eng::Label* label = text.get();
  if (!label) return;
  eng::Time& time = scene().engine().time();
  // The text is compared once and copied only when it changed: it stays the same nearly every
  // frame, and nothing below writes it (they tint, animate and shake the label).
  bool newText = true;
  if (time.time() < kSettleTime) {
    defColor = label->color;
  } else {
    newText = label->text != oldText;
    if (newText)
      reactToNewText();
    else if (anim && !anim->isPlaying() && !permanent)
      fadeTowardDefault(time.deltaTime());
    if (shakeOnColorChange && squaredDistance(label->color, oldColor) >= kColourChangeEpsilon) Shake();
  }
  if (newText) oldText = label->text;
  oldColor = label->color;
}

void Vexa_AnimateTextOnChange::reactToNewText() {
  if (anim && !anim->isPlaying()) anim->Play();
  if (changeColorToRedOnLowerValue)
    tintRedIfLower();
  else if (changeColorOnChange)
    text->color = color;
  if (shake) Shake();
}

void Vexa_AnimateTextOnChange::tintRedIfLower() {
  // Text that does not parse counts as 0: going from "12" to an empty text tints red, going from
  // an empty text to "12" does not.
  double now = drift::parseNumber(text->text).value_or(0.0);
  double before = drift::parseNumber(oldText).value_or(0.0);
  if (now < before) text->color = kRed;
}

void Vexa_AnimateTextOnChange::fadeTowardDefault(float dt) {
  // At 0.02 s a frame this covers a fifth of the remaining difference; the clamp keeps a long
  // frame from overshooting.
  text->color = glm::mix(text->color, defColor, std::clamp(dt * kFadeRate, 0.0f, 1.0f));
}

void Vexa_AnimateTextOnChange::Shake() { startRoutine(shakeOnce()); }

// Shakes overlap when started close together; the first to end puts the label back at rest
// while the others go on to their own end.
eng::Routine Vexa_AnimateTextOnChange::shakeOnce() {
  eng::Engine& engine = scene().engine();
  float elapsed = 0;
  while (elapsed < damageTime) {
    float dt = engine.time().deltaTime();
    elapsed += dt;
    glm::vec3 draw;
    draw.x = engine.random().value();
    draw.y = engine.random().value();
    draw.z = engine.random().value();
    glm::vec3 target = orgPosition + (draw * shakeRange - shakeRange * 0.5f);
    gameObject().setLocalPosition(glm::mix(gameObject().localPosition(), target, std::clamp(dt * kShakeFollow, 0.0f, 1.0f)));
    co_await eng::WaitFrame{};
  }
  gameObject().setLocalPosition(orgPosition);
  gameObject().setLocalRotation(orgRotation);
}
