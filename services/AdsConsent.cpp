/*
 * Keeps the consent answer as an int in the active preferences, checking its range when read and
 * logging a write that fails.
 */
#include "services/AdsConsent.h"

#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"

namespace services {

const char* consentName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Accepted: return "accepted";
    case ConsentStatus::Denied: return "denied";
    case ConsentStatus::Undefined: break;
  }
  return "undefined";
}

ConsentStatus AdsConsent::status() {
  int stored = eng::activePrefs().getInt(kKey, 0);
  // Checked before the cast, so a stored 3 or -1 never becomes a ConsentStatus that the switch
  // above has no case for.
  if (stored >= 0 && stored <= 2) return ConsentStatus(stored);
  eng::log::warningf("{} holds {}, which is no consent answer; asking the player again", kKey, stored);
  return ConsentStatus::Undefined;
}

void AdsConsent::setStatus(ConsentStatus status) {
  if (!eng::activePrefs().setInt(kKey, int(status)))
    eng::log::errorf("the consent answer ({}) could not be stored; the question comes back next time", consentName(status));
}

}  // namespace services
