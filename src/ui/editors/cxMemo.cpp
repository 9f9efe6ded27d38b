// The memo: its settings and view, the inner native memo that hands keys, clipboard commands and
// text changes to the editor, and the editor whose edit value follows the text lazily.

#include "ui/editors/cxMemo.h"

#include "platform/controls/NativeControls.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/SysColors.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"

// ---- Settings ------------------------------------------------------------------------------------------------

TcxCustomMemoProperties::TcxCustomMemoProperties(TPersistent* AOwner) : TcxCustomTextEditProperties(AOwner) {
  GetAlignment()->SetVert(taTopJustify);
  FAutoSelect = false;
}

void TcxCustomMemoProperties::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  Changed();
}

void TcxCustomMemoProperties::SetVisibleLineCount(int Value) {
  if (Value < 0) Value = 0;
  if (Value == FVisibleLineCount) return;
  FVisibleLineCount = Value;
  Changed();
}

void TcxCustomMemoProperties::SetWantReturns(bool Value) {
  if (Value == FWantReturns) return;
  FWantReturns = Value;
  Changed();
}

void TcxCustomMemoProperties::SetWantTabs(bool Value) {
  if (Value == FWantTabs) return;
  FWantTabs = Value;
  Changed();
}

void TcxCustomMemoProperties::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  Changed();
}

void TcxCustomMemoProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomMemoProperties*>(Source);
  if (!S) {
    TcxCustomTextEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomTextEditProperties::Assign(Source);
    SetScrollBars(S->FScrollBars);
    SetWantReturns(S->FWantReturns);
    SetWantTabs(S->FWantTabs);
    SetWordWrap(S->FWordWrap);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// A BLOB field's text is not compared for changes.
bool TcxCustomMemoProperties::CanCompareEditValue() {
  return !(FDefaultValuesProvider && FDefaultValuesProvider->GetDefaultFieldFlag());
}

TClass TcxCustomMemoProperties::GetContainerClass() { return TcxMemo::StaticClass(); }

TcxCustomEditViewDataClass TcxCustomMemoProperties::GetViewDataClass() {
  return cxEditViewDataClass<TcxCustomMemoViewData>();
}

TClass TcxCustomMemoProperties::GetViewInfoClass() { return TcxCustomMemoViewInfo::StaticClass(); }

void TcxCustomMemoProperties::GetValueDisplayText(const Variant& AEditValue, String& AText) {
  TcxCustomTextEditProperties::GetValueDisplayText(AEditValue, AText);
  AText = cxMemoCellText(AText, false);
}

void TcxMemoProperties::PublishProperties(TPublisher<TcxMemoProperties>& P) {
  using T = TcxMemoProperties;
  P.Property("Alignment", &T::Alignment, &T::SetHorzAlignment).Stored(&T::StoresAlignment);
  P.Property("AssignedValues", &T::AssignedValues, [](T& O, TcxTextEditPropertiesValues* V) { O.SetAssignedValues(V); });
  P.Property("AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(false);
  P.Property("CharCase", &T::CharCase, &T::SetCharCase).Default(ecNormal);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("MaxLength", &T::MaxLength, &T::SetMaxLength).Stored(&T::IsMaxLengthStored);
  P.Property("OEMConvert", &T::OEMConvert, &T::SetOEMConvert).Default(false);
  P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Stored(&T::IsReadOnlyStored);
  P.Property("ScrollBars", &T::ScrollBars, &T::SetScrollBars).Default(ssNone);
  P.Property("VisibleLineCount", &T::VisibleLineCount, &T::SetVisibleLineCount).Default(0);
  P.Property("WantReturns", &T::WantReturns, &T::SetWantReturns).Default(true);
  P.Property("WantTabs", &T::WantTabs, &T::SetWantTabs).Default(false);
  P.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(true);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
  P.Field("OnValidate", &T::OnValidate);
}

void cxRegisterMemoProperties() {
  TcxRegisteredClasses* Registry = GetEditPropertiesRegistry();
  if (Registry->GetIndexByClass(TcxMemoProperties::StaticClass()) < 0)
    Registry->Register(TcxMemoProperties::StaticClass(), "Memo|Represents an edit control that allows editing memo data");
}


// ---- View ------------------------------------------------------------------------------------------------------

int TcxCustomMemoViewData::GetTextFlags() {
  TcxCustomMemoProperties* P = MemoProperties();
  int Flags = cxtlKeepLeftInside | cxtlExpandTabs | cxtlWholeRowsOnly;
  if (HorzAlignment == taRightJustify)
    Flags |= cxtlRight;
  else if (HorzAlignment == taCenter)
    Flags |= cxtlHCenter;
  if (P->BreaksWords()) Flags |= cxtlWordBreak | cxtlCharBreak;
  return Flags;
}

void TcxCustomMemoViewData::GetTextMargins(TRect& R) { R = GetDefaultTextMargins(IsInplace); }

int TcxCustomMemoViewData::GetMaxLineCount() {
  const int Count = MemoProperties()->VisibleLineCount();
  return Count > 0 ? Count : TcxCustomTextEditViewData::GetMaxLineCount();
}

void TcxCustomMemoViewData::GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                                           const TcxEditSizeProperties& AEditSizeProperties) {
  TcxEditSizeProperties Size = AEditSizeProperties;
  const int Lines = MemoProperties()->VisibleLineCount();
  if (Lines > 0) Size.MaxLineCount = Lines;
  TcxCustomTextEditViewData::GetContentSize(ACanvas, AEditValue, ASize, Size);
  if (Lines > 0) {
    // The height of the line count, whatever the text: one line measured, the others added.
    TSize One{};
    Size.MaxLineCount = 1;
    TcxCustomTextEditViewData::GetContentSize(ACanvas, Variant(String()), One, Size);
    ASize.cy = One.cy + (Lines - 1) * ACanvas.TextHeight("Zg");
  }
  if (Edit && MemoProperties()->HasHorizontalBar()) ASize.cy += GetSystemMetrics(SM_CYHSCROLL);
}

void TcxCustomMemoViewData::EditValueToDisplayText(const Variant& AEditValue, String& AText) {
  TcxCustomTextEditViewData::EditValueToDisplayText(AEditValue, AText);
  // A cell shows the first line.
  if (IsInplace) AText = cxMemoCellText(AText, false);
}

// ---- Inner memo helper -----------------------------------------------------------------------------------------

TcxCustomInnerMemoHelper::TcxCustomInnerMemoHelper(TcxCustomInnerMemo* AMemo)
    : TcxInterfacedPersistent(nullptr), FMemo(AMemo) {}

TWinControl* TcxCustomInnerMemoHelper::GetControl() { return FMemo; }
TcxContainer* TcxCustomInnerMemoHelper::GetControlContainer() { return FMemo->Container(); }

LRESULT TcxCustomInnerMemoHelper::CallNativeWindowProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  return FMemo->CallNative(AMsg, AWParam, ALParam);
}

