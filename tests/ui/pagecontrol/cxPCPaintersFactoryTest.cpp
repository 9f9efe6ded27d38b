// The painter registry: the look-and-feel mapping and the scan order with nine stand-in classes
// answering the style table, the registry's life, its errors, and how the tab control's Style
// uses it.

#include <set>

#include "PageControlTestUtil.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/dxThemeFake.h"

using namespace pctest;

namespace {

// A painter of a stand-in class: the slanted painter reporting the stand-in as its class.
class TStandInPainter : public TcxPCSlantedPainter {
public:
  TStandInPainter(TcxCustomTabControl* AParent, TcxPCPainterClass AClass) : TcxPCSlantedPainter(AParent), FClass(AClass) {}
  TcxPCPainterClass ClassType() const override { return FClass; }

private:
  TcxPCPainterClass FClass;
};

// A painter class that answers one row of the style table.
class TStandIn : public TcxPCPainterClassInfo {
public:
  TStandIn(int AID, std::set<int> ALookAndFeelCodes, bool ANative)
      : FID(AID), FCodes(std::move(ALookAndFeelCodes)), FNative(ANative) {}
  const char* ClassName() const override { return "TStandIn"; }
  TcxPCStyleID GetStyleID() const override { return FID; }
  bool IsDefaultForLookAndFeel(TcxLookAndFeel* ALookAndFeel) const override {
    return FCodes.count(ALookAndFeel->GetPainterForThemeTypes({tokTab})->PainterStyleCode()) > 0;
  }
  bool IsDefaultForNativeStyle(TcxLookAndFeel* ALookAndFeel) const override {
    return FNative && ALookAndFeel->GetNativeStyle();
  }
  std::unique_ptr<TcxPCCustomPainter> Create(TcxCustomTabControl* AParent) const override {
    return std::make_unique<TStandInPainter>(AParent, this);
  }

private:
  int FID;
  std::set<int> FCodes;
  bool FNative;
};

// The nine styles in registration order: Tabs, Buttons, FlatButtons, ExtraFlat, UltraFlat,
// Flat, Office11, Slanted, OneNote.
const TStandIn& StandIn(int AOrder) {
  static const TStandIn Table[9] = {
      {1, {cxStyleStandard, cxStyleWinXP}, true}, {2, {}, false},
      {3, {}, false},
      {5, {}, false},
      {6, {cxStyleUltraFlat}, false},
      {7, {cxStyleFlat}, true},
      {8, {cxStyleOffice11}, false},
      {9, {}, false},
      {10, {}, false}};
  return Table[AOrder];
}

class PaintersFactoryTest : public PageControlTest {
protected:
  void SetUp() override {
    PageControlTest::SetUp();
    // The real styles leave; the stand-ins take the whole table.
    cxFinalizePCPainters();
    for (int I = 0; I < 9; ++I) RegisterPCPainterClass(&StandIn(I));
  }
  void TearDown() override {
    for (int I = 0; I < 9; ++I) UnregisterPCPainterClass(&StandIn(I));
    PageControlTest::TearDown();
  }
};

}  // namespace

TEST_F(PaintersFactoryTest, TheLookAndFeelPicksItsStyle) {
  ThemeFakeScope Themes(true);
  TcxLookAndFeel LF;
  struct TCase {
    TcxLookAndFeelKind Kind;
    bool Native;
    bool TabThemeAvailable;
    int Style;
  };
  const TCase Cases[] = {
      {lfStandard, false, true, 1}, {lfFlat, false, true, 7},    {lfUltraFlat, false, true, 6},
      {lfOffice11, false, true, 8}, {lfOffice11, true, true, 1}, {lfUltraFlat, true, true, 1},
      {lfUltraFlat, true, false, 6}};
  for (const TCase& C : Cases) {
    Themes.Fake->MissingClasses.clear();
    if (!C.TabThemeAvailable) Themes.Fake->MissingClasses.insert("TAB");
    CloseAllCachedThemes();
    LF.SetKind(C.Kind);
    LF.SetNativeStyle(C.Native);
    EXPECT_EQ(PaintersFactory()->GetStyleIDForLookAndFeel(&LF), C.Style) << int(C.Kind) << " " << C.Native;
  }
}

