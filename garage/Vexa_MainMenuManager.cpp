/*
 * Runs the main menu: a showroom of cars to browse, buy and select, the menu panels, and the
 * background load of a scene. onStart reads the stored selection, spawns hidden copies of the
 * listed cars and calls SpawnPlayer, which shows the copy at selectedPlayerCarIndex and sets the
 * buttons to match its ownership. Browsing and buying change the index or the profile and then
 * call SpawnPlayer again. onUpdate copies the cached balances and the shown car's figures to the
 * screen and polls the load held in async, which also blocks a second load while it runs.
 */
#include "garage/Vexa_MainMenuManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "garage/GaragePurchase.h"
#include "garage/Vexa_ModHandler.h"
#include "profile/Vexa_API.h"
#include "profile/Vexa_PlayerCars.h"
#include "race/Vexa_InfoDisplayer.h"
#include "race/Vexa_PlayerManager.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleCustomizerPanel.h"
#include "vehicle/VehicleManager.h"

#include <algorithm>

// Static, so it outlives the menu's scene: from 1 up it tells onStart that the menu has been
// started before.
int Vexa_MainMenuManager::playCount = 0;

namespace {
constexpr float kLoadStatsDelay = 0.1f;  // seconds of game time: the copy has settled by then

// The full scale of each stat bar: a car at or beyond it shows a full bar.
constexpr float kFullEngineTorque = 1000.0f;
constexpr float kFullTractionAssist = 0.6f;
constexpr float kFullBrakeTorque = 5000.0f;

void show(eng::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}

// The label of a button, searched below it whether or not it is shown just now.
void setButtonLabel(eng::GameObject* button, const std::string& text) {
  if (!button) return;
  if (auto* label = button->getComponentInChildren<eng::Label>(true)) label->setText(text);
}

// Callers keep references into the returned list, so with no asset it hands back a static empty
// list, not a temporary that would be gone on return.
const std::vector<Vexa_PlayerCars::SelectablePlayerCars>& carList() {
  static const std::vector<Vexa_PlayerCars::SelectablePlayerCars> none;
  const Vexa_PlayerCars* cars = Vexa_PlayerCars::Instance();
  return cars ? cars->playerCars : none;
}

// The store key of a car's ownership, built from its object's name: "Coupe" gives "CoupeOwned".
// Renaming the object changes the key, so a car bought under the old name would be offered for
// sale again.
std::string ownershipKey(const Vexa_PlayerCars::SelectablePlayerCars& entry) {
  return (entry.car ? entry.car->name : std::string()) + "Owned";
}

void setBar(eng::Slider* bar, float value) {
  if (bar) bar->setValueWithoutNotify(value);
}
}  // namespace

void Vexa_MainMenuManager::describeFields(eng::FieldList<Vexa_MainMenuManager>& f) {
  using M = Vexa_MainMenuManager;
  f.add("spawnPoint", &M::spawnPoint)
      .add("carSelectMenu", &M::carSelectMenu)
      .add("sceneSelectMenu", &M::sceneSelectMenu)
      .add("creditsMenu", &M::creditsMenu)
      .add("optionsMenu", &M::optionsMenu)
      .add("loadingMenu", &M::loadingMenu)
      .add("currencyText", &M::currencyText)
      .add("diamondsText", &M::diamondsText)
      .add("buyCarButton", &M::buyCarButton)
      .add("buyCarButtonDiamond", &M::buyCarButtonDiamond)
      .add("selectCarButton", &M::selectCarButton)
      .add("modCarPanel", &M::modCarPanel)
      .add("speed", &M::speed)
      .add("handling", &M::handling)
      .add("brake", &M::brake)
      .add("loadingBar", &M::loadingBar)
      .add("carNameText", &M::carNameText);
}

void Vexa_MainMenuManager::onEnabled() {
  currencySubscription_ = eng::Subscription(Vexa_API::OnPlayerCoinsChanged, [this] { OnPlayerCurrencyChanged(); });
}

void Vexa_MainMenuManager::onDisabled() { currencySubscription_.reset(); }

void Vexa_MainMenuManager::onStart() {
  // A menu reached from a paused race must not stay paused.
  scene().engine().time().setTimeScale(1.0f);
  eng::AudioListener::unPause();
  playerCoins = Vexa_API::GetCurrency();
  playerDiamonds = Vexa_API::GetDiamond();
  eng::PrefsStore& prefs = eng::activePrefs();
  eng::AudioListener::setVolume(prefs.getFloat("MasterVolume", 1.0f));
  selectedPlayerCarIndex = prefs.getInt("SelectedPlayerCarIndex", 0);
  CreateCars();
  SpawnPlayer();
  // Back from a race the player lands on the car browser; the first start shows the scene as made.
  if (playCount >= 1) OpenMenu(carSelectMenu ? carSelectMenu->path() : std::string());
  ++playCount;
}

