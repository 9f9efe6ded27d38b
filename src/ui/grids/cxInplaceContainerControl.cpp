// The editing control: items, update brackets and layout, notifications of the data controller,
// window input routed to the controller, painting, drags; the extended control's option objects.

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"
#include "ui/grids/cxInplaceContainer.h"
#include "ui/grids/cxInplaceContainerInternal.h"

namespace bx_ui_grids {

int CodePointCount(const String& AText) { return int(Utf8Length(AText)); }

String DropLastCodePoint(const String& AText) {
  const size_t N = Utf8Length(AText);
  return N == 0 ? String() : AText.substr(0, Utf8ByteOffset(AText, N - 1));
}

}  // namespace bx_ui_grids

// ---- Container routines -------------------------------------------------------------------------------------

bool InRange(int AValue, int AMin, int AMax) { return AValue >= AMin && AValue <= AMax; }

bool ClampRange(int& AValue, int AMin, int AMax) {
  if (AValue < AMin) {
    AValue = AMin;
    return false;
  }
  if (AValue > AMax) {
    AValue = AMax;
    return false;
  }
  return true;
}

bool ConfirmMessage(const String& AText, const String& ACaption) {
  return MessageBox(0, AText, ACaption, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

bool IsPointInCell(TcxEditCellViewInfo* ACell, const TPoint& P) {
  return ACell && ACell->Visible && RectContainsPoint(ACell->ClipRect, P);
}

// ---- Option objects of the control ---------------------------------------------------------------------------

TcxEditingControl* TcxControlOptionsView::EditingControl() const { return dynamic_cast<TcxEditingControl*>(Owner()); }

void TcxControlOptionsView::Changed() {
  if (TcxEditingControl* C = EditingControl()) C->LayoutChanged();
}

void TcxControlOptionsView::SetCellAutoHeight(bool Value) {
  if (FCellAutoHeight == Value) return;
  FCellAutoHeight = Value;
  Changed();
}

void TcxControlOptionsView::SetCellEndEllipsis(bool Value) {
  if (FCellEndEllipsis == Value) return;
  FCellEndEllipsis = Value;
  Changed();
}

void TcxControlOptionsView::SetCellTextMaxLineCount(int Value) {
  if (FCellTextMaxLineCount == Value) return;
  FCellTextMaxLineCount = Value;
  Changed();
}

TScrollStyle TcxControlOptionsView::ScrollBars() const {
  TcxEditingControl* C = EditingControl();
  return C ? C->ScrollBars() : ssBoth;
}

void TcxControlOptionsView::SetScrollBars(TScrollStyle Value) {
  if (TcxEditingControl* C = EditingControl()) C->SetScrollBars(Value);
}

void TcxControlOptionsView::SetShowEditButtons(TcxEditingControlEditShowButtons Value) {
  if (FShowEditButtons == Value) return;
  FShowEditButtons = Value;
  Changed();
}

void TcxControlOptionsView::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxControlOptionsView*>(Source)) {
    SetCellAutoHeight(S->CellAutoHeight());
    SetCellEndEllipsis(S->CellEndEllipsis());
    SetCellTextMaxLineCount(S->CellTextMaxLineCount());
    SetScrollBars(S->ScrollBars());
    SetShowEditButtons(S->ShowEditButtons());
    return;
  }
  TcxOwnedPersistent::Assign(Source);
}

TcxEditingControl* TcxControlOptionsData::EditingControl() const { return dynamic_cast<TcxEditingControl*>(Owner()); }

void TcxControlOptionsData::SetEditing(bool Value) {
  if (FEditing == Value) return;
  FEditing = Value;
  if (!Value)
    if (TcxEditingControl* C = EditingControl())
      if (C->Controller()) C->Controller()->EditingController()->SetEditingItem(nullptr);
  Changed();
}

void TcxControlOptionsData::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxControlOptionsData*>(Source)) {
    SetCancelOnExit(S->CancelOnExit());
    SetEditing(S->Editing());
    return;
  }
  TcxOwnedPersistent::Assign(Source);
}

TcxEditingControl* TcxControlOptionsBehavior::EditingControl() const {
  return dynamic_cast<TcxEditingControl*>(Owner());
}

