#pragma once
// A fresh headless screen for each test, a test clock, and a recorder of window messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/Clock.h"
#include "platform/win/Screen.h"
#include "platform/win/Windows.h"

struct TRecorded {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// Every window made by the fixture's classes logs its messages here (for the messages a test
// names with Watch).
class TMessageLog {
public:
  static TMessageLog& Instance();
  void Clear() { FItems.clear(); }
  void Add(HWND h, UINT m, WPARAM w, LPARAM l) { FItems.push_back({h, m, w, l}); }
  const std::vector<TRecorded>& Items() const { return FItems; }
  std::vector<TRecorded> Of(UINT msg) const;
  std::vector<TRecorded> For(HWND h) const;
  int Count(HWND h, UINT msg) const;
  // Index of the first record of (h, msg) at or after start; -1 when none.
  int Find(HWND h, UINT msg, int start = 0) const;

private:
  std::vector<TRecorded> FItems;
};

class WinTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // A window of the logging class (the procedure hands everything to DefWindowProc after
  // logging, unless a handler in the table answers).
  HWND MakeTop(int x, int y, int w, int h, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, DWORD ex = 0,
               HWND owner = nullptr);
  HWND MakeChild(HWND parent, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE, int id = 0);
  void Pump() { ProcessMessages(); }
  TMessageLog& Log() { return TMessageLog::Instance(); }

  TTestClock FClock;
  TClockScope* FScope = nullptr;
};

// Handlers by message for windows of the logging class: return true to answer with result.
using THandler = bool (*)(HWND, UINT, WPARAM, LPARAM, LRESULT* result);
void SetHandler(UINT msg, THandler handler);
void ClearHandlers();
LRESULT CALLBACK_LoggingProc(HWND, UINT, WPARAM, LPARAM);
extern const char* const kLogClass;
extern const char* const kDblClass;
