// World positions are worked out by walking the chain of objects instead of multiplying
// matrices; both must describe the same place, also with rotated and unevenly scaled parents.
#include "CoreFixture.h"

#include <glm/gtc/quaternion.hpp>

#include <cstring>
#include <vector>

namespace {

// One link of a parent chain, in local terms. The angles are in degrees for readability and must
// pass through glm::radians before they reach glm::quat, which takes radians.
struct Pose {
  glm::vec3 position;
  glm::vec3 eulerDegrees;
  glm::vec3 scale;
};

void expectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// The w of 1 makes the matrix's translation count; with 0 the point would be treated as a
// direction. A zero local point therefore yields the object's own world position.
glm::vec3 throughMatrix(const eng::GameObject& object, const glm::vec3& local) {
  return glm::vec3(object.worldMatrix() * glm::vec4(local, 1.0f));
}

class TransformTest : public coretest::CoreTest {};

}  // namespace

TEST_F(TransformTest, PointTransformsAgreeWithTheWorldMatrix) {
  // Chains are listed root first. In the second, the parent at (5, 0, -2) is turned 90 degrees
  // about y, which takes the child's offset (1, 0, 0) to (0, 0, -1), so the leaf belongs at (5, 0,
  // -3). The last two put a rotated child under an unevenly scaled parent, which shears, so a
  // single rotation and scale could not stand in for the walk.
  const std::vector<std::vector<Pose>> chains = {
      {{{1, 2, 3}, {0, 0, 0}, {1, 1, 1}}},
      {{{5, 0, -2}, {0, 90, 0}, {1, 1, 1}}, {{1, 0, 0}, {0, 0, 0}, {1, 1, 1}}},
      {{{0, 1, 0}, {10, 35, -20}, {2, 0.5f, 3}}, {{1, -2, 0.5f}, {0, -70, 15}, {1, 1, 1}}},
      {{{-3, 4, 1}, {0, 45, 0}, {1, 2, 1}}, {{0, 1, 2}, {30, 0, 0}, {0.5f, 0.5f, 0.5f}}, {{2, 0, 0}, {0, 0, 80}, {3, 1, 1}}},
  };
  // Three different nonzero components, so a swapped axis or a skipped scale shows in the result.
  const glm::vec3 local(0.7f, -1.3f, 2.1f);
  for (const auto& chain : chains) {
    eng::GameObject* parent = nullptr;
    for (const Pose& pose : chain) {
      eng::GameObject& object = engine().scene().createObject("link", parent);
      object.setLocalPosition(pose.position);
      object.setLocalRotation(glm::quat(glm::radians(pose.eulerDegrees)));
      object.setLocalScale(pose.scale);
      parent = &object;
    }
    // After the loop, parent is the last object built. It is not null because no chain in the
    // table is empty.
    eng::GameObject& leaf = *parent;
    SCOPED_TRACE("chain of " + std::to_string(chain.size()));
    expectNear(leaf.position(), throughMatrix(leaf, glm::vec3(0.0f)), "position");
    expectNear(leaf.transformPoint(local), throughMatrix(leaf, local), "transformPoint");
    // Undoing the transform divides by scale, so this holds only while every scale in the table is
    // nonzero.
    expectNear(leaf.inverseTransformPoint(leaf.transformPoint(local)), local, "inverse round trip");

    // Setting a world position lands the object there whatever its parents do.
    const glm::vec3 target(4.0f, -2.0f, 9.0f);
    // This comes last because it overwrites the leaf's placement, which the checks above rely on.
    leaf.setPosition(target);
    expectNear(leaf.position(), target, "setPosition");
    expectNear(throughMatrix(leaf, glm::vec3(0.0f)), target, "setPosition seen by the renderer");
  }
}

namespace {
struct CountingFollower : eng::TransformFollower {
  int heard = 0;
  void transformChanged() override { ++heard; }
};
}  // namespace

