// Tree-list options, preview and styles.

#include <algorithm>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/ImgList.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/grids/cxTLInternal.h"
#include "ui/grids/cxTLViewInfo.h"

using namespace bx_ui_grids;

// ---- OptionsView ------------------------------------------------------------------------------------------------

TcxTreeListOptionsView::TcxTreeListOptionsView(TPersistent* AOwner) : TcxControlOptionsView(AOwner) {}

TcxCustomTreeListControl* TcxTreeListOptionsView::TreeList() const {
  return dynamic_cast<TcxCustomTreeListControl*>(Owner());
}

void TcxTreeListOptionsView::Report() {
  if (TcxCustomTreeListControl* TL = TreeList()) TL->ViewChanged();
}

void TcxTreeListOptionsView::SetOptionBit(int ABit, bool AValue) {
  if (ChangeBit(FOptions, ABit, AValue)) Report();
}

void TcxTreeListOptionsView::SetHeaderSingleLine(bool Value) {
  if (Value == HeaderSingleLine()) return;
  if (Value)
    if (TcxCustomTreeListControl* TL = TreeList())
      for (int I = 0; I < TL->GetColumnCount(); ++I) {
        TcxTreeListColumnPosition* P = TL->GetColumn(I)->Position();
        P->SetIndexesDirect(0, P->ColIndex());
        P->SetLineCount(1);
      }
  SetOptionBit(10, Value);
}

void TcxTreeListOptionsView::SetBandLineCount(int Value) {
  if (ClampChanged(Value, FBandLineCount, 1, 1 << 20)) {
    FBandLineCount = Value;
    if (Bands()) Report();
  }
}

void TcxTreeListOptionsView::SetCategorizedColumn(TcxTreeListColumn* Value) {
  FCategorizedColumn = Value;
  Report();
}

void TcxTreeListOptionsView::SetFixedSeparatorColor(TColor Value) {
  if (Value == FFixedSeparatorColor) return;
  FFixedSeparatorColor = Value;
  Report();
}

void TcxTreeListOptionsView::SetFixedSeparatorWidth(int Value) {
  if (ClampChanged(Value, FFixedSeparatorWidth, 0, 1 << 20)) {
    FFixedSeparatorWidth = Value;
    Report();
  }
}

void TcxTreeListOptionsView::SetGridLineColor(TColor Value) {
  if (Value == FGridLineColor) return;
  FGridLineColor = Value;
  if (FGridLines != tlglNone) Report();
}

void TcxTreeListOptionsView::SetGridLines(TcxTreeListGridLines Value) {
  if (Value == FGridLines) return;
  FGridLines = Value;
  Report();
}

void TcxTreeListOptionsView::SetIndicatorWidth(int Value) {
  if (ClampChanged(Value, FIndicatorWidth, 0, 1 << 20)) {
    FIndicatorWidth = Value;
    if (Indicator()) Report();
  }
}

void TcxTreeListOptionsView::SetPaintStyle(TcxTreeListPaintStyle Value) {
  if (Value == FPaintStyle) return;
  FPaintStyle = Value;
  Report();
}

void TcxTreeListOptionsView::SetTreeLineColor(TColor Value) {
  if (Value == FTreeLineColor) return;
  FTreeLineColor = Value;
  Report();
}

void TcxTreeListOptionsView::SetTreeLineStyle(TcxTreeListTreeLineStyle Value) {
  if (Value == FTreeLineStyle) return;
  FTreeLineStyle = Value;
  Report();
}

TcxTreeListColumn* TcxTreeListOptionsView::GetCategorizedColumn() const {
  if (FCategorizedColumn) return FCategorizedColumn;
  TcxCustomTreeListControl* TL = TreeList();
  return TL && TL->VisibleColumnCount() > 0 ? TL->VisibleColumn(0) : nullptr;
}

bool TcxTreeListOptionsView::HasImages() const {
  TcxCustomTreeListControl* TL = TreeList();
  return TL && TL->Images();
}

