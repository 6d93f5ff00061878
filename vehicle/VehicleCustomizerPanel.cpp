/*
 * Builds a page of sliders, colour buttons and captions when the component is created, then turns
 * each use of them into a change to the active player vehicle. Slider callbacks and colour buttons
 * end in storeAndApply, which looks the car up afresh every time, so a change of car needs no new
 * wiring. In the other direction, refreshControls copies the car's present values into the sliders
 * without raising their callbacks. Show, Reload and ResetToOwn all finish with it, which is how
 * the controls catch up after another car becomes active.
 */
#include "vehicle/VehicleCustomizerPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleCustomization.h"
#include "vehicle/VehicleManager.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace veh {

namespace {
struct ColorChoice {
  std::string_view name;
  glm::vec4 color;
};
// Headlights and smoke share one palette: a short list reads better on a phone than pickers.
constexpr std::array<ColorChoice, 5> kColorChoices{{
    {"White", {1.0f, 0.97f, 0.9f, 1.0f}},
    {"Amber", {1.0f, 0.7f, 0.25f, 1.0f}},
    {"Ice", {0.6f, 0.8f, 1.0f, 1.0f}},
    {"Red", {0.95f, 0.2f, 0.15f, 1.0f}},
    {"Black", {0.08f, 0.08f, 0.08f, 1.0f}},
}};

// Used as both anchor and pivot, so positions count from the parent's top left corner: x grows to
// the right and y is negative going down.
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};

eng::GameObject& addBox(eng::Scene& scene, eng::GameObject& parent, const std::string& name, glm::vec2 position,
                        glm::vec2 size, glm::vec4 color) {
  eng::GameObject& object = scene.createObject(name, &parent);
  auto& rect = object.addComponent<eng::RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = kTopLeft;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  object.addComponent<eng::Image>().color = color;
  return object;
}

// The box is a fixed 560 wide and 1.4 times the font size high, 56 for size 40; with wrapping off,
// longer text stays on one line.
eng::Label& addLabel(eng::Scene& scene, eng::GameObject& parent, const std::string& name, const std::string& text,
                     glm::vec2 position, float size) {
  eng::GameObject& object = scene.createObject(name, &parent);
  auto& rect = object.addComponent<eng::RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = kTopLeft;
  rect.anchoredPosition = position;
  rect.sizeDelta = {560.0f, size * 1.4f};
  auto& label = object.addComponent<eng::Label>();
  label.text = text;
  label.fontSize = size;
  label.wrap = false;
  return label;
}

eng::Button& addButton(eng::Scene& scene, eng::GameObject& parent, const std::string& name, const std::string& caption,
                       glm::vec2 position, glm::vec2 size, glm::vec4 color) {
  eng::GameObject& object = addBox(scene, parent, name, position, size, color);
  eng::Label& label = addLabel(scene, object, "Caption", caption, {0, 0}, 26);
  // Replaces the top-left placement addLabel gave the caption: anchors at opposite corners with a
  // zero sizeDelta make it exactly as large as the button, so centred text sits in the button's
  // middle whatever its size.
  auto& rect = *label.gameObject().getComponent<eng::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.pivot = {0.5f, 0.5f};
  rect.sizeDelta = {0, 0};
  label.alignment = eng::TextAlignment::MiddleCenter;
  return object.addComponent<eng::Button>();
}
}  // namespace

void VehicleCustomizerPanel::describeFields(eng::FieldList<VehicleCustomizerPanel>& f) {
  f.add("startShown", &VehicleCustomizerPanel::startShown);
  f.add("sortOrder", &VehicleCustomizerPanel::sortOrder);
}

// The quoted names are what a scene's controls refer to, so renaming one breaks the scenes that
// use it. Colours travel as text, which lets the palette buttons and a scene's controls share the
// same two methods.
void VehicleCustomizerPanel::registerWithActions(eng::ComponentRegistry& registry, const std::string& name) {
  using Panel = VehicleCustomizerPanel;
  registry.add<Panel>(name);
  registry.addAction<Panel>(name, "Show", &Panel::Show);
  registry.addAction<Panel>(name, "Hide", &Panel::Hide);
  registry.addAction<Panel>(name, "Toggle", &Panel::Toggle);
  registry.addAction<Panel>(name, "Reload", &Panel::Reload);
  registry.addAction<Panel>(name, "ResetToOwn", &Panel::ResetToOwn);
  registry.addAction<Panel, float>(name, "SetRideHeight", &Panel::SetRideHeight);
  registry.addAction<Panel, float>(name, "SetCamber", &Panel::SetCamber);
  registry.addAction<Panel, std::string>(name, "SetHeadlightColor", &Panel::SetHeadlightColor);
  registry.addAction<Panel, std::string>(name, "SetSmokeColor", &Panel::SetSmokeColor);
}