Variant TcxCustomInnerMemoHelper::GetEditValue() { return Variant(FMemo->Text()); }

// The text goes in as one; the change events it causes fire once the lock is released.
void TcxCustomInnerMemoHelper::SetEditValue(const Variant& Value) {
  // A text value is read where it is (a long memo is not copied for this).
  const String Converted = Value.VarType() == varString ? String() : VarToStr(Value);
  const String& Text = Value.VarType() == varString ? Value.StringRef() : Converted;
  // The same text again leaves text and caret alone (a text of another length is not read back
  // to be compared).
  if (FMemo->HandleAllocated() ? size_t(GetWindowTextLength(FMemo->Handle())) == Text.size() && Text == FMemo->Text()
                               : Text == FMemo->Text())
    return;
  if (!FMemo->HandleAllocated()) {
    FMemo->SetText(Text);
    return;
  }
  TcxCustomMemo* Memo = FMemo->Container();
  TcxObjectLinkScope Link(FMemo);
  TcxObjectLinkScope MemoLink(Memo);
  if (Memo) Memo->LockChangeEvents(true);
  FMemo->SetSettingText(true);
  auto Release = [&] {
    if (Link.Alive()) FMemo->SetSettingText(false);
    if (Memo && MemoLink.Alive()) Memo->LockChangeEvents(false);
  };
  try {
    if (Memo && Memo->IsInplace() && Memo->ActiveProperties()->WordWrap()) FMemo->Lines()->Clear();
    if (Link.Alive()) SetWindowText(FMemo->Handle(), Text.c_str());
  } catch (...) {
    Release();
    throw;
  }
  Release();
}

TNotifyEvent TcxCustomInnerMemoHelper::GetOnChange() { return FMemo->OnChange; }
void TcxCustomInnerMemoHelper::SetOnChange(const TNotifyEvent& Value) { FMemo->OnChange = Value; }
bool TcxCustomInnerMemoHelper::GetReadOnly() { return FMemo->ReadOnly(); }
void TcxCustomInnerMemoHelper::SetReadOnly(bool Value) { FMemo->SetReadOnly(Value); }
void TcxCustomInnerMemoHelper::FreezeBounds(bool AFreeze) { FMemo->LockBounds(AFreeze); }

void TcxCustomInnerMemoHelper::FocusWithoutAutoSelect() {
  const bool Saved = FMemo->InnerAutoSelect();
  FMemo->SetInnerAutoSelect(false);
  TcxObjectLinkScope Link(FMemo);
  try {
    FMemo->SetFocus();
  } catch (...) {
    if (Link.Alive()) FMemo->SetInnerAutoSelect(Saved);
    throw;
  }
  if (Link.Alive()) FMemo->SetInnerAutoSelect(Saved);
}

void TcxCustomInnerMemoHelper::SetParent(TWinControl* Value) { FMemo->SetParent(Value); }
void TcxCustomInnerMemoHelper::ClearSelection() { FMemo->ClearSelection(); }
void TcxCustomInnerMemoHelper::CopyToClipboard() { FMemo->CopyToClipboard(); }

