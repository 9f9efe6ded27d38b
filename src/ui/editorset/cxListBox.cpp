// The list box: the inner list box's owner drawing and measuring through the list box, the
// integral height, read-only keys and clicks, the list-box messages passed inside, the data binding.

#include "ui/editorset/cxListBox.h"

#include <algorithm>

#include "platform/controls/NativeControls.h"
#include "platform/gdi/Rects.h"
#include "platform/vcl/ControlsMessages.h"
#include "platform/win/Keys.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Windows.h"
#include "ui/foundation/cxClasses.h"

// ---- Inner list box ---------------------------------------------------------------------------------------------

TcxInnerListBox::TcxInnerListBox(TComponent* AOwner) : TcxCustomInnerListBox(AOwner) {}

TcxInnerListBox::~TcxInnerListBox() { FListBox = nullptr; }

bool TcxInnerListBox::CanFocus() {
  if (FListBox) return FListBox->CanFocus();
  return TcxCustomInnerListBox::CanFocus();
}

void TcxInnerListBox::Click() {
  // A read-only list keeps its selection: the click is not the user's choice.
  if (FListBox && !FListBox->DataBinding()->CanModify()) return;
  TcxCustomInnerListBox::Click();
}

bool TcxInnerListBox::ExecuteAction(TBasicAction* Action) {
  return TcxCustomInnerListBox::ExecuteAction(Action) || (FListBox && FListBox->DataBinding()->ExecuteAction(Action));
}

bool TcxInnerListBox::UpdateAction(TBasicAction* Action) {
  return TcxCustomInnerListBox::UpdateAction(Action) || (FListBox && FListBox->DataBinding()->UpdateAction(Action));
}

bool TcxInnerListBox::NeedsFocusRect() {
  if (FListBox && FListBox->OnDrawItem) return false;
  return TcxCustomInnerListBox::NeedsFocusRect();
}

void TcxInnerListBox::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_LBUTTONDOWN && FListBox && !FListBox->DataBinding()->CanModify()) {
    // Read-only: focus and the press event, the selection stays.
    TcxObjectLinkScope Link(this);
    if (FListBox->CanFocus()) FListBox->SetFocus();
    if (!Link.Alive()) return;
    MouseDown(mbLeft, KeysToShiftState(Message.WParam), GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    return;
  }
  if (Message.Msg == CM_SHOWINGCHANGED) {
    // Shown with its form: the native bars have their final place now.
    TcxObjectLinkScope Link(this);
    TcxCustomInnerListBox::Dispatch(Message);
    if (Link.Alive() && Showing()) UpdateScrollBars();
    return;
  }
  TcxCustomInnerListBox::Dispatch(Message);
}

void TcxInnerListBox::CreateWnd() {
  TcxCustomInnerListBox::CreateWnd();
  UpdateScrollBars();
}

void TcxInnerListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  if (FListBox && FListBox->OnDrawItem) {
    FListBox->OnDrawItem(FListBox, cxCanvas(), Index, Rect, State);
    return;
  }
  TcxCustomInnerListBox::DrawItem(Index, Rect, State);
}

void TcxInnerListBox::MeasureItem(int Index, int& Height) {
  if (FListBox && FListBox->OnMeasureItem) {
    FListBox->OnMeasureItem(FListBox, Index, Height);
    return;
  }
  TcxCustomInnerListBox::MeasureItem(Index, Height);
}

// ---- List box ---------------------------------------------------------------------------------------------------

TcxListBox::TcxListBox(TComponent* AOwner) : TcxContainer(AOwner) {
  FDataBinding = std::make_unique<TcxCustomDataBinding>(this, this);
  FDataBinding->OnDataChange = TcxDataBindingNotify(this, &TcxListBox::BindingDataChange);
  FDataBinding->OnUpdateData = TcxDataBindingNotify(this, &TcxListBox::BindingUpdateData);
  FInnerListBox = new TcxInnerListBox(this);
  FInnerListBox->SetListBox(this);
  FInnerListBox->SetContainer(this);
  FInnerListBox->SetBorderStyle(bsNone);
  FInnerListBox->SetParent(this);
  FInnerListBox->LookAndFeel()->SetMasterLookAndFeel(Style()->LookAndFeel());
  FDataBinding->SetVisualControl(FInnerListBox);
  SetInnerControl(FInnerListBox);
  SetBounds(Left(), Top(), 121, 97);
}

TcxListBox::~TcxListBox() {
  if (TcxInnerListBox* Inner = FInnerListBox) {
    Inner->SetListBox(nullptr);
    FInnerListBox = nullptr;
    delete Inner;
  }
}

