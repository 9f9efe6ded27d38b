// The native single-line edit inside a text editor and the helper that answers its interfaces.
// Every key, character, clipboard command and mouse action goes to the editor first; the native
// edit sees what the editor left.

#include "platform/controls/NativeControls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Keys.h"
#include "platform/vcl/ControlsMessages.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxTextEdit.h"

// ---- TcxCustomInnerTextEditHelper -----------------------------------------------------------------------------

TcxCustomInnerTextEditHelper::TcxCustomInnerTextEditHelper(TcxCustomInnerTextEdit* AEdit)
    : TcxInterfacedPersistent(nullptr), FEdit(AEdit) {}

TWinControl* TcxCustomInnerTextEditHelper::GetControl() { return FEdit; }
TcxContainer* TcxCustomInnerTextEditHelper::GetControlContainer() { return FEdit->Container(); }

LRESULT TcxCustomInnerTextEditHelper::CallNativeWindowProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  return FEdit->CallNative(AMsg, AWParam, ALParam);
}

Variant TcxCustomInnerTextEditHelper::GetEditValue() { return Variant(FEdit->Text()); }

void TcxCustomInnerTextEditHelper::SetEditValue(const Variant& Value) {
  const String Text = VarToStr(Value);
  if (Text == FEdit->Text()) return;
  // The change notice may free the editor, and the inner edit with it: nothing of it is touched
  // after the text went in.
  TcxObjectLinkScope Link(FEdit);
  if (FEdit->HandleAllocated())
    SetWindowText(FEdit->Handle(), Text.c_str());
  else
    FEdit->SetText(Text);
  if (!Link.Alive()) return;
  // While designing no typing happens: the change is told here.
  if (FEdit->Container() && FEdit->Container()->IsDesigning()) FEdit->OnChange(FEdit);
}

TNotifyEvent TcxCustomInnerTextEditHelper::GetOnChange() { return FEdit->OnChange; }
void TcxCustomInnerTextEditHelper::SetOnChange(const TNotifyEvent& Value) { FEdit->OnChange = Value; }
bool TcxCustomInnerTextEditHelper::GetReadOnly() { return FEdit->ReadOnly(); }
void TcxCustomInnerTextEditHelper::SetReadOnly(bool Value) { FEdit->SetReadOnly(Value); }
void TcxCustomInnerTextEditHelper::FreezeBounds(bool AFreeze) { FEdit->LockBounds(AFreeze); }

void TcxCustomInnerTextEditHelper::FocusWithoutAutoSelect() {
  const bool Saved = FEdit->AutoSelect();
  FEdit->SetAutoSelect(false);
  TcxObjectLinkScope Link(FEdit);
  try {
    FEdit->SetFocus();
  } catch (...) {
    if (Link.Alive()) FEdit->SetAutoSelect(Saved);
    throw;
  }
  if (Link.Alive()) FEdit->SetAutoSelect(Saved);
}

void TcxCustomInnerTextEditHelper::SetParent(TWinControl* Value) { FEdit->SetParent(Value); }
void TcxCustomInnerTextEditHelper::ClearSelection() { FEdit->ClearSelection(); }
void TcxCustomInnerTextEditHelper::CopyToClipboard() { FEdit->CopyToClipboard(); }

void TcxCustomInnerTextEditHelper::SelectAll() {
  if (FEdit->HandleAllocated()) FEdit->SelectAll();
}

