// Reference images of the drop-down editors: the popup frames in each border style with and
// without client edge and shadow, the system panel in all four corners, and a combo box closed
// and open.

#include "DropDownTestUtil.h"
#include "platform/gdi/DC.h"
#include "platform/win/ScreenReference.h"
#include "ui/foundation/cxGraphics.h"

using namespace ddtest;

namespace {

using DropDownScreenshotTest = DropDownTest;

TEST_F(DropDownScreenshotTest, PopupFramesPanelsAndCorners) {
  // Rows: single, 3-D frame, flat, native. Columns: plain, client edge, shadow, both, then the
  // panel with grip and close button in the four corners.
  const TcxEditPopupBorderStyle Borders[] = {epbsSingle, epbsFrame3D, epbsFlat, epbsSingle};
  const TcxEditPopupCorner Corners[] = {ecoBottomRight, ecoBottomLeft, ecoTopRight, ecoTopLeft};
  const int W = 70, H = 60, Gap = 6, Rows = 4, Columns = 8;
  TBitmap Sheet(Columns * (W + Gap) + Gap, Rows * (H + Gap) + Gap);
  TcxCanvas Canvas(Sheet.Canvas());
  Canvas.FillRect(TRect{0, 0, Sheet.Width(), Sheet.Height()}, clWhite);
  for (int Row = 0; Row < Rows; ++Row) {
    const bool Native = Row == Rows - 1;
    SetVisualStyles(Native);
    for (int Column = 0; Column < Columns; ++Column) {
      TcxCustomEditPopupWindowViewInfo V;
      V.PopupBorderStyle = Borders[Row];
      V.NativeStyle = Native;
      const bool Panel = Column >= 4;
      V.ClientEdge = Panel ? Column % 2 == 1 : (Column & 1) != 0;
      V.Shadow = !Panel && (Column & 2) != 0;
      V.SysPanelStyle = V.Sizeable = V.CloseButton = Panel;
      V.SizeGripCorner = Panel ? Corners[Column - 4] : ecoBottomRight;
      V.CloseButtonStyle = lfStandard;
      const int X = Gap + Column * (W + Gap), Y = Gap + Row * (H + Gap);
      V.Bounds = TRect{0, 0, W, H};
      V.Calculate();
      const TPoint Origin = Canvas.GetWindowOrigin();
      Canvas.SetWindowOrigin(TPoint{-X, -Y});
      V.PaintOn(Canvas);
      Canvas.SetWindowOrigin(Origin);
      SelectClipRgn(Canvas.Handle(), nullptr);
    }
  }
  ExpectBitmapMatchesReference(Sheet.Handle(), "tests/ui/editorset", "ui_editorset", "cxPopupFrames");
}

TEST_F(DropDownScreenshotTest, ComboBoxClosedAndOpen) {
  Form = MakeForm(0, 0, 320, 200);
  Form->SetBorderStyle(bsNone);
  Form->SetColor(clBtnFace);
  Form->Show();
  TcxComboBox* Closed = MakeCombo({"Apron", "Hangar", "Runway", "Taxiway"}, 10, 10, 120);
  Closed->SetItemIndex(2);
  TcxComboBox* Open = MakeCombo({"Apron", "Hangar", "Runway", "Taxiway"}, 160, 10, 120);
  Open->Properties()->SetDropDownSizeable(true);
  Open->SetItemIndex(1);
  DropDownTest::Open(Open);
  ASSERT_TRUE(Open->DroppedDown());
  InjectMouseMove(300, 190);
  Pump();
  ExpectBitmapMatchesReference(Capture(Form)->Handle(), "tests/ui/editorset", "ui_editorset", "cxComboBoxes");
}

}  // namespace
