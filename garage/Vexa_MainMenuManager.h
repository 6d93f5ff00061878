#pragma once
// The garage's main menu: spawns one showroom copy of every car of the car list on the
// showroom spot, shows the selected one, and runs the car browser (previous, next, buying for
// coins or diamonds, keeping a car as the one to drive, the way into the shop), the menu
// panels, the two balances and the stat bars of the car shown, and starting a scene in the
// background under the loading bar. One per main-menu scene; the shop reaches it through
// Instance().
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class Label;
class SceneLoad;
class Slider;
}  // namespace eng
class Vexa_PlayerManager;

class Vexa_MainMenuManager : public eng::Component, public eng::SceneSingleton<Vexa_MainMenuManager> {
 public:
  static constexpr int kDefaultLevelIndex = 2;  // "SelectedLevelIndex" when nothing is stored

  std::vector<eng::Ref<eng::GameObject>> instantiatedPlayerCars;  // index i is entry i of the car list
  eng::Ref<Vexa_PlayerManager> currentCar;
  int playerCoins = 0;
  int playerDiamonds = 0;
  int selectedPlayerCarIndex = 0;
  eng::Ref<eng::GameObject> spawnPoint;
  eng::Ref<eng::GameObject> carSelectMenu, sceneSelectMenu, creditsMenu, optionsMenu, loadingMenu;
  eng::Ref<eng::Label> currencyText, diamondsText;
  eng::Ref<eng::GameObject> buyCarButton, buyCarButtonDiamond, selectCarButton, modCarPanel;
  eng::Ref<eng::Slider> speed, handling, brake;
  std::shared_ptr<eng::SceneLoad> async;
  eng::Ref<eng::Slider> loadingBar;
  eng::Ref<eng::Label> carNameText;  // optional: the name of the car shown

  // Main-menu starts in this run of the application; never stored.
  static int playCount;

  static void describeFields(eng::FieldList<Vexa_MainMenuManager>& f);

  void CreateCars();
  void SpawnPlayer();
  void BuyCar();
  void BuyCarWithDiamond();
  void SelectPrevious();
  void SelectNext();
  void SelectCar();
  // activeMenu is the path of a panel in the scene; empty for none.
  void OpenMenu(std::string activeMenu);
  void SelectScene(int sceneIndex);
  void OpenScene(int sceneIndex);
  void OpenStoredScene();
  void Quit();
  void OnPlayerCurrencyChanged();

  // The stat bar value of a raw figure over its full scale: 0.1 to 1.
  static float statBarValue(float ratio);

  void onEnabled() override;
  void onDisabled() override;
  void onStart() override;
  void onUpdate() override;

 private:
  eng::Routine LoadStats();
  void showOwnedCar();
  void offerCar(int price, int diamond);
  void showNoCar();
  void closeShopCategories();
  void refreshStatBars();
  void watchLoad();
  void startLoad(int sceneIndex);
  void reportLoadFailure();
  eng::GameObject* panelAt(const std::string& path) const;

  eng::Subscription currencySubscription_;
};
