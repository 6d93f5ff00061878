// The preferences store against bare SQLite, measured in the same run:
//   prefs.write      durable writes through the store vs. a bare prepared upsert with the same
//                    settings (WAL, synchronous=NORMAL) and SQLite's automatic checkpoint left
//                    on, its cost included. Goal: at least 0.9 of the bare rate.
//   prefs.write.max  the slowest of 20,000 writes in a row through the store. Goal: under 1 ms
//                    (the bare figure shows what an inline checkpoint costs). The store's
//                    checkpoints wait for a lull, so none runs under this stream; the
//                    ".bursts" figure pauses every 100 writes, so that checkpoints run and
//                    overlap the following writes (no goal). Writes the scheduler preempted
//                    (a busy machine) are counted apart from the store's own slowest.
//   prefs.read.*     getInt and hasKey from the store's memory vs. a prepared SELECT of the same
//                    key, in a profile of 1024 keys. Goal: at least 100 times faster. The goal
//                    figure reads one key again and again, as a component reads its key every
//                    frame; the ".1024keys" figures walk all the keys in turn, a harsher case
//                    where every lookup misses the first-level cache (no goal).
//   prefs.write.update  informational: the bare floor again, with the plain UPDATE the store uses
//                    for a key that keeps its kind (the upsert pays for the kind CHECK).
#include <benchmark/benchmark.h>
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
const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
const char* kUpdate = "UPDATE prefs SET value = ?2 WHERE key = ?1";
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

// The same table and settings the store uses, driven by hand, automatic checkpoint at its default.
class BareDb {
 public:
  explicit BareDb(const std::string& dir) {
    std::string path = dir + "/bare.db";
    check(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr));
    check(sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr));
    check(sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr));
    check(sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr));
    check(sqlite3_prepare_v3(db_, kUpdate, -1, SQLITE_PREPARE_PERSISTENT, &update_, nullptr));
    check(sqlite3_prepare_v3(db_, "SELECT value FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &select_,
                             nullptr));
    for (int i = 0; i < kKeys; ++i) upsert(benchKeys()[i], i);
  }
  ~BareDb() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(update_);
    sqlite3_finalize(select_);
    sqlite3_close(db_);
  }
  void upsert(const std::string& key, int value) {
    check(sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC));
    check(sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC));
    check(sqlite3_bind_int(upsert_, 3, value));
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    if (rc != SQLITE_DONE) fail();
  }
  void update(const std::string& key, int value) {
    check(sqlite3_bind_text(update_, 1, key.data(), int(key.size()), SQLITE_STATIC));
    check(sqlite3_bind_int(update_, 2, value));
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

 private:
  void check(int rc) {
    if (rc != SQLITE_OK) fail();
  }
  [[noreturn]] void fail() {
    std::fprintf(stderr, "bare sqlite: %s\n", sqlite3_errmsg(db_));
    std::abort();
  }
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* update_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
};

void BM_StoreWrite(benchmark::State& state) {
  ScratchDir dir;
  auto store = openFilledStore(dir.path());
  int value = kKeys;
  for (auto _ : state) {
    if (!store->setInt(benchKeys()[value & (kKeys - 1)], value)) state.SkipWithError("a write failed");
    ++value;
  }
  state.SetItemsProcessed(state.iterations());
  // The store leaves checkpoints to the first lull after the stream; show that it comes.
  auto deadline = Clock::now() + std::chrono::seconds(10);
  while (store->backgroundCheckpoints() == 0 && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  state.counters["checkpoints_after"] = store->backgroundCheckpoints();
}

void BM_BareUpsert(benchmark::State& state) {
  ScratchDir dir;
  BareDb bare(dir.path());
  int value = kKeys;
  for (auto _ : state) {
    bare.upsert(benchKeys()[value & (kKeys - 1)], value);
    ++value;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_BareUpdate(benchmark::State& state) {
  ScratchDir dir;
  BareDb bare(dir.path());
  int value = kKeys;
  for (auto _ : state) {
    bare.update(benchKeys()[value & (kKeys - 1)], value);
    ++value;
  }
  state.SetItemsProcessed(state.iterations());
}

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
  BareDb bare(dir.path());
  unsigned i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bare.select(readKey(state, i++)));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_StoreWrite)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_BareUpsert)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_BareUpdate)->MinTime(2.0)->UseRealTime();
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

void reportWriteLatency() {
  ScratchDir storeDir, bareDir;
  auto store = openFilledStore(storeDir.path());
  Latency ours = timeWrites([&](int i) { store->setInt(benchKeys()[i & (kKeys - 1)], kKeys + i); });
  int checkpoints = store->backgroundCheckpoints();
  BareDb bare(bareDir.path());
  Latency floor = timeWrites([&](int i) { bare.upsert(benchKeys()[i & (kKeys - 1)], kKeys + i); });
  std::printf("prefs.write.max_latency: store %.3f ms over %d writes in a row, bare %.3f ms (goal: store < 1 ms)\n"
              "  store: median %.4f ms, p99.9 %.3f ms, %d over 1 ms, %d background checkpoints; %d writes preempted by "
              "the scheduler, the slowest of the others %.3f ms\n"
              "  bare: %d over 1 ms, %d preempted, the slowest of the others %.3f ms; load average %.1f on %u CPUs\n",
              ours.maxMs, kLatencyWrites, floor.maxMs, ours.medianMs, ours.p999Ms, ours.overOneMs, checkpoints,
              ours.preempted, ours.maxUnpreemptedMs, floor.overOneMs, floor.preempted, floor.maxUnpreemptedMs,
              loadAverage(), std::thread::hardware_concurrency());

  ScratchDir burstDir;
  auto paced = openFilledStore(burstDir.path());
  constexpr int kBurst = 100;
  Latency bursts = timeWrites([&](int i) { paced->setInt(benchKeys()[i & (kKeys - 1)], kKeys + i); }, kBurst);
  std::printf("prefs.write.max_latency.bursts: store %.3f ms over %d writes in bursts of %d (informational)\n"
              "  median %.4f ms, p99.9 %.3f ms, %d over 1 ms, %d background checkpoints; %d writes preempted, the "
              "slowest of the others %.3f ms\n",
              bursts.maxMs, kLatencyWrites, kBurst, bursts.medianMs, bursts.p999Ms, bursts.overOneMs,
              paced->backgroundCheckpoints(), bursts.preempted, bursts.maxUnpreemptedMs);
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
  printRatio("prefs.write", "store", reporter.rate("BM_StoreWrite"), "bare", reporter.rate("BM_BareUpsert"), ">= 0.9");
  printRatio("prefs.write.update", "store", reporter.rate("BM_StoreWrite"), "bare update",
             reporter.rate("BM_BareUpdate"), "none, informational");
  reportWriteLatency();
  const double select = reporter.rate("BM_SqliteSelect/0"), selectAll = reporter.rate("BM_SqliteSelect/1");
  printRatio("prefs.read.getInt", "store", reporter.rate("BM_StoreGetInt/0"), "sqlite select", select, ">= 100");
  printRatio("prefs.read.hasKey", "store", reporter.rate("BM_StoreHasKey/0"), "sqlite select", select, ">= 100");
  printRatio("prefs.read.getInt.1024keys", "store", reporter.rate("BM_StoreGetInt/1"), "sqlite select", selectAll,
             "none, informational");
  printRatio("prefs.read.hasKey.1024keys", "store", reporter.rate("BM_StoreHasKey/1"), "sqlite select", selectAll,
             "none, informational");
  return 0;
}