void TcxControlOptionsBehavior::Changed() {
  if (TcxEditingControl* C = EditingControl())
    if (C->Controller()) C->Controller()->RefreshSelectionParams();
}

#define BX_BEHAVIOR_WRITER(Name)                               \
  void TcxControlOptionsBehavior::Set##Name(bool Value) {       \
    if (F##Name == Value) return;                               \
    F##Name = Value;                                            \
    Changed();                                                  \
  }
BX_BEHAVIOR_WRITER(AlwaysShowEditor)
BX_BEHAVIOR_WRITER(CellHints)
BX_BEHAVIOR_WRITER(FocusCellOnCycle)
BX_BEHAVIOR_WRITER(FocusFirstCellOnNewRecord)
BX_BEHAVIOR_WRITER(GoToNextCellOnEnter)
BX_BEHAVIOR_WRITER(ImmediateEditor)
#undef BX_BEHAVIOR_WRITER

void TcxControlOptionsBehavior::SetGoToNextCellOnTab(bool Value) {
  if (FGoToNextCellOnTab == Value) return;
  FGoToNextCellOnTab = Value;
  if (TcxEditingControl* C = EditingControl()) {
    TcxKeySet K = C->Keys();
    if (Value)
      K.Include(kTab);
    else
      K.Exclude(kTab);
    C->SetKeys(K);
  }
  Changed();
}

void TcxControlOptionsBehavior::SetIncSearch(bool Value) {
  if (FIncSearch == Value) return;
  FIncSearch = Value;
  if (!Value)
    if (TcxEditingControl* C = EditingControl())
      if (C->Controller()) C->Controller()->CancelIncSearch();
}

void TcxControlOptionsBehavior::SetIncSearchItem(TcxCustomInplaceEditContainer* Value) {
  if (FIncSearchItem == Value) return;
  FIncSearchItem = Value;
  if (TcxEditingControl* C = EditingControl())
    if (C->Controller()) C->Controller()->CancelIncSearch();
}

void TcxControlOptionsBehavior::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxControlOptionsBehavior*>(Source)) {
    SetAlwaysShowEditor(S->AlwaysShowEditor());
    SetCellHints(S->CellHints());
    SetFocusCellOnCycle(S->FocusCellOnCycle());
    SetFocusFirstCellOnNewRecord(S->FocusFirstCellOnNewRecord());
    SetGoToNextCellOnEnter(S->GoToNextCellOnEnter());
    SetGoToNextCellOnTab(S->GoToNextCellOnTab());
    SetImmediateEditor(S->ImmediateEditor());
    return;
  }
  TcxOwnedPersistent::Assign(Source);
}

// ---- The editing control -----------------------------------------------------------------------------------

void TcxEditingControl::PublishProperties(TPublisher<TcxEditingControl>& P) {
  P.Property("Styles", &TcxEditingControl::Styles, &TcxEditingControl::SetStyles);
}

TcxEditingControl::TcxEditingControl(TComponent* AOwner) : TcxControl(AOwner) {}

TcxEditingControl::~TcxEditingControl() {
  StopMouseTracking(this);
  DetachItems();
  if (FController) DestroySubClasses();
}

void TcxEditingControl::RecreateSubClasses() {
  if (FController) DestroySubClasses();
  CreateSubClasses();
}

void TcxEditingControl::DetachItems() {
  while (!FItems.empty()) {
    TcxCustomInplaceEditContainer* I = FItems.back();
    FItems.pop_back();
    I->ControlDestroyed();
  }
}

void TcxEditingControl::SetStyles(TcxCustomControlStyles* Value) {
  if (FStyles) FStyles->Assign(Value);
}

bool TcxEditingControl::BufferedPaint() const { return Painter() && Painter()->Buffered(); }

void TcxEditingControl::SetBufferedPaint(bool Value) {
  if (Painter()) Painter()->SetBuffered(Value);
}

TcxControlOptionsBehavior* TcxEditingControl::OptionsBehavior() {
  IcxEditingControlOptions* O = GetOptions();
  return O ? O->GetOptionsBehavior() : nullptr;
}

