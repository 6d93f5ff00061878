#pragma once
// The race told on standard output when nobody watches a window: once a second of game time
// a line of the in-race figures, at the finish the result, then the run ends a moment later so
// a headless race exits by itself. Does nothing in a windowed run.
//
// A run driven by a script goes on after the finish (its results page is still to be
// checked), so the executable clears endRunAfterFinish for those.
//
// A free ride has no finish. Left to itself a headless one would never end, so a run with
// nothing else to stop it (no script, no time limit) leaves it after freeRideSeconds of
// driving, the way a player leaves a free ride: nothing is booked.
//
// The first time the car reaches 100 km/h after the start, a line gives the time it took from
// the start ("launch: 0-100 km/h in 5.42 s"), so a car's acceleration can be compared between
// set-ups.
//
// Each banked drift gets a line of its own (points, multiplier, how long the car slid and how
// fast), and the finish a line of the whole race's sliding and the table of every drift of the
// race (the results page's details), so tests and tuning can read what a driver did without a
// window.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

#include <string>

class Vexa_GameplayManager;
class Vexa_PlayerManager;

class HeadlessRaceReport : public eng::Component {
 public:
  float quitDelay = 1.0f;  // seconds of game time between the result and the end of the run
  float freeRideSeconds = 100.0f;
  static inline bool endRunAfterFinish = true;
  static inline bool endFreeRide = true;

  static void describeFields(eng::FieldList<HeadlessRaceReport>& f);

  // The stars a score earns against three ascending targets.
  static int starsFor(float score, float target1, float target2, float target3);
  std::string figuresLine(const Vexa_GameplayManager& race) const;

  void onEnabled() override;
  void onDisabled() override;
  void onUpdate() override;

 private:
  void printResult(float score, float coins, float target1, float target2, float target3, float best1, float best2,
                   float best3);
  void printBreakdown();
  eng::Routine quitAfterDelay();
  void leaveFreeRideWhenDue(const Vexa_GameplayManager& race);
  void measureSliding(const Vexa_GameplayManager& race);
  void printDrift(const Vexa_PlayerManager& scorer);
  void timeLaunch(const Vexa_GameplayManager& race);

  // Sliding measured on the frames the car scored, for the drift under way and the whole race.
  struct Sliding {
    double seconds = 0;
    double kmhSeconds = 0;  // speed × time, for the mean
    float slowest = 0;
    void add(float kmh, float dt);
    float meanKmh() const { return seconds > 0 ? float(kmhSeconds / seconds) : 0.0f; }
  };
  Sliding drift_, race_;
  int bestMultiplier_ = 1;  // of the drift under way
  float bankedBefore_ = 0;  // the scorer's total before the drift under way

  eng::Subscription finished_;
  eng::Subscription banked_;
  long long lastReportedSecond_ = 0;
  double freeRideStartedAt_ = -1;  // game time, -1 until a free ride is seen running
  bool leftFreeRide_ = false;
  double startedAt_ = -1;  // game time of the first frame the race ran
  bool launchTold_ = false;
};
