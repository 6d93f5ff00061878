/*
 * Ties the Toggle on this object to the stored choice of whether to show the ghost: read on each
 * enabling, written on each click.
 */
#include "race/GhostSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "profile/TypedPrefs.h"
#include "race/RaceGhost.h"

void GhostSwitch::onCreated() { toggle.reset(gameObject().getComponent<eng::Toggle>()); }

// Without notifying: showing the stored choice is not the player making it again.
void GhostSwitch::onEnabled() {
  if (toggle) toggle->setIsOnWithoutNotify(TypedPrefs::LoadBool(RaceGhost::kShowKey, true));
}

// With no active RaceGhost in the scene the choice has no effect there, so the switch hides
// itself.
void GhostSwitch::onStart() {
  if (!scene().findFirstActive<RaceGhost>()) gameObject().setActive(false);
}

void GhostSwitch::OnClick() {
  if (!toggle) {
    eng::log::errorf("GhostSwitch on \"{}\": no Toggle on the object, so there is no choice to store",
                     gameObject().path());
    return;
  }
  // Stores the toggle's state as it is now, so the toggle must have changed before this runs.
  TypedPrefs::StoreBool(RaceGhost::kShowKey, toggle->isOn());
}
