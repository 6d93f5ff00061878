/*
 * Works out the race's whole-number score when the page opens, then counts the label up to it
 * frame by frame. Opening settles the score and the badge once; each update only advances the
 * clock and redraws.
 */
#include "race/RaceResultScore.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Label.h"
#include "race/DriftRounding.h"
#include "race/Vexa_GameplayManager.h"
#include "ui/NumberText.h"

#include <algorithm>

void RaceResultScore::describeFields(eng::FieldList<RaceResultScore>& f) {
  f.add("scoreText", &RaceResultScore::scoreText)
      .add("newBestBadge", &RaceResultScore::newBestBadge)
      .add("countTime", &RaceResultScore::countTime);
}

// Equal scores count too: 500 in {500, 300} gives one match and is a new best, while {500, 500}
// gives two and is not.
bool RaceResultScore::isNewBest(int score, std::span<const int> scoreList) {
  if (score <= 0) return false;
  auto atLeast = std::count_if(scoreList.begin(), scoreList.end(), [score](int other) { return other >= score; });
  return atLeast <= 1;  // the list already holds this race
}

void RaceResultScore::onEnabled() {
  if (!scoreText) eng::log::errorf("RaceResultScore on \"{}\" has no scoreText", gameObject().path());
  const Vexa_GameplayManager* race = Vexa_GameplayManager::Instance();
  bool finished = race && race->raceFinished();
  score_ = finished ? drift::roundUp(race->bookedScore()) : 0;
  shownFor_ = 0;
  if (newBestBadge) newBestBadge->setActive(finished && isNewBest(score_, race->bestScore));
  showCount();
}

void RaceResultScore::onUpdate() {
  if (shownFor_ >= countTime) return;
  shownFor_ += scene().engine().time().unscaledDeltaTime();
  showCount();
}

// With 1000 points and half the time gone, eased is 0.75 and the label reads 750. At the end the
// score itself is used, free of float error.
void RaceResultScore::showCount() {
  if (!scoreText) return;
  float part = countTime > 0 ? std::clamp(shownFor_ / countTime, 0.0f, 1.0f) : 1.0f;
  // Eases out, so the last figures settle rather than stop dead.
  float eased = 1.0f - (1.0f - part) * (1.0f - part);
  scoreText->setText(drift::formatF0(part >= 1.0f ? double(score_) : double(score_) * eased));
}
