// Physics components as content files describe them: fields by name, bad values refused with
// the file and the place in it.
#include "PhysicsFixture.h"

#include "engine/core/ContentError.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/physics/RigidBody.h"

#include <string>

namespace physics_test {
namespace {

class PhysicsContentTest : public PhysicsFixture {
 protected:
  PhysicsContentTest() { eng::registerPhysicsComponents(engine_->registry()); }
  eng::GameObject& instantiate(const eng::json& object) {
    eng::Template source{object.value("name", std::string("Thing")), "templates/props/Test.json", object};
    return engine_->instantiate(source, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  }
};

TEST_F(PhysicsContentTest, ATemplatesBodyAndCollidersComeAliveWithTheirFields) {
  object("Ground").addComponent<eng::PlaneCollider>();
  eng::GameObject& crate = instantiate(eng::json::parse(R"({
    "name": "Crate", "position": [0, 3, 0],
    "components": [
      { "type": "RigidBody", "mass": 40, "drag": 0.5, "centerOfMass": [0, -0.2, 0] },
      { "type": "BoxCollider", "size": [2, 1, 1], "friction": 0.9 }
    ]})"));
  auto* body = crate.getComponent<eng::RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->mass, 40.0f);
  EXPECT_EQ(crate.getComponent<eng::BoxCollider>()->size, glm::vec3(2, 1, 1));
  simulate(3.0f);
  EXPECT_NEAR(crate.position().y, 0.5f, 0.02f);  // a 1 m tall box resting on the ground
}

TEST_F(PhysicsContentTest, BadValuesNameTheFileAndTheField) {
  struct Case {
    const char* component;
    const char* field;  // named in the message, and in the JSON pointer when its value is bad
  };
  const Case cases[] = {
      {R"({ "type": "BoxCollider", "size": [1, 0, 1] })", "size"},
      {R"({ "type": "SphereCollider", "radius": -0.5 })", "radius"},
      {R"({ "type": "RigidBody", "mass": 0 })", "mass"},
      {R"({ "type": "RigidBody", "inertiaTensor": [1, -2, 1] })", "inertiaTensor"},
      {R"({ "type": "MeshCollider", "vertices": [[0,0,0],[1,0,0],[0,0,1]], "indices": [0, 1] })", "indices"},
      {R"({ "type": "BoxCollider", "sise": [1, 1, 1] })", "sise"},
  };
  for (const Case& c : cases) {
    eng::json object = {{"name", "Broken"}, {"components", eng::json::array({eng::json::parse(c.component)})}};
    try {
      instantiate(object);
      ADD_FAILURE() << c.component << " was accepted";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.file(), "templates/props/Test.json") << c.component;
      EXPECT_NE(e.pointer().find("/components/0"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(scene().find("Broken"), nullptr);  // nothing half-built is left behind
}

}  // namespace
}  // namespace physics_test
