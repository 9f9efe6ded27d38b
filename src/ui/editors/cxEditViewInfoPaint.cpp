// Painting of an editor's embedded buttons (every button style, kind and state) and of its
// background by background kind.

#include <algorithm>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Primitives.h"
#include "platform/vcl/Controls.h"
#include "ui/editors/cxEdit.h"
#include "ui/editors/cxEditInternal.h"
#include "ui/editors/cxEditPaintUtils.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/foundation/dxOffice11.h"
#include "ui/foundation/dxThemeConsts.h"

using namespace bx_ui_editors;

namespace bx_ui_editors {

void Office11ButtonGradient(TcxEditButtonState AState, TColor& ATop, TColor& ABottom) {
  switch (AState) {
    case ebsSelected:
      ATop = dxOffice11Color(43);
      ABottom = dxOffice11Color(44);
      break;
    case ebsPressed:
      ATop = dxOffice11Color(45);
      ABottom = dxOffice11Color(46);
      break;
    default:
      ATop = dxOffice11Color(47);
      ABottom = dxOffice11Color(50);
      break;
  }
}

}  // namespace bx_ui_editors

namespace {

bool IsThemed(const TcxEditButtonViewInfo& B) { return B.Data.NativeStyle && B.Data.NativePart != 0; }

HTHEME ButtonTheme(const TcxEditButtonViewInfo& B) {
  return OpenCachedTheme(B.Data.ComboBoxStyle ? tokComboBox : tokButton);
}

// The fill and text colours of a button by its style and state.
void GetButtonColors(const TcxEditButtonViewInfo& B, TcxEditButtonStyle AStyle, TColor& AFill, TColor& AText) {
  const TcxEditButtonState S = B.Data.State;
  AText = clBtnText;
  switch (AStyle) {
    case btsHotFlat:
      AFill = S == ebsPressed ? clBtnText : S == ebsSelected ? clBtnShadow : clBtnFace;
      if (S == ebsPressed || S == ebsSelected) AText = S == ebsSelected && B.Data.Transparent ? clBtnShadow : clWindow;
      break;
    case btsUltraFlat:
    case btsOffice11: {
      const bool Office11 = AStyle == btsOffice11;
      if (S == ebsPressed || S == ebsSelected)
        AFill = GetFlatButtonStateColor(S == ebsPressed, Office11);
      else if (S == ebsNormal && Office11)
        AFill = TcxOffice11LookAndFeelPainter::Instance()->ButtonBackgroundColor(cxbsNormal);
      else
        AFill = clBtnFace;
      break;
    }
    default: AFill = clBtnFace; break;
  }
  if (B.Data.Transparent) AFill = B.Data.BackgroundColor;
}

void FrameOnePixel(TcxCanvas& ACanvas, TRect& R, TColor AColor) {
  TRect Frame = R;
  DrawRectSides(ACanvas, Frame, cxBordersAll, AColor);
  R = Frame;
}

}  // namespace

// ---- Buttons ---------------------------------------------------------------------------------------------------

void TcxCustomEditViewInfo::DrawButtons(TcxCanvas& ACanvas) {
  if (FDrawingButtons) return;
  if (Edit && Edit->PaintsOwnButtons(ACanvas.Handle())) return;
  FDrawingButtons = true;
  try {
    for (int I = 0; I < ButtonCount(); ++I) DrawButton(ACanvas, I);
  } catch (...) {
    FDrawingButtons = false;
    throw;
  }
  FDrawingButtons = false;
}

void TcxCustomEditViewInfo::DrawButton(TcxCanvas& ACanvas, int AIndex) {
  TcxEditButtonViewInfo* B = Button(AIndex);
  B->Data.BackgroundColor = BackgroundColor;
  if (RectIsEmpty(B->VisibleBounds)) return;
  const TRect& Inside = BorderRect;
  const bool Clip = B->Bounds.left < Inside.left || B->Bounds.right > Inside.right || B->Bounds.top < Inside.top ||
                    B->Bounds.bottom > Inside.bottom || !(B->Bounds == B->VisibleBounds);
  TSaveDC Saved(Clip ? ACanvas.Handle() : nullptr);
  if (Clip) ACanvas.IntersectClipRect(B->VisibleBounds);
  bool Handled = false;
  OnDrawButton(this, &ACanvas, AIndex, Handled);
  if (Handled) return;
  DrawButtonBorderAndContent(ACanvas, AIndex);
}

