// The check list box: items with checks, their painting and toggling, and the edit value of
// their states.

#include "ui/editorset/cxCheckListBox.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/controls/NativeControls.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ControlsMessages.h"
#include "platform/win/Keys.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/editorset/cxExtEditUtils.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/dxThemeManager.h"

namespace {

bool SameVariantExactly(const Variant& A, const Variant& B) { return A.VarType() == B.VarType() && A == B; }

}  // namespace

// ---- Item -------------------------------------------------------------------------------------------------------

void TcxCheckListBoxItem::PublishProperties(TPublisher<TcxCheckListBoxItem>& P) {
  using T = TcxCheckListBoxItem;
  P.Property("Enabled", &T::Enabled, &T::SetEnabled).Default(true);
  P.Property("ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
  P.Property("State", &T::State, &T::SetState).Default(cbsUnchecked);
  P.Property("Tag", &T::Tag, &T::SetTag).Default(0);
  P.Property("Text", &T::Text, &T::SetText);
}

TcxCheckListBoxItems* TcxCheckListBoxItem::Items() const { return static_cast<TcxCheckListBoxItems*>(Collection()); }

void TcxCheckListBoxItem::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Changed(false);
}

void TcxCheckListBoxItem::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  Changed(false);
}

TcxCheckBoxState TcxCheckListBoxItem::State() const {
  if (TcxCheckListBoxItems* L = Items())
    if (L->InnerList() && L->InnerList()->CheckListBox()) L->InnerList()->CheckListBox()->EnsureStatesDecoded();
  return FState;
}

void TcxCheckListBoxItem::SetState(TcxCheckBoxState Value) {
  TcxCheckListBoxItems* L = Items();
  TcxCustomInnerCheckListBox* Inner = L ? L->InnerList() : nullptr;
  TcxCustomCheckListBox* Box = Inner ? Inner->CheckListBox() : nullptr;
  if (Box) Box->EnsureStatesDecoded();
  // The integer format keeps no grayed items.
  if (Value == cbsGrayed && Box && Box->EditValueFormat() == cvfInteger) Value = cbsUnchecked;
  if (Value == FState) return;
  if (Box && !L->StatesLocked() && !Box->NoteStatesChanging()) return;
  FState = Value;
  if (!Inner) return;
  Inner->InvalidateCheck(Index());
  if (!L->StatesLocked()) Inner->StatesToEditValue();
}

void TcxCheckListBoxItem::SetText(const String& Value) {
  if (Value == FText) return;
  if (TcxCheckListBoxItems* Owner = Items(); Owner && Owner->UpdateCount() == 0 && !Owner->NoteChanging()) return;
  FText = Value;
  TcxCheckListBoxItems* L = Items();
  if (!L) return;
  if (L->UpdateCount() > 0) {
    L->FStringsStale = true;
    return;
  }
  TcxCustomInnerCheckListBox* Inner = L->InnerList();
  if (!Inner) return;
  if (Index() < Inner->Items()->Count()) Inner->Items()->Put(Index(), FText);
  if (TcxCustomCheckListBox* Box = Inner->CheckListBox(); Box && Box->Sorted()) Box->SortItems();
  Changed(false);
}

String TcxCheckListBoxItem::GetDisplayName() const {
  return FText.empty() ? TCollectionItem::GetDisplayName() : FText;
}

void TcxCheckListBoxItem::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxCheckListBoxItem*>(Source)) {
    SetText(S->Text());
    SetEnabled(S->Enabled());
    SetImageIndex(S->ImageIndex());
    SetItemObject(S->ItemObject());
    SetState(S->State());
    SetTag(S->Tag());
    return;
  }
  TCollectionItem::Assign(Source);
}

// ---- Items ------------------------------------------------------------------------------------------------------

TcxCheckListBoxItems::TcxCheckListBoxItems(TcxCustomInnerCheckListBox* AOwner)
    : TOwnedCollection(AOwner, TcxCheckListBoxItem::StaticClass()), FInnerList(AOwner) {}

bool TcxCheckListBoxItems::NoteChanging() {
  TcxCustomCheckListBox* Box = FInnerList ? FInnerList->CheckListBox() : nullptr;
  if (!Box || Box->IsDestroying()) return true;
  return Box->NoteStatesChanging();
}

TcxCheckListBoxItem* TcxCheckListBoxItems::Add() {
  if (UpdateCount() == 0 && !NoteChanging()) return nullptr;
  return static_cast<TcxCheckListBoxItem*>(TOwnedCollection::Add());
}

void TcxCheckListBoxItems::BeginUpdate() {
  // A bracket compares the value at its end with the value at its start.
  if (UpdateCount() == 0) NoteChanging();
  TOwnedCollection::BeginUpdate();
}

int TcxCheckListBoxItems::IndexOfText(const String& AText) const {
  for (int I = 0; I < Count(); ++I)
    if (AreStringsEqual(Items(I)->Text(), AText, false)) return I;
  return -1;
}

void TcxCheckListBoxItems::Notify(TCollectionItem* AItem, TCollectionNotification AAction) {
  if (AAction == cnDeleting && UpdateCount() == 0) NoteChanging();
  TOwnedCollection::Notify(AItem, AAction);
  if (!FInnerList || !FInnerList->CheckListBox() || FInnerList->CheckListBox()->IsDestroying()) return;
  // The list's strings follow additions and removals at once outside a bracket; inside one the
  // end brings them all up to date in one pass.
  if (UpdateCount() > 0) {
    FStringsStale = true;
    return;
  }
  TStrings* Strings = FInnerList->Items();
  if (AAction == cnAdded) {
    const int At = std::min(AItem->Index(), Strings->Count());
    Strings->Insert(At, static_cast<TcxCheckListBoxItem*>(AItem)->Text());
  } else if (AAction == cnDeleting) {
    if (AItem->Index() < Strings->Count()) Strings->Delete(AItem->Index());
  }
  if (UpdateCount() > 0)
    FStringsStale = true;
  else
    FOnlyAddedOrRemoved = true;
}

