// The preferences store against bare SQLite, measured in the same run:
//   prefs.write      durable writes through the store vs. a plain SQLite program running the
//                    store's own statement (an UPDATE of a key that exists) with the store's
//                    settings (WAL, synchronous=NORMAL, automatic checkpoint off). The two take
//                    turns in rounds, each starting from a log copied back as the store's
//                    quietMoment() leaves it, so that a busy neighbour weighs on both alike.
//                    Goal: at least 0.9 of the bare rate.
//   prefs.write.max  the slowest of 20,000 writes through the store, in bursts of 100 with a
//                    pause after each, long enough for the store's background checkpoints to
//                    start; each then runs under the next bursts. Goal: under 1 ms. Writes the
//                    scheduler preempted (a busy machine) are counted apart from the others.
//                    The ".stream" figure writes the 20,000 without a pause, so no checkpoint
//                    runs; the bare program with SQLite's automatic checkpoint, which runs
//                    inline, shows what a write pays when it carries one (no goals).
//   prefs.read.*     getInt and hasKey from the store's memory vs. a prepared SELECT of the same
//                    key, in a profile of 1024 keys. Goal: at least 100 times faster. The goal
//                    figure reads one key again and again, as a component reads its key every
//                    frame; the ".1024keys" figures walk all the keys in turn, a harsher case
//                    where every lookup misses the first-level cache (no goal).
#include "BenchRatio.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "engine/prefs/WalCheckpointer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKeys = 1024;  // a power of two: the loops pick keys with a mask
constexpr int kLatencyWrites = 20000;

const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL "
    "CHECK (kind IN ('int','float','string')), value NOT NULL) WITHOUT ROWID";
const char* kInsert = "INSERT INTO prefs(key, kind, value) VALUES(?1, 'int', ?2)";
// The statement the store runs for a key that keeps its kind, parameter numbers and all.
const char* kUpdate = "UPDATE prefs SET value = ?3 WHERE key = ?1";
constexpr unsigned kOneKey = 517;  // the key the single-key read figures use

// Keys shaped like the game's per-car keys.
const std::vector<std::string>& benchKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> list;
    for (int i = 0; i < kKeys; ++i) list.push_back("PlayerCar" + std::to_string(i) + "EngineLevel");
    return list;
  }();
  return keys;
}

