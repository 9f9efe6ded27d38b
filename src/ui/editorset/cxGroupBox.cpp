// The group box: caption font and text, frame extents and the caption's place for the 13
// alignments, the themed and classic frames, the caption drawn through its own bitmap, and the
// caption's accelerator.

#include "ui/editorset/cxGroupBox.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/editorset/cxExtEditUtils.h"
#include "ui/foundation/dxThemeConsts.h"
#include "ui/foundation/dxThemeManager.h"

// ---- Settings -----------------------------------------------------------------------------------------

TcxCustomEditViewDataClass TcxCustomGroupBoxProperties::GetViewDataClass() {
  return cxEditViewDataClass<TcxGroupBoxViewData>();
}
TClass TcxCustomGroupBoxProperties::GetContainerClass() { return TcxCustomGroupBox::StaticClass(); }
TClass TcxCustomGroupBoxProperties::GetViewInfoClass() { return TcxGroupBoxViewInfo::StaticClass(); }

// ---- View data --------------------------------------------------------------------------------------------

TcxCustomGroupBox* TcxGroupBoxViewData::GroupBox() const { return dynamic_cast<TcxCustomGroupBox*>(Edit); }

int TcxGroupBoxViewData::CaptionHeight() {
  TcxCustomGroupBox* G = GroupBox();
  if (IsInplace || !G || G->Alignment() == alCenterCenter) return 0;
  TcxScreenCanvas C;
  C.SetFont(*G->CaptionFont());
  return C.TextHeight("Qq");
}

void TcxGroupBoxViewData::GetBorderWidths(TRect& R) {
  TcxCustomEditViewData::GetBorderWidths(R);
  const int H = CaptionHeight();
  if (H == 0) return;
  const TcxCaptionAlignment A = GroupBox()->Alignment();
  if (IsTopCaption(A)) R.top = H / 2 + 1;
  if (IsBottomCaption(A)) R.bottom = H / 2 + 1;
  if (IsLeftCaption(A)) R.left = H / 2;
  if (IsRightCaption(A)) R.right = H / 2;
}

void TcxGroupBoxViewData::GetClientExtent(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo, TRect& R) {
  TcxCustomEditViewData::GetClientExtent(ACanvas, AViewInfo, R);
  const int H = CaptionHeight();
  if (H == 0) return;
  const TcxCaptionAlignment A = GroupBox()->Alignment();
  if (IsTopCaption(A)) R.top = H + 3;
  if (IsBottomCaption(A)) R.bottom = H + 3;
  if (IsLeftCaption(A)) R.left = H + 3;
  if (IsRightCaption(A)) R.right = H + 3;
}

TColor TcxGroupBoxViewData::GetBorderColor() {
  const TcxEditBorderStyle B = GetEffectiveBorderStyle();
  if (B == ebsUltraFlat || B == ebsOffice11)
    return Enabled ? GetFlatBorderHighlightColor(B == ebsOffice11) : clBtnShadow;
  return FStyle->BorderColor();
}

bool TcxGroupBoxViewData::IsShadowDrawn() {
  TcxCustomGroupBox* G = GroupBox();
  if (!G) return TcxCustomEditViewData::IsShadowDrawn();
  const TcxCaptionAlignment A = G->Alignment();
  return TcxCustomEditViewData::IsShadowDrawn() && (IsTopCaption(A) || IsLeftCaption(A) || A == alCenterCenter);
}

void TcxGroupBoxViewData::CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                            TcxCustomEditViewInfo* AViewInfo, TShiftState AShift, int AButton,
                                            const TPoint& P) {
  TcxCustomGroupBox* G = GroupBox();
  if (G && !IsInplace) {
    G->UpdateCaptionFont();
    G->UpdateCaptionText();
  }
  TcxCustomEditViewData::CalculateViewInfo(ACanvas, ABounds, AIsMouseEvent, AViewInfo, AShift, AButton, P);
  auto* V = static_cast<TcxGroupBoxViewInfo*>(AViewInfo);
  V->Designing = G && G->IsDesigning();
  V->CaptionTextHeight = CaptionHeight();
  V->GroupNative = G && G->IsNativeGroupLook();
  if (IsInplace || !G) {
    V->CaptionRect = TRect{};
    return;
  }
  CalculateGroupBoxCaptionRect(ACanvas, V);
}

