/*
 * Keeps one object per app key in a shared map and logs each consent choice and connect. The
 * opt-in state and store are only reported by the first connect, so callers set them before it.
 */
#include "services/Attribution.h"

#include "engine/core/Log.h"

namespace services {

namespace {

const char* storeName(AppStore store) { return store == AppStore::GooglePlay ? "Google Play" : "unknown"; }

}  // namespace

std::map<std::string, std::unique_ptr<Attribution>>& Attribution::instances() {
  static std::map<std::string, std::unique_ptr<Attribution>> all;
  return all;
}

Attribution& Attribution::sharedInstance(const std::string& appKey) {
  auto& all = instances();
  auto it = all.find(appKey);
  // The constructor is private, which rules out make_unique; the new object goes straight into its
  // owner.
  if (it == all.end()) it = all.emplace(appKey, std::unique_ptr<Attribution>(new Attribution(appKey))).first;
  return *it->second;
}

// Destroys the instances, so references obtained from sharedInstance must not be used afterwards.
void Attribution::resetAll() { instances().clear(); }

void Attribution::optIn() {
  optedIn_ = true;
  optChosen_ = true;
  eng::log::info("attribution: opted in");
}

void Attribution::optOut() {
  optedIn_ = false;
  optChosen_ = true;
  eng::log::info("attribution: opted out");
}

void Attribution::setAppStore(AppStore store) { store_ = store; }

void Attribution::connect() {
  // Counted before the early return, so repeated connects show in connectCount.
  ++connects_;
  if (connected_) {
    eng::log::infof("attribution: already connected ({})", optedIn_ ? "opted in" : "opted out");
    return;
  }
  connected_ = true;
  eng::log::infof("attribution: connected for app key \"{}\", {}, store {} (local stand-in: nothing is sent)", appKey_,
                  optedIn_ ? "opted in" : "opted out", storeName(store_));
}

}  // namespace services
