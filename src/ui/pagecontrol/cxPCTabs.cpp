// Tabs, the tab list and the list of visible tabs.

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "ui/pagecontrol/cxPCInternal.h"

using namespace bx_ui_pagecontrol;

namespace bx_ui_pagecontrol {

void RaisePCError(const char* AClass, const char* AOperation, const String& AText) {
  throw Exception(String(AClass) + "." + AOperation + ": " + AText);
}

String FormatPCText(const char* AText, std::initializer_list<int> AArgs) {
  std::vector<TVarRec> Args;
  for (int A : AArgs) Args.emplace_back(A);
  return Format(TranslateResourceText(AText), Args);
}

String FormatPCText(const char* AText, const String& AArg) {
  return Format(TranslateResourceText(AText), {TVarRec(AArg)});
}

}  // namespace bx_ui_pagecontrol

// ---- TcxTab -----------------------------------------------------------------------------------

void TcxTab::PublishProperties(TPublisher<TcxTab>& P) {
  P.Property("Caption", &TcxTab::Caption, &TcxTab::SetCaption);
  P.Property("Enabled", &TcxTab::Enabled, &TcxTab::SetEnabled).Default(true);
  P.Property("Highlighted", &TcxTab::Highlighted, &TcxTab::SetHighlighted).Default(false);
  P.Property("ImageIndex", &TcxTab::ImageIndex, &TcxTab::SetImageIndex).Stored(&TcxTab::IsImageIndexStored);
  P.Property("Selected", &TcxTab::Selected, &TcxTab::SetSelected).Default(false);
  P.Property("Visible", &TcxTab::Visible, &TcxTab::SetVisible).Default(true);
}

TcxTab::TcxTab(TcxTabs* ATabs, int AIndex) : FImageIndex(AIndex), FIndex(AIndex), FTabs(ATabs) {}

TcxTab::~TcxTab() {
  const bool WasFocused = IsFocused();
  if (FSelected) --FTabs->FSelectedCount;
  FTabs->DeleteTabObject(FIndex);
  FreeDrawingBitmap();
  FreeCaptionBitmap();
  if (WasFocused) TabControl()->FFocusedTabVisibleIndex = -1;
}

void TcxTab::AssignTo(TPersistent* Dest) {
  auto* Tab = dynamic_cast<TcxTab*>(Dest);
  if (!Tab) {
    TPersistent::AssignTo(Dest);
    return;
  }
  Tab->FCaption = FCaption;
  Tab->FEnabled = FEnabled;
  Tab->FHighlighted = FHighlighted;
  Tab->SetImageIndex(ImageIndex());
  Tab->FData = FData;
  Tab->SetVisible(FVisible);
  Tab->SetSelected(FSelected);
}

TcxCustomTabControl* TcxTab::TabControl() const { return FTabs->TabControl(); }

int TcxTab::VisibleIndex() const { return FVisible ? TabControl()->VisibleTabList()->IndexOf(FIndex) : -1; }

void TcxTab::Changed(TcxTabChange AKind) { FTabs->TabChanged(VisibleIndex(), AKind); }

void TcxTab::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  TcxCustomTabControl* C = TabControl();
  if (!FVisible || C->IsLoading() || C->IsDestroying()) {
    FCaption = Value;
    return;
  }
  const bool WasShown = IsShown();
  const int OldWidth = FNormalWidth;
  const int OldThickness = C->RowThickness();
  FCaption = Value;
  FNormalWidth = C->Painter()->CalculateTabNormalWidth(this);
  bool SizeChanged;
  if (C->Rotate()) {
    C->CalculateRowThickness();
    SizeChanged = C->RowThickness() != OldThickness;
  } else {
    SizeChanged = FNormalWidth != OldWidth;
  }
  if (SizeChanged) Changed(tcLayout);
  else if (WasShown) Changed(tcContent);
}

void TcxTab::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  const bool WasShown = IsShown();
  FEnabled = Value;
  if (WasShown || IsShown()) Changed(tcEnabled);
}

