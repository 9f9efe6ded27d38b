// The control view info with its cell list, the laid-out elements and edit cells, the painter
// (buffered or direct, with per-cell custom drawing) and the control styles.

#include "platform/gdi/DC.h"
#include "platform/vcl/Graphics.h"
#include "ui/grids/cxInplaceContainer.h"

// ---- Control view info ----------------------------------------------------------------------------------

TcxCustomControlViewInfo::TcxCustomControlViewInfo(TcxEditingControl* AOwner)
    : FControl(AOwner), FState(cvis_StyleInvalid) {
  CreatePainter();
  FCellsList.reserve(1024);
  FBkBrush = std::make_unique<TBrush>();
  FSelectionBrush = std::make_unique<TBrush>();
}

TcxCustomControlViewInfo::~TcxCustomControlViewInfo() {
  if (FControl->Controller()) FControl->Controller()->ClearHitInfo();
  for (TcxEditCellViewInfo* Cell : FCellsList) delete Cell;
  FCellsList.clear();
}

int TcxCustomControlViewInfo::CalculateDefaultEditHeight() { return 0; }

void TcxCustomControlViewInfo::UpdateDefaultEditHeight() { FDefaultEditHeight = CalculateDefaultEditHeight(); }

void TcxCustomControlViewInfo::CreatePainter() {
  FPainter.reset(static_cast<TcxCustomControlPainter*>(FControl->GetPainterClass()->CreateInstance(FControl)));
}

void TcxCustomControlViewInfo::DoCalculate() {
  for (TcxEditCellViewInfo* Cell : FCellsList)
    if (Cell->Visible) Cell->Calculate();
}

void TcxCustomControlViewInfo::UpdateSelectionParams() {
  FSelectionParams = FControl->Styles()->GetSelectionParams();
  FSelectionBrush->SetColor(FSelectionParams.Color);
}

void TcxCustomControlViewInfo::Invalidate(bool ARecalculate) {
  if (ARecalculate)
    FControl->LayoutChanged();
  else if (FControl->HandleAllocated())
    FControl->InvalidateArea(FClientRect, false);
}

void TcxCustomControlViewInfo::Calculate() {
  TcxBrushCache& Cache = FControl->BrushCache();
  Cache.LockUpdates();
  try {
    if (GetState(cvis_StyleInvalid)) {
      SetState(cvis_StyleInvalid, false);
      UpdateDefaultEditHeight();
      FViewParams = FControl->Styles()->GetBackgroundParams();
      FBkBrush->SetColor(FViewParams.Color);
      UpdateSelectionParams();
      FControl->Invalidate();
    }
    FClientRect = FControl->GetClientBounds();
    DoCalculate();
    SetState(cvis_IsDirty, false);
  } catch (...) {
    Cache.UnlockUpdates();
    throw;
  }
  Cache.UnlockUpdates();
}

TcxEditCellViewInfo* TcxCustomControlViewInfo::AddCell(TClass ACellClass, TObject* AOwner) {
  auto* Cell = static_cast<TcxEditCellViewInfo*>(ACellClass->CreateInstance(AOwner));
  FCellsList.push_back(Cell);
  SetState(cvis_IsDirty, true);
  return Cell;
}

void TcxCustomControlViewInfo::RemoveCell(TcxEditCellViewInfo* ACell) {
  if (TcxCustomControlController* C = FControl->Controller()) {
    C->HitTestController()->CellRemoved(ACell);
    C->HotTrackController()->ElementRemoved(ACell);
  }
  std::erase(FCellsList, ACell);
  delete ACell;
  SetState(cvis_IsDirty, true);
}

TcxLookAndFeelPainterClass TcxCustomControlViewInfo::GetLookAndFeelPainter() const {
  return FControl->LookAndFeel()->GetPainter();
}

// ---- Laid-out elements -----------------------------------------------------------------------------------

void TcxCustomViewInfoItem::SetBounds(const TRect& ADisplayRect, const TRect& AVisibleArea) {
  DisplayRect = ADisplayRect;
  Visible = IntersectRects(ClipRect, ADisplayRect, AVisibleArea);
  if (!Visible) ClipRect = TRect{};
}