void TcxListBox::SetItems(TStrings* Value) {
  if (Value) FInnerListBox->Items()->Assign(*Value);
  DataChange();
}

void TcxListBox::SetColumns(int Value) {
  FInnerListBox->SetColumns(Value);
  FInnerListBox->UpdateScrollBars();
}

void TcxListBox::SetItemHeight(int Value) {
  FInnerListBox->SetItemHeight(Value);
  AlignInnerControl();
}

void TcxListBox::SetListStyle(TListBoxStyle Value) {
  if (Value == FInnerListBox->Style()) return;
  FInnerListBox->SetStyle(Value);
  AlignInnerControl();
}

void TcxListBox::SetIntegralHeight(bool Value) {
  if (Value == FIntegralHeight) return;
  FIntegralHeight = Value;
  AlignInnerControl();
}

int TcxListBox::ItemIndexAt(const TPoint& P, bool AExisting) const {
  return FInnerListBox->ItemAtPos(TPoint{P.x - FInnerListBox->Left(), P.y - FInnerListBox->Top()}, AExisting);
}

TRect TcxListBox::ItemRectOf(int AIndex) const {
  TRect R = FInnerListBox->ItemRect(AIndex);
  OffsetRect(&R, FInnerListBox->Left(), FInnerListBox->Top());
  return R;
}

// ---- Integral height --------------------------------------------------------------------------------------------

bool TcxListBox::IntegralHeightApplies() const {
  return FIntegralHeight && FInnerListBox && !ComponentState().Contains(csLoading) && Align() != alLeft &&
         Align() != alRight && Align() != alClient;
}

int TcxListBox::RowHeightFor(int AIndex, int ATextHeight) {
  int H = ATextHeight;
  switch (ListStyle()) {
    case lbOwnerDrawFixed:
    case lbVirtualOwnerDraw: H = ItemHeight(); break;
    case lbOwnerDrawVariable:
      H = ItemHeight();
      if (AIndex < Count()) {
        TcxObjectLinkScope Link(this);
        FInnerListBox->MeasureItem(AIndex, H);
        if (!Link.Alive()) return 1;
      }
      break;
    default: break;
  }
  // A row of no height would never fill the asked height.
  return std::max(1, H);
}

int TcxListBox::AdjustIntegralHeight(int AHeight) {
  const TRect Borders = GetBorderExtent();
  const int Sides = Borders.left + Borders.right;
  int TextHeight = 0;
  if (ListStyle() == lbStandard || ListStyle() == lbVirtual) {
    TcxScreenCanvas C;
    TextHeight = C.GetFontHeight(*Font());
  }
  const int N = Count();
  TcxObjectLinkScope Link(this);
  // Rows from the first until the asked height is reached or passed: the walk never goes past
  // the rows that fit.
  int Rows = 0, Previous = 0;
  for (int K = 1;; ++K) {
    Rows += RowHeightFor(K - 1, TextHeight);
    if (!Link.Alive()) return AHeight;
    int H = Borders.top + Borders.bottom + Rows;
    if (ScrollWidth() > 0) {
      int Client = Width() - Sides;
      if (N > K) Client -= GetSystemMetrics(SM_CXVSCROLL);
      if (Client < ScrollWidth() + 4) H += GetSystemMetrics(SM_CYHSCROLL);
    }
    if (H == AHeight) return H;
    if (H > AHeight) return K == 1 ? H : Previous;
    Previous = H;
  }
}

bool TcxListBox::CanResize(int& NewWidth, int& NewHeight) {
  if (!TcxContainer::CanResize(NewWidth, NewHeight)) return false;
  if (IntegralHeightApplies()) NewHeight = AdjustIntegralHeight(NewHeight);
  return true;
}

