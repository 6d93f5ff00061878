// World positions are worked out by walking the chain of objects instead of multiplying
// matrices; both must describe the same place, also with rotated and unevenly scaled parents.
#include "CoreFixture.h"

#include <glm/gtc/quaternion.hpp>

namespace {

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

glm::vec3 throughMatrix(const eng::GameObject& object, const glm::vec3& local) {
  return glm::vec3(object.worldMatrix() * glm::vec4(local, 1.0f));
}

class TransformTest : public coretest::CoreTest {};

}  // namespace

TEST_F(TransformTest, PointTransformsAgreeWithTheWorldMatrix) {
  const std::vector<std::vector<Pose>> chains = {
      {{{1, 2, 3}, {0, 0, 0}, {1, 1, 1}}},
      {{{5, 0, -2}, {0, 90, 0}, {1, 1, 1}}, {{1, 0, 0}, {0, 0, 0}, {1, 1, 1}}},
      {{{0, 1, 0}, {10, 35, -20}, {2, 0.5f, 3}}, {{1, -2, 0.5f}, {0, -70, 15}, {1, 1, 1}}},
      {{{-3, 4, 1}, {0, 45, 0}, {1, 2, 1}}, {{0, 1, 2}, {30, 0, 0}, {0.5f, 0.5f, 0.5f}}, {{2, 0, 0}, {0, 0, 80}, {3, 1, 1}}},
  };
  const glm::vec3 local(0.7f, -1.3f, 2.1f);
  for (const auto& chain : chains) {
    eng::GameObject* parent = nullptr;
    for (const Pose& pose : chain) {
      eng::GameObject& object = engine().scene().createObject("link", parent);
      object.localPosition = pose.position;
      object.localRotation = glm::quat(glm::radians(pose.eulerDegrees));
      object.localScale = pose.scale;
      parent = &object;
    }
    eng::GameObject& leaf = *parent;
    SCOPED_TRACE("chain of " + std::to_string(chain.size()));
    expectNear(leaf.position(), throughMatrix(leaf, glm::vec3(0.0f)), "position");
    expectNear(leaf.transformPoint(local), throughMatrix(leaf, local), "transformPoint");
    expectNear(leaf.inverseTransformPoint(leaf.transformPoint(local)), local, "inverse round trip");

    // Setting a world position lands the object there whatever its parents do.
    const glm::vec3 target(4.0f, -2.0f, 9.0f);
    leaf.setPosition(target);
    expectNear(leaf.position(), target, "setPosition");
    expectNear(throughMatrix(leaf, glm::vec3(0.0f)), target, "setPosition seen by the renderer");
  }
}
