// The bitmap button: an owner-drawn push button with a glyph beside its caption.

#include <algorithm>

#include "platform/controls/NativeControls.h"
#include "platform/controls/ThemeParts.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/SysColors.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"

namespace {

struct TKindInfo {
  const char* Caption;
  int ModalResult;
  bool Default, Cancel;
};

const TKindInfo& KindInfo(TBitBtnKind Kind) {
  static const TKindInfo kInfo[] = {
      {"", mrNone, false, false},          {"OK", mrOk, true, false},        {"Cancel", mrCancel, false, true},
      {"&Help", mrNone, false, false},     {"&Yes", mrYes, true, false},     {"&No", mrNo, false, true},
      {"&Close", mrNone, false, false},    {"Abort", mrAbort, false, false}, {"&Retry", mrRetry, false, false},
      {"&Ignore", mrIgnore, false, false}, {"&All", mrAll, false, false},
  };
  return kInfo[std::clamp(int(Kind), 0, int(bkAll))];
}

// The kind's picture, drawn on the olive of the transparent bottom-left pixel.
void DrawKindGlyph(TBitBtnKind Kind, TBitmap& Bmp) {
  Bmp.SetSize(18, 18);
  TCanvas* c = Bmp.Canvas();
  c->Brush()->SetColor(clOlive);
  c->FillRect(TRect{0, 0, 18, 18});
  c->Pen()->SetWidth(2);
  switch (Kind) {
    case bkOK:
    case bkYes:
      c->Pen()->SetColor(clGreen);
      c->MoveTo(3, 9);
      c->LineTo(7, 13);
      c->LineTo(15, 4);
      break;
    case bkCancel:
    case bkNo:
    case bkAbort:
      c->Pen()->SetColor(clRed);
      c->MoveTo(4, 4);
      c->LineTo(14, 14);
      c->MoveTo(14, 4);
      c->LineTo(4, 14);
      break;
    case bkHelp:
      c->Brush()->SetStyle(bsClear);
      c->Font()->SetColor(clNavy);
      c->Font()->SetStyle(TFontStyles{fsBold});
      c->TextOut(5, 1, "?");
      break;
    case bkClose:
    case bkRetry:
    case bkIgnore:
    case bkAll:
    case bkCustom: break;
  }
  c->Pen()->SetWidth(1);
}

}  // namespace