// The page has to be built first, because refreshControls skips any slider or caption that does
// not exist yet.
void VehicleCustomizerPanel::onCreated() {
  build().setActive(startShown);
  refreshControls();
}

void VehicleCustomizerPanel::Show() {
  if (eng::GameObject* p = page_.get()) p->setActive(true);
  // The active car or its settings may have changed while the page was hidden, so the controls are
  // read again at each opening.
  refreshControls();
}

void VehicleCustomizerPanel::Hide() {
  if (eng::GameObject* p = page_.get()) p->setActive(false);
}

void VehicleCustomizerPanel::Toggle() { shown() ? Hide() : Show(); }

// Tests the reference before using it, so a page that was never built or is already gone counts as
// hidden.
bool VehicleCustomizerPanel::shown() const { return page_ && page_->activeSelf(); }

void VehicleCustomizerPanel::Reload() {
  if (VehicleController* active = car()) VehicleCustomization::applyStoredCustomization(*active);
  refreshControls();
}

VehicleController* VehicleCustomizerPanel::car() const { return VehicleManager::activePlayerVehicle(); }

// Only the ride height is filled in; the empty settings leave camber and colours alone, both in
// the store and on the car.
void VehicleCustomizerPanel::SetRideHeight(float metres) {
  VehicleCustomization::Settings change;
  change.rideHeight = metres;
  storeAndApply(change);
  refreshCaptions();
}

void VehicleCustomizerPanel::SetCamber(float degrees) {
  VehicleCustomization::Settings change;
  change.camber = degrees;
  storeAndApply(change);
  refreshCaptions();
}

void VehicleCustomizerPanel::SetHeadlightColor(std::string rgba) {
  VehicleCustomization::Settings change;
  change.headlightColor = colorArgument("SetHeadlightColor", rgba);
  // Text that does not parse has already been logged by colorArgument and ends here, so the store
  // and the car keep their former colour.
  if (change.headlightColor) storeAndApply(change);
}

void VehicleCustomizerPanel::SetSmokeColor(std::string rgba) {
  VehicleCustomization::Settings change;
  change.smokeColor = colorArgument("SetSmokeColor", rgba);
  if (change.smokeColor) storeAndApply(change);
}

std::optional<glm::vec4> VehicleCustomizerPanel::colorArgument(std::string_view operation, const std::string& rgba) const {
  std::optional<glm::vec4> color = VehicleCustomization::parseColor(rgba);
  if (!color) eng::log::errorf("{}: {} needs \"r,g,b,a\" of 0 to 1, not \"{}\"", gameObject().path(), operation, rgba);
  return color;
}

// Stored first: what the player sees must be what comes back next time.
void VehicleCustomizerPanel::storeAndApply(const VehicleCustomization::Settings& change) {
  VehicleController* active = car();
  // With no active car the change is dropped altogether, since the store's keys are formed from a
  // car.
  if (!active) return;
  VehicleCustomization::store(*active, change);
  VehicleCustomization::of(*active).apply(change);
}

void VehicleCustomizerPanel::ResetToOwn() {
  VehicleController* active = car();
  if (!active) return;
  // On a car without the component this adds it, which records the car's own values before
  // anything is altered, so own() below is already filled.
  VehicleCustomization& customization = VehicleCustomization::of(*active);
  VehicleCustomization::store(*active, customization.own());
  customization.apply(customization.own());
  // Brings the sliders back too, as the reset changed the car without going through them.
  refreshControls();
}

// The controls show the car as it stands; a car never customised shows its own values
// without being given a customisation component just for being looked at.
void VehicleCustomizerPanel::refreshControls() {
  VehicleController* active = car();
  // Looks the component up instead of calling of(), which would add one. A null result makes both
  // sliders show 0, the ride height at which the body sits at its own level.
  const VehicleCustomization* customization = active ? active->gameObject().getComponent<VehicleCustomization>() : nullptr;
  // Setting the value silently matters: a notification would run SetRideHeight and store a value
  // merely because the page was refreshed.
  if (rideHeight_) rideHeight_->setValueWithoutNotify(customization ? customization->rideHeight() : 0.0f);
  if (camber_) camber_->setValueWithoutNotify(customization ? customization->camber() : 0.0f);
  if (carCaption_) carCaption_->setText(active ? active->gameObject().root()->name : "No car");
  refreshCaptions();
}

// Takes the numbers from the sliders, not from the car, so it must follow any change to their
// values. Metres become signed millimetres: 0.05 reads as "+50 mm".
void VehicleCustomizerPanel::refreshCaptions() {
  if (rideHeightCaption_ && rideHeight_)
    rideHeightCaption_->setText(fmt::format("Ride height {:+.0f} mm", rideHeight_->value() * 1000.0f));
  if (camberCaption_ && camber_) camberCaption_->setText(fmt::format("Camber {:+.1f}°", camber_->value()));
}

