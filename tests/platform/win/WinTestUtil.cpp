#include "WinTestUtil.h"

#include <map>

const char* const kLogClass = "TestLogWindow";
const char* const kDblClass = "TestDblWindow";

static std::map<UINT, THandler>& Handlers() {
  static std::map<UINT, THandler> m;
  return m;
}

void SetHandler(UINT msg, THandler handler) { Handlers()[msg] = handler; }
void ClearHandlers() { Handlers().clear(); }

TMessageLog& TMessageLog::Instance() {
  static TMessageLog log;
  return log;
}

std::vector<TRecorded> TMessageLog::Of(UINT msg) const {
  std::vector<TRecorded> r;
  for (auto& i : FItems)
    if (i.msg == msg) r.push_back(i);
  return r;
}

std::vector<TRecorded> TMessageLog::For(HWND h) const {
  std::vector<TRecorded> r;
  for (auto& i : FItems)
    if (i.hwnd == h) r.push_back(i);
  return r;
}

int TMessageLog::Count(HWND h, UINT msg) const {
  int n = 0;
  for (auto& i : FItems)
    if (i.hwnd == h && i.msg == msg) ++n;
  return n;
}

int TMessageLog::Find(HWND h, UINT msg, int start) const {
  for (size_t i = size_t(std::max(0, start)); i < FItems.size(); ++i)
    if (FItems[i].hwnd == h && FItems[i].msg == msg) return int(i);
  return -1;
}

LRESULT CALLBACK_LoggingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  TMessageLog::Instance().Add(h, m, w, l);
  auto it = Handlers().find(m);
  if (it != Handlers().end()) {
    LRESULT r = 0;
    if (it->second(h, m, w, l, &r)) return r;
  }
  return DefWindowProc(h, m, w, l);
}

void WinTest::SetUp() {
  FScope = new TClockScope(FClock);
  InitScreen(640, 480);
  ClearHandlers();
  WNDCLASS wc;
  wc.lpfnWndProc = CALLBACK_LoggingProc;
  wc.lpszClassName = kLogClass;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(5 + 1));  // COLOR_WINDOW + 1
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  ASSERT_NE(RegisterClass(&wc), 0);
  wc.lpszClassName = kDblClass;
  wc.style = CS_DBLCLKS;
  ASSERT_NE(RegisterClass(&wc), 0);
  Log().Clear();
}

void WinTest::TearDown() {
  ShutdownScreen();
  ClearHandlers();
  Log().Clear();
  delete FScope;
}

HWND WinTest::MakeTop(int x, int y, int w, int h, DWORD style, DWORD ex, HWND owner) {
  return CreateWindowEx(ex, kLogClass, "top", style, x, y, w, h, owner, nullptr, nullptr, nullptr);
}

HWND WinTest::MakeChild(HWND parent, int x, int y, int w, int h, DWORD style, int id) {
  return CreateWindowEx(0, kLogClass, "child", style, x, y, w, h, parent,
                        reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
}