bool TcxTreeListOptionsView::HasStateImages(TcxTreeListNode* ANode) const {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL || !TL->StateImages()) return false;
  return !ANode || TL->GetNodeImageIndex(ANode, tlitStateIndex) >= 0;
}

void TcxTreeListOptionsView::Reset() {
  FOptions = 0;
  FIndicatorWidth = 15;
  SetHeaders(true);
}

void TcxTreeListOptionsView::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListOptionsView*>(Source)) {
    SetHeaderSingleLine(S->HeaderSingleLine());
    FOptions = S->FOptions;
    FCategorizedColumn = nullptr;
    TcxCustomTreeListControl* TL = TreeList();
    if (S->FCategorizedColumn && TL && S->FCategorizedColumn->ItemIndex() < TL->GetColumnCount())
      FCategorizedColumn = TL->GetColumn(S->FCategorizedColumn->ItemIndex());
    FBandLineCount = S->FBandLineCount;
    FIndicatorWidth = S->FIndicatorWidth;
    FFixedSeparatorColor = S->FFixedSeparatorColor;
    FFixedSeparatorWidth = S->FFixedSeparatorWidth;
    FGridLines = S->FGridLines;
    FGridLineColor = S->FGridLineColor;
    FDropArrowColor = S->FDropArrowColor;
    FPaintStyle = S->FPaintStyle;
    FTreeLineColor = S->FTreeLineColor;
    FTreeLineStyle = S->FTreeLineStyle;
  }
  TcxControlOptionsView::Assign(Source);
}

// ---- Customizing and selection -----------------------------------------------------------------------------------

void TcxTreeListOptionsCustomizing::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListOptionsCustomizing*>(Source)) {
    FOptions = S->FOptions;
    return;
  }
  TcxOwnedPersistent::Assign(Source);
}

void TcxTreeListOptionsSelection::SetOptionBit(int ABit, bool AValue) {
  if (!ChangeBit(FOptions, ABit, AValue)) return;
  if (auto* TL = dynamic_cast<TcxCustomTreeListControl*>(Owner())) {
    if (ABit == 4 && !AValue) TL->ClearSelection();
    TL->LayoutChanged();
  }
}

void TcxTreeListOptionsSelection::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListOptionsSelection*>(Source)) {
    FOptions = S->FOptions;
    return;
  }
  TcxOwnedPersistent::Assign(Source);
}

// ---- Behaviour and data ----------------------------------------------------------------------------------------

TcxCustomTreeListControl* TcxTreeListOptionsBehavior::TreeList() const {
  return dynamic_cast<TcxCustomTreeListControl*>(Owner());
}

int TcxTreeListOptionsBehavior::ChangeDelay() const {
  TcxCustomTreeListControl* TL = TreeList();
  return TL && TL->ChangeTimer() ? int(TL->ChangeTimer()->Interval()) : 0;
}

void TcxTreeListOptionsBehavior::SetChangeDelay(int Value) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL || !TL->ChangeTimer()) return;
  Value = std::max(0, Value);
  TL->ChangeTimer()->SetEnabled(Value > 0);
  TL->ChangeTimer()->SetInterval(unsigned(Value));
}

void TcxTreeListOptionsBehavior::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListOptionsBehavior*>(Source)) {
    FOptions = S->FOptions;
    FWaitForExpandNodeTime = S->FWaitForExpandNodeTime;
  }
  TcxControlOptionsBehavior::Assign(Source);
}

TcxCustomTreeListControl* TcxTreeListOptionsData::TreeList() const {
  return dynamic_cast<TcxCustomTreeListControl*>(Owner());
}

void TcxTreeListOptionsData::SetDeleting(bool Value) {
  ChangeBit(FOptions, 0, Value);
  Changed();
}

void TcxTreeListOptionsData::SetInserting(bool Value) {
  ChangeBit(FOptions, 1, Value);
  Changed();
}

bool TcxTreeListOptionsData::AnsiSort() const {
  TcxCustomTreeListControl* TL = TreeList();
  return TL && (TL->DataController()->GetOptions() & dcoAnsiSort) != 0;
}

