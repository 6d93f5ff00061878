#pragma once
// Calls written in the scene when its object is shown (each time it becomes active after the
// level started): a win panel that pays the level's prize as it appears, for instance.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/UiAction.h"

class ShowEvent : public eng::Component {
 public:
  eng::UiAction<> onShow{*this};

  static void describeFields(eng::FieldList<ShowEvent>& f);

  void onEnabled() override;
};
