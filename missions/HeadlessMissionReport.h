#pragma once
// A mission told on standard output when nobody watches a window: once a second of game time
// a line with the car's speed and the stored progress, and the outcome as soon as one of the
// level's win or lose panels shows; the run then ends a moment later, so a headless mission
// exits by itself (unless a script drives it and still has things to look at). A level that
// is neither won nor lost after giveUpSeconds ends the run too. Does nothing in a window.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>
#include <vector>

class HeadlessMissionReport : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> winPanels;
  std::vector<eng::Ref<eng::GameObject>> losePanels;
  float quitDelay = 1.0f;        // seconds of game time between the outcome and the end of the run
  float giveUpSeconds = 240.0f;  // game time after which an undecided headless run ends

  static void describeFields(eng::FieldList<HeadlessMissionReport>& f);

  // "won", "lost" or empty while the level is open.
  std::string outcome() const;

  void onUpdate() override;

 private:
  void printFigures(double now);
  void printOutcome(const std::string& outcome, double now);
  eng::Routine quitAfterDelay();

  long long lastReportedSecond_ = 0;
  bool reported_ = false;
};
