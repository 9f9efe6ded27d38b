#include "platform/vcl/StdCtrls.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "platform/controls/NativeControls.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ControlsInternal.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Screen.h"

namespace {
// A window ID for list boxes, so that a parent finds the sender of WM_DRAWITEM / WM_MEASUREITEM.
int NextControlId() {
  static int id = 0x4000;
  if (++id > 0x7FFF) id = 0x4001;
  return id;
}

// The code points of a UTF-8 string.
int CodePoints(const String& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

using namespace bx_vcl;

// ---- TCustomLabel -------------------------------------------------------------------------------

void TCustomLabel::PublishProperties(TPublisher<TCustomLabel>& P) {
  P.Property("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize).Default(true);
  P.Property("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment).Default(taLeftJustify);
  P.Property("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout).Default(tlTop);
  P.Property("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap).Default(false);
  P.Property("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent).Default(false);
  P.Property("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar).Default(true);
  P.Property("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl);
}

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle.Include(csOpaque);
  FControlStyle.Include(csReplicatable);
  FWidth = 65;
  FHeight = 17;
}

unsigned TCustomLabel::DrawTextFlags() const {
  static const unsigned align[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  unsigned f = align[FAlignment] | DT_EXPANDTABS;
  if (FWordWrap) f |= DT_WORDBREAK;
  if (!FShowAccelChar) f |= DT_NOPREFIX;
  return f;
}

void TCustomLabel::DoDrawText(TRect& Rect, unsigned Flags) {
  String text = Caption();
  // An empty caption still measures one line.
  if ((Flags & DT_CALCRECT) && (text.empty() || (FShowAccelChar && text == "&"))) text = " ";
  RECT r = Rect;
  Canvas()->RequiredState(TCanvasState{csHandleValid, csFontValid, csBrushValid});
  DrawText(Canvas()->Handle(), text, -1, &r, Flags);
  Rect = r;
}

void TCustomLabel::Paint() {
  TRect r = ClientRect();
  if (!Transparent()) {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->Brush()->SetStyle(bsSolid);
    Canvas()->FillRect(r);
  }
  Canvas()->Brush()->SetStyle(bsClear);
  Canvas()->Font()->Assign(Font());
  if (!Enabled()) Canvas()->Font()->SetColor(clGrayText);
  unsigned flags = DrawTextFlags();
  if (FLayout != tlTop) {
    TRect calc = r;
    DoDrawText(calc, flags | DT_CALCRECT);
    const int h = calc.bottom - calc.top;
    const int offset = FLayout == tlBottom ? (r.bottom - r.top) - h : ((r.bottom - r.top) - h) / 2;
    r.top += offset;
  }
  DoDrawText(r, flags);
}

void TCustomLabel::AdjustBounds() {
  if (!FAutoSize || ComponentState().Contains(csLoading) || !ScreenInitialized()) return;
  HDC dc = GetDC(nullptr);
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, Font()->Handle());
  String text = Caption();
  if (text.empty() || (FShowAccelChar && text == "&")) text = " ";
  RECT r{0, 0, FWordWrap ? std::max(FWidth, 1) : 0x3FFF, 0};
  DrawText(dc, text, -1, &r, DrawTextFlags() | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  const int w = FWordWrap ? FWidth : int(r.right - r.left);
  const int h = int(r.bottom - r.top);
  int x = FLeft;
  if (!FWordWrap && FAlignment == taRightJustify) x = FLeft + FWidth - w;
  else if (!FWordWrap && FAlignment == taCenter) x = FLeft + (FWidth - w) / 2;
  if (x != FLeft || w != FWidth || h != FHeight) SetBounds(x, FTop, w, h);
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TCustomLabel::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  AdjustBounds();
}
void TCustomLabel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}
void TCustomLabel::SetLayout(TTextLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}
void TCustomLabel::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  AdjustBounds();
  Invalidate();
}
void TCustomLabel::SetTransparent(bool Value) {
  if (Value == Transparent()) return;
  if (Value) FControlStyle.Exclude(csOpaque);
  else FControlStyle.Include(csOpaque);
  Invalidate();
}
void TCustomLabel::SetShowAccelChar(bool Value) {
  if (Value == FShowAccelChar) return;
  FShowAccelChar = Value;
  AdjustBounds();
  Invalidate();
}
void TCustomLabel::SetFocusControl(TWinControl* Value) {
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (Value) Value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::CMDialogChar(TMessage& M) {
  const uint16_t key = uint16_t(std::toupper(int(M.WParam & 0x7F)));
  if (FFocusControl && Enabled() && FShowAccelChar && M.WParam < 0x80 && IsAccel(key, Caption()) &&
      FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    M.Result = 1;
  }
}

void TCustomLabel::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case CM_DIALOGCHAR: CMDialogChar(M); return;
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      TGraphicControl::Dispatch(M);
      AdjustBounds();
      return;
    default: break;
  }
  TGraphicControl::Dispatch(M);
}

// ---- TCustomEdit ---------------------------------------------------------------------------------

void TCustomEdit::PublishProperties(TPublisher<TCustomEdit>& P) {
  P.Property("Text", [](const TCustomEdit& e) { return e.GetText(); },
             [](TCustomEdit& e, const String& v) { e.SetText(v); });
  P.Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
  P.Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
  P.Property("PasswordChar", [](const TCustomEdit& e) { return int(e.PasswordChar()); },
             [](TCustomEdit& e, int v) { e.SetPasswordChar(uint32_t(std::max(0, v))); })
      .Default(0);
  P.Property("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(ecNormal);
  P.Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
  P.Property("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(bsSingle);
  P.Property("HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
  P.Property("OEMConvert", &TCustomEdit::OEMConvert, &TCustomEdit::SetOEMConvert).Default(false);
  P.Property("ImeMode", &TCustomEdit::ImeMode, &TCustomEdit::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &TCustomEdit::ImeName, &TCustomEdit::SetImeName);
  P.Property("OnChange", [](const TCustomEdit& e) { return e.OnChange; },
             [](TCustomEdit& e, TNotifyEvent v) { e.OnChange = v; });
}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks};
  FWidth = 121;
  FHeight = 21;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
}

TCustomEdit::~TCustomEdit() = default;

void TCustomEdit::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  CreateSubClass(P, WC_EDIT);
  P.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  if (FReadOnly) P.Style |= ES_READONLY;
  if (!FHideSelection) P.Style |= ES_NOHIDESEL;
  if (FCharCase == ecUpperCase) P.Style |= ES_UPPERCASE;
  else if (FCharCase == ecLowerCase) P.Style |= ES_LOWERCASE;
  if (FPasswordChar) P.Style |= ES_PASSWORD;
  if (FOEMConvert) P.Style |= ES_OEMCONVERT;
  if (FBorderStyle == bsSingle) P.Style |= WS_BORDER;
}

void TCustomEdit::CreateWnd() {
  FCreating = true;
  try {
    TWinControl::CreateWnd();
    // The native edit draws with the control's font, its style (underline, bold) included.
    SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    SendMessage(FHandle, EM_LIMITTEXT, WPARAM(FMaxLength), 0);
    SendMessage(FHandle, EM_SETPASSWORDCHAR, WPARAM(FPasswordChar), 0);
    SendMessage(FHandle, EM_SETMODIFY, FModified ? 1 : 0, 0);
    SendMessage(FHandle, EM_SETSEL, WPARAM(FSavedStart), LPARAM(FSavedStart + FSavedLength));
  } catch (...) {
    FCreating = false;
    throw;
  }
  FCreating = false;
}

void TCustomEdit::DestroyWnd() {
  if (FHandle) {
    FText = GetWindowTextString(FHandle);
    FModified = SendMessage(FHandle, EM_GETMODIFY, 0, 0) != 0;
    FSavedStart = SelStart();
    FSavedLength = SelLength();
  }
  TWinControl::DestroyWnd();
}

String TCustomEdit::GetText() const { return FHandle ? GetWindowTextString(FHandle) : FText; }

void TCustomEdit::SetText(const String& Value) {
  if (Value == GetText()) return;
  FText = Value;
  if (FHandle) {
    // The control tells of the change itself (EN_CHANGE).
    SetWindowText(FHandle, Value.c_str());
    FText = GetWindowTextString(FHandle);
  }
  Perform(CM_TEXTCHANGED);
}

void TCustomEdit::CMTextChanged(TMessage& M) {
  TWinControl::CMTextChanged(M);
  // Without a window no EN_CHANGE comes: the change is told here.
  if (!FHandle) Change();
}

void TCustomEdit::Change() { OnChange(this); }

void TCustomEdit::SetMaxLength(int Value) {
  FMaxLength = std::max(0, Value);
  if (FHandle) SendMessage(FHandle, EM_LIMITTEXT, WPARAM(FMaxLength), 0);
}

void TCustomEdit::SetReadOnly(bool Value) {
  FReadOnly = Value;
  if (FHandle) SendMessage(FHandle, EM_SETREADONLY, Value ? 1 : 0, 0);
}

void TCustomEdit::SetPasswordChar(uint32_t Value) {
  if (Value == FPasswordChar) return;
  FPasswordChar = Value;
  if (FHandle) {
    SendMessage(FHandle, EM_SETPASSWORDCHAR, WPARAM(Value), 0);
    InvalidateRect(FHandle, nullptr, TRUE);
  }
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
  if (Value == FCharCase) return;
  FCharCase = Value;
  String text = GetText();
  if (Value == ecUpperCase) text = AnsiUpperCase(text);
  else if (Value == ecLowerCase) text = AnsiLowerCase(text);
  RecreateWnd();
  SetText(text);
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  RecreateWnd();
}

void TCustomEdit::SetOEMConvert(bool Value) {
  if (Value == FOEMConvert) return;
  FOEMConvert = Value;
  RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool Value) {
  if (Value == FHideSelection) return;
  FHideSelection = Value;
  RecreateWnd();
}

int TCustomEdit::SelStart() {
  if (!FHandle) return FSavedStart;
  DWORD s = 0, e = 0;
  SendMessage(FHandle, EM_GETSEL, WPARAM(&s), LPARAM(&e));
  return int(s);
}

int TCustomEdit::SelLength() {
  if (!FHandle) return FSavedLength;
  DWORD s = 0, e = 0;
  SendMessage(FHandle, EM_GETSEL, WPARAM(&s), LPARAM(&e));
  return int(e) - int(s);
}

void TCustomEdit::SetSelStart(int Value) {
  Value = std::max(0, Value);
  if (!FHandle) {
    FSavedStart = std::min(Value, CodePoints(FText));
    FSavedLength = 0;
    return;
  }
  SendMessage(FHandle, EM_SETSEL, WPARAM(Value), LPARAM(Value));
}

void TCustomEdit::SetSelLength(int Value) {
  const int start = SelStart();
  if (!FHandle) {
    FSavedLength = std::clamp(Value, -start, CodePoints(FText) - start);
    return;
  }
  SendMessage(FHandle, EM_SETSEL, WPARAM(start), LPARAM(std::max(0, start + Value)));
}

String TCustomEdit::SelText() {
  const String text = GetText();
  const int s = SelStart(), n = SelLength();
  // Byte offsets of the code point positions.
  auto offset = [&](int cp) {
    size_t i = 0;
    int c = 0;
    while (i < text.size() && c < cp) {
      ++i;
      while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
      ++c;
    }
    return i;
  };
  const size_t a = offset(std::min(s, s + n)), b = offset(std::max(s, s + n));
  return text.substr(a, b - a);
}

void TCustomEdit::SetSelText(const String& Value) {
  HandleNeeded();
  SendMessage(FHandle, EM_REPLACESEL, 1, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TCustomEdit::SelectAll() {
  if (FHandle) SendMessage(FHandle, EM_SETSEL, 0, -1);
  else {
    FSavedStart = 0;
    FSavedLength = CodePoints(FText);
  }
}

bool TCustomEdit::Modified() { return FHandle ? SendMessage(FHandle, EM_GETMODIFY, 0, 0) != 0 : FModified; }

void TCustomEdit::SetModified(bool Value) {
  FModified = Value;
  if (FHandle) SendMessage(FHandle, EM_SETMODIFY, Value ? 1 : 0, 0);
}

bool TCustomEdit::CanUndo() { return FHandle && SendMessage(FHandle, EM_CANUNDO, 0, 0) != 0; }
void TCustomEdit::Undo() {
  if (FHandle) SendMessage(FHandle, WM_UNDO, 0, 0);
}
void TCustomEdit::CutToClipboard() { Perform(WM_CUT); }
void TCustomEdit::CopyToClipboard() { Perform(WM_COPY); }
void TCustomEdit::PasteFromClipboard() { Perform(WM_PASTE); }

void TCustomEdit::Dispatch(TMessage& M) {
  if (M.Msg == WM_GETDLGCODE) {
    M.Result = NativeDlgCode(*this, WC_EDIT, M);
    // A single-line field leaves Tab, Enter and Esc to the form.
    if (FHandle && !(GetWindowLongPtr(FHandle, GWL_STYLE) & ES_MULTILINE))
      M.Result &= ~LRESULT(DLGC_WANTALLKEYS | DLGC_WANTTAB);
    return;
  }
  if (M.Msg == CM_FONTCHANGED) {
    TWinControl::Dispatch(M);
    if (FHandle) SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
    return;
  }
  if (RouteToNative(*this, WC_EDIT, M)) return;
  switch (M.Msg) {
    case CN_COMMAND:
      if (HIWORD(M.WParam) == EN_CHANGE) {
        // Caption and streaming see the typed text too. A multi-line text, which can be long, is
        // read from the window when asked (GetText) rather than copied at every change: adding a
        // line to a memo costs that line.
        if (FHandle && !(GetWindowLongPtr(FHandle, GWL_STYLE) & ES_MULTILINE)) FText = GetWindowTextString(FHandle);
        if (!FCreating) Change();
      }
      return;
    case CM_ENTER:
      // Tabbing into the field selects its text (a mouse click places the caret instead).
      if (FAutoSelect && !FControlState.Contains(csLButtonDown) && FHandle &&
          !(GetWindowLongPtr(FHandle, GWL_STYLE) & ES_MULTILINE))
        SelectAll();
      break;
    default: break;
  }
  TWinControl::Dispatch(M);
}

// ---- TCustomMemo ---------------------------------------------------------------------------------

namespace {
// The lines of a memo. With a window they are the edit's rows, read and changed through its
// messages, so that adding a line costs that line and not the whole text; without one, a
// string list view of the stored text.
class TMemoStrings : public TStrings {
public:
  explicit TMemoStrings(TCustomMemo* Memo) : FMemo(Memo) {}
  Integer Count() const override {
    if (!FMemo->HandleAllocated()) return Load()->Count();
    // An empty last row (the text ends with a line break, or is empty) is no line.
    Integer n = Integer(Send(EM_GETLINECOUNT, 0, 0));
    if (n > 0 && RowLength(n - 1) == 0) --n;
    return n;
  }
  String Get(Integer Index) const override {
    if (!FMemo->HandleAllocated()) {
      auto lp = Load();
      if (Index < 0 || Index >= lp->Count()) Error("List index out of bounds (%d)", Index);
      return lp->Get(Index);
    }
    if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
    const Integer length = RowLength(Index);
    if (length <= 0) return String();
    // Up to four bytes a character; the first word of the buffer holds its size.
    std::string buffer(size_t(std::max<Integer>(length * 4, 2)), '\0');
    *reinterpret_cast<WORD*>(buffer.data()) = WORD(std::min<size_t>(buffer.size(), 0xFFFF));
    const LRESULT n = Send(EM_GETLINE, WPARAM(Index), LPARAM(buffer.data()));
    buffer.resize(size_t(std::max<LRESULT>(0, n)));
    return buffer;
  }
  void Put(Integer Index, const String& S) override {
    if (!FMemo->HandleAllocated()) {
      auto lp = Load();
      if (Index < 0 || Index >= lp->Count()) Error("List index out of bounds (%d)", Index);
      lp->Put(Index, S);
      Store(*lp);
      return;
    }
    if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
    const Integer start = Integer(Send(EM_LINEINDEX, WPARAM(Index), 0));
    Replace(start, start + RowLength(Index), S);
  }
  void Insert(Integer Index, const String& S) override {
    if (!FMemo->HandleAllocated()) {
      auto lp = Load();
      if (Index < 0 || Index > lp->Count()) Error("List index out of bounds (%d)", Index);
      lp->Insert(Index, S);
      Store(*lp);
      return;
    }
    const Integer n = Count();
    if (Index < 0 || Index > n) Error("List index out of bounds (%d)", Index);
    if (Index < n) {
      const Integer start = Integer(Send(EM_LINEINDEX, WPARAM(Index), 0));
      Replace(start, start, S + "\r\n");
      return;
    }
    // Appending: after the last row, with a line break unless that row is empty.
    const Integer rows = std::max<Integer>(1, Integer(Send(EM_GETLINECOUNT, 0, 0)));
    const Integer lastStart = Integer(Send(EM_LINEINDEX, WPARAM(rows - 1), 0));
    const Integer lastLength = RowLength(rows - 1);
    const Integer end = std::max<Integer>(0, lastStart) + lastLength;
    Replace(end, end, lastLength == 0 ? S : "\r\n" + S);
    // The caret waits at the start of the new last row, which is scrolled into view from its
    // first column: a log of long lines shows each new one from its beginning, not its end.
    const Integer newRows = Integer(Send(EM_GETLINECOUNT, 0, 0));
    const LRESULT newLast = Send(EM_LINEINDEX, WPARAM(std::max<Integer>(0, newRows - 1)), 0);
    if (newLast < 0) return;
    Send(EM_SETSEL, WPARAM(newLast), LPARAM(newLast));
    Send(EM_SCROLLCARET, 0, 0);
  }
  void Delete(Integer Index) override {
    if (!FMemo->HandleAllocated()) {
      auto lp = Load();
      if (Index < 0 || Index >= lp->Count()) Error("List index out of bounds (%d)", Index);
      lp->Delete(Index);
      Store(*lp);
      return;
    }
    if (Index < 0 || Index >= Count()) Error("List index out of bounds (%d)", Index);
    const Integer start = Integer(Send(EM_LINEINDEX, WPARAM(Index), 0));
    Integer end = Integer(Send(EM_LINEINDEX, WPARAM(Index + 1), 0));
    if (end < 0) end = start + RowLength(Index);
    Replace(start, end, String());
  }
  void Clear() override { FMemo->SetText(""); }
  String Text() const override { return FMemo->GetText(); }
  void SetText(const String& Value) override {
    TStringList l;
    l.SetText(Value);
    Store(l);
  }

private:
  LRESULT Send(UINT Msg, WPARAM W, LPARAM L) const { return SendMessage(FMemo->Handle(), Msg, W, L); }
  // Characters of a row (0 for a row that does not exist).
  Integer RowLength(Integer Row) const {
    const LRESULT start = Send(EM_LINEINDEX, WPARAM(Row), 0);
    return start < 0 ? 0 : Integer(Send(EM_LINELENGTH, WPARAM(start), 0));
  }
  void Replace(Integer Start, Integer End, const String& S) {
    Send(EM_SETSEL, WPARAM(Start), LPARAM(End));
    Send(EM_REPLACESEL, 0, LPARAM(S.c_str()));
  }
  std::unique_ptr<TStringList> Load() const {
    auto l = std::make_unique<TStringList>();
    l->SetText(FMemo->GetText());
    return l;
  }
  void Store(const TStringList& l) { FMemo->SetText(l.Count() ? l.Text() : String()); }
  TCustomMemo* FMemo;
};
}  // namespace

void TCustomMemo::PublishProperties(TPublisher<TCustomMemo>& P) {
  P.Property("Lines", [](const TCustomMemo& m) { return m.Lines(); },
             [](TCustomMemo& m, TStrings* v) { m.SetLines(v); });
  P.Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true);
  P.Property("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone);
  P.Property("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true);
  P.Property("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false);
  P.Property("Alignment", &TCustomMemo::Alignment, &TCustomMemo::SetAlignment).Default(taLeftJustify);
}

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
  FWidth = 185;
  FHeight = 89;
  SetAutoSelect(false);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::SetLines(TStrings* Value) {
  if (Value) FLines->Assign(*Value);
  else FLines->Clear();
}

void TCustomMemo::CreateParams(TCreateParams& P) {
  TCustomEdit::CreateParams(P);
  P.Style |= ES_MULTILINE;
  if (FWordWrap) P.Style &= ~DWORD(ES_AUTOHSCROLL);
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) P.Style |= WS_VSCROLL;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) P.Style |= WS_HSCROLL;
  if (FAlignment == taCenter) P.Style |= ES_CENTER;
  else if (FAlignment == taRightJustify) P.Style |= ES_RIGHT;
}

void TCustomMemo::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  RecreateWnd();
}
void TCustomMemo::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  RecreateWnd();
}
void TCustomMemo::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  RecreateWnd();
}

void TCustomMemo::KeyPress(uint32_t& Key) {
  TCustomEdit::KeyPress(Key);
  if (Key == 13 && !FWantReturns && GetKeyState(VK_CONTROL) >= 0) Key = 0;
}

TPoint TCustomMemo::CaretPos() {
  HandleNeeded();
  DWORD s = 0, e = 0;
  SendMessage(FHandle, EM_GETSEL, WPARAM(&s), LPARAM(&e));
  const int line = int(SendMessage(FHandle, EM_LINEFROMCHAR, WPARAM(e), 0));
  const int start = int(SendMessage(FHandle, EM_LINEINDEX, WPARAM(line), 0));
  return TPoint{int(e) - start, line};
}

void TCustomMemo::Dispatch(TMessage& M) {
  if (M.Msg == WM_GETDLGCODE) {
    M.Result = NativeDlgCode(*this, WC_EDIT, M);
    if (FWantTabs) M.Result |= DLGC_WANTTAB;
    else M.Result &= ~LRESULT(DLGC_WANTTAB);
    if (!FWantReturns) M.Result &= ~LRESULT(DLGC_WANTALLKEYS);
    return;
  }
  TCustomEdit::Dispatch(M);
}

// ---- Buttons -------------------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
  FTabStop = true;
}

void TButtonControl::CMDialogChar(TMessage& M) {
  const uint16_t key = uint16_t(std::toupper(int(M.WParam & 0x7F)));
  if (M.WParam < 0x80 && IsAccel(key, Caption()) && CanFocus()) {
    SetFocus();
    ButtonClicked();
    M.Result = 1;
  }
}

void TButtonControl::Dispatch(TMessage& M) {
  if (RouteToNative(*this, WC_BUTTON, M)) return;
  switch (M.Msg) {
    case CN_COMMAND:
      if (HIWORD(M.WParam) == BN_CLICKED && !FClicksDisabled) ButtonClicked();
      return;
    case CM_DIALOGCHAR: CMDialogChar(M); return;
    default: break;
  }
  TWinControl::Dispatch(M);
}

void TButton::PublishProperties(TPublisher<TButton>& P) {
  P.Property("Default", &TButton::Default, &TButton::SetDefault).Default(false);
  P.Property("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
  P.Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(0);
  P.Property("WordWrap", &TButton::WordWrap, &TButton::SetWordWrap).Default(false);
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  FWidth = 75;
  FHeight = 25;
}

void TButton::CreateParams(TCreateParams& P) {
  TButtonControl::CreateParams(P);
  CreateSubClass(P, WC_BUTTON);
  P.Style |= FDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  if (FWordWrap) P.Style |= BS_MULTILINE;
}

void TButton::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  RecreateWnd();
}

void TButton::SetDefault(bool Value) {
  if (Value == FDefault) return;
  FDefault = Value;
  UpdateDefaultLook();
}

void TButton::UpdateDefaultLook() {
  if (!FHandle) return;
  // The focused button is the one Enter clicks; otherwise the default one.
  TCustomForm* form = GetParentForm();
  TWinControl* active = form ? form->ActiveControl() : nullptr;
  const bool isDefault = active && active->InheritsFrom(TButton::StaticClass()) ? active == this : FDefault;
  SetButtonStyle(isDefault);
}

void TButton::SetButtonStyle(bool ADefault) {
  if (ADefault != FActive || !FActive) {
    FActive = ADefault;
    SendMessage(FHandle, BM_SETSTYLE, ADefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

void TButton::Click() {
  if (FModalResult != mrNone)
    if (TCustomForm* form = GetParentForm()) form->SetModalResult(FModalResult);
  TButtonControl::Click();
}

void TButton::CMDialogKey(TMessage& M) {
  const uint16_t key = uint16_t(M.WParam);
  if ((key == VK_RETURN || key == VK_ESCAPE) && GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_CONTROL) >= 0 &&
      CanFocus()) {
    bool mine = false;
    if (key == VK_ESCAPE) {
      mine = FCancel;
    } else {
      TCustomForm* form = GetParentForm();
      TWinControl* active = form ? form->ActiveControl() : nullptr;
      mine = active && active->InheritsFrom(TButton::StaticClass()) ? active == this : FDefault;
    }
    if (mine) {
      Click();
      M.Result = 1;
      return;
    }
  }
  TButtonControl::CMDialogKey(M);
}

void TButton::Dispatch(TMessage& M) {
  if (M.Msg == CM_FOCUSCHANGED) {
    UpdateDefaultLook();
    return;
  }
  TButtonControl::Dispatch(M);
}

TOwnerDrawState OwnerDrawStateOf(unsigned ItemState) {
  TOwnerDrawState state;
  for (int bit = odSelected; bit <= odComboBoxEdit; ++bit)
    if (ItemState & (1u << bit)) state.Include(TOwnerDrawStateItem(bit));
  return state;
}

// ---- TCustomCheckBox -----------------------------------------------------------------------------

void TCustomCheckBox::PublishProperties(TPublisher<TCustomCheckBox>& P) {
  P.Property("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState).Default(cbUnchecked);
  P.Property("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked).Default(false);
  P.Property("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed).Default(false);
  P.Property("Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment).Default(taRightJustify);
}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  FWidth = 97;
  FHeight = 17;
}

void TCustomCheckBox::CreateParams(TCreateParams& P) {
  TButtonControl::CreateParams(P);
  CreateSubClass(P, WC_BUTTON);
  P.Style |= BS_3STATE;
  if (FAlignment == taLeftJustify) P.Style |= BS_LEFTTEXT;
}

void TCustomCheckBox::CreateWnd() {
  TButtonControl::CreateWnd();
  SendMessage(FHandle, BM_SETCHECK, WPARAM(FState), 0);
}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
  if (Value == FState) return;
  FState = Value;
  if (FHandle) SendMessage(FHandle, BM_SETCHECK, WPARAM(FState), 0);
  if (!FClicksDisabled && !ComponentState().Contains(csLoading)) Click();
}

void TCustomCheckBox::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  RecreateWnd();
}

void TCustomCheckBox::Toggle() {
  switch (FState) {
    case cbUnchecked: SetState(cbChecked); break;
    case cbChecked: SetState(FAllowGrayed ? cbGrayed : cbUnchecked); break;
    case cbGrayed: SetState(cbUnchecked); break;
  }
}

void TCustomCheckBox::ButtonClicked() { Toggle(); }

// ---- TRadioButton --------------------------------------------------------------------------------

void TRadioButton::PublishProperties(TPublisher<TRadioButton>& P) {
  P.Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(false);
  P.Property("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment).Default(taRightJustify);
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  FWidth = 113;
  FHeight = 17;
  FTabStop = false;
}

void TRadioButton::CreateParams(TCreateParams& P) {
  TButtonControl::CreateParams(P);
  CreateSubClass(P, WC_BUTTON);
  P.Style |= BS_RADIOBUTTON;
  if (FAlignment == taLeftJustify) P.Style |= BS_LEFTTEXT;
}

void TRadioButton::CreateWnd() {
  TButtonControl::CreateWnd();
  SendMessage(FHandle, BM_SETCHECK, FChecked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  SetTabStop(Value);
  if (FHandle) SendMessage(FHandle, BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
  if (!Value) return;
  // One checked button per parent.
  if (FParent)
    for (int i = 0; i < FParent->ControlCount(); ++i)
      if (auto* other = dynamic_cast<TRadioButton*>(FParent->Controls(i)); other && other != this)
        other->SetChecked(false);
  if (!FClicksDisabled && !ComponentState().Contains(csLoading)) Click();
}

void TRadioButton::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  RecreateWnd();
}

void TRadioButton::ButtonClicked() {
  if (!FChecked) SetChecked(true);
}

// ---- TCustomGroupBox ----------------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks,
                                csReplicatable};
  FWidth = 185;
  FHeight = 105;
}

void TCustomGroupBox::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  CreateSubClass(P, WC_BUTTON);
  P.Style |= BS_GROUPBOX;
}

void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
  // Below the caption and inside the frame.
  const int captionHeight = std::max(8, std::abs(Font()->Height()) + 4);
  Rect.left += 2;
  Rect.top += captionHeight;
  Rect.right -= 2;
  Rect.bottom -= 2;
}

void TCustomGroupBox::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case WM_PAINT:
      if (!M.WParam) {
        // The native frame first, then the graphic children on top.
        DefaultHandler(M);
        if (FControls.empty() || !FHandle) return;
        HDC dc = GetDC(FHandle);
        PaintControls(dc, nullptr);
        ReleaseDC(FHandle, dc);
        return;
      }
      break;
    case WM_ERASEBKGND: DefaultHandler(M); return;
    default: break;
  }
  TWinControl::Dispatch(M);
}

// ---- TCustomListBox ------------------------------------------------------------------------------

// The items of a list box: the native list while the window exists, a kept list before.
class TListBoxStrings : public TStrings {
public:
  explicit TListBoxStrings(TCustomListBox* ListBox) : FListBox(ListBox) {}
  HWND Wnd() const { return FListBox->FHandle; }
  TStringList& Saved() const { return static_cast<TStringList&>(*FListBox->FSaveItems); }
  bool Virtual() const { return FListBox->IsVirtual(); }
  Integer Count() const override {
    if (Virtual()) return Wnd() ? Integer(SendMessage(Wnd(), LB_GETCOUNT, 0, 0)) : FListBox->FSaveCount;
    return Wnd() ? Integer(SendMessage(Wnd(), LB_GETCOUNT, 0, 0)) : Saved().Count();
  }
  void Check(Integer Index, bool Insert = false) const {
    if (Index < 0 || Index > Count() - (Insert ? 0 : 1)) Error("List index out of bounds (%d)", Index);
  }
  String Get(Integer Index) const override {
    Check(Index);
    if (Virtual()) return FListBox->DoGetData(Index);
    if (!Wnd()) return Saved().Get(Index);
    const LRESULT n = SendMessage(Wnd(), LB_GETTEXTLEN, WPARAM(Index), 0);
    if (n <= 0) return String();
    String s(size_t(n) + 4, '\0');
    const LRESULT got = SendMessage(Wnd(), LB_GETTEXT, WPARAM(Index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(size_t(std::clamp<LRESULT>(got, 0, n)));
    return s;
  }
  TObject* GetObject(Integer Index) const override {
    Check(Index);
    if (Virtual()) return FListBox->DoGetDataObject(Index);
    if (!Wnd()) return Saved().GetObject(Index);
    return reinterpret_cast<TObject*>(SendMessage(Wnd(), LB_GETITEMDATA, WPARAM(Index), 0));
  }
  void PutObject(Integer Index, TObject* AObject) override {
    Check(Index);
    if (Virtual()) return;
    if (!Wnd()) Saved().PutObject(Index, AObject);
    else SendMessage(Wnd(), LB_SETITEMDATA, WPARAM(Index), reinterpret_cast<LPARAM>(AObject));
  }
  void Put(Integer Index, const String& S) override {
    Check(Index);
    if (Virtual()) return;
    // Keeps the object and the selection of the item.
    TObject* obj = GetObject(Index);
    const bool selected = FListBox->Selected(Index);
    Delete(Index);
    InsertObject(Index, S, obj);
    if (selected && !FListBox->Sorted()) FListBox->SetSelected(Index, true);
  }
  Integer AddObject(const String& S, TObject* AObject) override {
    if (Virtual()) return -1;  // a virtual list only has a count
    if (!Wnd()) return Saved().AddObject(S, AObject);
    const LRESULT i = SendMessage(Wnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(S.c_str()));
    if (i < 0) throw EOutOfMemory("Not enough storage for the list box");
    SendMessage(Wnd(), LB_SETITEMDATA, WPARAM(i), reinterpret_cast<LPARAM>(AObject));
    return Integer(i);
  }
  Integer Add(const String& S) override { return AddObject(S, nullptr); }
  void InsertObject(Integer Index, const String& S, TObject* AObject) override {
    if (Virtual()) return;
    Check(Index, true);
    if (FListBox->Sorted()) {
      AddObject(S, AObject);  // a sorted list finds the place itself
      return;
    }
    if (!Wnd()) {
      Saved().InsertObject(Index, S, AObject);
      return;
    }
    const LRESULT i = SendMessage(Wnd(), LB_INSERTSTRING, WPARAM(Index), reinterpret_cast<LPARAM>(S.c_str()));
    if (i < 0) throw EOutOfMemory("Not enough storage for the list box");
    SendMessage(Wnd(), LB_SETITEMDATA, WPARAM(i), reinterpret_cast<LPARAM>(AObject));
  }
  void Insert(Integer Index, const String& S) override { InsertObject(Index, S, nullptr); }
  void Delete(Integer Index) override {
    Check(Index);
    if (Virtual()) return;
    if (!Wnd()) Saved().Delete(Index);
    else SendMessage(Wnd(), LB_DELETESTRING, WPARAM(Index), 0);
  }
  void Clear() override {
    if (Virtual()) FListBox->SetCount(0);
    else if (!Wnd()) Saved().Clear();
    else SendMessage(Wnd(), LB_RESETCONTENT, 0, 0);
  }
  Integer IndexOf(const String& S) const override {
    if (Virtual()) return FListBox->DoFindData(S);
    if (!Wnd()) return Saved().IndexOf(S);
    const LRESULT i = SendMessage(Wnd(), LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(S.c_str()));
    return i < 0 ? -1 : Integer(i);
  }

protected:
  void SetUpdateState(bool Updating) override {
    if (!Wnd()) return;
    SendMessage(Wnd(), WM_SETREDRAW, Updating ? 0 : 1, 0);
    if (!Updating) InvalidateRect(Wnd(), nullptr, TRUE);
  }

private:
  TCustomListBox* FListBox;
};

void TCustomListBox::PublishProperties(TPublisher<TCustomListBox>& P) {
  P.Property("Items", [](const TCustomListBox& l) { return l.Items(); },
             [](TCustomListBox& l, TStrings* v) { l.SetItems(v); });
  P.Property("MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect).Default(false);
  P.Property("ExtendedSelect", &TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect).Default(true);
  P.Property("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted).Default(false);
  P.Property("Style", &TCustomListBox::Style, &TCustomListBox::SetStyle).Default(lbStandard);
  P.Property("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight).Default(16);
  P.Property("BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle).Default(bsSingle);
  P.Property("AutoComplete", &TCustomListBox::AutoComplete, &TCustomListBox::SetAutoComplete).Default(true);
  P.Property("AutoCompleteDelay", &TCustomListBox::AutoCompleteDelay, &TCustomListBox::SetAutoCompleteDelay)
      .Default(500);
  P.Property("Columns", &TCustomListBox::Columns, &TCustomListBox::SetColumns).Default(0);
  P.Property("ScrollWidth", &TCustomListBox::ScrollWidth, &TCustomListBox::SetScrollWidth).Default(0);
  P.Property("TabWidth", &TCustomListBox::TabWidth, &TCustomListBox::SetTabWidth).Default(0);
  P.Property("Count", &TCustomListBox::Count, &TCustomListBox::SetCount)
      .StoredFunction([](const TObject* o) { return static_cast<const TCustomListBox*>(o)->IsVirtual(); });
  P.Property("OnData", [](const TCustomListBox& l) { return l.OnData; },
             [](TCustomListBox& l, TLBGetDataEvent v) { l.OnData = v; });
  P.Property("OnDataObject", [](const TCustomListBox& l) { return l.OnDataObject; },
             [](TCustomListBox& l, TLBGetDataObjectEvent v) { l.OnDataObject = v; });
  P.Property("OnDataFind", [](const TCustomListBox& l) { return l.OnDataFind; },
             [](TCustomListBox& l, TLBFindDataEvent v) { l.OnDataFind = v; });
  P.Property("OnDrawItem", [](const TCustomListBox& l) { return l.OnDrawItem; },
             [](TCustomListBox& l, TDrawItemEvent v) { l.OnDrawItem = v; });
  P.Property("OnMeasureItem", [](const TCustomListBox& l) { return l.OnMeasureItem; },
             [](TCustomListBox& l, TMeasureItemEvent v) { l.OnMeasureItem = v; });
}

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), FItems(std::make_unique<TListBoxStrings>(this)),
      FSaveItems(std::make_unique<TStringList>()), FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
  FControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
  FWidth = 121;
  FHeight = 97;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
}

TCustomListBox::~TCustomListBox() { FCanvas->FreeHandle(); }

void TCustomListBox::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  CreateSubClass(P, WC_LISTBOX);
  P.Style |= LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
  if (FSorted) P.Style |= LBS_SORT;
  if (FMultiSelect) P.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  if (FStyle == lbOwnerDrawFixed) P.Style |= LBS_OWNERDRAWFIXED;
  else if (FStyle == lbOwnerDrawVariable) P.Style |= LBS_OWNERDRAWVARIABLE;
  if (IsVirtual()) {
    // Only a count: the class library draws the items (its own drawing or OnDrawItem).
    P.Style = (P.Style & ~DWORD(LBS_HASSTRINGS | LBS_SORT)) | LBS_NODATA | LBS_OWNERDRAWFIXED;
  }
  if (FBorderStyle == bsSingle) P.Style |= WS_BORDER;
  if (FColumns > 0) P.Style |= LBS_MULTICOLUMN | WS_HSCROLL;
  if (FScrollWidth > 0) P.Style |= WS_HSCROLL;
  if (FTabWidth > 0) P.Style |= LBS_USETABSTOPS;
}

void TCustomListBox::CreateWnd() {
  TWinControl::CreateWnd();
  SetWindowLongPtr(FHandle, GWLP_ID, NextControlId());
  SetColumnWidth();
  if (FScrollWidth > 0) SendMessage(FHandle, LB_SETHORIZONTALEXTENT, WPARAM(FScrollWidth), 0);
  if (FTabWidth > 0) {
    INT Stop = FTabWidth;
    SendMessage(FHandle, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&Stop));
  }
  if (FStyle == lbOwnerDrawFixed || FStyle == lbVirtualOwnerDraw)
    SendMessage(FHandle, LB_SETITEMHEIGHT, 0, LPARAM(FItemHeight));
  if (IsVirtual()) SendMessage(FHandle, LB_SETCOUNT, WPARAM(FSaveCount), 0);
  // Hand the kept items over to the window.
  std::unique_ptr<TStrings> kept = std::move(FSaveItems);
  FSaveItems = std::make_unique<TStringList>();
  for (Integer i = 0; i < kept->Count() && !IsVirtual(); ++i) {
    const LRESULT at = SendMessage(FHandle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kept->Get(i).c_str()));
    if (at >= 0) SendMessage(FHandle, LB_SETITEMDATA, WPARAM(at), reinterpret_cast<LPARAM>(kept->GetObject(i)));
  }
  if (FMultiSelect) {
    for (int i : FSaveSelection) SendMessage(FHandle, LB_SETSEL, TRUE, LPARAM(i));
    if (FSaveItemIndex >= 0) SendMessage(FHandle, LB_SETCARETINDEX, WPARAM(FSaveItemIndex), 0);
  } else if (FSaveItemIndex >= 0) {
    SendMessage(FHandle, LB_SETCURSEL, WPARAM(FSaveItemIndex), 0);
  }
  SendMessage(FHandle, LB_SETTOPINDEX, WPARAM(FSaveTopIndex), 0);
  FSaveSelection.clear();
}

void TCustomListBox::DestroyWnd() {
  if (FHandle) {
    auto kept = std::make_unique<TStringList>();
    kept->SetSorted(false);
    const int n = int(SendMessage(FHandle, LB_GETCOUNT, 0, 0));
    FSaveSelection.clear();
    FSaveItemIndex = ItemIndex();
    FSaveTopIndex = TopIndex();
    // The window's own kind counts (the style may just have changed).
    const bool virtualWnd = GetWindowLongPtr(FHandle, GWL_STYLE) & LBS_NODATA;
    if (virtualWnd || IsVirtual()) FSaveCount = n;
    for (int i = 0; i < n; ++i) {
      if (virtualWnd || IsVirtual()) {
        if (FMultiSelect && SendMessage(FHandle, LB_GETSEL, WPARAM(i), 0) > 0) FSaveSelection.push_back(i);
        continue;
      }
      kept->AddObject(FItems->Get(i), FItems->GetObject(i));
      if (FMultiSelect && SendMessage(FHandle, LB_GETSEL, WPARAM(i), 0) > 0) FSaveSelection.push_back(i);
    }
    kept->SetSorted(FSorted);
    kept->SetDuplicates(dupAccept);
    FSaveItems = std::move(kept);
  }
  FCanvas->FreeHandle();
  TWinControl::DestroyWnd();
}

void TCustomListBox::SetItems(TStrings* Value) {
  if (Value) FItems->Assign(*Value);
  else FItems->Clear();
}

int TCustomListBox::Count() const { return FItems->Count(); }

void TCustomListBox::SetCount(int Value) {
  Value = std::max(0, Value);
  if (!IsVirtual()) {
    // Only a virtual list has a count of its own (a stream may set it before the style).
    FSaveCount = Value;
    return;
  }
  FSaveCount = Value;
  if (FHandle) SendMessage(FHandle, LB_SETCOUNT, WPARAM(Value), 0);
  else if (FSaveItemIndex >= Value) FSaveItemIndex = -1;
}

String TCustomListBox::DoGetData(int Index) {
  String data;
  OnData(this, Index, data);
  return data;
}

TObject* TCustomListBox::DoGetDataObject(int Index) {
  TObject* object = nullptr;
  OnDataObject(this, Index, object);
  return object;
}

int TCustomListBox::DoFindData(const String& Data) {
  if (OnDataFind) return OnDataFind(this, Data);
  // Without a handler: the first item whose text starts with Data (ignoring case).
  const String want = AnsiUpperCase(Data);
  const int n = Count();
  for (int i = 0; i < n; ++i)
    if (AnsiUpperCase(DoGetData(i)).compare(0, want.size(), want) == 0) return i;
  return -1;
}

void TCustomListBox::KeyPress(uint32_t& Key) {
  TWinControl::KeyPress(Key);
  if (!FAutoComplete || Key == 0) return;
  if (Key == 27 || Key == '\r' || Key == '\t') return;
  const DWORD now = GetTickCount();
  if (now - FLastTime >= DWORD(FAutoCompleteDelay)) FFilter.clear();
  FLastTime = now;
  if (Key == 8) {
    // Backspace takes back the last code point.
    while (!FFilter.empty() && (static_cast<unsigned char>(FFilter.back()) & 0xC0) == 0x80) FFilter.pop_back();
    if (!FFilter.empty()) FFilter.pop_back();
  } else if (Key >= 32) {
    FFilter += Utf8Encode(Key);
  } else {
    return;
  }
  Key = 0;  // the native list does not search as well
  if (FFilter.empty()) return;
  int index = -1;
  if (IsVirtual()) {
    index = DoFindData(FFilter);
  } else if (FHandle) {
    const LRESULT r = SendMessage(FHandle, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(FFilter.c_str()));
    index = r == LB_ERR ? -1 : int(r);
  }
  if (index < 0 || index >= Count()) return;
  if (index == ItemIndex() && (!FMultiSelect || SelCount() == 1)) return;  // already there
  if (FMultiSelect && FHandle) {
    SendMessage(FHandle, LB_SETSEL, FALSE, -1);
    SendMessage(FHandle, LB_SETSEL, TRUE, LPARAM(index));
  }
  SetItemIndex(index);
  OnSelChange(this);
  Click();
}

int TCustomListBox::ItemIndex() {
  if (!FHandle) return FSaveItemIndex;
  if (FMultiSelect) {
    if (SendMessage(FHandle, LB_GETCOUNT, 0, 0) == 0) return -1;
    return int(SendMessage(FHandle, LB_GETCARETINDEX, 0, 0));
  }
  return int(SendMessage(FHandle, LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(int Value) {
  if (Value < -1 || Value >= Count()) Value = -1;
  if (!FHandle) {
    FSaveItemIndex = Value;
    return;
  }
  if (FMultiSelect) {
    if (Value >= 0) {
      SendMessage(FHandle, LB_SETCARETINDEX, WPARAM(Value), 0);
      SendMessage(FHandle, LB_SETSEL, TRUE, LPARAM(Value));
    }
  } else {
    SendMessage(FHandle, LB_SETCURSEL, WPARAM(Value), 0);
  }
}

bool TCustomListBox::Selected(int Index) {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  if (!FHandle)
    return FMultiSelect ? std::find(FSaveSelection.begin(), FSaveSelection.end(), Index) != FSaveSelection.end()
                        : FSaveItemIndex == Index;
  return SendMessage(FHandle, LB_GETSEL, WPARAM(Index), 0) > 0;
}

void TCustomListBox::SetSelected(int Index, bool Value) {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  if (!FHandle) {
    if (FMultiSelect) {
      auto it = std::find(FSaveSelection.begin(), FSaveSelection.end(), Index);
      if (Value && it == FSaveSelection.end()) FSaveSelection.push_back(Index);
      if (!Value && it != FSaveSelection.end()) FSaveSelection.erase(it);
    } else if (Value) {
      FSaveItemIndex = Index;
    } else if (FSaveItemIndex == Index) {
      FSaveItemIndex = -1;
    }
    return;
  }
  if (FMultiSelect) SendMessage(FHandle, LB_SETSEL, Value ? TRUE : FALSE, LPARAM(Index));
  else if (Value) SendMessage(FHandle, LB_SETCURSEL, WPARAM(Index), 0);
  else if (ItemIndex() == Index) SendMessage(FHandle, LB_SETCURSEL, WPARAM(-1), 0);
}

int TCustomListBox::SelCount() {
  if (!FMultiSelect) return -1;
  if (!FHandle) return int(FSaveSelection.size());
  return int(SendMessage(FHandle, LB_GETSELCOUNT, 0, 0));
}

void TCustomListBox::SetMultiSelect(bool Value) {
  if (Value == FMultiSelect) return;
  if (!FHandle) FSaveSelection.clear();
  FMultiSelect = Value;
  RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool Value) {
  if (Value == FExtendedSelect) return;
  FExtendedSelect = Value;
  RecreateWnd();
}

void TCustomListBox::SetSorted(bool Value) {
  if (Value == FSorted) return;
  FSorted = Value;
  if (FHandle) {
    RecreateWnd();  // the new window sorts the items as they come in
  } else {
    auto& kept = static_cast<TStringList&>(*FSaveItems);
    kept.SetDuplicates(dupAccept);
    kept.SetSorted(Value);
  }
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
  if (Value == FStyle) return;
  const bool wasVirtual = IsVirtual();
  FStyle = Value;
  if (wasVirtual != IsVirtual() && !FHandle) {
    // The items of a list become a count (and a count no items).
    if (IsVirtual()) FSaveCount = FSaveItems->Count();
    FSaveItems->Clear();
  }
  RecreateWnd();
}

void TCustomListBox::SetItemHeight(int Value) {
  if (Value <= 0 || Value == FItemHeight) return;
  FItemHeight = Value;
  if (FHandle && (FStyle == lbOwnerDrawFixed || FStyle == lbVirtualOwnerDraw)) RecreateWnd();
}

int TCustomListBox::TopIndex() { return FHandle ? int(SendMessage(FHandle, LB_GETTOPINDEX, 0, 0)) : FSaveTopIndex; }

void TCustomListBox::SetTopIndex(int Value) {
  if (FHandle) SendMessage(FHandle, LB_SETTOPINDEX, WPARAM(std::max(0, Value)), 0);
  else FSaveTopIndex = std::max(0, Value);
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  RecreateWnd();
}

TRect TCustomListBox::ItemRect(int Index) {
  HandleNeeded();
  RECT r{};
  if (SendMessage(FHandle, LB_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&r)) == LB_ERR) return TRect{};
  return r;
}

int TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) {
  HandleNeeded();
  const int n = Count();
  if (n > 0 && Pos.x >= SHRT_MIN && Pos.x <= SHRT_MAX && Pos.y >= SHRT_MIN && Pos.y <= SHRT_MAX) {
    // The window names the item in a 16-bit word; a point on screen lies near the top item, which
    // gives the word's missing high part. The item's rectangle confirms it.
    const LRESULT At = SendMessage(FHandle, LB_ITEMFROMPOINT, 0, MAKELPARAM(WORD(Pos.x), WORD(Pos.y)));
    const int Top = TopIndex();
    const long long i = Top + static_cast<long long>(WORD(LOWORD(uintptr_t(At)) - WORD(Top)));
    if (i < n) {
      const TRect r = ItemRect(int(i));
      if (Pos.y >= r.top && Pos.y < r.bottom && Pos.x >= r.left && Pos.x < r.right) return int(i);
    }
  }
  return Existing ? -1 : n;
}

void TCustomListBox::Clear() { FItems->Clear(); }

void TCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  FCanvas->FillRect(Rect);
  if (Index >= 0 && Index < Count()) FCanvas->TextOut(Rect.left + 2, Rect.top, FItems->Get(Index));
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TCustomListBox::SetColumnWidth() {
  if (!HandleAllocated() || FColumns <= 0) return;
  const int Width = std::max(1, ClientWidth() / FColumns);
  SendMessage(FHandle, LB_SETCOLUMNWIDTH, WPARAM(Width), 0);
}

void TCustomListBox::SetColumns(int Value) {
  Value = std::max(0, Value);
  if (Value == FColumns) return;
  // One column or several is a style of the window.
  const bool StyleChanges = (FColumns == 0) != (Value == 0);
  FColumns = Value;
  if (StyleChanges) RecreateWnd();
  else SetColumnWidth();
}

int TCustomListBox::ScrollWidth() {
  if (HandleAllocated()) return int(SendMessage(FHandle, LB_GETHORIZONTALEXTENT, 0, 0));
  return FScrollWidth;
}

void TCustomListBox::SetScrollWidth(int Value) {
  Value = std::max(0, Value);
  // The window gets its horizontal scroll bar with the first width (columns have one anyway).
  const bool StyleChanges = (FScrollWidth > 0) != (Value > 0) && FColumns == 0;
  FScrollWidth = Value;
  if (StyleChanges)
    RecreateWnd();
  else if (HandleAllocated())
    SendMessage(FHandle, LB_SETHORIZONTALEXTENT, WPARAM(Value), 0);
}

void TCustomListBox::SetTabWidth(int Value) {
  Value = std::max(0, Value);
  if (Value == FTabWidth) return;
  FTabWidth = Value;
  RecreateWnd();
}

void TCustomListBox::Dispatch(TMessage& M) {
  if (RouteToNative(*this, WC_LISTBOX, M)) return;
  switch (M.Msg) {
    case WM_SIZE:
      TWinControl::Dispatch(M);
      SetColumnWidth();
      return;
    case CN_COMMAND:
      switch (HIWORD(M.WParam)) {
        case LBN_SELCHANGE:
          OnSelChange(this);
          Click();
          break;
        // A double click is told by the mouse handling (the control takes double clicks), not a
        // second time by the list's notice.
        case LBN_DBLCLK: break;
        default: break;
      }
      return;
    case CN_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(M.LParam);
      if (!dis || int(dis->itemID) < 0) return;
      const TOwnerDrawState state = OwnerDrawStateOf(dis->itemState);
      {
        bx_vcl::TOwnerDrawCanvas canvas(*FCanvas, *this, dis->hDC, state.Contains(odSelected));
        DrawItem(int(dis->itemID), dis->rcItem, state);
      }
      M.Result = 1;
      return;
    }
    case CN_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(M.LParam);
      if (!mis) return;
      int h = FItemHeight;
      if (FStyle == lbOwnerDrawVariable) MeasureItem(int(mis->itemID), h);
      mis->itemHeight = UINT(std::max(1, h));
      M.Result = 1;
      return;
    }
    default: break;
  }
  TWinControl::Dispatch(M);
}

void RegisterStdCtrls() {
  RegisterClasses({TLabel::StaticClass(), TEdit::StaticClass(), TMemo::StaticClass(), TButton::StaticClass(),
                   TCheckBox::StaticClass(), TRadioButton::StaticClass(), TListBox::StaticClass(), TGroupBox::StaticClass(),
                   TScrollBar::StaticClass(), TBevel::StaticClass(), TSplitter::StaticClass(),
                   TComboBox::StaticClass()});
}

namespace {
// Form resources name the standard controls: register them with the program.
const bool kStdCtrlsRegistered = (RegisterStdCtrls(), true);
}  // namespace