void TcxGroupBoxViewData::CalculateGroupBoxCaptionRect(TcxCanvas& ACanvas, TcxGroupBoxViewInfo* V) {
  TcxCustomGroupBox* G = GroupBox();
  V->CaptionRect = TRect{};
  if (!G || G->CaptionText().empty()) {
    V->CaptionBitmap->SetSize(0, 0);
    return;
  }
  TcxScreenCanvas C;
  C.SetFont(*G->CaptionFont());
  // Measured as plain text: a turned caption takes its width along the side.
  TFont Flat;
  Flat.Assign(G->CaptionFont());
  Flat.SetOrientation(0);
  C.SetFont(Flat);
  RECT M{0, 0, 0, 0};
  DrawText(C.Handle(), G->CaptionText(), &M, DT_CALCRECT | G->GetCaptionTextFlags());
  const int Wt = M.right - M.left, Ht = M.bottom - M.top;
  const int W = Bounds.right - Bounds.left, H = Bounds.bottom - Bounds.top;
  const int S = V->Shadow ? 3 : 0;
  const TcxCaptionAlignment A = G->Alignment();
  TRect R{8, 0, 8 + Wt, Ht};
  switch (A) {
    case alTopCenter:
    case alBottomCenter:
    case alCenterCenter:
      R.left = (W - S - Wt) / 2;
      R.right = R.left + Wt;
      break;
    case alTopRight:
    case alBottomRight:
      R.right = W - 8 - S;
      R.left = R.right - Wt;
      break;
    default: break;
  }
  if (IsBottomCaption(A)) {
    R.top = H - Ht - 2;
    R.bottom = H - 2;
  } else if (A == alCenterCenter) {
    R.top = (H - S - Ht) / 2;
    R.bottom = R.top + Ht;
  }
  if (IsLeftCaption(A)) {
    R.left = -1;
    R.right = Ht - 1;
    if (A == alLeftTop) {
      R.top = 8;
      R.bottom = 8 + Wt;
    } else {
      R.bottom = A == alLeftCenter ? H - S - (H - S - Wt) / 2 : H - S - 8;
      R.top = R.bottom - Wt;
    }
  } else if (IsRightCaption(A)) {
    R.left = W - Ht + 1;
    R.right = W + 1;
    if (A == alRightTop) {
      R.top = 8;
      R.bottom = 8 + Wt;
    } else if (A == alRightCenter) {
      R.top = (H - Wt) / 2;
      R.bottom = R.top + Wt;
    } else {
      R.top = H - 8 - Wt;
      R.bottom = H - 8;
    }
  }
  OffsetRect(&R, Bounds.left, Bounds.top);
  V->CaptionRect = R;
  V->CaptionBitmap->SetSize(std::max(0, R.right - R.left), std::max(0, R.bottom - R.top));
}

// ---- View info ------------------------------------------------------------------------------------------------

TcxGroupBoxViewInfo::TcxGroupBoxViewInfo(TObject* AOwner)
    : TcxCustomTextEditViewInfo(AOwner), CaptionBitmap(std::make_unique<TBitmap>()) {
  CaptionCanvas = std::make_unique<TcxCanvas>(CaptionBitmap->Canvas());
}

TcxGroupBoxViewInfo::~TcxGroupBoxViewInfo() = default;

void TcxGroupBoxViewInfo::Offset(int DX, int DY) {
  TcxCustomTextEditViewInfo::Offset(DX, DY);
  OffsetRect(&CaptionRect, DX, DY);
}

void TcxGroupBoxViewInfo::PaintFrameAndBackground(TcxCanvas& ACanvas) { PaintGroupBox(ACanvas); }

