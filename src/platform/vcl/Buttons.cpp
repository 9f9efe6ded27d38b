#include "platform/vcl/Buttons.h"

#include <algorithm>
#include <cctype>

#include "platform/controls/UxTheme.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/Menus.h"

void TSpeedButton::PublishProperties(TPublisher<TSpeedButton>& P) {
  P.Property("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex).Default(0);
  P.Property("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp).Default(false);
  P.Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown).Default(false);
  P.Property("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat).Default(false);
  P.Property("Glyph", &TSpeedButton::Glyph, &TSpeedButton::SetGlyph)
      .StoredFunction([](const TObject* o) { return !static_cast<const TSpeedButton*>(o)->Glyph()->Empty(); });
  P.Property("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs).Default(1);
  P.Property("Layout", &TSpeedButton::Layout, &TSpeedButton::SetLayout).Default(blGlyphLeft);
  P.Property("Margin", &TSpeedButton::Margin, &TSpeedButton::SetMargin).Default(-1);
  P.Property("Spacing", &TSpeedButton::Spacing, &TSpeedButton::SetSpacing).Default(4);
  P.Property("Transparent", &TSpeedButton::Transparent, &TSpeedButton::SetTransparent).Default(true);
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), FGlyph(std::make_unique<TBitmap>()) {
  FControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks, csReplicatable};
  FWidth = 23;
  FHeight = 22;
  FGlyph->OnChange = TNotifyEvent(this, &TSpeedButton::GlyphChanged);
}

TSpeedButton::~TSpeedButton() { FGlyph->OnChange = nullptr; }

void TSpeedButton::GlyphChanged(TObject*) {
  // A strip of square images tells how many it holds (also for a glyph read from a stream).
  if (!FGlyph->Empty() && FGlyph->Height() > 0 && FGlyph->Width() % FGlyph->Height() == 0) {
    const int n = FGlyph->Width() / FGlyph->Height();
    if (n >= 1 && n <= 4) FNumGlyphs = n;
  }
  Invalidate();
}

void TSpeedButton::SetGlyph(TBitmap* Value) {
  if (Value) FGlyph->Assign(Value);
  else FGlyph->SetSize(0, 0);
  GlyphChanged(FGlyph.get());
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs Value) {
  Value = std::clamp(Value, 1, 4);
  if (Value == FNumGlyphs) return;
  FNumGlyphs = Value;
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

void TSpeedButton::SetMargin(int Value) {
  Value = std::max(-1, Value);
  if (Value == FMargin) return;
  FMargin = Value;
  Invalidate();
}

void TSpeedButton::SetSpacing(int Value) {
  Value = std::max(-1, Value);
  if (Value == FSpacing) return;
  FSpacing = Value;
  Invalidate();
}

void TSpeedButton::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  Invalidate();
}

void TSpeedButton::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  if (Value) FControlStyle.Exclude(csOpaque);
  else FControlStyle.Include(csOpaque);
  Invalidate();
}

void TSpeedButton::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  FGroupIndex = std::max(0, Value);
  if (FGroupIndex == 0 && FDown) {
    FDown = false;
    FState = Enabled() ? bsUp : bsDisabled;
    Invalidate();
  }
  UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value) {
  if (FGroupIndex == 0) Value = false;
  if (Value == FDown) return;
  // The one down button of a group stays down unless the group allows all up.
  if (FDown && !FAllowAllUp) return;
  FDown = Value;
  if (Enabled()) FState = Value ? bsExclusive : bsUp;
  Invalidate();
  if (Value) UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
  if (Value == FAllowAllUp) return;
  FAllowAllUp = Value;
  UpdateExclusive();
}

void TSpeedButton::UpdateExclusive() {
  if (FGroupIndex == 0 || !FParent) return;
  for (int i = 0; i < FParent->ControlCount(); ++i) {
    auto* other = dynamic_cast<TSpeedButton*>(FParent->Controls(i));
    if (!other || other == this || other->FGroupIndex != FGroupIndex) continue;
    other->FAllowAllUp = FAllowAllUp;
    if (FDown && other->FDown) {
      other->FDown = false;
      if (other->Enabled()) other->FState = bsUp;
      other->Invalidate();
    }
  }
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled()) return;
  if (!FDown || FAllowAllUp || FGroupIndex == 0) {
    FState = bsDown;
    Invalidate();
  }
  FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FDragging) return;
  const bool inside = X >= 0 && X < FWidth && Y >= 0 && Y < FHeight;
  TButtonState s = FDown ? bsExclusive : bsUp;
  if (inside && (!FDown || FAllowAllUp || FGroupIndex == 0)) s = bsDown;
  if (s != FState) {
    FState = s;
    Invalidate();
  }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FDragging || Button != mbLeft) return;
  FDragging = false;
  const bool inside = X >= 0 && X < FWidth && Y >= 0 && Y < FHeight;
  if (FGroupIndex == 0) {
    FState = bsUp;
    Invalidate();
  } else if (inside) {
    SetDown(!FDown);
    FState = FDown ? bsExclusive : bsUp;
    Invalidate();
  } else {
    FState = FDown ? bsExclusive : bsUp;
    Invalidate();
  }
  if (!Enabled()) FState = bsDisabled;
  if (inside) Click();
}