void TcxCustomEditViewInfo::DrawButtonBorderAndContent(TcxCanvas& ACanvas, int AIndex) {
  TcxEditButtonViewInfo* B = Button(AIndex);
  TcxEditButtonStyle Style = B->Data.Style;
  if (Style == btsSimple && (B->Data.State == ebsSelected || B->Data.State == ebsPressed) && !IsThemed(*B))
    Style = btsFlat;
  TRect R = B->Bounds;
  DrawButtonBorder(ACanvas, AIndex, R, Style);
  TColor Fill, Text;
  GetButtonColors(*B, Style, Fill, Text);
  if (IsThemed(*B) && B->Data.ComboBoxStyle) return;  // the drop-down part draws its own arrow
  if (B->Data.Kind == bkText && Style == btsHotFlat && (B->Data.State == ebsPressed || B->Data.State == ebsSelected)) {
    // The hot-flat style gives the caption its own colour.
  } else if (B->Data.Kind == bkText) {
    Text = B->Data.TextColor != clDefault ? B->Data.TextColor : TextColor;
  }
  DrawButtonContent(ACanvas, AIndex, Fill, Text, R);
}

void TcxCustomEditViewInfo::DrawButtonBorder(TcxCanvas& ACanvas, int AIndex, TRect& R, TcxEditButtonStyle AStyle) {
  TcxEditButtonViewInfo* B = Button(AIndex);
  const TcxEditButtonState S = B->Data.State;
  TColor Fill, Text;
  GetButtonColors(*B, AStyle, Fill, Text);
  if (IsThemed(*B)) {
    const HTHEME Theme = ButtonTheme(*B);
    const HDC DC = ACanvas.Handle();
    DrawThemeBackground(Theme, DC, B->Data.NativePart, B->Data.NativeState, B->Bounds);
    RECT Content = B->Bounds;
    GetThemeBackgroundContentRect(Theme, DC, B->Data.NativePart, B->Data.NativeState, B->Bounds, Content);
    R = Content;
    return;
  }
  switch (AStyle) {
    case bts3D:
      if (S == ebsPressed) {
        FrameOnePixel(ACanvas, R, clBtnShadow);
        FrameOnePixel(ACanvas, R, Fill);
      } else {
        ACanvas.DrawComplexFrame(R, cl3DLight, cl3DDkShadow);
        R = InflateRectBy(R, -1, -1);
        ACanvas.DrawComplexFrame(R, clBtnHighlight, clBtnShadow);
        R = InflateRectBy(R, -1, -1);
      }
      break;
    case btsFlat:
      DrawRectSides(ACanvas, R, TcxBorders{bLeft}, Fill);
      if (S == ebsPressed)
        ACanvas.DrawComplexFrame(R, clBtnShadow, clBtnHighlight);
      else
        ACanvas.DrawComplexFrame(R, clBtnHighlight, clBtnShadow);
      R = InflateRectBy(R, -1, -1);
      DrawRectSides(ACanvas, R, TcxBorders{bRight}, Fill);
      break;
    case btsSimple:
      if (IsBackgroundTransparent())
        R = InflateRectBy(R, -1, -1);
      else
        FrameOnePixel(ACanvas, R, B->Data.BackgroundColor);
      DrawRectSides(ACanvas, R, TcxBorders{bLeft, bRight}, Fill);
      break;
    case btsHotFlat: {
      const bool Left = B->Data.LeftAlignment;
      const bool Innermost = Left ? B->Data.Rightmost : B->Data.Leftmost;
      if (Innermost) {
        FrameOnePixel(ACanvas, R, clBtnShadow);
      } else {
        DrawRectSides(ACanvas, R, Left ? TcxBorders{bLeft, bTop, bBottom} : TcxBorders{bTop, bRight, bBottom},
                      clBtnShadow);
        DrawRectSides(ACanvas, R, Left ? TcxBorders{bRight} : TcxBorders{bLeft}, Fill);
      }
      DrawRectSides(ACanvas, R, TcxBorders{bLeft, bRight}, Fill);
      break;
    }
    case btsUltraFlat:
    case btsOffice11: {
      const TColor Highlight = GetFlatBorderHighlightColor(AStyle == btsOffice11);
      if (S == ebsDisabled || S == ebsNormal) {
        if (IsBackgroundTransparent())
          R = InflateRectBy(R, -1, -1);
        else
          FrameOnePixel(ACanvas, R, B->Data.BackgroundColor);
      } else if (B->Data.IsInplace && !(PaintOptions & epoHasExternalBorder)) {
        FrameOnePixel(ACanvas, R, Highlight);
      } else {
        // Standalone the editor's frame is the button's top, bottom and outer side.
        bool LeftLine, RightLine;
        if (B->Data.LeftAlignment) {
          LeftLine = !B->Data.Leftmost;
          RightLine = B->Bounds.right != BorderRect.right;
        } else {
          RightLine = !B->Data.Rightmost;
          LeftLine = B->Bounds.left != BorderRect.left;
        }
        TRect Line = R;
        DrawRectSides(ACanvas, Line, (LeftLine ? TcxBorders{bLeft} : TcxBorders{}) +
                                         (RightLine ? TcxBorders{bRight} : TcxBorders{}),
                      Highlight);
        R.left += 1;
        R.right -= 1;
      }
      break;
    }
    default: break;
  }
}