// The list's strings made equal to the items' texts. Writing a text in place replaces the list's
// entry, which shifts every entry after it, so a pass of such writes (after a sort, say) costs the
// square of the count. Instead the list is cut where it first differs and the texts from there on
// are appended, in time linear in what is cut and appended; the selection and the top row stay on
// their row numbers, as with writes in place.
void TcxCheckListBoxItems::SyncStrings(TStrings* Strings) {
  const int Kept = std::min(Strings->Count(), Count());
  int First = 0;
  while (First < Kept && Strings->Get(First) == Items(First)->Text()) ++First;
  const int Old = Strings->Count();
  if (First < Old) {
    TcxCustomInnerCheckListBox* L = FInnerList;
    const int ItemIndex = L->ItemIndex(), TopIndex = L->TopIndex();
    std::vector<TObject*> Objects;
    std::vector<int> Selected;
    for (int I = First; I < std::min(Old, Count()); ++I) {
      Objects.push_back(Strings->GetObject(I));
      if (L->MultiSelect() && L->Selected(I)) Selected.push_back(I);
    }
    for (int I = Old - 1; I >= First; --I) Strings->Delete(I);
    for (int I = First; I < Count(); ++I) {
      const size_t At = size_t(I - First);
      Strings->AddObject(Items(I)->Text(), At < Objects.size() ? Objects[At] : nullptr);
    }
    for (int I : Selected) L->SetSelected(I, true);
    if (ItemIndex >= First && ItemIndex < Count()) {
      if (!L->MultiSelect())
        L->SetItemIndex(ItemIndex);
      else if (L->HandleAllocated())
        SendMessage(L->Handle(), LB_SETCARETINDEX, WPARAM(ItemIndex), 0);
    }
    if (TopIndex != L->TopIndex()) L->SetTopIndex(TopIndex);
    return;
  }
  for (int I = Old; I < Count(); ++I) Strings->Add(Items(I)->Text());
}

void TcxCheckListBoxItems::Update(TCollectionItem* AItem) {
  TOwnedCollection::Update(AItem);
  if (!FInnerList) return;
  TcxCustomCheckListBox* Box = FInnerList->CheckListBox();
  if (!Box || Box->IsDestroying()) return;
  if (!AItem) {
    TStrings* Strings = FInnerList->Items();
    const bool Full = FStringsStale || !FOnlyAddedOrRemoved || Strings->Count() != Count();
    FStringsStale = FOnlyAddedOrRemoved = false;
    if (Full) {
      Strings->BeginUpdate();
      try {
        SyncStrings(Strings);
      } catch (...) {
        Strings->EndUpdate();
        throw;
      }
      Strings->EndUpdate();
    }
    if (Box->Sorted()) Box->SortItems();
    FInnerList->InvalidateAll();
  } else {
    FInnerList->InvalidateItem(AItem->Index());
  }
  if (Box->EditValueDerivedFromStates())
    Box->MarkStatesChanged();
  else
    Box->FDecodePending = true;
}

// ---- Inner list -------------------------------------------------------------------------------------------------

TcxCustomInnerCheckListBox::TcxCustomInnerCheckListBox(TComponent* AOwner)
    : TcxCustomInnerListBox(AOwner), FItems(std::make_unique<TcxCheckListBoxItems>(this)) {
  FMetrics = GetLayoutMetrics();
}

TcxCustomInnerCheckListBox::~TcxCustomInnerCheckListBox() {
  StopMouseTracking(this);
  FCheckListBox = nullptr;
  FItems.reset();
}

TBitmap* TcxCustomInnerCheckListBox::Glyph() {
  if (!FGlyph) {
    FGlyph = std::make_unique<TBitmap>();
    FGlyph->OnChange = TNotifyEvent(this, &TcxCustomInnerCheckListBox::GlyphChanged);
  }
  return FGlyph.get();
}

void TcxCustomInnerCheckListBox::SetGlyph(TBitmap* Value) {
  if (!Value) {
    FGlyph.reset();
    UpdateItemHeight();
    return;
  }
  Glyph()->Assign(Value);
}

void TcxCustomInnerCheckListBox::GlyphChanged(TObject*) { UpdateItemHeight(); }

void TcxCustomInnerCheckListBox::SetGlyphCount(int Value) {
  if (Value == FGlyphCount) return;
  FGlyphCount = Value;
  if (FGlyph) UpdateItemHeight();
}