void TcxCustomInnerMemoHelper::SelectAll() {
  if (FMemo->HandleAllocated()) FMemo->SelectAll();
}

TAlignment TcxCustomInnerMemoHelper::GetAlignment() { return FMemo->Alignment(); }
void TcxCustomInnerMemoHelper::SetAlignment(TAlignment Value) { FMemo->SetAlignment(Value); }
bool TcxCustomInnerMemoHelper::GetAutoSelect() { return FMemo->InnerAutoSelect(); }
void TcxCustomInnerMemoHelper::SetAutoSelect(bool Value) { FMemo->SetInnerAutoSelect(Value); }
TEditCharCase TcxCustomInnerMemoHelper::GetCharCase() { return FMemo->CharCase(); }
void TcxCustomInnerMemoHelper::SetCharCase(TEditCharCase Value) { FMemo->SetCharCase(Value); }
bool TcxCustomInnerMemoHelper::GetHideSelection() { return FMemo->HideSelection(); }
void TcxCustomInnerMemoHelper::SetHideSelection(bool Value) { FMemo->SetHideSelection(Value); }
TImeMode TcxCustomInnerMemoHelper::GetImeMode() { return FMemo->ImeMode(); }
void TcxCustomInnerMemoHelper::SetImeMode(TImeMode Value) { FMemo->SetImeMode(Value); }
TImeName TcxCustomInnerMemoHelper::GetImeName() { return FMemo->ImeName(); }
void TcxCustomInnerMemoHelper::SetImeName(const TImeName& Value) { FMemo->SetImeName(Value); }
bool TcxCustomInnerMemoHelper::GetKeyConsumed() { return FMemo->KeyConsumed(); }
void TcxCustomInnerMemoHelper::SetKeyConsumed(bool Value) { FMemo->SetKeyConsumed(Value); }
int TcxCustomInnerMemoHelper::GetMaxLength() { return FMemo->MaxLength(); }
void TcxCustomInnerMemoHelper::SetMaxLength(int Value) { FMemo->SetMaxLength(Value); }
bool TcxCustomInnerMemoHelper::GetOEMConvert() { return FMemo->OEMConvert(); }
void TcxCustomInnerMemoHelper::SetOEMConvert(bool Value) { FMemo->SetOEMConvert(Value); }
TNotifyEvent TcxCustomInnerMemoHelper::GetOnSelectionSet() { return FMemo->OnSelectionSet; }
void TcxCustomInnerMemoHelper::SetOnSelectionSet(const TNotifyEvent& Value) { FMemo->OnSelectionSet = Value; }

int TcxCustomInnerMemoHelper::GetSelLength() { return FMemo->SelLength(); }
void TcxCustomInnerMemoHelper::SetSelLength(int Value) {
  if (FMemo->HandleAllocated()) FMemo->SetSelLength(Value);
}
int TcxCustomInnerMemoHelper::GetSelStart() { return FMemo->SelStart(); }
void TcxCustomInnerMemoHelper::SetSelStart(int Value) {
  if (FMemo->HandleAllocated()) FMemo->SetSelStart(Value);
}
String TcxCustomInnerMemoHelper::GetSelText() { return FMemo->SelText(); }
void TcxCustomInnerMemoHelper::SetSelText(const String& Value) { FMemo->SetSelText(Value); }

TStrings* TcxCustomInnerMemoHelper::GetLines() { return FMemo->Lines(); }
TScrollStyle TcxCustomInnerMemoHelper::GetScrollBars() { return FMemo->ScrollBars(); }
void TcxCustomInnerMemoHelper::SetScrollBars(TScrollStyle Value) { FMemo->SetScrollBars(Value); }
bool TcxCustomInnerMemoHelper::GetWantReturns() { return FMemo->WantReturns(); }
void TcxCustomInnerMemoHelper::SetWantReturns(bool Value) { FMemo->SetWantReturns(Value); }
bool TcxCustomInnerMemoHelper::GetWantTabs() { return FMemo->WantTabs(); }
void TcxCustomInnerMemoHelper::SetWantTabs(bool Value) { FMemo->SetWantTabs(Value); }
bool TcxCustomInnerMemoHelper::GetWordWrap() { return FMemo->WordWrap(); }
void TcxCustomInnerMemoHelper::SetWordWrap(bool Value) { FMemo->SetWordWrap(Value); }

void TcxCustomInnerMemoHelper::SetCaretPos(int AColumn, int ALine) {
  if (!FMemo->HandleAllocated()) return;
  const LRESULT Start = SendMessage(FMemo->Handle(), EM_LINEINDEX, WPARAM(ALine), 0);
  if (Start < 0) return;
  SendMessage(FMemo->Handle(), EM_SETSEL, WPARAM(Start + AColumn), LPARAM(Start + AColumn));
}

// ---- Inner memo -------------------------------------------------------------------------------------------------

