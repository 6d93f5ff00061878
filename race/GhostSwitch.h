#pragma once
// The pause panel's toggle that shows or hides the ghost of the best run: stores "ShowGhost",
// which the track's RaceGhost reads each frame. On a track without a ghost it takes itself
// off the panel.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"

class GhostSwitch : public eng::Component {
 public:
  eng::Ref<eng::Toggle> toggle;

  void OnClick();

  void onCreated() override;
  void onEnabled() override;
  void onStart() override;
};
