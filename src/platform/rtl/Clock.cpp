#include "platform/rtl/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

#include "platform/rtl/DateTime.h"

// ---- clock -------------------------------------------------------------------------------

namespace {

TClock*& CurrentClock() {
  static TSystemClock systemClock;
  static TClock* current = &systemClock;
  return current;
}

}  // namespace

UInt64 TSystemClock::TickCount64() {
  using namespace std::chrono;
  return UInt64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TDateTime TSystemClock::Now() {
  using namespace std::chrono;
  auto now = system_clock::now();
  auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
  std::time_t seconds = std::time_t(ms / 1000);
  int milliseconds = int(ms % 1000);
  if (milliseconds < 0) {
    milliseconds += 1000;
    --seconds;
  }
  std::tm local{};
  localtime_r(&seconds, &local);
  // Local time as seconds since 1970 without zone, then days since 30 Dec 1899.
  Int64 days1970 = DaysFromCivil(local.tm_year + 1900, unsigned(local.tm_mon + 1), unsigned(local.tm_mday));
  double time = (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                 milliseconds / 1000.0) / 86400.0;
  return double(days1970 + UnixDateDelta) + time;
}

TTestClock::TTestClock(TDateTime now, UInt64 ticks) : FNow(now), FTicks(ticks) {}

void TTestClock::Advance(UInt64 milliseconds) {
  FTicks += milliseconds;
  FNow += double(milliseconds) / 86400000.0;
}

TClock& Clock() { return *CurrentClock(); }

TClockScope::TClockScope(TClock& clock) : FPrevious(CurrentClock()) {
  CurrentClock() = &clock;
}

TClockScope::~TClockScope() { CurrentClock() = FPrevious; }

void TSystemClock::Sleep(Cardinal milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void Sleep(Cardinal milliseconds) { Clock().Sleep(milliseconds); }

Cardinal GetTickCount() { return Cardinal(Clock().TickCount64()); }

UInt64 GetTickCount64() { return Clock().TickCount64(); }

TDateTime ClockNow() { return Clock().Now(); }

// ---- random generator ----------------------------------------------------------------------

namespace {

TRandomGenerator*& CurrentGenerator() {
  static TRandomGenerator processGenerator;
  static TRandomGenerator* current = &processGenerator;
  return current;
}

}  // namespace

Cardinal TRandomGenerator::Next() {
  Cardinal seed = Cardinal(FSeed) * 0x08088405u + 1u;
  FSeed = LongInt(seed);
  return seed;
}

Integer TRandomGenerator::Random(Integer range) {
  Cardinal seed = Next();
  if (range <= 0) return 0;
  return Integer((UInt64(seed) * UInt64(Cardinal(range))) >> 32);
}

double TRandomGenerator::Random() { return double(Next()) / 4294967296.0; }

void TRandomGenerator::Randomize() {
  UInt64 ticks = Clock().TickCount64();
  double now = Clock().Now();
  UInt64 mixed = ticks * 0x9E3779B97F4A7C15ull ^ UInt64(now * 86400000.0);
  FSeed = LongInt(Cardinal(mixed ^ (mixed >> 32)));
}

TRandomGenerator& RandomGenerator() { return *CurrentGenerator(); }

TRandomScope::TRandomScope(TRandomGenerator& generator) : FPrevious(CurrentGenerator()) {
  CurrentGenerator() = &generator;
}

TRandomScope::~TRandomScope() { CurrentGenerator() = FPrevious; }

LongInt GetRandSeed() { return RandomGenerator().Seed(); }

void SetRandSeed(LongInt seed) { RandomGenerator().SetSeed(seed); }

Integer Random(Integer range) { return RandomGenerator().Random(range); }

double Random() { return RandomGenerator().Random(); }

void Randomize() { RandomGenerator().Randomize(); }

Integer RandomRange(Integer lower, Integer upper) {
  if (lower > upper) std::swap(lower, upper);
  Int64 span = Int64(upper) - Int64(lower);
  if (span > INT32_MAX) span = INT32_MAX;
  return Integer(Int64(lower) + RandomGenerator().Random(Integer(span)));
}