TcxCustomInnerMemo::TcxCustomInnerMemo(TComponent* AOwner) : TMemo(AOwner) {
  FCreating = true;
  if (!ComponentState().Contains(csDesigning)) SetCursor(crIBeam);
  SetParentColor(true);
  SetParentFont(true);
  SetBorderStyle(bsNone);
  FAutoSelect = false;
  FHelper = std::make_unique<TcxCustomInnerMemoHelper>(this);
  FCreating = false;
}

TcxCustomInnerMemo::~TcxCustomInnerMemo() {
  ClearObjectLinks(this);
  OnSelectionSet = TNotifyEvent();
}

TcxCustomMemo* TcxCustomInnerMemo::Container() const { return dynamic_cast<TcxCustomMemo*>(Owner()); }
IcxCustomInnerEdit* TcxCustomInnerMemo::GetHelper() { return FHelper.get(); }

LRESULT TcxCustomInnerMemo::CallNative(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  TMessage M{AMsg, AWParam, ALParam, 0};
  TWinControl::DefaultHandler(M);
  return M.Result;
}

void TcxCustomInnerMemo::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (FCreating || FBoundsLockCount > 0) return;
  TcxCustomMemo* E = Container();
  if (!E) {
    TMemo::SetBounds(ALeft, ATop, AWidth, AHeight);
    return;
  }
  E->LockInnerAlign();
  try {
    TMemo::SetBounds(ALeft, ATop, AWidth, AHeight);
  } catch (...) {
    E->UnlockInnerAlign();
    throw;
  }
  E->UnlockInnerAlign();
}

bool TcxCustomInnerMemo::CanFocus() {
  TcxCustomMemo* E = Container();
  return E ? E->CanFocus() : TMemo::CanFocus();
}

void TcxCustomInnerMemo::KeyDown(uint16_t& Key, TShiftState Shift) {
  FKeyConsumed = false;
  TcxObjectLinkScope Link(this);
  if (TcxCustomMemo* E = Container()) E->KeyDown(Key, Shift);
  if (!Link.Alive()) {
    Key = 0;
    return;
  }
  if (Key == 0) {
    FKeyConsumed = true;
    return;
  }
  TMemo::KeyDown(Key, Shift);
}

void TcxCustomInnerMemo::KeyPress(uint32_t& Key) {
  FKeyConsumed = false;
  if (Key == uint32_t(VK_TAB) && !WantTabs()) Key = 0;
  TcxObjectLinkScope Link(this);
  TcxCustomMemo* E = Container();
  if (Key != 0 && E) E->KeyPress(Key);
  if (!Link.Alive()) {
    Key = 0;
    return;
  }
  if (Key == 0) {
    FKeyConsumed = true;
    return;
  }
  TMemo::KeyPress(Key);
}

void TcxCustomInnerMemo::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_TAB && !WantTabs()) Key = 0;
  FKeyConsumed = false;
  TcxObjectLinkScope Link(this);
  if (Key != 0)
    if (TcxCustomMemo* E = Container()) E->KeyUp(Key, Shift);
  if (!Link.Alive()) {
    Key = 0;
    return;
  }
  if (Key == 0) {
    FKeyConsumed = true;
    return;
  }
  TMemo::KeyUp(Key, Shift);
}

// The state compared is the selection and the edit's modified flag (reset for the key and put
// back afterwards): reading the text per key would cost the text's length.
void TcxCustomInnerMemo::HandleKeyDown(TMessage& Message) {
  TcxCustomMemo* E = Container();
  const bool HadHandle = HandleAllocated();
  const int Start = HadHandle ? SelStart() : 0, Length = HadHandle ? SelLength() : 0;
  const bool WasModified = HadHandle && SendMessage(Handle(), EM_GETMODIFY, 0, 0) != 0;
  if (HadHandle) SendMessage(Handle(), EM_SETMODIFY, FALSE, 0);
  const TShiftState Shift = KeyboardStateToShiftState();
  FKeyConsumed = false;
  FEscapePending = Message.WParam == VK_ESCAPE;
  TcxObjectLinkScope Link(this);
  try {
    TMemo::Dispatch(Message);
  } catch (...) {
    if (Link.Alive()) FEscapePending = false;
    throw;
  }
  if (!Link.Alive()) return;
  FEscapePending = false;
  bool Changed = !HandleAllocated();
  if (!Changed) {
    const bool Modified = SendMessage(Handle(), EM_GETMODIFY, 0, 0) != 0;
    Changed = Modified || SelStart() != Start || SelLength() != Length;
    SendMessage(Handle(), EM_SETMODIFY, WPARAM(Modified || WasModified), 0);
  }
  if (!E) return;
  const uint16_t Key = uint16_t(Message.WParam);
  TcxObjectLinkScope EditLink(E);
  if (!FKeyConsumed && !Changed && Key != 0 && Key != VK_UP && Key != VK_DOWN) {
    uint16_t K = Key;
    E->FireAfterKeyDown(K, Shift);
  }
  if (EditLink.Alive()) E->PostScrollBarsUpdate();
}

