#pragma once
// The install-attribution service, as a local stand-in: one shared instance per app key for
// the run, an opt-in or opt-out that follows the player's consent, the app store the game
// is installed from, and a connect that starts it. It only logs what it would do; nothing
// goes over the network.
#include <map>
#include <memory>
#include <string>

namespace services {

enum class AppStore { Unknown, GooglePlay };

class Attribution {
 public:
  // The same instance for the rest of the run for the same key.
  static Attribution& sharedInstance(const std::string& appKey);
  // Forgets every instance: a new run of the game (tests).
  static void resetAll();

  void optIn();
  void optOut();
  void setAppStore(AppStore store);
  void connect();

  const std::string& appKey() const { return appKey_; }
  bool optedIn() const { return optedIn_; }
  bool optChosen() const { return optChosen_; }
  AppStore appStore() const { return store_; }
  bool connected() const { return connected_; }
  int connectCount() const { return connects_; }

 private:
  explicit Attribution(std::string appKey) : appKey_(std::move(appKey)) {}
  static std::map<std::string, std::unique_ptr<Attribution>>& instances();

  std::string appKey_;
  bool optedIn_ = false;
  bool optChosen_ = false;
  AppStore store_ = AppStore::Unknown;
  bool connected_ = false;
  int connects_ = 0;
};

}  // namespace services
