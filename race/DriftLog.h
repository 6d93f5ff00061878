#pragma once
// Every drift of a race as a record, kept by the drift scorer: when it began, how long and how
// fast the car slid, how far the tail was out, what it held and what it paid, and why it
// ended. It answers a player's "why did that drift score so little": the records of a race add
// up exactly to the points and coins the race booked.
//
// A drift here is what the scorer counts as one: from the frame its timer leaves 0 to the frame
// its points are banked or lost. A slide that never lasted the settings' drift time earned
// nothing and leaves no record; one thrown away after it began to earn does.
//
// Times are race seconds: game time since the race started, so paused time is not counted.
#include <optional>
#include <span>
#include <string>
#include <vector>

enum class DriftEnd {
  Banked,       // died away and was banked
  Collision,    // a hard knock threw the pending points away
  NoDriftZone,  // banked, but ended because a no-drift zone raised the minimum speed
  Finish,       // still pending when the race finished; taken into the result by the finish
  CarReset,     // thrown away when the car was put back on the track
};
std::span<const char* const> enumNames(DriftEnd);
// The word for a drift's end in the breakdown ("banked", "collision", ...).
std::string driftEndWord(DriftEnd end);

struct DriftRecord {
  float startTime = 0;      // race seconds
  float endTime = 0;        // race seconds
  float slidSeconds = 0;    // the frames it scored: fast enough and sliding
  float peakSpeed = 0;      // km/h, over those frames
  float meanSpeed = 0;      // km/h
  float meanSlipAngle = 0;  // degrees, the rear wheels' mean slip angle, its magnitude
  float pendingPoints = 0;  // what the drift held when it ended
  int multiplier = 1;       // the highest it reached
  float points = 0;         // paid into the race's score (0 when lost)
  int coins = 0;            // paid with them
  DriftEnd end = DriftEnd::Banked;

  bool paid() const { return end != DriftEnd::Collision && end != DriftEnd::CarReset; }
};

class DriftLog {
 public:
  // What the scorer saw of the car in one scoring frame, after the timer moved and before a
  // drift is banked.
  struct Frame {
    float raceTime = 0;
    float dt = 0;
    bool scoring = false;     // fast enough and sliding: the timer grew
    bool zoneStopped = false; // not scoring only because a no-drift zone raised the minimum speed
    float speed = 0;          // km/h
    float slipAngle = 0;      // degrees, magnitude
    float driftingTime = 0;   // the scorer's timer after this frame's change
    float pendingPoints = 0;
    int multiplier = 1;       // the one this frame's points were earned with
  };

  void observe(const Frame& frame);
  // The drift under way was banked this frame with these points and coins.
  void banked(float raceTime, float points, int coins);
  // The drift under way was thrown away (a knock, the car put back).
  void thrownAway(float raceTime, float pendingPoints, int multiplier, DriftEnd why);
  // The race finished with this much pending; the finish paid these coins for it.
  void finished(float raceTime, float pendingPoints, int multiplier, int coins);

  // In the order the drifts ended.
  const std::vector<DriftRecord>& records() const { return records_; }
  // Best first: most points paid, then most pending, then the earlier.
  std::vector<DriftRecord> bestFirst() const;
  // Summed in the order the drifts were banked, as the scorer sums its total, so that the sum
  // is the race's score to the last bit.
  float totalPoints() const;
  int totalCoins() const;
  void clear();

 private:
  struct Open {
    DriftRecord record;
    double kmhSeconds = 0;
    double slipSeconds = 0;
    bool zoneStopped = false;
  };
  Open& openAt(float raceTime);
  void close(float raceTime, float pendingPoints, int multiplier, float points, int coins, DriftEnd end);

  std::optional<Open> open_;
  std::vector<DriftRecord> records_;
};