void TcxCustomEditViewInfo::FillButtonBackground(TcxCanvas& ACanvas, int AIndex, const TRect& R, TColor AColor) {
  bool Handled = false;
  OnDrawButtonBackground(this, &ACanvas, R, AIndex, Handled);
  if (Handled) return;
  const TcxEditButtonViewInfo* B = Button(AIndex);
  if (B->Data.Style == btsOffice11 && B->Data.Gradient && !B->Data.Transparent && B->Data.State != ebsDisabled) {
    TColor Top, Bottom;
    Office11ButtonGradient(B->Data.State, Top, Bottom);
    TRect Column{B->Bounds.left, BorderRect.top, B->Bounds.right, BorderRect.bottom};
    if (B->Data.State == ebsNormal) Column = InflateRectSides(Column, 0, -1, 0, -1);
    TSaveDC Saved(ACanvas.Handle());
    ACanvas.IntersectClipRect(R);
    GradientFillRect(ACanvas.Handle(), Column, Top, false, Bottom);
    return;
  }
  FillRectSolid(ACanvas, R, AColor);
}

void TcxCustomEditViewInfo::DrawButtonContent(TcxCanvas& ACanvas, int AIndex, TColor AFillColor, TColor ATextColor,
                                              const TRect& AContentRect) {
  TcxEditButtonViewInfo* B = Button(AIndex);
  const TcxEditButtonState S = B->Data.State;
  const bool Pressed = S == ebsPressed, Disabled = S == ebsDisabled;
  const bool Themed = IsThemed(*B);
  const bool UsableGlyph = B->Data.Kind == bkGlyph && IsBitmapUsable(B->Glyph);
  if (!Themed && !UsableGlyph) FillButtonBackground(ACanvas, AIndex, AContentRect, AFillColor);
  const HDC DC = ACanvas.Handle();
  switch (B->Data.Kind) {
    case bkEllipsis: {
      const int Side = RectWidth(AContentRect) > 11 ? 2 : 1;
      const TSize Size{3 * Side + 4, Side};
      const TPoint P = CenterSizeInRect(AContentRect, Size, Pressed);
      auto Dots = [&](int DX, TColor AColor) {
        const HBRUSH Brush = GetSolidBrush(AColor);
        for (int I = 0; I < 3; ++I)
          FillRectWithBrush(DC, MakeBoundsRect(P.x + DX + I * (Side + 2), P.y + DX, Side, Side), Brush);
      };
      if (Disabled) {
        Dots(1, clBtnHighlight);
        Dots(0, clBtnShadow);
      } else {
        Dots(0, ATextColor);
      }
      break;
    }
    case bkDown: {
      const int W = RectWidth(AContentRect);
      const TRect& Whole = B->Bounds;
      auto Centre = [Pressed](int AStart, int AOuter, int AInner) {
        const int Spare = AOuter - AInner;
        return AStart + (Pressed ? Spare - Spare / 2 : Spare / 2);
      };
      const int X = Centre(Whole.left, RectWidth(Whole), W);
      const int Y = B->Data.IsInplace ? Centre(Whole.top, RectHeight(Whole), W)
                                      : Centre(AContentRect.top, RectHeight(AContentRect), W);
      TRect Arrow = MakeBoundsRect(X, Y, W, W);
      if (Pressed) Arrow = OffsetRectBy(Arrow, 1, 1);
      const TcxCustomLookAndFeelPainter* Painter = TcxStandardLookAndFeelPainter::Instance();
      if (Disabled) {
        Painter->DrawFilledArrow(ACanvas, OffsetRectBy(Arrow, 1, 1), clBtnHighlight, adDown);
        Painter->DrawFilledArrow(ACanvas, Arrow, clBtnShadow, adDown);
      } else {
        Painter->DrawFilledArrow(ACanvas, Arrow, ATextColor, adDown);
      }
      break;
    }
    case bkGlyph: {
      if (!UsableGlyph) break;
      const TSize Size{std::min<int>(B->Glyph->Width(), RectWidth(AContentRect)),
                       std::min<int>(B->Glyph->Height(), RectHeight(AContentRect))};
      const TPoint P = CenterSizeInRect(AContentRect, Size, Pressed);
      if (Themed) {
        TBitmap Buffer;
        Buffer.SetWidth(Size.cx);
        Buffer.SetHeight(Size.cy);
        BitBlt(Buffer.Canvas()->Handle(), 0, 0, Size.cx, Size.cy, DC, P.x, P.y, SRCCOPY);
        DrawBitmapGlyph(*ACanvas.Canvas(), P.x, P.y, &Buffer, clNone, !Disabled, B->Glyph);
        break;
      }
      // Background and glyph go onto one bitmap of the visible rectangle, copied in one step.
      const TRect& V = B->VisibleBounds;
      TBitmap Buffer;
      Buffer.SetWidth(RectWidth(V));
      Buffer.SetHeight(RectHeight(V));
      {
        TcxCanvas BufferCanvas(Buffer.Canvas());
        BufferCanvas.SetWindowOrigin(TPoint{V.left, V.top});
        FillButtonBackground(BufferCanvas, AIndex, AContentRect, AFillColor);
        BufferCanvas.SetWindowOrigin(TPoint{0, 0});
        DrawBitmapGlyph(BufferCanvas, P.x - V.left, P.y - V.top, nullptr, clNone, !Disabled, B->Glyph);
      }
      TSaveDC Saved(DC);
      ACanvas.IntersectClipRect(AContentRect);
      ACanvas.Canvas()->Draw(V.left, V.top, &Buffer);
      break;
    }
    case bkText: {
      ACanvas.SetFont(Font ? *Font : ACanvas.GetFont());
      ACanvas.GetBrush().SetStyle(bsClear);
      TRect R = InflateRectSides(B->Bounds, -1, B->Data.IsInplace ? 0 : -1, -1, B->Data.IsInplace ? 0 : -1);
      constexpr int Flags = cxAlignHCenter | cxAlignVCenter | cxSingleLine | cxShowPrefix | cxShowEndEllipsis;
      if (Disabled) {
        ACanvas.GetFont().SetColor(clBtnHighlight);
        ACanvas.DrawTextWithFlags(B->Data.Caption, OffsetRectBy(R, 1, 1), Flags);
        ACanvas.GetFont().SetColor(clBtnShadow);
      } else {
        ACanvas.GetFont().SetColor(ATextColor);
        if (Pressed) R = OffsetRectBy(R, 1, 1);
      }
      ACanvas.DrawTextWithFlags(B->Data.Caption, R, Flags);
      ACanvas.GetBrush().SetStyle(bsSolid);
      break;
    }
  }
}

// ---- Background ------------------------------------------------------------------------------------------------

void TcxCustomEditViewInfo::FillEditBackground(TcxCanvas& ACanvas, const TRect& R, bool AKeepContent,
                                               const TRect& AContentRect) {
  TSaveDC Saved(ACanvas.Handle());
  if (!AKeepContent) ACanvas.ExcludeClipRect(AContentRect);
  switch (GetBackgroundKind()) {
    case ebkCustom:
      ACanvas.IntersectClipRect(R);
      CustomDrawBackground(&ACanvas);
      break;
    case ebkFrame: DrawEditFrameAndButtons(ACanvas, this, true, 0); break;
    case ebkNone: break;
    case ebkSolid: FillRectSolid(ACanvas, R, BackgroundColor); break;
    case ebkParentImage:
      if (Edit) DrawTransparentBackground(Edit, *ACanvas.Canvas(), R);
      break;
    case ebkThemeParent:
      if (WindowHandle) DrawThemeParentBackground(WindowHandle, ACanvas.Handle(), &R);
      break;
  }
}
