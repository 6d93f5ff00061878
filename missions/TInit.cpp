/*
 * Configures the shared attribution service from the consent status and connects it.
 */
#include "missions/TInit.h"

#include "services/AdsConsent.h"
#include "services/Attribution.h"

void TInit::describeFields(eng::FieldList<TInit>& f) { f.add("AttributionId", &TInit::AttributionId); }

void TInit::InitAttribution() {
  services::Attribution& attribution = services::Attribution::sharedInstance(AttributionId);
  if (services::AdsConsent::status() == services::ConsentStatus::Denied)
    attribution.optOut();
  else
    attribution.optIn();
  // Consent and store are both set before connect, so the connection starts with them in place.
  attribution.setAppStore(services::AppStore::GooglePlay);
  attribution.connect();
}
