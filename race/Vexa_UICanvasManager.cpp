#include "race/Vexa_UICanvasManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "profile/Vexa_API.h"
#include "profile/Vexa_Settings.h"
#include "race/Vexa_GameplayManager.h"
#include "race/Vexa_PlayerManager.h"
#include "ui/NumberText.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

const glm::vec4 kReachedTargetColour{0.0f, 1.0f, 0.0f, 1.0f};

void setText(eng::Label* label, std::string text) {
  if (label) label->setText(std::move(text));
}
// At least two digits, the sign in front of them: -1 shows as -01. Written by hand into a
// buffer the caller makes one string of: the race clock changes every frame and a format call,
// or a string grown a character at a time, per field was most of the HUD's cost.
// `out` must have room for 12 characters (a sign, a padding zero, ten digits).
char* writeTwoDigits(char* out, int value) {
  if (value < 0) *out++ = '-';
  unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
  if (magnitude < 10) *out++ = '0';
  return std::to_chars(out, out + 10, magnitude).ptr;
}
void setShown(eng::GameObject* object, bool shown) {
  if (object) object->setActive(shown);
}
// Panels shown or hidden every frame are switched only on a change, so that their components
// are not disabled and enabled again each frame.
void setShownIfChanged(eng::GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->setActive(shown);
}

}  // namespace

void Vexa_UICanvasManager::describeFields(eng::FieldList<Vexa_UICanvasManager>& f) {
  using M = Vexa_UICanvasManager;
  // canvas and player are left out on purpose of this list: onCreated finds the first on its own
  // object and the spawn event supplies the second.
  f.add("gamePlayPanel", &M::gamePlayPanel)
      .add("gameOverPanel", &M::gameOverPanel)
      .add("replayPanel", &M::replayPanel)
      .add("optionsPanel", &M::optionsPanel)
      .add("currentPointsPanel", &M::currentPointsPanel)
      .add("totalPointsPanel", &M::totalPointsPanel)
      .add("currentPoints", &M::currentPoints)
      .add("currentCoins", &M::currentCoins)
      .add("currentMP", &M::currentMP)
      .add("totalDiamonds", &M::totalDiamonds)
      .add("countDown", &M::countDown)
      .add("totalPointsText", &M::totalPointsText)
      .add("comboSlider", &M::comboSlider)
      .add("star1", &M::star1)
      .add("star2", &M::star2)
      .add("star3", &M::star3)
      .add("totalAwardText", &M::totalAwardText)
      .add("totalBonusText", &M::totalBonusText)
      .add("targetScore1", &M::targetScore1)
      .add("targetScore2", &M::targetScore2)
      .add("targetScore3", &M::targetScore3)
      .add("targetScore1Cross", &M::targetScore1Cross)
      .add("targetScore2Cross", &M::targetScore2Cross)
      .add("targetScore3Cross", &M::targetScore3Cross)
      .add("bestScore1", &M::bestScore1)
      .add("bestScore2", &M::bestScore2)
      .add("bestScore3", &M::bestScore3);
}

// Goes through the same two steps as the live countdown, so both show a given time alike.
std::string Vexa_UICanvasManager::timeText(float secondsLeft) { return clockText(clockParts(secondsLeft)); }

namespace {
// The whole part of what fmod(x, d) leaves, for a whole d, without fmod's cost every frame.
// Below 2^23 the double quotient of the float x never rounds across a whole number (x is a
// multiple of its float step, which is far above the quotient's double rounding), so its whole
// part is exact, and so are q * d and x - q * d: the very value fmod gives. Beyond it (or for a
// NaN) fmod itself.
int wholeRemainder(float x, float d) {
  if (std::fabs(x) < 8388608.0f) {
    const double q = std::trunc(double(x) / double(d));
    return static_cast<int>(double(x) - q * double(d));
  }
  return static_cast<int>(std::fmod(x, d));
}
}  // namespace