TAlignment TcxCustomInnerTextEditHelper::GetAlignment() { return FEdit->Alignment(); }
void TcxCustomInnerTextEditHelper::SetAlignment(TAlignment Value) { FEdit->SetAlignment(Value); }
bool TcxCustomInnerTextEditHelper::GetAutoSelect() { return FEdit->AutoSelect(); }
void TcxCustomInnerTextEditHelper::SetAutoSelect(bool Value) { FEdit->SetAutoSelect(Value); }
TEditCharCase TcxCustomInnerTextEditHelper::GetCharCase() { return FEdit->CharCase(); }
void TcxCustomInnerTextEditHelper::SetCharCase(TEditCharCase Value) { FEdit->SetCharCase(Value); }
TcxEditEchoMode TcxCustomInnerTextEditHelper::GetEchoMode() { return FEdit->EchoMode(); }
void TcxCustomInnerTextEditHelper::SetEchoMode(TcxEditEchoMode Value) { FEdit->SetEchoMode(Value); }
bool TcxCustomInnerTextEditHelper::GetHideSelection() { return FEdit->HideSelection(); }
void TcxCustomInnerTextEditHelper::SetHideSelection(bool Value) { FEdit->SetHideSelection(Value); }
TImeMode TcxCustomInnerTextEditHelper::GetImeMode() { return FEdit->ImeMode(); }
void TcxCustomInnerTextEditHelper::SetImeMode(TImeMode Value) { FEdit->SetImeMode(Value); }
TImeName TcxCustomInnerTextEditHelper::GetImeName() { return FEdit->ImeName(); }
void TcxCustomInnerTextEditHelper::SetImeName(const TImeName& Value) { FEdit->SetImeName(Value); }
char32_t TcxCustomInnerTextEditHelper::GetPendingImeTrailByte() { return FEdit->PendingImeChar(); }
bool TcxCustomInnerTextEditHelper::GetKeyConsumed() { return FEdit->KeyConsumed(); }
void TcxCustomInnerTextEditHelper::SetKeyConsumed(bool Value) { FEdit->SetKeyConsumed(Value); }
int TcxCustomInnerTextEditHelper::GetMaxLength() { return FEdit->MaxLength(); }
void TcxCustomInnerTextEditHelper::SetMaxLength(int Value) { FEdit->SetMaxLength(Value); }
bool TcxCustomInnerTextEditHelper::GetOEMConvert() { return FEdit->OEMConvert(); }
void TcxCustomInnerTextEditHelper::SetOEMConvert(bool Value) { FEdit->SetOEMConvert(Value); }
TNotifyEvent TcxCustomInnerTextEditHelper::GetOnSelectionSet() { return FEdit->OnSelectionSet; }
void TcxCustomInnerTextEditHelper::SetOnSelectionSet(const TNotifyEvent& Value) { FEdit->OnSelectionSet = Value; }
char32_t TcxCustomInnerTextEditHelper::GetPasswordChar() { return FEdit->InnerPasswordChar(); }
void TcxCustomInnerTextEditHelper::SetPasswordChar(char32_t Value) { FEdit->SetInnerPasswordChar(Value); }

int TcxCustomInnerTextEditHelper::GetSelLength() {
  return FEdit->ImeCharCount() > 0 ? SavedSelLength : FEdit->SelLength();
}

// While an input-method character is pending the selection is only saved; it is put back when
// the character has been typed.
void TcxCustomInnerTextEditHelper::SetSelLength(int Value) {
  if (!FEdit->HandleAllocated()) return;
  if (FEdit->ImeCharCount() > 0)
    SavedSelLength = Value;
  else
    FEdit->SetSelLength(Value);
}

int TcxCustomInnerTextEditHelper::GetSelStart() {
  return FEdit->ImeCharCount() > 0 ? SavedSelStart : FEdit->SelStart();
}

void TcxCustomInnerTextEditHelper::SetSelStart(int Value) {
  if (!FEdit->HandleAllocated()) return;
  if (FEdit->ImeCharCount() > 0)
    SavedSelStart = Value;
  else
    FEdit->SetSelStart(Value);
}

String TcxCustomInnerTextEditHelper::GetSelText() { return FEdit->SelText(); }
void TcxCustomInnerTextEditHelper::SetSelText(const String& Value) { FEdit->SetSelText(Value); }

// ---- TcxCustomInnerTextEdit -----------------------------------------------------------------------------------

TcxCustomInnerTextEdit::TcxCustomInnerTextEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  FInnerCreating = true;
  FHelper = std::make_unique<TcxCustomInnerTextEditHelper>(this);
  TControlStyle S = ControlStyle();
  S.Include(csDoubleClicks);
  SetControlStyle(S);
  SetParentColor(true);
  SetParentFont(false);
  SetBorderStyle(bsNone);
  FAlignment = taLeftJustify;
  FEchoMode = eemNormal;
  FKeyConsumed = false;
  SetPasswordChar(0);
  FInnerCreating = false;
}

TcxCustomInnerTextEdit::~TcxCustomInnerTextEdit() {
  ClearObjectLinks(this);
  OnSelectionSet = TNotifyEvent();
}

TcxCustomTextEdit* TcxCustomInnerTextEdit::Container() const { return dynamic_cast<TcxCustomTextEdit*>(Owner()); }

