#pragma once
// The first-start question about ads and attribution data. Until the player answers, the
// question panel is shown when the scene starts; the answer is remembered by the ads consent
// (services/AdsConsent) and the panel does not come back. Once the answer is known (at the
// start of a later scene, or when the player answers) onAnswered runs: the main menu starts
// the attribution service from it.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiAction.h"

class ConsentQuestion : public eng::Component {
 public:
  eng::Ref<eng::GameObject> panel;  // the question with its two buttons
  eng::UiAction<> onAnswered{*this};

  static void describeFields(eng::FieldList<ConsentQuestion>& f);

  void onStart() override;

  void Accept();
  void Deny();

 private:
  void answer(bool accepted);
};
