#pragma once
// The player's own score on the results page, beside the race's coins and best-score list:
// counts up to the points this race booked (rounded up, as the score list keeps them) when
// the page opens, and shows its badge when no earlier race of the list scored as much. Runs
// on real time, as the rest of the page does.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <span>

namespace eng {
class Label;
}

class RaceResultScore : public eng::Component {
 public:
  eng::Ref<eng::Label> scoreText;
  eng::Ref<eng::GameObject> newBestBadge;  // optional
  float countTime = 0.8f;                  // seconds to count up from 0

  static void describeFields(eng::FieldList<RaceResultScore>& f);

  // True when this race's score tops the list and no other race of it reached the same.
  static bool isNewBest(int score, std::span<const int> scoreList);

  void onEnabled() override;
  void onUpdate() override;

 private:
  void showCount();

  int score_ = 0;
  float shownFor_ = 0;
};