void TcxCustomInnerCheckListBox::CreateParams(TCreateParams& Params) {
  TcxCustomInnerListBox::CreateParams(Params);
  if (!(Params.Style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) Params.Style |= LBS_OWNERDRAWFIXED;
}

TSize TcxCustomInnerCheckListBox::GetCheckSize() {
  TcxCustomCheckListBox* Box = FCheckListBox;
  const bool Native = Box && Box->NativeCheckGlyph();
  TBitmap* Strip = FGlyph.get();
  const bool Custom = IsCheckGlyphStripUsable(Strip, FGlyphCount);
  const TcxLookAndFeelKind Kind = Box ? Box->Style()->LookAndFeel()->GetKind() : lfStandard;
  const int Gap = GetCheckGlyphKindBorderGap(Kind, Native, Custom);
  TcxCanvas* C = cxCanvas();
  const TSize Glyph = MeasureCheckGlyph(*C, Native, Strip, FGlyphCount);
  return TSize{Glyph.cx - 2 * Gap, Glyph.cy - 2 * Gap};
}

TRect TcxCustomInnerCheckListBox::GetCheckRect(const TRect& ARow, bool AForPainting) {
  if (!FCheckListBox || !FCheckListBox->ShowChecks()) return TRect{};
  const TSize Size = GetCheckSize();
  int X = ARow.left + FMetrics.LeftIndent + FMetrics.CheckMargin;
  TCustomImageList* Images = FCheckListBox->Images();
  if (Images && FCheckListBox->ImageLayout() == ilBeforeChecks) X += Images->Width() + 2 * FMetrics.ImageMargin;
  const int Top = ARow.top + (ARow.bottom - ARow.top - Size.cy) / 2;
  TRect R{X, Top, X + Size.cx, Top + Size.cy};
  if (UseRightToLeftAlignment()) {
    const int Width = R.right - R.left;
    R.right = ARow.right - (R.left - ARow.left);
    R.left = R.right - Width;
  }
  if (AForPainting) {
    const bool Custom = IsCheckGlyphStripUsable(FGlyph.get(), FGlyphCount);
    const int Gap =
        GetCheckGlyphKindBorderGap(FCheckListBox->Style()->LookAndFeel()->GetKind(), FCheckListBox->NativeCheckGlyph(), Custom);
    R = TRect{R.left - Gap, R.top - Gap, R.right + Gap, R.bottom + Gap};
  }
  return R;
}

TRect TcxCustomInnerCheckListBox::GetImageRect(const TRect& ARow) {
  TCustomImageList* Images = FCheckListBox ? FCheckListBox->Images() : nullptr;
  if (!Images) return TRect{};
  int X = ARow.left + FMetrics.LeftIndent + FMetrics.ImageMargin;
  if (FCheckListBox->ShowChecks() && FCheckListBox->ImageLayout() == ilAfterChecks)
    X += 2 * FMetrics.CheckMargin + GetCheckSize().cx;
  const int Top = ARow.top + (ARow.bottom - ARow.top - Images->Height()) / 2;
  TRect R{X, Top, X + Images->Width(), Top + Images->Height()};
  if (UseRightToLeftAlignment()) {
    const int Width = R.right - R.left;
    R.right = ARow.right - (R.left - ARow.left);
    R.left = R.right - Width;
  }
  return R;
}

int TcxCustomInnerCheckListBox::GetTextOffset() {
  if (!FCheckListBox) return 0;
  const bool Checks = FCheckListBox->ShowChecks();
  TCustomImageList* Images = FCheckListBox->Images();
  int Offset = FMetrics.LeftIndent;
  if (Checks || Images) Offset += FMetrics.TextGap;
  if (Checks) Offset += 2 * FMetrics.CheckMargin + GetCheckSize().cx;
  if (Images) Offset += Images->Width() + 2 * FMetrics.ImageMargin;
  return Offset;
}

int TcxCustomInnerCheckListBox::GetItemHeight() {
  TcxCanvas* C = cxCanvas();
  C->GetFont().Assign(Font());
  int Height = C->TextHeight("Zg");
  if (FCheckListBox && FCheckListBox->ShowChecks())
    Height = std::max(Height, GetCheckSize().cy + 2 * FMetrics.CheckMargin);
  if (TCustomImageList* Images = FCheckListBox ? FCheckListBox->Images() : nullptr)
    Height = std::max(Height, Images->Height() + 2 * FMetrics.ImageMargin);
  return Height;
}

void TcxCustomInnerCheckListBox::UpdateItemHeight() {
  if (!HandleAllocated()) return;
  SendMessage(Handle(), LB_SETITEMHEIGHT, 0, LPARAM(GetItemHeight()));
  UpdateScrollBars();
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

int TcxCustomInnerCheckListBox::GetCheckAt(const TPoint& P) {
  const int Index = ItemAtPos(P, true);
  if (Index < 0 || Index >= FItems->Count()) return -1;
  const TRect Check = GetCheckRect(ItemRect(Index), false);
  return P.x >= Check.left && P.x < Check.right && P.y >= Check.top && P.y < Check.bottom ? Index : -1;
}

void TcxCustomInnerCheckListBox::InvalidateAll() {
  if (HandleAllocated()) ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TcxCustomInnerCheckListBox::InvalidateItem(int AIndex) {
  if (!HandleAllocated() || AIndex < 0 || AIndex >= Items()->Count()) return;
  const RECT R = ItemRect(AIndex);
  ::InvalidateRect(Handle(), &R, TRUE);
}

void TcxCustomInnerCheckListBox::InvalidateCheck(int AIndex) {
  if (!HandleAllocated() || AIndex < 0 || AIndex >= Items()->Count()) return;
  const RECT R = GetCheckRect(ItemRect(AIndex), true);
  ::InvalidateRect(Handle(), &R, FALSE);
}

bool TcxCustomInnerCheckListBox::CanModify() {
  return !FCheckListBox || FCheckListBox->DataBinding()->CanModify();
}

void TcxCustomInnerCheckListBox::ToggleItem(int AIndex) {
  if (AIndex < 0 || AIndex >= FItems->Count()) return;
  TcxCheckListBoxItem* Item = FItems->Items(AIndex);
  if (!Item->Enabled()) return;
  if (FCheckListBox && FCheckListBox->Focused() && !CanModify()) return;
  const TcxCheckBoxState Old = Item->State();
  TcxCheckBoxState New = cbsChecked;
  if (Old == cbsUnchecked)
    New = FAllowGrayed && FCheckListBox && FCheckListBox->EditValueFormat() != cvfInteger ? cbsGrayed : cbsChecked;
  else if (Old == cbsChecked)
    New = cbsUnchecked;
  TcxObjectLinkScope Link(this);
  Item->SetState(New);
  if (Link.Alive()) DoClickCheck(AIndex, Old, New);
}

void TcxCustomInnerCheckListBox::DoClickCheck(int AIndex, TcxCheckBoxState APrevState, TcxCheckBoxState ANewState) {
  OnClickCheck(FCheckListBox ? static_cast<TObject*>(FCheckListBox) : this, AIndex, APrevState, ANewState);
}

void TcxCustomInnerCheckListBox::SetCheckHotTrack(int AHot, int APressed) {
  if (AHot == FHotCheckIndex && APressed == FPressedCheckIndex) return;
  // Only checks whose look changes are painted again.
  const int Before[] = {FHotCheckIndex, FPressedCheckIndex};
  FHotCheckIndex = AHot;
  FPressedCheckIndex = APressed;
  for (int I : {Before[0], Before[1], AHot, APressed})
    if (I >= 0) InvalidateCheck(I);
}

void TcxCustomInnerCheckListBox::UpdateCheckHotTrack(TShiftState AShift, const TPoint& P) {
  const int Under = GetCheckAt(P);
  if (FCheckPressedIndex < 0) {
    const bool Held = AShift.Contains(ssShift) || AShift.Contains(ssCtrl) || AShift.Contains(ssAlt) ||
                      AShift.Contains(ssLeft) || AShift.Contains(ssRight) || AShift.Contains(ssMiddle);
    SetCheckHotTrack(Held ? FHotCheckIndex : Under, FPressedCheckIndex);
  } else {
    SetCheckHotTrack(-1, Under == FCheckPressedIndex ? FCheckPressedIndex : -1);
  }
  if (HandleAllocated()) StartMouseTracking(this, ClientRect(), this);
}

void TcxCustomInnerCheckListBox::MouseLeave() { SetCheckHotTrack(-1, -1); }

void TcxCustomInnerCheckListBox::DoMouseLeave(TControl* AControl) {
  TcxObjectLinkScope Link(this);
  TcxCustomInnerListBox::DoMouseLeave(AControl);
  if (!Link.Alive()) return;
  SetCheckHotTrack(-1, -1);
  StopMouseTracking(this);
}

void TcxCustomInnerCheckListBox::StatesToEditValue() {
  if (FCheckListBox) FCheckListBox->MarkStatesChanged();
}

void TcxCustomInnerCheckListBox::EditValueToStates() {
  TcxCustomCheckListBox* Box = FCheckListBox;
  if (!Box) return;
  // Each conversion has its own states: a handler converting another list cannot overwrite them.
  TcxCheckStates States(size_t(FItems->Count()), cbsUnchecked);
  TcxObjectLinkScope Link(this);
  if (Box->OnEditValueToCheckStates) {
    Box->OnEditValueToCheckStates(Box, Box->FEditValue, States);
    if (!Link.Alive()) return;
    States.resize(size_t(FItems->Count()), cbsUnchecked);
  } else {
    DecodeCheckStates(Box->FEditValue, FItems.get(), Box->EditValueFormat(), States);
  }
  FItems->LockStates();
  try {
    for (int I = 0; I < FItems->Count() && I < int(States.size()); ++I) FItems->Items(I)->SetState(States[size_t(I)]);
  } catch (...) {
    FItems->UnlockStates();
    throw;
  }
  FItems->UnlockStates();
}

void TcxCustomInnerCheckListBox::WndProc(TMessage& Message) {
  TcxObjectLinkScope Link(this);
  TcxCustomInnerListBox::WndProc(Message);
  if (!Link.Alive()) return;
  if ((Message.Msg == WM_HSCROLL || Message.Msg == WM_VSCROLL || Message.Msg == WM_MOUSEWHEEL) && HandleAllocated())
    UpdateCheckHotTrack(KeyboardStateToShiftState(), ScreenToClient(GetMouseCursorPos()));
}

void TcxCustomInnerCheckListBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: {
      const TPoint P{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
      if (FCheckListBox && !FCheckListBox->ShowChecks() && !CanModify()) {
        // A read-only list without checks keeps its selection: focus and the event only.
        if (FCheckListBox->CanFocus()) FCheckListBox->SetFocus();
        MouseDown(mbLeft, KeysToShiftState(Message.WParam), P.x, P.y);
        return;
      }
      FCapturedCheckIndex = GetCheckAt(P);
      FCapturedCheckFullyVisible = false;
      if (FCapturedCheckIndex >= 0) FCapturedCheckFullyVisible = ItemRect(FCapturedCheckIndex).bottom <= ClientHeight();
      TcxObjectLinkScope Link(this);
      TcxCustomInnerListBox::Dispatch(Message);
      if (Link.Alive()) FCapturedCheckIndex = -1;
      return;
    }
    case CN_MEASUREITEM: {
      auto* Measure = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
      if (Measure) Measure->itemHeight = UINT(std::max(1, GetItemHeight()));
      Message.Result = 1;
      return;
    }
    case CN_DRAWITEM: {
      // The row's text part goes to the drawing; the check and the image lie before it.
      auto* Draw = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
      if (Draw) {
        const int Offset = GetTextOffset();
        if (UseRightToLeftAlignment())
          Draw->rcItem.right -= Offset;
        else
          Draw->rcItem.left += Offset;
      }
      TcxCustomInnerListBox::Dispatch(Message);
      return;
    }
    case CM_COLORCHANGED:
      TcxCustomInnerListBox::Dispatch(Message);
      InvalidateAll();
      return;
    case CM_FONTCHANGED: {
      TcxObjectLinkScope Link(this);
      TcxCustomInnerListBox::Dispatch(Message);
      if (Link.Alive()) UpdateItemHeight();
      return;
    }
    default: break;
  }
  TcxCustomInnerListBox::Dispatch(Message);
}

void TcxCustomInnerCheckListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomInnerListBox::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive() || Button != mbLeft) return;
  const int Hit = FCapturedCheckIndex;
  const bool AutoDrag = FCheckListBox && FCheckListBox->DragMode() == dmAutomatic;
  if (Hit >= 0 && Hit < FItems->Count() && FItems->Items(Hit)->Enabled() && (AutoDrag || !FCapturedCheckFullyVisible)) {
    FCheckPressedIndex = -1;
    ToggleItem(Hit);
    if (!Link.Alive()) return;
  } else {
    FCheckPressedIndex = Hit;
  }
  SetCheckHotTrack(-1, FCheckPressedIndex);
}

