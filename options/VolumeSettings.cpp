#include "options/VolumeSettings.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/ui/Slider.h"

namespace Common::MainMenu::SettingsMenu {

const std::string VolumeSettings::VolumeKey = "GameVolume";

void VolumeSettings::describeFields(eng::FieldList<VolumeSettings>& f) { f.add("Slider", &VolumeSettings::Slider); }

void VolumeSettings::onStart() {
  eng::Slider* slider = Slider.get();
  if (!slider) {
    eng::log::errorf("VolumeSettings on \"{}\": no Slider set, so there is no volume to show", gameObject().path());
    return;
  }
  listener_ = slider->onValueChanged.subscribe([this](float volume) { Set(volume); });
  eng::PrefsStore& prefs = eng::activePrefs();
  if (!prefs.hasKey(VolumeKey))
    Set(1.0f);
  else
    slider->setValueWithoutNotify(prefs.getFloat(VolumeKey, 1.0f));  // the listener keeps what the game last set
}

// The slider usually outlives this component only by the end of the frame, but a listener
// left behind would call into freed memory.
void VolumeSettings::onDestroyed() {
  if (eng::Slider* slider = Slider.get()) slider->onValueChanged.unsubscribe(listener_);
  listener_ = 0;
}

void VolumeSettings::Set(float volume) {
  if (eng::Slider* slider = Slider.get()) slider->setValueWithoutNotify(volume);
  eng::AudioListener::setVolume(volume);
  eng::activePrefs().setFloat(VolumeKey, volume);
}

}  // namespace Common::MainMenu::SettingsMenu