// Fills instantiatedPlayerCars with one slot per list entry. It appends without clearing, so it
// must run once only, as onStart does.
void Vexa_MainMenuManager::CreateCars() {
  eng::GameObject* spot = spawnPoint ? spawnPoint.get() : &gameObject();
  if (!spawnPoint) eng::log::warningf("Vexa_MainMenuManager on \"{}\" has no spawnPoint; the cars stand at its own place", gameObject().name);
  veh::VehicleManager::SpawnOptions options;
  options.registerAsPlayer = true;  // not controllable, engine off
  for (const auto& entry : carList()) {
    veh::VehicleController* copy =
        entry.car ? veh::VehicleManager::spawn(*entry.car, spot->position(), spot->rotation(), options) : nullptr;
    eng::GameObject* object = copy ? &copy->gameObject() : nullptr;
    if (object) object->setActive(false);
    // A car that cannot be spawned keeps its place in the list, so indices still match entries.
    instantiatedPlayerCars.emplace_back(object);
  }
}

// Brings the showroom in line with selectedPlayerCarIndex and the stored ownership. Despite the
// name it spawns nothing: the copies already exist, and it is called again after each browse or
// purchase.
void Vexa_MainMenuManager::SpawnPlayer() {
  const auto& cars = carList();
  if (cars.empty()) {
    showNoCar();
    return;
  }
  // With five cars an index of 7 becomes 0. Only the field is corrected here; the stored value
  // stays until SelectCar writes it.
  if (selectedPlayerCarIndex < 0 || selectedPlayerCarIndex >= int(cars.size())) {
    // A profile from a longer car list; the race drives car 0 in that case too.
    eng::log::warningf("SelectedPlayerCarIndex {} is not one of the {} cars; showing car 0 instead",
                       selectedPlayerCarIndex, cars.size());
    selectedPlayerCarIndex = 0;
  }
  const auto& entry = cars[std::size_t(selectedPlayerCarIndex)];
  if (carNameText) carNameText->setText(entry.car ? entry.car->name : std::string());
  const std::string key = ownershipKey(entry);
  eng::PrefsStore& prefs = eng::activePrefs();
  // A car with neither price is recorded as owned whenever it is shown, so the check just below
  // finds 1 and no offer appears.
  if (entry.price <= 0 && entry.diamond <= 0) prefs.setInt(key, 1);
  if (prefs.getInt(key, 0) == 1)
    showOwnedCar();
  else
    offerCar(entry.price, entry.diamond);

  for (auto& copy : instantiatedPlayerCars)
    if (copy) copy->setActive(false);
  // Cleared before the lookup so that a car that failed to spawn does not leave the previous one
  // as current; the active player vehicle is then set to null.
  currentCar.reset();
  if (std::size_t(selectedPlayerCarIndex) < instantiatedPlayerCars.size())
    if (eng::GameObject* shown = instantiatedPlayerCars[std::size_t(selectedPlayerCarIndex)].get()) {
      shown->setActive(true);
      currentCar.reset(shown->getComponent<Vexa_PlayerManager>());
    }
  veh::VehicleManager::setActivePlayerVehicle(currentCar ? currentCar->carController() : nullptr);
  closeShopCategories();
  startRoutine(LoadStats());
}

void Vexa_MainMenuManager::showOwnedCar() {
  setButtonLabel(buyCarButton.get(), "");
  show(buyCarButton.get(), false);
  show(buyCarButtonDiamond.get(), false);
  show(selectCarButton.get(), true);
  show(modCarPanel.get(), true);
}

// A non-zero diamond price wins: an entry with price 20000 and diamond 50 is offered for 50
// diamonds only. Both labels are written, though just one of the two buttons is shown.
void Vexa_MainMenuManager::offerCar(int price, int diamond) {
  show(selectCarButton.get(), false);
  show(modCarPanel.get(), false);
  bool forDiamonds = diamond != 0;
  show(buyCarButton.get(), !forDiamonds);
  show(buyCarButtonDiamond.get(), forDiamonds);
  setButtonLabel(buyCarButton.get(), "BUY FOR\n" + std::to_string(price));
  setButtonLabel(buyCarButtonDiamond.get(), "BUY FOR\n" + std::to_string(diamond));
}

// An empty car list has nothing to buy, select or customise.
void Vexa_MainMenuManager::showNoCar() {
  eng::log::error("the PlayerCars asset lists no car: the showroom is empty");
  show(buyCarButton.get(), false);
  show(buyCarButtonDiamond.get(), false);
  show(selectCarButton.get(), false);
  show(modCarPanel.get(), false);
  currentCar.reset();
}

