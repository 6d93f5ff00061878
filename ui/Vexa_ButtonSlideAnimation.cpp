/*
 * Slides a panel in a straight line from a start point on one side to the position it had when
 * created. onCreated stores that resting position, moveToStart displaces the panel, and actNow
 * lets onUpdate move it a step each frame until arrive is called. endedAnimation closes the slide
 * and also links panels into a sequence, since another panel can name this one in playWhenThisEnds
 * and hold still until the flag is set.
 */
#include "ui/Vexa_ButtonSlideAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "options/Vexa_CreateAudioSource.h"
#include "profile/Vexa_Settings.h"
#include "ui/Vexa_CountAnimation.h"

#include <array>

std::span<const char* const> enumNames(Vexa_ButtonSlideAnimation::SlideFrom) {
  static constexpr std::array<const char*, 4> names{"Left", "Right", "Top", "Buttom"};
  return names;
}

void Vexa_ButtonSlideAnimation::describeFields(eng::FieldList<Vexa_ButtonSlideAnimation>& f) {
  f.add("slideFrom", &Vexa_ButtonSlideAnimation::slideFrom)
      .addCustom("speed",
                 [](Vexa_ButtonSlideAnimation& slide, const eng::json& j, const eng::FieldContext& ctx) {
                   eng::readField(j, slide.speed, ctx);
                   // A panel at no speed would never arrive, and one going backwards never stop.
                   if (!(slide.speed > 0)) ctx.fail("the sliding speed must be above 0");
                 })
      .add("actWhenEnabled", &Vexa_ButtonSlideAnimation::actWhenEnabled)
      .add("playSound", &Vexa_ButtonSlideAnimation::playSound)
      .add("actNow", &Vexa_ButtonSlideAnimation::actNow)
      .add("endedAnimation", &Vexa_ButtonSlideAnimation::endedAnimation)
      .add("playWhenThisEnds", &Vexa_ButtonSlideAnimation::playWhenThisEnds);
}

// Only raises the flag; the movement itself begins in onUpdate, after the panel it waits for has
// ended.
void Vexa_ButtonSlideAnimation::Animate() { actNow = true; }

void Vexa_ButtonSlideAnimation::onMessage(std::string_view name) {
  if (name == "Animate") Animate();
}

// Replaces just the axis of travel: a panel resting at (40, 120) that comes from the left starts
// at (-kStartX, 120).
glm::vec2 Vexa_ButtonSlideAnimation::startPosition() const {
  switch (slideFrom) {
    case SlideFrom::Left: return {-kStartX, originalPosition.y};
    case SlideFrom::Right: return {kStartX, originalPosition.y};
    case SlideFrom::Top: return {originalPosition.x, kStartY};
    case SlideFrom::Buttom: return {originalPosition.x, -kStartY};
  }
  return originalPosition;
}

void Vexa_ButtonSlideAnimation::onCreated() {
  getRect.reset(gameObject().getComponent<eng::RectTransform>());
  if (!getRect) {
    eng::log::errorf("Vexa_ButtonSlideAnimation on \"{}\": the object has no RectTransform to slide", gameObject().path());
    return;
  }
  // Must be read before moveToStart overwrites the position, because it is both the target of the
  // slide and the base of the start point.
  originalPosition = getRect->anchoredPosition;
}

void Vexa_ButtonSlideAnimation::onStart() { moveToStart(); }

void Vexa_ButtonSlideAnimation::onEnabled() {
  if (!actWhenEnabled) return;
  moveToStart();
  actNow = true;
  // Cleared so that the slide plays again each time the panel is enabled.
  endedAnimation = false;
}

void Vexa_ButtonSlideAnimation::moveToStart() {
  if (getRect) getRect->anchoredPosition = startPosition();
}

bool Vexa_ButtonSlideAnimation::waitingForPrevious() const {
  return playWhenThisEnds && !playWhenThisEnds->endedAnimation;
}

void Vexa_ButtonSlideAnimation::onUpdate() {
  if (!actNow || endedAnimation || !getRect) return;
  if (waitingForPrevious()) return;
  keepSlidingSoundAlive();
  // Unscaled time keeps the panel moving at its normal speed while the game's time is slowed or
  // stopped.
  stepTowardRest(scene().engine().time().unscaledDeltaTime());
  if (glm::distance(getRect->anchoredPosition, originalPosition) < kArrivedWithin) arrive();
}

// The sound is started again whenever the last one has played out, also once the panel has
// arrived and waits for its counter; with playSound set such a sound is stopped at once.
void Vexa_ButtonSlideAnimation::keepSlidingSoundAlive() {
  if (slidingAudioSource) return;
  const Vexa_Settings* settings = Vexa_Settings::Instance();
  eng::Camera* camera = eng::Camera::main();
  if (!settings || !settings->labelSlideAudioClip || !camera) {
    // This is reached every frame of a slide, so the flag limits the message to one per component.
    if (!warnedNoSound_)
      eng::log::errorf("Vexa_ButtonSlideAnimation on \"{}\": no sliding sound ({})", gameObject().path(),
                       camera ? "the settings asset has no labelSlideAudioClip" : "the scene has no main camera");
    warnedNoSound_ = true;
    return;
  }
  const auto& clip = settings->labelSlideAudioClip;
  slidingAudioSource.reset(Vexa_CreateAudioSource::NewAudioSource(&camera->gameObject(), clip->name(), 0.0f, 0.0f, 1.0f,
                                                                  clip, false, true, true));
}

void Vexa_ButtonSlideAnimation::stepTowardRest(float realSeconds) {
  glm::vec2 position = getRect->anchoredPosition;
  glm::vec2 toRest = originalPosition - position;
  float remaining = glm::length(toRest);
  float step = speed * realSeconds;
  // The last step lands exactly on the resting position: at speed 1000 and 0.05 s the step is 50,
  // so with 30 left the panel goes straight there. This branch also covers a remaining distance of
  // 0, which would otherwise be divided by.
  getRect->anchoredPosition = remaining <= step ? originalPosition : position + toRest / remaining * step;
}

void Vexa_ButtonSlideAnimation::arrive() {
  if (slidingAudioSource && slidingAudioSource->isPlaying() && playSound) slidingAudioSource->stop();
  getRect->anchoredPosition = originalPosition;
  if (auto* counter = gameObject().getComponentInChildren<Vexa_CountAnimation>()) {
    // The counter marks this panel ended when its count is done.
    if (!counter->actNow) counter->actNow = true;
    // endedAnimation stays false here, so onUpdate keeps coming back and panels waiting for this
    // one wait for the count as well.
    return;
  }
  endedAnimation = true;
  // A panel started on request switches itself off after arriving, which ends its updates.
  if (!actWhenEnabled) setEnabled(false);
}
