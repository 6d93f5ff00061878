#pragma once
// Starts the install-attribution service with the player's ads-consent answer. Scenes bind
// InitAttribution to an event (the main menu: once the consent question is answered).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

class TInit : public eng::Component {
 public:
  std::string AttributionId;  // the attribution service's key for this app

  static void describeFields(eng::FieldList<TInit>& f);

  // Undefined or accepted consent opts in, denied opts out; either way it then connects.
  void InitAttribution();
};
