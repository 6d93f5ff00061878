// The showroom camera's orbit, drag and easing, and the shop's camera and category operations.
#include "game/garage/GarageFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "garage/ShowroomWheelView.h"
#include "garage/Vexa_UIMobileDrag.h"
#include "profile/Vexa_API.h"
#include "vehicle/WheelCollider.h"

#include <glm/gtx/norm.hpp>

using garagetest::GarageFixture;
using nlohmann::json;

TEST(ShowroomCameraClamp, WrapsOnceThenLimits) {
  struct Case {
    float angle, expected;
  } cases[] = {{400, 35}, {-370, 5}, {20, 20}, {365, 5}, {-300, 5}, {4, 5}, {36, 35}, {-720, 5}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Vexa_ShowroomCamera::ClampAngle(c.angle, 5, 35), c.expected) << c.angle;
}

TEST_F(GarageFixture, CameraTurnsByItselfAndKeepsItsPitchInRange) {
  cameraFields = {{"smooth", false}};
  loadMenu();
  EXPECT_FLOAT_EQ(camera().orbitY, 5.0f);  // 0 raised to minY on the first update
  float before = camera().orbitX;
  frames(60);
  EXPECT_NEAR(camera().orbitX - before, 5.0f, 1e-3f);  // 5 degrees a second of game time
  engine().time().setTimeScale(0);
  before = camera().orbitX;
  frames(30);
  EXPECT_FLOAT_EQ(camera().orbitX, before);  // stands still while the game is paused
  // Unsmoothed, the camera sits exactly at its distance from the target, every frame.
  glm::vec3 target = object("Target").position();
  EXPECT_NEAR(glm::length(object("Main Camera").position() - target), 8.0f, 1e-4f);
}

TEST_F(GarageFixture, CameraYawIsNeverWrapped) {
  cameraFields = {{"orbitX", 358.0f}};
  loadMenu();
  frames(60);
  EXPECT_GT(camera().orbitX, 360.0f);
}

TEST_F(GarageFixture, DraggingTurnsTheCamera) {
  loadMenu();
  camera().orbitingNow = false;
  camera().orbitY = 20;
  float yaw = camera().orbitX;
  eng::PointerEvent drag;
  drag.delta = {10, 0};
  camera().OnDrag(drag);
  EXPECT_FLOAT_EQ(camera().orbitX, yaw + 2.0f);
  drag.delta = {0, 10};  // upwards in UI space
  camera().OnDrag(drag);
  EXPECT_FLOAT_EQ(camera().orbitY, 18.0f);
}

TEST_F(GarageFixture, DragAreaForwardsToTheCamera) {
  extraObjects.push_back({{"name", "Drag"}, {"components", {{{"type", "Vexa_UIMobileDrag"}}}}});
  loadMenu();
  camera().orbitingNow = false;
  auto* area = object("Drag").getComponent<Vexa_UIMobileDrag>();
  ASSERT_EQ(area->showroomCamera.get(), &camera());
  float yaw = camera().orbitX;
  eng::PointerEvent drag;
  drag.delta = {-25, 0};
  area->onDrag(drag);
  EXPECT_FLOAT_EQ(camera().orbitX, yaw - 5.0f);
}