TcxControlOptionsData* TcxEditingControl::OptionsData() {
  IcxEditingControlOptions* O = GetOptions();
  return O ? O->GetOptionsData() : nullptr;
}

TcxControlOptionsView* TcxEditingControl::OptionsView() {
  IcxEditingControlOptions* O = GetOptions();
  return O ? O->GetOptionsView() : nullptr;
}

TcxCustomControlPainter* TcxEditingControl::Painter() const { return FViewInfo ? FViewInfo->Painter() : nullptr; }

void TcxEditingControl::CreateSubClasses() {
  FStyles.reset(static_cast<TcxCustomControlStyles*>(GetControlStylesClass()->CreateInstance(this)));
  FBrushCache = std::make_unique<TcxBrushCache>();
  // A style of its own, without owner, parent or style controller.
  const TClass StyleClass = GetEditStyleClass();
  if (StyleClass->Creatable())
    FEditStyle.reset(static_cast<TcxEditStyle*>(StyleClass->CreateInstance(nullptr)));
  else
    FEditStyle = std::make_unique<TcxEditStyle>(nullptr, true);
  FEditStyle->LookAndFeel()->SetMasterLookAndFeel(LookAndFeel());
  FController.reset(static_cast<TcxCustomControlController*>(GetControllerClass()->CreateInstance(this)));
  FController->CreateNavigator();
  FDataController.reset(static_cast<TcxCustomDataController*>(GetDataControllerClass()->CreateInstance(this)));
  RecreateViewInfo();
  TcxKeySet K = Keys();
  K.Include(kArrows);
  K.Include(kChars);
  SetKeys(K);
  SetBorderStyle(cxcbsDefault);
  SetDragCursor(crDefault);
}

void TcxEditingControl::DestroySubClasses() {
  FViewInfo.reset();
  FBrushCache.reset();
  FController.reset();
  FEditStyle.reset();
  FDataController.reset();
  FStyles.reset();
}

void TcxEditingControl::UpdateControl(TcxUpdateControlInfo* AInfo) {
  if (!FController) return;
  if (dynamic_cast<TcxDataChangedInfo*>(AInfo)) {
    DataChanged();
  } else if (dynamic_cast<TcxLayoutChangedInfo*>(AInfo)) {
    DataLayoutChanged();
  } else if (auto* F = dynamic_cast<TcxFocusedRecordChangedInfo*>(AInfo)) {
    TcxObjectLinkScope Link(this);
    FController->FocusedRecordChanged(F->PrevFocusedRowIndex, F->FocusedRowIndex);
    if (Link.Alive() && FController) FController->Navigator()->Refresh();
  } else if (auto* S = dynamic_cast<TcxSelectionChangedInfo*>(AInfo)) {
    SelectionChanged(S);
  } else if (auto* U = dynamic_cast<TcxUpdateRecordInfo*>(AInfo)) {
    FController->UpdateRecord(U->RecordIndex);
  }
}

void TcxEditingControl::DataChanged() {
  ChangeLockCount(+1);
  try {
    for (TcxCustomInplaceEditContainer* I : std::vector<TcxCustomInplaceEditContainer*>(FItems)) I->DataChanged();
  } catch (...) {
    --FLockCount;
    if (!IsLocked()) FController->RefreshCells();
    throw;
  }
  --FLockCount;
  if (IsLocked()) return;
  TcxObjectLinkScope Link(this);
  FController->RefreshCells();
  // Items that made their settings anew left their cells to be laid out again.
  if (Link.Alive() && FViewInfo && FViewInfo->GetState(cvis_IsDirty)) LayoutChanged();
}

void TcxEditingControl::DataLayoutChanged() {
  FController->EditingController()->UpdateEditValue();
  FController->RefreshCells();
}

void TcxEditingControl::DoBeginUpdate() {
  ++FLockCount;
  if (FDataController) FDataController->BeginUpdate();
}

void TcxEditingControl::DoEndUpdate() {
  if (FDataController) FDataController->EndUpdate();
  --FLockCount;
  if (FLockCount == 0) AfterUpdateUnlocked();
  LayoutChanged();
}

void TcxEditingControl::EndUpdateNoLayout() {
  if (FDataController) FDataController->EndUpdate();
  --FLockCount;
}

