#pragma once
// The vehicle layer's own customiser: sliders for ride height and camber and colour choices
// for headlights and tyre smoke, acting on the active player vehicle. Every change is stored
// under the car's own customisation keys at once and applied to the car; Reload applies what
// is stored (a showroom calls it after changing the car shown) and brings the controls in
// line. The page is built in code under this component's object and starts hidden; a
// scene's button opens it through Show or Toggle.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "vehicle/VehicleCustomization.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace eng {
class ComponentRegistry;
class GameObject;
class Label;
class Slider;
}  // namespace eng

namespace veh {

class VehicleController;

class VehicleCustomizerPanel : public eng::Component {
 public:
  bool startShown = false;
  int sortOrder = 40;  // over the menus of a showroom, under pop-ups

  static void describeFields(eng::FieldList<VehicleCustomizerPanel>& f);
  // The component and the operations a scene's controls may call on it.
  static void registerWithActions(eng::ComponentRegistry& registry, const std::string& name);

  void Show();
  void Hide();
  void Toggle();
  // Applies the active player vehicle's stored customisation to it and refreshes the controls.
  void Reload();
  void SetRideHeight(float metres);
  void SetCamber(float degrees);
  void SetHeadlightColor(std::string rgba);
  void SetSmokeColor(std::string rgba);
  // Stores and applies the active car's own values, as it came.
  void ResetToOwn();

  bool shown() const;
  eng::GameObject* page() const { return page_.get(); }

  void onCreated() override;

 private:
  eng::GameObject& build();
  eng::Slider& addSlider(eng::GameObject& parent, const std::string& name, float y, float minValue, float maxValue);
  void addColorRow(eng::GameObject& parent, const std::string& name, float y, void (VehicleCustomizerPanel::*set)(std::string));
  void storeAndApply(const VehicleCustomization::Settings& change);
  std::optional<glm::vec4> colorArgument(std::string_view operation, const std::string& rgba) const;
  void refreshControls();
  void refreshCaptions();
  VehicleController* car() const;

  eng::Ref<eng::GameObject> page_;
  eng::Ref<eng::Slider> rideHeight_, camber_;
  eng::Ref<eng::Label> rideHeightCaption_, camberCaption_, carCaption_;
};

}  // namespace veh