void TcxCustomInnerCheckListBox::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomInnerListBox::MouseMove(Shift, X, Y);
  if (!Link.Alive()) return;
  if (FCheckListBox && FCheckListBox->DragMode() == dmAutomatic && GetCapture() != (HandleAllocated() ? Handle() : nullptr))
    FCheckPressedIndex = -1;
  UpdateCheckHotTrack(Shift, TPoint{X, Y});
}

void TcxCustomInnerCheckListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomInnerListBox::MouseUp(Button, Shift, X, Y);
  if (!Link.Alive() || Button != mbLeft) return;
  if (FCheckListBox && FCheckListBox->DragMode() == dmAutomatic) return;
  const int Under = GetCheckAt(TPoint{X, Y});
  const int Pressed = FCheckPressedIndex;
  FCheckPressedIndex = -1;
  if (Under >= 0 && Under == FPressedCheckIndex && Pressed == Under && FItems->Items(Under)->Enabled()) {
    ToggleItem(Under);
    if (!Link.Alive()) return;
  }
  const bool Held = Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt) ||
                    Shift.Contains(ssLeft) || Shift.Contains(ssRight) || Shift.Contains(ssMiddle);
  SetCheckHotTrack(Held ? -1 : GetCheckAt(TPoint{X, Y}), -1);
}

