#pragma once
// Runs the registered benchmarks, then prints each goal as a ratio of a measured figure to its
// floor measured in the same run:  "<goal>: <ratio> (goal <op> <limit>) PASS|SHORT".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (auto& run : runs)
      if (run.run_type == Run::RT_Iteration) {
        perIteration[run.benchmark_name()] = run.GetAdjustedRealTime();  // in the run's time unit
        for (auto& [name, counter] : run.counters) counters[run.benchmark_name() + "/" + name] = counter.value;
      }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> perIteration;
  std::map<std::string, double> counters;
};

struct Goal {
  std::string name;
  double ratio;
  bool atMost;  // true: ratio <= limit passes; false: ratio >= limit passes
  double limit;
};

inline bool report(const std::vector<Goal>& goals) {
  bool allMet = true;
  std::printf("\n");
  for (auto& g : goals) {
    bool met = g.atMost ? g.ratio <= g.limit : g.ratio >= g.limit;
    allMet = allMet && met;
    std::printf("%s: ratio %.3f (goal %s %.3f) %s\n", g.name.c_str(), g.ratio, g.atMost ? "<=" : ">=", g.limit,
                met ? "PASS" : "SHORT");
  }
  return allMet;
}

}  // namespace benchratio