void TcxEditingControl::DoEditChanged(TcxCustomInplaceEditContainer* AItem) { FOnEditChanged(this, AItem); }
void TcxEditingControl::DoEdited(TcxCustomInplaceEditContainer* AItem) { FOnEdited(this, AItem); }

bool TcxEditingControl::DoEditing(TcxCustomInplaceEditContainer* AItem) {
  bool Allow = true;
  FOnEditing(this, AItem, Allow);
  return Allow;
}

void TcxEditingControl::DoEditValueChanged(TcxCustomInplaceEditContainer* AItem) { FOnEditValueChanged(this, AItem); }

void TcxEditingControl::DoInitEdit(TcxCustomInplaceEditContainer* AItem, TcxCustomEdit* AEdit) {
  OnInitEdit(this, AItem, AEdit);
}

void TcxEditingControl::AddItem(TcxCustomInplaceEditContainer* AItem) {
  // Appended: only the new item takes a number.
  FItems.push_back(AItem);
  AItem->SetItemIndex(int(FItems.size()) - 1);
  try {
    FDataController->AddItem(AItem);
  } catch (...) {
    LayoutChanged();
    throw;
  }
  LayoutChanged();
}

void TcxEditingControl::RemoveItem(TcxCustomInplaceEditContainer* AItem) {
  if (FController) {
    // The item's editor closes without accepting, and nothing keeps pointing at the item.
    TcxEditingController* EC = FController->EditingController();
    if (EC->EditingItem() == AItem) EC->SetEditingItem(nullptr);
    EC->ItemRemoved(AItem);
    FController->ClearFocusedItem(AItem);
    if (OptionsBehavior() && OptionsBehavior()->IncSearchItem() == AItem) OptionsBehavior()->FIncSearchItem = nullptr;
  }
  // Found by its number; only the items after it are numbered again (freeing items from the
  // last costs one step each).
  const int Index = AItem->ItemIndex();
  size_t Pos = Index >= 0 && size_t(Index) < FItems.size() && FItems[size_t(Index)] == AItem
                   ? size_t(Index)
                   : size_t(std::find(FItems.begin(), FItems.end(), AItem) - FItems.begin());
  if (Pos < FItems.size()) FItems.erase(FItems.begin() + std::ptrdiff_t(Pos));
  if (FDataController) FDataController->RemoveItem(AItem);
  for (size_t I = std::min(Pos, FItems.size()); I < FItems.size(); ++I) FItems[I]->SetItemIndex(int(I));
  AItem->SetItemIndex(-1);
  LayoutChanged();
}

void TcxEditingControl::RenumberItems() {
  for (size_t I = 0; I < FItems.size(); ++I) FItems[I]->SetItemIndex(int(I));
}

void TcxEditingControl::ExchangeItems(int AIndex1, int AIndex2) {
  const int Count = int(FItems.size());
  if (AIndex1 < 0 || AIndex2 < 0 || AIndex1 >= Count || AIndex2 >= Count || AIndex1 == AIndex2) return;
  std::swap(FItems[size_t(AIndex1)], FItems[size_t(AIndex2)]);
  FItems[size_t(AIndex1)]->SetItemIndex(AIndex1);
  FItems[size_t(AIndex2)]->SetItemIndex(AIndex2);
}

void TcxEditingControl::CalculateViewInfo() { FViewInfo->Calculate(); }

TClass TcxEditingControl::GetControllerClass() { return TcxCustomControlController::StaticClass(); }
TClass TcxEditingControl::GetControlStylesClass() { return TcxCustomControlStyles::StaticClass(); }
TClass TcxEditingControl::GetDataControllerClass() { return TcxControlDataController::StaticClass(); }
TClass TcxEditingControl::GetDragImageHelperClass() { return TcxDragImageHelper::StaticClass(); }
TClass TcxEditingControl::GetEditStyleClass() { return TcxEditStyle::StaticClass(); }
TClass TcxEditingControl::GetEditingControllerClass() { return TcxEditingController::StaticClass(); }
TClass TcxEditingControl::GetHitTestControllerClass() { return TcxCustomHitTestController::StaticClass(); }
TClass TcxEditingControl::GetHotTrackControllerClass() { return TcxHotTrackController::StaticClass(); }
TClass TcxEditingControl::GetViewInfoClass() { return TcxCustomControlViewInfo::StaticClass(); }
TClass TcxEditingControl::GetPainterClass() { return TcxCustomControlPainter::StaticClass(); }

