// The layer's components come from scene files by their class names, with their fields, and
// a bad value names the file and the field.
#include "ExtrasFixture.h"

#include "vehicle/FollowCamera.h"
#include "vehicle/PlayerCamera.h"
#include "vehicle/VehicleRecorder.h"

namespace vehicle_test {
namespace {

// Feeds small scene texts to the engine and checks what comes out: components created by type name
// with the field values given, or an error that says where the text is wrong. Both tests go
// through load, which replaces the scene and turns a ContentError into its message, with an empty
// string meaning success. The good scene is then searched by object name, while the bad ones are
// judged by their message alone.
class ExtrasSceneFileTest : public ExtrasFixture {
 protected:
  std::string load(const std::string& text) {
    try {
      engine_->replaceScene(eng::json::parse(text), "scenes/Track.json", "Track", 1);
    } catch (const eng::ContentError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(ExtrasSceneFileTest, CamerasRecorderAndARacingLineLoadWithTheirFields) {
  ASSERT_EQ(load(R"({"objects":[
    {"name":"Camera","components":[
      {"type":"FollowCamera","mode":"Top","chaseDistance":7.5,"hoodOffset":[0,1.1,0.3]},
      {"type":"PlayerCamera","cycleInterval":4},
      {"type":"VehicleRecorder","loopReplay":false}]},
    {"name":"Line","components":[{"type":"WaypointPath","closedLoop":false}],
     "children":[{"name":"A","position":[0,0,0]},{"name":"B","position":[0,0,30]},{"name":"C","position":[20,0,40]}]},
    {"name":"Driver","components":[{"type":"Autopilot","path":"Line","driftAngle":30,"topSpeed":90}]}]})"),
            "");
  eng::GameObject* camera = scene().find("Camera");
  ASSERT_NE(camera, nullptr);
  auto* follow = camera->getComponent<veh::FollowCamera>();
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->mode, veh::CameraMode::Top);
  EXPECT_FLOAT_EQ(follow->chaseDistance, 7.5f);
  EXPECT_FLOAT_EQ(follow->hoodOffset.z, 0.3f);
  EXPECT_FLOAT_EQ(camera->getComponent<veh::PlayerCamera>()->cycleInterval, 4.0f);
  EXPECT_FALSE(camera->getComponent<veh::VehicleRecorder>()->loopReplay);
  auto* line = scene().find("Line")->getComponent<veh::WaypointPath>();
  EXPECT_FALSE(line->closedLoop);
  EXPECT_EQ(line->points().size(), 3u);
  auto* pilot = scene().find("Driver")->getComponent<veh::Autopilot>();
  // The file gives the path as an object name, "Line", and loading has to turn that into the
  // object's WaypointPath component, so the two pointers are compared.
  EXPECT_EQ(pilot->path.get(), line);
  EXPECT_FLOAT_EQ(pilot->driftAngle, 30.0f);
}

TEST_F(ExtrasSceneFileTest, ABadValueNamesTheFileAndTheField) {
  struct Case {
    const char* component;
    const char* where;
  };
  // Each where is a position in the JSON text. A wrong value is placed at its field, but cycleTime
  // is an unknown key, so there the expected position stops at the component.
  const Case cases[] = {
      {R"({"type":"FollowCamera","mode":"Sideways"})", "/objects/0/components/0/mode"},
      {R"({"type":"FollowCamera","mode":9})", "/objects/0/components/0/mode"},
      {R"({"type":"PlayerCamera","cycleTime":3})", "/objects/0/components/0"},
      {R"({"type":"Autopilot","path":"Nowhere"})", "/objects/0/components/0/path"},
      {R"({"type":"WaypointPath","closedLoop":"yes"})", "/objects/0/components/0/closedLoop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    std::string error = load(std::string(R"({"objects":[{"name":"X","components":[)") + c.component + "]}]}");
    // A text that loaded by mistake leaves error empty, so both searches fail and the case is
    // caught.
    EXPECT_NE(error.find("scenes/Track.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace vehicle_test