void TSpeedButton::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      const bool in = M.Msg == CM_MOUSEENTER;
      TGraphicControl::Dispatch(M);
      if (in != FMouseInControl) {
        FMouseInControl = in;
        if (Enabled()) Invalidate();
      }
      return;
    }
    case CM_ENABLEDCHANGED:
      TGraphicControl::Dispatch(M);
      FState = !Enabled() ? bsDisabled : FDown ? bsExclusive : bsUp;
      if (!Enabled()) FMouseInControl = false;
      Invalidate();
      return;
    case CM_DIALOGCHAR: {
      const uint16_t key = uint16_t(std::toupper(int(M.WParam & 0x7F)));
      if (M.WParam < 0x80 && Enabled() && Visible() && FParent && FParent->Showing() && IsAccel(key, Caption())) {
        Click();
        M.Result = 1;
      }
      return;
    }
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
      TGraphicControl::Dispatch(M);
      Invalidate();
      return;
    default: break;
  }
  TGraphicControl::Dispatch(M);
}

void TSpeedButton::Paint() {
  using namespace UxTheme;
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  if (!Enabled()) {
    FState = bsDisabled;
    FDragging = false;
  } else if (FState == bsDisabled) {
    FState = FDown ? bsExclusive : bsUp;
  }
  const bool pressed = FState == bsDown || FState == bsExclusive;
  const bool hot = FMouseInControl && Enabled();
  if (!FTransparent) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(r);
  }
  HTHEME theme = FParent && FParent->HandleAllocated() ? OpenThemeData(FParent->Handle(), FFlat ? "ToolBar" : "Button") : 0;
  HDC dc = c->Handle();
  RECT rc = r;
  if (theme) {
    if (FFlat) {
      int state = TS_NORMAL;
      if (FState == bsDisabled) state = TS_DISABLED;
      else if (FState == bsDown) state = TS_PRESSED;
      else if (FState == bsExclusive) state = hot ? TS_HOTCHECKED : TS_CHECKED;
      else if (hot) state = TS_HOT;
      if (state != TS_NORMAL && !(state == TS_DISABLED && !FDown))
        DrawThemeBackground(theme, dc, TP_BUTTON, state, &rc, nullptr);
    } else {
      int state = PBS_NORMAL;
      if (FState == bsDisabled) state = PBS_DISABLED;
      else if (pressed) state = PBS_PRESSED;
      else if (hot) state = PBS_HOT;
      DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &rc, nullptr);
    }
    CloseThemeData(theme);
  } else if (FFlat) {
    if (FState == bsExclusive && !hot) {
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(cl3DLight);
      c->FillRect(TRect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
    }
    if (pressed) DrawEdge(dc, &rc, BDR_SUNKENOUTER, BF_RECT);
    else if (hot) DrawEdge(dc, &rc, BDR_RAISEDINNER, BF_RECT);
  } else {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(FState == bsExclusive ? cl3DLight : clBtnFace);
    c->FillRect(r);
    DrawEdge(dc, &rc, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  }
  // The content is laid out inside the border, so that it keeps the same distance to both sides.
  const int border = FFlat ? 1 : 2;
  TRect content{r.left + border, r.top + border, r.right - border, r.bottom - border};
  // Pressed content moves one pixel down and right (as the unthemed look shows it).
  DrawContent(content, FState, pressed && !theme);
}

void TSpeedButton::DrawContent(const TRect& Client, TButtonState State, bool PressedShift) {
  DrawButtonContent(Canvas(), Font(), Caption(), FGlyph.get(), FNumGlyphs, FLayout, FMargin, FSpacing, Client, State,
                    PressedShift);
}

void DrawButtonContent(TCanvas* c, TFont* Font, const String& text, TBitmap* Glyph, TNumGlyphs NumGlyphs,
                       TButtonLayout Layout, int Margin, int Spacing, const TRect& Client, TButtonState State,
                       bool PressedShift) {
  const int FNumGlyphs = std::max(1, NumGlyphs);
  const TButtonLayout FLayout = Layout;
  const int cw = Client.right - Client.left, ch = Client.bottom - Client.top;
  // Glyph size (one image of the strip).
  int gw = 0, gh = 0;
  if (Glyph && !Glyph->Empty()) {
    gw = Glyph->Width() / FNumGlyphs;
    gh = Glyph->Height();
  }
  // Caption size.
  c->Font()->Assign(Font);
  int tw = 0, th = 0;
  if (!text.empty()) {
    RECT tr{0, 0, cw, 0};
    c->RequiredState(TCanvasState{csHandleValid, csFontValid});
    DrawText(c->Handle(), text, -1, &tr, DT_CALCRECT | DT_SINGLELINE);
    tw = tr.right - tr.left;
    th = tr.bottom - tr.top;
  }
  const bool horizontal = FLayout == blGlyphLeft || FLayout == blGlyphRight;
  const int extent = horizontal ? cw : ch;
  const int gExt = horizontal ? gw : gh, tExt = horizontal ? tw : th;
  int margin = Margin, spacing = Spacing;
  if (gExt == 0 || tExt == 0) spacing = 0;
  if (margin < 0) {
    if (spacing < 0) {
      const int free = extent - gExt - tExt;
      margin = spacing = std::max(0, free / 3);
    } else {
      margin = (extent - gExt - spacing - tExt) / 2;
    }
  } else if (spacing < 0) {
    spacing = std::max(0, (extent - margin - gExt - tExt) / 2);
  }
  if (gExt == 0 || tExt == 0) spacing = 0;
  int gx = 0, gy = 0, tx = 0, ty = 0;
  switch (FLayout) {
    case blGlyphLeft:
      gx = margin;
      tx = gx + gw + spacing;
      break;
    case blGlyphRight:
      gx = cw - margin - gw;
      tx = gx - spacing - tw;
      break;
    case blGlyphTop:
      gy = margin;
      ty = gy + gh + spacing;
      break;
    case blGlyphBottom:
      gy = ch - margin - gh;
      ty = gy - spacing - th;
      break;
  }
  if (horizontal) {
    gy = (ch - gh) / 2;
    ty = (ch - th) / 2;
  } else {
    gx = (cw - gw) / 2;
    tx = (cw - tw) / 2;
  }
  // Pressed content moves a pixel down, and right where the room on the right is the larger
  // (so it never comes closer to one side than a pixel more than to the other).
  int sx = 0, sy = 0;
  if (PressedShift && (gw > 0 || tw > 0)) {
    const int left = std::min(gw > 0 ? gx : cw, tw > 0 ? tx : cw);
    const int right = std::max(gw > 0 ? gx + gw : 0, tw > 0 ? tx + tw : 0);
    const int bottom = std::max(gh > 0 ? gy + gh : 0, th > 0 ? ty + th : 0);
    sx = cw - right > left ? 1 : 0;
    sy = bottom < ch ? 1 : 0;
  }
  gx += Client.left + sx;
  gy += Client.top + sy;
  tx += Client.left + sx;
  ty += Client.top + sy;

  if (gw > 0 && gh > 0) {
    int index = 0;
    switch (State) {
      case bsUp: index = 0; break;
      case bsDisabled: index = 1; break;
      case bsDown: index = 2; break;
      case bsExclusive: index = 3; break;
    }
    if (index >= FNumGlyphs) index = 0;
    const TColor transparent = Glyph->Canvas()->Pixels(0, Glyph->Height() - 1);
    TBitmap image(gw, gh);
    image.Canvas()->CopyRect(TRect{0, 0, gw, gh}, Glyph->Canvas(), TRect{index * gw, 0, index * gw + gw, gh});
    if (State == bsDisabled && FNumGlyphs < 2) {
      // No disabled image: the shape embossed in highlight and shadow.
      for (int pass = 0; pass < 2; ++pass) {
        const TColor ink = pass == 0 ? clBtnHighlight : clBtnShadow;
        const int off = pass == 0 ? 1 : 0;
        for (int y = 0; y < gh; ++y)
          for (int x = 0; x < gw; ++x)
            if (image.Canvas()->Pixels(x, y) != transparent) c->SetPixels(gx + x + off, gy + y + off, ink);
      }
    } else {
      image.SetTransparentColor(transparent);
      image.SetTransparent(true);
      c->Draw(gx, gy, &image);
    }
  }
  if (tw > 0) {
    c->Brush()->SetStyle(bsClear);
    RECT tr{tx, ty, tx + tw, ty + th};
    if (State == bsDisabled) {
      if (!UxTheme::IsThemeActive()) {
        OffsetRect(&tr, 1, 1);
        c->Font()->SetColor(clBtnHighlight);
        c->RequiredState(TCanvasState{csHandleValid, csFontValid, csBrushValid});
        DrawText(c->Handle(), text, -1, &tr, DT_SINGLELINE);
        OffsetRect(&tr, -1, -1);
        c->Font()->SetColor(clBtnShadow);
      } else {
        c->Font()->SetColor(clGrayText);
      }
    }
    c->RequiredState(TCanvasState{csHandleValid, csFontValid, csBrushValid});
    DrawText(c->Handle(), text, -1, &tr, DT_SINGLELINE);
  }
}

void RegisterButtons() { RegisterClasses({TSpeedButton::StaticClass(), TBitBtn::StaticClass()}); }

namespace {
const bool kButtonsRegistered = (RegisterButtons(), true);
}  // namespace