bool TcxEditingControl::IsLocked() {
  return FLockCount > 0 || IsLoading() || IsDestroying() || !HandleAllocated() || !FViewInfo;
}

void TcxEditingControl::RecreateViewInfo() {
  if (FController) {
    FController->EditingController()->SetEditingItem(nullptr);
    FController->ClearHitInfo();
  }
  FViewInfo.reset();
  FViewInfo.reset(static_cast<TcxCustomControlViewInfo*>(GetViewInfoClass()->CreateInstance(this)));
}

void TcxEditingControl::PostEditValue() {
  if (FController) FController->EditingController()->UpdateValue();
}

bool TcxEditingControl::IsDragImageShown() {
  TcxControlOptionsBehavior* OB = OptionsBehavior();
  return OB && OB->DragDropText();
}

void TcxEditingControl::FreeDragImageObject() {
  if (!FDragImageObject) return;
  RemoveDragMouseHook();
  FDragImageObject.reset();
}

void TcxEditingControl::LayoutChanged() {
  if (FViewInfo) FViewInfo->SetState(cvis_IsDirty, true);
  if (IsLocked()) return;
  ++FChangesCount;
  FController->PrepareForLayout();
  BeginUpdate();
  try {
    CalculateViewInfo();
  } catch (...) {
    if (FViewInfo) FViewInfo->SetState(cvis_IsDirty, false);
    EndUpdateNoLayout();
    RecalcScrollBars();
    --FChangesCount;
    throw;
  }
  FViewInfo->SetState(cvis_IsDirty, false);
  EndUpdateNoLayout();
  const TRect Calculated = GetClientBounds();
  RecalcScrollBars();
  // Showing or hiding a scroll bar changes the client the layout was made for: lay it out once
  // more for the client the bars leave (the bars then keep their visibility).
  if (GetClientBounds() != Calculated) {
    BeginUpdate();
    try {
      CalculateViewInfo();
    } catch (...) {
      if (FViewInfo) FViewInfo->SetState(cvis_IsDirty, false);
      EndUpdateNoLayout();
      --FChangesCount;
      throw;
    }
    FViewInfo->SetState(cvis_IsDirty, false);
    EndUpdateNoLayout();
    RecalcScrollBars();
  }
  --FChangesCount;
  if (FChangesCount == 0) {
    FController->HitTestController()->Recalculate();
    FController->EditingController()->RequestEditUpdate();
    FLayoutChanged = true;
    AfterLayoutChanged();
    Invalidate();
  }
}

void TcxEditingControl::ViewChanged() {
  if (FViewInfo) FViewInfo->SetState(cvis_StyleInvalid, true);
  LayoutChanged();
}

bool TcxEditingControl::HasFocus() {
  if (TcxControl::HasFocus()) return true;
  return FController && FController->IsEditorFocused();
}

void TcxEditingControl::MouseLeave() { DoMouseLeave(this); }

TCursor TcxEditingControl::GetCursorAt(int X, int Y) {
  if (FController) {
    const TCursor C = FController->GetCursor(X, Y);
    if (C != crDefault) return C;
  }
  return TcxControl::GetCursorAt(X, Y);
}

TcxMouseWheelScrollingKind TcxEditingControl::GetWheelScrollKind() {
  const TcxMouseWheelScrollingKind K = TcxControl::GetWheelScrollKind();
  if (K != mwskNone || !FController) return K;
  return FController->GetMouseWheelScrollKind();
}

bool TcxEditingControl::AllowDesignHitTest(int X, int Y, TShiftState Shift) {
  return FController && FController->HitTestController()->DesignHitTest(X, Y, Shift);
}

TClass TcxEditingControl::GetDragAndDropObjectClass() {
  return FController ? FController->GetDragAndDropObjectClass() : nullptr;
}

bool TcxEditingControl::MayStartDragAndDrop(int X, int Y) {
  return FController && FController->StartDragAndDrop(TPoint{X, Y});
}