Vexa_UICanvasManager::ClockParts Vexa_UICanvasManager::clockParts(float secondsLeft) {
  if (secondsLeft == -1.0f) return ClockParts{0, 0, 0, true};
  // Single precision throughout, as the timer is kept: 65.43 s gives 6543 hundredths.
  return ClockParts{static_cast<int>(secondsLeft / 60.0f), wholeRemainder(secondsLeft, 60.0f),
                    wholeRemainder(secondsLeft * 100.0f, 100.0f), false};
}

std::string Vexa_UICanvasManager::clockText(const ClockParts& parts) {
  if (parts.blank) return "";
  char text[3 * 12 + 2];
  char* end = writeTwoDigits(text, parts.minutes);
  *end++ = ':';
  end = writeTwoDigits(end, parts.seconds);
  *end++ = ':';
  end = writeTwoDigits(end, parts.hundredths);
  return std::string(text, end);
}

void Vexa_UICanvasManager::onCreated() {
  // Looked up before reportMissingContent runs, which counts an absent canvas among the missing
  // pieces.
  canvas.reset(gameObject().getComponent<eng::Canvas>());
  // Only the canvas component is switched off. Deactivating the whole object would disable this
  // component too, and with it the subscription that turns the canvas on at the start.
  if (canvas) canvas->setEnabled(false);  // nothing of the HUD before the race starts
  for (eng::GameObject* hidden : {gamePlayPanel.get(), gameOverPanel.get(), replayPanel.get(), star1.get(), star2.get(),
                                  star3.get()})
    setShown(hidden, false);
  reportMissingContent();
}

// Every reference is required content of a drift scene; naming the missing ones at load saves
// hunting for a label that silently never changes.
void Vexa_UICanvasManager::reportMissingContent() const {
  // Pairs each name with whether its reference is set. A reference added to the class needs a line
  // here as well as in describeFields, or its absence goes unreported.
  const std::pair<const char*, bool> required[] = {
      {"canvas (a Canvas on the same object)", bool(canvas)},
      {"gamePlayPanel", bool(gamePlayPanel)}, {"gameOverPanel", bool(gameOverPanel)},
      {"replayPanel", bool(replayPanel)}, {"optionsPanel", bool(optionsPanel)},
      {"currentPointsPanel", bool(currentPointsPanel)}, {"totalPointsPanel", bool(totalPointsPanel)},
      {"currentPoints", bool(currentPoints)}, {"currentCoins", bool(currentCoins)}, {"currentMP", bool(currentMP)},
      {"totalDiamonds", bool(totalDiamonds)}, {"countDown", bool(countDown)},
      {"totalPointsText", bool(totalPointsText)}, {"comboSlider", bool(comboSlider)}, {"star1", bool(star1)},
      {"star2", bool(star2)}, {"star3", bool(star3)}, {"totalAwardText", bool(totalAwardText)},
      {"totalBonusText", bool(totalBonusText)}, {"targetScore1", bool(targetScore1)},
      {"targetScore2", bool(targetScore2)}, {"targetScore3", bool(targetScore3)},
      {"targetScore1Cross", bool(targetScore1Cross)}, {"targetScore2Cross", bool(targetScore2Cross)},
      {"targetScore3Cross", bool(targetScore3Cross)}, {"bestScore1", bool(bestScore1)},
      {"bestScore2", bool(bestScore2)}, {"bestScore3", bool(bestScore3)}};
  // All missing names are collected first, so one message lists them together.
  std::vector<std::string> missing;
  for (auto& [name, present] : required)
    if (!present) missing.push_back(name);
  if (!missing.empty())
    eng::log::errorf("Vexa_UICanvasManager on \"{}\" lacks {}: that part of the HUD stays blank", gameObject().path(),
                     fmt::join(missing, ", "));
}

