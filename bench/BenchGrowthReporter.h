#pragma once
// A console reporter that also prints, per benchmark, the time at the larger argument divided by
// the time at the smaller one: about 1 for work that costs what is on screen, about the size
// ratio for work that must see every element.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class TBenchGrowthReporter : public benchmark::ConsoleReporter {
public:
  // ASmall and ALarge are the two arguments as the benchmark names show them ("10000").
  TBenchGrowthReporter(std::string ASmall, std::string ALarge, std::string ATitle)
      : FSmall(std::move(ASmall)), FLarge(std::move(ALarge)), FTitle(std::move(ATitle)) {}
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      const std::string name = run.benchmark_name();
      const size_t slash = name.find('/');
      if (slash == std::string::npos) continue;
      const std::string arg = name.substr(slash + 1, name.find('/', slash + 1) - slash - 1);
      FTimes[name.substr(0, slash)][arg] = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%s\n", FTitle.c_str());
    for (const auto& [op, byArg] : FTimes) {
      auto small = byArg.find(FSmall), large = byArg.find(FLarge);
      if (small == byArg.end() || large == byArg.end() || small->second <= 0) continue;
      std::printf("%-32s %8.2f\n", op.c_str(), large->second / small->second);
    }
  }

private:
  std::string FSmall, FLarge, FTitle;
  std::map<std::string, std::map<std::string, double>> FTimes;
};
