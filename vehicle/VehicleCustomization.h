#pragma once
// The vehicle layer's own per-car look and stance, kept in the preferences store under the
// car's root name and suffixes of this layer (the game never writes them): ride height,
// wheel camber, tyre-smoke colour and headlight colour. Added to a car's root object the
// first time it is customised; it remembers the car's own values then, so applying the
// stored settings again (or other ones) never adds up.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
}

namespace veh {

class VehicleController;

class VehicleCustomization : public eng::Component {
 public:
  // Each setting left empty keeps what the car has.
  struct Settings {
    std::optional<float> rideHeight;  // metres the body sits above its own height (negative: lower)
    std::optional<float> camber;      // degrees the wheels lean, negative: tops towards the car
    std::optional<glm::vec4> smokeColor;
    std::optional<glm::vec4> headlightColor;
  };

  static constexpr std::string_view kRideHeightSuffix = "_Veh_RideHeight";        // float
  static constexpr std::string_view kCamberSuffix = "_Veh_Camber";                // float
  static constexpr std::string_view kSmokeColorSuffix = "_Veh_SmokeColor";        // string "r,g,b,a"
  static constexpr std::string_view kHeadlightColorSuffix = "_Veh_HeadlightColor";  // string "r,g,b,a"
  // Beyond these the suspension runs out of travel or the tyres rub the body.
  static constexpr float kMaxRideHeight = 0.08f;
  static constexpr float kMaxCamber = 8.0f;

  static std::string keyFor(const VehicleController& car, std::string_view suffix);
  // What the store holds for the car; a value of the wrong kind or out of range is logged
  // naming its key, and left out (or brought into range).
  static Settings loadStored(const VehicleController& car);
  // Writes the settings that are present; false when the store refused one.
  static bool store(const VehicleController& car, const Settings& settings);
  // Reads the car's stored settings and applies them; with none stored nothing changes.
  static void applyStoredCustomization(VehicleController& car);
  // The car's customisation, added (remembering the car's own values) when it has none.
  static VehicleCustomization& of(VehicleController& car);

  static std::optional<glm::vec4> parseColor(std::string_view text);
  static std::string formatColor(const glm::vec4& color);

  void apply(const Settings& settings);
  // The car as it came, before any customisation.
  const Settings& own() const { return own_; }
  float rideHeight() const { return rideHeight_; }
  float camber() const { return camber_; }
  glm::vec4 smokeColor() const { return smokeColor_; }  // for a tyre-smoke effect to read
  // A car never customised smokes in this colour.
  static glm::vec4 defaultSmokeColor() { return {0.85f, 0.85f, 0.85f, 1.0f}; }
  glm::vec4 headlightColor() const { return headlightColor_; }

 private:
  struct Mount {
    eng::Ref<eng::GameObject> wheel;
    glm::vec3 ownLocalPosition{0.0f};
  };
  void rememberOwnValues(VehicleController& car);
  void applyRideHeight(float metres);
  void applyCamber(float degrees);
  void applyHeadlightColor(const glm::vec4& color);

  eng::Ref<VehicleController> car_;
  std::vector<Mount> mounts_;
  Settings own_;
  float rideHeight_ = 0;
  float camber_ = 0;
  glm::vec4 smokeColor_ = defaultSmokeColor();
  glm::vec4 headlightColor_{1.0f};
};

}  // namespace veh
