#include "ControlTestUtil.h"

#include <algorithm>
#include <string>

#include "platform/controls/UxTheme.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"

namespace {

class EditTest : public ControlTest {
protected:
  HWND Edit(const char* text, DWORD style = WS_BORDER, int w = 150, int h = 24) {
    HWND e = Make(WC_EDIT, text, style, 10, 10, w, h, 7);
    SetFocus(e);
    Pump();
    ClearNotes();
    return e;
  }
  std::pair<int, int> Sel(HWND e) {
    DWORD s = 0, en = 0;
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&en));
    return {int(s), int(en)};
  }
  void SetClipboard(const std::string& s) {
    ASSERT_TRUE(OpenClipboard(FParent));
    EmptyClipboard();
    SetClipboardText(s);
    CloseClipboard();
  }
  std::string Clipboard() {
    OpenClipboard(FParent);
    std::string s = GetClipboardText();
    CloseClipboard();
    return s;
  }
};

// ---- Subclassing owner ------------------------------------------------------------------------
WNDPROC gOriginal = nullptr;
int gCuts = 0, gPastes = 0, gCopies = 0, gClears = 0, gUndos = 0;
bool gSwallowPaste = false;
LRESULT OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_CUT: ++gCuts; break;
    case WM_COPY: ++gCopies; break;
    case WM_CLEAR: ++gClears; break;
    case WM_UNDO: ++gUndos; break;
    case WM_PASTE:
      ++gPastes;
      if (gSwallowPaste) {
        SendMessage(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("<owner>"));
        return 0;
      }
      break;
  }
  return CallWindowProc(gOriginal, h, m, w, l);
}

}  // namespace

TEST_F(EditTest, ShiftLeftThenTypingReplacesTheSelection) {
  HWND e = Edit("abcd");
  SendMessage(e, EM_SETSEL, 4, 4);
  InjectKey(VK_SHIFT, true);
  InjectKeyPress(VK_LEFT);
  InjectKeyPress(VK_LEFT);
  InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(Sel(e), std::make_pair(2, 4));
  InjectText("X");
  Pump();
  EXPECT_EQ(Text(e), "abX");
  EXPECT_EQ(Sel(e), std::make_pair(3, 3));
  EXPECT_EQ(Count(EN_CHANGE), 1);
  // Left without Shift collapses a selection to its start.
  SendMessage(e, EM_SETSEL, 0, 2);
  InjectKeyPress(VK_LEFT);
  Pump();
  EXPECT_EQ(Sel(e), std::make_pair(0, 0));
  // Ctrl+Shift+Right selects a word.
  SetWindowText(e, "one two");
  Keys({VK_CONTROL, VK_SHIFT}, VK_RIGHT);
  EXPECT_EQ(Sel(e), std::make_pair(0, 4));
}

