// The internal drag with a picture of the dragged element: the picture drawn by the control's
// painter, moved over the screen strip by strip, and the auto-scroll areas of the drag. Also the
// screen copies shared with the drag image of platform drags.

#include <cstdlib>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Rects.h"
#include "platform/win/Windows.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/grids/cxInplaceContainer.h"
#include "ui/grids/cxInplaceContainerInternal.h"

namespace bx_ui_grids {

void CopyScreenToBitmap(TBitmap& ABitmap, const TPoint& AScreenPos, const TRect& ASource) {
  HDC Screen = GetDC(nullptr);
  BitBlt(ABitmap.Canvas()->Handle(), ASource.left, ASource.top, ASource.right - ASource.left,
         ASource.bottom - ASource.top, Screen, AScreenPos.x, AScreenPos.y, SRCCOPY);
  ReleaseDC(nullptr, Screen);
}

void CopyBitmapToScreen(TBitmap& ABitmap, const TRect& ASource, const TPoint& AScreenPos) {
  HDC Screen = GetDC(nullptr);
  BitBlt(Screen, AScreenPos.x, AScreenPos.y, ASource.right - ASource.left, ASource.bottom - ASource.top,
         ABitmap.Canvas()->Handle(), ASource.left, ASource.top, SRCCOPY);
  ReleaseDC(nullptr, Screen);
}

void MoveSavedBackground(std::unique_ptr<TBitmap>& ASaved, std::unique_ptr<TBitmap>& ATemp, const TPoint& AOldPos,
                         const TPoint& ANewPos, int W, int H) {
  const int DX = ANewPos.x - AOldPos.x, DY = ANewPos.y - AOldPos.y;
  HDC Temp = ATemp->Canvas()->Handle();
  HDC Saved = ASaved->Canvas()->Handle();
  // What both places share comes along from the saved background.
  BitBlt(Temp, -DX, -DY, W, H, Saved, 0, 0, SRCCOPY);
  HDC Screen = GetDC(nullptr);
  // Parts of the new place the old picture did not cover come from the screen.
  if (DX != 0) {
    const int SX = DX > 0 ? W - DX : 0;
    BitBlt(Temp, SX, 0, std::abs(DX), H, Screen, ANewPos.x + SX, ANewPos.y, SRCCOPY);
  }
  if (DY != 0) {
    const int SY = DY > 0 ? H - DY : 0;
    BitBlt(Temp, 0, SY, W, std::abs(DY), Screen, ANewPos.x, ANewPos.y + SY, SRCCOPY);
  }
  // Parts of the old place the new picture no longer covers get their background back.
  if (DX != 0) {
    const int SX = DX > 0 ? 0 : W + DX;
    BitBlt(Screen, AOldPos.x + SX, AOldPos.y, std::abs(DX), H, Saved, SX, 0, SRCCOPY);
  }
  if (DY != 0) {
    const int SY = DY > 0 ? 0 : H + DY;
    BitBlt(Screen, AOldPos.x, AOldPos.y + SY, W, std::abs(DY), Saved, 0, SY, SRCCOPY);
  }
  ReleaseDC(nullptr, Screen);
  std::swap(ASaved, ATemp);
}

}  // namespace bx_ui_grids

using bx_ui_grids::CopyBitmapToScreen;
using bx_ui_grids::CopyScreenToBitmap;

TcxCustomControlDragAndDropObject::TcxCustomControlDragAndDropObject(TcxControl* AControl)
    : TcxBaseDragAndDropObject(AControl) {}

TcxCustomControlDragAndDropObject::~TcxCustomControlDragAndDropObject() = default;

TcxEditingControl* TcxCustomControlDragAndDropObject::EditingControl() const {
  return dynamic_cast<TcxEditingControl*>(Control());
}

TCursor TcxCustomControlDragAndDropObject::CursorForAcceptance(bool Accepted) {
  return Accepted ? crDefault : crcxNoDrop;
}

bool TcxCustomControlDragAndDropObject::HasImage() const {
  return FDragImage && FImageBounds.right > 0 && FImageBounds.bottom > 0;
}

TRect TcxCustomControlDragAndDropObject::ImageScreenRect(const TPoint& AMousePos) const {
  TRect R = FImageBounds;
  OffsetRect(&R, AMousePos.x + FControlScreenOrigin.x + FImageOffset.x,
             AMousePos.y + FControlScreenOrigin.y + FImageOffset.y);
  return R;
}

void TcxCustomControlDragAndDropObject::StartDragging() {
  TcxBaseDragAndDropObject::StartDragging();
  InitDragImage();
}