// Clipboard commands go to the editor, with the user-action flag set while they run.
void TcxCustomInnerMemo::HandleClipboard(TMessage& Message) {
  TcxCustomMemo* E = Container();
  if (!E || (Message.Msg == WM_CLEAR && E->IsClearingSelection())) {
    TMemo::Dispatch(Message);
    return;
  }
  if (Message.Msg != WM_CUT && ReadOnly()) return;
  TcxObjectLinkScope Link(E);
  const bool Saved = E->IsUserAction();
  E->SetUserAction(true);
  try {
    switch (Message.Msg) {
      case WM_CUT:
        if (ReadOnly())
          E->CopyToClipboard();
        else
          E->CutToClipboard();
        break;
      case WM_PASTE: E->PasteFromClipboard(); break;
      default: E->DeleteSelection(); break;
    }
  } catch (...) {
    if (Link.Alive()) E->SetUserAction(Saved);
    throw;
  }
  if (Link.Alive()) E->SetUserAction(Saved);
}

void TcxCustomInnerMemo::WndProc(TMessage& Message) {
  TcxCustomMemo* E = Container();
  if (E && E->HandleInnerControlMessage(Message)) return;
  if (E && (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && E->DragMode() == dmAutomatic &&
      !E->IsDesigning()) {
    E->BeginDrag(false);
    return;
  }
  const UINT Msg = Message.Msg;
  const bool BarsFollow = E && !E->IsDestroying() &&
                          (Msg == WM_NCPAINT || Msg == WM_CREATE || Msg == WM_WINDOWPOSCHANGING ||
                           Msg == WM_WINDOWPOSCHANGED);
  if (!BarsFollow) {
    TMemo::WndProc(Message);
    return;
  }
  TcxObjectLinkScope Link(this);
  TcxObjectLinkScope EditLink(E);
  // The editor's bars stand where the native ones are: they move before and after this window.
  if (Msg == WM_WINDOWPOSCHANGING) E->UpdateScrollBars();
  if (!Link.Alive()) return;
  TMemo::WndProc(Message);
  if (!Link.Alive() || !EditLink.Alive() || E->IsDestroying()) return;
  switch (Msg) {
    case WM_NCPAINT:
      if (CanUseCustomScrollBars()) PaintScrollBarCorner();
      break;
    case WM_CREATE: E->PostScrollBarsUpdate(); break;
    case WM_WINDOWPOSCHANGED: E->UpdateScrollBars(); break;
    default: break;
  }
}

RECT TcxCustomInnerMemo::ScrollBarCornerRect() {
  RECT Empty{0, 0, 0, 0};
  if (!HandleAllocated()) return Empty;
  // Each bar's rectangle, empty when it is hidden or off the screen.
  auto BarRect = [this](LONG AObjectId) {
    SCROLLBARINFO Info;
    RECT R{0, 0, 0, 0};
    if (!QueryScrollBarInfo(Handle(), AObjectId, Info) ||
        (Info.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN)) != 0)
      return R;
    return Info.rcScrollBar;
  };
  const RECT H = BarRect(OBJID_HSCROLL), V = BarRect(OBJID_VSCROLL);
  if (IsRectEmpty(&H) || IsRectEmpty(&V)) return Empty;
  RECT W;
  GetWindowRect(Handle(), &W);
  // The square spans the vertical bar's width and the horizontal bar's height.
  return RECT{V.left - W.left, H.top - W.top, V.right - W.left, H.bottom - W.top};
}

void TcxCustomInnerMemo::PaintScrollBarCorner() {
  if (ScrollBars() != ssBoth) return;
  const RECT R = ScrollBarCornerRect();
  if (IsRectEmpty(&R)) return;
  HDC DC = GetWindowDC(Handle());
  if (!DC) return;
  FillRect(DC, &R, GetSysColorBrush(COLOR_BTNFACE));
  ReleaseDC(Handle(), DC);
}