TEST_F(EditTest, SyntheticKeysReadTheLiveModifierState) {
  HWND e = Edit("abcd");
  SendMessage(e, EM_SETSEL, 4, 4);
  InjectKey(VK_SHIFT, true);
  Pump();
  // A key message sent by code (no queue, lParam 0) sees Shift held.
  SendMessage(e, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(Sel(e), std::make_pair(3, 4));
  SendMessage(e, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(Sel(e), std::make_pair(0, 4));
  InjectKey(VK_SHIFT, false);
  Pump();
  SendMessage(e, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(Sel(e), std::make_pair(4, 4));
  // Synthetic characters and deletions act as typed ones.
  SendMessage(e, WM_CHAR, '!', 0);
  SendMessage(e, WM_KEYDOWN, VK_LEFT, 0);
  SendMessage(e, WM_KEYDOWN, VK_DELETE, 0);
  SendMessage(e, WM_CHAR, 8, 0);
  EXPECT_EQ(Text(e), "abc");
}

TEST_F(EditTest, PasteBeyondTheLimitIsCutToFit) {
  HWND e = Edit("abc");
  SendMessage(e, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessage(e, EM_GETLIMITTEXT, 0, 0), 5);
  SendMessage(e, EM_SETSEL, 3, 3);
  SetClipboard("12345");
  Keys({VK_CONTROL}, 'V');
  EXPECT_EQ(Text(e), "abc12");
  EXPECT_EQ(Count(EN_MAXTEXT), 1);
  EXPECT_EQ(Count(EN_CHANGE), 1);
  // Full: typing changes nothing and sends no change.
  ClearNotes();
  InjectText("z");
  Pump();
  EXPECT_EQ(Text(e), "abc12");
  EXPECT_EQ(Count(EN_CHANGE), 0);
  // Replacing a selection makes room.
  SendMessage(e, EM_SETSEL, 0, 2);
  SetClipboard("\xC3\xA9\xC3\xA9\xC3\xA9");  // three code points, two fit
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), "\xC3\xA9\xC3\xA9" "c12");
  // A single-line edit pastes the first line only.
  SendMessage(e, EM_LIMITTEXT, 0, 0);
  SetWindowText(e, "");
  SetClipboard("first\r\nsecond");
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), "first");
  // Text set as a whole keeps its line breaks: reading it back loses nothing.
  SetWindowText(e, "one\r\ntwo");
  EXPECT_EQ(Text(e), "one\r\ntwo");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(EditTest, ClipboardCommandsGoThroughTheOwnersHandlers) {
  HWND e = Edit("hello world");
  gOriginal = reinterpret_cast<WNDPROC>(SetWindowLongPtr(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerProc)));
  gCuts = gPastes = gCopies = gClears = gUndos = 0;
  gSwallowPaste = true;

  SendMessage(e, EM_SETSEL, 0, 5);
  Keys({VK_CONTROL}, 'X');
  EXPECT_EQ(gCuts, 1);
  EXPECT_EQ(Text(e), " world");
  EXPECT_EQ(Clipboard(), "hello");

  SetClipboard("clip");
  Keys({VK_CONTROL}, 'V');
  EXPECT_EQ(gPastes, 1);
  EXPECT_EQ(Text(e), "<owner> world");  // the owner's handler replaced the paste
  SendMessage(e, EM_SETSEL, 0, 7);
  Keys({VK_SHIFT}, VK_INSERT);
  EXPECT_EQ(gPastes, 2);
  EXPECT_EQ(Text(e), "<owner> world");

  SendMessage(e, EM_SETSEL, 0, 7);
  Keys({VK_CONTROL}, VK_INSERT);
  EXPECT_EQ(gCopies, 1);
  EXPECT_EQ(Clipboard(), "<owner>");
  Keys({VK_SHIFT}, VK_DELETE);
  EXPECT_EQ(gCuts, 2);
  EXPECT_EQ(Text(e), " world");

  Keys({VK_CONTROL}, 'Z');
  EXPECT_EQ(gUndos, 1);
  EXPECT_EQ(Text(e), "<owner> world");
  EXPECT_EQ(SendMessage(e, EM_CANUNDO, 0, 0), TRUE);

  // Read-only: cut only copies, paste and clear do nothing.
  SendMessage(e, EM_SETREADONLY, TRUE, 0);
  gSwallowPaste = false;
  SendMessage(e, EM_SETSEL, 0, 7);
  SendMessage(e, WM_CLEAR, 0, 0);
  SendMessage(e, WM_PASTE, 0, 0);
  InjectText("q");
  Pump();
  EXPECT_EQ(Text(e), "<owner> world");
  EXPECT_EQ(gClears, 1);
  SetWindowLongPtr(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gOriginal));
}