void TcxCustomViewInfoItem::SetBoundsInClient(const TRect& ADisplayRect) {
  TcxCustomControlViewInfo* VI = GetViewInfo();
  SetBounds(ADisplayRect, VI ? VI->ClientRect() : ADisplayRect);
}

bool TcxCustomViewInfoItem::HasBitmap() { return ViewParams.Bitmap && !ViewParams.Bitmap->Empty(); }

void TcxCustomViewInfoItem::Assign(TcxCustomViewInfoItem* ASource) {
  DisplayRect = ASource->DisplayRect;
  ClipRect = ASource->ClipRect;
  Visible = ASource->Visible;
  ViewParams = ASource->ViewParams;
}

void TcxCustomViewInfoItem::Invalidate(bool ARecalculate) {
  if (ARecalculate) Calculate();
  if (Visible)
    if (TcxEditingControl* C = GetControl())
      if (C->HandleAllocated()) C->InvalidateArea(ClipRect, false);
}

TcxCustomControlViewInfo* TcxCustomViewInfoItem::GetViewInfo() {
  TcxEditingControl* C = GetControl();
  return C ? C->ViewInfo() : nullptr;
}

TcxLookAndFeelPainterClass TcxCustomViewInfoItem::GetLookAndFeelPainter() {
  TcxEditingControl* C = GetControl();
  return C ? C->LookAndFeel()->GetPainter() : nullptr;
}

// ---- Edit cells ---------------------------------------------------------------------------------------------

TcxEditCellViewInfo::TcxEditCellViewInfo(TObject* AOwner) : TcxCustomViewInfoItem(AOwner) {}

void TcxEditCellViewInfo::ScrollHorz(int ADistance) { OffsetEditCellBy(ADistance, 0); }

void TcxEditCellViewInfo::ScrollVert(int ADistance) { OffsetEditCellBy(0, ADistance); }

void TcxEditCellViewInfo::OffsetEditCellBy(int DX, int DY) {
  EditRect = OffsetRectBy(EditRect, DX, DY);
  ContentRect = OffsetRectBy(ContentRect, DX, DY);
  DisplayRect = OffsetRectBy(DisplayRect, DX, DY);
  if (EditViewInfo) EditViewInfo->Origin = TPoint{ContentRect.left, ContentRect.top};
  UpdateVisibility();
}

TcxEditCellViewInfo::~TcxEditCellViewInfo() { ReleaseViewData(); }

void TcxEditCellViewInfo::ReleaseViewData() {
  if (ViewDataCreated) delete ViewData;
  ViewData = nullptr;
  ViewDataCreated = false;
  EditViewInfo.reset();
}

TcxCustomInplaceEditContainer* TcxEditCellViewInfo::GetEditContainer() {
  return dynamic_cast<TcxCustomInplaceEditContainer*>(Owner());
}

TcxEditingControl* TcxEditCellViewInfo::GetControl() {
  TcxCustomInplaceEditContainer* I = GetEditContainer();
  return I ? I->EditingControl() : nullptr;
}

void TcxEditCellViewInfo::SetBounds(const TRect& ADisplayRect, const TRect& AVisibleArea) {
  TcxCustomViewInfoItem::SetBounds(ADisplayRect, AVisibleArea);
  ContentRect = ADisplayRect;
  const TRect Indents = GetEditIndents();
  auto Shrink = [&](TRect R) {
    return TRect{R.left + Indents.left, R.top + Indents.top, R.right - Indents.right, R.bottom - Indents.bottom};
  };
  if (!Borders.Empty()) {
    if (Borders.Contains(bLeft)) ++ContentRect.left;
    if (Borders.Contains(bTop)) ++ContentRect.top;
    if (Borders.Contains(bRight)) --ContentRect.right;
    if (Borders.Contains(bBottom)) --ContentRect.bottom;
    TRect R{};
    if (!IntersectRects(R, ContentRect, ClipRect)) return;
    EditRect = Shrink(R);
  } else {
    EditRect = Shrink(ClipRect);
  }
}