void TcxCustomInnerMemo::Dispatch(TMessage& Message) {
  TcxCustomMemo* E = Container();
  switch (Message.Msg) {
    case WM_KEYDOWN: HandleKeyDown(Message); return;
    case WM_GETDLGCODE:
      TMemo::Dispatch(Message);
      if (GetKeyState(VK_CONTROL) >= 0) Message.Result |= DLGC_WANTTAB;
      // Escape reaches the form.
      if (FEscapePending) Message.Result &= ~LRESULT(DLGC_WANTALLKEYS);
      return;
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR: HandleClipboard(Message); return;
    case EM_REPLACESEL: {
      const String Text = cxMemoNormalizeLineBreaks(Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "");
      TMessage Native{Message.Msg, Message.WParam, LPARAM(Text.c_str()), 0};
      TcxObjectLinkScope Link(this);
      TMemo::Dispatch(Native);
      Message.Result = Native.Result;
      if (Link.Alive() && E) E->InnerTextChanged(E->IsUserAction());
      return;
    }
    case WM_SETTEXT: {
      TcxObjectLinkScope Link(this);
      TMemo::Dispatch(Message);
      if (Link.Alive() && E && !FSettingText) E->InnerTextChanged(false);
      return;
    }
    case WM_IME_COMPOSITION:
      if (E && !E->RequestEditing()) return;
      TMemo::Dispatch(Message);
      return;
    case EM_SETSEL: {
      TcxObjectLinkScope Link(this);
      TMemo::Dispatch(Message);
      if (Link.Alive() && OnSelectionSet) OnSelectionSet(this);
      return;
    }
    case WM_SETFONT: {
      TMemo::Dispatch(Message);
      if (E && E->IsInplace() && HandleAllocated())
        CallNative(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
      if (E) E->UpdateScrollBars();
      return;
    }
    case WM_COMMAND:
    case CN_COMMAND:
      TMemo::Dispatch(Message);
      if (E && (HIWORD(Message.WParam) == EN_VSCROLL || HIWORD(Message.WParam) == EN_HSCROLL)) E->UpdateScrollBars();
      return;
    case WM_MOUSEWHEEL:
      if (E) Message.Result = E->Perform(WM_MOUSEWHEEL, Message.WParam, Message.LParam);
      return;
    default: break;
  }
  TMemo::Dispatch(Message);
}

void TcxCustomInnerMemo::DefaultHandler(TMessage& Message) {
  TcxCustomMemo* E = Container();
  if (E && E->HandleInnerDefaultMessage(Message)) return;
  TMemo::DefaultHandler(Message);
}

void TcxCustomInnerMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TMemo::MouseDown(Button, Shift, X, Y);
  TcxCustomMemo* E = Link.Alive() ? Container() : nullptr;
  if (!E) return;
  TcxObjectLinkScope EditLink(E);
  E->SetInnerControlMouseDown(true);
  try {
    E->MouseDown(Button, Shift, X + Left(), Y + Top());
  } catch (...) {
    if (EditLink.Alive()) E->SetInnerControlMouseDown(false);
    throw;
  }
  if (EditLink.Alive()) E->SetInnerControlMouseDown(false);
}

void TcxCustomInnerMemo::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TMemo::MouseMove(Shift, X, Y);
  if (Link.Alive())
    if (TcxCustomMemo* E = Container()) E->InnerMouseMove(Shift, X + Left(), Y + Top());
}

void TcxCustomInnerMemo::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TMemo::MouseUp(Button, Shift, X, Y);
  if (Link.Alive())
    if (TcxCustomMemo* E = Container()) E->InnerMouseUp(Button, Shift, X + Left(), Y + Top());
}

void TcxCustomInnerMemo::Click() {
  TcxObjectLinkScope Link(this);
  TMemo::Click();
  if (Link.Alive())
    if (TcxCustomMemo* E = Container()) E->Click();
}

void TcxCustomInnerMemo::DblClick() {
  TcxObjectLinkScope Link(this);
  TMemo::DblClick();
  if (Link.Alive())
    if (TcxCustomMemo* E = Container()) E->DblClick();
}

// ---- The editor --------------------------------------------------------------------------------------------------

TcxCustomMemo::TcxCustomMemo(TComponent* AOwner) : TcxCustomTextEdit(AOwner) {
  UpdateEditorClasses();
  InitializeMemo();
}

TcxCustomMemo::TcxCustomMemo(TComponent* AOwner, bool AIsInplace) : TcxCustomTextEdit(AOwner, AIsInplace) {
  UpdateEditorClasses();
  InitializeMemo();
}

TcxCustomMemo::~TcxCustomMemo() {
  if (TcxCustomInnerMemo* Inner = InnerMemo()) Inner->OnSelectionSet = TNotifyEvent();
}

void TcxCustomMemo::InitializeMemo() {
  if (TcxCustomInnerMemo* Inner = InnerMemo())
    Inner->OnSelectionSet = TNotifyEvent(static_cast<TcxCustomTextEdit*>(this), &TcxCustomTextEdit::HandleInnerSelectionSet);
  SetBounds(Left(), Top(), 185, 89);
}

TClass TcxCustomMemo::GetInnerEditClass() { return TcxCustomInnerMemo::StaticClass(); }

TStrings* TcxCustomMemo::Lines() const {
  TcxCustomInnerMemo* Inner = InnerMemo();
  return Inner ? Inner->Lines() : nullptr;
}

void TcxCustomMemo::SetLines(TStrings* Value) {
  if (TStrings* Own = Lines(); Own && Value) Own->Assign(*Value);
}

Variant TcxCustomMemo::GetEditValue() {
  if (FEditValueStale) {
    FEditValueStale = false;
    Variant Value;
    PrepareValue(Variant(GetEditingText()), Value, Focused());
    FEditValue = Value;
  }
  return FEditValue;
}