TEST_F(EditTest, ChangeIsNotifiedOncePerChange) {
  HWND e = Edit("abc");
  struct TStep {
    const char* what;
    void (*act)(HWND);
    int changes;
  } steps[] = {
      {"type", [](HWND) { InjectText("x"); }, 1},
      {"select only", [](HWND h) { SendMessage(h, EM_SETSEL, 0, 2); }, 0},
      {"replace selection", [](HWND h) { SendMessage(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("ZZ")); }, 1},
      {"same text", [](HWND h) { SetWindowText(h, GetWindowTextString(h).c_str()); }, 0},
      {"new text", [](HWND h) { SetWindowText(h, "new"); }, 1},
      {"backspace at 0", [](HWND h) { SendMessage(h, WM_CHAR, 8, 0); }, 0},
      {"delete", [](HWND h) { SendMessage(h, WM_KEYDOWN, VK_DELETE, 0); }, 1},
      {"undo", [](HWND h) { SendMessage(h, EM_UNDO, 0, 0); }, 1},
      {"clear without selection", [](HWND h) { SendMessage(h, WM_CLEAR, 0, 0); }, 0},
  };
  for (const TStep& s : steps) {
    ClearNotes();
    s.act(e);
    Pump();
    EXPECT_EQ(Count(EN_CHANGE), s.changes) << s.what;
    EXPECT_EQ(Count(EN_UPDATE), s.changes) << s.what;
  }
  EXPECT_EQ(Text(e), "new");
  for (const TNotification& n : Notes()) EXPECT_EQ(n.id, 7);
}

