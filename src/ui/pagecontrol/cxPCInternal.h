#pragma once
// What the sources of the page-control unit share: the resource texts and the way its classes
// raise their errors ("TcxTabs.Delete: Tab's index (7) out of bounds").

#include "ui/pagecontrol/cxPC.h"

namespace bx_ui_pagecontrol {

// The resource texts.
inline constexpr const char* scxPCTabIndexError = "Tab's index (%d) out of bounds";
inline constexpr const char* scxPCTabVisibleIndexOutsOfBounds = "TabVisibleIndex (%d) must be between 0 and %d";
inline constexpr const char* scxPCNoVisibleTabs = "There are no visible tabs";
inline constexpr const char* scxPCAllowRotateError = "%s style does not support rotation of tabs";
inline constexpr const char* scxPCTabCountEqualsZero = "Tabs.Count = 0";
inline constexpr const char* scxPCNoBaseImages = "BaseImages is not assigned";
inline constexpr const char* scxPCImageListIndexError = "Index (%d) must be between 0 and %d";
inline constexpr const char* scxPCPageIndexError =
    "%d is an invalid PageIndex value.  PageIndex must be between 0 and %d";

// Raises Exception with "<AClass>.<AOperation>: " and the (translated, formatted) text.
[[noreturn]] void RaisePCError(const char* AClass, const char* AOperation, const String& AText);
String FormatPCText(const char* AText, std::initializer_list<int> AArgs);
String FormatPCText(const char* AText, const String& AArg);

// A flag set for the lifetime of the guard and cleared however the scope ends.
class TFlagGuard {
public:
  explicit TFlagGuard(bool& AFlag) : FFlag(AFlag) { FFlag = true; }
  ~TFlagGuard() { FFlag = false; }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
  bool& FFlag;
};

// LockChangeEvent(true) for the scope.
class TChangeEventLock {
public:
  explicit TChangeEventLock(TcxCustomTabControl* AControl) : FControl(AControl) { FControl->LockChangeEvent(true); }
  ~TChangeEventLock() { FControl->LockChangeEvent(false); }
  TChangeEventLock(const TChangeEventLock&) = delete;
  TChangeEventLock& operator=(const TChangeEventLock&) = delete;

private:
  TcxCustomTabControl* FControl;
};

// Along a row: x for tabs on top or at the bottom, y for tabs at the left or right.
inline bool IsVerticalPosition(TcxTabPosition APosition) { return APosition == tpLeft || APosition == tpRight; }

// The row starts (indexes into ALengths) after balancing a run of rows filled greedily from
// AGreedyStarts: the least greatest free length, and among equal results the fewest tabs moved
// (tabs only move to the start of the following row).
std::vector<int> BalanceRowStarts(const std::vector<int>& ALengths, int AGap, int ARowLength,
                                  const std::vector<int>& AGreedyStarts);

}  // namespace bx_ui_pagecontrol
