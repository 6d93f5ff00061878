/*
 * Turns the stored level count into usable and unusable buttons. The stored value is the source:
 * unlocking writes it first and then refreshes the screen by reading it back, so buttons and
 * storage agree.
 */
#include "missions/LevelsManagers.h"

#include "engine/core/Engine.h"
#include "engine/core/PrefsStore.h"
#include "engine/ui/Button.h"
#include "missions/LevelProgress.h"

#include <algorithm>

namespace {
int storedLevels() { return eng::activePrefs().getInt(levels::kKey, 1); }
}  // namespace

void LevelsManagers::describeFields(eng::FieldList<LevelsManagers>& f) {
  f.add("levelUnLock", &LevelsManagers::levelUnLock)
      .add("buttons", &LevelsManagers::buttons)
      .add("currentLevel", &LevelsManagers::currentLevel)
      .add("LevelCount", &LevelsManagers::LevelCount);
}

void LevelsManagers::onStart() {
  // Set from storage at start; afterwards only UnLockLevel changes it here.
  currentLevel = storedLevels();
  UIUpdate();
}

void LevelsManagers::UIUpdate() {
  levelUnLock = storedLevels();
  applyToButtons();
}

void LevelsManagers::applyToButtons() {
  // All buttons are closed first, so a lower count than last time also takes effect.
  for (auto& button : buttons)
    if (button) button->interactable = false;
  // 0 or less opens none; more than there are buttons opens them all.
  int open = std::clamp(levelUnLock, 0, int(buttons.size()));
  for (int k = 0; k < open; ++k)
    if (eng::Button* button = buttons[std::size_t(k)].get()) button->interactable = true;
}

void LevelsManagers::loadLevel(int levelIndex) { scene().engine().loadScene(levelIndex); }

void LevelsManagers::UnLockLevel() {
  // Takes the count from before the unlock: going from 3 to 4 leaves currentLevel at 3.
  currentLevel = levelUnLock;
  // With LevelCount 8, a count of 7 becomes 8 and a count of 8 stays.
  if (levelUnLock >= LevelCount) return;
  eng::activePrefs().setInt(levels::kKey, levelUnLock + 1);
  UIUpdate();
}