TEST_F(EditTest, WordWrapReflowsOnResize) {
  HWND e = Edit("the quick brown fox jumps over the lazy dog", ES_MULTILINE, 200, 100);
  const int wide = int(SendMessage(e, EM_GETLINECOUNT, 0, 0));
  MoveWindow(e, 10, 10, 80, 100, TRUE);
  Pump();
  const int narrow = int(SendMessage(e, EM_GETLINECOUNT, 0, 0));
  EXPECT_GT(narrow, wide);
  // Every row fits the new width: the second row starts after a space.
  const int second = int(SendMessage(e, EM_LINEINDEX, 1, 0));
  EXPECT_GT(second, 0);
  EXPECT_EQ(Text(e)[size_t(second) - 1], ' ');
  MoveWindow(e, 10, 10, 400, 100, TRUE);
  Pump();
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 1);
  // With automatic horizontal scrolling nothing wraps.
  HWND noWrap = Make(WC_EDIT, "the quick brown fox jumps", ES_MULTILINE | ES_AUTOHSCROLL, 10, 150, 60, 60, 8);
  EXPECT_EQ(SendMessage(noWrap, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(EditTest, LineMessagesAndScrolling) {
  HWND e = Edit("", ES_MULTILINE | ES_AUTOHSCROLL | WS_VSCROLL, 150, 60);
  SetWindowText(e, "zero\r\none\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 8);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 2, 0), 11);
  EXPECT_EQ(SendMessage(e, EM_LINEINDEX, 8, 0), -1);
  EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, 12, 0), 2);
  EXPECT_EQ(SendMessage(e, EM_LINELENGTH, 12, 0), 3);
  std::string buf(16, '\0');
  *reinterpret_cast<WORD*>(buf.data()) = 16;
  EXPECT_EQ(SendMessage(e, EM_GETLINE, 3, reinterpret_cast<LPARAM>(buf.data())), 5);
  EXPECT_EQ(buf.substr(0, 5), "three");

  ClearNotes();
  EXPECT_TRUE(SendMessage(e, EM_LINESCROLL, 0, 3));
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
  EXPECT_EQ(Count(EN_VSCROLL), 1);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  GetScrollInfo(e, SB_VERT, &si);
  EXPECT_EQ(si.nMax, 7) << si.nPage;
  EXPECT_EQ(GetScrollPos(e, SB_VERT), 3);
  SendMessage(e, EM_LINESCROLL, 0, 100);  // clamped to the last line
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 7);
  // The caret scrolls back into view.
  SendMessage(e, EM_SETSEL, 0, 0);
  EXPECT_EQ(SendMessage(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  EXPECT_EQ(Count(EN_VSCROLL), 3);
  // Down keeps the column: from "three|" (col 5) to "four|" (end of the shorter line) to "five|".
  SendMessage(e, EM_SETSEL, 21, 21);
  SendMessage(e, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendMessage(e, EM_LINEFROMCHAR, -1, 0), 4);
  SendMessage(e, WM_KEYDOWN, VK_DOWN, 0);
  DWORD s = 0;
  SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), 0);
  EXPECT_EQ(int(s), int(SendMessage(e, EM_LINEINDEX, 5, 0)) + 4);
  // Enter inserts a line break pair.
  SetWindowText(e, "ab");
  SendMessage(e, EM_SETSEL, 1, 1);
  SendMessage(e, WM_CHAR, 13, 0);
  EXPECT_EQ(Text(e), "a\r\nb");
  EXPECT_EQ(SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
}

TEST_F(EditTest, MarginsCaseNumberPasswordAndReadOnly) {
  HWND e = Edit("", WS_BORDER | ES_UPPERCASE);
  SendMessage(e, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 1));
  EXPECT_EQ(SendMessage(e, EM_GETMARGINS, 0, 0), MAKELONG(0, 1));
  EXPECT_EQ(LOWORD(uintptr_t(SendMessage(e, EM_POSFROMCHAR, 0, 0))), 0);
  InjectText("ab\xC3\xA9");
  Pump();
  EXPECT_EQ(Text(e), "AB\xC3\x89");
  SetWindowLongPtr(e, GWL_STYLE, (GetWindowLongPtr(e, GWL_STYLE) & ~LONG_PTR(ES_UPPERCASE)) | ES_LOWERCASE);
  InjectText("CD");
  Pump();
  EXPECT_EQ(Text(e), "AB\xC3\x89" "cd");

  HWND n = Make(WC_EDIT, "", ES_NUMBER, 10, 50, 100, 20, 9);
  SetFocus(n);
  InjectText("1a2");
  Pump();
  EXPECT_EQ(Text(n), "12");

  HWND p = Make(WC_EDIT, "secret", ES_PASSWORD, 10, 80, 100, 20, 10);
  EXPECT_EQ(SendMessage(p, EM_GETPASSWORDCHAR, 0, 0), '*');
  SetClipboard("before");
  SendMessage(p, EM_SETSEL, 0, -1);
  SendMessage(p, WM_COPY, 0, 0);
  SendMessage(p, WM_CUT, 0, 0);
  EXPECT_EQ(Clipboard(), "before");  // a password never reaches the clipboard
  EXPECT_EQ(Text(p), "secret");
  SendMessage(p, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_EQ(SendMessage(p, EM_GETPASSWORDCHAR, 0, 0), 0);
  SendMessage(p, WM_COPY, 0, 0);
  EXPECT_EQ(Clipboard(), "secret");

  SendMessage(e, EM_SETREADONLY, TRUE, 0);
  EXPECT_TRUE(GetWindowLongPtr(e, GWL_STYLE) & ES_READONLY);
  SetFocus(e);
  InjectText("zz");
  SendMessage(e, WM_CHAR, 8, 0);
  Pump();
  EXPECT_EQ(Text(e), "AB\xC3\x89" "cd");
  SendMessage(e, EM_SETREADONLY, FALSE, 0);
  InjectText("z");
  Pump();
  EXPECT_EQ(Text(e), "AB\xC3\x89" "cdz");
}

TEST_F(EditTest, MouseSelectsAndPaintsTheSelection) {
  HWND e = Edit("abcdefgh", 0, 150, 24);
  SendMessage(e, EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(0, 0));
  const int x2 = LOWORD(uintptr_t(SendMessage(e, EM_POSFROMCHAR, 2, 0)));
  const int x6 = LOWORD(uintptr_t(SendMessage(e, EM_POSFROMCHAR, 6, 0)));
  ASSERT_GT(x6, x2);
  // Press at 2, drag to 6, release: the screen position is the edit's (10, 10) plus the point.
  InjectMouseMove(10 + x2, 15);
  InjectMouseButton(0, true);
  InjectMouseMove(10 + x6, 15);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(Sel(e), std::make_pair(2, 6));
  EXPECT_EQ(GetCapture(), nullptr);
  UpdateScreen();
  // Inside the selection the highlight shows (away from glyph ink: the top row).
  const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
  const uint32_t want = (GetRValue(hl) << 16) | (GetGValue(hl) << 8) | GetBValue(hl);
  EXPECT_EQ(ScreenPixel(10 + (x2 + x6) / 2, 10), want);
  EXPECT_NE(ScreenPixel(10 + x6 + 20, 10), want);
  // Shift+click extends from the anchor.
  const int x1 = LOWORD(uintptr_t(SendMessage(e, EM_POSFROMCHAR, 1, 0)));
  InjectKey(VK_SHIFT, true);
  InjectClick(10 + x1, 15);
  InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(Sel(e), std::make_pair(1, 2));
  // Without focus the selection is hidden.
  SetFocus(FParent);
  UpdateScreen();
  EXPECT_NE(ScreenPixel(10 + x1 + 1, 10), want);
  // Double click selects the word.
  SetWindowText(e, "one two");
  const int xw = LOWORD(uintptr_t(SendMessage(e, EM_POSFROMCHAR, 5, 0)));
  InjectClick(10 + xw, 15);
  InjectClick(10 + xw, 15);
  Pump();
  EXPECT_EQ(Sel(e), std::make_pair(4, 7));
}

TEST_F(EditTest, AlignmentAndTabStops) {
  HWND left = Make(WC_EDIT, "abc", 0, 10, 10, 150, 20, 1);
  HWND centre = Make(WC_EDIT, "abc", ES_CENTER, 10, 40, 150, 20, 2);
  HWND right = Make(WC_EDIT, "abc", ES_RIGHT, 10, 70, 150, 20, 3);
  const int l = LOWORD(uintptr_t(SendMessage(left, EM_POSFROMCHAR, 0, 0)));
  const int c = LOWORD(uintptr_t(SendMessage(centre, EM_POSFROMCHAR, 0, 0)));
  const int r = LOWORD(uintptr_t(SendMessage(right, EM_POSFROMCHAR, 3, 0)));
  EXPECT_EQ(l, 1);  // the default left margin
  EXPECT_GT(c, 40);
  EXPECT_LT(c, 70);
  EXPECT_EQ(r, 150 - 1);  // text ends at the right margin

  // Tabs of a multi-line edit go to the next stop (32 dialog units by default).
  HWND memo = Make(WC_EDIT, "a\tb\r\n\tc", ES_MULTILINE | ES_AUTOHSCROLL, 10, 100, 300, 60, 4);
  const int b = LOWORD(uintptr_t(SendMessage(memo, EM_POSFROMCHAR, 2, 0)));
  const int cpos = LOWORD(uintptr_t(SendMessage(memo, EM_POSFROMCHAR, 6, 0)));
  EXPECT_EQ(b, cpos);  // both after the first stop
  const int units = 16;
  EXPECT_TRUE(SendMessage(memo, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&units)));
  const int b2 = LOWORD(uintptr_t(SendMessage(memo, EM_POSFROMCHAR, 2, 0)));
  EXPECT_LT(b2, b);
  EXPECT_EQ(b2 - 1, (b - 1) / 2);
}