void TcxCustomInnerCheckListBox::DblClick() {
  TcxObjectLinkScope Link(this);
  TcxCustomInnerListBox::DblClick();
  if (!Link.Alive() || !FAllowDblClickToggle || !HandleAllocated()) return;
  const int Index = ItemIndex();
  if (Index < 0 || Index >= FItems->Count() || !FItems->Items(Index)->Enabled()) return;
  if (GetCheckAt(ScreenToClient(GetMouseCursorPos())) >= 0) return;
  ToggleItem(Index);
}

void TcxCustomInnerCheckListBox::Click() {
  if (FCheckListBox && !FCheckListBox->ShowChecks() && !CanModify()) return;
  TcxCustomInnerListBox::Click();
}

void TcxCustomInnerCheckListBox::KeyPress(uint32_t& Key) {
  TcxObjectLinkScope Link(this);
  if (Key == ' ') {
    ToggleItem(ItemIndex());
    if (!Link.Alive()) return;
  }
  TcxCustomInnerListBox::KeyPress(Key);
}

bool TcxCustomInnerCheckListBox::ExecuteAction(TBasicAction* Action) {
  return TcxCustomInnerListBox::ExecuteAction(Action) ||
         (FCheckListBox && FCheckListBox->DataBinding()->ExecuteAction(Action));
}

bool TcxCustomInnerCheckListBox::UpdateAction(TBasicAction* Action) {
  return TcxCustomInnerListBox::UpdateAction(Action) ||
         (FCheckListBox && FCheckListBox->DataBinding()->UpdateAction(Action));
}

// ---- The control --------------------------------------------------------------------------------------------

TcxCustomCheckListBox::TcxCustomCheckListBox(TComponent* AOwner) : TcxContainer(AOwner) {
  FEditValue = Variant(static_cast<long long>(0));
  FDataBinding = std::make_unique<TcxCustomDataBinding>(this, nullptr);
  FInnerCheckListBox = new TcxCustomInnerCheckListBox(this);
  FInnerCheckListBox->SetCheckListBox(this);
  FInnerCheckListBox->SetContainer(this);
  FInnerCheckListBox->SetBorderStyle(bsNone);
  FInnerCheckListBox->SetStyle(lbOwnerDrawFixed);
  FInnerCheckListBox->SetParent(this);
  FInnerCheckListBox->OnDrawItem = TDrawItemEvent(this, &TcxCustomCheckListBox::DrawItem);
  FInnerCheckListBox->LookAndFeel()->SetMasterLookAndFeel(Style()->LookAndFeel());
  FDataBinding->SetVisualControl(FInnerCheckListBox);
  SetInnerControl(FInnerCheckListBox);
  SetBounds(Left(), Top(), 121, 97);
  UpdateCheckStyle();
  FImagesChangeLink = std::make_unique<TChangeLink>();
  FImagesChangeLink->OnChange = TNotifyEvent(this, &TcxCustomCheckListBox::ImagesChanged);
}

TcxCustomCheckListBox::~TcxCustomCheckListBox() {
  SetImages(nullptr);
  if (TcxCustomInnerCheckListBox* Inner = FInnerCheckListBox) {
    Inner->SetCheckListBox(nullptr);
    FInnerCheckListBox = nullptr;
    delete Inner;
  }
}

void TcxCustomCheckListBox::SetItems(TcxCheckListBoxItems* Value) {
  if (Value) Items()->Assign(Value);
  DataChange();
}

Variant TcxCustomCheckListBox::EditValue() {
  FlushEditValue();
  return FEditValue;
}

void TcxCustomCheckListBox::FlushEditValue() {
  if (!FEncodePending || !FInnerCheckListBox) return;
  FEncodePending = false;
  TcxCheckListBoxItems* L = Items();
  TcxCheckStates States(size_t(L->Count()));
  for (int I = 0; I < L->Count(); ++I) States[size_t(I)] = L->Items(I)->FState;
  Variant Value;
  if (OnCheckStatesToEditValue) {
    TcxObjectLinkScope Link(this);
    OnCheckStatesToEditValue(this, States, Value);
    if (!Link.Alive()) return;
  } else {
    Value = EncodeCheckStates(States, L, FEditValueFormat);
  }
  FEditValue = Value;
}