void TcxTab::SetHighlighted(bool Value) {
  if (Value == FHighlighted) return;
  const bool WasShown = IsShown();
  FHighlighted = Value;
  if (WasShown || IsShown()) Changed(tcHighlighted);
}

int TcxTab::ImageIndex() const { return TabControl()->GetTabImageIndex(FIndex); }

void TcxTab::SetImageIndex(int Value) {
  if (Value < 0) Value = -1;
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  if (IsShown()) Changed(tcLayout);
  else TabControl()->FTabSizesValid = false;
}

void TcxTab::SetSelected(bool Value) {
  if (Value == FSelected) return;
  TcxCustomTabControl* C = TabControl();
  if (!C->IsLoading()) {
    if (C->Painter()->AllowsMultiSelect()) {
      if (Value && FTabs->FSelectedCount > 0) C->FMultiSelectMode = true;
    } else if (Value && FIndex != C->TabIndex()) {
      return;
    }
  }
  const bool WasShown = !C->IsLoading() && IsShown();
  FSelected = Value;
  FTabs->FSelectedCount += Value ? 1 : -1;
  if (C->IsLoading()) return;
  if (WasShown || IsShown()) Changed(tcSelected);
}

void TcxTab::SetVisible(bool Value) {
  if (Value == FVisible) return;
  TcxCustomTabControl* C = TabControl();
  if (Value) {
    C->VisibleTabList()->Add(FIndex);
    FVisible = true;
    Changed(tcLayout);
    return;
  }
  const bool WasMain = C->IsTabVisibilityChecked() && IsMainTab();
  const bool WasShown = IsShown();
  C->VisibleTabList()->Remove(FIndex);
  FVisible = false;
  if (C->IsLoading() || C->IsDestroying()) return;
  TcxObjectLinkScope Link(C);
  if (WasShown || C->MultiLine()) {
    Changed(tcLayout);
  } else {
    C->CalculateTabsLayout();
    // The main tab may have been scrolled out of the row: its visible index is found again.
    FTabs->UpdateMainTab();
  }
  if (Link.Alive() && WasMain && C->MainTabVisibleIndex() != -1)
    C->SetTabIndex(C->VisibleTabList()->TabIndexAt(C->MainTabVisibleIndex()));
}

int TcxTab::GetLength() const { return TabControl()->Rotate() ? FTabs->TabNormalHeight() : FNormalWidth; }

TRect TcxTab::GetNormalBounds() const {
  TcxCustomTabControl* C = TabControl();
  const int Length = C->Rotate() ? C->RowThickness() : FNormalWidth;
  TRect R{FPosition.x, FPosition.y, FPosition.x, FPosition.y};
  if (IsTabTextVertical(C)) {
    R.right = R.left + FTabs->TabNormalHeight();
    R.bottom = R.top + Length;
  } else {
    R.right = R.left + Length;
    R.bottom = R.top + FTabs->TabNormalHeight();
  }
  return R;
}

TRect TcxTab::GetBounds() const {
  TRect R = GetNormalBounds();
  TRect Offsets = cxEmptyRect;
  TabControl()->Painter()->GetTabCorrection(VisibleIndex(), Offsets);
  ExtendRectByOffsets(R, Offsets);
  return R;
}

TRect TcxTab::GetVisibleBounds() const {
  if (!FVisible) return cxEmptyRect;
  TcxCustomTabControl* C = TabControl();
  const int V = VisibleIndex();
  if (V < 0) return cxEmptyRect;
  if (!C->MultiLine() && (V < C->FirstVisibleTab() || V > C->LastVisibleTab())) return cxEmptyRect;
  const TRect Group = FRowPosition < C->TopLeftRowCount() ? C->TopLeftRowsBounds() : C->BottomRightRowsBounds();
  TRect R;
  if (!IntersectRects(R, GetBounds(), Group)) return cxEmptyRect;
  return R;
}

bool TcxTab::IsShown() const { return !RectIsEmpty(GetVisibleBounds()); }

TcxTabSide TcxTab::GetSide() const {
  TcxCustomTabControl* C = TabControl();
  const bool Horizontal = !IsVerticalPosition(C->TabPosition());
  if (FRowPosition < C->TopLeftRowCount()) return Horizontal ? tsTop : tsLeft;
  return Horizontal ? tsBottom : tsRight;
}