IcxCustomInnerEdit* TcxCustomInnerTextEdit::GetHelper() { return FHelper.get(); }

void TcxCustomInnerTextEdit::SetAlignment(TAlignment Value) {
  TcxCustomTextEdit* E = Container();
  if (E && E->ActiveProperties()->UseLeftAlignmentOnEditing()) Value = taLeftJustify;
  if (Value == FAlignment) return;
  FAlignment = Value;
  RecreateWnd();
}

// The character the native edit echoes: none in normal mode, else the own one or "*".
void TcxCustomInnerTextEdit::SetEchoMode(TcxEditEchoMode Value) {
  if (Value == FEchoMode) return;
  FEchoMode = Value;
  SetPasswordChar(FEchoMode == eemNormal ? 0 : (FPasswordChar ? FPasswordChar : U'*'));
}

void TcxCustomInnerTextEdit::SetInnerPasswordChar(char32_t Value) {
  if (Value == FPasswordChar) return;
  FPasswordChar = Value;
  if (FEchoMode == eemPassword) SetPasswordChar(FPasswordChar ? FPasswordChar : U'*');
}

LRESULT TcxCustomInnerTextEdit::CallNative(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
  TMessage M{AMsg, AWParam, ALParam, 0};
  TWinControl::DefaultHandler(M);
  return M.Result;
}

void TcxCustomInnerTextEdit::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  static const DWORD AlignmentStyle[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
  Params.Style &= ~DWORD(ES_LEFT | ES_RIGHT | ES_CENTER | WS_BORDER | WS_DLGFRAME | WS_THICKFRAME);
  Params.Style |= AlignmentStyle[FAlignment] | ES_AUTOHSCROLL;
  Params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
}

void TcxCustomInnerTextEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  SetEditMargins();
}

void TcxCustomInnerTextEdit::SetEditMargins() {
  if (HandleAllocated()) CallNative(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(0, 1));
}

// The editor hears the mouse enter and leave its inner edit as its child's notifications; these
// are the hooks of descendants.
void TcxCustomInnerTextEdit::HandleMouseEnter(TControl*) {}

void TcxCustomInnerTextEdit::HandleMouseLeave(TControl*) {}

void TcxCustomInnerTextEdit::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (FInnerCreating || FBoundsLockCount > 0) return;
  TcxCustomTextEdit* E = Container();
  if (!E) {
    TCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
    return;
  }
  E->LockInnerAlign();
  try {
    TCustomEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
  } catch (...) {
    E->UnlockInnerAlign();
    throw;
  }
  E->UnlockInnerAlign();
}

bool TcxCustomInnerTextEdit::ExecuteAction(TBasicAction* Action) {
  if (TCustomEdit::ExecuteAction(Action)) return true;
  TcxCustomTextEdit* E = Container();
  return E && E->ExecuteAction(Action);
}

bool TcxCustomInnerTextEdit::UpdateAction(TBasicAction* Action) {
  if (TCustomEdit::UpdateAction(Action)) return true;
  TcxCustomTextEdit* E = Container();
  return E && E->UpdateAction(Action);
}

bool TcxCustomInnerTextEdit::CanFocus() {
  TcxCustomTextEdit* E = Container();
  return E ? E->CanFocus() : TCustomEdit::CanFocus();
}

// ---- Keys ------------------------------------------------------------------------------------------------------------

void TcxCustomInnerTextEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
  FKeyConsumed = false;
  TcxObjectLinkScope Link(this);
  if (TcxCustomTextEdit* E = Container()) E->KeyDown(Key, Shift);
  if (!Link.Alive()) {
    Key = 0;
    return;
  }
  if (Key == 0) {
    FKeyConsumed = true;
    return;
  }
  TCustomEdit::KeyDown(Key, Shift);
}

void TcxCustomInnerTextEdit::KeyPress(uint32_t& Key) {
  FKeyConsumed = false;
  if (Key == uint32_t(VK_TAB)) Key = 0;
  TcxObjectLinkScope Link(this);
  TcxCustomTextEdit* E = Container();
  if (Key != 0 && E) E->KeyPress(Key);
  if (!Link.Alive()) {
    Key = 0;
    return;
  }
  if (Key == 0) {
    FKeyConsumed = true;
    return;
  }
  if (E && (Key == 13 || Key == 27)) {
    const bool Swallow = E->IsInplace() || E->SwallowRequested() || (Key == 13 && !E->BeepOnEnter());
    E->SetSwallowRequest(false);
    if (Swallow) {
      Key = 0;
      return;
    }
  }
  TCustomEdit::KeyPress(Key);
}

