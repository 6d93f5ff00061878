#pragma once
// A panel that, shown to a player on the keys or a gamepad, takes the focus to its first item,
// so that choosing a category goes on into what it offers. Tries `controls` in order and
// focuses the first one that can take the focus (an item's buy button while it is shown, the
// item itself once bought). A pointer player sees no focus and nothing changes for them.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <vector>

class FocusOnShow : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> controls;

  static void describeFields(eng::FieldList<FocusOnShow>& f);

  void onEnabled() override;
  void onUpdate() override;

 private:
  bool offerPending_ = false;
};