void TcxEditCellViewInfo::Calculate() {
  TcxCustomInplaceEditContainer* I = GetEditContainer();
  if (!I) return;
  if (IsAutoHeight() && ViewData && EditViewInfo) {
    ViewData->RecordIndex = GetRecordIndex();
    ViewData->Data = this;
  } else {
    I->PrepareEditCell(this);
  }
  I->CalculateEditViewInfo(Value, this, TPoint{-1, -1});
}

void TcxEditCellViewInfo::Assign(TcxCustomViewInfoItem* ASource) {
  TcxCustomViewInfoItem::Assign(ASource);
  if (auto* S = dynamic_cast<TcxEditCellViewInfo*>(ASource)) {
    EditRect = S->EditRect;
    ContentRect = S->ContentRect;
    Borders = S->Borders;
  }
}

TPoint TcxEditCellViewInfo::GetHintPoint() { return EditViewInfo ? EditViewInfo->Origin : TPoint{ContentRect.left, ContentRect.top}; }

bool TcxEditCellViewInfo::IsNeedHint(TcxCanvas* ACanvas, const TPoint& P, bool& AHidesCursor, TRect& AHintRect,
                                     String& AText) {
  AHidesCursor = false;
  if (!Visible || !EditViewInfo || !ACanvas) return false;
  TPoint Local{P.x - EditViewInfo->Origin.x, P.y - EditViewInfo->Origin.y};
  return EditViewInfo->NeedShowHintEx(*ACanvas, Local, AText, AHintRect);
}

void TcxEditCellViewInfo::UpdateHotTrackState(const TPoint& P) {
  if (!CanHotTrack() || !EditViewInfo || !ViewData || !Properties) return;
  TcxEditingControl* C = GetControl();
  if (!C) return;
  std::unique_ptr<TcxCustomEditViewInfo> Copy(
      static_cast<TcxCustomEditViewInfo*>(Properties->GetViewInfoClass()->CreateInstance(nullptr)));
  Copy->AssignFrom(EditViewInfo.get());
  ApplyEditStyle();
  TcxCanvas* Canvas = GetEditContainer()->GetControlCanvas();
  ViewData->CalculateAtOrigin(*Canvas, ContentRect, P.x >= 0, EditViewInfo.get(), {}, 0, P);
  EditViewInfo->Repaint(C, Copy.get());
}

bool TcxEditCellViewInfo::ChangeHeight(int APrevHeight, int AHeight) {
  Height = AHeight;
  return APrevHeight != AHeight;
}

TcxEditButtonTransparency TcxEditCellViewInfo::GetButtonTransparency() {
  TcxCustomInplaceEditContainer* I = GetEditContainer();
  if (!I) return ebtHideInactive;
  switch (I->Options()->ShowEditButtons()) {
    case eisbAlways: return ebtNone;
    case eisbNever: return ebtHideInactive;
    default: break;
  }
  TcxEditingControl* C = GetControl();
  TcxControlOptionsView* OV = C ? C->OptionsView() : nullptr;
  switch (OV ? OV->ShowEditButtons() : ecsbNever) {
    case ecsbAlways: return ebtNone;
    case ecsbFocused: return IsFocused() ? ebtNone : ebtHideInactive;
    default: return ebtHideInactive;
  }
}

void TcxEditCellViewInfo::GetDisplayValue(Variant& AValue) {
  TcxCustomInplaceEditContainer* I = GetEditContainer();
  const int R = GetDataRecordIndex();
  if (I && R >= 0 && R < I->GetValueCount())
    I->GetDisplayValue(Properties, R, AValue);
  else
    AValue = Null();
}

void TcxEditCellViewInfo::GetViewParams(TcxViewParams& AParams) {
  TcxEditingControl* C = GetControl();
  if (C && C->Styles()) AParams = C->Styles()->GetBackgroundParams();
}

