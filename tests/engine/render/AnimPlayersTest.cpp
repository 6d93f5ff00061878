/*
 * Checks keyframe sampling and the two components that play it, Animator with its named states and
 * AnimationPlayer with a single clip. Each scene test passes JSON to load, which writes a
 * one-scene project, loads it and hands back the error text. It then advances the engine with
 * frames and reads the animated transforms or camera. Time moves only through those frames, so the
 * expected poses follow from frame count times step. The last tests feed in broken clips and check
 * that the message leads to the file and field at fault.
 */
#include "UiFixture.h"

#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/RegisterAnimComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRenderComponents.h"

using namespace uitest;

namespace {

void expectVec(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " axis " << i;
}

TEST(AnimationTrackTest, SamplesHoldTheEndsAndInterpolateBetweenKeys) {
  eng::AnimationTrack track;
  // The gaps between keys differ, 1 s and then 2 s, so interpolation has to divide by the length
  // of its own segment: time 2 is halfway from 1 to 3 and gives y = 10.
  track.keys = {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {3, {10, 20, 0}}};
  const std::pair<float, glm::vec3> samples[] = {
      {-1, {0, 0, 0}}, {0, {0, 0, 0}}, {0.5f, {5, 0, 0}}, {1, {10, 0, 0}}, {2, {10, 10, 0}}, {3, {10, 20, 0}}, {5, {10, 20, 0}}};
  for (auto& [time, expected] : samples) expectVec(track.sample(time), expected, "at " + std::to_string(time));
}

TEST(AnimationTrackTest, StateHashesAreStableAcrossRuns) {
  // 32-bit FNV-1a: scenes and code may store these numbers.
  EXPECT_EQ(eng::Animator::StringToHash(""), int(2166136261u));
  // The hash is unsigned but state ids are int, so values above INT_MAX, like this one, compare as
  // negative numbers.
  EXPECT_EQ(eng::Animator::StringToHash("a"), int(0xe40c292cu));
  EXPECT_NE(eng::Animator::StringToHash("Intro"), eng::Animator::StringToHash("Spin"));
}

class AnimPlayersTest : public UiTest {
 protected:
  // The base SetUp comes first because the registrations use engine_. They come before any load,
  // as the scenes name Animator, AnimationPlayer and Camera by type.
  void SetUp() override {
    UiTest::SetUp();
    eng::registerRenderComponents(engine_->registry());
    eng::registerAnimComponents(engine_->registry());
  }
  // Returns an empty string on success and the ContentError text on failure, so callers can assert
  // on either. Other exceptions pass through and fail the test. A test may call it again with
  // another scene, which replaces s.json.
  std::string load(const std::string& scene) {
    writeFile("build.json", R"({"scenes":[{"name":"S","file":"s.json"}]})");
    writeFile("s.json", scene);
    try {
      engine_->loadProjectSettings();
      engine_->loadSceneNow(0);
    } catch (const eng::ContentError& e) {
      return e.what();
    }
    return "";
  }
};

// An empty track path animates the object that holds the Animator, while "Cam" is looked up below
// it. Intro lasts 2 s and stops; Spin lasts 4 s and loops.
const char* kRig = R"({"objects":[{"name":"Rig","components":[{"type":"Animator","defaultState":"Intro","states":[
    {"name":"Intro","tracks":[
      {"path":"","property":"position","keys":[{"time":0,"value":[0,0,0]},{"time":2,"value":[0,0,20]}]},
      {"path":"Cam","property":"fieldOfView","keys":[{"time":0,"value":60},{"time":2,"value":40}]}]},
    {"name":"Spin","loop":true,"tracks":[
      {"path":"Cam","property":"rotation","keys":[{"time":0,"value":[0,0,0]},{"time":4,"value":[0,360,0]}]}]}]}],
  "children":[{"name":"Cam","components":[{"type":"Camera"}]}]}]})";

TEST_F(AnimPlayersTest, AnimatorPlaysStatesOnGameTimeAndFreezesWhenDisabled) {
  ASSERT_EQ(load(kRig), "");
  auto& rig = *engine_->scene().find("Rig");
  auto& animator = *rig.getComponent<eng::Animator>();
  auto& camera = *engine_->scene().find("Rig/Cam")->getComponent<eng::Camera>();

  frames(4, 0.25f);  // 1 s (frames longer than a third of a second count as a third)
  expectVec(rig.localPosition(), {0, 0, 10}, "half way through the intro");
  // Both tracks of a state run on one clock: after 1 of 2 s the field of view is halfway from 60
  // to 40.
  EXPECT_NEAR(camera.fieldOfView, 50.0f, 1e-3f);

  engine_->time().setTimeScale(0);
  frames(3, 0.25f);
  expectVec(rig.localPosition(), {0, 0, 10}, "standing still while the game is paused");
  engine_->time().setTimeScale(1);

  animator.setEnabled(false);
  frames(2, 0.25f);
  expectVec(rig.localPosition(), {0, 0, 10}, "a disabled animator leaves the pose alone");
  animator.setEnabled(true);
  // No frame runs between enabling and this check, so the first pose has to be applied by
  // setEnabled itself.
  expectVec(rig.localPosition(), {0, 0, 0}, "enabling starts the default state again");

  // Eight frames of 0.25 s make exactly the 2 s of Intro, enough to reach its last key and stop.
  frames(8, 0.25f);
  expectVec(rig.localPosition(), {0, 0, 20}, "a state that does not loop holds its end");
  EXPECT_FALSE(animator.isPlaying());

  animator.play("Spin");
  EXPECT_EQ(animator.currentStateHash(), eng::Animator::StringToHash("Spin"));
  frames(20, 0.25f);  // 5 s of a 4 s loop
  // 5 s wraps to 1 s, a quarter of 360 degrees, and a 90 degree yaw turns +Z to +X. The keys must
  // be blended as angles: as orientations, 0 and 360 degrees are equal and nothing would turn.
  // Comparing a direction avoids depending on how the rotation is stored.
  glm::vec3 forward = engine_->scene().find("Rig/Cam")->localRotation() * glm::vec3(0, 0, 1);
  expectVec(forward, {1, 0, 0}, "a loop wraps: 5 s into a 4 s turn is a quarter turn");

  animator.Play(0);  // the current state, from its start
  EXPECT_EQ(animator.currentStateName(), "Spin");
  EXPECT_NEAR(animator.normalizedTime(), 0.0f, 1e-6f);
  // A hash that matches no state is ignored, and the current state stays.
  animator.Play(eng::Animator::StringToHash("NoSuchState"));
  EXPECT_EQ(animator.currentStateName(), "Spin");
}

