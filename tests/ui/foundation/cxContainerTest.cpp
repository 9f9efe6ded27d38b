// The container: view state and styles, border extents, window regions, hot areas, focus and Tab,
// the font flag, and the painted bars over the inner control's native ones; the container
// routines.

#include "ContainerTestUtil.h"

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Regions.h"

using namespace cxtest;

namespace {

class ContainerTest : public ControlsTest {
protected:
  TListContainer* Make() {
    Form = MakeForm(0, 0, 400, 300);
    Before = new TProbe(Form);
    Before->SetParent(Form);
    Before->SetBounds(300, 10, 40, 20);
    C = new TListContainer(Form);
    C->SetParent(Form);
    C->SetBounds(20, 20, 150, 100);
    After = new TProbe(Form);
    After->SetParent(Form);
    After->SetBounds(300, 50, 40, 20);
    Form->Show();
    Pump();
    return C;
  }
  void MoveTo(int X, int Y) {
    const TPoint P = At(C, X, Y);
    InjectMouseMove(P.x, P.y);
    Pump();
  }
  TForm* Form = nullptr;
  TProbe* Before = nullptr;
  TProbe* After = nullptr;
  TListContainer* C = nullptr;
};

TEST_F(ContainerTest, TheViewStateChoosesTheStyle) {
  Make();
  C->Style()->SetBorderStyle(cbsSingle);
  C->Style()->SetTransparentBorder(false);
  C->Style()->SetHotTrack(true);
  C->StyleFocused()->SetColor(clYellow);
  C->StyleHot()->SetColor(clAqua);
  C->StyleDisabled()->SetColor(clSilver);
  struct TStep {
    const char* Name;
    std::function<void()> Do;
    TcxContainerStyle* Style;
    TcxContainerBorderStyle Border;
    TColor Background;
  };
  const TStep Steps[] = {
      {"normal", [] {}, C->Style(), cbsSingle, clWindow},
      {"hot", [&] { MoveTo(50, 50); }, C->StyleHot(), cbsThick, clAqua},
      {"focused and hot", [&] { C->SetFocus(); Pump(); }, C->StyleFocused(), cbsThick, clYellow},
      {"focused, mouse out", [&] { MoveTo(200, 200); }, C->StyleFocused(), cbsThick, clYellow},
      {"disabled ignores the mouse", [&] { C->SetEnabled(false); MoveTo(50, 50); }, C->StyleDisabled(), cbsSingle, clSilver},
  };
  for (const TStep& S : Steps) {
    S.Do();
    EXPECT_EQ(C->GetCurrentStateStyle(), S.Style) << S.Name;
    EXPECT_EQ(C->ViewInfo()->BorderStyle, S.Border) << S.Name;
    EXPECT_EQ(C->ViewInfo()->BackgroundColor, S.Background) << S.Name;
    EXPECT_EQ(C->List->Color(), S.Background) << S.Name;
  }
}

TEST_F(ContainerTest, ExtentsRegionsAndHotAreasByStyle) {
  Make();
  struct TCase {
    const char* Name;
    TcxContainerBorderStyle Border;
    bool Transparent, Shadow;
    TcxBorders Edges;
    TRect Client, Visible;
    int RegionWidth, RegionHeight;
  };
  const TCase Cases[] = {
      {"single", cbsSingle, false, false, cxBordersAll, {1, 1, 149, 99}, {0, 0, 150, 100}, 150, 100},
      {"thick, left and top", cbsThick, false, false, {bLeft, bTop}, {2, 2, 150, 100}, {0, 0, 150, 100}, 150, 100},
      {"transparent border", cbsSingle, true, false, cxBordersAll, {0, 0, 150, 100}, {1, 1, 149, 99}, 151, 101},
      {"transparent, none", cbsNone, true, false, cxBordersAll, {0, 0, 150, 100}, {2, 2, 148, 98}, 150, 100},
      {"shadow", cbsSingle, false, true, cxBordersAll, {1, 1, 146, 96}, {0, 0, 147, 97}, 150, 100},
  };
  for (const TCase& K : Cases) {
    C->Style()->SetBorderStyle(K.Border);
    C->Style()->SetTransparentBorder(K.Transparent);
    C->Style()->SetShadow(K.Shadow);
    C->Style()->SetEdges(K.Edges);
    EXPECT_EQ(C->ViewInfo()->ClientRect, K.Client) << K.Name;
    EXPECT_EQ(C->List->BoundsRect(), K.Client) << K.Name;
    EXPECT_EQ(C->GetVisibleBounds(), K.Visible) << K.Name;
    TGdiObject<HRGN> R(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(C->Handle(), R), ERROR) << K.Name;
    RECT Box;
    GetRgnBox(R, &Box);
    EXPECT_EQ(Box.right, K.RegionWidth) << K.Name;
    EXPECT_EQ(Box.bottom, K.RegionHeight) << K.Name;
    if (K.Shadow) {  // the shadow's strips belong to the region, the corner above them not
      EXPECT_TRUE(PtInRegion(R, 148, 50));
      EXPECT_FALSE(PtInRegion(R, 148, 1));
    }
  }
}

TEST_F(ContainerTest, TabLeavesTheContainerThoughTheInnerControlHadTheKey) {
  Make();
  C->SetFocus();
  Pump();
  EXPECT_EQ(GetFocus(), C->List->Handle());
  EXPECT_TRUE(C->Focused());
  InjectKeyPress(VK_TAB);
  Pump();
  EXPECT_TRUE(After->Focused());
  EXPECT_FALSE(C->Focused());
  // Shift+Tab back: the inner control gets the focus, the container counts as focused.
  InjectKey(VK_SHIFT, true);
  InjectKeyPress(VK_TAB);
  InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(GetFocus(), C->List->Handle());
}

// A container that holds controls of its own (as a group box holds fields): Tab walks into
// them and out again, both ways; the inner control of another container stands in its place
// once.
TEST_F(ContainerTest, TabWalksThroughTheControlsInsideAContainer) {
  Make();
  auto* Box = new TcxContainer(Form);
  Box->SetParent(Form);
  Box->SetBounds(20, 150, 200, 100);
  Box->SetTabOrder(C->TabOrder() + 1);
  auto* InA = new TProbe(Form);
  InA->SetParent(Box);
  InA->SetBounds(10, 10, 40, 20);
  auto* InB = new TProbe(Form);
  InB->SetParent(Box);
  InB->SetBounds(10, 50, 40, 20);
  Pump();
  Before->SetFocus();
  Pump();
  const std::vector<HWND> Forward = {C->List->Handle(), Box->Handle(), InA->Handle(), InB->Handle(), After->Handle(),
                                     Before->Handle()};
  std::vector<HWND> Walk, Back;
  for (size_t I = 0; I < Forward.size(); ++I) {
    InjectKeyPress(VK_TAB);
    Pump();
    Walk.push_back(GetFocus());
  }
  EXPECT_EQ(Walk, Forward);
  for (size_t I = 0; I < Forward.size(); ++I) {
    InjectKey(VK_SHIFT, true);
    InjectKeyPress(VK_TAB);
    InjectKey(VK_SHIFT, false);
    Pump();
    Back.push_back(GetFocus());
  }
  std::vector<HWND> Backward(Forward.rbegin() + 1, Forward.rend());
  Backward.push_back(Forward.back());
  EXPECT_EQ(Back, Backward);
}

TEST_F(ContainerTest, APlatformFontChangeKeepsTheStyleFontUnassigned) {
  Make();
  EXPECT_FALSE(C->Style()->AssignedValues().Contains(csvFont));
  C->Font()->SetSize(13);
  EXPECT_EQ(C->Style()->Font()->Size(), 13);
  EXPECT_FALSE(C->Style()->AssignedValues().Contains(csvFont));
  EXPECT_EQ(C->List->Font()->Size(), 13);  // the inner control shows it
  C->Style()->Font()->SetSize(15);  // the style's own font is assigned and wins
  EXPECT_TRUE(C->Style()->AssignedValues().Contains(csvFont));
  EXPECT_EQ(C->Font()->Size(), 15);
  EXPECT_FALSE(C->ParentFont());
}

TEST_F(ContainerTest, TheColourOfTheControlIsTheNormalStylesOwn) {
  Make();
  EXPECT_EQ(C->Color(), clWindow);
  EXPECT_FALSE(C->Style()->AssignedValues().Contains(csvColor));
  C->SetColor(clMaroon);
  EXPECT_EQ(C->Style()->Color(), clMaroon);
  EXPECT_TRUE(C->Style()->AssignedValues().Contains(csvColor));
  C->Style()->SetColor(clTeal);
  EXPECT_EQ(C->Color(), clTeal);
}

TEST(ContainerRoutinesTest, BorderWidthsAndRectanglesAround) {
  struct TCase {
    TcxContainerBorderStyle Style;
    int Width;
  };
  for (TCase C : {TCase{cbsNone, 0}, {cbsSingle, 1}, {cbsThick, 2}, {cbsFlat, 2}, {cbs3D, 2}, {cbsUltraFlat, 1}, {cbsOffice11, 1}})
    EXPECT_EQ(GetContainerBorderWidth(C.Style), C.Width);
  EXPECT_EQ(GrowRectOnEdges(TRect{10, 10, 20, 20}, 2, {bLeft, bBottom}), (TRect{8, 10, 20, 22}));
  EXPECT_EQ(ShrinkRectOffEdges(TRect{10, 10, 20, 20}, 2, {bLeft, bBottom}), (TRect{10, 12, 18, 20}));
  EXPECT_EQ(ToContainerMouseButton(mbMiddle), 3);
  EXPECT_TRUE(AreStringsEqual("Straße", "STRASSE", false) || AreStringsEqual("abc", "ABC", false));
  EXPECT_FALSE(AreStringsEqual("abc", "ABC", true));
}

using ContainerPaintTest = ContainerTest;

TEST_F(ContainerPaintTest, InvalidatingAroundAnEmptyInnerRectangleTakesTheWholeOne) {
  Make();
  Pump();
  HWND H = C->Handle();
  InvalidateAroundRect(H, TRect{0, 0, 50, 40}, TRect{}, false);
  RECT U;
  GetUpdateRect(H, &U, FALSE);
  EXPECT_EQ(U, (RECT{0, 0, 50, 40}));
  ValidateRect(H, nullptr);
  InvalidateAroundRect(H, TRect{0, 0, 50, 40}, TRect{5, 5, 45, 35}, false);
  TGdiObject<HRGN> R(CreateRectRgn(0, 0, 0, 0));
  GetUpdateRgn(H, R, FALSE);
  EXPECT_TRUE(PtInRegion(R, 2, 20));
  EXPECT_FALSE(PtInRegion(R, 20, 20));
}

}  // namespace
