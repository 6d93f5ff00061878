/*
 * Keeps mission progress as a single stored number that wins can only raise.
 */
#include "missions/LevelProgress.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"

namespace levels {

void unlockAfterWinning(int buildIndex) {
  eng::PrefsStore& prefs = eng::activePrefs();
  // Winning index 3 with 3 stored writes 4; winning it again finds 3 below 4 and stops.
  if (buildIndex < prefs.getInt(kKey, 0)) return;
  if (!prefs.setInt(kKey, buildIndex + 1)) {
    eng::log::errorf("the level progress \"levels\" = {} could not be stored", buildIndex + 1);
    return;
  }
  eng::log::infof("Level unlocked: levels = {}", buildIndex + 1);
}

// In a fresh profile index 1 is open (0 < 1) and index 2 is closed (1 < 1 fails).
bool isOpen(int buildIndex) { return buildIndex - 1 < eng::activePrefs().getInt(kKey, 1); }

void unlockAfterWin() { unlockAfterWinning(eng::engine().scene().buildIndex()); }

}  // namespace levels
