#pragma once
// The time per operation of benchmarks run at a smaller and a larger count, and the table of
// its growth printed at the end of a benchmark program (1 means it does not grow with the count).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace benchgrowth {

// The best time per operation of each named operation, by count (the benchmark's argument).
inline std::map<std::string, std::map<int64_t, double>>& Results() {
  static std::map<std::string, std::map<int64_t, double>> R;
  return R;
}

// Records ANsPerOp for AName at the benchmark's count and shows it as the counter "ns_per_op".
inline void Report(benchmark::State& state, const std::string& AName, double ANsPerOp) {
  state.counters["ns_per_op"] = ANsPerOp;
  auto& Best = Results()[AName][state.range(0)];
  if (Best == 0 || ANsPerOp < Best) Best = ANsPerOp;
}

inline double Since(std::chrono::steady_clock::time_point AStart) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - AStart).count();
}

// One row per operation measured at two counts: the time at the smaller, at the larger, and the
// growth between them; the columns are headed ASmaller and ALarger.
inline void PrintGrowthTable(const char* ASmaller, const char* ALarger) {
  std::printf("\n%-50s %14s %14s %8s\n", "ns per operation", ASmaller, ALarger, "growth");
  for (const auto& [Name, ByCount] : Results()) {
    if (ByCount.size() != 2) continue;
    const double A = ByCount.begin()->second, B = ByCount.rbegin()->second;
    std::printf("%-50s %14.1f %14.1f %8.2f\n", Name.c_str(), A, B, A > 0 ? B / A : 0.0);
  }
}

}  // namespace benchgrowth