TEST_F(EditTest, ThemedBorderFollowsFocus) {
  HWND a = Make(WC_EDIT, "a", 0, 10, 10, 100, 22, 1, WS_EX_CLIENTEDGE);
  HWND b = Make(WC_EDIT, "b", 0, 10, 40, 100, 22, 2, WS_EX_CLIENTEDGE);
  UxTheme::HTHEME t = UxTheme::OpenThemeData(nullptr, "Edit");
  COLORREF normal = 0, focused = 0;
  UxTheme::GetThemeColor(t, UxTheme::EP_EDITTEXT, UxTheme::ETS_NORMAL, UxTheme::TMT_BORDERCOLOR, &normal);
  UxTheme::GetThemeColor(t, UxTheme::EP_EDITTEXT, UxTheme::ETS_FOCUSED, UxTheme::TMT_BORDERCOLOR, &focused);
  UxTheme::CloseThemeData(t);
  auto rgb = [](COLORREF c) { return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c); };
  SetFocus(a);
  UpdateScreen();
  EXPECT_EQ(ScreenPixel(50, 10), rgb(focused));
  EXPECT_EQ(ScreenPixel(50, 40), rgb(normal));
  SetFocus(b);
  UpdateScreen();
  EXPECT_EQ(ScreenPixel(50, 10), rgb(normal));
  EXPECT_EQ(ScreenPixel(50, 40), rgb(focused));
  // Without visual styles the classic sunken edge is back.
  UxTheme::SetVisualStylesEnabled(false);
  UpdateScreen();
  EXPECT_EQ(ScreenPixel(50, 40), rgb(GetSysColor(COLOR_BTNSHADOW)));
}

