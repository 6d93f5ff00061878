#pragma once
// The level-select screen: one button per mission, in level order; the first "levels" of
// them are open (default 1, so a fresh profile can play the first mission).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <vector>

namespace eng {
class Button;
}

class LevelsManagers : public eng::Component {
 public:
  int levelUnLock = 0;  // the "levels" value last read
  std::vector<eng::Ref<eng::Button>> buttons;
  int currentLevel = 0;
  int LevelCount = 8;  // the highest value UnLockLevel stores

  static void describeFields(eng::FieldList<LevelsManagers>& f);

  void onStart() override;

  // Re-reads "levels" and opens that many buttons.
  void UIUpdate();
  // Loads the scene of that build index (a missing one is logged, the screen stays).
  void loadLevel(int levelIndex);
  // Opens one more level, up to LevelCount.
  void UnLockLevel();

 private:
  void applyToButtons();
};
