// The customizing object of the tree list: showing it, the column notices it hears while shown,
// and header drags onto its window and out of the control while it is shown (with a window
// that is a screen rectangle standing in for the real one).

#include <gtest/gtest.h>

#include "TreeListTestUtil.h"
#include "ui/foundation/cxControls.h"

namespace tltest {
namespace {

// A customizing object whose window is a rectangle of the screen.
class TFakeCustomizing : public TcxTreeListCustomizing {
  BX_CLASS(TFakeCustomizing, TcxTreeListCustomizing)
public:
  using TOwnerType = TPersistent;
  explicit TFakeCustomizing(TPersistent* AOwner) : TcxTreeListCustomizing(AOwner) {}
  static inline TRect Bounds{600, 300, 780, 480};
  std::vector<std::string> Log;
  bool Shown = false;
  std::string Joined() const {
    std::string S;
    for (const std::string& L : Log) S += (S.empty() ? "" : ",") + L;
    return S;
  }

protected:
  void ShowForm() override {
    Shown = true;
    Log.push_back("show");
  }
  void DestroyForm() override {
    Shown = false;
    Log.push_back("destroy");
    TcxTreeListCustomizing::DestroyForm();
  }
  bool IsFormShown() override { return Shown; }
  TRect GetFormBounds() override { return Bounds; }
  void ActivatePage(bool ABands) override { Log.push_back(ABands ? "bands page" : "columns page"); }
  void RefillLists() override { Log.push_back("refill"); }
};

class TCustomizedTreeList : public TcxTreeList {
  BX_CLASS(TCustomizedTreeList, TcxTreeList)
public:
  using TOwnerType = TComponent;
  explicit TCustomizedTreeList(TComponent* AOwner) : TcxTreeList(AOwner) { RecreateSubClasses(); }
  TClass GetCustomizingClass() override { return TFakeCustomizing::StaticClass(); }
  TFakeCustomizing* Fake() const { return static_cast<TFakeCustomizing*>(Customizing()); }
};

class TreeListCustomizingTest : public TreeListTest {
protected:
  // Two bands "B0", "B1" of two columns each ("c0".."c3"), bands shown.
  TCustomizedTreeList* MakeCustomized() {
    if (!Form) {
      Form = MakeForm(0, 0, 520, 360);
      Form->Show();
    }
    auto* T = new TCustomizedTreeList(Form);
    T->SetParent(Form);
    T->SetBounds(10, 10, 480, 160);
    T->OptionsView()->SetBands(true);
    T->BeginUpdate();
    for (int I = 0; I < 2; ++I) T->Bands()->Add()->Caption()->SetText("B" + std::to_string(I));
    for (int I = 0; I < 4; ++I) {
      TcxTreeListColumn* C = T->CreateColumn(T->Bands()->Items(I / 2));
      C->SetPropertiesClass(TcxTextEditProperties::StaticClass());
      C->Caption()->SetText("c" + std::to_string(I));
      C->SetWidth(100);
    }
    T->EndUpdate();
    Add(T, "one");
    Pump();
    return T;
  }
  static TPoint Middle(const TRect& R) { return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }
  // Presses on a client point and moves in steps to a screen point; the drag object (still running).
  TcxTreeListDragAndDropObject* DragToScreen(TcxTreeList* T, TPoint AFrom, TPoint AScreenTo) {
    const TPoint S = At(T, AFrom.x, AFrom.y);
    InjectMouseMove(S.x, S.y);
    InjectMouseButton(0, true);
    Pump();
    for (int Step = 1; Step <= 4; ++Step) {
      InjectMouseMove(S.x + (AScreenTo.x - S.x) * Step / 4, S.y + (AScreenTo.y - S.y) * Step / 4);
      Pump();
    }
    return T->DragAndDropState() == ddsInProcess ? dynamic_cast<TcxTreeListDragAndDropObject*>(T->DragAndDropObject())
                                                 : nullptr;
  }
  void Release() {
    InjectMouseButton(0, false);
    Pump();
  }
};

TEST_F(TreeListCustomizingTest, TheCustomizingShowsItsWindowAndStoresItsRowCount) {
  TcxTreeList* T = MakeTree(2);
  ASSERT_NE(T->Customizing(), nullptr);
  T->Customizing()->SetVisible(true);
  EXPECT_TRUE(T->Customizing()->Visible());
  ASSERT_NE(T->Customizing()->Form(), nullptr);
  EXPECT_FALSE(T->Customizing()->IsPointOverForm(TPoint{0, 0}));
  // Row counts below two are stored as two; assigning copies the count.
  for (auto [Given, Stored] : {std::pair{0, 2}, {1, 2}, {2, 2}, {7, 7}}) {
    T->Customizing()->SetRowCount(Given);
    EXPECT_EQ(T->Customizing()->RowCount(), Stored) << Given;
  }
  TcxTreeList* Other = MakeTree(1);
  Other->Customizing()->Assign(T->Customizing());
  EXPECT_EQ(Other->Customizing()->RowCount(), 7);
  EXPECT_EQ(Other->Customizing()->LastPosition.x, -1000);
}

TEST_F(TreeListCustomizingTest, ShowingNeedsSomethingToList) {
  struct Case {
    int Columns, Bands;
    bool BandsShown, Simple, Headers, Shows;
  } Cases[] = {
      {2, 1, false, false, true, true},   // columns under headers
      {2, 1, false, false, false, false}, // no headers, no bands shown: nothing to list
      {0, 1, true, false, false, true},   // bands listed on their own
      {0, 0, true, false, true, false},   // no band to list
      {0, 1, true, true, true, false},    // a simple box lists columns only, and there are none
      {0, 1, false, false, true, false},
  };
  for (const Case& C : Cases) {
    auto* T = new TCustomizedTreeList(Form ? Form : (Form = MakeForm(0, 0, 520, 360)));
    T->SetParent(Form);
    for (int I = T->Bands()->Count(); I < C.Bands; ++I) T->Bands()->Add();
    for (int I = 0; I < C.Columns; ++I) T->CreateColumn();
    T->OptionsView()->SetBands(C.BandsShown);
    T->OptionsView()->SetSimpleCustomizeBox(C.Simple);
    T->OptionsView()->SetHeaders(C.Headers);
    T->Customizing()->SetVisible(true);
    EXPECT_EQ(T->Customizing()->Visible(), C.Shows) << C.Columns << C.Bands << C.Simple << C.Headers;
    EXPECT_EQ(T->Fake()->Joined(), C.Shows ? "show" : "");
    delete T;
  }
}

TEST_F(TreeListCustomizingTest, ColumnNoticesReachTheShownCustomizingOnceAfterAnUpdate) {
  TCustomizedTreeList* T = MakeCustomized();
  TFakeCustomizing* F = T->Fake();
  T->CreateColumn();  // hidden: nobody listens yet
  EXPECT_EQ(F->Joined(), "");
  T->Customizing()->SetVisible(true);
  F->Log.clear();
  T->CreateColumn();
  EXPECT_EQ(F->Joined(), "refill");
  // Inside an update the notices wait for the layout at its end, and count once.
  F->Log.clear();
  T->BeginUpdate();
  T->CreateColumn();
  delete T->GetColumn(T->GetColumnCount() - 1);
  T->GetColumn(0)->SetVisible(false);
  EXPECT_EQ(F->Joined(), "");
  EXPECT_TRUE(T->IsCustomizingNoticePending());
  T->EndUpdate();
  EXPECT_EQ(F->Joined(), "refill");
  EXPECT_FALSE(T->IsCustomizingNoticePending());
  // Hidden again it leaves the listeners.
  T->Customizing()->SetVisible(false);
  F->Log.clear();
  T->CreateColumn();
  EXPECT_EQ(F->Joined(), "");
  // Shown again by a header drag's page request.
  T->Customizing()->ShowColumnsPage();
  EXPECT_EQ(F->Joined(), "show,columns page");
}

TEST_F(TreeListCustomizingTest, HeadersDroppedOntoTheShownWindowLeaveTheView) {
  struct Case {
    const char* Name;
    bool Band;              // drag the header of band B0, else of column c0
    bool OntoWindow;        // else released outside the control and the window
    bool ColumnCustomizing; // the column's own customizing option
    bool Simple;            // SimpleCustomizeBox
    TCursor Cursor;         // while over the release point
    bool Hidden;
  } Cases[] = {
      {"column onto the window", false, true, true, false, crArrow, true},
      {"column released outside", false, false, true, false, crcxRemove, true},
      {"fixed column onto the window", false, true, false, false, crcxNoDrop, false},
      {"fixed column released outside", false, false, false, false, crArrow, false},
      {"band onto the window", true, true, true, false, crArrow, true},
      {"band released outside", true, false, true, false, crcxRemove, true},
      {"band in a simple box", true, true, true, true, crArrow, false},
  };
  for (const Case& C : Cases) {
    TCustomizedTreeList* T = MakeCustomized();
    T->GetColumn(0)->Options()->SetCustomizing(C.ColumnCustomizing);
    T->OptionsView()->SetSimpleCustomizeBox(C.Simple);
    T->Customizing()->SetVisible(true);
    Pump();
    ASSERT_TRUE(T->Customizing()->Visible()) << C.Name;
    TFakeCustomizing* F = T->Fake();
    F->Log.clear();
    const TRect From = C.Band ? T->Bands()->Items(0)->ViewInfo()->Header->DisplayRect
                              : T->GetColumn(0)->ViewInfo()->Header->DisplayRect;
    const TPoint To = C.OntoWindow ? Middle(TFakeCustomizing::Bounds) : TPoint{560, 540};
    TcxTreeListDragAndDropObject* D = DragToScreen(T, Middle(From), To);
    ASSERT_NE(D, nullptr) << C.Name;
    ASSERT_NE(D->DropInfo(), nullptr) << C.Name;
    EXPECT_EQ(D->DropInfo()->Accepted, C.OntoWindow) << C.Name;
    EXPECT_EQ(D->CursorForAcceptance(D->DropInfo()->Accepted), C.Cursor) << C.Name;
    Release();
    const bool Shown = C.Band ? T->Bands()->Items(0)->Visible() : T->GetColumn(0)->Visible();
    EXPECT_EQ(Shown, !C.Hidden) << C.Name;
    // The window shows the page of the dragged kind and refills its lists after the drop.
    EXPECT_EQ(F->Joined(), std::string(C.Band ? "bands page" : "columns page") + ",refill")
        << C.Name;
    delete T;
  }
}

TEST_F(TreeListCustomizingTest, TheLastShownColumnStaysWhenDroppedOntoTheWindow) {
  TCustomizedTreeList* T = MakeCustomized();
  T->BeginUpdate();
  for (int I = 1; I < 4; ++I) T->GetColumn(I)->SetVisible(false);
  T->EndUpdate();
  T->Customizing()->SetVisible(true);
  Pump();
  DragToScreen(T, Middle(T->GetColumn(0)->ViewInfo()->Header->DisplayRect), Middle(TFakeCustomizing::Bounds));
  Release();
  EXPECT_TRUE(T->GetColumn(0)->Visible());
  EXPECT_EQ(T->VisibleColumnCount(), 1);
}

}  // namespace
}  // namespace tltest