void TcxListBox::AlignInnerControl() {
  if (ComponentState().Contains(csLoading) || !FInnerListBox) return;
  const TRect Before = FInnerListBox->BoundsRect();
  TcxObjectLinkScope Link(this);
  if (IntegralHeightApplies()) {
    const int H = AdjustIntegralHeight(Height());
    if (!Link.Alive()) return;
    if (H != Height()) SetHeight(H);
    if (!Link.Alive()) return;
  }
  TcxContainer::AlignInnerControl();
  if (!Link.Alive() || !FInnerListBox) return;
  // Moving the list under a resting cursor makes no mouse move of its own.
  if (FInnerListBox->BoundsRect() != Before && FInnerListBox->HandleAllocated()) {
    MSG M;
    while (PeekMessage(&M, FInnerListBox->Handle(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE)) {
    }
  }
}

// ---- Messages, keys and focus -----------------------------------------------------------------------------------

void TcxListBox::Dispatch(TMessage& Message) {
  // The list-box messages go to the list inside.
  if (Message.Msg >= LB_ADDSTRING && Message.Msg <= 0x01B0 && FInnerListBox && FInnerListBox->HandleAllocated()) {
    Message.Result = SendMessage(FInnerListBox->Handle(), Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  TcxObjectLinkScope Link(this);
  switch (Message.Msg) {
    case WM_COMMAND:
      TcxContainer::Dispatch(Message);
      if (Link.Alive() && FInnerListBox && HIWORD(Message.WParam) == LBN_SELCHANGE) FInnerListBox->UpdateScrollBars();
      return;
    case CM_FONTCHANGED:
      TcxContainer::Dispatch(Message);
      if (!Link.Alive() || !FInnerListBox) return;
      AlignInnerControl();
      if (Link.Alive() && FInnerListBox && FInnerListBox->HandleAllocated()) FInnerListBox->RecreateWnd();
      return;
    default: break;
  }
  TcxContainer::Dispatch(Message);
}

bool TcxListBox::ExecuteAction(TBasicAction* Action) {
  return TcxContainer::ExecuteAction(Action) || FDataBinding->ExecuteAction(Action);
}

bool TcxListBox::UpdateAction(TBasicAction* Action) {
  return TcxContainer::UpdateAction(Action) || FDataBinding->UpdateAction(Action);
}

bool TcxListBox::IsScrollBarPart(TControl* AControl) const {
  if (TcxContainer::IsScrollBarPart(AControl)) return true;
  if (!FInnerListBox) return true;
  return AControl && (AControl == FInnerListBox->HScrollBar() || AControl == FInnerListBox->VScrollBar());
}

void TcxListBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (!FDataBinding->CanModify()) {
    switch (Key) {
      case VK_PRIOR:
      case VK_NEXT:
      case VK_END:
      case VK_HOME:
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN: Key = 0; break;
      default: break;
    }
  }
  if (Key == VK_ESCAPE) {
    TcxObjectLinkScope Link(this);
    FDataBinding->ResetFromData();
    if (!Link.Alive()) return;
  }
  TcxContainer::KeyDown(Key, Shift);
}

void TcxListBox::KeyPress(uint32_t& Key) {
  if (!FDataBinding->CanModify() && Key >= 32 && Key != 127) Key = 0;
  TcxContainer::KeyPress(Key);
}

void TcxListBox::DoExit() {
  if (IsDestroying() || FExiting) return;
  FExiting = true;
  TcxObjectLinkScope Link(this);
  try {
    FDataBinding->CommitOnExit();
  } catch (...) {
    if (Link.Alive()) {
      FExiting = false;
      if (CanFocus()) SetFocus();
    }
    throw;
  }
  if (!Link.Alive()) return;
  FExiting = false;
  TcxContainer::DoExit();
}

void TcxListBox::Loaded() {
  TcxContainer::Loaded();
  AlignInnerControl();
}

// ---- Data binding -----------------------------------------------------------------------------------------------

void TcxListBox::DataChange() {
  if (!FInnerListBox) return;
  const int Index = FDataBinding->HasData() ? Items()->IndexOf(VarToStr(FDataBinding->StoredValue())) : -1;
  SetItemIndex(Index);
}

void TcxListBox::UpdateData() {
  // The plain binding keeps nothing; a data-aware one takes the selected text ("" for none).
}

// ---- Published --------------------------------------------------------------------------------------------------

void TcxListBox::PublishProperties(TPublisher<TcxListBox>& P) {
  using T = TcxListBox;
  P.Property("AutoComplete", &T::AutoComplete, &T::SetAutoComplete).Default(true);
  P.Property("AutoCompleteDelay", &T::AutoCompleteDelay, &T::SetAutoCompleteDelay).Default(500);
  P.Property("Columns", &T::Columns, &T::SetColumns).Default(0);
  P.Property("ExtendedSelect", &T::ExtendedSelect, &T::SetExtendedSelect).Default(true);
  P.Property("IntegralHeight", &T::IntegralHeight, &T::SetIntegralHeight).Default(false);
  P.Property("ItemHeight", &T::ItemHeight, &T::SetItemHeight);
  P.Property("Items", &T::Items, &T::SetItems);
  P.Property("ListStyle", &T::ListStyle, &T::SetListStyle).Default(lbStandard);
  P.Property("MultiSelect", &T::MultiSelect, &T::SetMultiSelect).Default(false);
  P.Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
  P.Property("ScrollWidth", &T::ScrollWidth, &T::SetScrollWidth).Default(0);
  P.Property("Sorted", &T::Sorted, &T::SetSorted).Default(false);
  P.Property("TabWidth", &T::TabWidth, &T::SetTabWidth).Default(0);
}
