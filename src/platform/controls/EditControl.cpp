// The edit control: single- and multi-line text editing on a TEditText model.

#include <algorithm>
#include <climits>
#include <limits>
#include <unordered_map>

#include "platform/controls/ControlsInternal.h"
#include "platform/controls/EditText.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"

namespace bx_controls {
namespace {

constexpr char32_t kDefaultPasswordChar = U'*';

struct EditState final : ControlState {
  TEditText text;
  TOwnedDC measureDC;
  int lineHeight = 13;
  int aveCharWidth = 6;
  int marginLeft = 1, marginRight = 1;
  // A multi-line edit's formatting rectangle set by EM_SETRECT (until the next size change).
  bool hasFormatRect = false;
  RECT formatRect{0, 0, 0, 0};
  int tabUnits = 32;  // tab stops every so many dialog units (a quarter of the average width)
  HFONT measuredFont = nullptr;
  // Prefix widths of text pieces already measured (the layout measures every line after each
  // edit; most lines are unchanged).
  std::unordered_map<std::u32string, std::vector<int>> widthCache;
  int firstRow = 0;  // multi-line: the top row shown
  int xOffset = 0;   // pixels scrolled to the left
  int goalX = -1;    // x kept by Up / Down
  char32_t passwordChar = kDefaultPasswordChar;
  bool dragging = false;
  bool caretMade = false;
  bool vBar = false, hBar = false;  // created with scroll bars (they hide and show with the text)

  EditState(HWND h, const CREATESTRUCT& cs) : ControlState(h), text((DWORD(cs.style) & ES_MULTILINE) != 0) {
    if (cs.lpszName) text.SetText(std::string_view(cs.lpszName));
    vBar = (DWORD(cs.style) & WS_VSCROLL) != 0;
    hBar = (DWORD(cs.style) & WS_HSCROLL) != 0;
    Relayout();
  }

  LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Created() override {
    Relayout();
    UpdateScrollBars();
  }
  void FontChanged(bool) override {
    Relayout();
    if (focused && caretMade) {
      DestroyCaret();
      CreateCaret(hwnd, nullptr, 1, lineHeight);
      ShowCaret(hwnd);
    }
    Changed();
  }
  void FocusChanged() override;
  LRESULT DialogCode(WPARAM, LPARAM) override {
    LRESULT code = kDlgWantChars | kDlgHasSetSel | kDlgWantArrows;
    if (Multi()) code |= kDlgWantAllKeys;
    return code;
  }
  void EnableChanged(bool) override { RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE); }

  DWORD St() const { return Style(hwnd); }
  bool Multi() const { return text.MultiLine(); }
  bool ReadOnly() const { return St() & ES_READONLY; }
  bool Password() const { return !Multi() && (St() & ES_PASSWORD) && passwordChar; }

  RECT Client() const {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
  }
  // The text area: the formatting rectangle, else the client less the margins.
  int TextLeft() const { return hasFormatRect ? int(formatRect.left) : marginLeft; }
  int TextRight() const { return hasFormatRect ? int(formatRect.right) : int(Client().right) - marginRight; }
  int TextTop() const { return hasFormatRect ? int(formatRect.top) : 0; }
  int TextBottom() const { return hasFormatRect ? int(formatRect.bottom) : int(Client().bottom); }
  int TextWidth() const { return std::max(0, TextRight() - TextLeft()); }
  int VisibleRows() const { return std::max(1, (TextBottom() - TextTop()) / std::max(1, lineHeight)); }
  bool Wraps() const { return Multi() && !(St() & ES_AUTOHSCROLL) && !hBar; }

  void SelectFont() {
    if (!measureDC) measureDC = TOwnedDC(CreateCompatibleDC(nullptr));
    HFONT f = DrawFont();
    SelectObject(measureDC, f);
    if (f != measuredFont) {
      widthCache.clear();
      measuredFont = f;
    }
    TEXTMETRIC tm;
    if (GetTextMetrics(measureDC, &tm)) {
      lineHeight = std::max<int>(1, tm.tmHeight);
      aveCharWidth = std::max<int>(1, tm.tmAveCharWidth);
    }
  }

