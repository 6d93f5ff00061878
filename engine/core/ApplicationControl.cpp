#include "engine/core/ApplicationControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace eng {

void ApplicationControl::Quit() {
  log::info("Quitting the application");
  Engine::get().requestQuit();
}

bool ApplicationControl::isOpenableUrl(const std::string& url) {
  bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  for (char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  return scheme;
}

void ApplicationControl::OpenURL(std::string url) {
  if (!isOpenableUrl(url)) {
    log::warningf("not opening \"{}\": only http and https addresses are opened", url);
    return;
  }
  if (Engine::get().headless()) {
    log::infof("would open {}", url);
    return;
  }
  // posix_spawnp with an argument list: the address never passes through a shell.
  char* argv[] = {const_cast<char*>("xdg-open"), url.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
    log::warningf("cannot open {}: no xdg-open", url);
}

void registerCoreComponents(ComponentRegistry& registry) {
  registry.add<ApplicationControl>("ApplicationControl");
  registry.addAction<ApplicationControl>("ApplicationControl", "Quit", &ApplicationControl::Quit);
  registry.addAction<ApplicationControl>("ApplicationControl", "OpenURL", &ApplicationControl::OpenURL);
}

}  // namespace eng