// A change of the text is a change of the value; the value itself is taken from the text when it
// is read, and texts are not compared (both would cost the whole text per line).
void TcxCustomMemo::SynchronizeEditValue() {
  FEditValueStale = true;
  if (FUserAction)
    SetPendingChange(true);
  else
    FModifiedAfterEnter = false;
  TcxObjectLinkScope Link(this);
  FireEditValueChanged();
  if (Link.Alive() && !ActiveProperties()->HasOwnChangeEvent()) FireChange();
}

void TcxCustomMemo::InnerTextChanged(bool AUserChange) {
  const bool Saved = FUserAction;
  FUserAction = AUserChange;
  TcxObjectLinkScope Link(this);
  try {
    SynchronizeEditValue();
  } catch (...) {
    if (Link.Alive()) FUserAction = Saved;
    throw;
  }
  if (Link.Alive()) FUserAction = Saved;
}

void TcxCustomMemo::ApplyEditValue(const Variant& Value, bool AIsUserAction) {
  // The display is made from the value being applied: a text typed earlier that was never read
  // back must not replace it.
  const bool Stale = FEditValueStale;
  FEditValueStale = false;
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit::ApplyEditValue(Value, AIsUserAction);
  // Refused (no editing): the typed text still stands for the value.
  if (Link.Alive() && Stale && !VarEqualsSameType(FEditValue, Value)) FEditValueStale = true;
}

void TcxCustomMemo::SetInnerEditValue(const Variant& Value) {
  FEditValueStale = false;
  TcxCustomTextEdit::SetInnerEditValue(Value);
  PostScrollBarsUpdate();
}

// The container's bars replay their scrolling to the inner memo and take its position.
void TcxCustomMemo::HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {
  TcxCustomInnerMemo* Inner = InnerMemo();
  if (!Inner || !Inner->HandleAllocated()) return;
  TcxObjectLinkScope Link(this);
  const bool Vertical = AKind == sbVertical;
  if (Vertical && (ACode == scLineUp || ACode == scLineDown)) {
    SendMessage(Inner->Handle(), EM_LINESCROLL, 0, ACode == scLineUp ? -1 : 1);
  } else {
    TcxControlScrollBar* Bar = Vertical ? VScrollBar() : HScrollBar();
    Inner->CallNative(Vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(WORD(ACode), WORD(APosition)),
                      LPARAM(Bar && Bar->HandleAllocated() ? Bar->Handle() : nullptr));
  }
  if (!Link.Alive() || !Inner->HandleAllocated()) return;
  APosition = GetScrollPos(Inner->Handle(), Vertical ? SB_VERT : SB_HORZ);
  UpdateScrollBars();
}

// The bars stand over the inner memo: the view reserves no room for them.
void TcxCustomMemo::InitViewData(TcxCustomEditViewData* AViewData) {
  TcxCustomTextEdit::InitViewData(AViewData);
  AViewData->HScrollBarVisible = false;
  AViewData->VScrollBarVisible = false;
}

void TcxCustomMemo::WndProc(TMessage& Message) {
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit::WndProc(Message);
  if (!Link.Alive()) return;
  switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED:
    case WM_NCCALCSIZE:
    case CM_WININICHANGE: PostScrollBarsUpdate(); break;
    default: break;
  }
}

void TcxCustomMemo::ContentChanged(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit::ContentChanged(Sender);
  if (Link.Alive()) FEditValueStale = true;
}

void TcxCustomMemo::HandlePropertiesChanged(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  TcxCustomMemoProperties* P = ActiveProperties();
  if (IcxInnerMemo* Inner = QueryInnerMemo()) {
    // New scroll bars need new windows; the inner memo keeps its text over them.
    if (Inner->GetScrollBars() != P->ScrollBars()) {
      Inner->SetScrollBars(P->ScrollBars());
      if (!Link.Alive()) return;
      if (HandleAllocated()) RecreateWnd();
    }
    Inner->SetWantReturns(P->WantReturns());
    Inner->SetWantTabs(P->WantTabs());
    Inner->SetWordWrap(P->WordWrap());
  }
  if (!Link.Alive()) return;
  TcxCustomTextEdit::HandlePropertiesChanged(Sender);
}

void TcxCustomMemo::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxCustomMemoProperties* P = ActiveProperties();
  const bool Ctrl = Shift.Contains(ssCtrl);
  // In place an Enter that belongs to the memo skips the editor's own key processing.
  if (IsInplace() && Key == VK_RETURN && ((!Ctrl && P->WantReturns()) || (Ctrl && !P->WantReturns()))) {
    TcxCustomEdit::HandleEditKeyDown(Key, Shift);
    return;
  }
  TcxCustomTextEdit::KeyDown(Key, Shift);
}