void TcxCustomInnerTextEdit::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_TAB) Key = 0;
  FKeyConsumed = false;
  TcxObjectLinkScope Link(this);
  if (Key != 0)
    if (TcxCustomTextEdit* E = Container()) E->KeyUp(Key, Shift);
  if (!Link.Alive()) {
    Key = 0;
    return;
  }
  if (Key == 0) {
    FKeyConsumed = true;
    return;
  }
  TCustomEdit::KeyUp(Key, Shift);
}

TcxCustomInnerTextEdit::TPrevState TcxCustomInnerTextEdit::SaveState() {
  TPrevState S;
  if (!HandleAllocated()) return S;
  S.TextSaved = true;
  S.Text = Text();
  S.SelStart = SelStart();
  S.SelLength = SelLength();
  return S;
}

bool TcxCustomInnerTextEdit::StateChanged(const TPrevState& AState) {
  if (!AState.TextSaved || !HandleAllocated()) return true;
  return SelStart() != AState.SelStart || SelLength() != AState.SelLength || !AnsiSameText(Text(), AState.Text);
}

void TcxCustomInnerTextEdit::HandleChar(TMessage& Message) {
  const TPrevState State = SaveState();
  FKeyConsumed = false;
  TcxObjectLinkScope Link(this);
  TCustomEdit::Dispatch(Message);
  if (!Link.Alive()) return;
  TcxCustomTextEdit* E = Container();
  if (FImeCharCount > 0) {
    // One character message carries the whole composed character.
    FImeCharCount = 0;
    if (E && E->IsSearchMatch() && HandleAllocated()) {
      SetSelStart(FHelper->SavedSelStart);
      SetSelLength(FHelper->SavedSelLength);
    }
  }
  if (!E) return;
  E->SetLookupChanging(false);
  if (!FKeyConsumed && StateChanged(State)) E->SetSearchMatchState(false);
}