void TcxGroupBoxViewInfo::PaintGroupBox(TcxCanvas& ACanvas) {
  if (IsInplace) {
    if (!Edit) {
      TcxCustomEditViewInfo::PaintFrameAndBackground(ACanvas);
    } else if (!CustomDrawBackground(&ACanvas)) {
      ACanvas.FillRect(Bounds, BackgroundColor);
    }
    return;
  }
  auto Clip = ACanvas.GetClipRegion();
  if (!IsRectEmpty(&CaptionRect)) ACanvas.ExcludeClipRect(CaptionRect);
  DrawGroupBoxFrame(ACanvas);
  ACanvas.SetClipRegion(Clip, roSet);
  if (!IsRectEmpty(&CaptionRect)) {
    CaptionCanvas->SetWindowOrigin(TPoint{CaptionRect.left, CaptionRect.top});
    DrawGroupBoxCaption(*CaptionCanvas);
    CaptionCanvas->SetWindowOrigin(TPoint{0, 0});
    BitBlt(ACanvas.Handle(), CaptionRect.left, CaptionRect.top, CaptionRect.right - CaptionRect.left,
           CaptionRect.bottom - CaptionRect.top, CaptionCanvas->Handle(), 0, 0, SRCCOPY);
  }
}

void TcxGroupBoxViewInfo::DrawGroupBoxFrame(TcxCanvas& ACanvas) {
  auto* G = dynamic_cast<TcxCustomGroupBox*>(Edit);
  const TcxCaptionAlignment A = G ? G->Alignment() : alTopLeft;
  auto FillRest = [&](const TRect& R) {
    if (Transparent && Edit)
      DrawTransparentBackground(Edit, *ACanvas.Canvas(), R);
    else
      ACanvas.FillRect(R, BackgroundColor);
  };
  if (GroupNative) {
    HTHEME Theme = OpenCachedTheme(tokButton);
    const int State = Enabled ? GBS_NORMAL : GBS_DISABLED;
    if (Transparent && Edit) {
      DrawTransparentBackground(Edit, *ACanvas.Canvas(), Bounds);
    } else if (G && G->ParentBackground() && IsThemeBackgroundPartiallyTransparent(Theme, BP_GROUPBOX, State)) {
      DrawThemeParentBackground(G->Handle(), ACanvas.Handle(), &Bounds);
    } else {
      ACanvas.FillRect(Bounds, BackgroundColor);
    }
    if (EditBorderStyle == ebsNone) return;
    if (A != alCenterCenter && !IsRectEmpty(&CaptionRect)) ACanvas.ExcludeClipRect(CaptionRect);
    TRect F = Bounds;
    const int Half = CaptionTextHeight / 2;
    if (IsTopCaption(A)) F.top += Half;
    if (IsBottomCaption(A)) F.bottom -= Half;
    if (IsLeftCaption(A)) F.left += Half;
    if (IsRightCaption(A)) F.right -= Half;
    DrawThemeBackground(Theme, ACanvas.Handle(), BP_GROUPBOX, State, RECT(F));
    return;
  }
  const TcxContainerBorderStyle B = TcxContainerBorderStyle(EditBorderStyle);
  const TRect Frame = GrowRectOnEdges(BorderRect, GetContainerBorderWidth(B), Edges);
  // One ring of the given width on the sides in Edges; each line leaves the clip region.
  auto Ring = [&](const TRect& R, int W, TColor C) {
    if (Edges.Contains(bLeft)) {
      ACanvas.FillRect(TRect{R.left, R.top, R.left + W, R.bottom}, C);
      ACanvas.ExcludeClipRect(TRect{R.left, R.top, R.left + W, R.bottom});
    }
    if (Edges.Contains(bTop)) {
      ACanvas.FillRect(TRect{R.left, R.top, R.right, R.top + W}, C);
      ACanvas.ExcludeClipRect(TRect{R.left, R.top, R.right, R.top + W});
    }
    if (Edges.Contains(bRight)) {
      ACanvas.FillRect(TRect{R.right - W, R.top, R.right, R.bottom}, C);
      ACanvas.ExcludeClipRect(TRect{R.right - W, R.top, R.right, R.bottom});
    }
    if (Edges.Contains(bBottom)) {
      ACanvas.FillRect(TRect{R.left, R.bottom - W, R.right, R.bottom}, C);
      ACanvas.ExcludeClipRect(TRect{R.left, R.bottom - W, R.right, R.bottom});
    }
  };
  auto Inner = [](TRect R) {
    ExtendRectSides(R, 1, 1, -1, -1);
    return R;
  };
  switch (B) {
    case cbsNone: break;
    case cbsSingle:
    case cbsUltraFlat:
    case cbsOffice11: Ring(Frame, 1, BorderColor); break;
    case cbsThick: Ring(Frame, 2, BorderColor); break;
    case cbsFlat:
      Ring(Frame, 1, clBtnShadow);
      Ring(Inner(Frame), 1, clBtnHighlight);
      break;
    case cbs3D:
      if (!G || G->Ctl3D()) {
        TRect R = Frame;
        R.right -= 1;
        R.bottom -= 1;
        Ring(R, 1, clBtnShadow);
        OffsetRect(&R, 1, 1);
        Ring(R, 1, clBtnHighlight);
      } else {
        Ring(Frame, 1, clWindowFrame);
        Ring(Inner(Frame), 1, BackgroundColor);
      }
      break;
  }
  if (Shadow) PaintContainerShadow(ACanvas, Frame);
  FillRest(Bounds);
}

