// What the user sees of the control foundation, captured from the headless screen into small
// sheets compared with the reference images beside this test: the painted scroll bar in the five
// looks and its part states, container borders, popup frames and an inner list box with both
// bars. With BX_UPDATE_REFERENCES=1 the references are rewritten; a difference leaves the captured
// sheet in the test output folder.

#include "ContainerTestUtil.h"
#include "ScreenSheet.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Surface.h"

using namespace cxtest;

namespace {

// Sheets compared with the references beside this test.
class TSheet : public TScreenSheet {
public:
  using TScreenSheet::TScreenSheet;
  void ExpectMatches(const std::string& AName) { TScreenSheet::ExpectMatches("tests/ui/foundation", "ui_foundation", AName); }
};

// The five looks: the four kinds, then the visual style of the platform.
struct TLook {
  TcxLookAndFeelKind Kind;
  bool Native;
};
const TLook Looks[] = {{lfStandard, false}, {lfFlat, false}, {lfUltraFlat, false}, {lfOffice11, false}, {lfUltraFlat, true}};

class FoundationScreenshotTest : public ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Shots = std::make_unique<TScreenshotScope>(std::string(BX_TEST_OUTPUT_DIR) + "/ui_foundation/shots-config");
    Form = MakeForm(0, 0, 780, 560);
    TScreenshotScope::ShowPlain(Form);
    Pump();
  }
  void TearDown() override {
    FForms.clear();
    Shots.reset();
    ControlsTest::TearDown();
  }
  static void Apply(TcxLookAndFeel* L, const TLook& K) {
    L->SetKind(K.Kind);
    L->SetNativeStyle(K.Native);
  }
  std::unique_ptr<TScreenshotScope> Shots;
  TForm* Form = nullptr;
};

TEST_F(FoundationScreenshotTest, ScrollBarsInEveryLookAndPartState) {
  constexpr int W = 120, H = 17, GapX = 6, GapY = 4;
  // Columns: normal, disabled, hot arrow, pressed arrow, hot thumb, pressed thumb, pressed page,
  // too short for a thumb, vertical.
  constexpr int Columns = 9;
  TSheet Sheet(Columns * (W + GapX), int(std::size(Looks)) * (W / 2 + GapY));
  for (size_t Row = 0; Row < std::size(Looks); ++Row) {
    for (int Col = 0; Col < Columns; ++Col) {
      auto* Bar = new TcxScrollBar(Form);
      Bar->SetParent(Form);
      Apply(Bar->LookAndFeel(), Looks[Row]);
      if (Col == 8) {
        Bar->SetKind(sbVertical);
        Bar->SetBounds(20, 20, H, W / 2);
      } else {
        Bar->SetBounds(20, 20, Col == 7 ? 36 : W, H);
      }
      Bar->SetRangeAndPosition(0, 100, 30, 20, true);
      if (Col == 1) Bar->SetEnabled(false);
      Pump();
      const TRect Thumb = Bar->PartRect(spkThumb);
      const TRect Page = Bar->PartRect(spkPageAfter);
      const TPoint Arrow = At(Bar, 6, 6), OnThumb = At(Bar, Thumb.left + 4, 6), OnPage = At(Bar, Page.left + 4, 6);
      switch (Col) {
        case 2: InjectMouseMove(Arrow.x, Arrow.y); break;
        case 3: InjectMouseMove(Arrow.x, Arrow.y), InjectMouseButton(0, true); break;
        case 4: InjectMouseMove(OnThumb.x, OnThumb.y); break;
        case 5: InjectMouseMove(OnThumb.x, OnThumb.y), InjectMouseButton(0, true); break;
        case 6: InjectMouseMove(OnPage.x, OnPage.y), InjectMouseButton(0, true); break;
        default: InjectMouseMove(600, 500); break;
      }
      Pump();
      Sheet.PasteControl(Bar, Col * (W + GapX), int(Row) * (W / 2 + GapY));
      InjectMouseButton(0, false);
      InjectMouseMove(600, 500);
      Pump();
      Wait(600);  // no double clicks between the columns
      delete Bar;
    }
  }
  Sheet.ExpectMatches("cxScrollBarLooks");
}

