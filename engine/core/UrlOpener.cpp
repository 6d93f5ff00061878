#include "engine/core/UrlOpener.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace eng {

bool UrlOpener::isOpenable(const std::string& url) {
  std::size_t schemeLength = url.rfind("https://", 0) == 0 ? 8 : url.rfind("http://", 0) == 0 ? 7 : 0;
  if (schemeLength == 0 || url.size() == schemeLength) return false;  // a scheme and nothing to open
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

UrlOpener::Outcome UrlOpener::open(const std::string& url, bool headless) {
  if (!isOpenable(url)) {
    log::warningf("not opening \"{}\": only http and https addresses are opened", url);
    return Outcome::Refused;
  }
  if (headless) {
    log::infof("would open {}", url);
    return Outcome::Logged;
  }
  // posix_spawnp with an argument list: the address never passes through a shell.
  std::string address = url;
  char* argv[] = {const_cast<char*>("xdg-open"), address.data(), nullptr};
  pid_t pid = 0;
  if (int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); error != 0) {
    log::warningf("cannot open {}: xdg-open could not be started ({})", url, std::strerror(error));
    return Outcome::Failed;
  }
  // The browser opener may take a while to hand over; waiting for it on a thread of its own
  // keeps the frame going and still reaps it.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  log::infof("opening {}", url);
  return Outcome::Opened;
}

UrlOpener::Outcome UrlOpener::open(const std::string& url) {
  return open(url, !Engine::exists() || Engine::get().headless());
}

}  // namespace eng