// Showing another car closes the shop's category panels; a menu without a shop skips it.
void Vexa_MainMenuManager::closeShopCategories() {
  if (auto* shop = Vexa_ModHandler::Instance()) shop->ChooseClass("");
}

// A coroutine: SpawnPlayer goes on while this waits. Afterwards only the first panel found in root
// order is reloaded.
eng::Routine Vexa_MainMenuManager::LoadStats() {
  co_await eng::WaitSeconds{kLoadStatsDelay};
  // The vehicle layer's own stored stance and colours, on the car now shown.
  for (auto& root : scene().roots())
    if (auto* panel = root->getComponentInChildren<veh::VehicleCustomizerPanel>(true)) {
      panel->Reload();
      break;
    }
}

// Buys the car on show with coins. The index check also covers an empty list, where index 0 is
// already out of range. A balance equal to the price is enough.
void Vexa_MainMenuManager::BuyCar() {
  const auto& cars = carList();
  if (selectedPlayerCarIndex < 0 || selectedPlayerCarIndex >= int(cars.size())) return;
  const auto& entry = cars[std::size_t(selectedPlayerCarIndex)];
  int coins = Vexa_API::GetCurrency();
  if (coins < entry.price) {
    if (auto* info = Vexa_InfoDisplayer::Instance())
      info->ShowInfo("Not Enough Coins",
                     "You have to earn " + std::to_string(entry.price - coins) + " more coins to buy this car",
                     Vexa_InfoDisplayer::InfoType::NotEnoughMoney);
    return;
  }
  eng::PrefsBatch purchase;
  purchase.setInt(ownershipKey(entry), 1);
  Vexa_API::ConsumeCurrency(purchase, entry.price);
  garage::commitPurchase(purchase, ownershipKey(entry));
  // Runs after a refused commit as well: it reads ownership back from the store, so the offer
  // stays up in that case and the select button appears otherwise.
  SpawnPlayer();
}

void Vexa_MainMenuManager::BuyCarWithDiamond() {
  const auto& cars = carList();
  if (selectedPlayerCarIndex < 0 || selectedPlayerCarIndex >= int(cars.size())) return;
  const auto& entry = cars[std::size_t(selectedPlayerCarIndex)];
  int diamonds = Vexa_API::GetDiamond();
  if (diamonds < entry.diamond) {
    if (auto* info = Vexa_InfoDisplayer::Instance())
      info->ShowInfo("Not Enough Daimonds",
                     "You have to earn " + std::to_string(entry.diamond - diamonds) + " more diamonds to buy this car",
                     Vexa_InfoDisplayer::InfoType::NotEnoughMoney);
    return;
  }
  eng::PrefsBatch purchase;
  purchase.setInt(ownershipKey(entry), 1);
  Vexa_API::ConsumeDiamond(purchase, entry.diamond);
  garage::commitPurchase(purchase, ownershipKey(entry));
  SpawnPlayer();
}

// Wraps from the first car to the last: with five cars, 0 goes to 4. An empty list gives -1, which
// SpawnPlayer does not use because it returns first on an empty list.
void Vexa_MainMenuManager::SelectPrevious() {
  int count = int(carList().size());
  selectedPlayerCarIndex = selectedPlayerCarIndex <= 0 ? count - 1 : selectedPlayerCarIndex - 1;
  SpawnPlayer();
}

void Vexa_MainMenuManager::SelectNext() {
  int count = int(carList().size());
  selectedPlayerCarIndex = selectedPlayerCarIndex < count - 1 ? selectedPlayerCarIndex + 1 : 0;
  SpawnPlayer();
}

// Browsing changes only the field; this is what stores the choice for later.
void Vexa_MainMenuManager::SelectCar() { eng::activePrefs().setInt("SelectedPlayerCarIndex", selectedPlayerCarIndex); }

eng::GameObject* Vexa_MainMenuManager::panelAt(const std::string& path) const {
  if (path.empty()) return nullptr;
  eng::GameObject* panel = scene().find(path);
  if (!panel) eng::log::warningf("Vexa_MainMenuManager.OpenMenu: there is no panel \"{}\"", path);
  return panel;
}

// Closes the five known panels, then opens the one at the path. An empty or unknown path therefore
// leaves the five closed.
void Vexa_MainMenuManager::OpenMenu(std::string activeMenu) {
  show(carSelectMenu.get(), false);
  show(sceneSelectMenu.get(), false);
  show(creditsMenu.get(), false);
  show(optionsMenu.get(), false);
  show(loadingMenu.get(), false);
  show(panelAt(activeMenu), true);
}

