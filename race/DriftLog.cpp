#include "race/DriftLog.h"

#include <algorithm>

namespace {
const char* const kDriftEndNames[] = {"Banked", "Collision", "NoDriftZone", "Finish", "CarReset"};
const char* const kDriftEndWords[] = {"banked", "collision", "no-drift zone", "finish", "car reset"};
}  // namespace

std::span<const char* const> enumNames(DriftEnd) { return kDriftEndNames; }
std::string driftEndWord(DriftEnd end) { return kDriftEndWords[static_cast<int>(end)]; }

DriftLog::Open& DriftLog::openAt(float raceTime) {
  if (!open_) {
    open_.emplace();
    open_->record.startTime = raceTime;
  }
  return *open_;
}

void DriftLog::observe(const Frame& frame) {
  // A slide that ran back to 0 without earning leaves no record.
  if (frame.driftingTime <= 0 && frame.pendingPoints <= 0) {
    open_.reset();
    return;
  }
  // After a bank the timer runs down from the drift time: that is no drift until the car slides
  // again (and then the new one began a frame ago).
  if (!open_ && !frame.scoring && frame.pendingPoints <= 0) return;
  Open& open = openAt(frame.raceTime - (frame.scoring && !open_ ? frame.dt : 0.0f));
  DriftRecord& r = open.record;
  r.multiplier = std::max(r.multiplier, frame.multiplier);
  if (frame.scoring) {
    r.slidSeconds += frame.dt;
    r.peakSpeed = std::max(r.peakSpeed, frame.speed);
    open.kmhSeconds += double(frame.speed) * frame.dt;
    open.slipSeconds += double(frame.slipAngle) * frame.dt;
    open.zoneStopped = false;
  } else if (frame.zoneStopped) {
    open.zoneStopped = true;
  }
}

void DriftLog::banked(float raceTime, float points, int coins) {
  // Points can appear without a slide seen (set from outside); they are still a drift.
  Open& open = openAt(raceTime);
  close(raceTime, points, open.record.multiplier, points, coins, open.zoneStopped ? DriftEnd::NoDriftZone : DriftEnd::Banked);
}

void DriftLog::thrownAway(float raceTime, float pendingPoints, int multiplier, DriftEnd why) {
  if (pendingPoints <= 0) {
    open_.reset();  // nothing earned yet: no record
    return;
  }
  openAt(raceTime);
  close(raceTime, pendingPoints, multiplier, 0.0f, 0, why);
}

void DriftLog::finished(float raceTime, float pendingPoints, int multiplier, int coins) {
  if (pendingPoints <= 0) {
    open_.reset();
    return;
  }
  openAt(raceTime);
  close(raceTime, pendingPoints, multiplier, pendingPoints, coins, DriftEnd::Finish);
}

void DriftLog::close(float raceTime, float pendingPoints, int multiplier, float points, int coins, DriftEnd end) {
  DriftRecord r = open_->record;
  if (r.slidSeconds > 0) {
    r.meanSpeed = float(open_->kmhSeconds / r.slidSeconds);
    r.meanSlipAngle = float(open_->slipSeconds / r.slidSeconds);
  }
  r.endTime = raceTime;
  r.pendingPoints = pendingPoints;
  r.multiplier = std::max(r.multiplier, multiplier);
  r.points = points;
  r.coins = coins;
  r.end = end;
  records_.push_back(r);
  open_.reset();
}

std::vector<DriftRecord> DriftLog::bestFirst() const {
  std::vector<DriftRecord> sorted = records_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const DriftRecord& a, const DriftRecord& b) {
    if (a.points != b.points) return a.points > b.points;
    return a.pendingPoints > b.pendingPoints;
  });
  return sorted;
}

float DriftLog::totalPoints() const {
  float total = 0;
  // The finish's drift is added last, as the race adds the pending points to the banked total.
  for (const DriftRecord& r : records_)
    if (r.end != DriftEnd::Finish) total += r.points;
  for (const DriftRecord& r : records_)
    if (r.end == DriftEnd::Finish) total += r.points;
  return total;
}

int DriftLog::totalCoins() const {
  int total = 0;
  for (const DriftRecord& r : records_) total += r.coins;
  return total;
}

void DriftLog::clear() {
  open_.reset();
  records_.clear();
}
