/*
 * Asks for ads consent only while the stored status is undefined, and otherwise reports straight
 * away that the answer is known. Both buttons meet in answer(), which stores the choice, hides the
 * panel and then runs onAnswered.
 */
#include "missions/ConsentQuestion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "services/AdsConsent.h"

void ConsentQuestion::describeFields(eng::FieldList<ConsentQuestion>& f) {
  f.add("panel", &ConsentQuestion::panel).add("onAnswered", &ConsentQuestion::onAnswered);
}

void ConsentQuestion::onStart() {
  bool ask = services::AdsConsent::status() == services::ConsentStatus::Undefined;
  // The panel is also switched off here, so it may be left visible in the scene.
  if (eng::GameObject* question = panel.get()) question->setActive(ask);
  if (!ask) onAnswered.invoke();
}

void ConsentQuestion::Accept() { answer(true); }
void ConsentQuestion::Deny() { answer(false); }

void ConsentQuestion::answer(bool accepted) {
  services::ConsentStatus status = accepted ? services::ConsentStatus::Accepted : services::ConsentStatus::Denied;
  // Stored before onAnswered runs, so whatever the action starts can already read the new status.
  services::AdsConsent::setStatus(status);
  eng::log::infof("ads consent: {}", services::consentName(status));
  if (eng::GameObject* question = panel.get()) question->setActive(false);
  onAnswered.invoke();
}