void TcxCustomControlDragAndDropObject::InitDragImage() {
  const TRect R = GetDragImageBounds();
  FImageBounds = TRect{0, 0, std::max(0, int(R.right - R.left)), std::max(0, int(R.bottom - R.top))};
  auto Make = [&] {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(FImageBounds.right, FImageBounds.bottom);
    return B;
  };
  FDragImage = Make();
  FBackground = Make();
  FTempBitmap = Make();
  const TPoint Mouse = CurrentPoint();
  FImageMousePos = Mouse;
  FImageOffset = TPoint{R.left - Mouse.x, R.top - Mouse.y};
  FControlScreenOrigin = Control()->ClientOrigin();
  TcxEditingControl* C = EditingControl();
  TcxCustomControlPainter* Painter = C && C->ViewInfo() ? C->ViewInfo()->Painter() : nullptr;
  if (Painter && HasImage()) {
    // The element paints itself as the control shows it, on a canvas over the picture whose
    // origin is the element's corner.
    TcxCanvas ImageCanvas(FDragImage->Canvas());
    HDC DC = FDragImage->Canvas()->Handle();
    POINT OldOrg{};
    SetWindowOrgEx(DC, R.left, R.top, &OldOrg);
    TcxCanvas* Saved = Painter->Canvas();
    Painter->SetCanvas(&ImageCanvas);
    try {
      DrawDragImage();
    } catch (...) {
      Painter->SetCanvas(Saved);
      SetWindowOrgEx(DC, OldOrg.x, OldOrg.y, nullptr);
      throw;
    }
    Painter->SetCanvas(Saved);
    SetWindowOrgEx(DC, OldOrg.x, OldOrg.y, nullptr);
  }
  SaveBackground(Mouse);
}

TClass TcxCustomControlDragAndDropObject::GetAutoScrollingObjectClass() {
  return TcxDragDropObjectAutoScrollingObject::StaticClass();
}

void TcxCustomControlDragAndDropObject::AddAutoScrollArea(const TRect& AArea, bool AVertical, TScrollCode ACode) {
  auto* O = static_cast<TcxAutoScrollingObject*>(GetAutoScrollingObjectClass()->CreateInstance(this));
  FAutoScrollObjects.emplace_back(O);
  O->SetParams(AArea, AVertical ? sbVertical : sbHorizontal, AVertical ? GetVertScrollStep() : GetHorzScrollStep(),
               ACode);
}

void TcxCustomControlDragAndDropObject::StopAutoScrolling() {
  for (auto& O : FAutoScrollObjects) O->Stop();
}

void TcxCustomControlDragAndDropObject::CheckAutoScrolling(const TPoint& P) {
  for (auto& O : FAutoScrollObjects)
    if (O->Check(P)) break;
}

void TcxCustomControlDragAndDropObject::SaveBackground(const TPoint& AMousePos) {
  if (!HasImage()) return;
  const TRect R = ImageScreenRect(AMousePos);
  CopyScreenToBitmap(*FBackground, TPoint{R.left, R.top}, FImageBounds);
}

void TcxCustomControlDragAndDropObject::RestoreBackground(const TPoint& AMousePos) {
  if (!HasImage() || !FImageShown) return;
  FImageShown = false;
  const TRect R = ImageScreenRect(AMousePos);
  CopyBitmapToScreen(*FBackground, FImageBounds, TPoint{R.left, R.top});
}

void TcxCustomControlDragAndDropObject::DrawImageAt(const TPoint& AScreenPos) {
  if (!HasImage()) return;
  BlendBitmapsWithAlpha(*FTempBitmap, *FBackground, *FDragImage, 200);
  CopyBitmapToScreen(*FTempBitmap, FImageBounds, AScreenPos);
  FImageShown = true;
}

void TcxCustomControlDragAndDropObject::ShowDragImage() {
  if (!HasImage() || FImageShown) return;
  const TPoint P = FImageMousePos;
  SaveBackground(P);
  const TRect R = ImageScreenRect(P);
  DrawImageAt(TPoint{R.left, R.top});
}

void TcxCustomControlDragAndDropObject::HideDragImage() { RestoreBackground(FImageMousePos); }

void TcxCustomControlDragAndDropObject::UpdateImage(const TPoint& AOldMousePos, const TPoint& ANewMousePos) {
  RestoreBackground(AOldMousePos);
  SaveBackground(ANewMousePos);
  const TRect R = ImageScreenRect(ANewMousePos);
  DrawImageAt(TPoint{R.left, R.top});
}

void TcxCustomControlDragAndDropObject::MoveImage(const TPoint& AOldMousePos, const TPoint& ANewMousePos) {
  if (!FImageShown) {
    UpdateImage(AOldMousePos, ANewMousePos);
    return;
  }
  const TRect OldR = ImageScreenRect(AOldMousePos), NewR = ImageScreenRect(ANewMousePos);
  bx_ui_grids::MoveSavedBackground(FBackground, FTempBitmap, TPoint{OldR.left, OldR.top},
                                   TPoint{NewR.left, NewR.top}, FImageBounds.right, FImageBounds.bottom);
  DrawImageAt(TPoint{NewR.left, NewR.top});
}

void TcxCustomControlDragAndDropObject::DragTo(const TPoint& P, bool& Accepted) {
  TcxBaseDragAndDropObject::DragTo(P, Accepted);
  if (HasImage()) {
    const TPoint Old = FImageMousePos, New = CurrentPoint();
    FImageMousePos = New;
    const TRect OldR = ImageScreenRect(Old), NewR = ImageScreenRect(New);
    TRect Overlap{};
    if (FImageShown && IntersectRect(&Overlap, &OldR, &NewR))
      MoveImage(Old, New);
    else
      UpdateImage(Old, New);
  }
  CheckAutoScrolling(P);
  FLastAccepted = Accepted;
}

void TcxCustomControlDragAndDropObject::FinishDragging(bool Accepted) {
  StopAutoScrolling();
  RestoreBackground(FImageMousePos);
  TcxBaseDragAndDropObject::FinishDragging(Accepted);
}