// Static colliders are placed only when told their object moved, so every way of moving an
// object must tell, and a follower must hear when any ancestor moved; writes that change
// nothing and moves elsewhere in the scene must not.
TEST_F(TransformTest, AFollowerHearsExactlyWhenItsObjectOrAnAncestorChanged) {
  // The actions are plain function pointers, so the lambdas in the table cannot capture; whatever
  // they touch must come in as a parameter.
  struct Case {
    const char* what;
    void (*act)(eng::GameObject& root, eng::GameObject& leaf, eng::GameObject& other);
    bool moved;
  };
  // Reparenting counts as a change even when the world pose is kept, since the set of ancestors is
  // different afterwards. Taking the leaf to the scene root with its local pose does move it: from
  // (0, 1, 2) to (0, 0, 2).
  const Case cases[] = {
      {"root local position", [](auto& root, auto&, auto&) { root.setLocalPosition({1, 0, 0}); }, true},
      {"root local rotation", [](auto& root, auto&, auto&) { root.setLocalRotation(glm::quat(glm::vec3(0, 1, 0))); }, true},
      {"root local scale", [](auto& root, auto&, auto&) { root.setLocalScale({2, 2, 2}); }, true},
      {"root world position", [](auto& root, auto&, auto&) { root.setPosition({0, 3, 0}); }, true},
      {"leaf world rotation", [](auto&, auto& leaf, auto&) { leaf.setRotation(glm::quat(glm::vec3(0.5f, 0, 0))); }, true},
      {"root put under another object, keeping its world pose",
       [](auto& root, auto&, auto& other) { root.setParent(&other, true); }, true},
      {"leaf taken to the scene root, keeping its local pose",
       [](auto&, auto& leaf, auto&) { leaf.setParent(nullptr, false); }, true},
      {"the same values written again",
       [](auto& root, auto& leaf, auto&) {
         root.setLocalPosition(root.localPosition());
         leaf.setLocalRotation(leaf.localRotation());
         // This write goes from world back to local, so it is a no-op only if the conversion
         // returns exactly the stored value. With the small whole numbers used here, (0, 1, 2)
         // becomes (0, 0, 2) again.
         leaf.setPosition(leaf.position());
       },
       false},
      {"an unrelated object moved", [](auto&, auto&, auto& other) { other.setLocalPosition({9, 9, 9}); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Scene& scene = engine().scene();
    eng::GameObject& root = scene.createObject("root");
    root.setLocalPosition({0, 1, 0});
    eng::GameObject& middle = scene.createObject("middle", &root);
    eng::GameObject& leaf = scene.createObject("leaf", &middle);
    leaf.setLocalPosition({0, 0, 2});
    eng::GameObject& other = scene.createObject("other");
    // The clock is read and the follower added after the objects are set up, so only the action
    // under test can raise a stamp past this value or be heard.
    const eng::GameObject::TransformStamp before = eng::GameObject::transformClock();
    CountingFollower follower;
    leaf.addFollower(follower);
    c.act(root, leaf, other);
    // Only whether it heard is checked, not how often.
    EXPECT_EQ(follower.heard > 0, c.moved);
    // The stamp may rise on whichever object was written, so code that looks for changes has to
    // check the object and its ancestors, as done here.
    EXPECT_EQ(leaf.transformStamp() > before || middle.transformStamp() > before || root.transformStamp() > before,
              c.moved);
    // The follower lives on this iteration's stack while the leaf stays in the scene, so it must
    // be taken off before it goes out of scope.
    leaf.removeFollower(follower);
  }
}

// A followed object carries its followers with it: the branch it leaves no longer reaches them,
// the one it joins does, and a follower that stopped hears nothing more.
TEST_F(TransformTest, FollowersGoWithTheirObjectToANewParentAndStopWhenTheyLeave) {
  eng::Scene& scene = engine().scene();
  eng::GameObject& oldParent = scene.createObject("old");
  eng::GameObject& newParent = scene.createObject("new");
  eng::GameObject& grandparent = scene.createObject("grand");
  // The extra level makes the later notification travel down two links to reach the leaf.
  newParent.setParent(&grandparent);
  eng::GameObject& leaf = scene.createObject("leaf", &oldParent);
  CountingFollower follower;
  leaf.addFollower(follower);
  leaf.setParent(&newParent);
  // Changing parent may itself notify, so the count restarts here to leave exactly one call for
  // the grandparent's move.
  follower.heard = 0;
  oldParent.setLocalPosition({1, 0, 0});
  EXPECT_EQ(follower.heard, 0) << "the branch it left";
  grandparent.setLocalPosition({0, 1, 0});
  EXPECT_EQ(follower.heard, 1) << "the branch it joined";
  leaf.removeFollower(follower);
  grandparent.setLocalPosition({0, 2, 0});
  leaf.setLocalPosition({0, 0, 3});
  EXPECT_EQ(follower.heard, 1) << "after it stopped following";
}

namespace {
// The same chain built again from its local values alone, so nothing about it was read before.
eng::GameObject& freshTwin(eng::Scene& scene, const eng::GameObject& leaf) {
  std::vector<const eng::GameObject*> chain;
  // The walk runs from leaf to root; inserting at the front reverses it, so each twin's parent
  // exists before the twin is created.
  for (const eng::GameObject* o = &leaf; o; o = o->parent()) chain.insert(chain.begin(), o);
  eng::GameObject* parent = nullptr;
  for (const eng::GameObject* o : chain) {
    eng::GameObject& twin = scene.createObject("twin", parent);
    twin.setLocalScale(o->localScale());
    twin.setLocalRotation(o->localRotation());
    twin.setLocalPosition(o->localPosition());
    parent = &twin;
  }
  return *parent;
}

// Unlike ==, this tells -0 from 0. It suits types without padding, such as the float vectors and
// quaternions passed here, since padding bytes could differ between equal values.
template <class T>
bool sameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// World rotations and positions are kept once worked out: after any write at or above an
// object, what it reports must be bit for bit what a chain never read before reports.
TEST_F(TransformTest, KeptWorldValuesFollowEveryWriteAboveThem) {
  struct Step {
    const char* what;
    void (*act)(eng::GameObject& root, eng::GameObject& middle, eng::GameObject& leaf, eng::GameObject& other);
  };
  // The steps build on each other in one scene, so order matters: moving the other object reaches
  // the leaf only because the step before put middle under it.
  const Step steps[] = {
      {"root moved", [](auto& root, auto&, auto&, auto&) { root.setLocalPosition({1, 2, 3}); }},
      {"root turned", [](auto& root, auto&, auto&, auto&) { root.setLocalRotation(glm::quat(glm::vec3(0.3f, 1, 0))); }},
      {"middle scaled", [](auto&, auto& middle, auto&, auto&) { middle.setLocalScale({2, 0.5f, 1}); }},
      {"middle scaled back to 1", [](auto&, auto& middle, auto&, auto&) { middle.setLocalScale({1, 1, 1}); }},
      {"middle at -0 instead of 0",
       [](auto&, auto& middle, auto&, auto&) { middle.setLocalPosition({-0.0f, 0.5f, 0}); }},
      {"leaf placed in the world",
       [](auto&, auto&, auto& leaf, auto&) {
         // World values are turned into local ones here, and the twin is built from those local
         // ones, so the leaf must report what they produce, rounding included, not the literal
         // numbers given.
         leaf.setPositionAndRotation({4, -1, 2}, glm::quat(glm::vec3(0, -0.7f, 0.2f)));
       }},
      {"middle under another object", [](auto&, auto& middle, auto&, auto& other) { middle.setParent(&other, true); }},
      {"that object moved", [](auto&, auto&, auto&, auto& other) { other.setLocalPosition({0, 5, 0}); }},
      {"middle back at the scene root", [](auto&, auto& middle, auto&, auto&) { middle.setParent(nullptr, false); }},
  };
  eng::Scene& scene = engine().scene();
  eng::GameObject& root = scene.createObject("root");
  eng::GameObject& middle = scene.createObject("middle", &root);
  middle.setLocalRotation(glm::quat(glm::vec3(0, 0, 0.4f)));
  eng::GameObject& leaf = scene.createObject("leaf", &middle);
  leaf.setLocalPosition({0.3f, 0, 2});
  leaf.setLocalRotation(glm::quat(glm::vec3(0.1f, 0, 0)));
  eng::GameObject& other = scene.createObject("other");
  other.setLocalRotation(glm::quat(glm::vec3(0, 2, 0)));
  // The reads that open each round make the objects work out their world values before the step,
  // giving an outdated one the chance to show up afterwards.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    (void)leaf.position();
    (void)leaf.rotation();
    (void)middle.rotation();
    step.act(root, middle, leaf, other);
    // A new twin is needed each round, built after the step so that it copies the current local
    // values and parents.
    const eng::GameObject& twin = freshTwin(scene, leaf);
    EXPECT_TRUE(sameBits(leaf.position(), twin.position()));
    EXPECT_TRUE(sameBits(leaf.rotation(), twin.rotation()));
    // The leaf stays under middle in every step, so the twin's parent is always middle's
    // counterpart and not null.
    EXPECT_TRUE(sameBits(middle.rotation(), twin.parent()->rotation()));
  }
}