TEST_F(AnimPlayersTest, AnimationPlayerPlaysOnceWhenTold) {
  ASSERT_EQ(load(R"({"objects":[{"name":"Label","components":[{"type":"AnimationPlayer","clip":{"name":"Pop","tracks":[
      {"path":"","property":"scale","keys":[{"time":0,"value":[1,1,1]},{"time":0.1,"value":[1.5,1.5,1]},{"time":0.2,"value":[1,1,1]}]}]}}]}]})"),
            "");
  auto& object = *engine_->scene().find("Label");
  auto& player = *object.getComponent<eng::AnimationPlayer>();
  // These 0.1 s would bring the label to its peak if the clip started by itself.
  frames(2, 0.05f);
  EXPECT_FALSE(player.isPlaying()) << "not playing before it is told to";

  player.Play();
  EXPECT_TRUE(player.isPlaying());
  // The clip's time counts from Play, not from scene load: 0.1 s later it is at the middle key.
  frames(2, 0.05f);
  expectVec(object.localScale(), {1.5f, 1.5f, 1}, "at the peak");
  frames(2, 0.05f);
  EXPECT_FALSE(player.isPlaying());
  expectVec(object.localScale(), {1, 1, 1}, "back to rest at the end");
}

TEST_F(AnimPlayersTest, ClipsCanBeSharedFromFiles) {
  writeFile("animations/Pop.json", R"({"name":"Pop","tracks":[
      {"path":"","property":"scale","keys":[{"time":0,"value":[1,1,1]},{"time":0.5,"value":[2,2,2]}]}]})");
  // A string in place of an inline clip is a path to a clip file. B names no default state, so its
  // only state becomes current, under the name written inside the file.
  ASSERT_EQ(load(R"({"objects":[
      {"name":"A","components":[{"type":"AnimationPlayer","clip":"animations/Pop.json"}]},
      {"name":"B","components":[{"type":"Animator","states":["animations/Pop.json"]}]}]})"),
            "");
  auto& a = *engine_->scene().find("A");
  a.getComponent<eng::AnimationPlayer>()->Play();
  frames(2, 0.25f);
  expectVec(a.localScale(), {2, 2, 2}, "the player's clip came from the file");
  EXPECT_EQ(engine_->scene().find("B")->getComponent<eng::Animator>()->currentStateName(), "Pop");

  writeFile("animations/Broken.json", R"({"name":"Broken","tracks":[{"property":"size","keys":[{"time":0,"value":1}]}]})");
  // The error must carry both places: where the scene refers to the clip, and where in the clip
  // file the bad value sits.
  std::string error = load(R"({"objects":[{"name":"A","components":[{"type":"AnimationPlayer","clip":"animations/Broken.json"}]}]})");
  EXPECT_NE(error.find("s.json at /objects/0/components/0/clip: cannot load animation \"animations/Broken.json\""), std::string::npos) << error;
  EXPECT_NE(error.find("animations/Broken.json at /tracks/0/property: unknown value \"size\""), std::string::npos) << error;
}

TEST_F(AnimPlayersTest, BadClipsNameTheFileAndTheField) {
  struct Case {
    const char* clip;
    const char* expected;
  };
  // Each expected text is the tail of a pointer plus the problem. Unordered keys blame the later
  // entry, so times 1 then 0 point to keys/1, while an empty key list blames the track itself.
  const Case cases[] = {
      {R"({"tracks":[{"property":"colour","keys":[{"time":0,"value":1}]}]})", "/clip/tracks/0/property: unknown value \"colour\""},
      {R"({"tracks":[{"property":"position","keys":[{"time":1,"value":[0,0,0]},{"time":0,"value":[1,1,1]}]}]})",
       "/clip/tracks/0/keys/1: keys must be in time order"},
      {R"({"tracks":[{"property":"position","keys":[]}]})", "/clip/tracks/0: a track needs at least one key"},
      {R"({"tracks":[{"property":"scale","keys":[{"time":0}]}]})", "/clip/tracks/0/keys/0: a key needs a \"value\""},
      {R"({"loops":true})", "/clip/loops: no field \"loops\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    // The clip is spliced in as an inline object, so its faults are reported against s.json with a
    // pointer that runs on through /clip.
    std::string error = load(std::string(R"({"objects":[{"name":"A","components":[{"type":"AnimationPlayer","clip":)") + c.clip + "}]}]}");
    EXPECT_NE(error.find("s.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