int TcxTab::GetContentPosition() const {
  // Rows: the side (top, bottom, left, right); columns: the caption direction.
  static constexpr int Table[4][3] = {{1, 2, 3}, {10, 11, 12}, {6, 4, 5}, {9, 7, 8}};
  return Table[GetSide()][GetTabTextOrientation(TabControl())];
}

bool TcxTab::IsMainTab() const {
  const int V = VisibleIndex();
  return V != -1 && V == TabControl()->MainTabVisibleIndex();
}

bool TcxTab::IsHotTrack() const {
  const int V = VisibleIndex();
  return V != -1 && V == TabControl()->HotTabVisibleIndex();
}

bool TcxTab::IsPressed() const {
  const int V = VisibleIndex();
  return V != -1 && V == TabControl()->PressedTabVisibleIndex();
}

bool TcxTab::IsFocused() const {
  const int V = VisibleIndex();
  return V != -1 && V == TabControl()->FocusedTabVisibleIndex();
}

bool TcxTab::RealEnabled() const { return TabControl()->Enabled() && FEnabled; }

TBitmap* TcxTab::CreateDrawingBitmap() {
  if (!FDrawingBitmap) {
    FDrawingBitmap = std::make_unique<TBitmap>();
    FDrawingBitmap->SetPixelFormat(pf32bit);
  }
  return FDrawingBitmap.get();
}

void TcxTab::FreeDrawingBitmap() { FDrawingBitmap.reset(); }

TBitmap* TcxTab::CreateCaptionBitmap() {
  FreeCaptionBitmap();
  FCaptionBitmap = std::make_unique<TBitmap>();
  FCaptionBitmap->SetPixelFormat(pf32bit);
  FTabs->CaptionBitmapCreated(this);
  return FCaptionBitmap.get();
}

void TcxTab::FreeCaptionBitmap() {
  if (!FCaptionBitmap) return;
  FCaptionBitmap.reset();
  FTabs->CaptionBitmapFreed(this);
}

// ---- TcxTabs ----------------------------------------------------------------------------------

TcxTabs::TcxTabs(TcxCustomTabControl* AControl) : FTabControl(AControl) {}

TcxTabs::~TcxTabs() {
  // The control goes as well: the tabs are freed without telling it.
  TFlagGuard Guard(FUpdating);
  while (!FItems.empty()) {
    delete FItems.back();
    FItems.pop_back();
  }
}

void TcxTabs::IndexError(const char* AOperation, int Index) const {
  RaisePCError("TcxTabs", AOperation, FormatPCText(scxPCTabIndexError, {Index}));
}

String TcxTabs::Get(Integer Index) const {
  if (Index < 0 || Index >= Count()) IndexError("Get", Index);
  return FItems[size_t(Index)]->Caption();
}

void TcxTabs::Put(Integer Index, const String& S) { Tabs(Index)->SetCaption(S); }

TObject* TcxTabs::GetObject(Integer Index) const { return Tabs(Index)->Data(); }

void TcxTabs::PutObject(Integer Index, TObject* AObject) { Tabs(Index)->SetData(AObject); }

TcxTab* TcxTabs::Tabs(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError("GetTab", Index);
  return FItems[size_t(Index)];
}

TcxTab* TcxTabs::VisibleTabs(int AVisibleIndex) const {
  const int Last = VisibleTabCount() - 1;
  if (AVisibleIndex < 0 || AVisibleIndex > Last)
    RaisePCError("TcxTabs", "GetVisibleTab", FormatPCText(scxPCTabVisibleIndexOutsOfBounds, {AVisibleIndex, Last}));
  return FTabControl->VisibleTabList()->GetTab(AVisibleIndex);
}

int TcxTabs::VisibleTabCount() const { return FTabControl->VisibleTabList()->Count(); }

void TcxTabs::Renumber(int AFrom, int ATo) {
  for (int I = AFrom; I <= ATo && I < Count(); ++I) FItems[size_t(I)]->FIndex = I;
}

