/*
 * Checks how sound emitters are created, placed, configured and removed. Each emitter is an object
 * of its own under a container child of its owner, and the container is shared by all sounds of
 * that owner. Emitters asked to destroy themselves are followed over game time through eng::Ref,
 * since a raw pointer would dangle once the object is gone. Frames last a sixtieth of a second, so
 * frame counts stand for clip lengths. The filter helpers and the calls without an owner or a
 * source are covered at the end.
 */
#include "OptionsAudioFixture.h"

#include "engine/audio/HighPassFilter.h"
#include "engine/audio/LowPassFilter.h"
#include "options/Vexa_CreateAudioSource.h"

#include <numbers>

namespace {

using optionstest::OptionsAudioTest;

// Shortens the calls of the tests below: the volume is fixed at 0.75 and looping is off. Returns
// what the factory returns, which is null without an owner.
eng::AudioSource* make(eng::GameObject* owner, const std::string& name, float minDistance, float maxDistance,
                       std::shared_ptr<eng::AudioClip> clip, bool playNow, bool destroyAfterFinished) {
  return Vexa_CreateAudioSource::NewAudioSource(owner, name, minDistance, maxDistance, 0.75f, std::move(clip), false,
                                                playNow, destroyAfterFinished);
}

TEST_F(OptionsAudioTest, SoundsOfOneOwnerShareOneContainerAtTheOwnersPose) {
  auto& car = engine().scene().createObject("Car");
  // The owner is moved and turned, so a sound left at the world's origin or without rotation would
  // fail the pose checks below.
  car.setPositionAndRotation({10, 0, 5}, glm::angleAxis(std::numbers::pi_v<float> / 2, glm::vec3(0, 1, 0)));
  auto* first = make(&car, "Crashed SFX", 0, 0, clip("sounds/crash.wav"), true, false);
  auto* second = make(&car, "slide", 0, 0, clip("sounds/slide.wav"), true, false);
  auto& other = engine().scene().createObject("Other");
  // A second owner must get a container of its own and leave the first owner's count of two sounds
  // unchanged.
  make(&other, "x", 0, 0, nullptr, false, false);

  ASSERT_EQ(car.children().size(), 1u);
  eng::GameObject& container = *car.children()[0];
  EXPECT_EQ(container.name, "All Audio Sources");
  EXPECT_EQ(container.localPosition(), glm::vec3(0.0f));
  ASSERT_EQ(container.children().size(), 2u);
  EXPECT_EQ(&first->gameObject(), container.children()[0].get());
  EXPECT_EQ(second->gameObject().name, "slide");
  for (auto* source : {first, second}) {
    EXPECT_LT(glm::length(source->gameObject().position() - car.position()), 1e-5f);
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation.
    EXPECT_GT(std::abs(glm::dot(source->gameObject().rotation(), car.rotation())), 0.9999f);
  }
  ASSERT_EQ(other.children().size(), 1u);
  EXPECT_EQ(other.children()[0]->name, "All Audio Sources");
}

TEST_F(OptionsAudioTest, EmitterIsSetUpFromTheArguments) {
  auto& owner = engine().scene().createObject("Owner");
  struct Case {
    float minDistance, maxDistance;
    bool playNow;
    float blend;
  };
  // The sound is flat (blend 0) only when both distances are 0; either one above 0 makes it fully
  // spatial. The rows also vary playNow, which decides both whether the source plays at once and
  // its playOnAwake flag.
  const Case cases[] = {{0, 0, true, 0.0f}, {5, 0, false, 1.0f}, {0, 50, true, 1.0f}};
  for (const auto& c : cases) {
    auto crash = clip("sounds/crash.wav");
    auto* source = Vexa_CreateAudioSource::NewAudioSource(&owner, "e", c.minDistance, c.maxDistance, 0.75f, crash, true,
                                                          c.playNow, false);
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->spatialBlend(), c.blend) << c.minDistance << ", " << c.maxDistance;
    EXPECT_FLOAT_EQ(source->minDistance(), c.minDistance);
    EXPECT_FLOAT_EQ(source->maxDistance(), c.maxDistance);
    EXPECT_FLOAT_EQ(source->volume(), 0.75f);
    EXPECT_FLOAT_EQ(source->dopplerLevel(), 0.5f);
    EXPECT_EQ(source->clip(), crash);
    EXPECT_TRUE(source->loop());
    EXPECT_EQ(source->isPlaying(), c.playNow);
    EXPECT_EQ(source->playOnAwake(), c.playNow);
    EXPECT_EQ(source->outputAudioMixerGroup(), nullptr);
  }
}