class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "drift-prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
  }
  ~ScratchDir() { fs::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::unique_ptr<eng::SqlitePrefsStore> openFilledStore(const std::string& dir) {
  eng::SqlitePrefsStore::OpenReport report;
  auto store = eng::SqlitePrefsStore::open(dir, report);
  if (!store) {
    std::fprintf(stderr, "cannot open the store: %s\n", report.error.c_str());
    std::abort();
  }
  for (int i = 0; i < kKeys; ++i) store->setInt(benchKeys()[i], i);
  return store;
}

// A plain SQLite program on the store's table: the store's settings, with SQLite's automatic
// checkpoint off as the store has it, or left at its default to show what inline checkpoints cost.
class BareDb {
 public:
  enum class Checkpoints { Off, Inline };
  BareDb(const std::string& dir, Checkpoints checkpoints) {
    path_ = dir + "/bare.db";
    check(sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr));
    check(sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr));
    if (checkpoints == Checkpoints::Off) check(sqlite3_exec(db_, "PRAGMA wal_autocheckpoint=0;", nullptr, nullptr, nullptr));
    check(sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr));
    check(sqlite3_prepare_v3(db_, kUpdate, -1, SQLITE_PREPARE_PERSISTENT, &update_, nullptr));
    check(sqlite3_prepare_v3(db_, "SELECT value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &select_,
                             nullptr));
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db_, kInsert, -1, &insert, nullptr));
    for (int i = 0; i < kKeys; ++i) {
      check(sqlite3_bind_text(insert, 1, benchKeys()[i].c_str(), -1, SQLITE_STATIC));
      check(sqlite3_bind_int(insert, 2, i));
      if (sqlite3_step(insert) != SQLITE_DONE) fail();
      check(sqlite3_reset(insert));
    }
    sqlite3_finalize(insert);
    emptyLog();
  }
  ~BareDb() {
    sqlite3_finalize(update_);
    sqlite3_finalize(select_);
    sqlite3_close(db_);
  }
  void update(const std::string& key, int value) {
    check(sqlite3_bind_text(update_, 1, key.data(), int(key.size()), SQLITE_STATIC));
    check(sqlite3_bind_int(update_, 3, value));
    int rc = sqlite3_step(update_);
    sqlite3_reset(update_);
    if (rc != SQLITE_DONE) fail();
  }
  int select(const std::string& key) {
    check(sqlite3_bind_text(select_, 1, key.data(), int(key.size()), SQLITE_STATIC));
    int rc = sqlite3_step(select_);
    int value = rc == SQLITE_ROW ? sqlite3_column_int(select_, 0) : -1;
    sqlite3_reset(select_);
    if (rc != SQLITE_ROW) fail();
    return value;
  }
  // What the store's quietMoment() does: the log copied, to be rewritten from the top, or cut
  // back when a long stream left it large.
  void emptyLog() {
    std::error_code ec;
    auto bytes = fs::file_size(path_ + "-wal", ec);
    int mode = !ec && bytes <= eng::SqlitePrefsStore::kKeptLogBytes ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_TRUNCATE;
    check(sqlite3_wal_checkpoint_v2(db_, "main", mode, nullptr, nullptr));
  }

 private:
  void check(int rc) {
    if (rc != SQLITE_OK) fail();
  }
  [[noreturn]] void fail() {
    std::fprintf(stderr, "bare sqlite: %s\n", sqlite3_errmsg(db_));
    std::abort();
  }
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* update_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
};

// The read benchmarks take one argument: 0 reads key kOneKey every time, 1 walks every key.
const std::string& readKey(const benchmark::State& state, unsigned i) {
  return benchKeys()[state.range(0) == 0 ? kOneKey : i & (kKeys - 1)];
}

void BM_StoreGetInt(benchmark::State& state) {
  ScratchDir dir;
  auto store = openFilledStore(dir.path());
  unsigned i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store->getInt(readKey(state, i++)));
  state.SetItemsProcessed(state.iterations());
}

void BM_StoreHasKey(benchmark::State& state) {
  ScratchDir dir;
  auto store = openFilledStore(dir.path());
  unsigned i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store->hasKey(readKey(state, i++)));
  state.SetItemsProcessed(state.iterations());
}

void BM_SqliteSelect(benchmark::State& state) {
  ScratchDir dir;
  BareDb bare(dir.path(), BareDb::Checkpoints::Off);
  unsigned i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bare.select(readKey(state, i++)));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_StoreGetInt)->Arg(0)->Arg(1);
BENCHMARK(BM_StoreHasKey)->Arg(0)->Arg(1);
BENCHMARK(BM_SqliteSelect)->Arg(0)->Arg(1);

// Keeps every run's rate (items per second of wall time) while printing as usual.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.real_accumulated_time > 0) rates[run.benchmark_name()] = double(run.iterations) / run.real_accumulated_time;
    ConsoleReporter::ReportRuns(runs);
  }
  double rate(const std::string& name) const {
    for (auto& [runName, value] : rates)
      if (runName.starts_with(name)) return value;
    return 0.0;
  }

 private:
  std::map<std::string, double> rates;
};

struct Latency {
  double maxMs = 0, p999Ms = 0, medianMs = 0;
  int overOneMs = 0;
  // Writes during which the scheduler took the CPU away (an involuntary context switch: other
  // processes on a busy machine), and the slowest of the others, which is the store's own.
  int preempted = 0;
  double maxUnpreemptedMs = 0;
};

