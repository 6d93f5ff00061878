/*
 * Turns an Escape press into at most one button's own onClick, so key and click share the same
 * bound calls.
 */
#include "missions/PauseKey.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

void PauseKey::describeFields(eng::FieldList<PauseKey>& f) { f.add("resumeButton", &PauseKey::resumeButton); }

void PauseKey::onUpdate() {
  if (!scene().engine().input().keyDown("Escape")) return;
  eng::UiSystem* ui = eng::UiSystem::current();
  if (!ui) return;
  eng::Button* pause = gameObject().getComponent<eng::Button>();
  // Resume is tried first and one invoke ends the loop; otherwise the same press could resume and
  // then pause again.
  for (eng::Button* button : {resumeButton.get(), pause})
    if (button && ui->clickable(button->gameObject())) {
      button->onClick.invoke();
      return;
    }
}