void TcxTreeListOptionsData::SetAnsiSort(bool Value) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return;
  TcxDataControllerOptions O = TL->DataController()->GetOptions();
  O = Value ? TcxDataControllerOptions(O | dcoAnsiSort) : TcxDataControllerOptions(O & ~dcoAnsiSort);
  TL->DataController()->SetOptions(O);
}

bool TcxTreeListOptionsData::CaseInsensitive() const {
  TcxCustomTreeListControl* TL = TreeList();
  return TL && (TL->DataController()->GetOptions() & dcoCaseInsensitive) != 0;
}

void TcxTreeListOptionsData::SetCaseInsensitive(bool Value) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return;
  TcxDataControllerOptions O = TL->DataController()->GetOptions();
  O = Value ? TcxDataControllerOptions(O | dcoCaseInsensitive) : TcxDataControllerOptions(O & ~dcoCaseInsensitive);
  TL->DataController()->SetOptions(O);
}

bool TcxTreeListOptionsData::SummaryNullIgnore() const {
  TcxCustomTreeListControl* TL = TreeList();
  return TL && TL->DataController()->Summary()->Options().Contains(soNullIgnore);
}

void TcxTreeListOptionsData::SetSummaryNullIgnore(bool Value) {
  if (TcxCustomTreeListControl* TL = TreeList())
    TL->DataController()->Summary()->SetOptions(Value ? TcxSummaryOptions{soNullIgnore} : TcxSummaryOptions{});
}

void TcxTreeListOptionsData::Changed() {
  TcxControlOptionsData::Changed();
  if (TcxCustomTreeListControl* TL = TreeList()) TL->NotifyNavigator();
}

void TcxTreeListOptionsData::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListOptionsData*>(Source)) {
    FOptions = S->FOptions;
    SetSummaryNullIgnore(S->SummaryNullIgnore());
  }
  TcxControlOptionsData::Assign(Source);
}

// ---- Preview -------------------------------------------------------------------------------------------------------

TcxCustomTreeListControl* TcxTreeListPreview::TreeList() const {
  return dynamic_cast<TcxCustomTreeListControl*>(Owner());
}

void TcxTreeListPreview::Changed(bool AOnlyWhenShown) {
  if (AOnlyWhenShown && !IsShown()) return;
  if (TcxCustomTreeListControl* TL = TreeList()) {
    TL->RebuildShownColumns();
    TL->ViewChanged();
  }
}

void TcxTreeListPreview::SetAutoHeight(bool Value) {
  if (Value == FAutoHeight) return;
  FAutoHeight = Value;
  Changed(true);
}

void TcxTreeListPreview::SetColumn(TcxTreeListColumn* Value) {
  if (Value == FColumn) return;
  FColumn = Value;
  Changed(false);
}

void TcxTreeListPreview::SetLeftIndent(int Value) {
  if (ClampChanged(Value, FLeftIndent, 0, 1 << 20)) {
    FLeftIndent = Value;
    Changed(true);
  }
}

void TcxTreeListPreview::SetMaxLineCount(int Value) {
  if (ClampChanged(Value, FMaxLineCount, 0, 1 << 20)) {
    FMaxLineCount = Value;
    Changed(true);
  }
}

void TcxTreeListPreview::SetPlace(TcxTreeListPreviewPlace Value) {
  if (Value == FPlace) return;
  FPlace = Value;
  Changed(true);
}

void TcxTreeListPreview::SetRightIndent(int Value) {
  if (ClampChanged(Value, FRightIndent, 0, 1 << 20)) {
    FRightIndent = Value;
    Changed(true);
  }
}

void TcxTreeListPreview::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  Changed(false);
}

