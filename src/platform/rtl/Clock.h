#pragma once
// The one time source of the system and the random generator.
//
// Every tick count (GetTickCount: timers, double-click and hover delays) and every wall-clock
// reading (Now, Date, Time) goes through the current clock. Tests install a TTestClock with a
// TClockScope and move it by hand. The random generator is the original platform's linear
// congruential generator (RandSeed := RandSeed * $08088405 + 1); tests install their own
// generator (or a fixed seed) with a TRandomScope.

#include <memory>

#include "platform/rtl/System.h"

// Days since 30 Dec 1899 plus the fraction of the day (see DateTime.h).
using TDateTime = double;

// ---- clock -------------------------------------------------------------------------------

class TClock {
public:
  virtual ~TClock() = default;
  // Milliseconds since an arbitrary start; never goes backwards.
  virtual UInt64 TickCount64() = 0;
  // Local wall-clock time as a TDateTime.
  virtual TDateTime Now() = 0;
  // Waits the given time: the real clock blocks the thread, a test clock moves on by it.
  virtual void Sleep(Cardinal milliseconds) = 0;
};

// The real clock: a monotonic tick count and the local time of the system.
class TSystemClock : public TClock {
public:
  UInt64 TickCount64() override;
  TDateTime Now() override;
  void Sleep(Cardinal milliseconds) override;
};

// A clock moved only by hand. Advance moves both the tick count and the wall clock.
class TTestClock : public TClock {
public:
  explicit TTestClock(TDateTime now = 45000.5, UInt64 ticks = 1000);
  UInt64 TickCount64() override { return FTicks; }
  TDateTime Now() override { return FNow; }
  void Sleep(Cardinal milliseconds) override { Advance(milliseconds); }

  void SetTickCount(UInt64 ticks) { FTicks = ticks; }
  void SetNow(TDateTime now) { FNow = now; }
  void Advance(UInt64 milliseconds);

private:
  TDateTime FNow;
  UInt64 FTicks;
};

// The current clock (a TSystemClock unless a scope installed another).
TClock& Clock();

// Installs a clock as the current one for its lifetime (nests; restores the previous one).
class TClockScope {
public:
  explicit TClockScope(TClock& clock);
  ~TClockScope();
  TClockScope(const TClockScope&) = delete;
  TClockScope& operator=(const TClockScope&) = delete;

private:
  TClock* FPrevious;
};

// Milliseconds of the current clock, wrapping at 2^32 as on the original platform.
Cardinal GetTickCount();
UInt64 GetTickCount64();
// Local date and time of the current clock (DateTime.h's Now/Date/Time use it).
TDateTime ClockNow();
// Pauses the calling thread on the current clock (a test clock advances instead of waiting).
void Sleep(Cardinal milliseconds);

// ---- random generator ----------------------------------------------------------------------

class TRandomGenerator {
public:
  explicit TRandomGenerator(LongInt seed = 0) : FSeed(seed) {}
  virtual ~TRandomGenerator() = default;

  LongInt Seed() const { return FSeed; }
  void SetSeed(LongInt seed) { FSeed = seed; }

  // Steps the seed (Seed := Seed * $08088405 + 1) and returns the new seed as unsigned.
  virtual Cardinal Next();
  // 0 <= result < range: (Next() * range) >> 32. A range <= 0 gives 0.
  virtual Integer Random(Integer range);
  // 0 <= result < 1: Next() / 2^32.
  virtual double Random();
  // Seeds from the current clock.
  virtual void Randomize();

protected:
  LongInt FSeed;
};

// The current generator (process-wide unless a scope installed another).
TRandomGenerator& RandomGenerator();

class TRandomScope {
public:
  explicit TRandomScope(TRandomGenerator& generator);
  ~TRandomScope();
  TRandomScope(const TRandomScope&) = delete;
  TRandomScope& operator=(const TRandomScope&) = delete;

private:
  TRandomGenerator* FPrevious;
};

// The original platform's free functions, on the current generator.
LongInt GetRandSeed();
void SetRandSeed(LongInt seed);
Integer Random(Integer range);
double Random();
void Randomize();
// Lower + Random(Upper - Lower) (with Lower and Upper swapped when Lower > Upper).
Integer RandomRange(Integer lower, Integer upper);