void TcxTabs::Insert(Integer Index, const String& S) {
  if (Index < 0 || Index > Count()) IndexError("Insert", Index);
  auto* Tab = new TcxTab(this, Index);
  FItems.insert(FItems.begin() + Index, Tab);
  Renumber(Index + 1, Count() - 1);
  Tab->FCaption = S;
  if (!FTabControl->IsLoading() && FTabControl->TabIndex() == -1 && Count() == 1) FTabControl->FTabIndex = 0;
  FTabControl->VisibleTabList()->Rebuild();
  TabChanged(-1, tcLayout);
}

void TcxTabs::Delete(Integer Index) {
  if (FUpdating) return;
  TFlagGuard Guard(FUpdating);
  if (!FDestroyingTab) {
    if (Index < 0 || Index >= Count()) IndexError("Delete", Index);
    delete FItems[size_t(Index)];
  }
  FItems.erase(FItems.begin() + Index);
  Renumber(Index, Count() - 1);
  FTabControl->VisibleTabList()->Rebuild();
  TabChanged(-1, tcLayout);
}

void TcxTabs::Clear() {
  {
    // The tabs' destructors find the list busy and leave their entries alone.
    TFlagGuard Guard(FUpdating);
    while (!FItems.empty()) {
      delete FItems.back();
      FItems.pop_back();
    }
  }
  FCaptionBitmapTabs.clear();
  FSelectedCount = 0;
  FTabControl->VisibleTabList()->Rebuild();
  TabChanged(-1, tcLayout);
}

void TcxTabs::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  TcxTab* Tab = Tabs(CurIndex);
  Tabs(NewIndex);
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, Tab);
  Renumber(std::min(CurIndex, NewIndex), std::max(CurIndex, NewIndex));
  FTabControl->VisibleTabList()->Rebuild();
  TabChanged(-1, tcLayout);
}

void TcxTabs::SetUpdateState(bool Updating) {
  if (!Updating) TabChanged(-1, tcLayout);
}

void TcxTabs::TabChanged(int AVisibleIndex, TcxTabChange AKind) {
  if (FTabControl->IsLoading() || FTabControl->IsDestroying()) return;
  if (AVisibleIndex == -1 || AKind == tcLayout) FTabControl->Relayout();
  else FTabControl->Painter()->RepaintTab(AVisibleIndex, AKind);
}

void TcxTabs::SetHotTab(int AVisibleIndex) {
  const int Old = FTabControl->FHotTabVisibleIndex;
  if (Old == AVisibleIndex) return;
  FTabControl->FHotTabVisibleIndex = AVisibleIndex;
  if (Old != -1) TabChanged(Old, tcHotTrack);
  if (AVisibleIndex != -1) TabChanged(AVisibleIndex, tcHotTrack);
}

void TcxTabs::UpdateMainTab() {
  TcxVisibleTabList* List = FTabControl->VisibleTabList();
  int Old = FTabControl->FMainTabVisibleIndex;
  if (Old >= List->Count()) Old = -1;
  int New = -1;
  if (FTabControl->TabIndex() != -1 && List->Count() > 0) {
    if (!List->Find(FTabControl->TabIndex(), New) && New == List->Count()) New = List->Count() - 1;
  }
  FTabControl->FMainTabVisibleIndex = New;
  if (New == Old) return;
  if (Old != -1) TabChanged(Old, tcMainTab);
  if (New != -1) TabChanged(New, tcMainTab);
  FTabControl->UpdateNavigatorButtonsState();
}

void TcxTabs::SetFocusedTab(int AVisibleIndex) {
  if (AVisibleIndex < 0 || AVisibleIndex >= VisibleTabCount()) AVisibleIndex = -1;
  const int Old = FTabControl->FFocusedTabVisibleIndex;
  if (Old == AVisibleIndex) return;
  FTabControl->FFocusedTabVisibleIndex = AVisibleIndex;
  if (Old != -1) TabChanged(Old, tcFocusedButton);
  if (AVisibleIndex != -1) TabChanged(AVisibleIndex, tcFocusedButton);
  if (AVisibleIndex != -1 && !FTabControl->MultiLine() && !FTabControl->IsLoading()) {
    TcxObjectLinkScope Link(FTabControl);
    FTabControl->MakeTabVisible(AVisibleIndex);
    FTabControl->RelayoutKeepingSizes();
    if (Link.Alive()) FTabControl->UpdateHotTrack();
  }
}