void TcxCustomMemo::HandleEditKeyDown(uint16_t& Key, TShiftState Shift) {
  TcxCustomMemoProperties* P = ActiveProperties();
  const bool Ctrl = Shift.Contains(ssCtrl);
  // Enter and Tab the memo wants go to the inner memo, past the editor's Enter, Tab and Esc.
  if ((Key == VK_RETURN && (P->WantReturns() || Ctrl)) || (Key == VK_TAB && P->WantTabs())) return;
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit::HandleEditKeyDown(Key, Shift);
  if (!Link.Alive()) {
    Key = 0;
    return;
  }
  if ((Key == 'A' || Key == 'a') && Ctrl && !Shift.Contains(ssShift) && !Shift.Contains(ssAlt)) {
    TStrings* L = Lines();
    if (L && L->Count() > 0) SelectAll();
    if (!Link.Alive()) return;
    FireAfterKeyDown(Key, Shift);
    Key = 0;
  }
}

TcxEditSizeProperties TcxCustomMemo::GetEditSizeProperties() {
  TcxEditSizeProperties S;
  S.Width = -1;
  S.MaxLineCount = ActiveProperties()->VisibleLineCount();
  return S;
}

bool TcxCustomMemo::CanAutoSizeEdit() { return !IsInplace() && ActiveProperties()->VisibleLineCount() >= 1; }

void TcxCustomMemo::PositionInnerControl() {
  TcxCustomInnerMemo* Inner = InnerMemo();
  if (FPlacing || !Inner) return;
  FPlacing = true;
  try {
    const TRect C = ViewInfo()->ClientRect;
    if (Inner->BoundsRect() != C) Inner->SetBoundsRect(C);
  } catch (...) {
    FPlacing = false;
    throw;
  }
  FPlacing = false;
}

void TcxCustomMemo::ApplyInnerEditStyle() {
  TcxCustomInnerMemo* Inner = InnerMemo();
  if (!Inner || FPlacing) return;
  TcxCustomEditViewInfo* V = ViewInfo();
  Inner->LockBounds(true);
  try {
    if (Inner->Color() != V->BackgroundColor) Inner->SetColor(V->BackgroundColor);
    TFont Font;
    Font.Assign(GetCurrentStateStyle()->GetEffectiveFont());
    Font.SetColor(V->TextColor);
    TFont* Own = Inner->Font();
    if (Own->Name() != Font.Name() || Own->Height() != Font.Height() || Own->Style() != Font.Style() ||
        Own->Color() != Font.Color())
      Own->Assign(&Font);
  } catch (...) {
    Inner->LockBounds(false);
    throw;
  }
  Inner->LockBounds(false);
}

void TcxCustomMemo::FinishOwnChange() {
  if (FUserAction) return;
  TcxObjectLinkScope Link(this);
  SynchronizeEditValue();
  if (!Link.Alive()) return;
  RefreshAtMousePos();
  if (Link.Alive()) FModifiedAfterEnter = false;
}

void TcxCustomMemo::DeleteSelection() {
  IcxInnerMemo* Inner = QueryInnerMemo();
  if (!Inner || Inner->GetSelLength() == 0) return;
  TcxObjectLinkScope Link(this);
  if (FUserAction && (!RequestEditing() || !Link.Alive())) return;
  FClearingSelection = true;
  try {
    Inner->ClearSelection();
  } catch (...) {
    if (Link.Alive()) FClearingSelection = false;
    throw;
  }
  if (!Link.Alive()) return;
  FClearingSelection = false;
  FinishOwnChange();
}

void TcxCustomMemo::CutToClipboard() {
  IcxInnerMemo* Inner = QueryInnerMemo();
  if (!Inner || Inner->GetSelLength() == 0) return;
  Inner->CopyToClipboard();
  DeleteSelection();
}

void TcxCustomMemo::ReplaceSelection(const String& AText) {
  IcxInnerMemo* Inner = QueryInnerMemo();
  if (!Inner) return;
  String Text = AText;
  const int MaxLength = ActiveProperties()->MaxLength();
  if (FUserAction && MaxLength > 0) {
    const int Room = MaxLength - Inner->GetSelStart();
    if (Room <= 0) return;
    if (int(Utf8Length(Text)) > Room) Text = Utf8Copy(Text, 0, size_t(Room));
  }
  TcxObjectLinkScope Link(this);
  if (FUserAction && (!RequestEditing() || !Link.Alive())) return;
  Inner->SetSelText(Text);
  if (Link.Alive()) FinishOwnChange();
}

void TcxCustomMemo::Loaded() {
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit::Loaded();
  if (!Link.Alive()) return;
  TStrings* L = Lines();
  if (L && L->Count() > 0) {
    Variant Value;
    PrepareValue(Variant(GetEditingText()), Value, Focused());
    FEditValue = Value;
    FEditValueStale = false;
  }
}

// ---- The published editor ------------------------------------------------------------------------------------

TcxMemo::TcxMemo(TComponent* AOwner) : TcxCustomMemo(AOwner) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
}

void TcxMemo::PublishProperties(TPublisher<TcxMemo>& P) {
  using T = TcxMemo;
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("Lines", [](const T& E) { return E.Lines(); }, [](T& E, TStrings* V) { E.SetLines(V); });
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Style", &T::Style, &T::SetStyle);
  P.Property("StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property("StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property("StyleHot", &T::StyleHot, &T::SetStyleHot);
}