void TcxGroupBoxViewInfo::DrawGroupBoxCaption(TcxCanvas& ACanvas) {
  auto* G = dynamic_cast<TcxCustomGroupBox*>(Edit);
  if (!G || G->CaptionText().empty()) return;
  TCanvas* C = ACanvas.Canvas();
  C->Font()->Assign(G->CaptionFont());
  const int State = Enabled ? GBS_NORMAL : GBS_DISABLED;
  if (GroupNative) {
    COLORREF Text;
    if (GetThemeColor(OpenCachedTheme(tokButton), BP_GROUPBOX, State, TMT_TEXTCOLOR, Text) == 0)
      C->Font()->SetColor(TColor(Text));
  }
  const bool ParentShows =
      Transparent || (GroupNative && G->ParentBackground() &&
                      IsThemeBackgroundPartiallyTransparent(OpenCachedTheme(tokButton), BP_GROUPBOX, State));
  if (ParentShows) {
    if (Transparent)
      DrawTransparentBackground(G, *C, CaptionRect);
    else
      DrawThemeParentBackground(G->Handle(), C->Handle(), &CaptionRect);
    C->Brush()->SetStyle(bsClear);
  } else {
    C->Brush()->SetColor(BackgroundColor);
    C->FillRect(CaptionRect);
  }
  const TcxCaptionAlignment A = G->Alignment();
  if (IsSideCaption(A)) {
    const RECT R = CaptionRect;
    const int X = IsLeftCaption(A) ? CaptionRect.left : CaptionRect.right;
    const int Y = IsLeftCaption(A) ? CaptionRect.bottom - 1 : CaptionRect.top + 1;
    ExtTextOut(C->Handle(), X, Y, ETO_CLIPPED | (ParentShows ? 0 : ETO_OPAQUE), &R, G->CaptionText(), nullptr);
  } else {
    RECT R = CaptionRect;
    DrawText(C->Handle(), G->CaptionText(), &R, G->GetCaptionTextFlags());
  }
  C->Brush()->SetStyle(bsSolid);
}

// ---- The control ---------------------------------------------------------------------------------------------

TcxCustomGroupBox::TcxCustomGroupBox(TComponent* AOwner) : TcxCustomEdit(AOwner) { InitializeGroupBox(); }

TcxCustomGroupBox::~TcxCustomGroupBox() = default;

void TcxCustomGroupBox::InitializeGroupBox() {
  FCaptionFont = std::make_unique<TFont>();
  UpdateEditorClasses();
  TControlStyle S = ControlStyle();
  S.Include(csAcceptsControls);
  S.Include(csCaptureMouse);
  S.Include(csClickEvents);
  SetControlStyle(S);
  SetBounds(Left(), Top(), 185, 105);
  SetTabStop(false);
  FAutoSize = false;
  UpdateCaptionFont();
}

void TcxCustomGroupBox::SetAlignment(TcxCaptionAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  UpdateCaptionFont();
  UpdateCaptionText();
  RefreshAtMousePos();
  Realign();
}

bool TcxCustomGroupBox::IsNativeGroupLook() {
  TcxLookAndFeel* LF = Style()->LookAndFeel();
  if (!LF) return false;
  return (LF->GetNativeStyle() || LF->GetKind() == lfOffice11) && IsNativeThemeUsable(true, tokEdit) &&
         IsThemeTypeAvailable(tokButton);
}

