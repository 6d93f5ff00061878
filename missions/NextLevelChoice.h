#pragma once
// The buttons of a mission's lose panel: with a way on to the next level when that level is
// already open on the level-select screen (won before), without it otherwise. Shows one of
// two button rows when the panel appears.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class NextLevelChoice : public eng::Component {
 public:
  eng::Ref<eng::GameObject> withNext;
  eng::Ref<eng::GameObject> withoutNext;

  static void describeFields(eng::FieldList<NextLevelChoice>& f);

  void onEnabled() override;
};