// A long row shows only what fits of it, drawn where the whole row puts it: scrolled to its end
// (a single-line field, a multi-line edit without wrapping, a row with tabs) the edit looks as the
// whole row drawn from its scrolled origin.
TEST_F(EditTest, ALongRowDrawsWhatShowsAtItsPlace) {
  std::string line;
  for (int i = 0; i < 300; ++i) line += "w" + std::to_string(i) + (i % 7 == 6 ? "\t" : " ");
  const struct {
    DWORD Style;
    bool Tabs;
  } cases[] = {{0, false}, {ES_MULTILINE | ES_AUTOHSCROLL, false}, {ES_MULTILINE | ES_AUTOHSCROLL, true}};
  for (const auto& c : cases) {
    std::string text = line;
    if (!c.Tabs) std::replace(text.begin(), text.end(), '\t', ' ');
    HWND e = Edit(text.c_str(), c.Style, 150, 24);
    HFONT font = HFONT(GetStockObject(DEFAULT_GUI_FONT));
    SendMessage(e, WM_SETFONT, WPARAM(font), TRUE);
    SendMessage(e, EM_SETSEL, WPARAM(text.size()), LPARAM(text.size()));
    SetFocus(FParent);  // no caret on the picture
    Pump();
    UpdateScreen();
    RECT r{};
    SendMessage(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    const int origin = short(LOWORD(uintptr_t(SendMessage(e, EM_POSFROMCHAR, 0, 0))));
    ASSERT_LT(origin, -1000) << c.Style;  // scrolled far to the left
    // The whole row from that origin, drawn piece by piece at the tab stops the edit uses.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(150, 24, 1, 32, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, 150, 24};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    size_t at = 0;
    while (at < text.size()) {
      size_t end = c.Tabs ? text.find('\t', at) : std::string::npos;
      if (end == std::string::npos) end = text.size();
      const int x = short(LOWORD(uintptr_t(SendMessage(e, EM_POSFROMCHAR, WPARAM(at), 0))));
      TextOut(dc, x, r.top, text.substr(at, end - at));
      at = end + 1;
    }
    int differing = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 150; ++x) {
        const COLORREF want = GetPixel(dc, x, y);
        const uint32_t rgb = (GetRValue(want) << 16) | (GetGValue(want) << 8) | GetBValue(want);
        differing += ScreenPixel(10 + x, 10 + y) != rgb;
      }
    EXPECT_EQ(differing, 0) << c.Style << " tabs " << c.Tabs;
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyWindow(e);
  }
}