UINT TcxCustomGroupBox::GetCaptionTextFlags() {
  UINT F = DT_SINGLELINE;
  if (IsSideCaption(FAlignment)) F |= DT_NOPREFIX;
  return F;
}

void TcxCustomGroupBox::UpdateCaptionFont() {
  if (IsInplace() || !FCaptionFont) return;
  TFont* Source = GetCurrentStateStyle() ? GetCurrentStateStyle()->GetEffectiveFont() : Style()->GetEffectiveFont();
  FCaptionFont->Assign(Source);
  FCaptionFont->SetColor(GetCurrentStateStyle() ? GetCurrentStateStyle()->TextColor() : Style()->TextColor());
  if (!IsSideCaption(FAlignment)) {
    FCaptionFont->SetOrientation(0);
    return;
  }
  TcxScreenCanvas C;
  C.SetFont(*FCaptionFont);
  TEXTMETRIC TM{};
  GetTextMetrics(C.Handle(), &TM);
  if (!(TM.tmPitchAndFamily & TMPF_TRUETYPE)) FCaptionFont->SetName("Arial");
  LOGFONT LF{};
  GetObject(FCaptionFont->Handle(), sizeof LF, &LF);
  const int Wanted = IsLeftCaption(FAlignment) ? 900 : 2700;
  if (LF.lfEscapement != Wanted) {
    LF.lfEscapement = Wanted;
    LF.lfOrientation = Wanted;
    LF.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    // The font takes the object's values and keeps none of it: the object goes at once.
    TGdiObject<HFONT> Turned(CreateFontIndirect(&LF));
    FCaptionFont->SetHandle(Turned.Get());
  }
}

void TcxCustomGroupBox::UpdateCaptionText() {
  FCaptionText = IsSideCaption(FAlignment) ? StripHotKeyPrefixes(Caption()) : Caption();
}

void TcxCustomGroupBox::AdjustClientRect(TRect& Rect) {
  if (IsDestroying()) return;
  Rect = TRect{0, 0, Width(), Height()};
  auto VD = MakeViewData();
  if (!VD || !ViewInfo()) return;
  TRect Extent;
  VD->GetClientExtent(*Canvas(), ViewInfo(), Extent);
  Rect = TRect{Extent.left, Extent.top, Width() - Extent.right, Height() - Extent.bottom};
}

TRect TcxCustomGroupBox::GetWindowRegionRect() {
  TRect R = TcxCustomEdit::GetWindowRegionRect();
  if (IsTopCaption(FAlignment)) R.top = 0;
  if (IsBottomCaption(FAlignment)) R.bottom = Height();
  if (IsLeftCaption(FAlignment)) R.left = 0;
  if (IsRightCaption(FAlignment)) R.right = Width();
  return R;
}

void TcxCustomGroupBox::HandleTextChange() {
  TcxCustomEdit::HandleTextChange();
  UpdateCaptionText();
  RefreshAtMousePos();
}

void TcxCustomGroupBox::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_DIALOGCHAR && IsAccel(uint16_t(Message.WParam), Caption()) && CanFocus()) {
    TcxObjectLinkScope Link(this);
    FSelectingFirstChild = true;
    // The first child in tab order that can take the focus.
    std::vector<TWinControl*> Children;
    for (int I = 0; I < ControlCount(); ++I)
      if (auto* W = dynamic_cast<TWinControl*>(Controls(I)); W && W != InnerControl()) Children.push_back(W);
    std::stable_sort(Children.begin(), Children.end(),
                     [](TWinControl* A, TWinControl* B) { return A->TabOrder() < B->TabOrder(); });
    for (TWinControl* W : Children)
      if (W->TabStop() && W->CanFocus()) {
        W->SetFocus();
        break;
      }
    if (Link.Alive()) FSelectingFirstChild = false;
    Message.Result = 1;
    return;
  }
  if (Message.Msg == WM_SIZE || Message.Msg == CM_FONTCHANGED) {
    TcxCustomEdit::Dispatch(Message);
    Realign();
    return;
  }
  TcxCustomEdit::Dispatch(Message);
}

void TcxGroupBox::PublishProperties(TPublisher<TcxGroupBox>& P) {
  using T = TcxGroupBox;
  P.Property("Alignment", &T::Alignment, &T::SetAlignment).Default(alTopLeft);
  P.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(false);
}