void TcxTreeListPreview::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListPreview*>(Source)) {
    SetAutoHeight(S->FAutoHeight);
    TcxCustomTreeListControl* TL = TreeList();
    if (S->FColumn && TL && S->FColumn->ItemIndex() < TL->GetColumnCount())
      SetColumn(TL->GetColumn(S->FColumn->ItemIndex()));
    SetLeftIndent(S->FLeftIndent);
    SetMaxLineCount(S->FMaxLineCount);
    SetPlace(S->FPlace);
    SetRightIndent(S->FRightIndent);
    SetVisible(S->FVisible);
    return;
  }
  TcxOwnedPersistent::Assign(Source);
}

// ---- Styles --------------------------------------------------------------------------------------------------------

TcxTreeListStyles::TcxTreeListStyles(TPersistent* AOwner) : TcxCustomControlStyles(AOwner) {}

TcxCustomTreeListControl* TcxTreeListStyles::TreeList() const {
  return dynamic_cast<TcxCustomTreeListControl*>(GetOwner());
}

int TcxTreeListStyles::ParityOf(TcxTreeListNode* ANode) {
  if (!ANode) return 1;
  const int V = ANode->GetVisibleIndex();
  return V >= 0 && V % 2 == 0 ? 0 : 1;
}

TcxStyle* TcxTreeListStyles::AskItemStyle(const TcxtlOnGetItemStyleEvent& AEvent, TObject* AItem) {
  TcxStyle* S = nullptr;
  if (AEvent.Assigned()) AEvent(TreeList(), AItem, S);
  return S;
}

TcxStyle* TcxTreeListStyles::AskContentStyle(const TcxtlOnGetContentStyleEvent& AEvent, TObject* AItem,
                                              TcxTreeListNode* ANode) {
  TcxStyle* S = nullptr;
  if (AEvent.Assigned()) AEvent(TreeList(), AItem, ANode, S);
  return S;
}

void TcxTreeListStyles::GetDefaultStyleValues(int AIndex, TObject* AData, TcxViewParams& AParams) {
  TcxCustomControlStyles::GetDefaultStyleValues(AIndex, AData, AParams);
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return;
  TcxLookAndFeelPainterClass P = TL->LookAndFeel()->GetPainter();
  switch (AIndex) {
    case tlsContent:
    case tlsContentEven:
    case tlsContentOdd:
    case tlsPreview:
      AParams.Color = P->DefaultContentColor();
      AParams.TextColor = P->DefaultContentTextColor();
      break;
    case tlsBandBackground:
      AParams.Color = P->DefaultHeaderBackgroundColor();
      AParams.TextColor = P->DefaultHeaderBackgroundTextColor();
      break;
    case tlsBandHeader:
    case tlsColumnHeader:
    case tlsIndicator:
      AParams.Color = P->DefaultHeaderColor();
      AParams.TextColor = P->DefaultHeaderTextColor();
      break;
    case tlsColumnFooter:
    case tlsFooter:
      AParams.Color = P->DefaultFooterColor();
      AParams.TextColor = P->DefaultFooterTextColor();
      break;
    case tlsIncSearch:
      AParams.Color = P->DefaultSelectionColor();
      AParams.TextColor = P->DefaultSelectionTextColor();
      break;
    case tlsBandContent:
    case tlsHotTrack:
      AParams.Color = P->DefaultContentColor();
      AParams.TextColor = P->DefaultContentTextColor();
      break;
    default: break;
  }
}

void TcxTreeListStyles::UpdateCachedParams() {
  GetViewParamsFromStyles(this, tlsPreview, nullptr, CachedPreview, {Style(tlsPreview)});
  GetViewParamsFromStyles(this, tlsContent, nullptr, CachedContent[0], {Style(tlsContentEven), Style(tlsContent)});
  GetViewParamsFromStyles(this, tlsContent, nullptr, CachedContent[1], {Style(tlsContentOdd), Style(tlsContent)});
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return;
  for (int I = 0; I < TL->Bands()->Count(); ++I) {
    TcxTreeListBand* B = TL->Bands()->Items(I);
    for (int P = 0; P < 2; ++P) {
      B->Styles()->CachedContent[P] = CachedContent[P];
      MergeStyleInto(B->Styles()->Content(), {}, B->Styles()->CachedContent[P]);
    }
  }
  for (int I = 0; I < TL->GetColumnCount(); ++I) {
    TcxTreeListColumn* C = TL->GetColumn(I);
    for (int P = 0; P < 2; ++P) {
      C->Styles()->CachedContent[P] = C->Band() ? C->Band()->Styles()->CachedContent[P] : CachedContent[P];
      MergeStyleInto(C->Styles()->Content(), {}, C->Styles()->CachedContent[P]);
    }
  }
}

