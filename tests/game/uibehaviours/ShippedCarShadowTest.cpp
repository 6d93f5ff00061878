// The shipped cars with their shadows, on flat ground: what the component does with the real
// templates' mesh, scale, shade and wheel heights.
#include "game/GameFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiTexture.h"
#include "vehicle/VehicleController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

class ShippedCarShadowTest : public gametest::GameTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    auto& ground = engine_->scene().createObject("Ground");
    ground.layer = engine_->layers().indexOf("Track");
    ground.addComponent<eng::PlaneCollider>();
  }
};

TEST_P(ShippedCarShadowTest, ShadowLiesFlatJustAboveTheGroundAndCoversTheCar) {
  auto tmpl = engine_->assets().load<eng::Template>(std::string("templates/cars/") + GetParam() + ".json");
  eng::GameObject& car =
      engine_->instantiate(*tmpl, {3, 0.2f, -2}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
  for (int i = 0; i < 120; ++i) engine_->runFrame(1.0f / 60.0f);  // settle on the springs

  eng::GameObject* shadow = car.find("Shadow");
  ASSERT_NE(shadow, nullptr);
  const eng::MeshRenderer* renderer = shadow->getComponent<eng::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_TRUE(renderer->mesh && !renderer->mesh->vertices().empty());
  EXPECT_TRUE(renderer->enabled());
  // Laid flat, the mesh must face up: seen edge-on or from below it does not show.
  for (const eng::Vertex& v : renderer->mesh->vertices())
    ASSERT_GT(glm::dot(shadow->rotation() * v.normal, glm::vec3(0, 1, 0)), 0.999f) << renderer->mesh->name;
  for (const eng::Vertex& v : renderer->mesh->vertices())
    ASSERT_NEAR(shadow->transformPoint(v.position).y, shadow->position().y, 1e-3f) << "flat";
  float height = shadow->position().y;
  EXPECT_GT(height, 0.01f);
  EXPECT_LT(height, 0.1f);
  glm::vec3 offCentre = shadow->position() - car.position();
  EXPECT_LT(glm::length(glm::vec2(offCentre.x, offCentre.z)), 0.05f);

  const glm::vec3 body = car.getComponent<eng::BoxCollider>()->size;
  // The footprint in the car's own axes, from the mesh's corners as drawn.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const eng::Vertex& v : renderer->mesh->vertices()) {
    glm::vec3 local = car.inverseTransformPoint(shadow->transformPoint(v.position));
    lo = glm::min(lo, glm::vec2(local.x, local.z));
    hi = glm::max(hi, glm::vec2(local.x, local.z));
  }
  glm::vec2 size = hi - lo;
  EXPECT_GE(size.x, body.x);
  EXPECT_LE(size.x, body.x + 0.6f);
  EXPECT_GE(size.y, body.z);
  EXPECT_LE(size.y, body.z + 0.6f);

  // Soft shade, not a slab: dense under the middle, clear at the rim and the corners (at night,
  // with no sun shadow to hide it, a hard-edged quad read as a black plate under the car).
  const eng::Material* shade = renderer->material(0);
  ASSERT_NE(shade, nullptr);
  EXPECT_GT(shade->color.a, 0.3f);
  ASSERT_TRUE(shade->texture) << "a flat colour gives hard edges";
  std::shared_ptr<const eng::Image2D> picture = shade->texture->image();
  ASSERT_TRUE(picture && picture->width > 8 && picture->height > 8);
  auto alphaAt = [&](float u, float v) {
    int x = std::min(picture->width - 1, int(u * float(picture->width)));
    int y = std::min(picture->height - 1, int(v * float(picture->height)));
    return int(picture->rgba[std::size_t((y * picture->width + x) * 4 + 3)]);
  };
  EXPECT_GT(alphaAt(0.5f, 0.5f), 200) << "middle";
  for (auto [u, v] : {std::pair{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.0f}, {0.5f, 1.0f}})
    EXPECT_LT(alphaAt(u, v), 16) << "rim at " << u << ", " << v;
}

INSTANTIATE_TEST_SUITE_P(Cars, ShippedCarShadowTest, ::testing::Values("Coupe", "Hatchback", "Muscle", "Rally"));

}  // namespace
