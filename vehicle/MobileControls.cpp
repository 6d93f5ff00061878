#include "vehicle/MobileControls.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "vehicle/JoystickControl.h"
#include "vehicle/SteeringWheelControl.h"
#include "vehicle/TouchButton.h"

#include <algorithm>
#include <cmath>

namespace veh {

namespace {
constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
constexpr glm::vec4 kControlColor{1.0f, 1.0f, 1.0f, 0.28f};
constexpr glm::vec4 kKnobColor{1.0f, 1.0f, 1.0f, 0.6f};
constexpr float kGravity = 9.81f;

float heldValue(const eng::Ref<TouchButton>& button) { return button && button->held() ? 1.0f : 0.0f; }
}  // namespace

MobileControls& MobileControls::forScene(eng::Scene& scene) {
  if (MobileControls* existing = scene.findFirstActive<MobileControls>()) return *existing;
  eng::GameObject& object = scene.createObject("Mobile Controls");
  auto& canvas = object.addComponent<eng::Canvas>();
  canvas.sortOrder = 40;  // above the race display, below pop-ups and the help page
  return object.addComponent<MobileControls>();
}

void MobileControls::onCreated() { rebuild(); }

void MobileControls::setSensorAcceleration(const glm::vec3* acceleration) {
  sensorPresent_ = acceleration != nullptr;
  if (acceleration) sensor_ = *acceleration;
}

void MobileControls::onUpdate() {
  if (!built_ || builtType_ != MobileControllerSettings::controllerType()) rebuild();
  updateTilt(eng::engine().time().unscaledDeltaTime());
  current_ = readControls();
}

void MobileControls::updateTilt(float dt) {
  if (sensorPresent_) {
    // The accelerometer feels the ground's push, straight up at rest; tipping the right side
    // down swings that push towards the pad's left (negative x).
    float full = kGravity * std::sin(glm::radians(maxTiltAngle));
    tilt_ = full > 0 ? std::clamp(-sensor_.x / full, -1.0f, 1.0f) : 0.0f;
    return;
  }
  const eng::Input& input = eng::engine().input();
  float target = (input.key("E") ? 1.0f : 0.0f) - (input.key("Q") ? 1.0f : 0.0f);
  float step = keyTiltSpeed * dt;
  tilt_ += std::clamp(target - tilt_, -step, step);
}

VehicleInput MobileControls::readControls() const {
  VehicleInput in;
  in.throttle = heldValue(gas_);
  in.brake = heldValue(brake_);
  in.handbrake = heldValue(handbrake_);
  switch (builtType_) {
    case MobileControllerType::TouchButtons: in.steer = heldValue(right_) - heldValue(left_); break;
    case MobileControllerType::Tilt: in.steer = tilt_; break;
    case MobileControllerType::SteeringWheel: in.steer = wheel_ ? wheel_->steer() : 0.0f; break;
    case MobileControllerType::Joystick:
      if (stick_) {
        glm::vec2 v = stick_->value();
        in.steer = v.x;
        in.throttle = std::max(in.throttle, v.y);
        in.brake = std::max(in.brake, -v.y);
      }
      break;
  }
  return in;
}

void MobileControls::clearControls() {
  if (eng::GameObject* old = root_.get()) scene().destroy(*old);
  root_.reset();
  gas_.reset();
  brake_.reset();
  left_.reset();
  right_.reset();
  handbrake_.reset();
  wheel_.reset();
  stick_.reset();
}

void MobileControls::rebuild() {
  clearControls();
  builtType_ = MobileControllerSettings::controllerType();
  built_ = true;
  eng::GameObject& root = scene().createObject(enumNames(builtType_)[std::size_t(builtType_)], &gameObject());
  root_.reset(&root);
  switch (builtType_) {
    case MobileControllerType::TouchButtons: makePedals(true); break;
    case MobileControllerType::Tilt: makePedals(false); break;
    case MobileControllerType::SteeringWheel:
      makePedals(false);
      makeWheel();
      break;
    case MobileControllerType::Joystick:
      handbrake_.reset(&makeButton("Handbrake", "HAND", kBottomRight, {-160, 160}, {220, 220}));
      makeJoystick();
      break;
  }
}

eng::GameObject& MobileControls::makePanel(const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                                           glm::vec4 color) {
  eng::GameObject& object = scene().createObject(name, root_.get());
  auto& rect = object.addComponent<eng::RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  object.addComponent<eng::Image>().color = color;
  return object;
}

TouchButton& MobileControls::makeButton(const std::string& name, const std::string& caption, glm::vec2 anchor,
                                        glm::vec2 position, glm::vec2 size) {
  eng::GameObject& object = makePanel(name, anchor, position, size, kControlColor);
  eng::GameObject& text = scene().createObject("Caption", &object);
  auto& label = text.addComponent<eng::Label>();
  label.text = caption;
  label.fontSize = 40.0f;
  label.alignment = eng::TextAlignment::MiddleCenter;
  return object.addComponent<TouchButton>();
}

void MobileControls::makePedals(bool withArrows) {
  gas_.reset(&makeButton("Gas", "GAS", kBottomRight, {-150, 200}, {190, 280}));
  brake_.reset(&makeButton("Brake", "BRAKE", kBottomRight, {-380, 160}, {190, 200}));
  handbrake_.reset(&makeButton("Handbrake", "HAND", kBottomRight, {-600, 130}, {170, 170}));
  if (!withArrows) return;
  left_.reset(&makeButton("Left", "<", kBottomLeft, {160, 160}, {220, 220}));
  right_.reset(&makeButton("Right", ">", kBottomLeft, {420, 160}, {220, 220}));
}

void MobileControls::makeWheel() {
  eng::GameObject& rim = makePanel("SteeringWheel", kBottomLeft, {280, 280}, {400, 400}, kControlColor);
  // A bar across the rim shows the wheel's angle.
  eng::GameObject& spoke = scene().createObject("Spoke", &rim);
  auto& rect = spoke.addComponent<eng::RectTransform>();
  rect.sizeDelta = {360, 50};
  auto& image = spoke.addComponent<eng::Image>();
  image.color = kKnobColor;
  image.raycastTarget = false;  // the rim takes the drag
  wheel_.reset(&rim.addComponent<SteeringWheelControl>());
}

void MobileControls::makeJoystick() {
  eng::GameObject& base = makePanel("Joystick", kBottomLeft, {280, 280}, {320, 320}, kControlColor);
  eng::GameObject& knob = scene().createObject("Knob", &base);
  auto& rect = knob.addComponent<eng::RectTransform>();
  rect.sizeDelta = {130, 130};
  auto& image = knob.addComponent<eng::Image>();
  image.color = kKnobColor;
  image.raycastTarget = false;
  auto& stick = base.addComponent<JoystickControl>();
  stick.knob.reset(&knob);
  stick_.reset(&stick);
}

}  // namespace veh