TcxViewParams TcxTreeListStyles::GetContentParams(TcxTreeListNode* ANode, TcxTreeListColumn* AColumn) {
  const int Parity = ParityOf(ANode);
  TcxViewParams R;
  if (!AColumn || AColumn->IsPreviewColumn()) {
    R = CachedContent[Parity];
  } else {
    R = AColumn->Styles()->CachedContent[Parity];
    if (AColumn->Band()) MergeStyleInto(AskContentStyle(OnGetBandContentStyle, AColumn->Band(), ANode), {}, R);
  }
  if (OnGetContentStyle.Assigned()) MergeStyleInto(AskContentStyle(OnGetContentStyle, AColumn, ANode), {}, R);
  TcxCustomTreeListControl* TL = TreeList();
  if (ANode && ANode->GetHotTrack() &&
      !(TL && TL->Controller()->EditingController()->IsEditing() && ANode->GetFocused())) {
    TcxStyleValues Taken = MergeStyleInto(AskContentStyle(OnGetHotTrackStyle, AColumn, ANode), {}, R);
    Taken = MergeStyleInto(Style(tlsHotTrack), Taken, R);
    if (!Taken.Contains(svTextColor)) R.TextColor = TColor(0xFF00000E);
  }
  return R;
}

TcxViewParams TcxTreeListStyles::GetBandContentParams(TcxTreeListNode* ANode, TcxTreeListBand* ABand) {
  TcxViewParams R = ABand ? ABand->Styles()->CachedContent[ParityOf(ANode)] : CachedContent[ParityOf(ANode)];
  TcxStyleValues Taken = MergeStyleInto(AskContentStyle(OnGetBandContentStyle, ABand, ANode), {}, R);
  MergeStyleInto(Style(tlsBandContent), Taken, R);
  return R;
}

TcxViewParams TcxTreeListStyles::GetPreviewParams(TcxTreeListNode* ANode) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxViewParams R = GetContentParams(ANode, TL ? TL->Preview()->Column() : nullptr);
  TcxStyle* S = nullptr;
  if (OnGetPreviewStyle.Assigned()) OnGetPreviewStyle(TL, ANode, S);
  TcxStyleValues Taken = MergeStyleInto(S, {}, R);
  MergeStyleInto(Style(tlsPreview), Taken, R);
  return R;
}

TcxViewParams TcxTreeListStyles::GetNodeIndentParams(TcxTreeListNode* ANode, int ALevel) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxStyle* IndentStyle = nullptr;
  if (OnGetNodeIndentStyle.Assigned()) OnGetNodeIndentStyle(TL, ANode, ALevel, IndentStyle);
  int D = (ANode ? ANode->GetLevel() : 0) + (TL && TL->OptionsView()->ShowRoot() ? 1 : 0) - ALevel;
  TcxTreeListNode* N = ANode;
  if (TL && TL->OptionsView()->IsCategorized() && D > 0) {
    for (; D > 0 && N && N->Parent(); --D) N = N->Parent();
    D = 0;
  }
  TcxStyle* ContentStyle = nullptr;
  if (OnGetContentStyle.Assigned() && N && !N->IsRoot()) OnGetContentStyle(TL, nullptr, N, ContentStyle);
  TcxViewParams R;
  if ((TL && TL->OptionsView()->UseNodeColorForIndent()) || D < 0) {
    R = CachedContent[ParityOf(N && !N->IsRoot() ? N : nullptr)];
    MergeStyleInto(ContentStyle, {}, R);
  } else {
    GetViewParamsFromStyles(this, tlsContent, nullptr, R, {ContentStyle, Style(tlsContent)});
  }
  MergeStyleInto(IndentStyle, {}, R);
  return R;
}