void TcxCustomInnerTextEdit::HandleKeyDown(TMessage& Message) {
  TcxCustomTextEdit* E = Container();
  const TShiftState Shift = KeyboardStateToShiftState();
  if (E && E->IsPopupShown() && E->ActiveProperties()->IsListChar(uint16_t(Message.WParam), Shift)) {
    if (E->QueryLookupData())
      if (TWinControl* List = E->QueryLookupData()->GetListControl(); List && List->HandleAllocated())
        Message.Result = SendMessage(List->Handle(), Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  const TPrevState State = SaveState();
  FKeyConsumed = false;
  TcxObjectLinkScope Link(this);
  TCustomEdit::Dispatch(Message);
  if (!Link.Alive() || !E) return;
  if (!FKeyConsumed && !StateChanged(State) && Message.WParam != 0) {
    uint16_t Key = uint16_t(Message.WParam);
    E->FireAfterKeyDown(Key, Shift);
  }
}

// Clipboard commands go to the editor, with the user-edit flag set while they run.
void TcxCustomInnerTextEdit::HandleClipboard(TMessage& Message) {
  TcxCustomTextEdit* E = Container();
  if (!E) {
    TCustomEdit::Dispatch(Message);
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

void TcxCustomInnerTextEdit::WndProc(TMessage& Message) {
  TcxCustomTextEdit* E = Container();
  if (E && E->HandleInnerControlMessage(Message)) return;
  if (E && (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && E->DragMode() == dmAutomatic &&
      !E->IsDesigning()) {
    E->BeginDrag(false);
    return;
  }
  TCustomEdit::WndProc(Message);
}

void TcxCustomInnerTextEdit::Dispatch(TMessage& Message) {
  TcxCustomTextEdit* E = Container();
  switch (Message.Msg) {
    case WM_CHAR: HandleChar(Message); return;
    case WM_KEYDOWN: HandleKeyDown(Message); return;
    case WM_IME_CHAR: {
      const char32_t C = char32_t(Message.WParam);
      FImeCharCount = C > 0xFF ? 2 : 1;
      FImeLastChar = C;
      if (HandleAllocated()) {
        FHelper->SavedSelStart = SelStart();
        FHelper->SavedSelLength = SelLength();
      }
      DefaultHandler(Message);
      return;
    }
    case WM_IME_COMPOSITION:
      if (E && !E->RequestEditing()) return;
      DefaultHandler(Message);
      return;
    case WM_GETDLGCODE:
      TCustomEdit::Dispatch(Message);
      Message.Result |= DLGC_WANTCHARS;
      if (GetKeyState(VK_CONTROL) >= 0) Message.Result |= DLGC_WANTTAB;
      if (E && (E->IsInplace() || E->IsPopupShown())) Message.Result |= DLGC_WANTALLKEYS;
      return;
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR: HandleClipboard(Message); return;
    case EM_SETSEL: {
      TCustomEdit::Dispatch(Message);
      if (OnSelectionSet) OnSelectionSet(this);
      return;
    }
    case WM_SIZE:
      TCustomEdit::Dispatch(Message);
      SetEditMargins();
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      TcxObjectLinkScope Link(this);
      TCustomEdit::Dispatch(Message);
      if (!Link.Alive() || ComponentState().Contains(csDestroying)) return;
      E = Container();
      if (!E || E->IsDestroying()) return;
      // Focus coming back from the editor itself is the editor's own move, not a change.
      if (Message.Msg == WM_SETFOCUS && E->HandleAllocated() && reinterpret_cast<HWND>(Message.WParam) == E->Handle())
        return;
      static_cast<TcxContainer*>(E)->DoFocusChanged();
      return;
    }
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      TcxObjectLinkScope Link(this);
      TCustomEdit::Dispatch(Message);
      if (!Link.Alive()) return;
      TControl* Control = cxMouseMessageControl(Message, this);
      if (Message.Msg == CM_MOUSEENTER)
        HandleMouseEnter(Control);
      else
        HandleMouseLeave(Control);
      return;
    }
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_NCPAINT: Message.Result = 0; return;
    case WM_MOUSEWHEEL:
      // The editor handles the wheel.
      if (E) Message.Result = E->Perform(WM_MOUSEWHEEL, Message.WParam, Message.LParam);
      return;
    default: break;
  }
  TCustomEdit::Dispatch(Message);
}

void TcxCustomInnerTextEdit::DefaultHandler(TMessage& Message) {
  TcxCustomTextEdit* E = Container();
  if (E && E->HandleInnerDefaultMessage(Message)) return;
  TCustomEdit::DefaultHandler(Message);
}

// ---- Mouse ------------------------------------------------------------------------------------------------------------

void TcxCustomInnerTextEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TCustomEdit::MouseDown(Button, Shift, X, Y);
  TcxCustomTextEdit* E = Link.Alive() ? Container() : nullptr;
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

void TcxCustomInnerTextEdit::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TCustomEdit::MouseMove(Shift, X, Y);
  if (Link.Alive())
    if (TcxCustomTextEdit* E = Container()) E->InnerMouseMove(Shift, X + Left(), Y + Top());
}

void TcxCustomInnerTextEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TCustomEdit::MouseUp(Button, Shift, X, Y);
  if (Link.Alive())
    if (TcxCustomTextEdit* E = Container()) E->InnerMouseUp(Button, Shift, X + Left(), Y + Top());
}

void TcxCustomInnerTextEdit::Click() {
  TcxObjectLinkScope Link(this);
  TCustomEdit::Click();
  if (Link.Alive())
    if (TcxCustomTextEdit* E = Container()) E->Click();
}

void TcxCustomInnerTextEdit::DblClick() {
  TcxObjectLinkScope Link(this);
  TCustomEdit::DblClick();
  if (Link.Alive())
    if (TcxCustomTextEdit* E = Container()) E->DblClick();
}

void TcxCustomInnerTextEdit::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  if (TcxCustomTextEdit* E = Container())
    E->InnerDragOver(Source, X + Left(), Y + Top(), State, Accept);
  else
    TCustomEdit::DragOver(Source, X, Y, State, Accept);
}

void TcxCustomInnerTextEdit::DragDrop(TObject* Source, int X, int Y) {
  if (TcxCustomTextEdit* E = Container())
    E->DragDrop(Source, X + Left(), Y + Top());
  else
    TCustomEdit::DragDrop(Source, X, Y);
}