TEST_F(PaintersFactoryTest, LookUpsScanFromTheLastRegistration) {
  TcxLookAndFeel LF;
  LF.SetNativeStyle(true);
  // Both "Tabs" and "Flat" are fallbacks for native style: the later one wins.
  EXPECT_EQ(PaintersFactory()->GetDefaultStyleID(&LF), 7);
  LF.SetNativeStyle(false);
  EXPECT_EQ(PaintersFactory()->GetDefaultStyleID(&LF), 1) << "the first registration's style";
  // A second class claiming Flat, registered later, wins over the first.
  TStandIn Later(11, {cxStyleFlat}, false);
  RegisterPCPainterClass(&Later);
  LF.SetKind(lfFlat);
  EXPECT_EQ(PaintersFactory()->GetStyleIDForLookAndFeel(&LF), 11);
  RegisterPCPainterClass(&Later);
  EXPECT_EQ(PaintersFactory()->PainterClassCount(), 10) << "no class twice";
  UnregisterPCPainterClass(&Later);
  EXPECT_EQ(PaintersFactory()->GetPainterClass(4), nullptr);
  EXPECT_EQ(PaintersFactory()->GetPainterClass(6), &StandIn(4));
}

TEST_F(PaintersFactoryTest, TheRegistryLivesWhileAClassIsRegistered) {
  for (int I = 0; I < 9; ++I) UnregisterPCPainterClass(&StandIn(I));
  EXPECT_EQ(PaintersFactory(), nullptr);
  UnregisterPCPainterClass(&StandIn(0));
  RegisterPCPainterClass(&StandIn(3));
  ASSERT_NE(PaintersFactory(), nullptr);
  EXPECT_EQ(PaintersFactory()->PainterClassCount(), 1);
  EXPECT_EQ(PaintersFactory()->PainterClasses(0), &StandIn(3));
  UnregisterPCPainterClass(&StandIn(3));
  EXPECT_EQ(PaintersFactory(), nullptr);
}

TEST_F(PaintersFactoryTest, Errors) {
  TcxPCPaintersFactory Empty;
  TcxLookAndFeel LF;
  try {
    Empty.GetDefaultStyleID(&LF);
    ADD_FAILURE();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "TcxPCPaintersFactory.GetDefaultStyleID: There are no styles registered");
  }
  try {
    Empty.GetPainterInstance(nullptr, nullptr);
    ADD_FAILURE();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "TcxPCPaintersFactory.GetPainterInstance: PCPainterClass is nil");
  }
  // A tab control made while no style is registered fails with the same words.
  for (int I = 0; I < 9; ++I) UnregisterPCPainterClass(&StandIn(I));
  TForm* Form = MakeForm();
  try {
    new TcxPageControl(Form);
    ADD_FAILURE();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "TcxPCPaintersFactory.GetDefaultStyleID: There are no styles registered");
  }
}

TEST_F(PaintersFactoryTest, StyleZeroFollowsTheLookAndFeel) {
  TForm* Form = MakeForm();
  auto* PC = new TcxPageControl(Form);
  PC->LookAndFeel()->SetKind(lfFlat);
  EXPECT_EQ(PC->Style(), 0);
  EXPECT_EQ(PC->Painter()->ClassType(), &StandIn(5));
  PC->LookAndFeel()->SetKind(lfOffice11);
  EXPECT_EQ(PC->Style(), 0);
  EXPECT_EQ(PC->Painter()->ClassType(), &StandIn(6));
  PC->SetStyle(2);
  PC->LookAndFeel()->SetKind(lfFlat);
  EXPECT_EQ(PC->Painter()->ClassType(), &StandIn(1)) << "a chosen style stays";
}

// ---- With the real styles --------------------------------------------------------------------------