bool TcxCustomCheckListBox::NoteStatesChanging() {
  if (!OnEditValueChanged || !FEncodePending || !FStatesDerived) return true;
  TcxObjectLinkScope Link(this);
  FlushEditValue();
  return Link.Alive();
}

void TcxCustomCheckListBox::MarkStatesChanged() {
  FStatesDerived = true;
  FDecodePending = false;
  FEncodePending = true;
  if (!OnEditValueChanged) return;
  // Someone listens: the value is made now and compared.
  const Variant Old = FEditValue;
  TcxObjectLinkScope Link(this);
  FlushEditValue();
  if (!Link.Alive()) return;
  if (!SameVariantExactly(Old, FEditValue)) DoEditValueChanged();
}

void TcxCustomCheckListBox::EnsureStatesDecoded() const {
  if (!FDecodePending || FDecoding || !FInnerCheckListBox) return;
  FDecodePending = false;
  FDecoding = true;
  try {
    FInnerCheckListBox->EditValueToStates();
  } catch (...) {
    FDecoding = false;
    throw;
  }
  FDecoding = false;
}

void TcxCustomCheckListBox::SetEditValue(const Variant& Value) {
  FStatesDerived = false;
  FEncodePending = false;
  const bool Differs = OnEditValueChanged && !SameVariantExactly(Value, FEditValue);
  FEditValue = Value;
  FDecodePending = false;
  TcxObjectLinkScope Link(this);
  FDecoding = true;
  try {
    FInnerCheckListBox->EditValueToStates();
  } catch (...) {
    if (Link.Alive()) FDecoding = false;
    throw;
  }
  if (!Link.Alive()) return;
  FDecoding = false;
  if (Differs) DoEditValueChanged();
}

void TcxCustomCheckListBox::SetEditValueFormat(TcxCheckStatesValueFormat Value) {
  if (Value == FEditValueFormat) return;
  EnsureStatesDecoded();
  if (FStatesDerived) {
    TcxObjectLinkScope Link(this);
    if (!NoteStatesChanging() || !Link.Alive()) return;
    if (Value == cvfInteger) {
      TcxCheckListBoxItems* L = Items();
      L->LockStates();
      for (int I = 0; I < L->Count(); ++I)
        if (L->Items(I)->FState == cbsGrayed) L->Items(I)->SetState(cbsUnchecked);
      L->UnlockStates();
    }
    FEditValueFormat = Value;
    MarkStatesChanged();
  } else {
    FEditValueFormat = Value;
    FInnerCheckListBox->EditValueToStates();
  }
}

void TcxCustomCheckListBox::DoEditValueChanged() { OnEditValueChanged(this); }

void TcxCustomCheckListBox::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  if (FImages) {
    FImages->UnRegisterChanges(FImagesChangeLink.get());
    FImages->RemoveFreeNotification(this);
  }
  FImages = Value;
  if (FImages) {
    FImages->RegisterChanges(FImagesChangeLink.get());
    FImages->FreeNotification(this);
  }
  if (FInnerCheckListBox) FInnerCheckListBox->UpdateItemHeight();
}

void TcxCustomCheckListBox::ImagesChanged(TObject*) {
  if (FInnerCheckListBox) FInnerCheckListBox->UpdateItemHeight();
}

void TcxCustomCheckListBox::Notification(TComponent* AComponent, TOperation Operation) {
  TcxContainer::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) SetImages(nullptr);
  if (AComponent == FInnerCheckListBox) FInnerCheckListBox = nullptr;
}

void TcxCustomCheckListBox::SetImageLayout(TcxCheckListBoxImageLayout Value) {
  if (Value == FImageLayout) return;
  FImageLayout = Value;
  FInnerCheckListBox->InvalidateAll();
}

void TcxCustomCheckListBox::SetIntegralHeight(bool Value) {
  if (Value == FIntegralHeight) return;
  FIntegralHeight = Value;
  AlignInnerControl();
}

void TcxCustomCheckListBox::SetShowChecks(bool Value) {
  if (Value == FShowChecks) return;
  FShowChecks = Value;
  FInnerCheckListBox->UpdateItemHeight();
  FInnerCheckListBox->InvalidateAll();
  FDataBinding->ResetFromData();
}

void TcxCustomCheckListBox::SetSorted(bool Value) {
  if (Value == FSorted) return;
  FSorted = Value;
  if (FSorted) SortItems();
}

void TcxCustomCheckListBox::UpdateCheckStyle() {
  if (IsDestroying()) return;
  TcxLookAndFeel* LF = Style()->LookAndFeel();
  FNativeCheckGlyph = LF->GetNativeStyle() && IsNativeThemeUsable(true, tokButton) && IsNativeThemeUsable(true, tokComboBox);
  if (!FNativeCheckGlyph) {
    switch (LF->GetKind()) {
      case lfFlat: FCheckBorderStyle = cbsFlat; break;
      case lfUltraFlat: FCheckBorderStyle = cbsUltraFlat; break;
      case lfOffice11: FCheckBorderStyle = cbsOffice11; break;
      default: FCheckBorderStyle = cbs3D; break;
    }
  }
}

void TcxCustomCheckListBox::HandleLookAndFeelChange(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
  TcxObjectLinkScope Link(this);
  TcxContainer::HandleLookAndFeelChange(Sender, AChangedValues);
  if (!Link.Alive() || IsDestroying()) return;
  UpdateCheckStyle();
  if (FInnerCheckListBox) FInnerCheckListBox->UpdateItemHeight();
}

