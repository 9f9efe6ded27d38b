// The bevel and the splitter.

#include <algorithm>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/vcl/ExtCtrls.h"

// ---- TBevel ---------------------------------------------------------------------------------------

void TBevel::PublishProperties(TPublisher<TBevel>& P) {
  P.Property("Shape", &TBevel::Shape, &TBevel::SetShape).Default(bsBox);
  P.Property("Style", &TBevel::Style, &TBevel::SetStyle).Default(bsLowered);
}

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle.Include(csReplicatable);
  FWidth = 50;
  FHeight = 50;
}

void TBevel::SetShape(TBevelShape Value) {
  if (Value == FShape) return;
  FShape = Value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas* c = Canvas();
  const int w = FWidth, h = FHeight;
  // Lowered: shadow above and left, highlight below and right; raised the other way round.
  TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  c->Pen()->SetWidth(1);
  c->Pen()->SetStyle(psSolid);
  auto line = [c](TColor colour, int x1, int y1, int x2, int y2) {
    c->Pen()->SetColor(colour);
    c->MoveTo(x1, y1);
    c->LineTo(x2, y2);
  };
  // The outline of a rectangle whose right and bottom edges are inside it.
  auto box = [&](TColor tl, TColor br, int l, int t, int r, int b) {
    line(tl, l, b, l, t);
    line(tl, l, t, r, t);
    line(br, r, t, r, b);
    line(br, r, b, l, b);
  };
  switch (FShape) {
    case bsBox: box(first, second, 0, 0, w - 1, h - 1); break;
    case bsFrame:
      // Two boxes one pixel apart: an etched (or embossed) frame.
      box(second, second, 1, 1, w - 1, h - 1);
      box(first, first, 0, 0, w - 2, h - 2);
      break;
    case bsTopLine:
      line(first, 0, 0, w, 0);
      line(second, 0, 1, w, 1);
      break;
    case bsBottomLine:
      line(first, 0, h - 2, w, h - 2);
      line(second, 0, h - 1, w, h - 1);
      break;
    case bsLeftLine:
      line(first, 0, 0, 0, h);
      line(second, 1, 0, 1, h);
      break;
    case bsRightLine:
      line(first, w - 2, 0, w - 2, h);
      line(second, w - 1, 0, w - 1, h);
      break;
    case bsSpacer: break;
  }
}

// ---- TSplitter ------------------------------------------------------------------------------------

void TSplitter::PublishProperties(TPublisher<TSplitter>& P) {
  P.Property("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30);
  P.Property("AutoSnap", &TSplitter::AutoSnap, &TSplitter::SetAutoSnap).Default(true);
  P.Property("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled).Default(false);
  P.Property("ResizeStyle", &TSplitter::ResizeStyle, &TSplitter::SetResizeStyle).Default(rsPattern);
  P.Property("OnCanResize", [](const TSplitter& s) { return s.OnCanResize; },
             [](TSplitter& s, TSplitterCanResizeEvent v) { s.OnCanResize = v; });
  P.Property("OnMoved", [](const TSplitter& s) { return s.OnMoved; }, [](TSplitter& s, TNotifyEvent v) { s.OnMoved = v; });
}

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
  FAlign = alLeft;
  FWidth = 3;
  FHeight = 100;
  FCursor = crHSplit;
}

TSplitter::~TSplitter() {
  if (FControl) FControl->RemoveFreeNotification(this);
  FControl = nullptr;
}

void TSplitter::SetBeveled(bool Value) {
  if (Value == FBeveled) return;
  FBeveled = Value;
  Invalidate();
}

void TSplitter::Paint() {
  TCanvas* c = Canvas();
  TRect r = ClientRect();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(r);
  if (!FBeveled) return;
  // A raised ridge along the bar.
  c->Pen()->SetWidth(1);
  if (Horizontal()) {
    if (r.right - r.left < 2) return;
    c->Pen()->SetColor(clBtnHighlight);
    c->MoveTo(r.left, r.top);
    c->LineTo(r.left, r.bottom);
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(r.right - 1, r.top);
    c->LineTo(r.right - 1, r.bottom);
  } else {
    if (r.bottom - r.top < 2) return;
    c->Pen()->SetColor(clBtnHighlight);
    c->MoveTo(r.left, r.top);
    c->LineTo(r.right, r.top);
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(r.left, r.bottom - 1);
    c->LineTo(r.right, r.bottom - 1);
  }
}

void TSplitter::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case WM_CANCELMODE:
      if (FSizing) {
        if (FLineVisible) DrawLine();
        StopSizing();
      }
      break;
    default: break;
  }
  TGraphicControl::Dispatch(M);
}

void TSplitter::RequestAlign() {
  // The sizing cursor follows the direction of the bar (unless another one was chosen).
  if (FCursor == crHSplit || FCursor == crVSplit) FCursor = Horizontal() ? crHSplit : crVSplit;
  TGraphicControl::RequestAlign();
}