  std::u32string Display(std::u32string_view run) const {
    if (Password()) return std::u32string(run.size(), passwordChar);
    std::u32string s(run);
    if (!Multi()) std::replace_if(s.begin(), s.end(), [](char32_t c) { return c == U'\r' || c == U'\n'; }, U' ');
    return s;
  }

  int TabWidth() const { return std::max(1, tabUnits * aveCharWidth / 4); }

  const std::vector<int>& PieceWidths(const std::u32string& piece) {
    auto it = widthCache.find(piece);
    if (it != widthCache.end()) return it->second;
    if (widthCache.size() > 8192) widthCache.clear();
    std::vector<int> w;
    SIZE size;
    GetTextExtentExPoint(measureDC, EditUtf32ToUtf8(piece), INT_MAX, nullptr, &w, &size);
    w.resize(piece.size(), w.empty() ? 0 : w.back());
    return widthCache.emplace(piece, std::move(w)).first->second;
  }

  // Prefix widths of a line: pieces between tabs measured by the font, tabs up to the next stop.
  void MeasureLine(std::u32string_view run, std::vector<int>& widths) {
    widths.clear();
    const std::u32string shown = Display(run);
    const bool expandTabs = Multi() && !Password();
    int x = 0;
    size_t i = 0;
    while (i < shown.size()) {
      if (expandTabs && shown[i] == U'\t') {
        x = (x / TabWidth() + 1) * TabWidth();
        widths.push_back(x);
        ++i;
        continue;
      }
      size_t end = expandTabs ? shown.find(U'\t', i) : std::u32string::npos;
      if (end == std::u32string::npos) end = shown.size();
      for (int w : PieceWidths(shown.substr(i, end - i))) widths.push_back(x + w);
      x = widths.empty() ? x : widths.back();
      i = end;
    }
  }

  void Relayout() {
    SelectFont();
    text.Layout([this](std::u32string_view run, std::vector<int>& widths) { MeasureLine(run, widths); },
                Wraps() ? std::max(1, TextWidth()) : 0);
  }

  // Draws a row's text from x: piece by piece between tabs, each at its laid-out position. Only
  // the characters inside the text area are drawn: a long row costs what shows of it.
  void DrawRow(HDC dc, int row, int x, int y) {
    const TEditText::TRow r = text.Row(row);
    const int from = text.PositionUnder(row, TextLeft() - x);
    const int to = std::min(r.end, text.PositionUnder(row, TextRight() - x) + 1);
    if (from >= to) return;
    const std::u32string shown = Display(std::u32string_view(text.Text()).substr(size_t(from), size_t(to - from)));
    size_t i = 0;
    while (i < shown.size()) {
      if (shown[i] == U'\t' && Multi() && !Password()) {
        ++i;
        continue;
      }
      size_t end = (Multi() && !Password()) ? shown.find(U'\t', i) : std::u32string::npos;
      if (end == std::u32string::npos) end = shown.size();
      TextOut(dc, x + text.XOf(from + int(i)), y,
              EditUtf32ToUtf8(std::u32string_view(shown).substr(i, end - i)));
      i = end;
    }
  }

  int AlignOffset(int row) const {
    const int w = text.RowCountUpTo(row + 1) <= row ? 0 : text.Row(row).width;
    const int room = TextWidth() - w;
    if (room <= 0) return 0;
    const DWORD align = St() & (ES_CENTER | ES_RIGHT);
    return align == ES_RIGHT ? room : align == ES_CENTER ? room / 2 : 0;
  }

  POINT PosOf(int pos) const {
    const int row = text.RowOf(pos);
    const int top = TextTop() + (Multi() ? (row - firstRow) * lineHeight : 0);
    return POINT{TextLeft() + AlignOffset(row) + text.XOf(pos) - xOffset, top};
  }

