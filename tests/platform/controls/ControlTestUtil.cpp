#include "ControlTestUtil.h"

#include <filesystem>

#include "platform/controls/CommCtrl.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"

namespace {

const char* kTestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

LRESULT ParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_COMMAND:
      ControlTest::Notes().push_back({reinterpret_cast<HWND>(l), LOWORD(w), HIWORD(w)});
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      ControlTest::Scrolls().push_back({reinterpret_cast<HWND>(l), m, int(LOWORD(w)), int(SHORT(HIWORD(w)))});
      return 0;
    case WM_DRAWITEM:
      if (ParentHooks().drawItem) return ParentHooks().drawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(l));
      return FALSE;
    case WM_MEASUREITEM:
      if (ParentHooks().measureItem) {
        ParentHooks().measureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(l));
        return TRUE;
      }
      return FALSE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
      if (ParentHooks().ctlColorBrush) return reinterpret_cast<LRESULT>(ParentHooks().ctlColorBrush);
      break;
  }
  return DefWindowProc(h, m, w, l);
}

}  // namespace

TParentHooks& ParentHooks() {
  static TParentHooks hooks;
  return hooks;
}

std::vector<TNotification>& ControlTest::Notes() {
  static std::vector<TNotification> notes;
  return notes;
}

std::vector<TScrollNote>& ControlTest::Scrolls() {
  static std::vector<TScrollNote> notes;
  return notes;
}

void CommonControlTest::OpenScreen(WNDPROC parentProc, const char* parentClass) {
  FScope = std::make_unique<TClockScope>(FClock);
  InitScreen(400, 300);
  if (std::filesystem::exists(kTestFont)) SetTextFontFileOverride(kTestFont);
  ASSERT_TRUE(InitCommonControls());
  WNDCLASS wc;
  wc.lpfnWndProc = parentProc;
  wc.lpszClassName = parentClass;
  RegisterClass(&wc);
  FParent = CreateWindowEx(0, parentClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                           nullptr);
  SetActiveWindow(FParent);
  ProcessMessages();
}

void CommonControlTest::CloseScreen() {
  ShutdownScreen();
  SetTextFontFileOverride("");
}

void ControlTest::SetUp() {
  FScope = new TClockScope(FClock);
  FConfigDir = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/controls/config");
  InitScreen(400, 300);
  if (std::filesystem::exists(kTestFont)) SetTextFontFileOverride(kTestFont);
  InitNativeControls();
  ParentHooks() = TParentHooks{};
  WNDCLASS wc;
  wc.lpfnWndProc = ParentProc;
  wc.lpszClassName = "ControlTestParent";
  wc.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_BTNFACE + 1));
  RegisterClass(&wc);
  FParent = CreateWindowEx(0, "ControlTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                           nullptr, nullptr);
  SetActiveWindow(FParent);
  Pump();
  ClearNotes();
}

void ControlTest::TearDown() {
  ShutdownScreen();
  FConfigDir.reset();
  SetTextFontFileOverride("");
  delete FScope;
  FScope = nullptr;
  Notes().clear();
  Scrolls().clear();
}

HWND ControlTest::Make(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id,
                       DWORD exStyle) {
  HWND hwnd = CreateWindowEx(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, FParent,
                             reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
  EXPECT_TRUE(hwnd) << cls;
  return hwnd;
}

void ControlTest::Keys(std::initializer_list<UINT> held, UINT key) {
  for (UINT k : held) InjectKey(k, true);
  InjectKeyPress(key);
  for (UINT k : held) InjectKey(k, false);
  Pump();
}

int ControlTest::Count(WORD code) const {
  int n = 0;
  for (const TNotification& note : Notes()) n += note.code == code;
  return n;
}

void ControlTest::ClearNotes() {
  Notes().clear();
  Scrolls().clear();
}