TcxViewParams TcxTreeListStyles::GetBandBackgroundParams(TcxTreeListBand* ABand) {
  TcxViewParams R;
  GetViewParamsFromStyles(this, tlsBandBackground, nullptr, R,
                          {AskItemStyle(OnGetBandBackgroundStyle, ABand), ABand ? ABand->Styles()->HeaderBackground() : nullptr,
                           Style(tlsBandBackground)});
  return R;
}

TcxViewParams TcxTreeListStyles::GetBandHeaderParams(TcxTreeListBand* ABand) {
  TcxViewParams R;
  GetViewParamsFromStyles(this, tlsBandHeader, nullptr, R,
                          {AskItemStyle(OnGetBandHeaderStyle, ABand), ABand ? ABand->Styles()->Header() : nullptr,
                           Style(tlsBandHeader)});
  return R;
}

TcxViewParams TcxTreeListStyles::GetBandFooterParams(TcxTreeListBand* ABand) {
  TcxViewParams R;
  GetViewParamsFromStyles(this, tlsFooter, nullptr, R,
                          {AskItemStyle(OnGetBandFooterStyle, ABand), ABand ? ABand->Styles()->Footer() : nullptr,
                           Style(tlsFooter)});
  return R;
}

TcxViewParams TcxTreeListStyles::GetColumnHeaderParams(TcxTreeListColumn* AColumn) {
  TcxViewParams R;
  GetViewParamsFromStyles(this, tlsColumnHeader, nullptr, R,
                          {AskItemStyle(OnGetColumnHeaderStyle, AColumn), AColumn ? AColumn->Styles()->Header() : nullptr,
                           Style(tlsColumnHeader)});
  return R;
}

TcxViewParams TcxTreeListStyles::GetColumnFooterParams(TcxTreeListColumn* AColumn) {
  TcxViewParams R;
  if (AColumn && AColumn->Band()) {
    R = GetBandFooterParams(AColumn->Band());
    TcxStyleValues Taken = MergeStyleInto(AColumn->Styles()->Footer(), {}, R);
    MergeStyleInto(Style(tlsColumnFooter), Taken, R);
    return R;
  }
  GetViewParamsFromStyles(this, tlsColumnFooter, nullptr, R,
                          {AskItemStyle(OnGetColumnFooterStyle, AColumn), AColumn ? AColumn->Styles()->Footer() : nullptr,
                           Style(tlsColumnFooter), Style(tlsFooter)});
  return R;
}

TcxViewParams TcxTreeListStyles::GetFooterParams() {
  TcxViewParams R;
  GetViewParamsFromStyles(this, tlsFooter, nullptr, R, {Style(tlsFooter)});
  return R;
}

TcxViewParams TcxTreeListStyles::GetIncSearchParams() {
  TcxViewParams R;
  GetViewParamsFromStyles(this, tlsIncSearch, nullptr, R, {Style(tlsIncSearch)});
  return R;
}

TcxViewParams TcxTreeListStyles::GetIndicatorParams() {
  TcxViewParams R;
  GetViewParamsFromStyles(this, tlsIndicator, nullptr, R, {Style(tlsIndicator)});
  return R;
}

bool TcxTreeListStyles::SelectionFontAssigned() {
  TcxCustomTreeListControl* TL = TreeList();
  const bool Focused = TL && ((TL->Controller() && TL->Controller()->IsFocused()) || TL->Focused());
  TcxStyle* S = Focused ? Selection() : Inactive();
  return S && S->AssignedValues().Contains(svFont) && S->Font();
}

void TcxTreeListStyles::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListStyles*>(Source))
    for (int I = tlsBandBackground; I <= tlsPreview; ++I) SetIndexedStyle(I, S->GetIndexedStyle(I));
  TcxCustomControlStyles::Assign(Source);
}
