#pragma once
// Operations on the running application that a scene's controls can call: quit, and opening
// an outside address in the player's browser.
#include "engine/core/Component.h"

#include <string>

namespace eng {

class ApplicationControl : public Component {
 public:
  void Quit();
  // Opens http(s) addresses only, through the desktop's opener, without a shell.
  void OpenURL(std::string url);
  static bool isOpenableUrl(const std::string& url);
};

void registerCoreComponents(class ComponentRegistry& registry);

}  // namespace eng