  int CharAt(int x, int y) const {
    y -= TextTop();
    int row = 0;
    if (Multi()) {
      const int dy = y < 0 ? (y - lineHeight + 1) / lineHeight : y / lineHeight;
      const int want = std::max(0, firstRow + dy);
      row = std::max(0, std::min(want, text.RowCountUpTo(want + 1) - 1));
    }
    return text.PositionAt(row, x - TextLeft() - AlignOffset(row) + xOffset);
  }

  void UpdateScrollBars() {
    if (vBar) {
      SCROLLINFO si;
      si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      si.nMin = 0;
      si.nMax = std::max(0, text.EstimatedRowCount() - 1);
      si.nPage = UINT(VisibleRows());
      si.nPos = firstRow;
      SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    }
    if (hBar) {
      SCROLLINFO si;
      si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      si.nMin = 0;
      si.nMax = std::max(0, text.MaxRowWidth() + marginLeft + marginRight - 1);
      si.nPage = UINT(std::max(0, int(Client().right)));
      si.nPos = xOffset;
      SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
    }
  }

  // Sets the scroll position; notifies and repaints when it moved.
  void ScrollTo(int row, int x) {
    row = Multi() ? std::max(0, std::min(row, text.RowCountUpTo(std::max(0, row) + 1) - 1)) : 0;
    x = std::max(0, x);
    const bool vMoved = row != firstRow, hMoved = x != xOffset;
    if (!vMoved && !hMoved) return;
    firstRow = row;
    xOffset = x;
    UpdateScrollBars();
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateCaret();
    if (Multi() && vMoved) Notify(hwnd, EN_VSCROLL);
    if (Multi() && hMoved) Notify(hwnd, EN_HSCROLL);
  }

  void EnsureCaretVisible() {
    int row = firstRow, x = xOffset;
    if (Multi()) {
      const int r = text.RowOf(text.Caret());
      if (r < row) row = r;
      if (r >= row + VisibleRows()) row = r - VisibleRows() + 1;
    }
    if (!Wraps()) {
      const int r = text.RowOf(text.Caret());
      const int cx = AlignOffset(r) + text.XOf(text.Caret());
      const int width = std::max(1, TextWidth());
      if (cx < x) x = std::max(0, cx - width / 3);
      else if (cx >= x + width) x = cx - width + 1 + width / 3;
      // No empty room on the right when the text ends inside the view.
      x = std::min(x, std::max(0, text.MaxRowWidth() - width + 1));
      if (cx < x) x = cx;
    } else {
      x = 0;
    }
    ScrollTo(row, x);
  }

  void UpdateCaret() {
    if (!focused || !caretMade) return;
    const POINT p = PosOf(text.Caret());
    SetCaretPos(p.x, p.y);
  }