void Vexa_UICanvasManager::onEnabled() {
  using GM = Vexa_GameplayManager;
  // The handlers capture this, so the subscriptions are kept as members and must not outlive the
  // enabled state; onDisabled lets them go.
  spawned_ = eng::Subscription(GM::OnPlayerSpawned, [this](Vexa_PlayerManager* p) { GameplayManager_OnPlayerSpawned(p); });
  started_ = eng::Subscription(GM::OnRaceStarted, [this] { GameplayManager_OnRaceStarted(); });
  // Score, coins, three targets, then three best scores. All eight are floats, so a swapped pair
  // would compile without complaint and show wrong figures.
  finished_ = eng::Subscription(GM::OnRaceFinished, [this](float s, float c, float t1, float t2, float t3, float b1,
                                                           float b2, float b3) {
    GameplayManager_OnRaceFinished(s, c, t1, t2, t3, b1, b2, b3);
  });
  paused_ = eng::Subscription(GM::OnRacePaused, [this](bool state) { GameplayManager_OnRacePaused(state); });
  scored_ = eng::Subscription(Vexa_PlayerManager::OnDriftScoreAchieved,
                              [this](Vexa_PlayerManager* p) { PlayerManager_OnScoreAchieved(p); });
}

void Vexa_UICanvasManager::onDisabled() {
  spawned_.reset();
  started_.reset();
  finished_.reset();
  paused_.reset();
  scored_.reset();
}

// Until this event the reference is empty and onLateUpdate shows nothing; a later spawn replaces
// the scorer being followed.
void Vexa_UICanvasManager::GameplayManager_OnPlayerSpawned(Vexa_PlayerManager* Player) { player.reset(Player); }

void Vexa_UICanvasManager::GameplayManager_OnRaceStarted() {
  if (canvas) canvas->setEnabled(true);
  setShown(gamePlayPanel.get(), true);
  setShown(gameOverPanel.get(), false);
  const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  // The targets are read as the race starts, and without a race manager the labels show 0. Setting
  // the text anew also drops a space that markTarget appended earlier.
  const std::pair<eng::Label*, float> targets[] = {{targetScore1.get(), race ? race->targetScore1 : 0.0f},
                                                    {targetScore2.get(), race ? race->targetScore2 : 0.0f},
                                                    {targetScore3.get(), race ? race->targetScore3 : 0.0f}};
  for (auto [label, value] : targets) {
    if (!label) continue;
    label->gameObject().setActive(true);
    label->setText(drift::formatGeneral(value));
  }
}

void Vexa_UICanvasManager::onLateUpdate() {
  if (Vexa_PlayerManager* scorer = player.get()) showLiveFigures(*scorer);
}

void Vexa_UICanvasManager::showLiveFigures(const Vexa_PlayerManager& scorer) {
  // Generic, so that the float points and the int coins share one formatter.
  auto whole = [](auto value) { return drift::formatF0(value); };
  shownPoints_.show(currentPoints.get(), scorer.currentDriftPoints, whole);
  shownCoins_.show(currentCoins.get(), scorer.currentCoins, whole);
  shownMP_.show(currentMP.get(), scorer.currentMP, [](int mp) { return fmt::format("{} X", mp); });
  shownDiamonds_.show(totalDiamonds.get(), Vexa_API::GetDiamond(), [](int diamonds) { return fmt::format("{}", diamonds); });
  const Vexa_Settings* settings = Vexa_Settings::Instance();
  // Without settings this is 0, which leaves the bar empty but lets a timer above 0 show the
  // points panel below.
  float driftTime = settings ? settings->driftTime : 0.0f;
  // Without settings there is no drift time to fill the bar against (never a division by 0).
  float combo = driftTime > 0 ? std::clamp(scorer.driftingTime / driftTime, 0.0f, 1.0f) : 0.0f;
  // The clamp is needed because the scorer lets its timer run 1.5 s past driftTime. With a
  // driftTime of 2 s, a timer of 0.5 fills a quarter of the bar, while 3.5 would give 1.75 and is
  // held at 1.
  if (comboSlider) comboSlider->setValue(combo);
  // Strictly greater: a timer exactly at driftTime fills the bar but does not yet show the panel.
  setShownIfChanged(currentPointsPanel.get(), scorer.driftingTime > driftTime);
  // The clock is handed over as its parts, with clockText as the formatter, so times can be
  // compared by three ints and a flag instead of by text.
  if (const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance())
    shownClock_.show(countDown.get(), clockParts(race->currentTimer), clockText);
}