long involuntarySwitches() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nivcsw;
}

// With a burst size, the writes come in bursts with a pause (not timed) after each, long
// enough for a background checkpoint to start, which then overlaps the next burst.
template <class Write>
Latency timeWrites(Write write, int burst = 0) {
  std::vector<double> ms(kLatencyWrites);
  Latency result;
  for (int i = 0; i < kLatencyWrites; ++i) {
    if (burst > 0 && i % burst == 0 && i > 0)
      std::this_thread::sleep_for(eng::WalCheckpointer::kQuietGap + std::chrono::milliseconds(5));
    long switchesBefore = involuntarySwitches();
    auto start = Clock::now();
    write(i);
    ms[i] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (involuntarySwitches() != switchesBefore)
      ++result.preempted;
    else
      result.maxUnpreemptedMs = std::max(result.maxUnpreemptedMs, ms[i]);
  }
  std::sort(ms.begin(), ms.end());
  result.overOneMs = int(ms.end() - std::upper_bound(ms.begin(), ms.end(), 1.0));
  result.maxMs = ms.back();
  result.p999Ms = ms[kLatencyWrites * 999 / 1000];
  result.medianMs = ms[kLatencyWrites / 2];
  return result;
}

double loadAverage() {
  double load = 0;
  if (FILE* file = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(file, "%lf", &load) != 1) load = 0;
    std::fclose(file);
  }
  return load;
}

void printLatency(const char* name, const char* what, const Latency& l, int checkpoints, const char* goal) {
  std::printf("%s: %.3f ms, the slowest of %d writes %s (goal %s)\n"
              "  median %.4f ms, p99.9 %.3f ms, %d over 1 ms, %d background checkpoints; %d writes preempted by the "
              "scheduler, the slowest of the others %.3f ms\n",
              name, l.maxMs, kLatencyWrites, what, goal, l.medianMs, l.p999Ms, l.overOneMs, checkpoints, l.preempted,
              l.maxUnpreemptedMs);
}

constexpr int kBurst = 100;

// Returns the figure with checkpoints running, the goal's.
Latency reportWriteLatency() {
  ScratchDir burstDir, streamDir, bareDir;
  auto paced = openFilledStore(burstDir.path());
  Latency bursts = timeWrites([&](int i) { paced->setInt(benchKeys()[i & (kKeys - 1)], kKeys + i); }, kBurst);
  const std::string burstsText = "in bursts of " + std::to_string(kBurst) + ", checkpoints running";
  printLatency("prefs.write.max", burstsText.c_str(), bursts, paced->backgroundCheckpoints(), "< 1 ms");

  auto store = openFilledStore(streamDir.path());
  Latency stream = timeWrites([&](int i) { store->setInt(benchKeys()[i & (kKeys - 1)], kKeys + i); });
  printLatency("prefs.write.max.stream", "in a row", stream, store->backgroundCheckpoints(), "none, informational");
  BareDb bare(bareDir.path(), BareDb::Checkpoints::Inline);
  Latency inlined = timeWrites([&](int i) { bare.update(benchKeys()[i & (kKeys - 1)], kKeys + i); }, kBurst);
  printLatency("prefs.write.max.bare_inline_checkpoints", burstsText.c_str(), inlined, 0, "none, informational");
  std::printf("  load average %.1f on %u CPUs\n", loadAverage(), std::thread::hardware_concurrency());
  return bursts;
}

// The store and the plain program write in turns, rounds of kRoundWrites each, until each has
// written for kRateSeconds; every round starts from a copied-back log (quietMoment() for the
// store, the same checkpoint for the program), untimed. Rates in writes per second.
struct WriteRates {
  double store = 0, bare = 0;
  double storeCpuUs = 0, bareCpuUs = 0;  // the writing thread's processor time per write
  int rounds = 0;
};

double threadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

