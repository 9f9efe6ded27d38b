#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LookAndFeelTestUtil.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/cxLookAndFeels.h"

using namespace lftest;

namespace {

// Records the changes a look and feel reports to its owner.
struct Recorder {
  std::vector<TcxLookAndFeelValues> Changes;
  void Changed(TcxLookAndFeel*, TcxLookAndFeelValues V) { Changes.push_back(V); }
  void Attach(TcxLookAndFeel& L) { L.OnChanged = decltype(L.OnChanged)(this, &Recorder::Changed); }
};

// Every test starts from a fresh root.
class LookAndFeelTest : public ::testing::Test {
protected:
  void SetUp() override { cxFinalizeLookAndFeels(); }
  void TearDown() override { cxFinalizeLookAndFeels(); }
};

TEST_F(LookAndFeelTest, AssignedValuesWinOverTheMaster) {
  TcxLookAndFeel Master, A, B;
  A.SetMasterLookAndFeel(&Master);
  B.SetMasterLookAndFeel(&Master);
  B.SetKind(lfFlat);
  Recorder RA, RB;
  RA.Attach(A);
  RB.Attach(B);
  Master.SetKind(lfOffice11);
  EXPECT_EQ(A.GetKind(), lfOffice11);
  ASSERT_EQ(RA.Changes.size(), 1u);
  EXPECT_EQ(RA.Changes[0], TcxLookAndFeelValues{lfvKind});
  EXPECT_EQ(B.GetKind(), lfFlat);
  EXPECT_TRUE(RB.Changes.empty());
  // NativeStyle still flows to B.
  Master.SetNativeStyle(true);
  EXPECT_TRUE(B.GetNativeStyle());
  ASSERT_EQ(RB.Changes.size(), 1u);
  EXPECT_EQ(RB.Changes[0], TcxLookAndFeelValues{lfvNativeStyle});
  // Dropping the assignment falls back to the master and reports the difference.
  B.SetAssignedValues({});
  EXPECT_EQ(B.GetKind(), lfOffice11);
  EXPECT_EQ(RB.Changes.back(), TcxLookAndFeelValues{lfvKind});
}

TEST_F(LookAndFeelTest, SettingTheEffectiveValueMarksAssignedSilently) {
  TcxLookAndFeel L;
  Recorder R;
  R.Attach(L);
  EXPECT_EQ(L.GetKind(), lfUltraFlat);
  L.SetKind(lfUltraFlat);
  EXPECT_TRUE(L.GetAssignedValues().Contains(lfvKind));
  EXPECT_TRUE(R.Changes.empty());
  // Assigned now: the root's change no longer reaches it.
  GetRootLookAndFeel()->SetKind(lfStandard);
  EXPECT_EQ(L.GetKind(), lfUltraFlat);
}

TEST_F(LookAndFeelTest, NewObjectsFollowTheRoot) {
  GetRootLookAndFeel()->SetKind(lfFlat);
  GetRootLookAndFeel()->SetNativeStyle(true);
  TcxLookAndFeel L;
  EXPECT_EQ(L.GetKind(), lfFlat);
  EXPECT_TRUE(L.GetNativeStyle());
  EXPECT_EQ(L.EffectiveMaster(), GetRootLookAndFeel());
}

TEST_F(LookAndFeelTest, MasterChangesThatAreIgnored) {
  TcxLookAndFeel L;
  TcxLookAndFeel* Root = GetRootLookAndFeel();
  const int Listeners = Root->ChangeListenerCount();
  L.SetMasterLookAndFeel(nullptr);  // already follows the root
  L.SetMasterLookAndFeel(&L);       // itself
  EXPECT_EQ(L.GetMasterLookAndFeel(), nullptr);
  EXPECT_EQ(Root->ChangeListenerCount(), Listeners);
  // A loop through a follower is refused.
  TcxLookAndFeel F;
  F.SetMasterLookAndFeel(&L);
  L.SetMasterLookAndFeel(&F);
  EXPECT_EQ(L.GetMasterLookAndFeel(), nullptr);
  F.SetKind(lfStandard);
  EXPECT_EQ(L.GetKind(), lfUltraFlat);
  // The root has no master.
  Root->SetMasterLookAndFeel(&L);
  EXPECT_EQ(Root->GetMasterLookAndFeel(), nullptr);
}

TEST_F(LookAndFeelTest, DestroyingAMasterMakesFollowersFollowTheRoot) {
  GetRootLookAndFeel()->SetKind(lfStandard);
  TcxLookAndFeel A, B;
  Recorder RA, RB;
  {
    TcxLookAndFeel Master;
    Master.SetKind(lfOffice11);
    A.SetMasterLookAndFeel(&Master);
    B.SetMasterLookAndFeel(&Master);
    B.SetKind(lfStandard);
    RA.Attach(A);
    RB.Attach(B);
    EXPECT_EQ(A.GetKind(), lfOffice11);
  }
  EXPECT_EQ(A.GetMasterLookAndFeel(), nullptr);
  EXPECT_EQ(B.GetMasterLookAndFeel(), nullptr);
  EXPECT_EQ(A.GetKind(), lfStandard);
  ASSERT_EQ(RA.Changes.size(), 1u);
  EXPECT_EQ(RA.Changes[0], TcxLookAndFeelValues{lfvKind});
  EXPECT_TRUE(RB.Changes.empty());  // nothing of B's effective values changed
  // They are followers of the root now.
  GetRootLookAndFeel()->SetKind(lfFlat);
  EXPECT_EQ(A.GetKind(), lfFlat);
}

TEST_F(LookAndFeelTest, ListenerThatLeavesDuringNotificationDoesNotSkipTheNext) {
  TcxLookAndFeel Master;
  auto A = std::make_unique<TcxLookAndFeel>();
  TcxLookAndFeel B;
  A->SetMasterLookAndFeel(&Master);
  B.SetMasterLookAndFeel(&Master);
  struct Leaver {
    TcxLookAndFeel* Self;
    void Changed(TcxLookAndFeel*, TcxLookAndFeelValues) { Self->SetMasterLookAndFeel(nullptr); }
  } L{A.get()};
  A->OnChanged = decltype(A->OnChanged)(&L, &Leaver::Changed);
  Master.SetKind(lfFlat);
  EXPECT_EQ(B.GetKind(), lfFlat);
}

TEST_F(LookAndFeelTest, AssignCopiesValuesAndMaster) {
  TcxLookAndFeel Master, Source, Target;
  Source.SetMasterLookAndFeel(&Master);
  Source.SetNativeStyle(true);
  Master.SetKind(lfOffice11);
  Recorder R;
  R.Attach(Target);
  Target.Assign(&Source);
  EXPECT_EQ(Target.GetMasterLookAndFeel(), &Master);
  EXPECT_EQ(Target.GetAssignedValues(), TcxLookAndFeelValues{lfvNativeStyle});
  EXPECT_EQ(Target.GetKind(), lfOffice11);
  EXPECT_TRUE(Target.GetNativeStyle());
  ASSERT_EQ(R.Changes.size(), 1u);
  EXPECT_EQ(R.Changes[0], (TcxLookAndFeelValues{lfvKind, lfvNativeStyle}));
}

TEST_F(LookAndFeelTest, ControllersSetTheRootUntilTheLastGoes) {
  TcxLookAndFeel L;
  {
    TcxLookAndFeelController C1(nullptr);
    auto C2 = std::make_unique<TcxLookAndFeelController>(nullptr);
    EXPECT_EQ(cxLookAndFeelControllerCount(), 2);
    C1.SetKind(lfStandard);
    C2->SetNativeStyle(true);
    EXPECT_EQ(L.GetKind(), lfStandard);
    EXPECT_EQ(C2->GetKind(), lfStandard);
    // A controller cannot listen to anything but the root.
    TcxLookAndFeel Other;
    Other.AddChangeListener(&C1);
    EXPECT_EQ(Other.ChangeListenerCount(), 0);
    C2.reset();
    EXPECT_EQ(L.GetKind(), lfStandard);
  }
  EXPECT_EQ(cxLookAndFeelControllerCount(), 0);
  EXPECT_EQ(L.GetKind(), lfUltraFlat);
  EXPECT_FALSE(L.GetNativeStyle());
}

TEST_F(LookAndFeelTest, PainterForEveryKindAndNativeStyle) {
  struct Case {
    TcxLookAndFeelKind Kind;
    const char* Painter;
  } Kinds[] = {{lfFlat, "TcxFlatLookAndFeelPainter"},
               {lfStandard, "TcxStandardLookAndFeelPainter"},
               {lfUltraFlat, "TcxUltraFlatLookAndFeelPainter"},
               {lfOffice11, "TcxOffice11LookAndFeelPainter"}};
  for (int Themes = 0; Themes < 3; ++Themes) {
    // 0: no theme library; 1: visual styles on; 2: on, but no Tab class.
    std::unique_ptr<ThemeFakeScope> Scope;
    if (Themes > 0) Scope = std::make_unique<ThemeFakeScope>(true);
    if (Themes == 2) Scope->Fake->MissingClasses = {"TAB"};
    for (const auto& C : Kinds)
      for (bool Native : {false, true}) {
        SCOPED_TRACE(std::string(C.Painter) + (Native ? " native" : "") + " themes " + std::to_string(Themes));
        TcxLookAndFeel L;
        L.SetKind(C.Kind);
        L.SetNativeStyle(Native);
        const bool XP = Native && Themes > 0;
        EXPECT_STREQ(L.GetPainter()->ClassName(), XP ? "TcxWinXPLookAndFeelPainter" : C.Painter);
        EXPECT_STREQ(L.GetPainterForThemeType(tokTab)->ClassName(),
                     XP && Themes == 1 ? "TcxWinXPLookAndFeelPainter" : C.Painter);
        EXPECT_STREQ(L.GetPainterForThemeTypes({tokTab, tokButton})->ClassName(),
                     XP && Themes == 1 ? "TcxWinXPLookAndFeelPainter" : C.Painter);
      }
  }
  TcxLookAndFeel L;
  L.SetPainter(TcxStandardLookAndFeelPainter::Instance());
  EXPECT_EQ(L.GetPainter(), TcxStandardLookAndFeelPainter::Instance());
}

TEST_F(LookAndFeelTest, SystemColourChangeRecomputesOffice11ColoursFirst) {
  ClassicColors Classic;
  TcxLookAndFeel L;
  ASSERT_TRUE(cxSystemPaletteChangedListenerExists());
  EXPECT_GE(Office11ColorsRefCount(), 1);
  const INT Index = COLOR_BTNFACE;
  const COLORREF NewFace = RGB(10, 120, 230);
  LookAndFeelChanges W;
  W.Watch(L);
  // The primary notifier of the painters is told before the ordinary ones.
  std::vector<std::string> Order;
  TcxSystemPaletteChangedNotifier Primary(true), Ordinary(false);
  struct Log {
    std::vector<std::string>* Order;
    std::string Name;
    void Tell() { Order->push_back(Name); }
  } P{&Order, "primary"}, O{&Order, "ordinary"};
  Primary.OnPaletteChanged = Event<void()>(&P, &Log::Tell);
  Ordinary.OnPaletteChanged = Event<void()>(&O, &Log::Tell);
  SetSysColors(1, &Index, &NewFace);
  cxSystemPaletteChangedWndProc(cxWM_SYSCOLORCHANGE, 0, 0);
  // Told by its own notifier and again through the root it follows; the colours are new at once.
  ASSERT_GE(W.Changes.size(), 1u);
  for (auto V : W.Changes) EXPECT_EQ(V, TcxLookAndFeelValues{lfvNativeStyle});
  EXPECT_EQ(W.Color1, NewFace);
  const size_t Told = W.Changes.size();
  ASSERT_EQ(Order.size(), 2u);
  EXPECT_EQ(Order[0], "primary");
  // Other messages do nothing.
  cxSystemPaletteChangedWndProc(0x0001, 0, 0);
  EXPECT_EQ(W.Changes.size(), Told);
  ResetSysColors();
  cxSystemPaletteChangedWndProc(cxWM_SYSCOLORCHANGE, 0, 0);
}

TEST_F(LookAndFeelTest, NotifierFreedDuringAColourChangeIsSkipped) {
  auto A = std::make_unique<TcxSystemPaletteChangedNotifier>();
  TcxSystemPaletteChangedNotifier B, C;
  struct Counter {
    int Calls = 0;
    std::unique_ptr<TcxSystemPaletteChangedNotifier>* Kill = nullptr;
    void Tell() {
      ++Calls;
      if (Kill) Kill->reset();
    }
  } CA, CB, CC;
  CC.Kill = &A;
  A->OnPaletteChanged = Event<void()>(&CA, &Counter::Tell);
  B.OnPaletteChanged = Event<void()>(&CB, &Counter::Tell);
  C.OnPaletteChanged = Event<void()>(&CC, &Counter::Tell);
  cxSystemPaletteChangedWndProc(cxWM_SYSCOLORCHANGE, 0, 0);  // C first: it frees A
  EXPECT_EQ(CC.Calls, 1);
  EXPECT_EQ(CB.Calls, 1);
  EXPECT_EQ(CA.Calls, 0);
}

TEST_F(LookAndFeelTest, PublishedPropertiesStoreOnlyAssignedValues) {
  TcxLookAndFeel L;
  EXPECT_TRUE(IsPublishedProp(&L, "Kind"));
  EXPECT_TRUE(IsPublishedProp(&L, "NativeStyle"));
  SetEnumProp(&L, "Kind", "lfOffice11");
  EXPECT_EQ(L.GetKind(), lfOffice11);
  EXPECT_EQ(L.GetAssignedValues(), TcxLookAndFeelValues{lfvKind});
  EXPECT_EQ(GetClass("TcxLookAndFeelController"), TcxLookAndFeelController::StaticClass());
}

}  // namespace