bool TcxEditingControl::CanFocusEx() { return TcxControl::CanFocusEx() && (!FController || FController->CanTakeFocus()); }

void TcxEditingControl::HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {
  if (!FController) return;
  FController->EditingController()->RequestEditUpdate();
  FController->Scroll(AKind, ACode, APosition);
}

void TcxEditingControl::CalcScrollBarsInfo() {
  if (FController) FController->InitScrollBarsParameters();
}

void TcxEditingControl::HandleLookAndFeelChange(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
  if (!FController) return;
  TcxObjectLinkScope Link(this);
  TcxEditingController* EC = FController->EditingController();
  const bool WasEditing = EC->IsEditing();
  if (WasEditing) EC->HideEdit(true);
  if (!Link.Alive()) return;
  TcxControl::HandleLookAndFeelChange(Sender, AChangedValues);
  BeginUpdate();
  try {
    for (TcxCustomInplaceEditContainer* I : std::vector<TcxCustomInplaceEditContainer*>(FItems)) I->UpdatePropertiesValue();
    ViewChanged();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  if (Link.Alive() && WasEditing && FController) EC->ShowEdit(FController->FocusedItem());
}

void TcxEditingControl::DoFocusChanged() {
  TcxObjectLinkScope Link(this);
  TcxControl::DoFocusChanged();
  if (Link.Alive() && !IsDestroying() && FController) FController->FocusChanged();
}

void TcxEditingControl::DoMouseEnter(TControl* AControl) {
  TcxObjectLinkScope Link(this);
  TcxControl::DoMouseEnter(AControl);
  if (!Link.Alive() || !FController) return;
  if (HandleAllocated()) StartMouseTracking(this, GetBounds(), this);
  FController->MouseEnter();
}

void TcxEditingControl::DoMouseLeave(TControl* AControl) {
  StopMouseTracking(this);
  TcxObjectLinkScope Link(this);
  if (FController) FController->MouseLeave();
  if (Link.Alive()) TcxControl::DoMouseLeave(AControl);
}

void TcxEditingControl::BeginInternalDrag() {
  TcxObjectLinkScope Link(this);
  if (FController) FController->BeforeInternalDrag();
  if (Link.Alive()) TcxControl::BeginInternalDrag();
}

void TcxEditingControl::InternalDragMove(const TPoint& P, bool& Accepted) {
  TcxObjectLinkScope Link(this);
  TcxControl::InternalDragMove(P, Accepted);
  TPoint Q = P;
  if (Link.Alive() && FController) FController->InternalDragMove(Q, Accepted);
}

void TcxEditingControl::EndInternalDrag(bool Accepted) {
  TcxObjectLinkScope Link(this);
  TcxControl::EndInternalDrag(Accepted);
  if (!Link.Alive()) return;
  if (FController) FController->AfterInternalDrag();
  FDragPos = TPoint{0, 0};
}

void TcxEditingControl::AlignControls(TControl* AControl, TRect& Rect) {
  // In-place editors are placed by the editing controller only.
  if (dynamic_cast<TcxCustomEdit*>(AControl)) return;
  TcxControl::AlignControls(AControl, Rect);
}

void TcxEditingControl::Loaded() {
  TcxControl::Loaded();
  if (FDataController) FDataController->AfterLoad();
  LayoutChanged();
  AfterHandleCreated();
}

void TcxEditingControl::WndProc(TMessage& Message) {
  TcxObjectLinkScope Link(this);
  if (FController) FController->WndProc(Message);
  if (Link.Alive()) TcxControl::WndProc(Message);
}

void TcxEditingControl::Dispatch(TMessage& Message) {
  TcxObjectLinkScope Link(this);
  switch (Message.Msg) {
    case WM_CANCELMODE: {
      if (FController) FController->DragCancel = true;
      TcxControl::Dispatch(Message);
      if (Link.Alive() && FController) FController->DragCancel = false;
      return;
    }
    case WM_SETCURSOR:
      if (IsDesigning() && DragAndDropState() == ddsNone && FController) {
        TPoint P{};
        GetCursorPos(&P);
        P = ScreenToClient(P);
        TcxCustomHitTestController* HT = FController->HitTestController();
        if (HT->DesignHitTest(P.x, P.y, {})) {
          ::SetCursor(Screen().Cursors(HT->GetCurrentCursor()));
          Message.Result = 1;
          return;
        }
      }
      break;
    default: break;
  }
  TcxControl::Dispatch(Message);
}

void TcxEditingControl::DblClick() {
  TcxObjectLinkScope Link(this);
  if (FController) FController->DblClick();
  if (Link.Alive()) TcxControl::DblClick();
}

void TcxEditingControl::CreateParams(TCreateParams& Params) {
  TcxControl::CreateParams(Params);
  Params.WindowClassStyle &= ~UINT(CS_VREDRAW | CS_HREDRAW);
}

void TcxEditingControl::CreateWnd() {
  TcxControl::CreateWnd();
  if (FViewInfo) FViewInfo->SetState(cvis_StyleInvalid, true);
  LayoutChanged();
  AfterHandleCreated();
}

void TcxEditingControl::Resize() {
  TcxObjectLinkScope Link(this);
  TcxControl::Resize();
  if (Link.Alive()) LayoutChanged();
}

void TcxEditingControl::Paint() {
  const bool HidDragImage = FDragImageObject && HandleAllocated() && HideDragImageForPaint(Handle());
  TcxObjectLinkScope Link(this);
  if (FController) FController->BeforePaint();
  try {
    TcxControl::Paint();
    if (FViewInfo) FViewInfo->Painter()->Paint();
  } catch (...) {
    if (Link.Alive() && FController) FController->AfterPaint();
    if (HidDragImage) ShowDragImageAfterPaint();
    throw;
  }
  if (Link.Alive() && FController) FController->AfterPaint();
  if (HidDragImage) ShowDragImageAfterPaint();
}

void TcxEditingControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  if (FController) {
    FController->HideHint();
    FController->Pressed = true;
    FController->BeforeMouseDown(Button, Shift, X, Y);
  }
  FDragPos = TPoint{X, Y};
  // The press focuses the control first, and the focused editor's exit may refuse its value: it
  // then shows why and takes the focus back, and the press must not move the focus on.
  TcxCustomEdit* FocusedEdit = nullptr;
  if (FController && FController->EditingController()->IsEditing())
    if (TcxCustomEdit* E = FController->EditingController()->Edit(); E && E->Focused()) FocusedEdit = E;
  TcxObjectLinkScope EditLink(FocusedEdit);
  TcxControl::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive() || !FController) return;
  // Another control kept the focus (an editor elsewhere refused its value and took the focus
  // back): the press neither focuses a row nor opens a cell here, so that this control and the
  // one still being edited go on showing the same thing.
  if (PressFoundNoFocus()) {
    FController->Pressed = false;
    return;
  }
  TcxEditingController* EC = FController->EditingController();
  const bool ExitRefused = FocusedEdit && EditLink.Alive() && EC->IsEditing() && EC->Edit() == FocusedEdit &&
                           FocusedEdit->Focused();
  FController->HitTestController()->HitTestAt(X, Y, Shift);
  if (!EC->IsErrorOnEditExit() && !ExitRefused) FController->MouseDown(Button, Shift, X, Y);
}

