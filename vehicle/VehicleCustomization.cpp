/*
 * Loads, stores and applies a car's ride height, camber, smoke colour and headlight colour. Stored
 * numbers and text are checked on the way in, then travel as a Settings whose empty entries mean
 * leave alone. The store and the car change separately: store writes preferences only, apply
 * changes the car only. A component on the car's object, fetched or added through of, records the
 * original wheel positions before its first change, and later ride heights are measured from
 * those.
 */
#include "vehicle/VehicleCustomization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "vehicle/VehicleController.h"
#include "vehicle/WheelCollider.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <variant>

namespace veh {

namespace {
// A number under the key (an int counts: a hand-edited profile may well hold one), brought
// into [-limit, limit]; anything else is reported and ignored.
std::optional<float> storedNumber(const std::string& key, float limit) {
  const eng::PrefValue* value = eng::activePrefs().find(key);
  if (!value) return std::nullopt;
  float number = 0;
  if (const float* f = std::get_if<float>(value)) number = *f;
  else if (const std::int32_t* i = std::get_if<std::int32_t>(value)) number = float(*i);
  else {
    eng::log::errorf("stored customisation \"{}\" holds a {}, not a number; ignored", key, eng::prefKindName(*value));
    return std::nullopt;
  }
  // Tested before the range, because NaN compares false with the limit and would slip through.
  if (!std::isfinite(number)) {
    eng::log::errorf("stored customisation \"{}\" is not a finite number; ignored", key);
    return std::nullopt;
  }
  // With a limit of 0.08, a stored 0.2 is used as 0.08 and -0.2 as -0.08; the stored value itself
  // is not rewritten.
  if (std::abs(number) > limit) {
    eng::log::warningf("stored customisation \"{}\" = {} is beyond ±{}; used as {}", key, number, limit,
                       std::clamp(number, -limit, limit));
    number = std::clamp(number, -limit, limit);
  }
  return number;
}

std::optional<glm::vec4> storedColor(const std::string& key) {
  const eng::PrefValue* value = eng::activePrefs().find(key);
  if (!value) return std::nullopt;
  const std::string* text = std::get_if<std::string>(value);
  if (!text) {
    eng::log::errorf("stored customisation \"{}\" holds a {}, not a colour \"r,g,b,a\"; ignored", key,
                     eng::prefKindName(*value));
    return std::nullopt;
  }
  std::optional<glm::vec4> color = VehicleCustomization::parseColor(*text);
  if (!color) eng::log::errorf("stored customisation \"{}\" = \"{}\" is not a colour \"r,g,b,a\" of 0 to 1; ignored", key, *text);
  return color;
}

// An absent value counts as success and leaves whatever is stored under the key.
bool writeIfPresent(const std::string& key, const std::optional<float>& value) {
  return !value || eng::activePrefs().setFloat(key, *value);
}

bool writeIfPresent(const std::string& key, const std::optional<glm::vec4>& value) {
  return !value || eng::activePrefs().setString(key, VehicleCustomization::formatColor(*value));
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::optional<float> parseUnitFloat(std::string_view text) {
  // from_chars does not skip leading spaces, so they go first; this lets "1, 0.5, 0" through.
  text = trimmed(text);
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end pointer must reach the end of the text, or "0.5x" would pass as 0.5.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  // Written as a negated in-range test so that NaN, which from_chars accepts as text, fails it
  // too.
  if (!(value >= 0.0f && value <= 1.0f)) return std::nullopt;
  return value;
}
}  // namespace

// Cars whose root objects have the same name share one set of stored values.
std::string VehicleCustomization::keyFor(const VehicleController& car, std::string_view suffix) {
  return car.gameObject().root()->name + std::string(suffix);
}

VehicleCustomization::Settings VehicleCustomization::loadStored(const VehicleController& car) {
  Settings stored;
  stored.rideHeight = storedNumber(keyFor(car, kRideHeightSuffix), kMaxRideHeight);
  stored.camber = storedNumber(keyFor(car, kCamberSuffix), kMaxCamber);
  stored.smokeColor = storedColor(keyFor(car, kSmokeColorSuffix));
  stored.headlightColor = storedColor(keyFor(car, kHeadlightColorSuffix));
  return stored;
}

bool VehicleCustomization::store(const VehicleController& car, const Settings& settings) {
  bool stored = writeIfPresent(keyFor(car, kRideHeightSuffix), settings.rideHeight);
  // The write stands left of && so that it still happens after an earlier one has failed.
  stored = writeIfPresent(keyFor(car, kCamberSuffix), settings.camber) && stored;
  stored = writeIfPresent(keyFor(car, kSmokeColorSuffix), settings.smokeColor) && stored;
  stored = writeIfPresent(keyFor(car, kHeadlightColorSuffix), settings.headlightColor) && stored;
  if (!stored) eng::log::errorf("the customisation of \"{}\" could not be stored in full", car.gameObject().root()->name);
  return stored;
}

void VehicleCustomization::applyStoredCustomization(VehicleController& car) { of(car).apply(loadStored(car)); }

VehicleCustomization& VehicleCustomization::of(VehicleController& car) {
  eng::GameObject& root = car.gameObject();
  if (auto* existing = root.getComponent<VehicleCustomization>()) return *existing;
  auto& added = root.addComponent<VehicleCustomization>();
  // Must run before any apply, since it takes the current wheel positions as the car's own.
  added.rememberOwnValues(car);
  return added;
}

std::optional<glm::vec4> VehicleCustomization::parseColor(std::string_view text) {
  glm::vec4 color(1.0f);
  int count = 0;
  // Each pass takes the text up to the next comma. "1,0.5,0" ends after three channels and keeps
  // the alpha of 1 set above; "1,0.5" is refused for having two, and "1,0.5,0," because the empty
  // fourth channel does not parse.
  while (count < 4) {
    std::size_t comma = text.find(',');
    std::optional<float> channel = parseUnitFloat(text.substr(0, comma));
    if (!channel) return std::nullopt;
    color[count++] = *channel;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (count == 4) return std::nullopt;  // a fifth channel
  }
  if (count < 3) return std::nullopt;
  return color;
}

// Channels are printed with enough digits to read back as the same floats, but are not
// range-checked; parseColor refuses any outside 0 to 1.
std::string VehicleCustomization::formatColor(const glm::vec4& color) {
  return fmt::format("{},{},{},{}", color.r, color.g, color.b, color.a);
}

void VehicleCustomization::rememberOwnValues(VehicleController& car) {
  car_.reset(&car);
  for (WheelCollider* wheel : car.wheels()) mounts_.push_back({&wheel->gameObject(), wheel->gameObject().localPosition()});
  own_.rideHeight = 0.0f;
  own_.camber = car.wheels().empty() ? 0.0f : car.wheels().front()->camber;
  camber_ = *own_.camber;
  own_.smokeColor = smokeColor_;
  if (eng::GameObject* lights = car.headlights.get())
    if (auto* first = lights->getComponentInChildren<eng::Light>(true)) headlightColor_ = first->color;
  own_.headlightColor = headlightColor_;
}

void VehicleCustomization::apply(const Settings& settings) {
  if (!car_) return;
  // Clamped again here because a caller may pass settings that never went through loadStored.
  if (settings.rideHeight) applyRideHeight(std::clamp(*settings.rideHeight, -kMaxRideHeight, kMaxRideHeight));
  if (settings.camber) applyCamber(std::clamp(*settings.camber, -kMaxCamber, kMaxCamber));
  if (settings.smokeColor) smokeColor_ = *settings.smokeColor;
  if (settings.headlightColor) applyHeadlightColor(*settings.headlightColor);
}

// The wheel objects mark the tops of the suspension: moving them down against the body
// lifts the body by as much once the springs settle, with the travel and springs unchanged.
void VehicleCustomization::applyRideHeight(float metres) {
  rideHeight_ = metres;
  const glm::vec3 carUp = car_->gameObject().up();
  for (Mount& mount : mounts_) {
    eng::GameObject* wheel = mount.wheel.get();
    if (!wheel) continue;
    // Local positions are in the parent's space, so the car's up direction is turned into that
    // space first.
    glm::vec3 up = wheel->parent() ? wheel->parent()->inverseTransformDirection(carUp) : carUp;
    // Offset from the remembered position, not the current one: 0.05 followed by 0.03 leaves the
    // wheel 0.03 below its own mount, not 0.08.
    wheel->setLocalPosition(mount.ownLocalPosition - up * metres);
  }
  // A parked car has gone to sleep; it must still rise or sink to its new stance.
  if (eng::RigidBody* body = car_->rigidBody()) body->wakeUp();
}

void VehicleCustomization::applyCamber(float degrees) {
  camber_ = degrees;
  for (WheelCollider* wheel : car_->wheels()) wheel->camber = degrees;
}

// The colour is kept even when the car has no headlights object, so headlightColor reports the
// last one applied.
void VehicleCustomization::applyHeadlightColor(const glm::vec4& color) {
  headlightColor_ = color;
  eng::GameObject* lights = car_->headlights.get();
  if (!lights) return;
  for (eng::Light* light : lights->getComponentsInChildren<eng::Light>(true)) light->color = color;
}

}  // namespace veh