bool TcxEditCellViewInfo::IsFocused() {
  TcxEditingControl* C = GetControl();
  TcxCustomInplaceEditContainer* I = GetEditContainer();
  if (!C || !I || !C->Controller()) return false;
  return C->Controller()->GetFocusedCellViewInfo(I) == this &&
         GetRecordIndex() == C->Controller()->GetFocusedRecordIndex();
}

int TcxEditCellViewInfo::GetMaxLineCount() {
  TcxEditingControl* C = GetControl();
  return C && C->OptionsView() ? C->OptionsView()->CellTextMaxLineCount() : 0;
}

TColor TcxEditCellViewInfo::GetSelectedTextColor() {
  return TColor(ColorToRGB(ViewParams.TextColor) ^ 0xFFFFFF);
}

TColor TcxEditCellViewInfo::GetSelectedBkColor() { return TColor(ColorToRGB(ViewParams.Color) ^ 0xFFFFFF); }

bool TcxEditCellViewInfo::IsAutoHeight() {
  TcxEditingControl* C = GetControl();
  return C && C->OptionsView() && C->OptionsView()->CellAutoHeight();
}

bool TcxEditCellViewInfo::IsEndEllipsis() {
  TcxEditingControl* C = GetControl();
  return C && C->OptionsView() && C->OptionsView()->CellEndEllipsis();
}

bool TcxEditCellViewInfo::CanHotTrack() {
  TcxEditingControl* C = GetControl();
  if (!C || C->IsDesigning() || !Properties || (Properties->GetOperationFlags() & 0x20) == 0) return false;
  TcxCustomEditStyle* S = ViewData ? ViewData->Style() : nullptr;
  TcxLookAndFeelPainterClass P = S && S->LookAndFeel() ? S->LookAndFeel()->GetPainter() : nullptr;
  return P && P->ButtonHotTracking();
}

bool TcxEditCellViewInfo::Refresh(bool ARecalculate) {
  TcxCustomInplaceEditContainer* I = GetEditContainer();
  if (!I) return false;
  bool HeightChanged = false;
  if (ARecalculate) {
    if (IsAutoHeight()) {
      I->PrepareEditCell(this);
      HeightChanged = ChangeHeight(Height, I->CalculateEditHeight(this));
    }
    if (!HeightChanged) Calculate();
  } else if (EditViewInfo) {
    GetViewParams(ViewParams);
    EditViewInfo->TextColor = ViewParams.TextColor;
    EditViewInfo->Font = ViewParams.Font;
    EditViewInfo->BackgroundColor = ViewParams.Color;
    EditViewInfo->Transparent = HasBitmap();
  }
  if (!HeightChanged) Invalidate(false);
  return HeightChanged;
}

void TcxEditCellViewInfo::ApplyEditStyle() {
  if (!ViewData || !ViewData->Style()) return;
  TcxCustomEditStyle* Style = ViewData->Style();
  TcxViewParams Params = ViewParams;
  if (!Params.Font) {
    TcxViewParams Background;
    GetViewParams(Background);
    Params.Font = Background.Font;
  }
  Style->BeginUpdate();
  try {
    if (Params.Font) Style->SetFont(Params.Font);
    if (Params.Color != clNone) Style->SetColor(Params.Color);
    if (Params.TextColor != clNone) Style->SetTextColor(Params.TextColor);
    Style->SetButtonTransparency(GetButtonTransparency());
  } catch (...) {
    Style->EndUpdate();
    throw;
  }
  Style->EndUpdate();
  if (EditViewInfo) EditViewInfo->Transparent = HasBitmap();
}

// ---- Painter --------------------------------------------------------------------------------------------------

TcxCustomControlPainter::TcxCustomControlPainter(TcxEditingControl* AOwner)
    : FControl(AOwner), FCanvas(AOwner->Canvas()) {}

TcxCustomControlPainter::~TcxCustomControlPainter() = default;

void TcxCustomControlPainter::SetBuffered(bool Value) {
  if (FBuffered == Value) return;
  FBuffered = Value;
  if (Value) {
    FBitmap = std::make_unique<TBitmap>();
    FBitmapCanvas = std::make_unique<TcxCanvas>(FBitmap->Canvas());
  } else {
    FBitmapCanvas.reset();
    FBitmap.reset();
  }
  if (FControl->ViewInfo()) FControl->ViewInfo()->Invalidate(false);
}

