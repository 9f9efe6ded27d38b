// Styles, styles objects, style sheets and the repository.

#include <gtest/gtest.h>

#include "ui/foundation/cxStyles.h"

namespace {

// A styles object that logs the slots reported changed and gives fixed defaults.
class TLoggedStyles : public TcxStyles {
  BX_CLASS(TLoggedStyles, TcxStyles)
public:
  using TOwnerType = TPersistent;
  explicit TLoggedStyles(TPersistent* AOwner) : TcxStyles(AOwner) {}
  std::vector<int> Changed;
  TFont DefaultFont;
  void StyleSlotChanged(int AIndex) override { Changed.push_back(AIndex); }
  void GetDefaultStyleValues(int AIndex, TObject* AData, TcxViewParams& AParams) override {
    TcxStyles::GetDefaultStyleValues(AIndex, AData, AParams);
    AParams.Color = clWindow;
    AParams.TextColor = clWindowText;
    AParams.Font = &DefaultFont;
  }
};

class TLoggedSheet : public TcxCustomStyleSheet {
  BX_CLASS(TLoggedSheet, TcxCustomStyleSheet)
public:
  using TOwnerType = TComponent;
  explicit TLoggedSheet(TComponent* AOwner) : TcxCustomStyleSheet(AOwner) {}
  TClass GetStylesClass() const override { return TLoggedStyles::StaticClass(); }
  TLoggedStyles* LoggedStyles() { return static_cast<TLoggedStyles*>(Styles()); }
};

// A component that can say it is being written.
class TOwnerComponent : public TComponent {
  BX_CLASS(TOwnerComponent, TComponent)
public:
  explicit TOwnerComponent(TComponent* AOwner) : TComponent(AOwner) {}
  void SetWriting(bool Value) {
    if (Value) IncludeState(csWriting);
    else ExcludeState(csWriting);
  }
};

class StylesTest : public ::testing::Test {
protected:
  TOwnerComponent Root{nullptr};
  TcxStyleRepository* Repository = new TcxStyleRepository(&Root);
  TcxStyle* NewStyle() { return static_cast<TcxStyle*>(Repository->NewStyle(TcxStyle::StaticClass())); }
  TLoggedSheet* NewSheet() {
    return static_cast<TLoggedSheet*>(Repository->NewStyleSheet(TLoggedSheet::StaticClass()));
  }
};

TEST_F(StylesTest, AssignedValuesFollowTheValues) {
  TcxStyle* S = NewStyle();
  EXPECT_EQ(S->Repository(), Repository);
  EXPECT_EQ(S->Color(), clDefault);
  S->SetColor(clRed);
  S->SetTextColor(clBlue);
  EXPECT_EQ(S->AssignedValues(), (TcxStyleValues{svColor, svTextColor}));
  S->SetColor(clDefault);  // back to the default: no longer assigned (and not stored)
  EXPECT_EQ(S->AssignedValues(), TcxStyleValues{svTextColor});
  S->Font()->SetSize(14);
  EXPECT_TRUE(S->AssignedValues().Contains(svFont));
  S->Bitmap()->SetSize(4, 4);
  EXPECT_TRUE(S->AssignedValues().Contains(svBitmap));
  TBitmap Empty;
  S->SetBitmap(&Empty);  // an empty bitmap clears the flag
  EXPECT_FALSE(S->AssignedValues().Contains(svBitmap));

  TcxStyle* Copy = NewStyle();
  Copy->SetColor(clGreen);
  Copy->Assign(S);  // the flags end as in the source
  EXPECT_EQ(Copy->AssignedValues(), S->AssignedValues());
  EXPECT_EQ(Copy->Color(), clDefault);
  EXPECT_EQ(Copy->Font()->Size(), 14);
  Copy->ResetValues();
  EXPECT_EQ(Copy->AssignedValues(), TcxStyleValues{});
  EXPECT_EQ(Copy->TextColor(), clDefault);
}

TEST_F(StylesTest, AStyleInTwoSlotsReportsBothAndLeavesNoSlotDangling) {
  TLoggedStyles Styles(nullptr);
  TcxStyle* A = NewStyle();
  TcxStyle* B = NewStyle();
  Styles.SetSlotStyle(3, A);
  Styles.SetSlotStyle(1, A);
  EXPECT_EQ(Styles.Changed, (std::vector<int>{3, 1}));
  EXPECT_EQ(Styles.Slots(0).SlotIndex, 1);  // kept sorted
  Styles.Changed.clear();
  A->SetColor(clRed);
  EXPECT_EQ(Styles.Changed, (std::vector<int>{1, 3}));

  // One slot moves to another style: the first still listens for the other slot.
  Styles.SetSlotStyle(1, B);
  EXPECT_EQ(A->ListenerCount(), 1);
  Styles.Changed.clear();
  delete A;  // empties slot 3 (the sanitizer catches a slot left pointing at it)
  EXPECT_EQ(Styles.Changed, (std::vector<int>{3}));
  EXPECT_EQ(Styles.GetSlotStyle(3), nullptr);
  EXPECT_EQ(Styles.GetSlotStyle(1), B);
  Styles.SetSlotStyle(1, nullptr);
  EXPECT_EQ(B->ListenerCount(), 0);
  EXPECT_EQ(Styles.SlotCount(), 0);
}

TEST_F(StylesTest, SheetsLendTheirSlotsExceptWhileTheOwnerIsWritten) {
  TLoggedSheet* Sheet = NewSheet();
  TcxStyle* S = NewStyle();
  Sheet->Styles()->SetSlotStyle(2, S);
  TLoggedStyles Styles(&Root);
  Styles.SetStyleSheet(Sheet);
  EXPECT_EQ(Styles.Changed, (std::vector<int>{2}));
  EXPECT_EQ(Styles.GetSlotStyle(2), S);
  Root.SetWriting(true);
  EXPECT_EQ(Styles.GetSlotStyle(2), nullptr);
  Root.SetWriting(false);
  // A change in the sheet reaches its users.
  Styles.Changed.clear();
  S->SetColor(clRed);
  EXPECT_EQ(Styles.Changed, (std::vector<int>{2}));
  // A sheet of another styles class is ignored.
  auto* Other = static_cast<TcxCustomStyleSheet*>(Repository->NewStyleSheet(TcxCustomStyleSheet::StaticClass()));
  Styles.SetStyleSheet(Other);
  EXPECT_EQ(Styles.StyleSheet(), Sheet);
  delete Sheet;  // its users let go of it
  EXPECT_EQ(Styles.StyleSheet(), nullptr);
}

TEST_F(StylesTest, SheetChainsNeverLeadBackToTheirOwner) {
  TLoggedSheet* A = NewSheet();
  TLoggedSheet* B = NewSheet();
  TLoggedSheet* C = NewSheet();
  TcxStyle* S = NewStyle();
  C->Styles()->SetSlotStyle(5, S);
  B->Styles()->SetStyleSheet(C);
  A->Styles()->SetStyleSheet(B);
  EXPECT_EQ(A->Styles()->GetSlotStyle(5), S);  // through two sheets
  C->Styles()->SetStyleSheet(A);  // would close the ring: refused
  EXPECT_EQ(C->Styles()->StyleSheet(), nullptr);
  A->Styles()->SetStyleSheet(A);  // its own sheet: refused
  EXPECT_EQ(A->Styles()->StyleSheet(), B);
  A->SetName("Blue");
  A->SetCaption("blue");  // the name, ignoring case: not kept
  EXPECT_EQ(A->Caption(), "Blue");
  EXPECT_FALSE(A->IsCaptionStored());
}

TEST_F(StylesTest, ResolvingTakesTheGivenStyleThenTheSlotThenTheDefaults) {
  TLoggedStyles Styles(nullptr);
  TcxStyle* Slot = NewStyle();
  Slot->SetColor(clRed);
  Slot->SetTextColor(clYellow);
  Slot->Bitmap()->SetSize(2, 2);
  Styles.SetSlotStyle(0, Slot);
  TcxStyle* Given = NewStyle();
  Given->SetTextColor(clBlue);
  TcxViewParams P;
  Styles.ResolveViewParams(0, nullptr, Given, P);
  EXPECT_EQ(P.TextColor, clBlue);
  EXPECT_EQ(P.Color, clRed);
  EXPECT_EQ(P.Font, &Styles.DefaultFont);
  EXPECT_EQ(P.Bitmap, nullptr);  // bitmaps take no part
  Styles.SetUseBitmaps(true);
  Styles.ResolveViewParams(0, nullptr, Given, P);
  EXPECT_EQ(P.Bitmap, Slot->Bitmap());
  Styles.ResolveViewParams(7, nullptr, nullptr, P);
  EXPECT_EQ(P.Color, clWindow);
  EXPECT_EQ(P.TextColor, clWindowText);
  EXPECT_EQ(Styles.MaxDefaultIndex(), 7);

  // A font change of the defaults reaches the slots that use them.
  Styles.Changed.clear();
  Styles.NotifyFontChanged(nullptr, &Styles.DefaultFont);
  EXPECT_EQ(Styles.Changed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(StylesTest, TheRepositoryFreesItsStylesAndSheets) {
  // The form owns what the designer makes; those are the repository's streamed children.
  TcxStyle* Own = NewStyle();
  auto* S = static_cast<TcxStyle*>(Repository->NewStyleOwned(TcxStyle::StaticClass(), &Root));
  TLoggedStyles Styles(nullptr);
  Styles.SetSlotStyle(0, S);
  auto* Sheet = static_cast<TLoggedSheet*>(Repository->NewStyleSheetOwned(TLoggedSheet::StaticClass(), &Root));
  Styles.SetStyleSheet(Sheet);
  std::vector<TComponent*> Children;
  Repository->GetChildren([&](TComponent* C) { Children.push_back(C); }, &Root);
  EXPECT_EQ(Children, (std::vector<TComponent*>{S, Sheet}));
  EXPECT_EQ(Repository->Count(), 2);
  EXPECT_EQ(Repository->Items(0), Own);
  delete Repository;
  EXPECT_EQ(Styles.SlotCount(), 0);
  EXPECT_EQ(Styles.StyleSheet(), nullptr);
}

}  // namespace