void Vexa_MainMenuManager::SelectScene(int sceneIndex) { eng::activePrefs().setInt("SelectedLevelIndex", sceneIndex); }

// The checks come before SelectScene, so a refused request leaves the stored index and the running
// load as they were.
void Vexa_MainMenuManager::OpenScene(int sceneIndex) {
  if (async && !async->isDone()) {
    eng::log::infof("OpenScene({}) ignored: scene {} is still loading", sceneIndex, async->buildIndex());
    return;
  }
  // A button of a bad menu must not store an index the race cannot load, nor end the game.
  if (!scene().engine().build().at(sceneIndex)) {
    eng::log::errorf("OpenScene: there is no scene of build index {}; staying in the menu", sceneIndex);
    reportLoadFailure();
    return;
  }
  SelectScene(sceneIndex);
  startLoad(sceneIndex);
}

// Loads the scene last stored by SelectScene, or kDefaultLevelIndex if there is none. The index is
// checked here too, because SelectScene stores without checking.
void Vexa_MainMenuManager::OpenStoredScene() {
  if (async && !async->isDone()) {
    eng::log::info("OpenScene ignored: a scene is still loading");
    return;
  }
  int sceneIndex = eng::activePrefs().getInt("SelectedLevelIndex", kDefaultLevelIndex);
  if (!scene().engine().build().at(sceneIndex)) {
    eng::log::errorf("OpenScene: the stored SelectedLevelIndex {} is no scene of the build; staying in the menu",
                     sceneIndex);
    reportLoadFailure();
    return;
  }
  startLoad(sceneIndex);
}

// The caller must have checked the index: the log line uses the build entry without testing it.
// The handle kept in async is what watchLoad polls.
void Vexa_MainMenuManager::startLoad(int sceneIndex) {
  eng::log::infof("Loading scene {} ({}) in the background", sceneIndex, scene().engine().build().at(sceneIndex)->name);
  async = scene().engine().loadSceneAsync(sceneIndex);
}

void Vexa_MainMenuManager::Quit() {
  // Every write of the profile is already committed; the loop ends and the game shuts down.
  eng::log::info("Quitting");
  scene().engine().requestQuit();
}

void Vexa_MainMenuManager::OnPlayerCurrencyChanged() {
  playerCoins = Vexa_API::GetCurrency();
  playerDiamonds = Vexa_API::GetDiamond();
}

// Maps 0..1 to 0.1..1, so even the weakest car shows a sliver. An engine torque of 500 against
// 1000 gives 0.1 + 0.9 * 0.5 = 0.55; 1200 is clamped to 1 and fills the bar.
float Vexa_MainMenuManager::statBarValue(float ratio) { return 0.1f + 0.9f * std::clamp(ratio, 0.0f, 1.0f); }

void Vexa_MainMenuManager::onUpdate() {
  if (currencyText) currencyText->setText(std::to_string(playerCoins));
  if (diamondsText) diamondsText->setText(std::to_string(playerDiamonds));
  refreshStatBars();
  watchLoad();
}

void Vexa_MainMenuManager::refreshStatBars() {
  veh::VehicleController* car = currentCar ? currentCar->carController() : nullptr;
  if (!car) {
    setBar(speed.get(), 0);
    setBar(handling.get(), 0);
    setBar(brake.get(), 0);
    return;
  }
  setBar(speed.get(), statBarValue(car->maxEngineTorque / kFullEngineTorque));
  setBar(handling.get(), statBarValue(car->tractionHelperStrength / kFullTractionAssist));
  setBar(brake.get(), statBarValue(car->brakeTorque / kFullBrakeTorque));
}

// A load that failed leaves the player here, told why, with the scene list to choose again.
void Vexa_MainMenuManager::watchLoad() {
  if (!async) return;
  if (!async->isDone()) {
    if (loadingBar) loadingBar->setValueWithoutNotify(async->progress());
    return;
  }
  if (async->error().empty()) return;
  eng::log::errorf("loading scene {} failed: {}", async->buildIndex(), async->error());
  // Dropped after the log line has read it, and before the next frame, which would otherwise
  // report the same failure again.
  async.reset();
  reportLoadFailure();
}

// Shared by refused indices and failed loads. Going through OpenMenu also closes the loading
// panel.
void Vexa_MainMenuManager::reportLoadFailure() {
  OpenMenu(sceneSelectMenu ? sceneSelectMenu->path() : std::string());
  if (auto* info = Vexa_InfoDisplayer::Instance())
    info->ShowInfo("Loading Failed", "This track could not be loaded. Please pick another one.",
                   Vexa_InfoDisplayer::InfoType::Info);
}
