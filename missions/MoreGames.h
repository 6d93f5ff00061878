#pragma once
// The "more games" button: opens the address set in the scene.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <string>

class MoreGames : public eng::Component {
 public:
  std::string URL;

  static void describeFields(eng::FieldList<MoreGames>& f);

  void URL_Open();
};