void TcxEditingControl::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseMove(Shift, X, Y);
  if (!Link.Alive() || !FController) return;
  FController->HitTestController()->HitTestAt(X, Y, Shift);
  if (DragAndDropState() == ddsNone) FController->MouseMove(Shift, X, Y);
}

void TcxEditingControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  if (FController) FController->Pressed = false;
  if (!FController) {
    TcxControl::MouseUp(Button, Shift, X, Y);
    return;
  }
  FController->HitTestController()->HitTestAt(X, Y, Shift);
  if (DragAndDropState() != ddsNone) {
    TcxControl::MouseUp(Button, Shift, X, Y);
    if (Link.Alive() && FController) FController->MouseUp(Button, Shift, X, Y);
  } else {
    FController->MouseUp(Button, Shift, X, Y);
    if (Link.Alive()) TcxControl::MouseUp(Button, Shift, X, Y);
  }
  if (Link.Alive() && FController) FController->AfterMouseUp();
}

void TcxEditingControl::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  if (FController) FController->DragCancel = Key == VK_ESCAPE;
  TcxControl::KeyDown(Key, Shift);
  if (!Link.Alive() || !FController) return;
  FController->DragCancel = false;
  if (Key != 0) FController->KeyDown(Key, Shift);
}

void TcxEditingControl::KeyPress(uint32_t& Key) {
  TcxObjectLinkScope Link(this);
  TcxControl::KeyPress(Key);
  if (Link.Alive() && FController && Key != 0) FController->KeyPress(Key);
}

