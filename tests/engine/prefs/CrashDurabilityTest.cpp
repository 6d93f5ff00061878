// A game killed at any moment keeps every write that had returned. A child process writes
// keys and acknowledges each finished write through a pipe; it is killed with SIGKILL at a
// random moment (while opening, writing, or with a background checkpoint under way: it pauses
// now and then, as a game does, which is when checkpoints run), and the reopened profile must
// hold everything acknowledged, in every round so far.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/PrefsTestSupport.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/prefs/WalCheckpointer.h"

namespace {

using eng::SqlitePrefsStore;

constexpr int kRounds = 12;
constexpr int kStringSlots = 7;
constexpr int kOpenFailed = 3;
constexpr int kStepsBetweenPauses = 40;

std::string key(int round, const char* name, int i = -1) {
  return "r" + std::to_string(round) + name + (i >= 0 ? std::to_string(i) : "");
}

// One step writes a new key, overwrites a few, and mixes the three kinds.
bool writeStep(SqlitePrefsStore& store, int round, int i) {
  return store.setInt(key(round, "k", i), i) && store.setString(key(round, "s", i % kStringSlots), "v" + std::to_string(i)) &&
         store.setFloat(key(round, "f"), float(i) * 0.5f) && store.setInt(key(round, "counter"), i);
}

// What the writer sends after each finished step.
struct Ack {
  int step;
  int checkpoints;  // background checkpoints done so far, to show that kills met some
};

[[noreturn]] void runWriter(const std::string& dir, int round, int ackFd) {
  SqlitePrefsStore::OpenReport report;
  // A tiny checkpoint threshold, so that kills also land in the middle of checkpoints.
  auto store = SqlitePrefsStore::open(dir, report, {.checkpointFrames = 16});
  if (!store) _exit(kOpenFailed);
  for (int i = 0; i < 1000000; ++i) {
    if (!writeStep(*store, round, i)) _exit(4);
    Ack ack{i, store->backgroundCheckpoints()};
    if (write(ackFd, &ack, sizeof ack) != sizeof ack) _exit(5);
    if (i % kStepsBetweenPauses == kStepsBetweenPauses - 1)
      std::this_thread::sleep_for(eng::WalCheckpointer::kQuietGap + std::chrono::milliseconds(10));
  }
  _exit(0);
}

// The last acknowledgement, or step -1: the kill may come before the first.
Ack runAndKill(const std::string& dir, int round, std::chrono::microseconds lifetime) {
  int fds[2];
  if (pipe(fds) != 0) ADD_FAILURE() << "pipe failed";
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    runWriter(dir, round, fds[1]);
  }
  close(fds[1]);
  std::this_thread::sleep_for(lifetime);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own with code " << WEXITSTATUS(status);
  Ack last{-1, 0}, ack{};
  while (read(fds[0], &ack, sizeof ack) == sizeof ack) last = ack;  // up to end of file
  close(fds[0]);
  return last;
}

// Every acknowledged step is there; the values overwritten by later steps hold the last
// acknowledged one or the one after it (committed, killed before its acknowledgement).
void expectRoundKept(const SqlitePrefsStore& store, int round, int lastAcked) {
  for (int i = 0; i <= lastAcked; ++i) ASSERT_EQ(store.getInt(key(round, "k", i), -1), i) << key(round, "k", i);
  if (lastAcked < 0) return;
  int counter = store.getInt(key(round, "counter"), -1);
  EXPECT_TRUE(counter == lastAcked || counter == lastAcked + 1) << "counter " << counter << ", acked " << lastAcked;
  float f = store.getFloat(key(round, "f"), -1.0f);
  EXPECT_TRUE(f == float(lastAcked) * 0.5f || f == float(lastAcked + 1) * 0.5f) << "f " << f << ", acked " << lastAcked;
  for (int slot = 0; slot < kStringSlots && slot <= lastAcked; ++slot) {
    int lastInSlot = lastAcked - (lastAcked - slot) % kStringSlots;
    std::string value = store.getString(key(round, "s", slot));
    EXPECT_TRUE(value == "v" + std::to_string(lastInSlot) || value == "v" + std::to_string(lastInSlot + kStringSlots))
        << key(round, "s", slot) << " = " << value << ", acked " << lastAcked;
  }
}

TEST(CrashDurability, EveryAcknowledgedWriteSurvivesSigkill) {
  prefs_test::ScratchDir dir;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> lifetimeUs(0, 300000);

  std::vector<int> lastAcked;
  int checkpoints = 0;
  for (int round = 0; round < kRounds; ++round) {
    Ack last = runAndKill(dir.path(), round, std::chrono::microseconds(lifetimeUs(random)));
    lastAcked.push_back(last.step);
    checkpoints += last.checkpoints;
    // Reopening also proves that the dead writer's profile lock went with it.
    SqlitePrefsStore::OpenReport report;
    auto store = SqlitePrefsStore::open(dir.path(), report);
    ASSERT_TRUE(store) << report.error;
    ASSERT_EQ(report.notice, "") << "a killed writer must never leave a profile that looks damaged";
    for (int r = 0; r <= round; ++r) expectRoundKept(*store, r, lastAcked[r]);
    ASSERT_FALSE(HasFailure()) << "round " << round;
  }
  int acknowledged = 0;
  for (int last : lastAcked) acknowledged += last + 1;
  EXPECT_GT(acknowledged, 200) << "the writer was killed too early to show anything";
  EXPECT_GT(checkpoints, 0) << "no writer lived to see a background checkpoint";
}

}  // namespace
