// Container styles: defaults by view state, base-only values, the controller chain.

#include <gtest/gtest.h>

#include "ui/foundation/cxContainer.h"

namespace {

struct TChangeCounter {
  int Count = 0;
  void Changed(TObject*) { ++Count; }
};

class ContainerStyleTest : public ::testing::Test {
protected:
  TcxContainerStyles Styles{nullptr, &cxMakeContainerStyle<TcxContainerStyle>};
  TcxContainerStyle* Normal = Styles.Style();
  TcxContainerStyle* Focused = Styles.StyleFocused();
  TcxContainerStyle* Disabled = Styles.StyleDisabled();
  TcxContainerStyle* Hot = Styles.StyleHot();
};

TEST_F(ContainerStyleTest, DefaultBorderStylesByStateAndHotTracking) {
  struct TCase {
    TcxContainerBorderStyle Base;
    bool HotTrack;
    TcxContainerBorderStyle Focused, Hot, Disabled;
  };
  const TCase Cases[] = {
      {cbsNone, true, cbsFlat, cbsFlat, cbsNone},          {cbsSingle, true, cbsThick, cbsThick, cbsSingle},
      {cbsSingle, false, cbsSingle, cbsSingle, cbsSingle}, {cbsThick, true, cbsThick, cbsThick, cbsThick},
      {cbsFlat, true, cbs3D, cbs3D, cbsFlat},              {cbs3D, true, cbs3D, cbs3D, cbs3D},
      {cbsUltraFlat, true, cbsUltraFlat, cbsUltraFlat, cbsUltraFlat},
      {cbsOffice11, true, cbsOffice11, cbsOffice11, cbsOffice11},
  };
  for (const TCase& C : Cases) {
    Normal->SetBorderStyle(C.Base);
    Normal->SetHotTrack(C.HotTrack);
    EXPECT_EQ(Focused->BorderStyle(), C.Focused) << C.Base << " " << C.HotTrack;
    EXPECT_EQ(Hot->BorderStyle(), C.Hot) << C.Base;
    EXPECT_EQ(Disabled->BorderStyle(), C.Disabled) << C.Base;
  }
  // Without an assignment the look and feel decides.
  Normal->SetAssignedValues({});
  for (auto [Kind, Border] : {std::pair{lfFlat, cbsFlat}, {lfStandard, cbs3D}, {lfUltraFlat, cbsUltraFlat}, {lfOffice11, cbsOffice11}}) {
    Normal->LookAndFeel()->SetKind(Kind);
    EXPECT_EQ(Normal->BorderStyle(), Border);
  }
}

TEST_F(ContainerStyleTest, DefaultColoursAndTheDisabledTextColour) {
  EXPECT_EQ(Normal->BorderColor(), clWindowFrame);
  EXPECT_EQ(Disabled->BorderColor(), clBtnShadow);
  Normal->SetBorderColor(clRed);
  EXPECT_EQ(Focused->BorderColor(), clRed);
  EXPECT_EQ(Hot->BorderColor(), clRed);
  EXPECT_EQ(Disabled->BorderColor(), clBtnShadow);
  EXPECT_EQ(Normal->Color(), clBtnFace);  // no container owns these styles
  Normal->Font()->SetColor(clNavy);
  EXPECT_EQ(Normal->TextColor(), clNavy);
  Normal->SetTextColor(clGreen);
  EXPECT_EQ(Focused->TextColor(), clGreen);
  EXPECT_EQ(Disabled->TextColor(), clBtnShadow);  // even with the base one assigned
  Normal->Font()->SetStyle({fsBold});
  EXPECT_EQ(Hot->TextStyle(), TFontStyles{fsBold});
}

TEST_F(ContainerStyleTest, BaseOnlyValuesLiveOnTheNormalStyle) {
  TChangeCounter Changes;
  Normal->OnChanged = Event<void(TObject*)>(&Changes, &TChangeCounter::Changed);
  Hot->SetEdges({bLeft, bTop});
  EXPECT_EQ(Normal->Edges(), (TcxBorders{bLeft, bTop}));
  EXPECT_TRUE(Normal->AssignedValues().Contains(csvEdges));
  EXPECT_FALSE(Hot->AssignedValues().Contains(csvEdges));
  Focused->SetShadow(true);
  Disabled->SetTransparentBorder(false);
  Hot->SetHotTrack(false);
  EXPECT_TRUE(Normal->Shadow());
  EXPECT_FALSE(Normal->TransparentBorder());
  EXPECT_FALSE(Normal->HotTrack());
  EXPECT_EQ(Changes.Count, 4);
  Hot->SetHotTrack(false);  // the same value again: nothing
  EXPECT_EQ(Changes.Count, 4);
  EXPECT_EQ(Focused->Font(), Normal->Font());

  // An update bracket gives one change.
  Normal->BeginUpdate();
  Normal->SetColor(clRed);
  Normal->SetBorderColor(clBlue);
  Normal->EndUpdate();
  EXPECT_EQ(Changes.Count, 5);
}

TEST_F(ContainerStyleTest, TheControllerChainAnswersForUnassignedValues) {
  TcxStyleController A(nullptr), B(nullptr);
  A.StyleFocused()->SetColor(clYellow);
  A.Style()->SetBorderColor(clRed);
  Normal->SetStyleController(&A);
  EXPECT_EQ(Normal->StyleController(), &A);
  EXPECT_EQ(Focused->Color(), clYellow);  // the focused style of the controller
  EXPECT_EQ(Normal->Color(), clBtnFace);   // its own default otherwise
  EXPECT_EQ(Normal->BorderColor(), clRed);
  EXPECT_TRUE(Normal->IsValueAssigned(csvBorderColor));
  Normal->SetBorderColor(clGreen);  // its own value wins
  EXPECT_EQ(Normal->BorderColor(), clGreen);

  // Chains: A -> B works; B -> A would come back and is refused.
  A.Style()->SetStyleController(&B);
  B.Style()->SetShadow(true);
  EXPECT_TRUE(Normal->Shadow());
  B.Style()->SetStyleController(&A);
  EXPECT_EQ(B.Style()->StyleController(), nullptr);
  EXPECT_EQ(A.ListenerCount(), 1);

  // The controller's look and feel leads the style's.
  A.Style()->LookAndFeel()->SetKind(lfFlat);
  EXPECT_EQ(Normal->LookAndFeel()->GetKind(), lfFlat);
}

TEST_F(ContainerStyleTest, TheControllersFontAndItsRemoval) {
  auto* A = new TcxStyleController(nullptr);
  A->Style()->Font()->SetSize(15);
  Normal->SetStyleController(A);
  EXPECT_EQ(Normal->Font()->Size(), 15);
  EXPECT_FALSE(Normal->AssignedValues().Contains(csvFont));  // followed, not assigned
  A->Style()->Font()->SetSize(17);
  EXPECT_EQ(Normal->Font()->Size(), 17);
  delete A;  // the styles forget it
  EXPECT_EQ(Normal->StyleController(), nullptr);
  EXPECT_EQ(Normal->BorderColor(), clWindowFrame);
}

TEST_F(ContainerStyleTest, DirectAccessStylesReadWhatTheyHold) {
  TcxContainerStyle D(nullptr, true);
  EXPECT_EQ(D.AssignedValues().Bits(), (1u << cxContainerStyleValueCount) - 1);
  EXPECT_EQ(D.BorderColor(), clDefault);
  EXPECT_EQ(D.Edges(), TcxBorders{});
  TFont F;
  F.SetStyle({fsItalic});
  D.SetFont(&F);
  D.SetColor(clLime);
  EXPECT_EQ(D.Font(), &F);
  EXPECT_EQ(D.TextStyle(), TFontStyles{fsItalic});
  EXPECT_EQ(D.Color(), clLime);
  TcxContainerStyle Copy(nullptr, false);
  Copy.Assign(Focused);
  EXPECT_EQ(Copy.AssignedValues(), Focused->AssignedValues());
}

}  // namespace