// The items sorted by text, case-insensitively, each moved along the cycles of the permutation.
void TcxCustomCheckListBox::SortItems() {
  TcxCheckListBoxItems* L = Items();
  const int Count = L->Count();
  if (Count < 2) return;
  const bool Was = FSorted;
  FSorted = false;
  std::vector<TcxCheckListBoxItem*> ByText(static_cast<size_t>(Count));
  for (int I = 0; I < Count; ++I) ByText[size_t(I)] = L->Items(I);
  std::stable_sort(ByText.begin(), ByText.end(), [](TcxCheckListBoxItem* A, TcxCheckListBoxItem* B) {
    return AnsiCompareText(A->Text(), B->Text()) < 0;
  });
  bool InOrder = true;
  for (int I = 0; I < Count && InOrder; ++I) InOrder = ByText[size_t(I)]->Index() == I;
  if (!InOrder) {
    L->BeginUpdate();
    try {
      // Target[i]: where the item now at i belongs. Each cycle is closed with exchanges.
      std::vector<int> Target(static_cast<size_t>(Count));
      for (int I = 0; I < Count; ++I) Target[size_t(ByText[size_t(I)]->Index())] = I;
      for (int I = 0; I < Count; ++I)
        while (Target[size_t(I)] != I) {
          const int J = Target[size_t(I)];
          L->Exchange(I, J);
          std::swap(Target[size_t(I)], Target[size_t(J)]);
        }
    } catch (...) {
      L->EndUpdate();
      FSorted = Was;
      throw;
    }
    // The end of the bracket brings the strings along (no second sort: Sorted is off).
    L->FStringsStale = true;
    L->EndUpdate();
  }
  FSorted = Was;
  FInnerCheckListBox->InvalidateAll();
}

int TcxCustomCheckListBox::AdjustIntegralHeight(int AHeight) {
  const TRect Borders = GetBorderExtent();
  const int B = Borders.top + Borders.bottom;
  const int Row = std::max(1, FInnerCheckListBox->GetItemHeight());
  const int Count = Items()->Count();
  auto HeightOf = [&](int K) {
    int H = B + K * Row;
    if (ScrollWidth() > 0) {
      int Client = Width() - Borders.left - Borders.right;
      if (Count > K) Client -= GetSystemMetrics(SM_CXVSCROLL);
      if (ScrollWidth() + 4 > Client) H += GetSystemMetrics(SM_CYHSCROLL);
    }
    return H;
  };
  for (int K = 1;; ++K) {
    const int H = HeightOf(K);
    if (H == AHeight) return H;
    if (H > AHeight) return K == 1 ? H : HeightOf(K - 1);
  }
}

bool TcxCustomCheckListBox::CanResize(int& NewWidth, int& NewHeight) {
  if (!TcxContainer::CanResize(NewWidth, NewHeight)) return false;
  if (FIntegralHeight && FInnerCheckListBox && !ComponentState().Contains(csLoading) && Align() != alLeft &&
      Align() != alRight && Align() != alClient)
    NewHeight = AdjustIntegralHeight(NewHeight);
  return true;
}

void TcxCustomCheckListBox::AlignInnerControl() {
  if (FIntegralHeight && FInnerCheckListBox && !ComponentState().Contains(csLoading) && Align() != alLeft &&
      Align() != alRight && Align() != alClient) {
    const int H = AdjustIntegralHeight(Height());
    if (H != Height()) SetHeight(H);
  }
  TcxContainer::AlignInnerControl();
}

int TcxCustomCheckListBox::GetHeightForRows(int ARowCount) {
  const TRect Borders = GetBorderExtent();
  return ARowCount * FInnerCheckListBox->GetItemHeight() + Borders.top + Borders.bottom;
}

int TcxCustomCheckListBox::GetItemWidth(int AIndex) {
  const TRect Borders = GetBorderExtent();
  TcxCanvas* C = FInnerCheckListBox->cxCanvas();
  C->GetFont().Assign(FInnerCheckListBox->Font());
  return Borders.left + Borders.right + FInnerCheckListBox->GetTextOffset() + C->TextWidth(Items()->Items(AIndex)->Text()) +
         FInnerCheckListBox->Metrics().WidthReserve;
}

bool TcxCustomCheckListBox::IsValueValid(const Variant& AValue, bool AAllowEmpty) {
  if (VarIsEmpty(AValue)) return AAllowEmpty;
  if (VarIsNumeric(AValue)) return true;
  if (VarIsStr(AValue)) {
    const String S = VarToStr(AValue);
    return IsIntegerText(S) || IsFloatText(S);
  }
  return false;
}

void TcxCustomCheckListBox::DataChange() {
  if (FShowChecks) {
    SetEditValue(FDataBinding->StoredValue());
    return;
  }
  const int Index = FDataBinding->HasData() ? Items()->IndexOfText(VarToStr(FDataBinding->StoredValue())) : -1;
  SetItemIndex(Index);
}

void TcxCustomCheckListBox::UpdateData() {
  // The plain binding keeps no data; a data-aware one takes EditValue or the selected text.
}

void TcxCustomCheckListBox::Loaded() {
  TcxContainer::Loaded();
  FDataBinding->ResetFromData();
  if (FInnerCheckListBox) FInnerCheckListBox->RecreateWnd();
}

