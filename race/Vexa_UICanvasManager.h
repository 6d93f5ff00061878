#pragma once
// The drift scene's in-race display and results page, on the HUD canvas. It shows the live
// figures after every frame, ticks off the target scores as drifts are banked, fills the
// results page at the finish and starts its sliding and counting effects, and shows the pause
// panel while the game is paused. Nothing is drawn before the race starts.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "ui/ShownFigure.h"

#include <array>
#include <string>

namespace eng {
class Canvas;
class Image;
class Label;
class Slider;
}  // namespace eng
class Vexa_PlayerManager;

class Vexa_UICanvasManager : public eng::Component, public eng::SceneSingleton<Vexa_UICanvasManager> {
 public:
  eng::Ref<eng::Canvas> canvas;
  eng::Ref<Vexa_PlayerManager> player;
  eng::Ref<eng::GameObject> gamePlayPanel;
  eng::Ref<eng::GameObject> gameOverPanel;
  eng::Ref<eng::GameObject> replayPanel;
  eng::Ref<eng::GameObject> optionsPanel;
  eng::Ref<eng::GameObject> currentPointsPanel;
  eng::Ref<eng::GameObject> totalPointsPanel;  // carries an Animator
  eng::Ref<eng::Label> currentPoints;
  eng::Ref<eng::Label> currentCoins;
  eng::Ref<eng::Label> currentMP;
  eng::Ref<eng::Label> totalDiamonds;
  eng::Ref<eng::Label> countDown;
  eng::Ref<eng::Label> totalPointsText;
  eng::Ref<eng::Slider> comboSlider;
  eng::Ref<eng::GameObject> star1, star2, star3;
  eng::Ref<eng::Label> totalAwardText;
  eng::Ref<eng::Label> totalBonusText;
  eng::Ref<eng::Label> targetScore1, targetScore2, targetScore3;
  eng::Ref<eng::Image> targetScore1Cross, targetScore2Cross, targetScore3Cross;
  eng::Ref<eng::Label> bestScore1, bestScore2, bestScore3;

  static void describeFields(eng::FieldList<Vexa_UICanvasManager>& f);

  // The race time as minutes:seconds:hundredths, empty through a free ride (timer -1).
  static std::string timeText(float secondsLeft);

  void GameplayManager_OnPlayerSpawned(Vexa_PlayerManager* Player);
  void GameplayManager_OnRaceStarted();
  void GameplayManager_OnRaceFinished(float playerScore, float playerCoins, float targetScore1, float targetScore2,
                                      float targetScore3, float _bestScore1, float _bestScore2, float _bestScore3);
  void GameplayManager_OnRacePaused(bool state);
  void PlayerManager_OnScoreAchieved(Vexa_PlayerManager* Player);

  void onCreated() override;
  void onEnabled() override;
  void onDisabled() override;
  void onLateUpdate() override;

 private:
  // What the race time shows; two times with equal parts show the same text.
  struct ClockParts {
    int minutes = 0, seconds = 0, hundredths = 0;
    bool blank = false;
    bool operator==(const ClockParts&) const = default;
  };
  static ClockParts clockParts(float secondsLeft);
  static std::string clockText(const ClockParts& parts);

  struct TargetMark {
    float value;
    eng::Label* text;
    eng::Image* cross;
  };
  void reportMissingContent() const;
  void showLiveFigures(const Vexa_PlayerManager& scorer);
  void markReachedTargets(float score);
  void markTarget(const TargetMark& target);
  void showStarsAndBonus(float playerScore, float target1, float target2, float target3);

  eng::Subscription spawned_, started_, finished_, paused_, scored_;
  drift::ShownFigure<float> shownPoints_;
  drift::ShownFigure<int> shownCoins_, shownMP_, shownDiamonds_;
  drift::ShownFigure<ClockParts> shownClock_;
};