TControl* TSplitter::FindControl() {
  if (!FParent || (FAlign != alLeft && FAlign != alRight && FAlign != alTop && FAlign != alBottom)) return nullptr;
  // The control aligned the same way whose edge touches the splitter's near side.
  TPoint p{};
  switch (FAlign) {
    case alLeft: p = TPoint{FLeft - 1, FTop}; break;
    case alRight: p = TPoint{FLeft + FWidth, FTop}; break;
    case alTop: p = TPoint{FLeft, FTop - 1}; break;
    case alBottom: p = TPoint{FLeft, FTop + FHeight}; break;
    default: break;
  }
  for (int i = 0; i < FParent->ControlCount(); ++i) {
    TControl* c = FParent->Controls(i);
    if (c == this || !c->Visible() || c->Align() != FAlign) continue;
    const TRect r = c->BoundsRect();
    const bool touches = Horizontal() ? (r.right - r.left > 0 ? p.x >= r.left && p.x < r.right : p.x + 1 == r.left)
                                      : (r.bottom - r.top > 0 ? p.y >= r.top && p.y < r.bottom : p.y + 1 == r.top);
    if (touches) return c;
  }
  return nullptr;
}

bool TSplitter::DoCanResize(int& NewSize) {
  bool accept = true;
  OnCanResize(this, NewSize, accept);
  return accept;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || FSizing) return;
  FControl = FindControl();
  if (!FControl) return;
  FControl->FreeNotification(this);
  FDownPos = TPoint{X + FLeft, Y + FTop};
  FStartSize = Horizontal() ? FControl->Width() : FControl->Height();
  FOldSize = FNewSize = FStartSize;
  // Room for the neighbour: the parent's client extent less what the other aligned controls
  // take on the same axis (their sizes stay) and MinSize left over for the client-aligned rest.
  const TRect client = FParent->ClientRect();
  int room = Horizontal() ? client.right - client.left : client.bottom - client.top;
  for (int i = 0; i < FParent->ControlCount(); ++i) {
    TControl* c = FParent->Controls(i);
    if (c == FControl || !c->Visible()) continue;
    const TAlign a = c->Align();
    if (Horizontal() ? (a == alLeft || a == alRight) : (a == alTop || a == alBottom))
      room -= Horizontal() ? c->Width() : c->Height();
  }
  FMaxSize = std::max(0, room - FMinSize);
  FSizing = true;
  if (FResizeStyle == rsLine || FResizeStyle == rsPattern) {
    FLinePos = LinePos();
    DrawLine();
  }
}

void TSplitter::UpdateSize(int ParentX, int ParentY) {
  const int delta = Horizontal() ? ParentX - FDownPos.x : ParentY - FDownPos.y;
  int size = (FAlign == alLeft || FAlign == alTop) ? FStartSize + delta : FStartSize - delta;
  if (size > FMaxSize) size = FMaxSize;
  if (size < FMinSize) size = FAutoSnap && size < FMinSize / 2 ? 0 : FMinSize;
  if (size > FMaxSize) size = std::max(0, FMaxSize);
  if (size == FNewSize) return;
  int asked = size;
  if (!DoCanResize(asked)) return;
  FNewSize = std::max(0, asked);
}

void TSplitter::ApplySize() {
  if (!FControl || FNewSize == (Horizontal() ? FControl->Width() : FControl->Height())) return;
  TControl* c = FControl;
  switch (FAlign) {
    case alLeft: c->SetWidth(FNewSize); break;
    case alTop: c->SetHeight(FNewSize); break;
    case alRight: c->SetBounds(c->Left() + c->Width() - FNewSize, c->Top(), FNewSize, c->Height()); break;
    case alBottom: c->SetBounds(c->Left(), c->Top() + c->Height() - FNewSize, c->Width(), FNewSize); break;
    default: break;
  }
  if (FParent) FParent->Update();
}

void TSplitter::DrawLine() {
  if (!FParent || !FParent->HandleAllocated()) return;
  FLineVisible = !FLineVisible;
  HDC dc = GetDCEx(FParent->Handle(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | DCX_LOCKWINDOWUPDATE);
  if (!dc) return;
  const DWORD rop = FResizeStyle == rsPattern ? PATINVERT : DSTINVERT;
  HGDIOBJ old = nullptr;
  if (FResizeStyle == rsPattern) old = SelectObject(dc, GetStockObject(GRAY_BRUSH));
  if (Horizontal()) PatBlt(dc, FLinePos, FTop, FWidth, FHeight, rop);
  else PatBlt(dc, FLeft, FLinePos, FWidth, FHeight, rop);
  if (old) SelectObject(dc, old);
  ReleaseDC(FParent->Handle(), dc);
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FSizing || !FControl) return;
  const int px = X + FLeft, py = Y + FTop;
  const int before = FNewSize;
  UpdateSize(px, py);
  if (FNewSize == before) return;
  if (FResizeStyle == rsUpdate) {
    ApplySize();
  } else if (FResizeStyle == rsLine || FResizeStyle == rsPattern) {
    DrawLine();
    FLinePos = LinePos();
    DrawLine();
  }
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FSizing || Button != mbLeft) return;
  if (FLineVisible) DrawLine();
  ApplySize();
  const bool moved = FControl && FNewSize != FOldSize;
  StopSizing();
  if (moved) OnMoved(this);
}

int TSplitter::LinePos() const {
  // Where the splitter will stand once the neighbour has the new size.
  const TControl* c = FControl;
  switch (FAlign) {
    case alLeft: return c->Left() + FNewSize;
    case alRight: return c->Left() + c->Width() - FNewSize - FWidth;
    case alTop: return c->Top() + FNewSize;
    case alBottom: return c->Top() + c->Height() - FNewSize - FHeight;
    default: return 0;
  }
}

void TSplitter::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FControl) {
    FControl = nullptr;
    FSizing = false;
  }
}

void TSplitter::StopSizing() {
  FSizing = false;
  if (FControl) FControl->RemoveFreeNotification(this);
  FControl = nullptr;
}