// The easing factor is real frame time × 10, kept within 0..1 for position and rotation alike.
TEST_F(GarageFixture, SmoothCameraEasesByRealFrameTime) {
  loadMenu();
  Vexa_ShowroomCamera& cam = camera();
  cam.orbitingNow = false;
  eng::GameObject& self = object("Main Camera");
  glm::vec3 target = object("Target").position();
  glm::quat wanted = eng::eulerDegrees(glm::vec3(cam.orbitY, cam.orbitX, 0.0f));
  glm::vec3 goal = target + wanted * glm::vec3(0, 0, -cam.distance);

  self.setPositionAndRotation(goal + glm::vec3(10, 0, 0), wanted);
  frames(1, 0.016f);
  EXPECT_NEAR(glm::distance(self.position(), goal), 10.0f * (1 - 0.16f), 1e-3f);
  self.setPositionAndRotation(goal + glm::vec3(10, 0, 0), glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
  frames(1, 0.2f);  // factor 2, limited to 1: the pose is reached, not overshot
  EXPECT_NEAR(glm::distance(self.position(), goal), 0.0f, 1e-4f);
  EXPECT_NEAR(std::abs(glm::dot(self.rotation(), wanted)), 1.0f, 1e-5f);
}

TEST_F(GarageFixture, CameraWithoutTargetWarnsOnceAndStops) {
  cameraFields = {{"target", nullptr}};
  loadMenu();
  frames(5);
  EXPECT_EQ(countLinesContaining("Camera target not found!"), 1);
  EXPECT_FALSE(camera().enabled());
}

TEST_F(GarageFixture, ShopSteersTheCamera) {
  extraObjects.push_back({{"name", "Shop"}, {"components", {{{"type", "Vexa_ModHandler"}}}}});
  loadMenu();
  auto* shop = Vexa_ModHandler::Instance();
  ASSERT_NE(shop, nullptr);
  shop->ToggleAutoRotation(false);
  EXPECT_FALSE(camera().orbitingNow);
  shop->SetHorizontal(90);
  shop->SetVertical(30);
  frames(1);
  EXPECT_FLOAT_EQ(camera().orbitX, 90);
  EXPECT_FLOAT_EQ(camera().orbitY, 30);
  shop->SetVertical(80);
  frames(1);
  EXPECT_FLOAT_EQ(camera().orbitY, 35);
}

// The active category button turns green; the other eight take the body-paint button's colour
// as the shop found it.
TEST_F(GarageFixture, CategoryButtonsTintTheActiveOne) {
  json shop = {{"type", "Vexa_ModHandler"}};
  json buttons = json::array();
  const char* names[] = {"bodyPaintButton", "rimButton", "customizationButton", "upgradeButton", "decalsButton",
                         "neonsButton", "spoilersButton", "sirensButton", "flagsButton"};
  for (const char* n : names) {
    buttons.push_back({{"name", n}, {"components", {garagetest::rectFill(), {{"type", "Image"}, {"color", {0.2, 0.3, 0.4, 1}}}, {{"type", "Button"}}}}});
    shop[n] = std::string("Shop/") + n;
  }
  extraObjects.push_back({{"name", "Shop"}, {"components", {shop}}, {"children", buttons}});
  loadMenu();
  auto* handler = Vexa_ModHandler::Instance();
  object("Shop/bodyPaintButton").getComponent<eng::Image>()->color = {1, 0, 0, 1};  // a later change is not the original
  handler->CheckButtonColors("Shop/neonsButton");
  for (const char* n : names) {
    glm::vec4 expected = std::string(n) == "neonsButton" ? glm::vec4(0, 1, 0, 1) : glm::vec4(0.2f, 0.3f, 0.4f, 1);
    EXPECT_EQ(object(std::string("Shop/") + n).getComponent<eng::Image>()->color, expected) << n;
  }
}

// The shop's record of a bought property does not test the balance: its callers do.
TEST_F(GarageFixture, BuyPropertyChargesWithoutTestingTheBalance) {
  extraObjects.push_back({{"name", "Shop"}, {"components", {{{"type", "Vexa_ModHandler"}}}}});
  prefs.setInt("Currency", 200);
  loadMenu();
  Vexa_ModHandler::Instance()->BuyProperty(500, "OwnedColor3");
  EXPECT_EQ(prefs.getInt("OwnedColor3", 0), 1);
  EXPECT_EQ(prefs.getInt("Currency", 0), -300);
}

// The wheel category brings the camera down to the near front wheel, looking at it from the
// flank a little ahead, close enough for the wheel to fill a good part of the picture; closing
// it gives back the orbit round the car.
TEST_F(GarageFixture, TheWheelCategoryFramesTheNearFrontWheelAndGivesTheOrbitBack) {
  useShippedCars({"Coupe"});
  cameraFields = {{"smooth", false}, {"distance", 8.0f}, {"orbitX", 200.0f}};
  extraObjects.push_back({{"name", "Floor"}, {"components", {{{"type", "PlaneCollider"}}}}});
  extraObjects.push_back({{"name", "WheelsPanel"}, {"active", false}, {"components", {{{"type", "ShowroomWheelView"}}}}});
  loadMenu();
  frames(10);
  const eng::GameObject& car = Vexa_MainMenuManager::Instance()->currentCar->gameObject();
  const eng::GameObject& lens = object("Main Camera");
  veh::WheelCollider* expected = ShowroomWheelView::nearFrontWheel(car, lens.position());
  ASSERT_NE(expected, nullptr);

  object("WheelsPanel").setActive(true);
  frames(30);
  const auto& view = *object("WheelsPanel").getComponent<ShowroomWheelView>();
  const glm::vec3 wheel = expected->wheelCenter();
  const glm::vec3 toCamera = lens.position() - wheel;
  EXPECT_NEAR(glm::length(toCamera), view.distance, 0.05f);
  EXPECT_GT(glm::dot(glm::normalize(lens.forward()), glm::normalize(-toCamera)), 0.999f) << "looking at the wheel";
  const glm::vec3 out = wheel - car.position();
  EXPECT_GT(glm::dot(toCamera, car.right()) * glm::dot(out, car.right()), 0.0f) << "from the wheel's own side";
  EXPECT_GT(glm::dot(toCamera, car.forward()), 0.0f) << "a little ahead of it";
  // A wheel 0.68 m across seen from 2.6 m with the showroom's lens takes about a third of the
  // picture's height; from the orbit's 8 m round the car's middle it took a tenth.
  const float tall = 2.0f * expected->radius / glm::length(toCamera);
  EXPECT_GT(tall, 0.25f);
  const glm::vec3 held = lens.position();
  frames(60);
  EXPECT_LT(glm::distance(lens.position(), held), 0.05f) << "holds still while choosing (the car settling aside)";

  object("WheelsPanel").setActive(false);
  frames(2);
  EXPECT_TRUE(camera().orbitingNow);
  EXPECT_NEAR(glm::distance(lens.position(), object("Target").position()), 8.0f, 1e-3f);
}