void TcxCustomCheckListBox::Dispatch(TMessage& Message) {
  // The list-box messages go to the list inside.
  if (Message.Msg >= 0x0180 && Message.Msg <= 0x01B0 && FInnerCheckListBox && FInnerCheckListBox->HandleAllocated()) {
    Message.Result = SendMessage(FInnerCheckListBox->Handle(), Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  TcxContainer::Dispatch(Message);
}

void TcxCustomCheckListBox::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (!FShowChecks && !FDataBinding->CanModify()) {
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
  if (Key == VK_ESCAPE) FDataBinding->ResetFromData();
  TcxContainer::KeyDown(Key, Shift);
}

void TcxCustomCheckListBox::KeyPress(uint32_t& Key) {
  if (!FShowChecks && !FDataBinding->CanModify() && Key >= 32 && Key != 127) Key = 0;
  TcxContainer::KeyPress(Key);
}

void TcxCustomCheckListBox::DoExit() {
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

void TcxCustomCheckListBox::DrawItem(TWinControl* AControl, int AIndex, TRect ARect, TOwnerDrawState AState) {
  TcxCustomInnerCheckListBox* Inner = FInnerCheckListBox;
  TcxCheckListBoxItems* L = Items();
  if (Inner && AIndex >= 0 && AIndex < L->Count()) {
    TcxCheckListBoxItem* Item = L->Items(AIndex);
    TCanvas* C = Inner->Canvas();
    TcxCanvas Canvas(C);
    C->Font()->Assign(GetCurrentStateStyle()->GetEffectiveFont());
    const bool Enabled = this->Enabled() && Item->Enabled();
    const bool RightToLeft = Inner->UseRightToLeftAlignment();
    const int Offset = Inner->GetTextOffset();
    TRect Row = ARect;
    if (RightToLeft)
      Row.right += Offset;
    else
      Row.left -= Offset;
    if (FShowChecks) {
      TcxCheckGlyphParams P;
      P.State = Item->State();
      P.NullStyle = nssGrayedChecked;
      P.ThreeStatesPerRow = true;
      P.Focused = false;
      P.Designing = IsDesigning();
      P.BackgroundPainted = false;
      P.BackgroundColor = Inner->Color();
      P.BorderColor = clBtnText;
      P.NativeStyle = FNativeCheckGlyph;
      P.BorderStyle = FCheckBorderStyle;
      P.GlyphCount = Inner->GlyphCount();
      P.Glyph = Inner->HasGlyph() ? Inner->Glyph() : nullptr;
      if (!Enabled)
        P.GlyphState = cgsDisabled;
      else if (AIndex == Inner->HotCheckIndex())
        P.GlyphState = cgsHot;
      else if (AIndex == Inner->PressedCheckIndex())
        P.GlyphState = cgsPressed;
      if (!FNativeCheckGlyph && P.BorderStyle == cbsFlat && (P.GlyphState == cgsHot || P.GlyphState == cgsPressed))
        P.BorderStyle = cbs3D;
      PaintCheckGlyph(Canvas, Inner->GetCheckRect(Row, true), P);
    }
    if (FImages && Item->ImageIndex() >= 0 && Item->ImageIndex() < FImages->Count())
      DrawImageListGlyph(Canvas, FImages, Item->ImageIndex(), nullptr, Enabled, Color(), Inner->GetImageRect(Row));
    if (AState.Contains(odSelected) && !IsDesigning()) {
      C->Brush()->SetColor(clHighlight);
      C->Font()->SetColor(clHighlightText);
    } else {
      TcxContainerStyle* S = GetCurrentStateStyle();
      C->Brush()->SetColor(S->Color());
      C->Font()->SetColor(S->GetEffectiveFont()->Color());
      if (!Item->Enabled()) C->Font()->SetColor(StyleDisabled()->TextColor());
    }
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(ARect);
    TRect Text = ARect;
    if (RightToLeft)
      Text.right -= Inner->Metrics().TextIndent;
    else
      Text.left += Inner->Metrics().TextIndent;
    const int OldMode = SetBkMode(C->Handle(), TRANSPARENT);
    UINT Format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (RightToLeft ? DT_RIGHT | DT_RTLREADING : DT_LEFT);
    DRAWTEXTPARAMS Params;
    if (TabWidth() > 0) {
      // The tab length goes in the parameters, so DT_NOPREFIX stays.
      Format |= DT_EXPANDTABS | DT_TABSTOP;
      Params.iTabLength = TabWidth();
    }
    String S = Item->Text();
    RECT R = Text;
    DrawTextEx(C->Handle(), &S, &R, Format, TabWidth() > 0 ? &Params : nullptr);
    SetBkMode(C->Handle(), OldMode);
    if (AState.Contains(odSelected) && Focused() && !IsDesigning()) C->DrawFocusRect(ARect);
  }
  OnDrawItem(AControl, AIndex, ARect, AState);
}

// ---- Published ----------------------------------------------------------------------------------------------

void TcxCheckListBox::PublishProperties(TPublisher<TcxCheckListBox>& P) {
  using T = TcxCheckListBox;
  P.Property("AllowDblClickToggle", &T::AllowDblClickToggle, &T::SetAllowDblClickToggle).Default(true);
  P.Property("AllowGrayed", &T::AllowGrayed, &T::SetAllowGrayed).Default(false);
  P.Property("AutoComplete", &T::AutoComplete, &T::SetAutoComplete).Default(true);
  P.Property("AutoCompleteDelay", &T::AutoCompleteDelay, &T::SetAutoCompleteDelay).Default(500);
  P.Property("Columns", &T::Columns, &T::SetColumns).Default(0);
  P.Property("EditValueFormat", &T::EditValueFormat, &T::SetEditValueFormat).Default(cvfInteger);
  P.Property("GlyphCount", &T::GlyphCount, &T::SetGlyphCount).Default(6);
  P.Property("ImageLayout", &T::ImageLayout, &T::SetImageLayout).Default(ilBeforeChecks);
  P.Property("IntegralHeight", &T::IntegralHeight, &T::SetIntegralHeight).Default(false);
  P.Property("Items", &T::Items, &T::SetItems);
  P.Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly).Default(false);
  P.Property("ScrollWidth", &T::ScrollWidth, &T::SetScrollWidth).Default(0);
  P.Property("ShowChecks", &T::ShowChecks, &T::SetShowChecks).Default(true);
  P.Property("Sorted", &T::Sorted, &T::SetSorted).Default(false);
  P.Property("TabWidth", &T::TabWidth, &T::SetTabWidth).Default(0);
}
