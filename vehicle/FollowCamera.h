#pragma once
// The camera that follows the player's car. It sits on the camera object (beside the
// renderer's Camera) and places it after every update of the frame, so it sees the car where
// this frame's physics left it.
//
// Translation is locked to the car's drawn pose and only the heading, orbit angle and field
// of view are smoothed: the car then holds still on screen even when frames and 50 Hz physics
// steps do not line up, while turns, mode changes and speed still ease in. While the camera
// object hangs under another object (the race's intro rig) that rig places it and this
// component waits; once released, it eases back from wherever the rig left it.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <span>
#include <string>

namespace eng {
class Camera;
}

namespace veh {

class VehicleController;

enum class CameraMode { Chase, Hood, Orbit, Top, Fixed };
std::span<const char* const> enumNames(CameraMode);
inline constexpr int kCameraModeCount = 5;

class FollowCamera : public eng::Component {
 public:
  CameraMode mode = CameraMode::Chase;

  // Chase: behind and a little above, low enough to see under the body's flanks.
  float chaseDistance = 6.0f;
  float chaseHeight = 1.9f;
  float lookHeight = 0.75f;        // the point looked at, above the car's origin
  float headingFollowRate = 4.0f;  // 1/s; how quickly the view swings round behind the car
  // 0 to 1: how far the chase and top views line up with where the car travels rather than
  // where its nose points. In a drift they then swing out and show the car's side, wheels
  // and smoke, as a drift game's camera does; reversing or at a crawl they follow the nose.
  float travelShare = 0.6f;
  // Hood: fixed to the car, in its own frame.
  glm::vec3 hoodOffset{0.0f, 1.3f, 0.4f};
  // Orbit: round the car, dragged with the pointer or turning slowly by itself.
  float orbitDistance = 7.5f;
  float orbitHeight = 2.5f;
  float orbitSpeed = 12.0f;        // degrees per second when left alone
  float orbitDragSpeed = 0.3f;     // degrees per pixel of pointer travel
  float orbitResumeDelay = 2.0f;   // seconds after a drag before turning by itself again
  // Fixed: a camera by the roadside that the car drives past; beyond fixedMaxDistance metres
  // from it, or nearer than fixedMinDistance (where the car would fill the picture), the car
  // gets a new one ahead. It zooms so that about fixedFrameSize metres round the car fill the
  // picture's height, never wider than baseFieldOfView. A roadside camera stands only where it
  // sees the car, and looks again every fixedSightInterval seconds: once a barrier or a prop
  // hides the car it cuts to another place, and where no place by the road sees the car the
  // chase view stands in until one does.
  float fixedMaxDistance = 35.0f;
  float fixedMinDistance = 5.0f;
  float fixedFrameSize = 12.0f;
  float fixedSightInterval = 0.25f;
  // Top: high above and a little behind, with the car's heading pointing up the screen.
  float topHeight = 24.0f;
  float topBehind = 7.0f;
  // Field of view grows with speed to sell it.
  float baseFieldOfView = 60.0f;
  float speedFieldOfView = 14.0f;  // extra degrees at fullFieldOfViewSpeed
  float fullFieldOfViewSpeed = 180.0f;  // km/h
  float fieldOfViewRate = 3.0f;    // 1/s
  // Seconds to ease from the previous view into a new mode's view.
  float transitionTime = 0.6f;
  // Keeping the car in sight in the chase and orbit views: the lens is a ball of cameraRadius
  // that never passes into a barrier, prop or the road between the car and the wanted place.
  // It closes in before an obstacle (from obstacleMargin metres off, at pullInRate) and eases
  // back out at pullOutRate once the way is clear; over a prop too low to hide the car from a
  // little higher up it rises by up to obstacleLift metres instead.
  float cameraRadius = 0.3f;
  float obstacleMargin = 0.4f;
  float obstacleLift = 2.0f;
  float pullInRate = 10.0f;  // 1/s
  float pullOutRate = 1.5f;  // 1/s
  eng::LayerMask obstacleLayers = ~eng::LayerMask(1u << 2);  // all but the ray casts' ignore layer

  static void describeFields(eng::FieldList<FollowCamera>& f);

  void setMode(CameraMode newMode);
  // The next mode in order (the C key); Fixed stays where the camera is.
  void nextMode();
  // For automatic cycling: the next mode, and a Fixed view placed by the roadside ahead of the
  // car so that it drives past, rather than wherever the camera happened to be.
  void cycleMode();
  // Degrees about the vertical of the camera's place round the car: 0 on the world's +Z side.
  float orbitAngle() const { return orbitYaw_; }
  bool isHeldByRig() const;

  void onEnabled() override;
  void onLateUpdate() override;

 private:
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
  };
  void readModeKey();
  void follow(const VehicleController& car, float dt);
  glm::vec3 chasePlace(const eng::GameObject& car) const;
  glm::vec3 orbitPlace(const eng::GameObject& car) const;
  glm::vec3 placeFor(const eng::GameObject& car) const;  // of the views that keep the car in sight
  Pose chasePose(const eng::GameObject& car) const;
  Pose hoodPose(const eng::GameObject& car) const;
  Pose orbitPose(const eng::GameObject& car) const;
  Pose topPose(const eng::GameObject& car) const;
  Pose fixedPose(const eng::GameObject& car) const;
  Pose poseFor(const eng::GameObject& car) const;
  void updateHeading(const VehicleController& car, float dt);
  glm::vec3 headingTarget(const VehicleController& car) const;
  float fixedFieldOfView(const eng::GameObject& car) const;
  void updateOrbit(float dt);
  void updateFieldOfView(const VehicleController& car, float dt);
  bool standsInForRoadside() const { return mode == CameraMode::Fixed && standIn_; }
  bool keepsCarInSight() const {
    return mode == CameraMode::Chase || mode == CameraMode::Orbit || standsInForRoadside();
  }
  glm::vec3 focusOf(const eng::GameObject& car) const;
  Pose keepInSight(const VehicleController& car, glm::vec3 wanted, float dt);
  void expectSweepsAround(glm::vec3 focus, glm::vec3 wanted, float radius) const;
  float clearDistance(const VehicleController& car, glm::vec3 from, glm::vec3 to, float radius) const;
  float easeLift(const VehicleController& car, glm::vec3 focus, glm::vec3 wanted, float level, float dt);
  void beginTransition();
  Pose blendTransition(const Pose& target, float dt);
  void snapTo(const eng::GameObject& car);
  bool placeBySideOfRoad(const VehicleController& car);
  bool seesCar(const VehicleController& car, glm::vec3 place) const;
  void keepRoadsideInSight(const VehicleController& car, float dt);
  void cutToRoadside();

  glm::vec3 heading_{0, 0, 1};
  float orbitYaw_ = 180.0f;
  double lastDragTime_ = -1e9;
  glm::vec2 lastPointer_{0.0f};
  bool pointerWasDown_ = false;
  Pose transitionFrom_;
  float transitionLeft_ = 0;
  bool wasHeld_ = false;
  bool needsSnap_ = true;
  bool snapFieldOfView_ = false;  // a cut to a new fixed camera takes its zoom at once
  const eng::GameObject* followed_ = nullptr;
  float sightDistance_ = 1e9f;  // metres from the focus the lens may be, as eased
  float lift_ = 0;
  bool standIn_ = false;          // the chase view, while no roadside place sees the car
  float roadsideSightLeft_ = 0;   // seconds until a fixed camera looks for the car again
};

}  // namespace veh