WriteRates measureWriteRates() {
  constexpr int kRoundWrites = 500;  // a log that a quiet moment keeps
  constexpr double kRateSeconds = 2.0;
  ScratchDir storeDir, bareDir;
  auto store = openFilledStore(storeDir.path());
  store->quietMoment();
  BareDb bare(bareDir.path(), BareDb::Checkpoints::Off);
  double storeSeconds = 0, bareSeconds = 0, storeCpu = 0, bareCpu = 0;
  long storeWrites = 0, bareWrites = 0;
  int value = kKeys, rounds = 0;
  auto timeRound = [&](auto write, double& cpu) {
    double cpuStart = threadCpuSeconds();
    auto start = Clock::now();
    for (int i = 0; i < kRoundWrites; ++i, ++value) write(benchKeys()[value & (kKeys - 1)], value);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    cpu += threadCpuSeconds() - cpuStart;
    return seconds;
  };
  auto storeRound = [&] {
    storeSeconds += timeRound(
        [&](const std::string& key, int v) {
          if (!store->setInt(key, v)) std::abort();
        },
        storeCpu);
    storeWrites += kRoundWrites;
    store->quietMoment();
  };
  auto bareRound = [&] {
    bareSeconds += timeRound([&](const std::string& key, int v) { bare.update(key, v); }, bareCpu);
    bareWrites += kRoundWrites;
    bare.emptyLog();
  };
  while (storeSeconds < kRateSeconds || bareSeconds < kRateSeconds) {
    if (rounds++ % 2 == 0) {
      storeRound();
      bareRound();
    } else {
      bareRound();
      storeRound();
    }
  }
  return {double(storeWrites) / storeSeconds, double(bareWrites) / bareSeconds, 1e6 * storeCpu / double(storeWrites),
          1e6 * bareCpu / double(bareWrites), rounds};
}

void printRatio(const char* name, const char* ours, double ourRate, const char* floorName, double floorRate,
                const char* goal) {
  std::printf("%s: %s %.0f/s, %s %.0f/s, ratio %.2f (goal %s)\n", name, ours, ourRate, floorName, floorRate,
              floorRate > 0 ? ourRate / floorRate : 0.0, goal);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\n");
  WriteRates rates = measureWriteRates();
  printRatio("prefs.write", "store", rates.store, "bare update", rates.bare, ">= 0.9");
  std::printf("  %d rounds of store and bare writes in turn; processor time per write: store %.2f us, bare %.2f us\n",
              rates.rounds, rates.storeCpuUs, rates.bareCpuUs);
  Latency withCheckpoints = reportWriteLatency();
  const double select = reporter.rate("BM_SqliteSelect/0"), selectAll = reporter.rate("BM_SqliteSelect/1");
  printRatio("prefs.read.getInt", "store", reporter.rate("BM_StoreGetInt/0"), "sqlite select", select, ">= 100");
  printRatio("prefs.read.hasKey", "store", reporter.rate("BM_StoreHasKey/0"), "sqlite select", select, ">= 100");
  printRatio("prefs.read.getInt.1024keys", "store", reporter.rate("BM_StoreGetInt/1"), "sqlite select", selectAll,
             "none, informational");
  printRatio("prefs.read.hasKey.1024keys", "store", reporter.rate("BM_StoreHasKey/1"), "sqlite select", selectAll,
             "none, informational");
  benchratio::report({
      {"prefs.write: store / the same update in a plain program", rates.store / rates.bare, false, 0.9},
      {"prefs.write.max: slowest write, checkpoints running / 1 ms", withCheckpoints.maxMs / 1.0, true, 1.0},
      {"prefs.read.getInt: store / sqlite select", reporter.rate("BM_StoreGetInt/0") / select, false, 100.0},
      {"prefs.read.hasKey: store / sqlite select", reporter.rate("BM_StoreHasKey/0") / select, false, 100.0},
  });
  return 0;  // a figure that falls short is reported above, not turned into a failed run
}