TEST_F(FoundationScreenshotTest, ContainerBordersByStyleWithEdgesAndShadow) {
  struct TBorder {
    TcxContainerBorderStyle Style;
    TcxBorders Edges;
    bool Shadow, Hot, Native;
  };
  const TBorder Borders[] = {
      {cbsNone, cxBordersAll, false, false, false},      {cbsSingle, cxBordersAll, false, false, false},
      {cbsThick, cxBordersAll, false, false, false},     {cbsFlat, cxBordersAll, false, false, false},
      {cbs3D, cxBordersAll, false, false, false},        {cbsUltraFlat, cxBordersAll, false, false, false},
      {cbsUltraFlat, cxBordersAll, false, true, false},  {cbsOffice11, cxBordersAll, false, true, false},
      {cbsFlat, {bLeft, bTop}, false, false, false},     {cbs3D, {bLeft, bTop}, false, false, false},
      {cbsSingle, cxBordersAll, true, false, false},     {cbsSingle, {bLeft, bBottom}, true, false, false},
      {cbsSingle, cxBordersAll, false, false, true},
  };
  constexpr int W = 70, H = 40, Cell = 80;
  TSheet Sheet(int(std::size(Borders)) * Cell, Cell - 24);
  for (size_t I = 0; I < std::size(Borders); ++I) {
    const TBorder& B = Borders[I];
    auto* C = new TcxContainer(Form);
    C->SetParent(Form);
    C->SetBounds(20, 20, W, H);
    C->Style()->SetBorderStyle(B.Style);
    C->Style()->SetEdges(B.Edges);
    C->Style()->SetShadow(B.Shadow);
    C->Style()->SetTransparentBorder(false);
    C->Style()->SetColor(clWindow);
    C->Style()->LookAndFeel()->SetNativeStyle(B.Native);
    C->Style()->LookAndFeel()->SetKind(B.Style == cbsOffice11 ? lfOffice11 : lfUltraFlat);
    const TPoint P = At(C, 30, 20);
    if (B.Hot) InjectMouseMove(P.x, P.y);
    else InjectMouseMove(600, 500);
    Pump();
    Sheet.Paste(TRect{P.x - 30 - 4, P.y - 20 - 4, P.x - 30 + W + 4, P.y - 20 + H + 4}, int(I) * Cell, 4);
    delete C;
  }
  Sheet.ExpectMatches("cxContainerBorders");
}

TEST_F(FoundationScreenshotTest, PopupFramesAndAnInnerListBoxWithBothBars) {
  TSheet Sheet(4 * 90 + 170, 110);
  for (int Style = 0; Style <= 3; ++Style) {
    auto Popup = std::make_unique<TcxPopupWindow>();
    Popup->SetColor(clWindow);
    Popup->SetFrameStyle(Style);
    Popup->SetFrameLineColor(clNavy);
    Popup->SetFrameSpace(2);
    auto* Child = new TPanel(Popup.get());
    Child->SetParent(Popup.get());
    Child->SetBounds(0, 0, 60, 30);
    Child->SetBevelOuter(bvNone);
    Child->SetColor(clYellow);
    Popup->SetAnchorParent(Form);
    Popup->SetAnchorRect(TRect{100, 100, 180, 120});
    Popup->Popup();
    Pump();
    const TPoint TL = Popup->ClientToScreen(TPoint{0, 0});
    Sheet.Paste(TRect{TL.x, TL.y, TL.x + Popup->Width(), TL.y + Popup->Height()}, Style * 90 + 4, 4);
    Popup->CloseUp();
    Pump();
  }
  auto* C = new TListContainer(Form, true);
  C->SetParent(Form);
  C->SetBounds(20, 200, 160, 100);
  C->Style()->SetBorderStyle(cbsSingle);
  C->Style()->SetTransparentBorder(false);
  C->Style()->LookAndFeel()->SetKind(lfFlat);
  for (int I = 0; I < 12; ++I) C->List->Items()->Add("a line of the list, number " + std::to_string(I));
  SendMessage(C->List->Handle(), LB_SETHORIZONTALEXTENT, 400, 0);
  C->List->SetItemIndex(2);
  InjectMouseMove(600, 500);
  Pump();
  Sheet.PasteControl(C, 4 * 90 + 4, 4);
  Sheet.ExpectMatches("cxPopupFramesAndListBox");
}

}  // namespace