  // After any change of the text or selection: layout, scroll, caret, repaint.
  void Changed() {
    EnsureCaretVisible();
    UpdateScrollBars();
    UpdateCaret();
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  void TextChanged() {
    Changed();
    Notify(hwnd, EN_UPDATE);
    Notify(hwnd, EN_CHANGE);
  }

  void SyncCase() {
    const DWORD st = St();
    text.SetCaseMode(st & ES_UPPERCASE ? TEditCase::Upper : st & ES_LOWERCASE ? TEditCase::Lower : TEditCase::Normal);
  }

  // Inserts text at the selection, with the notifications of a user's edit.
  bool Insert(const std::u32string& s, bool canUndo, bool typing) {
    SyncCase();
    const TEditText::TEditResult r = text.ReplaceSelection(s, canUndo, typing);
    if (r.truncated) Notify(hwnd, EN_MAXTEXT);
    if (r.changed) TextChanged();
    return r.changed;
  }

  void Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    const bool enabled = IsWindowEnabled(hwnd);
    const bool plain = ReadOnly() || !enabled;
    HBRUSH brush = ControlColours(hwnd, dc, plain ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                  enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT, plain ? COLOR_BTNFACE : COLOR_WINDOW);
    const RECT client = Client();
    FillRect(dc, &client, brush);
    const COLORREF textColour = GetTextColor(dc);
    HGDIOBJ oldFont = SelectObject(dc, DrawFont());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, TextLeft(), TextTop(), TextRight(), TextBottom());
    const bool showSel = text.HasSelection() && (focused || (St() & ES_NOHIDESEL));
    const int last = text.RowCountUpTo(Multi() ? firstRow + VisibleRows() + 1 : 1);
    for (int row = Multi() ? firstRow : 0; row < last; ++row) {
      const TEditText::TRow r = text.Row(row);
      const int x = TextLeft() + AlignOffset(row) - xOffset;
      const int y = TextTop() + (Multi() ? (row - firstRow) * lineHeight : 0);
      SetTextColor(dc, textColour);
      DrawRow(dc, row, x, y);
      if (showSel) {
        const int s = std::max(text.SelStart(), r.start), e = std::min(text.SelEnd(), r.end);
        if (s < e) {
          RECT hl{x + text.XOf(s), y, x + text.XOf(e), y + lineHeight};
          const int inner = SaveDC(dc);
          IntersectClipRect(dc, hl.left, hl.top, hl.right, hl.bottom);
          FillRect(dc, &hl, GetSysColorBrush(COLOR_HIGHLIGHT));
          SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
          DrawRow(dc, row, x, y);
          RestoreDC(dc, inner);
        }
      }
    }
    RestoreDC(dc, saved);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
  }

  void Copy() {
    if (Password() || !text.HasSelection()) return;
    if (!OpenClipboard(hwnd)) return;
    EmptyClipboard();
    SetClipboardText(EditUtf32ToUtf8(text.SelText()));
    CloseClipboard();
  }

  LRESULT KeyDown(UINT vk) {
    const bool shift = ShiftDown(), ctrl = CtrlDown();
    const int caret = text.Caret();
    int target = -1;
    bool vertical = false;
    switch (vk) {
      case VK_LEFT:
        if (!shift && !ctrl && text.HasSelection()) target = text.SelStart();
        else target = ctrl ? text.PrevWordStart(caret) : text.PrevPosition(caret);
        break;
      case VK_RIGHT:
        if (!shift && !ctrl && text.HasSelection()) target = text.SelEnd();
        else target = ctrl ? text.NextWordStart(caret) : text.NextPosition(caret);
        break;
      case VK_UP:
      case VK_DOWN:
      case VK_PRIOR:
      case VK_NEXT: {
        if (!Multi()) {
          if (vk == VK_UP) target = text.PrevPosition(caret);
          else if (vk == VK_DOWN) target = text.NextPosition(caret);
          else return 0;
          break;
        }
        const int row = text.RowOf(caret);
        if (goalX < 0) goalX = AlignOffset(row) + text.XOf(caret);
        const int step = (vk == VK_UP || vk == VK_DOWN) ? 1 : std::max(1, VisibleRows() - 1);
        const int want = std::max(0, row + ((vk == VK_UP || vk == VK_PRIOR) ? -step : step));
        const int toRow = std::max(0, std::min(want, text.RowCountUpTo(want + 1) - 1));
        if (vk == VK_PRIOR || vk == VK_NEXT) ScrollTo(firstRow + (toRow - row), xOffset);
        target = text.PositionAt(toRow, goalX - AlignOffset(toRow));
        vertical = true;
        break;
      }
      case VK_HOME:
        target = ctrl || text.RowCountUpTo(1) == 0 ? 0 : text.Row(text.RowOf(caret)).start;
        break;
      case VK_END: {
        if (ctrl || text.RowCountUpTo(1) == 0) {
          target = text.Length();
          break;
        }
        const int row = text.RowOf(caret);
        const TEditText::TRow r = text.Row(row);
        target = r.end;
        // On a wrapped row the end is the next row's start: stay before the wrap.
        if (r.next == r.end && text.RowCountUpTo(row + 2) > row + 1 && target > r.start) target = r.end - 1;
        break;
      }
      case VK_DELETE:
        if (shift) {
          SendMessage(hwnd, WM_CUT, 0, 0);
        } else if (ReadOnly()) {
          MessageBeep(0);
        } else if (text.DeleteForward(ctrl)) {
          TextChanged();
        }
        return 0;
      case VK_INSERT:
        if (shift) SendMessage(hwnd, WM_PASTE, 0, 0);
        else if (ctrl) SendMessage(hwnd, WM_COPY, 0, 0);
        return 0;
      default:
        return 0;
    }
    if (!vertical) goalX = -1;
    text.MoveCaret(target, shift);
    Changed();
    return 0;
  }

