#pragma once
// Locks the pointer to the window and hides it while its scene runs. Both are given back when
// the component goes (its scene unloaded or the object switched off), so the next scene's
// menus can be used with the mouse.
#include "engine/core/Component.h"

class HideCursor : public eng::Component {
 public:
  void onStart() override;
  void onEnabled() override;
  void onDisabled() override;

 private:
  void apply();
  bool applied_ = false;
};
