/*
 * Keeps a mutex-guarded registry of reset callbacks and runs it on demand: named resets first,
 * then the scene singletons', then the preferences.
 */
#include "engine/core/RunState.h"

#include "engine/core/PrefsStore.h"

#include <mutex>
#include <utility>
#include <vector>

namespace eng {
namespace {

struct Resets {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::function<void()>>> named;
  std::vector<void (*)()> singletons;
};

Resets& resets() {
  static Resets all;
  return all;
}

}  // namespace

void addRunStateReset(const std::string& name, std::function<void()> reset) {
  Resets& r = resets();
  std::lock_guard lock(r.mutex);
  for (auto& [known, fn] : r.named)
    if (known == name) {
      // Replaced in place, so the name keeps its original turn in the run order.
      fn = std::move(reset);
      return;
    }
  r.named.emplace_back(name, std::move(reset));
}

void detail::addSceneSingletonReset(void (*reset)()) {
  Resets& r = resets();
  std::lock_guard lock(r.mutex);
  r.singletons.push_back(reset);
}

void resetRunState() {
  Resets& r = resets();
  std::vector<std::function<void()>> named;
  std::vector<void (*)()> singletons;
  {
    // Copy under the lock, call after releasing it: a reset that registers another would otherwise
    // lock this non-recursive mutex twice. Whatever it adds waits for the next resetRunState().
    std::lock_guard lock(r.mutex);
    for (auto& [name, fn] : r.named) named.push_back(fn);
    singletons = r.singletons;
  }
  for (auto& reset : named) reset();
  for (auto reset : singletons) reset();
  setActivePrefs(nullptr);
  forgetBuiltInPrefs();
}

}  // namespace eng