  LRESULT Char(uint32_t ch) {
    switch (ch) {
      case 1:  // Ctrl+A
        text.SelectAll();
        Changed();
        return 0;
      case 3: SendMessage(hwnd, WM_COPY, 0, 0); return 0;
      case 22: SendMessage(hwnd, WM_PASTE, 0, 0); return 0;
      case 24: SendMessage(hwnd, WM_CUT, 0, 0); return 0;
      case 26: SendMessage(hwnd, WM_UNDO, 0, 0); return 0;
      case 8:
      case 127:
        if (ReadOnly()) {
          MessageBeep(0);
        } else if (text.DeleteBackward(ch == 127 || CtrlDown())) {
          goalX = -1;
          TextChanged();
        }
        return 0;
      case 10:
      case 13:
        if (Multi() && !ReadOnly()) Insert(U"\r\n", true, false);
        // A single-line field has nothing to do with Enter: it beeps.
        if (!Multi() && ch == 13) MessageBeep(0);
        return 0;
      case 9:
        if (Multi() && !ReadOnly()) Insert(U"\t", true, true);
        return 0;
    }
    if (ch < 32 || ch == 127) return 0;
    if (ReadOnly() || ((St() & ES_NUMBER) && (ch < U'0' || ch > U'9'))) {
      MessageBeep(0);
      return 0;
    }
    goalX = -1;
    if (!Insert(std::u32string(1, char32_t(ch)), true, true)) MessageBeep(0);
    return 0;
  }

  void MouseDown(int x, int y, bool extend) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    text.MoveCaret(CharAt(x, y), extend);
    goalX = -1;
    dragging = true;
    SetCapture(hwnd);
    Changed();
  }
};

int EditArg(WPARAM w) { return int(intptr_t(w)); }

void EditState::FocusChanged() {
  if (focused) {
    caretMade = CreateCaret(hwnd, nullptr, 1, lineHeight) != FALSE;
    UpdateCaret();
    ShowCaret(hwnd);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    Notify(hwnd, EN_SETFOCUS);
    return;
  }
  if (caretMade) DestroyCaret();
  caretMade = false;
  if (dragging) {
    dragging = false;
    if (GetCapture() == hwnd) ReleaseCapture();
  }
  RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  Notify(hwnd, EN_KILLFOCUS);
}