TEST_F(PageControlTest, StyleNumbersWithoutAPainterAreIgnored) {
  TForm* Form = MakeForm();
  TcxPageControl* PC = MakePageControl(Form, {"A", "B"});
  EXPECT_EQ(PC->Style(), 9);
  TcxPCCustomPainter* Painter = PC->Painter();
  PC->SetStyle(4);
  EXPECT_EQ(PC->Style(), 9);
  EXPECT_EQ(PC->Painter(), Painter);
  PC->SetStyle(9);
  EXPECT_EQ(PC->Painter(), Painter) << "the same style keeps its painter";
  PC->SetStyle(0);
  EXPECT_EQ(PC->Style(), 0);
  EXPECT_EQ(PC->Painter()->ClassType(), TcxPCUltraFlatPainter::Class()) << "the default look is ultra-flat";
}

// The nine styles as the unit registers them, and Style 0 through every kind and native style.
TEST_F(PageControlTest, TheNineStylesAndStyleZeroFollowingTheLook) {
  const std::pair<int, const char*> Registered[] = {{1, "Tabs"},     {2, "Buttons"},  {3, "FlatButtons"},
                                                    {5, "ExtraFlat"}, {6, "UltraFlat"}, {7, "Flat"},
                                                    {8, "Office11"},  {9, "Slanted"},  {10, "OneNote"}};
  ASSERT_EQ(PaintersFactory()->PainterClassCount(), 9);
  for (int I = 0; I < 9; ++I) {
    EXPECT_EQ(PaintersFactory()->PainterClasses(I)->GetStyleID(), Registered[I].first);
    EXPECT_EQ(PaintersFactory()->PainterClasses(I)->GetStyleName(), Registered[I].second);
  }
  EXPECT_EQ(TcxPCButtonsPainter::Class()->GetTabsKind(), 1);
  EXPECT_EQ(TcxPCFlatButtonsPainter::Class()->GetTabsKind(), 2);
  EXPECT_TRUE(TcxPCFlatButtonsPainter::Class()->HasPushButtonTabs());
  EXPECT_TRUE(TcxPCButtonsPainter::Class()->AllowsMultiSelect());
  EXPECT_FALSE(TcxPCOffice11Painter::Class()->AllowsMultiSelect());

  ThemeFakeScope Themes(true);
  TForm* Form = MakeForm();
  TcxPageControl* PC = MakePageControl(Form, {"A", "B"}, 0);
  struct TCase {
    TcxLookAndFeelKind Kind;
    bool Native;
    bool TabThemeAvailable;
    TcxPCPainterClass Class;
  } Cases[] = {
      {lfStandard, false, true, TcxPCTabsPainter::Class()},
      {lfFlat, false, true, TcxPCFlatPainter::Class()},
      {lfUltraFlat, false, true, TcxPCUltraFlatPainter::Class()},
      {lfOffice11, false, true, TcxPCOffice11Painter::Class()},
      {lfOffice11, true, true, TcxPCTabsPainter::Class()},
      {lfFlat, true, true, TcxPCTabsPainter::Class()},
      {lfUltraFlat, true, false, TcxPCUltraFlatPainter::Class()},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(int(C.Kind)) + (C.Native ? " native" : "") + (C.TabThemeAvailable ? "" : " no Tab"));
    Themes.Fake->MissingClasses.clear();
    if (!C.TabThemeAvailable) Themes.Fake->MissingClasses.insert("TAB");
    CloseAllCachedThemes();
    PC->LookAndFeel()->SetNativeStyle(C.Native);
    PC->LookAndFeel()->SetKind(C.Kind);
    PC->UpdateStyleFromLookAndFeel();
    EXPECT_EQ(PC->Style(), 0);
    EXPECT_EQ(PC->Painter()->ClassType(), C.Class);
  }
}

TEST_F(PageControlTest, OneNoteCannotRotate) {
  TForm* Form = MakeForm();
  TcxPageControl* PC = MakePageControl(Form, {"A", "B"});
  PC->SetRotate(true);
  PC->SetStyle(10);
  EXPECT_FALSE(PC->Rotate());
  try {
    PC->SetRotate(true);
    ADD_FAILURE();
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "TcxCustomTabControl.SetRotate: OneNote style does not support rotation of tabs");
  }
  EXPECT_FALSE(PC->Rotate());
}
