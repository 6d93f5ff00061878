/*
 * Lets content quit the game or open an address, by registering both operations under the
 * component type's name.
 */
#include "engine/core/ApplicationControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/UrlOpener.h"

namespace eng {

void ApplicationControl::Quit() {
  log::info("Quitting the application");
  Engine::get().requestQuit();
}

bool ApplicationControl::isOpenableUrl(const std::string& url) { return UrlOpener::isOpenable(url); }

void ApplicationControl::OpenURL(std::string url) { UrlOpener::open(url); }

// Reading a call checks the type and the operation separately, so content can use an operation
// only when both are registered.
void registerCoreComponents(ComponentRegistry& registry) {
  registry.add<ApplicationControl>("ApplicationControl");
  registry.addAction<ApplicationControl>("ApplicationControl", "Quit", &ApplicationControl::Quit);
  registry.addAction<ApplicationControl>("ApplicationControl", "OpenURL", &ApplicationControl::OpenURL);
}

}  // namespace eng
