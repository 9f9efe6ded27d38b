#pragma once
// A console reporter that also prints, per benchmark, how its time grows from the small to the
// large argument: about the ratio of the sizes for work that sees every element, about 1 for
// work that costs what is on screen.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class TGrowthReporter : public benchmark::ConsoleReporter {
public:
  // ASmall, ABig: the two arguments as the benchmark names show them; ATitle heads the table.
  TGrowthReporter(std::string ASmall, std::string ABig, std::string ATitle)
      : FSmall(std::move(ASmall)), FBig(std::move(ABig)), FTitle(std::move(ATitle)) {}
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
      auto small = byArg.find(FSmall), big = byArg.find(FBig);
      if (small == byArg.end() || big == byArg.end() || small->second <= 0) continue;
      std::printf("%-24s %8.2f\n", op.c_str(), big->second / small->second);
    }
  }

private:
  std::string FSmall, FBig, FTitle;
  std::map<std::string, std::map<std::string, double>> FTimes;
};
