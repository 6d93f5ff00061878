#include "vehicle/MobileControls.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "vehicle/JoystickControl.h"
#include "vehicle/SteeringWheelControl.h"
#include "vehicle/TouchButton.h"

#include <algorithm>
#include <cmath>

namespace veh {

// Icons from the UI font's geometric shapes, each in the colour of what it does.
struct MobileButtonLook {
  const char* icon;
  const char* caption;  // empty: the icon alone
  glm::vec4 iconColor;
};

namespace {
constexpr glm::vec2 kBottomLeft{0.0f, 0.0f};
constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
// Dark glass with a light rim, as phone racing games draw their controls: the road shows
// through, and the rim finds the button against bright sky or dark tarmac alike.
constexpr glm::vec4 kControlColor{0.04f, 0.06f, 0.11f, 0.42f};
constexpr glm::vec4 kHeldColor{0.2f, 0.24f, 0.32f, 0.7f};
constexpr glm::vec4 kRimColor{1.0f, 1.0f, 1.0f, 0.38f};
constexpr glm::vec4 kKnobColor{1.0f, 1.0f, 1.0f, 0.6f};
constexpr float kRimWidth = 4.0f;
constexpr float kPausedAlpha = 0.25f;  // under the pause panel the controls fade back
// Above the race display while driving, below pop-ups and the help page; while paused behind
// every canvas of the scene, so that no corner of them lies over the pause panel.
constexpr int kSortOrder = 40;
constexpr int kPausedSortOrder = -1;
constexpr glm::vec4 kWhiteIcon{1.0f, 1.0f, 1.0f, 0.9f};
const MobileButtonLook kGasLook{"\u25B2", "GAS", {0.45f, 0.95f, 0.5f, 0.95f}};
const MobileButtonLook kBrakeLook{"\u25BC", "BRAKE", {1.0f, 0.42f, 0.38f, 0.95f}};
const MobileButtonLook kHandbrakeLook{"\u25C9", "HANDBRAKE", {1.0f, 0.72f, 0.25f, 0.95f}};
const MobileButtonLook kLeftLook{"\u25C0", "", kWhiteIcon};
const MobileButtonLook kRightLook{"\u25B6", "", kWhiteIcon};
constexpr float kGravity = 9.81f;

float heldValue(const eng::Ref<TouchButton>& button) { return button && button->held() ? 1.0f : 0.0f; }
}  // namespace

MobileControls& MobileControls::forScene(eng::Scene& scene) {
  if (MobileControls* existing = scene.findFirstActive<MobileControls>()) return *existing;
  eng::GameObject& object = scene.createObject("MobileControls");
  auto& canvas = object.addComponent<eng::Canvas>();
  canvas.sortOrder = kSortOrder;
  object.addComponent<eng::CanvasGroup>();  // fades them under the pause panel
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
  showState();
}

// A held control lights up under the thumb; with the game paused (time stands still) the
// controls fade back and let the pointer through to the pause panel.
void MobileControls::showState() {
  for (const eng::Ref<TouchButton>* button : {&gas_, &brake_, &left_, &right_, &handbrake_})
    if (TouchButton* b = button->get())
      if (auto* image = b->gameObject().getComponent<eng::Image>()) image->color = b->held() ? kHeldColor : kControlColor;
  bool paused = eng::engine().time().timeScale() == 0.0f;
  if (auto* group = gameObject().getComponent<eng::CanvasGroup>()) {
    group->alpha = paused ? kPausedAlpha : 1.0f;
    group->blocksRaycasts = !paused;
  }
  if (auto* canvas = gameObject().getComponent<eng::Canvas>()) canvas->sortOrder = paused ? kPausedSortOrder : kSortOrder;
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
      handbrake_.reset(&makeButton("Handbrake", kHandbrakeLook, kBottomRight, {-170, 170}, {240, 240}));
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

// A thin light frame just inside the control's edge; it takes no pointer.
void MobileControls::addRim(eng::GameObject& control) {
  const struct {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, size;
  } sides[] = {{"RimTop", {0, 1}, {1, 1}, {0.5f, 1}, {0, kRimWidth}},
               {"RimBottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, kRimWidth}},
               {"RimLeft", {0, 0}, {0, 1}, {0, 0.5f}, {kRimWidth, 0}},
               {"RimRight", {1, 0}, {1, 1}, {1, 0.5f}, {kRimWidth, 0}}};
  for (const auto& side : sides) {
    eng::GameObject& edge = scene().createObject(side.name, &control);
    auto& rect = edge.addComponent<eng::RectTransform>();
    rect.anchorMin = side.anchorMin;
    rect.anchorMax = side.anchorMax;
    rect.pivot = side.pivot;
    rect.sizeDelta = side.size;
    auto& image = edge.addComponent<eng::Image>();
    image.color = kRimColor;
    image.raycastTarget = false;
  }
}

TouchButton& MobileControls::makeButton(const std::string& name, const MobileButtonLook& look, glm::vec2 anchor,
                                        glm::vec2 position, glm::vec2 size) {
  eng::GameObject& object = makePanel(name, anchor, position, size, kControlColor);
  addRim(object);
  auto addText = [&](const char* objectName, const char* text, float fontSize, glm::vec2 anchorMin, glm::vec2 anchorMax,
                     glm::vec4 color) {
    eng::GameObject& child = scene().createObject(objectName, &object);
    auto& rect = child.addComponent<eng::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.sizeDelta = {0, 0};
    auto& label = child.addComponent<eng::Label>();
    label.text = text;
    label.fontSize = fontSize;
    label.fontStyle = eng::FontStyle::Bold;
    label.alignment = eng::TextAlignment::MiddleCenter;
    label.wrap = false;
    label.color = color;
  };
  bool captioned = *look.caption != 0;
  // The icon fills the upper part of a captioned control and the whole of a bare one.
  float iconSize = std::min(size.x, size.y) * (captioned ? 0.42f : 0.5f);
  addText("Icon", look.icon, iconSize, {0, captioned ? 0.25f : 0.0f}, {1, 1}, look.iconColor);
  if (captioned) addText("Caption", look.caption, 24.0f, {0, 0.04f}, {1, 0.3f}, {1, 1, 1, 0.8f});
  return object.addComponent<TouchButton>();
}

void MobileControls::makePedals(bool withArrows) {
  // Sized for a thumb: the pedals are at least 200 canvas units across (about 2 cm on a
  // phone), the gas tallest since it is held the most.
  gas_.reset(&makeButton("Gas", kGasLook, kBottomRight, {-160, 210}, {210, 300}));
  brake_.reset(&makeButton("Brake", kBrakeLook, kBottomRight, {-400, 170}, {210, 220}));
  handbrake_.reset(&makeButton("Handbrake", kHandbrakeLook, kBottomRight, {-630, 140}, {200, 200}));
  if (!withArrows) return;
  left_.reset(&makeButton("Left", kLeftLook, kBottomLeft, {170, 170}, {240, 240}));
  right_.reset(&makeButton("Right", kRightLook, kBottomLeft, {440, 170}, {240, 240}));
}

void MobileControls::makeWheel() {
  eng::GameObject& rim = makePanel("SteeringWheel", kBottomLeft, {280, 280}, {400, 400}, kControlColor);
  addRim(rim);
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
  addRim(base);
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