void TcxCustomControlPainter::RestoreViewParams(TcxCustomViewInfoItem* AItem) {
  AItem->ViewParams = FSavedViewParams;
  if (auto* Cell = dynamic_cast<TcxEditCellViewInfo*>(AItem))
    if (Cell->EditViewInfo) {
      Cell->EditViewInfo->Font = FSavedViewParams.Font;
      Cell->EditViewInfo->TextColor = FSavedViewParams.TextColor;
      Cell->EditViewInfo->BackgroundColor = FSavedViewParams.Color;
    }
}

void TcxCustomControlPainter::SaveViewParams(TcxCustomViewInfoItem* ACell) {
  FSavedViewParams = ACell->ViewParams;
  ApplyViewParamsToCanvas(*FCanvas, ACell->ViewParams);
  ACell->ViewParams.Font = &FCanvas->GetFont();
  if (auto* Cell = dynamic_cast<TcxEditCellViewInfo*>(ACell))
    if (Cell->EditViewInfo) Cell->EditViewInfo->Font = &FCanvas->GetFont();
}

void TcxCustomControlPainter::DrawCell(TcxEditCellViewInfo* ACell, bool AExcludeFromClip) {
  if (!DoCustomDraw(ACell, FControl->FOnCustomDrawCell) && ACell->EditViewInfo)
    ACell->EditViewInfo->PaintAtOrigin(*FCanvas);
  if (AExcludeFromClip) FCanvas->ExcludeClipRect(ACell->ClipRect);
}

void TcxCustomControlPainter::DoPaint() {
  TcxCustomControlViewInfo* VI = GetViewInfo();
  FCanvas->FillRect(VI->ClientRect(), VI->BackgroundBrush()->Color());
}

void TcxCustomControlPainter::Paint() {
  TcxCustomControlViewInfo* VI = GetViewInfo();
  TcxCanvas* ControlCanvas = FControl->Canvas();
  if (!VI || !ControlCanvas->RectVisible(VI->ClientRect())) return;
  if (FBuffered) {
    FBitmap->SetSize(FControl->Width(), FControl->Height());
    if (FControl->IsLayoutChanged()) {
      const TcxRegion Whole(VI->ClientRect());
      FBitmapCanvas->SetClipRegion(Whole, roSet);
      FControl->SetLayoutChangedFlag(false);
    } else {
      // The canvas's own clip within the area being painted (a paint's device context carries
      // the update area as its visible part, which the clip region does not show), so that the
      // items outside it are skipped.
      std::unique_ptr<TcxRegion> Clip = ControlCanvas->GetClipRegion();
      RECT Box{};
      if (GetClipBox(ControlCanvas->Handle(), &Box) != ERROR) Clip->CombineRegion(TcxRegion(Box), roIntersect);
      FBitmapCanvas->SetClipRegion(*Clip, roSet);
    }
    FCanvas = FBitmapCanvas.get();
  }
  try {
    DoPaint();
  } catch (...) {
    FCanvas = ControlCanvas;
    if (FBuffered) ControlCanvas->DrawGraphic(0, 0, FBitmap.get());
    throw;
  }
  FCanvas = ControlCanvas;
  if (FBuffered) ControlCanvas->DrawGraphic(0, 0, FBitmap.get());
}

bool TcxCustomControlPainter::DoCustomDraw(TcxCustomViewInfoItem* AItem, const TcxecCellCustomDrawEvent& AHandler) {
  if (!AItem->Visible || !FCanvas->RectVisible(AItem->ClipRect)) return true;
  bool Done = false;
  if (AHandler) AHandler(FControl, FCanvas, AItem, Done);
  return Done;
}

TcxLookAndFeelPainterClass TcxCustomControlPainter::GetLookAndFeelPainter() {
  return FControl->LookAndFeel()->GetPainter();
}

TcxCustomControlViewInfo* TcxCustomControlPainter::GetViewInfo() { return FControl->ViewInfo(); }

