#pragma once
// The ads consent, kept on this device: the player's answer to the consent question, one of
// three states. It stands in for an ads service's consent record; nothing is sent anywhere.
// The answer is remembered in the profile under the stand-in's own key.
#include <string_view>

namespace services {

enum class ConsentStatus { Undefined = 0, Accepted = 1, Denied = 2 };
const char* consentName(ConsentStatus status);

class AdsConsent {
 public:
  static constexpr std::string_view kKey = "AdsConsent";

  // Read from the profile on every call: Undefined until the player answers (also for a
  // stored number that is none of the three, which is logged).
  static ConsentStatus status();
  static void setStatus(ConsentStatus status);
};

}  // namespace services
