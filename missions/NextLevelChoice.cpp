/*
 * Picks the button row afresh each time the panel is enabled, so progress stored meanwhile counts.
 */
#include "missions/NextLevelChoice.h"

#include "engine/core/Engine.h"
#include "missions/LevelProgress.h"

void NextLevelChoice::describeFields(eng::FieldList<NextLevelChoice>& f) {
  f.add("withNext", &NextLevelChoice::withNext).add("withoutNext", &NextLevelChoice::withoutNext);
}

void NextLevelChoice::onEnabled() {
  // In the scene of index 2 this asks about index 3, which is open once "levels" is at least 3.
  bool open = levels::isOpen(scene().buildIndex() + 1);
  if (withNext) withNext->setActive(open);
  if (withoutNext) withoutNext->setActive(!open);
}
