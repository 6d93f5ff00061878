/*
 * Registers two label components by name and binds their callable methods as named actions, with
 * each type added before its own actions.
 */
#include "ui/RegisterUiEffects.h"

#include "ui/Vexa_AnimateTextOnChange.h"
#include "ui/Vexa_CountAnimation.h"

void registerUiEffects(eng::ComponentRegistry& registry) {
  registry.add<Vexa_AnimateTextOnChange>("Vexa_AnimateTextOnChange");
  registry.addAction<Vexa_AnimateTextOnChange>("Vexa_AnimateTextOnChange", "Shake", &Vexa_AnimateTextOnChange::Shake);
  registry.add<Vexa_CountAnimation>("Vexa_CountAnimation");
  registry.addAction<Vexa_CountAnimation>("Vexa_CountAnimation", "GetNumber", &Vexa_CountAnimation::GetNumber);
  registry.addAction<Vexa_CountAnimation>("Vexa_CountAnimation", "Count", &Vexa_CountAnimation::Count);
}