eng::GameObject& VehicleCustomizerPanel::build() {
  eng::Scene& s = scene();
  eng::GameObject& page = s.createObject("Customizer", &gameObject());
  page.addComponent<eng::Canvas>().sortOrder = sortOrder;
  eng::GameObject& panel = s.createObject("Panel", &page);
  auto& rect = panel.addComponent<eng::RectTransform>();
  // Anchored and pivoted at the middle of the left edge, the panel stays vertically centred and 40
  // from the side on any screen shape.
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.5f};
  rect.anchoredPosition = {40.0f, 0.0f};
  rect.sizeDelta = {640.0f, 760.0f};
  panel.addComponent<eng::Image>().color = {0.05f, 0.06f, 0.08f, 0.85f};

  addLabel(s, panel, "Title", "Stance and lights", {30, -24}, 40).fontStyle = eng::FontStyle::Bold;
  carCaption_.reset(&addLabel(s, panel, "Car", "", {30, -80}, 26));
  rideHeightCaption_.reset(&addLabel(s, panel, "Ride Height Caption", "", {30, -130}, 28));
  // The limits come from the customisation's own constants, so the slider spans -0.08 to 0.08 m
  // and cannot ask for more than the suspension has.
  rideHeight_.reset(&addSlider(panel, "Ride Height", -175, -VehicleCustomization::kMaxRideHeight,
                               VehicleCustomization::kMaxRideHeight));
  rideHeight_->onValueChanged.subscribe([this](float v) { SetRideHeight(v); });
  camberCaption_.reset(&addLabel(s, panel, "Camber Caption", "", {30, -235}, 28));
  camber_.reset(&addSlider(panel, "Camber", -280, -VehicleCustomization::kMaxCamber, VehicleCustomization::kMaxCamber));
  camber_->onValueChanged.subscribe([this](float v) { SetCamber(v); });
  addLabel(s, panel, "Headlights Caption", "Headlights", {30, -345}, 28);
  // The row is told which setter to call, so both palettes share one piece of building code.
  addColorRow(panel, "Headlights", -390, &VehicleCustomizerPanel::SetHeadlightColor);
  addLabel(s, panel, "Smoke Caption", "Tyre smoke", {30, -475}, 28);
  addColorRow(panel, "Smoke", -520, &VehicleCustomizerPanel::SetSmokeColor);

  const glm::vec4 grey{0.25f, 0.27f, 0.3f, 1.0f};
  addButton(s, panel, "Reset", "RESET", {30, -650}, {270, 80}, grey).onClick.subscribe([this] { ResetToOwn(); });
  addButton(s, panel, "Close", "CLOSE", {340, -650}, {270, 80}, grey).onClick.subscribe([this] { Hide(); });
  page_.reset(&page);
  return page;
}

eng::Slider& VehicleCustomizerPanel::addSlider(eng::GameObject& parent, const std::string& name, float y, float minValue,
                                               float maxValue) {
  eng::Scene& s = scene();
  eng::GameObject& track = addBox(s, parent, name, {30, y}, {580, 36}, {0.2f, 0.22f, 0.25f, 1.0f});
  eng::GameObject& fillArea = s.createObject("Fill Area", &track);
  eng::GameObject& fill = addBox(s, fillArea, "Fill", {0, 0}, {0, 0}, {0.95f, 0.55f, 0.1f, 1.0f});
  auto& slider = track.addComponent<eng::Slider>();
  slider.minValue = minValue;
  slider.maxValue = maxValue;
  // The slider needs this reference to know which rectangle shows its value; the fill is created
  // with no size of its own.
  slider.fillRect.reset(fill.getComponent<eng::RectTransform>());
  return slider;
}

void VehicleCustomizerPanel::addColorRow(eng::GameObject& parent, const std::string& name, float y,
                                         void (VehicleCustomizerPanel::*set)(std::string)) {
  eng::GameObject& row = scene().createObject(name, &parent);
  float x = 30;
  for (const ColorChoice& choice : kColorChoices) {
    const std::string rgba = VehicleCustomization::formatColor(choice.color);
    eng::Button& button = addButton(scene(), row, std::string(choice.name), "", {x, y}, {100, 60}, choice.color);
    // The text is captured by value because rgba ends with this turn of the loop while the button
    // lives on.
    button.onClick.subscribe([this, set, rgba] { (this->*set)(rgba); });
    // Buttons 100 wide with gaps of 16: the fifth starts at 30 + 4 * 116 = 494 and ends at 594,
    // inside the panel's 640.
    x += 116;
  }
}

}  // namespace veh