void TcxEditingControl::KeyUp(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  TcxControl::KeyUp(Key, Shift);
  if (Link.Alive() && FController && Key != 0) FController->KeyUp(Key, Shift);
}

void TcxEditingControl::DoExit() {
  TcxObjectLinkScope Link(this);
  if (FController) FController->ControlExit();
  if (Link.Alive()) TcxControl::DoExit();
}

void TcxEditingControl::DoStartDrag(TDragObject*& DragObject) {
  TcxObjectLinkScope Link(this);
  if (FController) {
    FController->HitTestController()->HitTestAt(FDragPos.x, FDragPos.y, {});
    FController->BeforeStartDrag();
  }
  if (!Link.Alive()) return;
  TcxControl::DoStartDrag(DragObject);
  if (!Link.Alive() || !FController) return;
  FController->StartDrag(DragObject);
  if (!Link.Alive()) return;
  FreeDragImageObject();
  if (IsDragImageShown()) {
    FDragImageObject = std::make_unique<TcxDragImageHelper>(this, FDragPos);
    InstallDragMouseHook(this);
  }
}

void TcxEditingControl::DoEndDrag(TObject* Target, int X, int Y) {
  TcxObjectLinkScope Link(this);
  if (FController) FController->EndDrag(Target, X, Y);
  if (!Link.Alive()) return;
  TcxControl::DoEndDrag(Target, X, Y);
  if (!Link.Alive()) return;
  if (FController) {
    FController->Pressed = false;
    FController->AfterMouseUp();
  }
  if (!Link.Alive()) return;
  FreeDragImageObject();
  FDragPos = TPoint{0, 0};
}

void TcxEditingControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  TcxObjectLinkScope Link(this);
  TcxControl::DragOver(Source, X, Y, State, Accept);
  if (Link.Alive() && FController) FController->DragOver(Source, X, Y, State, Accept);
}

void TcxEditingControl::DragDrop(TObject* Source, int X, int Y) {
  TcxObjectLinkScope Link(this);
  if (FController) FController->DragDrop(Source, X, Y);
  if (Link.Alive()) TcxControl::DragDrop(Source, X, Y);
}

// ---- The extended editing control ------------------------------------------------------------------------

TcxExtEditingControl::TcxExtEditingControl(TComponent* AOwner) : TcxEditingControl(AOwner) {}

TcxExtEditingControl::~TcxExtEditingControl() {
  StopMouseTracking(this);
  DetachItems();
  if (Controller()) DestroySubClasses();
}

TClass TcxExtEditingControl::GetOptionsBehaviorClass() { return TcxControlOptionsBehavior::StaticClass(); }
TClass TcxExtEditingControl::GetOptionsDataClass() { return TcxControlOptionsData::StaticClass(); }
TClass TcxExtEditingControl::GetOptionsViewClass() { return TcxControlOptionsView::StaticClass(); }

void TcxExtEditingControl::CreateSubClasses() {
  FOptionsBehavior.reset(static_cast<TcxControlOptionsBehavior*>(GetOptionsBehaviorClass()->CreateInstance(this)));
  FOptionsData.reset(static_cast<TcxControlOptionsData*>(GetOptionsDataClass()->CreateInstance(this)));
  FOptionsView.reset(static_cast<TcxControlOptionsView*>(GetOptionsViewClass()->CreateInstance(this)));
  TcxEditingControl::CreateSubClasses();
}

void TcxExtEditingControl::DestroySubClasses() {
  TcxEditingControl::DestroySubClasses();
  FOptionsBehavior.reset();
  FOptionsData.reset();
  FOptionsView.reset();
}