void TcxTabs::FreeCaptionBitmaps() {
  for (TcxTab* Tab : std::vector<TcxTab*>(FCaptionBitmapTabs)) Tab->FreeCaptionBitmap();
}

void TcxTabs::RepaintTabsWithImages() {
  int First, Last;
  FTabControl->GetShownTabRange(First, Last);
  for (int V = std::max(First, 0); V <= Last; ++V) {
    TcxTab* Tab = FTabControl->VisibleTabList()->GetTab(V);
    if (Tab->StoredImageIndex() != -1 && Tab->IsShown()) Tab->Changed(tcContent);
  }
}

void TcxTabs::DeleteTabObject(int Index, bool AKeep) {
  TFlagGuard Guard(FDestroyingTab);
  if (!AKeep) Delete(Index);
}

void TcxTabs::CaptionBitmapCreated(TcxTab* ATab) { FCaptionBitmapTabs.push_back(ATab); }

void TcxTabs::CaptionBitmapFreed(TcxTab* ATab) {
  auto It = std::find(FCaptionBitmapTabs.begin(), FCaptionBitmapTabs.end(), ATab);
  if (It != FCaptionBitmapTabs.end()) FCaptionBitmapTabs.erase(It);
}

// ---- TcxVisibleTabList ------------------------------------------------------------------------

TcxTab* TcxVisibleTabList::GetTab(int AVisibleIndex) const {
  if (AVisibleIndex < 0 || AVisibleIndex >= Count()) {
    if (FItems.empty()) RaisePCError("TcxVisibleTabList", "GetTab", TranslateResourceText(scxPCNoVisibleTabs));
    RaisePCError("TcxVisibleTabList", "GetTab",
                 FormatPCText(scxPCTabVisibleIndexOutsOfBounds, {AVisibleIndex, Count() - 1}));
  }
  return FTabControl->Tabs()->Tabs(FItems[size_t(AVisibleIndex)]);
}

bool TcxVisibleTabList::Find(int ATabIndex, int& APosition) const {
  APosition = 0;
  if (FItems.empty()) return false;
  if (ATabIndex == FItems.front()) return true;
  if (ATabIndex < FItems.front()) return false;
  const int Last = Count() - 1;
  if (ATabIndex == FItems.back()) {
    APosition = Last;
    return true;
  }
  if (ATabIndex > FItems.back()) {
    APosition = Count();
    return false;
  }
  int Low = 0, High = Last;
  while (High - Low > 1) {
    const int Middle = (Low + High) / 2;
    if (FItems[size_t(Middle)] == ATabIndex) {
      APosition = Middle;
      return true;
    }
    if (ATabIndex < FItems[size_t(Middle)]) High = Middle;
    else Low = Middle;
  }
  APosition = High;
  return false;
}

int TcxVisibleTabList::IndexOf(int ATabIndex) const {
  int Position;
  return Find(ATabIndex, Position) ? Position : -1;
}

void TcxVisibleTabList::Add(int ATabIndex) {
  int Position;
  if (!Find(ATabIndex, Position)) FItems.insert(FItems.begin() + Position, ATabIndex);
}

void TcxVisibleTabList::Remove(int ATabIndex) {
  int Position;
  if (Find(ATabIndex, Position)) FItems.erase(FItems.begin() + Position);
}

void TcxVisibleTabList::Rebuild() {
  TcxTabs* Tabs = FTabControl->Tabs();
  FItems.clear();
  int N = 0;
  for (int I = 0; I < Tabs->Count(); ++I) N += Tabs->Tabs(I)->Visible();
  FItems.reserve(size_t(N));
  for (int I = 0; I < Tabs->Count(); ++I)
    if (Tabs->Tabs(I)->Visible()) FItems.push_back(I);
}