// The group comes first in this overload. Passing null is allowed and leaves the output without a
// group, as the overload without that argument does.
TEST_F(OptionsAudioTest, MixerOverloadRoutesTheOutputWhenAGroupIsGiven) {
  auto& owner = engine().scene().createObject("Owner");
  auto effects = eng::AudioMixerGroup::named("Effects");
  auto* routed = Vexa_CreateAudioSource::NewAudioSource(effects, &owner, "a", 0, 0, 1, nullptr, false, false, false);
  auto* plain = Vexa_CreateAudioSource::NewAudioSource(nullptr, &owner, "b", 0, 0, 1, nullptr, false, false, false);
  EXPECT_EQ(routed->outputAudioMixerGroup(), effects);
  EXPECT_EQ(plain->outputAudioMixerGroup(), nullptr);
}

TEST_F(OptionsAudioTest, EmitterOfAClipGoesOnceItsLengthOfGameTimeHasPassed) {
  auto& owner = engine().scene().createObject("Owner");
  eng::Ref<eng::GameObject> playing(&make(&owner, "playing", 0, 0, clip("sounds/crash.wav"), true, true)->gameObject());
  // This one never plays, yet it has to go at the same moment: the timer counts the clip's length
  // from creation and does not wait for playback.
  eng::Ref<eng::GameObject> silent(&make(&owner, "silent", 0, 0, clip("sounds/crash.wav"), false, true)->gameObject());
  // The clip lasts 2.5 s, which is 150 frames, so one frame less must still find both emitters
  // alive.
  frames(149);  // 2.483 s
  EXPECT_TRUE(playing);
  EXPECT_TRUE(silent);
  frames(1);  // 2.5 s
  EXPECT_FALSE(playing);
  EXPECT_FALSE(silent);
}

TEST_F(OptionsAudioTest, EmitterTimerRunsOnGameTime) {
  auto& owner = engine().scene().createObject("Owner");
  eng::Ref<eng::GameObject> emitter(&make(&owner, "e", 0, 0, clip("sounds/crash.wav"), true, true)->gameObject());
  engine().time().setTimeScale(0.0f);
  // 300 frames would be 5 s, twice the clip's length, if paused time counted.
  frames(300);
  EXPECT_TRUE(emitter) << "a paused game keeps the emitter";
  engine().time().setTimeScale(1.0f);
  // Nothing was used up during the pause, so the full 150 frames are run before the emitter is
  // gone.
  frames(150);
  EXPECT_FALSE(emitter);
}

TEST_F(OptionsAudioTest, EmitterWithoutAClipGoesAtTheEndOfTheFrame) {
  auto& owner = engine().scene().createObject("Owner");
  // Asked to play without a clip, the factory still returns a source, but one that is not playing.
  // With no length to wait for, it lasts only until the frame ends, so the pointer may be used
  // only before frames(1) and the Ref after it.
  auto* source = make(&owner, "nothing", 0, 0, nullptr, true, true);
  ASSERT_NE(source, nullptr);
  eng::Ref<eng::GameObject> emitter(&source->gameObject());
  EXPECT_FALSE(source->isPlaying());
  frames(1);
  EXPECT_FALSE(emitter);
}

TEST_F(OptionsAudioTest, FilterOperationsAddFiltersToTheSourcesObject) {
  auto& owner = engine().scene().createObject("Owner");
  auto* source = make(&owner, "e", 0, 0, nullptr, false, false);
  Vexa_CreateAudioSource::NewLowPassFilter(source, 800.0f);
  Vexa_CreateAudioSource::NewHighPassFilter(source, 120.0f, 3);
  // The filters are looked up on the emitter's own object, beside its source, and not on the
  // owner.
  auto* lowPass = source->gameObject().getComponent<eng::LowPassFilter>();
  auto* highPass = source->gameObject().getComponent<eng::HighPassFilter>();
  ASSERT_NE(lowPass, nullptr);
  ASSERT_NE(highPass, nullptr);
  EXPECT_FLOAT_EQ(lowPass->cutoffFrequency, 800.0f);
  EXPECT_FLOAT_EQ(highPass->cutoffFrequency, 120.0f);
  EXPECT_FLOAT_EQ(highPass->highpassResonanceQ, 3.0f);
  // A null source must be accepted quietly: there is no result to compare, and the test passes if
  // both calls return.
  Vexa_CreateAudioSource::NewLowPassFilter(nullptr, 800.0f);
  Vexa_CreateAudioSource::NewHighPassFilter(nullptr, 120.0f, 3);
}

// Without an owner the result is null even with a clip and playNow set, so a caller that may lack
// an owner has to check the pointer before using it.
TEST_F(OptionsAudioTest, NoOwnerMakesNoEmitter) {
  EXPECT_EQ(make(nullptr, "e", 0, 0, clip("sounds/crash.wav"), true, true), nullptr);
}

}  // namespace
