#pragma once
// What the neon and siren managers share: a list of parts set on the car template, of which
// at most one is shown, chosen by an int stored under car root name + a key suffix.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Ref.h"
#include "upgrades/CarKeys.h"

#include <string>
#include <vector>

namespace upgrades {

template <class Part>
class SwitchedParts {
 public:
  std::vector<eng::Ref<Part>> parts;  // set on the template; index = the shop's choice
  int selectedIndex = -1;

  bool names(int index) const { return index >= 0 && index < static_cast<int>(parts.size()); }

  // Shows the stored choice. A stored index that names no part leaves every part hidden and
  // is logged once with its key; selectedIndex is then −1 and the store keeps the value.
  void checkUpgrades(const eng::Component& owner, const char* suffix, const char* what) {
    if (parts.empty()) return;
    std::string key = carKey(owner.gameObject(), suffix);
    int stored = eng::activePrefs().getInt(key, -1);
    if (stored != -1 && !names(stored)) {
      badIndex_.report(key, stored, static_cast<int>(parts.size()), what);
      stored = -1;
    }
    selectedIndex = stored;
    show(stored);
  }

  // Fits part `index` (−1 none). False, with a logged error and nothing changed, when the
  // index names no part.
  bool fit(const eng::Component& owner, int index, const char* what) {
    if (index != -1 && !names(index)) {
      eng::log::errorf("{} on \"{}\": {} {} does not exist ({} on this car); nothing is fitted", owner.typeName(),
                       owner.gameObject().path(), what, index, parts.size());
      return false;
    }
    selectedIndex = index;
    show(index);
    return true;
  }

 private:
  void show(int index) {
    for (auto& part : parts)
      if (part) part->gameObject().setActive(false);
    if (names(index))
      if (Part* chosen = parts[static_cast<std::size_t>(index)].get()) chosen->gameObject().setActive(true);
  }
  BadIndexLog badIndex_;
};

}  // namespace upgrades
