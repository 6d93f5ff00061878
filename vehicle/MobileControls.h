#pragma once
// The on-screen controls for the kind chosen in MobileControllerSettings, built in code on a
// canvas of their own and rebuilt when the kind changes:
//   touch buttons  left and right arrows, gas, brake and handbrake pedals
//   tilt           gas, brake and handbrake; steering from tilting (a pad's motion sensor
//                  where one is plugged in, else Q and E tip an imaginary phone)
//   steering wheel a wheel to drag round, with the three pedals
//   joystick       one stick for steering, gas and brake, with the handbrake
// What they ask for is read through current(), which PlayerInput mixes with its other sources.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "vehicle/MobileControllerSettings.h"
#include "vehicle/VehicleInput.h"

#include <glm/glm.hpp>

#include <string>

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace veh {

class JoystickControl;
struct MobileButtonLook;
class SteeringWheelControl;
class TouchButton;

class MobileControls : public eng::Component {
 public:
  float maxTiltAngle = 30.0f;   // degrees of tilt for full lock
  float keyTiltSpeed = 2.5f;    // full tilt per second while Q or E is held

  // The scene's on-screen controls, made on a new root object when the scene has none.
  static MobileControls& forScene(eng::Scene& scene);

  VehicleInput current() const { return current_; }
  MobileControllerType builtType() const { return builtType_; }
  float tilt() const { return tilt_; }  // -1 (tipped left) to 1
  // A gamepad's accelerometer, when one reports; otherwise the keys tilt.
  void setSensorAcceleration(const glm::vec3* acceleration);

  void onCreated() override;
  void onUpdate() override;

 private:
  void rebuild();
  void clearControls();
  eng::GameObject& makePanel(const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color);
  TouchButton& makeButton(const std::string& name, const MobileButtonLook& look, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size);
  void addRim(eng::GameObject& control);
  void showState();
  void makePedals(bool withArrows);
  void makeWheel();
  void makeJoystick();
  void updateTilt(float dt);
  VehicleInput readControls() const;

  eng::Ref<eng::GameObject> root_;
  eng::Ref<TouchButton> gas_, brake_, left_, right_, handbrake_;
  eng::Ref<SteeringWheelControl> wheel_;
  eng::Ref<JoystickControl> stick_;
  MobileControllerType builtType_ = MobileControllerType::TouchButtons;
  bool built_ = false;
  VehicleInput current_;
  float tilt_ = 0;
  bool sensorPresent_ = false;
  glm::vec3 sensor_{0.0f};
};

}  // namespace veh
