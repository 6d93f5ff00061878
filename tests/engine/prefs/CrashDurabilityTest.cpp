// A game killed at any moment keeps every write that had returned. A child process writes
// keys and acknowledges each finished write through a pipe; it is killed with SIGKILL at a
// random moment (while opening, writing, or with a background checkpoint under way), and the
// reopened profile must hold everything acknowledged, in every round so far.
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

namespace {

using eng::SqlitePrefsStore;

constexpr int kRounds = 12;
constexpr int kStringSlots = 7;
constexpr int kOpenFailed = 3;

std::string key(int round, const char* name, int i = -1) {
  return "r" + std::to_string(round) + name + (i >= 0 ? std::to_string(i) : "");
}

// One step writes a new key, overwrites a few, and mixes the three kinds.
bool writeStep(SqlitePrefsStore& store, int round, int i) {
  return store.setInt(key(round, "k", i), i) && store.setString(key(round, "s", i % kStringSlots), "v" + std::to_string(i)) &&
         store.setFloat(key(round, "f"), float(i) * 0.5f) && store.setInt(key(round, "counter"), i);
}

[[noreturn]] void runWriter(const std::string& dir, int round, int ackFd) {
  SqlitePrefsStore::OpenReport report;
  // A tiny checkpoint threshold, so that kills also land in the middle of checkpoints.
  auto store = SqlitePrefsStore::open(dir, report, {.checkpointFrames = 16});
  if (!store) _exit(kOpenFailed);
  for (int i = 0; i < 1000000; ++i) {
    if (!writeStep(*store, round, i)) _exit(4);
    if (write(ackFd, &i, sizeof i) != sizeof i) _exit(5);
  }
  _exit(0);
}

// The last step the child acknowledged, or -1; the kill may come before the first.
int runAndKill(const std::string& dir, int round, std::chrono::microseconds lifetime) {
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
  int last = -1, acked = 0;
  while (read(fds[0], &acked, sizeof acked) == sizeof acked) last = acked;  // up to end of file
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
  std::uniform_int_distribution<int> lifetimeUs(0, 60000);

  std::vector<int> lastAcked;
  for (int round = 0; round < kRounds; ++round) {
    lastAcked.push_back(runAndKill(dir.path(), round, std::chrono::microseconds(lifetimeUs(random))));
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
  EXPECT_GT(acknowledged, 1000) << "the writer was killed too early to show anything";
}

}  // namespace