void TBitBtn::PublishProperties(TPublisher<TBitBtn>& P) {
  P.Property("Kind", &TBitBtn::Kind, &TBitBtn::SetKind).Default(bkCustom);
  P.Property("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph)
      .StoredFunction([](const TObject* o) { return !static_cast<const TBitBtn*>(o)->Glyph()->Empty(); });
  P.Property("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs).Default(1);
  P.Property("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout).Default(blGlyphLeft);
  P.Property("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin).Default(-1);
  P.Property("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing).Default(4);
}

TBitBtn::TBitBtn(TComponent* AOwner)
    : TButton(AOwner), FGlyph(std::make_unique<TBitmap>()), FCanvas(std::make_unique<TCanvas>()) {
  FGlyph->OnChange = TNotifyEvent(this, &TBitBtn::GlyphChanged);
}

TBitBtn::~TBitBtn() {
  FGlyph->OnChange = nullptr;
  FCanvas->SetHandle(nullptr);
}

void TBitBtn::CreateParams(TCreateParams& P) {
  TButton::CreateParams(P);
  P.Style = (P.Style & ~BS_TYPEMASK) | BS_OWNERDRAW;
}

void TBitBtn::SetButtonStyle(bool ADefault) {
  // The button keeps drawing itself; only the default look changes.
  if (ADefault == FIsFocused) return;
  FIsFocused = ADefault;
  if (HandleAllocated()) InvalidateRect(Handle(), nullptr, TRUE);
}

void TBitBtn::SetKind(TBitBtnKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  FKindGlyph.reset();
  if (Value != bkCustom) {
    const TKindInfo& info = KindInfo(Value);
    SetCaption(info.Caption);
    SetModalResult(info.ModalResult);
    SetDefault(info.Default);
    SetCancel(info.Cancel);
    FKindGlyph = std::make_unique<TBitmap>();
    DrawKindGlyph(Value, *FKindGlyph);
  }
  Invalidate();
}

void TBitBtn::SetGlyph(TBitmap* Value) {
  if (Value) FGlyph->Assign(Value);
  else FGlyph->SetSize(0, 0);
  GlyphChanged(FGlyph.get());
}

void TBitBtn::GlyphChanged(TObject*) {
  // A strip of square images tells its count.
  if (!FGlyph->Empty() && FGlyph->Height() > 0 && FGlyph->Width() % FGlyph->Height() == 0)
    FNumGlyphs = std::clamp(FGlyph->Width() / FGlyph->Height(), 1, 4);
  Invalidate();
}

void TBitBtn::SetNumGlyphs(TNumGlyphs Value) {
  FNumGlyphs = std::clamp(Value, 1, 4);
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout Value) {
  FLayout = Value;
  Invalidate();
}

void TBitBtn::SetMargin(int Value) {
  FMargin = std::max(-1, Value);
  Invalidate();
}

void TBitBtn::SetSpacing(int Value) {
  FSpacing = Value;
  Invalidate();
}

void TBitBtn::DrawItem(const DRAWITEMSTRUCT& Item) {
  const bool pressed = Item.itemState & ODS_SELECTED;
  const bool disabled = Item.itemState & ODS_DISABLED;
  const bool focused = Item.itemState & ODS_FOCUS;
  const bool isDefault = FIsFocused || (Default() && !focused);
  HDC dc = Item.hDC;
  RECT r = Item.rcItem;
  FCanvas->SetHandle(dc);
  UxTheme::HTHEME theme = UxTheme::OpenThemeData(Handle(), "Button");
  if (theme) {
    int state = UxTheme::PBS_NORMAL;
    if (disabled) state = UxTheme::PBS_DISABLED;
    else if (pressed) state = UxTheme::PBS_PRESSED;
    else if (isDefault) state = UxTheme::PBS_DEFAULTED;
    UxTheme::DrawThemeParentBackground(Handle(), dc, &r);
    UxTheme::DrawThemeBackground(theme, dc, UxTheme::BP_PUSHBUTTON, state, &r, nullptr);
    UxTheme::CloseThemeData(theme);
  } else {
    if (isDefault || focused) {
      // The default button's black frame.
      FCanvas->Brush()->SetColor(clWindowFrame);
      FCanvas->FrameRect(TRect{r.left, r.top, r.right, r.bottom});
      InflateRect(&r, -1, -1);
    }
    if (pressed) {
      FCanvas->Brush()->SetColor(clBtnFace);
      FCanvas->FillRect(TRect{r.left, r.top, r.right, r.bottom});
      FCanvas->Brush()->SetColor(clBtnShadow);
      FCanvas->FrameRect(TRect{r.left, r.top, r.right, r.bottom});
    } else {
      DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
  }
  TBitmap* glyph = !FGlyph->Empty() ? FGlyph.get() : FKindGlyph.get();
  const TRect content{Item.rcItem.left + 3, Item.rcItem.top + 3, Item.rcItem.right - 3, Item.rcItem.bottom - 3};
  const TButtonState state = disabled ? bsDisabled : pressed ? bsDown : bsUp;
  DrawButtonContent(FCanvas.get(), Font(), Caption(), glyph, glyph == FGlyph.get() ? FNumGlyphs : 1, FLayout,
                    FMargin, FSpacing, content, state, pressed && !theme);
  if (focused) {
    RECT f{Item.rcItem.left + 4, Item.rcItem.top + 4, Item.rcItem.right - 4, Item.rcItem.bottom - 4};
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    DrawFocusRect(dc, &f);
  }
  FCanvas->SetHandle(nullptr);
}

void TBitBtn::Dispatch(TMessage& M) {
  if (M.Msg == CN_DRAWITEM) {
    if (const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam)) DrawItem(*dis);
    M.Result = 1;
    return;
  }
  TButton::Dispatch(M);
}