TEST_F(EditTest, HorizontalScrollAndTextBuffers) {
  HWND e = Edit("", ES_MULTILINE | ES_AUTOHSCROLL, 60, 40);
  for (int i = 0; i < 30; ++i) SendMessage(e, WM_CHAR, 'w', 0);
  EXPECT_GE(Count(EN_HSCROLL), 1);
  EXPECT_EQ(Count(EN_CHANGE), 30);
  // The caret stays in view: its x lies inside the client area.
  const int x = LOWORD(uintptr_t(SendMessage(e, EM_POSFROMCHAR, 30, 0)));
  EXPECT_LT(x, 60);
  ClearNotes();
  SendMessage(e, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(LOWORD(uintptr_t(SendMessage(e, EM_POSFROMCHAR, 0, 0))), 1);
  EXPECT_EQ(Count(EN_HSCROLL), 1);

  // WM_GETTEXT cuts on a whole code point and terminates.
  SetWindowText(e, "a\xC3\xA9z");
  char buf[3] = {'x', 'x', 'x'};
  EXPECT_EQ(GetWindowText(e, buf, 3), 1);  // "a" and no half of the two-byte letter
  EXPECT_EQ(std::string(buf), "a");
  EXPECT_EQ(GetWindowTextLength(e), 4);
}

namespace {

TEST_F(EditTest, EnterBeepsInASingleLineFieldAndInputMethodCharactersArriveAsCharacters) {
  HWND e = Edit("");
  const int Before = MessageBeepCount();
  SendMessage(e, WM_CHAR, 13, 0);
  EXPECT_EQ(MessageBeepCount(), Before + 1);
  HWND m = Make(WC_EDIT, "", ES_MULTILINE, 10, 50, 100, 40, 9);
  SendMessage(m, WM_CHAR, 13, 0);
  EXPECT_EQ(MessageBeepCount(), Before + 1);
  // A composed character: its default handling types it.
  SendMessage(e, WM_IME_CHAR, 0x4E2D, 0);
  EXPECT_EQ(Text(e), "\xE4\xB8\xAD");
  EXPECT_EQ(SendMessage(e, WM_IME_COMPOSITION, 0, 0), 0);
  EXPECT_EQ(Text(e), "\xE4\xB8\xAD");
}

}  // namespace

TEST_F(EditTest, FormattingRectangleMovesTheTextUntilTheNextSize) {
  HWND m = Edit("abc", ES_MULTILINE | ES_AUTOHSCROLL, 120, 40);
  RECT r{};
  SendMessage(m, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  const RECT before = r;
  RECT f{6, 5, 80, 30};
  SendMessage(m, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&f));
  SendMessage(m, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 6);
  EXPECT_EQ(r.top, 5);
  EXPECT_EQ(r.right, 80);
  EXPECT_EQ(r.bottom, 30);
  // The first character and the hit test follow the rectangle.
  const LRESULT pos = SendMessage(m, EM_POSFROMCHAR, 0, 0);
  EXPECT_EQ(LOWORD(uintptr_t(pos)), 6);
  EXPECT_EQ(HIWORD(uintptr_t(pos)), 5);
  EXPECT_EQ(LOWORD(uintptr_t(SendMessage(m, EM_CHARFROMPOS, 0, MAKELPARAM(6, 6)))), 0);
  // Without redrawing, and no rectangle back to the default.
  RECT g{2, 2, 60, 20};
  SendMessage(m, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&g));
  SendMessage(m, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 2);
  SendMessage(m, EM_SETRECT, 0, 0);
  SendMessage(m, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, before.left);
  EXPECT_EQ(r.top, before.top);
  // A size change drops the rectangle; a single-line edit takes none.
  SendMessage(m, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&f));
  SetWindowPos(m, nullptr, 0, 0, 130, 40, SWP_NOMOVE | SWP_NOZORDER);
  SendMessage(m, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, 0);
  HWND s = Make(WC_EDIT, "x", 0, 10, 80, 100, 20, 11);
  SendMessage(s, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&f));
  SendMessage(s, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, 0);
}
