#include "ui/Vexa_UISkipIntro.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "profile/TypedPrefs.h"

void Vexa_UISkipIntro::onCreated() { toggle.reset(gameObject().getComponent<eng::Toggle>()); }

// Without notifying: showing the stored choice is not the player making it again.
void Vexa_UISkipIntro::onEnabled() {
  if (toggle) toggle->setIsOnWithoutNotify(TypedPrefs::LoadBool(kKey, false));
}

void Vexa_UISkipIntro::OnClick() {
  if (!toggle) {
    eng::log::errorf("Vexa_UISkipIntro on \"{}\": no Toggle on the object, so there is no choice to store",
                     gameObject().path());
    return;
  }
  TypedPrefs::StoreBool(kKey, toggle->isOn());
}
