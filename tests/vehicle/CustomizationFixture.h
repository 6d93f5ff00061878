#pragma once
// The extras fixture plus what a car's looks need: the project's layers, renderers and UI,
// a fresh preferences store per test, headlight lamps on the test car, and a log capture.
#include "ExtrasFixture.h"

#include "engine/core/PrefsStore.h"
#include "engine/render/Light.h"

#include <string>
#include <vector>

namespace vehicle_test {

class CustomizationFixture : public ExtrasFixture {
 protected:
  CustomizationFixture() {
    engine_->loadProjectSettings();
    eng::registerRenderComponents(engine_->registry());
    eng::registerUiComponents(engine_->registry());
    sink_ = eng::log::addSink([this](eng::log::Level level, std::string_view line) {
      if (level != eng::log::Level::Info) problems_.emplace_back(line);
    });
  }
  ~CustomizationFixture() override {
    eng::log::removeSink(sink_);
  }

  // The test car with two lamps under its headlights object, settled on the ground.
  veh::VehicleController& settledCar() {
    veh::VehicleController& car = spawnCar();
    for (const char* side : {"Left", "Right"}) {
      eng::GameObject& lamp = scene().createObject(side, car.headlights.get());
      lamp.addComponent<eng::Light>().color = kOwnLampColor;
    }
    simulate(3);
    return car;
  }
  // Height of the car's origin above the ground once it has settled.
  float settledHeight(veh::VehicleController& car, float seconds = 3) {
    simulate(seconds);
    return car.gameObject().position().y;
  }
  std::vector<eng::Light*> lamps(veh::VehicleController& car) {
    return car.headlights->getComponentsInChildren<eng::Light>(true);
  }
  bool reported(std::string_view fragment) const {
    for (const std::string& line : problems_)
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }

  static constexpr glm::vec4 kOwnLampColor{1.0f, 0.95f, 0.8f, 1.0f};
  std::vector<std::string> problems_;
  int sink_ = 0;
};

}  // namespace vehicle_test
