// Regular-expression masks: compiling the application's vertex mask and a date mask, and
// feeding one million characters through their automatons the way a mask editor does (one
// character at a time, rewinding at the start of every value). The feeding benchmarks report
// the throughput as "chars/s".

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "ui/editors/cxRegExpr.h"

namespace {

constexpr const char* kVertexMask = "[-]{0,1}[0-9]{0,3}[.]{0,1}[0-9]{0,13}";
constexpr const char* kDateMask = "(0?[1-9]|1[012])/(0?[1-9]|[12]\\d|3[01])/\\d\\d\\d\\d";
constexpr size_t kChars = 1000000;

// Values of one mask, concatenated up to about a million characters.
struct TInput {
  std::vector<std::u32string> Values;
  size_t Chars = 0;
};

TInput MakeVertices() {
  std::mt19937 rng(1);
  TInput input;
  while (input.Chars < kChars) {
    std::u32string v;
    if (rng() % 2) v += U'-';
    for (unsigned n = 1 + rng() % 3; n > 0; --n) v += char32_t(U'0' + rng() % 10);
    v += U'.';
    for (unsigned n = 1 + rng() % 13; n > 0; --n) v += char32_t(U'0' + rng() % 10);
    input.Chars += v.size();
    input.Values.push_back(std::move(v));
  }
  return input;
}

std::string TwoDigits(unsigned n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// M/d/yyyy, or MM/dd/yyyy when padded.
TInput MakeDates(bool padded) {
  std::mt19937 rng(2);
  TInput input;
  while (input.Chars < kChars) {
    const unsigned month = 1 + rng() % 12, day = 1 + rng() % 28;
    const std::string text = (padded ? TwoDigits(month) : std::to_string(month)) + "/" +
                             (padded ? TwoDigits(day) : std::to_string(day)) + "/" +
                             std::to_string(1900 + rng() % 200);
    std::u32string v(text.begin(), text.end());
    input.Chars += v.size();
    input.Values.push_back(std::move(v));
  }
  return input;
}

void Compile(benchmark::State& state, const char* mask) {
  for (auto _ : state) {
    TcxRegExpr r;
    r.Compile(mask);
    benchmark::DoNotOptimize(r.IsCompiled());
  }
}

void Feed(benchmark::State& state, const char* mask, const TInput& input, bool forced) {
  TcxRegExpr r;
  r.Compile(mask);
  r.SetForcedInsertion(forced);
  size_t accepted = 0;
  for (auto _ : state) {
    for (const std::u32string& value : input.Values) {
      r.Rewind();
      for (char32_t c : value) {
        char32_t ch = c;
        accepted += r.Next(ch);
      }
      benchmark::DoNotOptimize(r.AtFinal());
    }
  }
  if (accepted == 0) state.SkipWithError("nothing accepted");
  state.counters["chars/s"] = benchmark::Counter(double(input.Chars) * double(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void BM_CompileVertexMask(benchmark::State& state) { Compile(state, kVertexMask); }
void BM_CompileDateMask(benchmark::State& state) { Compile(state, kDateMask); }

void BM_FeedVertexMask(benchmark::State& state) {
  static const TInput input = MakeVertices();
  Feed(state, kVertexMask, input, false);
}

void BM_FeedDateMask(benchmark::State& state) {
  static const TInput input = MakeDates(false);
  Feed(state, kDateMask, input, false);
}

// With forced insertion, as the extended mode runs it: the separators are typed by the
// automaton, so only the digits of padded dates are fed.
void BM_FeedDateMaskForced(benchmark::State& state) {
  static const TInput input = [] {
    TInput digits;
    for (const std::u32string& v : MakeDates(true).Values) {
      std::u32string d;
      for (char32_t c : v)
        if (c != U'/') d += c;
      digits.Chars += d.size();
      digits.Values.push_back(std::move(d));
    }
    return digits;
  }();
  Feed(state, kDateMask, input, true);
}

}  // namespace

BENCHMARK(BM_CompileVertexMask);
BENCHMARK(BM_CompileDateMask);
BENCHMARK(BM_FeedVertexMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedDateMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FeedDateMaskForced)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