// ---- Control styles -------------------------------------------------------------------------------------------

void TcxCustomControlStyles::PublishProperties(TPublisher<TcxCustomControlStyles>& P) {
  using T = TcxCustomControlStyles;
  P.Property("Content", &T::Content, &T::SetContent);
  P.Property("Background", &T::Background, &T::SetBackground);
  P.Property("Inactive", &T::Inactive, &T::SetInactive);
  P.Property("Selection", &T::Selection, &T::SetSelection);
}

TcxCustomControlStyles::TcxCustomControlStyles(TPersistent* AOwner)
    : TcxStyles(AOwner), FDefaultStyle(std::make_unique<TcxStyle>(nullptr)) {}

TcxCustomControlStyles::~TcxCustomControlStyles() = default;

TcxEditingControl* TcxCustomControlStyles::EditingControl() const {
  return dynamic_cast<TcxEditingControl*>(GetOwner());
}

TcxViewParams TcxCustomControlStyles::GetBackgroundParams() {
  TcxViewParams P;
  ResolveViewParams(1, nullptr, nullptr, P);
  return P;
}

TcxViewParams TcxCustomControlStyles::GetSelectionParams() {
  TcxEditingControl* C = EditingControl();
  const bool Focused = C && ((C->Controller() && C->Controller()->IsFocused()) || C->Focused());
  TcxViewParams P;
  ResolveViewParams(Focused ? 3 : 2, nullptr, nullptr, P);
  return P;
}

void TcxCustomControlStyles::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxCustomControlStyles*>(Source))
    for (int I = 0; I <= 3; ++I) SetIndexedStyle(I, S->GetIndexedStyle(I));
  TcxStyles::Assign(Source);
  if (dynamic_cast<TcxCustomControlStyles*>(Source)) StyleSlotChanged(0);
}

void TcxCustomControlStyles::StyleSlotChanged(int AIndex) {
  TcxStyles::StyleSlotChanged(AIndex);
  if (TcxEditingControl* C = EditingControl())
    if (!C->IsDestroying()) C->ViewChanged();
}

void TcxCustomControlStyles::GetDefaultStyleValues(int AIndex, TObject* AData, TcxViewParams& AParams) {
  TcxStyles::GetDefaultStyleValues(AIndex, AData, AParams);
  AParams.Bitmap = nullptr;
  TcxEditingControl* C = EditingControl();
  if (!C) return;
  AParams.Font = C->Font();
  TcxLookAndFeelPainterClass P = C->LookAndFeel()->GetPainter();
  switch (AIndex) {
    case 0:
    case 1:
      AParams.Color = P->DefaultContentColor();
      AParams.TextColor = P->DefaultContentTextColor();
      break;
    case 2:
      AParams.Color = P->DefaultInactiveColor();
      AParams.TextColor = P->DefaultInactiveTextColor();
      break;
    case 3:
      AParams.Color = P->DefaultSelectionColor();
      AParams.TextColor = P->DefaultSelectionTextColor();
      break;
    default: break;
  }
}

void GetViewParamsFromStyles(TcxStyles* AStyles, int AIndex, TObject* AData, TcxViewParams& AParams,
                             const std::vector<TcxStyle*>& AStyleList) {
  AParams = TcxViewParams{};
  TcxStyleValues Taken;
  for (TcxStyle* S : AStyleList) {
    if (!S || S->IsDestroying()) continue;
    Taken = TcxStyles::FillViewParamsFromStyle(S, Taken, AParams);
    if (Taken == cxAllStyleValues) return;
  }
  TcxViewParams Defaults;
  AStyles->GetDefaultStyleValues(AIndex, AData, Defaults);
  if (!Taken.Contains(svBitmap)) AParams.Bitmap = Defaults.Bitmap;
  if (!Taken.Contains(svColor)) AParams.Color = Defaults.Color;
  if (!Taken.Contains(svFont)) AParams.Font = Defaults.Font;
  if (!Taken.Contains(svTextColor)) AParams.TextColor = Defaults.TextColor;
}