void Vexa_UICanvasManager::PlayerManager_OnScoreAchieved(Vexa_PlayerManager* Player) {
  if (eng::GameObject* panel = totalPointsPanel.get()) {
    panel->setActive(true);
    if (auto* animator = panel->getComponent<eng::Animator>()) animator->Play(0);
  }
  // The panel and its animation need no scorer, but the total and the target marks do.
  if (!Player) return;
  setText(totalPointsText.get(), "Total Score: " + drift::formatF0(Player->totalDriftPoints));
  // Points still pending when the event arrives count toward the targets, though the label above
  // shows the banked total alone. With 900 banked and 150 pending, a target of 1000 is reached.
  markReachedTargets(Player->totalDriftPoints + Player->currentDriftPoints);
}

void Vexa_UICanvasManager::markReachedTargets(float score) {
  const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  if (!race) return;
  const TargetMark targets[] = {{race->targetScore1, targetScore1.get(), targetScore1Cross.get()},
                                {race->targetScore2, targetScore2.get(), targetScore2Cross.get()},
                                {race->targetScore3, targetScore3.get(), targetScore3Cross.get()}};
  // Each target is tested by itself, so one drift can mark several: with targets of 1000, 2000 and
  // 3000, a score of 2500 marks the first two. The visible cross is the sole record of a mark;
  // skipping it keeps markTarget from adding another space at every banked drift.
  for (const TargetMark& target : targets)
    if (target.value <= score && target.cross && !target.cross->gameObject().activeInHierarchy()) markTarget(target);
}

// The caller must have checked that cross is set; text may be null, and then only the cross
// appears.
void Vexa_UICanvasManager::markTarget(const TargetMark& target) {
  if (target.text)
    for (eng::Image* image : target.text->gameObject().getComponentsInChildren<eng::Image>()) image->color = kReachedTargetColour;
  target.cross->gameObject().setActive(true);
  // The changed text is what sets off a change animation on the label, where it has one.
  if (target.text) target.text->setText(target.text->text + " ");
}

void Vexa_UICanvasManager::GameplayManager_OnRaceFinished(float playerScore, float playerCoins, float target1,
                                                          float target2, float target3, float _bestScore1,
                                                          float _bestScore2, float _bestScore3) {
  // The page is made active and all its labels are filled before the broadcasts at the end,
  // because the receivers of the second one read those labels. Moving a setText below them would
  // leave a counter with an old figure.
  setShown(gameOverPanel.get(), true);
  setShown(gamePlayPanel.get(), false);
  setText(totalAwardText.get(), drift::formatF0(playerCoins));
  setText(bestScore1.get(), "1st High Score: " + drift::formatGeneral(_bestScore1));
  setText(bestScore2.get(), "2nd High Score: " + drift::formatGeneral(_bestScore2));
  setText(bestScore3.get(), "3rd High Score: " + drift::formatGeneral(_bestScore3));
  showStarsAndBonus(playerScore, target1, target2, target3);
  if (eng::GameObject* panel = gameOverPanel.get()) {
    // Panels start sliding on the first message; counters read the figures just written on the second.
    panel->broadcastMessage("Animate");
    panel->broadcastMessage("GetNumber");
  }
}

void Vexa_UICanvasManager::showStarsAndBonus(float playerScore, float target1, float target2, float target3) {
  int stars = 0;
  float reached = 0;
  // Tested from the top so that the first hit is the best one. With targets of 1000, 2000 and
  // 3000, a score of 2500 fails the third, stops at the second and gives two stars and a bonus
  // text of 2000. A score equal to a target reaches it. This relies on the targets rising from
  // first to third.
  const std::pair<float, int> highestFirst[] = {{target3, 3}, {target2, 2}, {target1, 1}};
  for (auto [target, starCount] : highestFirst)
    if (target <= playerScore) {
      stars = starCount;
      reached = target;
      break;
    }
  // Every star is set either way, so stars left from an earlier result are hidden again.
  setShown(star1.get(), stars >= 1);
  setShown(star2.get(), stars >= 2);
  setShown(star3.get(), stars >= 3);
  setText(totalBonusText.get(), stars > 0 ? "Time Bonus: " + drift::formatGeneral(reached) : "No Time Bonus!");
}

void Vexa_UICanvasManager::GameplayManager_OnRacePaused(bool state) { setShown(optionsPanel.get(), state); }
