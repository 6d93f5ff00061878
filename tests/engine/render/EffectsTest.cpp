// Particle systems and decal strips: their caps, how puffs and marks fade, the quality level
// switching them off, and what the renderer draws of them.
#include "RenderFixture.h"

#include "engine/render/DecalStrips.h"
#include "engine/render/ParticleSystem.h"

namespace rendertest {
namespace {

// Checks particle systems and decal strips at two depths. The first tests feed the components
// directly through emit, simulate and extend, then read the pools back without drawing a frame;
// the later fixture builds a small scene and judges the same effects by renderer statistics and
// pixels. Quality levels are switched through a static call, so the caps come from shared state as
// well as from the component's own fields. Marks are laid point by point, and a segment appears
// once a second point lies far enough from the one before it.
eng::DecalStrips::Point groundPoint(float z, float strength = 1.0f) {
  eng::DecalStrips::Point p;
  p.position = {0, 0, z};
  p.width = 0.5f;
  p.strength = strength;
  return p;
}

// Lays `count` segments of 0.5 m along +Z on strip 0.
void layStraight(eng::DecalStrips& strips, int count, float startZ = 0) {
  // Runs to i == count because n segments need n + 1 points: count 1 lays points at 0 and 0.5 m.
  // On a fresh component the segments get serials 0 to count - 1, which the ring tests rely on.
  for (int i = 0; i <= count; ++i) strips.extend(0, groundPoint(startZ + 0.5f * float(i)));
}

class EffectsTest : public RenderTest {
 protected:
  eng::ParticleSystem& addSmoke() { return engine_->scene().createObject("Smoke").addComponent<eng::ParticleSystem>(); }
  eng::DecalStrips& addMarks() { return engine_->scene().createObject("Marks").addComponent<eng::DecalStrips>(); }
};

TEST_F(EffectsTest, ParticlesAreCappedByTheirOwnLimitAndTheQualityLevel) {
  struct Case {
    int level;
    int maxParticles;
    int emitted;
    int alive;  // what the pool holds afterwards
  } cases[] = {
      {2, 10, 25, 10},     // the system's own cap
      {2, 1000, 500, 320}, // High's cap is lower than the system's
      {1, 1000, 500, 160}, // so is Medium's
      {0, 1000, 50, 0},    // Low has smoke off
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(eng::QualitySettings::setLevel(c.level));
    eng::ParticleSystem& smoke = addSmoke();
    smoke.maxParticles = c.maxParticles;
    int taken = 0;
    // emit reports whether the puff was taken. Comparing that tally with the pool size shows that
    // a full pool refuses newcomers instead of replacing old puffs: 25 emits against a cap of 10
    // must give 10 accepted, not 25.
    for (int i = 0; i < c.emitted; ++i) taken += smoke.emit({0, 1, 0}, {0, 0, 0}, glm::vec4(1)) ? 1 : 0;
    EXPECT_EQ(taken, c.alive) << "level " << c.level << ", cap " << c.maxParticles;
    EXPECT_EQ(int(smoke.particles().size()), c.alive) << "level " << c.level << ", cap " << c.maxParticles;
  }
}

TEST_F(EffectsTest, PuffsThickenThenGrowAndThinOutAndAreGoneAtTheEndOfTheirLife) {
  eng::ParticleSystem& smoke = addSmoke();
  smoke.particleLifetime = 2.0f;
  smoke.fadeIn = 0.1f;
  smoke.sizeVariation = 0;
  smoke.speedVariation = 0;
  ASSERT_TRUE(smoke.emit({0, 1, 0}, {4, 0, 0}, {1, 1, 1, 0.5f}));
  const eng::ParticleSystem::Particle puff = smoke.particles().front();
  EXPECT_FLOAT_EQ(smoke.opacityOf(puff), 0.0f) << "a new puff starts clear, so it never pops in";
  EXPECT_FLOAT_EQ(smoke.sizeOf(puff), smoke.startSize);

  float lastOpacity = 1, lastSize = 0, lastSpeed = 1e9f, lastHeight = 0;
  smoke.simulate(0.2f);  // the end of the fade-in: its peak
  EXPECT_NEAR(smoke.opacityOf(smoke.particles().front()), 0.5f * std::pow(0.9f, 1.5f), 1e-4f);
  for (float age = 0.2f; age < 1.9f; age += 0.1f) {
    const auto p = smoke.particles().front();
    EXPECT_LT(smoke.opacityOf(p), lastOpacity) << "at " << age << " s";
    EXPECT_GT(smoke.sizeOf(p), lastSize) << "at " << age << " s";
    EXPECT_LT(glm::length(glm::vec2(p.velocity.x, p.velocity.z)), lastSpeed) << "drag slows it";
    EXPECT_GT(p.position.y, lastHeight - 1e-6f) << "it rises";
    lastOpacity = smoke.opacityOf(p);
    lastSize = smoke.sizeOf(p);
    lastSpeed = glm::length(glm::vec2(p.velocity.x, p.velocity.z));
    lastHeight = p.position.y;
    smoke.simulate(0.1f);
  }
  EXPECT_LT(lastSize, smoke.endSize + 1e-4f);
  smoke.simulate(0.2f);
  EXPECT_TRUE(smoke.particles().empty());
}

TEST_F(EffectsTest, LoweringTheLevelDropsTheOldestPuffsAtOnce) {
  eng::ParticleSystem& smoke = addSmoke();
  smoke.maxParticles = 1000;
  for (int i = 0; i < 300; ++i) smoke.emit({float(i), 1, 0}, {0, 0, 0}, glm::vec4(1));
  ASSERT_TRUE(eng::QualitySettings::setLevel(1));
  // A step of zero seconds applies the new cap without ageing anything, so the puffs lost here are
  // lost to the level and not to their lifetime.
  smoke.simulate(0.0f);
  ASSERT_EQ(smoke.particles().size(), 160u);
  // x holds the emission index. Keeping 160 of 300 drops indices 0 to 139, so the front of the
  // pool must be number 140.
  EXPECT_FLOAT_EQ(smoke.particles().front().position.x, 140.0f) << "the newest are kept";
}

// The pool is a ring: puffs retire from its head and new ones wrap round to the freed slots,
// and a cap raised past its slots lays it out again; through both the puffs stay oldest first
// and each has aged by every step since it was emitted.
TEST_F(EffectsTest, PuffsKeepTheirOrderAndAgeAsThePoolWrapsAndGrows) {
  eng::ParticleSystem& smoke = addSmoke();
  smoke.maxParticles = 6;
  smoke.particleLifetime = 1.0f;
  std::vector<int> bornAt;  // the step each puff was emitted before, by its x
  for (int step = 0; step < 40; ++step) {
    if (step == 20) smoke.maxParticles = 11;
    int puffs = step < 20 ? 2 : 3;
    for (int i = 0; i < puffs; ++i) {
      if (smoke.emit({float(bornAt.size()), 1, 0}, {0, 0, 0}, glm::vec4(1))) bornAt.push_back(step);
    }
    smoke.simulate(0.25f);
    std::vector<eng::ParticleSystem::Particle> alive = smoke.particles();
    ASSERT_LE(int(alive.size()), smoke.maxParticles) << "at step " << step;
    for (std::size_t i = 0; i < alive.size(); ++i) {
      int index = int(alive[i].position.x + 0.5f);
      ASSERT_LT(std::size_t(index), bornAt.size());
      EXPECT_NEAR(alive[i].age, 0.25f * float(step + 1 - bornAt[std::size_t(index)]), 1e-5f) << "at step " << step;
      EXPECT_LT(alive[i].age, smoke.particleLifetime) << "at step " << step;
      if (i > 0) {
        EXPECT_GT(alive[i].position.x, alive[i - 1].position.x) << "oldest first, at step " << step;
      }
    }
    // Four steps of life: every puff emitted in the last three steps that found room is alive.
    std::size_t young = 0;
    for (int born : bornAt) young += born > step - 3 ? 1 : 0;
    EXPECT_EQ(alive.size(), young) << "at step " << step;
  }
}

TEST_F(EffectsTest, MarksStayThenFadeOverTheirFadeTime) {
  eng::DecalStrips& marks = addMarks();
  marks.holdTime = 10;
  marks.fadeTime = 4;
  marks.color.a = 0.8f;
  layStraight(marks, 1);
  ASSERT_EQ(marks.segmentCount(), 1u);
  const eng::DecalStrips::Segment& s = marks.segments().front();
  struct Case {
    double age;
    float opacity;
  } cases[] = {{0, 0.8f}, {9.9, 0.8f}, {11, 0.6f}, {12, 0.4f}, {14, 0.0f}, {100, 0.0f}};
  // The time is passed in, so no clock has to run. At age 11 the mark is 1 s past its 10 s hold, a
  // quarter of the 4 s fade, which leaves 0.8 * 0.75 = 0.6; from 14 s on it stays at zero.
  for (const Case& c : cases) EXPECT_NEAR(marks.opacityOf(s, 1.0f, s.born + c.age), c.opacity, 1e-5f) << "at " << c.age << " s";
  EXPECT_NEAR(marks.opacityOf(s, 0.5f, s.born), 0.4f, 1e-5f) << "a light slide's mark is fainter";
}

TEST_F(EffectsTest, AFullRingOverwritesItsOldestAndFadesThemOutFirst) {
  eng::DecalStrips& marks = addMarks();
  marks.maxSegments = 10;
  marks.ringFade = 0.2f;
  layStraight(marks, 25);
  ASSERT_EQ(marks.segmentCount(), 10u);
  // A ring that has wrapped stores segments by slot, not by age, so they are ranked by serial
  // first. The pointers hold as long as no further segment is laid.
  std::vector<const eng::DecalStrips::Segment*> byAge;
  for (const auto& s : marks.segments()) byAge.push_back(&s);
  std::sort(byAge.begin(), byAge.end(), [](auto* a, auto* b) { return a->serial > b->serial; });
  EXPECT_EQ(byAge.front()->serial, 24u) << "the newest is kept";
  EXPECT_EQ(byAge.back()->serial, 15u) << "the ten newest are kept";
  double now = byAge.front()->born;
  // Ranks 0-7 at full strength; rank 8 and 9, next in line to go, already thinning out.
  for (int rank = 0; rank < 8; ++rank) EXPECT_FLOAT_EQ(marks.opacityOf(*byAge[std::size_t(rank)], 1, now), marks.color.a);
  // A ringFade of 0.2 on ten slots spans the last two. The expected values fit slots left before
  // overwriting divided by 2: rank 8 has 2 left and is still at full strength, rank 9 has 1 left
  // and is at half.
  EXPECT_FLOAT_EQ(marks.opacityOf(*byAge[8], 1, now), marks.color.a);
  EXPECT_FLOAT_EQ(marks.opacityOf(*byAge[9], 1, now), marks.color.a * 0.5f);
}

TEST_F(EffectsTest, StripsJoinTheirSegmentsAndBreakAtALiftOrAJump) {
  eng::DecalStrips& marks = addMarks();
  marks.minSegmentLength = 0.25f;
  marks.maxSegmentLength = 3.0f;
  marks.extend(0, groundPoint(0));
  marks.extend(0, groundPoint(0.1f));  // too near: only a longer move lays rubber
  EXPECT_EQ(marks.segmentCount(), 0u);
  marks.extend(0, groundPoint(0.5f));
  marks.extend(0, groundPoint(1.0f));
  ASSERT_EQ(marks.segmentCount(), 2u);
  const auto& first = marks.segments()[0];
  const auto& second = marks.segments()[1];
  EXPECT_EQ(first.to, second.from);
  EXPECT_EQ(first.toSide, second.fromSide) << "joined segments share their edge";
  EXPECT_FLOAT_EQ(first.from.y, marks.surfaceOffset) << "lifted clear of the surface";
  EXPECT_FLOAT_EQ(glm::length(first.fromSide), 0.25f) << "half the width";

  // The 19 m step exceeds maxSegmentLength, so it lays nothing but still becomes the start of a
  // new run. The next point therefore gives a segment from 20 to 20.5, the third in total.
  marks.extend(0, groundPoint(20.0f));  // put back far away: no mark across the gap
  marks.extend(0, groundPoint(20.5f));
  marks.lift(0);
  marks.extend(0, groundPoint(21.0f));  // after a lift, a new strip starts here
  ASSERT_EQ(marks.segmentCount(), 3u);
  EXPECT_FLOAT_EQ(marks.segments()[2].from.z, 20.0f);
  EXPECT_FLOAT_EQ(marks.segments()[2].to.z, 20.5f);
}

TEST_F(EffectsTest, LowQualityKeepsFewerMarksTheNewest) {
  eng::DecalStrips& marks = addMarks();
  marks.maxSegments = 5000;
  layStraight(marks, 1200);
  ASSERT_TRUE(eng::QualitySettings::setLevel(0));
  EXPECT_EQ(marks.capacity(), 800);
  // The 1201st segment, serial 1200, is laid under the lower cap. Keeping the newest 800 leaves
  // 401 as the oldest serial.
  marks.extend(0, groundPoint(0.5f * 1201));
  ASSERT_EQ(marks.segmentCount(), 800u);
  std::uint64_t oldest = ~0ull;
  for (const auto& s : marks.segments()) oldest = std::min(oldest, s.serial);
  EXPECT_EQ(oldest, 1201u - 800u);
  // One more segment proves that the shrunken ring still wraps at the right slot: serial 401 must
  // go, leaving 402 as the oldest.
  marks.extend(0, groundPoint(0.5f * 1202));  // and it goes on overwriting the oldest
  oldest = ~0ull;
  for (const auto& s : marks.segments()) oldest = std::min(oldest, s.serial);
  EXPECT_EQ(oldest, 1202u - 800u);
}

// Looking down at grey ground: a red puff, and a dark mark beside it.
class DrawnEffectsTest : public EffectsTest {
 protected:
  void SetUp() override {
    EffectsTest::SetUp();
    addCamera({0, 6, -6}, {0, 0, 0});
    addShape("Ground", "Plane", {0, 0, 0}, {40, 1, 40}, {0.5f, 0.5f, 0.5f, 1});
    addLight(eng::LightType::Directional, {0, 5, 0}, {0.3f, -1.0f, 0.4f}, glm::vec4(1), 1.0f);
    setAmbient({0.5f, 0.5f, 0.5f, 1});
    smoke_ = &addSmoke();
    smoke_->sizeVariation = 0;
    smoke_->speedVariation = 0;
    // Equal sizes, no fade-in and no drag, buoyancy or spin keep the puffs in one spot with one
    // look, so fixed world points can be sampled.
    smoke_->startSize = smoke_->endSize = 2.0f;
    smoke_->fadeIn = 0;
    smoke_->drag = smoke_->buoyancy = 0;
    smoke_->maxSpin = 0;
    for (int i = 0; i < 3; ++i) smoke_->emit({-1.5f, 1.2f, 0}, {0, 0, 0}, {1, 0, 0, 0.9f});
    marks_ = &addMarks();
    // Nine points from -2 to 2 make the eight segments counted in the tests. At x 1.5 and 0.8
    // wide, the strip covers x 1.1 to 1.9, clear of the ground sample at x 0.
    for (float z = -2; z <= 2; z += 0.5f) {
      eng::DecalStrips::Point p = groundPoint(z);
      p.position.x = 1.5f;
      p.width = 0.8f;
      marks_->extend(0, p);
    }
  }
  eng::ParticleSystem* smoke_ = nullptr;
  eng::DecalStrips* marks_ = nullptr;
};

TEST_F(DrawnEffectsTest, SmokeAndMarksAreDrawnInOneDrawEachSoftEdged) {
  frame();
  EXPECT_EQ(renderer_->stats().effectDrawCalls, 2);
  EXPECT_EQ(renderer_->stats().particles, 3u);
  EXPECT_EQ(renderer_->stats().decalSegments, 8u);
  glm::ivec4 ground = pixelAt({0, 0, 2});
  glm::ivec4 puff = pixelAt({-1.5f, 1.2f, 0});
  EXPECT_GT(puff.r, puff.g + 40) << "the puff's middle shows its colour";
  // The quad's corner is clear: a puff is round and soft, not a square.
  glm::vec3 right = eng::Camera::main()->gameObject().right(), up = eng::Camera::main()->gameObject().up();
  // 0.93 along both axes is still inside a quad 2 across, but about 1.32 from its middle and so
  // outside a circle of radius 1. Near-equal red and green there mean bare grey ground.
  glm::ivec4 corner = pixelAt(glm::vec3(-1.5f, 1.2f, 0) + (right + up) * 0.93f);
  EXPECT_LT(std::abs(corner.r - corner.g), 12) << "corner " << corner.r << "," << corner.g;
  glm::ivec4 mark = pixelAt({1.5f, 0, 0});
  EXPECT_LT(brightness(mark), brightness(ground) - 40) << "the mark darkens the road";
  glm::ivec4 beside = pixelAt({2.6f, 0, 0});
  EXPECT_NEAR(brightness(beside), brightness(ground), 12) << "and only where it lies";
}

// A grown cloud a few metres in front of the camera (a chase camera behind a burnout) thins
// out and lets the road show through; the same cloud further off shows its colour.
TEST_F(DrawnEffectsTest, AGrownCloudJustInFrontOfTheCameraLetsTheViewThrough) {
  glm::vec3 eye = eng::Camera::main()->gameObject().position();
  glm::vec3 target(0, 0, 2);  // bare ground, clear of the fixture's puffs and marks
  glm::vec3 toTarget = glm::normalize(target - eye);
  smoke_->startSize = smoke_->endSize = 4.5f;
  frame();
  glm::ivec4 bare = pixelAt(target);
  struct Case {
    float distance;  // from the camera, metres
    bool seeThrough;
  } cases[] = {{3.0f, true}, {7.5f, false}};
  for (const Case& c : cases) {
    smoke_->clear();
    for (int i = 0; i < 3; ++i) smoke_->emit(eye + toTarget * c.distance, {0, 0, 0}, {1, 0, 0, 0.9f});
    frame();
    glm::ivec4 seen = pixelAt(target);
    if (c.seeThrough)
      EXPECT_LT(seen.r - bare.r, 60) << "at " << c.distance << " m: " << seen.r << " over " << bare.r;
    else
      EXPECT_GT(seen.r - seen.g, 60) << "at " << c.distance << " m: " << seen.r << "," << seen.g;
  }
}

TEST_F(DrawnEffectsTest, LowQualityDrawsNoSmokeAndAPausedGameHoldsItStill) {
  ASSERT_TRUE(eng::QualitySettings::setLevel(0));
  frame();
  EXPECT_EQ(renderer_->stats().particles, 0u);
  EXPECT_EQ(renderer_->stats().decalSegments, 8u) << "marks stay on at Low";
  glm::ivec4 puff = pixelAt({-1.5f, 1.2f, 0});
  EXPECT_LT(std::abs(puff.r - puff.g), 12);

  ASSERT_TRUE(eng::QualitySettings::setLevel(2));
  // The frame at Low emptied the pool, so new puffs are needed. Time is stopped before the next
  // frame, or their age would no longer be exactly zero.
  for (int i = 0; i < 3; ++i) smoke_->emit({-1.5f, 1.2f, 0}, {0, 0, 0}, {1, 0, 0, 0.9f});
  engine_->time().setTimeScale(0);
  for (int i = 0; i < 30; ++i) frame();
  ASSERT_EQ(smoke_->particles().size(), 3u);
  EXPECT_FLOAT_EQ(smoke_->particles().front().age, 0.0f) << "paused: the smoke waits";
}

}  // namespace
}  // namespace rendertest