LRESULT EditState::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  EditState* e = this;
  TEditText& t = e->text;

  switch (msg) {
    case WM_SIZE:
      e->hasFormatRect = false;
      e->Relayout();
      e->firstRow = std::max(0, std::min(e->firstRow, t.RowCountUpTo(e->firstRow + 1) - 1));
      e->Changed();
      return 0;
    case WM_STYLECHANGED:
      e->Relayout();
      e->Changed();
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: e->Paint(); return 0;
    case WM_NCPAINT: {
      const LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      PaintThemedClientEdge(hwnd, !IsWindowEnabled(hwnd) ? UxTheme::ETS_DISABLED
                                  : e->focused          ? UxTheme::ETS_FOCUSED
                                  : e->ReadOnly()       ? UxTheme::ETS_READONLY
                                                        : UxTheme::ETS_NORMAL);
      return r;
    }

    // ---- Text ----------------------------------------------------------------------------
    case WM_SETTEXT: {
      const bool changed = t.SetText(std::string_view(lParam ? reinterpret_cast<const char*>(lParam) : ""));
      e->firstRow = 0;
      e->xOffset = 0;
      e->goalX = -1;
      if (changed) e->TextChanged();
      else e->Changed();
      return TRUE;
    }
    // Straight from the code points: a long text is not built again for its length or copy.
    case WM_GETTEXT: return EditUtf32ToUtf8Buffer(t.Text(), reinterpret_cast<char*>(lParam), int(wParam));
    case WM_GETTEXTLENGTH: return LRESULT(t.TextUtf8Length());

    // ---- Focus and input -------------------------------------------------------------------
    case WM_KEYDOWN: return e->KeyDown(UINT(wParam));
    case WM_CHAR: return e->Char(uint32_t(wParam));
    case WM_LBUTTONDOWN:
      e->MouseDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), (wParam & MK_SHIFT) != 0);
      return 0;
    case WM_LBUTTONDBLCLK: {
      int s = 0, en = 0;
      t.WordAt(e->CharAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), s, en);
      t.SetSelection(s, en);
      e->Changed();
      return 0;
    }
    case WM_MOUSEMOVE:
      if (e->dragging && GetCapture() == hwnd) {
        t.MoveCaret(e->CharAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), true);
        e->Changed();
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (e->dragging) {
        e->dragging = false;
        if (msg == WM_LBUTTONUP && GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_MOUSEWHEEL:
      if (!e->Multi()) return DefWindowProc(hwnd, msg, wParam, lParam);
      e->ScrollTo(e->firstRow - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3, e->xOffset);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      const bool vert = msg == WM_VSCROLL;
      const int code = LOWORD(wParam);
      const int line = vert ? 1 : e->aveCharWidth;
      const int page = vert ? std::max(1, e->VisibleRows() - 1) : std::max(1, e->TextWidth() - e->aveCharWidth);
      int pos = vert ? e->firstRow : e->xOffset;
      // Only the bottom needs the whole text laid out; other moves stop at the last row anyway.
      const int maxPos = !vert ? std::max(0, t.MaxRowWidth() - e->TextWidth())
                         : code == SB_BOTTOM ? t.RowCount() - 1
                                             : std::numeric_limits<int>::max() / 2;
      switch (code) {
        case SB_LINEUP: pos -= line; break;
        case SB_LINEDOWN: pos += line; break;
        case SB_PAGEUP: pos -= page; break;
        case SB_PAGEDOWN: pos += page; break;
        case SB_TOP: pos = 0; break;
        case SB_BOTTOM: pos = maxPos; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: pos = HIWORD(wParam); break;
        default: return 0;
      }
      pos = std::clamp(pos, 0, std::max(0, maxPos));
      if (vert) e->ScrollTo(pos, e->xOffset);
      else e->ScrollTo(e->firstRow, pos);
      return 0;
    }

    // ---- Clipboard and undo ------------------------------------------------------------------
    case WM_COPY: e->Copy(); return 0;
    case WM_CUT:
      if (e->ReadOnly()) {
        e->Copy();
        return 0;
      }
      if (e->Password() || !t.HasSelection()) return 0;
      e->Copy();
      if (t.DeleteForward(false)) e->TextChanged();
      return 0;
    case WM_PASTE: {
      if (e->ReadOnly()) return 0;
      std::string clip;
      if (OpenClipboard(hwnd)) {
        clip = GetClipboardText();
        CloseClipboard();
      }
      if (!clip.empty()) e->Insert(EditUtf8ToUtf32(clip), true, false);
      return 0;
    }
    case WM_CLEAR:
      if (e->ReadOnly() || !t.HasSelection()) return 0;
      if (t.DeleteForward(false)) e->TextChanged();
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      if (e->ReadOnly() || !t.CanUndo()) return FALSE;
      t.Undo();
      e->TextChanged();
      return TRUE;
    case EM_CANUNDO: return t.CanUndo() ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER: t.EmptyUndo(); return 0;

    // ---- Selection ---------------------------------------------------------------------------
    case EM_GETSEL: {
      const int s = t.SelStart(), en = t.SelEnd();
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = DWORD(s);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = DWORD(en);
      return MAKELONG(std::min(s, 0xFFFF), std::min(en, 0xFFFF));
    }
    case EM_SETSEL: {
      int s = EditArg(wParam), en = int(lParam);
      if (s == -1) {
        t.MoveCaret(t.Caret(), false);
      } else {
        if (s < 0) s = 0;
        if (en < 0 || en > t.Length()) en = t.Length();
        t.SetSelection(s, en);
      }
      e->goalX = -1;
      e->Changed();
      return 0;
    }
    case EM_REPLACESEL: {
      const char* s = reinterpret_cast<const char*>(lParam);
      e->Insert(EditUtf8ToUtf32(s ? s : ""), wParam != 0, false);
      return 0;
    }

    // ---- Lines and scrolling -------------------------------------------------------------------
    case EM_GETLINECOUNT: return std::max(1, t.RowCount());
    case EM_LINEINDEX: {
      int line = EditArg(wParam);
      if (line == -1) line = t.RowOf(t.Caret());
      if (line < 0 || line >= t.RowCountUpTo(line + 1)) return -1;
      return t.Row(line).start;
    }
    case EM_LINELENGTH: {
      const int pos = EditArg(wParam);
      if (t.RowCountUpTo(1) == 0) return 0;
      const TEditText::TRow& r = t.Row(t.RowOf(pos < 0 ? t.Caret() : std::min(pos, t.Length())));
      return r.end - r.start;
    }
    case EM_LINEFROMCHAR: {
      const int pos = EditArg(wParam);
      return t.RowOf(pos < 0 ? t.SelStart() : std::min(pos, t.Length()));
    }
    case EM_GETLINE: {
      const int line = EditArg(wParam);
      char* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer || line < 0 || line >= t.RowCountUpTo(line + 1)) return 0;
      const int size = *reinterpret_cast<WORD*>(buffer);
      const TEditText::TRow& r = t.Row(line);
      const std::string s =
          EditUtf32ToUtf8(std::u32string_view(t.Text()).substr(size_t(r.start), size_t(r.end - r.start)));
      if (size <= 0) return 0;
      // No terminator, as the classic message; cut on a whole code point.
      std::string tmp(size_t(size) + 1, '\0');
      const int n = CopyText(s, tmp.data(), size + 1);
      std::copy(tmp.begin(), tmp.begin() + n, buffer);
      return n;
    }
    case EM_LINESCROLL:
      if (!e->Multi()) return FALSE;
      e->ScrollTo(e->firstRow + int(lParam), e->Wraps() ? 0 : e->xOffset + EditArg(wParam) * e->aveCharWidth);
      return TRUE;
    case EM_SCROLL: {
      if (!e->Multi()) return FALSE;
      const int before = e->firstRow;
      const int page = std::max(1, e->VisibleRows() - 1);
      switch (EditArg(wParam)) {
        case SB_LINEUP: e->ScrollTo(before - 1, e->xOffset); break;
        case SB_LINEDOWN: e->ScrollTo(before + 1, e->xOffset); break;
        case SB_PAGEUP: e->ScrollTo(before - page, e->xOffset); break;
        case SB_PAGEDOWN: e->ScrollTo(before + page, e->xOffset); break;
        default: return FALSE;
      }
      return MAKELONG(e->firstRow - before, TRUE);
    }
    case EM_SCROLLCARET: e->EnsureCaretVisible(); return TRUE;
    case EM_GETFIRSTVISIBLELINE:
      return e->Multi() ? e->firstRow : t.PositionAt(0, e->xOffset);
    case EM_GETTHUMB: return e->firstRow;

    // ---- Settings ------------------------------------------------------------------------------
    case EM_GETMODIFY: return t.Modified() ? TRUE : FALSE;
    case EM_SETMODIFY: t.SetModified(wParam != 0); return 0;
    case EM_LIMITTEXT: t.SetLimit(int(std::min<WPARAM>(wParam, 0x7FFFFFFE))); return 0;
    case EM_GETLIMITTEXT: return t.Limit();
    case EM_SETREADONLY: {
      const DWORD st = Style(hwnd);
      SetWindowLongPtr(hwnd, GWL_STYLE, LONG_PTR(wParam ? st | ES_READONLY : st & ~ES_READONLY));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
      const DWORD st = Style(hwnd);
      if (wParam) e->passwordChar = char32_t(wParam);
      SetWindowLongPtr(hwnd, GWL_STYLE, LONG_PTR(wParam ? st | ES_PASSWORD : st & ~ES_PASSWORD));
      e->Relayout();
      e->Changed();
      return 0;
    }
    case EM_GETPASSWORDCHAR: return (Style(hwnd) & ES_PASSWORD) ? LRESULT(e->passwordChar) : 0;
    case EM_SETMARGINS: {
      int left = LOWORD(uintptr_t(lParam)), right = HIWORD(uintptr_t(lParam));
      if (wParam == EC_USEFONTINFO) {
        left = right = std::max(1, e->aveCharWidth / 2);
        e->marginLeft = left;
        e->marginRight = right;
      } else {
        if (wParam & EC_LEFTMARGIN) e->marginLeft = left;
        if (wParam & EC_RIGHTMARGIN) e->marginRight = right;
      }
      e->Relayout();
      e->Changed();
      return 0;
    }
    case EM_GETMARGINS: return MAKELONG(e->marginLeft, e->marginRight);
    case EM_SETTABSTOPS: {
      // One spacing for every stop (dialog units); none restores the default of 32.
      const int* stops = reinterpret_cast<const int*>(lParam);
      e->tabUnits = wParam == 0 || !stops ? 32 : std::max(1, stops[0]);
      e->Relayout();
      e->Changed();
      return e->Multi() ? TRUE : FALSE;
    }
    case EM_GETRECT: {
      RECT* r = reinterpret_cast<RECT*>(lParam);
      if (r) *r = RECT{e->TextLeft(), e->TextTop(), std::max(e->TextLeft(), e->TextRight()), e->TextBottom()};
      return 0;
    }
    case EM_SETRECT:
    case EM_SETRECTNP: {
      // Multi-line edits only; no rectangle restores the default.
      if (!e->Multi()) return 0;
      const RECT* r = reinterpret_cast<const RECT*>(lParam);
      e->hasFormatRect = r != nullptr;
      if (r) e->formatRect = RECT{r->left, r->top, std::max(r->left, r->right), std::max(r->top, r->bottom)};
      e->Relayout();
      if (msg == EM_SETRECT) e->Changed();
      else e->UpdateCaret();
      return 0;
    }
    case EM_POSFROMCHAR: {
      const int pos = EditArg(wParam);
      if (pos < 0 || pos > t.Length()) return -1;
      const POINT p = e->PosOf(pos);
      return MAKELONG(p.x, p.y);
    }
    case EM_CHARFROMPOS: {
      const int pos = e->CharAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return MAKELONG(pos, t.RowOf(pos));
    }
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterEditClass() {
  RegisterControlClass(WC_EDIT, ControlProc<EditState>, CS_DBLCLKS | CS_GLOBALCLASS, IDC_IBEAM);
}

}  // namespace bx_controls
