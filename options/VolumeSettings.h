#pragma once
// A stand-alone volume slider for a settings menu (the race's pause panel has one). It keeps
// its own stored value under "GameVolume", apart from the options panel's "MasterVolume";
// both set the one listener volume and whichever was applied last is heard.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <string>

namespace eng {
class Slider;
}

namespace Common::MainMenu::SettingsMenu {

class VolumeSettings : public eng::Component {
 public:
  static const std::string VolumeKey;

  eng::Ref<eng::Slider> Slider;  // range 0..1

  static void describeFields(eng::FieldList<VolumeSettings>& f);

  void onStart() override;
  void onDestroyed() override;

  // Shows the volume on the slider (without notifying), makes it the listener volume and stores it.
  void Set(float volume);

 private:
  eng::Event<float>::Id listener_ = 0;
};

}  // namespace Common::MainMenu::SettingsMenu
