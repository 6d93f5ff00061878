#pragma once
// Slides a UI element in from off-screen to where the layout put it, with a sliding sound, on
// real time so that it still moves while the game is paused. A panel may wait for another
// one to finish first, and hands over to a counter inside it on arrival: the counter marks the
// panel ended when its count is done, which is what the next panel in a chain waits for.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <span>
#include <string_view>

class Vexa_ButtonSlideAnimation : public eng::Component {
 public:
  enum class SlideFrom { Left, Right, Top, Buttom };
  friend std::span<const char* const> enumNames(SlideFrom);

  // Start places are absolute anchored positions, far enough out to be off a 1920x1080 canvas.
  static constexpr float kStartX = 2000.0f;
  static constexpr float kStartY = 500.0f;
  static constexpr float kArrivedWithin = 0.05f;

  SlideFrom slideFrom = SlideFrom::Left;
  float speed = 5000.0f;  // anchored-position units per second of real time
  bool actWhenEnabled = false;
  bool playSound = true;  // stop the sliding sound on arrival
  eng::Ref<eng::RectTransform> getRect;
  glm::vec2 originalPosition{0.0f};
  bool actNow = false;
  bool endedAnimation = false;
  eng::Ref<Vexa_ButtonSlideAnimation> playWhenThisEnds;
  eng::Ref<eng::AudioSource> slidingAudioSource;

  static void describeFields(eng::FieldList<Vexa_ButtonSlideAnimation>& f);

  void Animate();

  // Where the element waits before its slide.
  glm::vec2 startPosition() const;

  void onCreated() override;
  void onStart() override;
  void onEnabled() override;
  void onUpdate() override;
  void onMessage(std::string_view name) override;

 private:
  bool waitingForPrevious() const;
  void keepSlidingSoundAlive();
  void stepTowardRest(float realSeconds);
  void arrive();
  void moveToStart();
  bool warnedNoSound_ = false;
};
