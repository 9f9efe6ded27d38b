// The page control and its pages: the change protocol (OnPageChanging, then one OnChange), a
// refused change, hidden, closed, removed and moved pages, OnShow and OnHide, and the main
// window's two nested page controls used as a person would use them.

#include "PageControlTestUtil.h"
#include "platform/vcl/StdCtrls.h"

using namespace pctest;

namespace {

class PagesTest : public PageControlTest {
protected:
  void SetUp() override {
    PageControlTest::SetUp();
    Form = MakeForm(30, 30, 520, 340);
    PC = MakePageControl(Form, {"First", "Second", "Third", "Fourth"});
    for (int I = 0; I < PC->PageCount(); ++I) {
      auto* Edit = new TEdit(Form);
      Edit->SetParent(PC->Pages(I));
      Edit->SetBounds(10, 10, 120, 22);
      Edits.push_back(Edit);
    }
    PC->OnChange = TNotifyEvent(this, &PagesTest::Changed);
    PC->OnPageChanging = TcxPageChangingEvent(this, &PagesTest::Changing);
    Form->Show();
    Pump();
  }
  void Changed(TObject*) { Log.push_back("change:" + (PC->ActivePage() ? PC->ActivePage()->Caption() : "-")); }
  void Changing(TObject*, TcxTabSheet* NewPage, bool& Allow) {
    Log.push_back("changing:" + (NewPage ? NewPage->Caption() : "-"));
    Allow = !Refuse;
  }
  std::vector<std::string> Take() {
    std::vector<std::string> R;
    R.swap(Log);
    return R;
  }

  TForm* Form = nullptr;
  TcxPageControl* PC = nullptr;
  std::vector<TEdit*> Edits;
  std::vector<std::string> Log;
  bool Refuse = false;
};

}  // namespace

TEST_F(PagesTest, EverySwitchAsksOnceAndTellsOnce) {
  struct TCase {
    const char* Name;
    std::function<void()> Action;
    const char* Page;
  };
  const TCase Cases[] = {
      {"click", [&] { ClickTab(PC, 1); }, "Second"},
      {"Ctrl+Tab in the page's edit",
       [&] {
         Edits[1]->SetFocus();
         Key(VK_TAB, {VK_CONTROL});
       },
       "Third"},
      {"code", [&] { PC->SetActivePage(PC->Pages(0)); }, "First"},
      {"tab index", [&] { PC->SetTabIndex(3); }, "Fourth"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Take();
    C.Action();
    EXPECT_EQ(Take(), (std::vector<std::string>{std::string("changing:") + C.Page, std::string("change:") + C.Page}));
    EXPECT_EQ(PC->ActivePage()->Caption(), C.Page);
    for (int I = 0; I < PC->PageCount(); ++I) EXPECT_EQ(Edits[size_t(I)]->Showing(), PC->Pages(I) == PC->ActivePage());
  }
}

TEST_F(PagesTest, ARefusedChangeKeepsPageTabAndFocus) {
  Edits[0]->SetFocus();
  Pump();
  Refuse = true;
  ClickTab(PC, 2);
  Key(VK_TAB, {VK_CONTROL});
  EXPECT_EQ(PC->ActivePage(), PC->Pages(0));
  EXPECT_EQ(PC->TabIndex(), 0);
  EXPECT_TRUE(Edits[0]->Focused());
  EXPECT_EQ(Take(), (std::vector<std::string>{"changing:Third", "changing:Second"}));
}

TEST_F(PagesTest, HidingTheActiveTabActivatesTheNextVisibleTab) {
  PC->Pages(0)->SetTabVisible(false);
  EXPECT_EQ(PC->ActivePage(), PC->Pages(1));
  PC->SetActivePage(PC->Pages(3));
  PC->Pages(3)->SetTabVisible(false);
  EXPECT_EQ(PC->ActivePage(), PC->Pages(2)) << "the last one: the previous tab";
  PC->Pages(1)->SetTabVisible(false);
  PC->Pages(2)->SetTabVisible(false);
  EXPECT_EQ(PC->ActivePage(), nullptr);
  EXPECT_EQ(PC->TabIndex(), -1);
  PC->SetTabIndex(0);
  EXPECT_EQ(PC->TabIndex(), -1) << "a hidden tab of a page control cannot be selected";
}

TEST_F(PagesTest, TheCloseButtonFreesTheActivePage) {
  PC->SetOptions(PC->Options() + pcoCloseButton);
  PC->Pages(2)->SetEnabled(false);
  PC->SetActivePage(PC->Pages(1));
  TcxTabSheet* Fourth = PC->Pages(3);
  auto* Painter = static_cast<TcxPCStandardPainter*>(PC->Painter());
  TRect Close{};
  for (const auto& P : Painter->ButtonPositions())
    if (P.Button == nbClose) Close = P.Bounds;
  ASSERT_FALSE(RectIsEmpty(Close));
  ClickAt(PC->ClientToScreen(TPoint{(Close.left + Close.right) / 2, (Close.top + Close.bottom) / 2}));
  EXPECT_EQ(PC->PageCount(), 3);
  EXPECT_EQ(PC->ActivePage(), Fourth) << "the next tab-visible, enabled page";
  EXPECT_EQ(PC->Tabs()->Count(), 3);
}

TEST_F(PagesTest, RemovingPages) {
  TcxTabSheet* Second = PC->Pages(1);
  delete PC->Pages(3);
  EXPECT_EQ(PC->ActivePage(), PC->Pages(0)) << "removing another page keeps the active one";
  PC->SetActivePage(Second);
  Take();
  delete Second;
  EXPECT_EQ(PC->ActivePage()->Caption(), "Third");
  EXPECT_EQ(PC->TabIndex(), 1);
  delete PC->Pages(0);
  delete PC->Pages(0);
  EXPECT_EQ(PC->PageCount(), 0);
  EXPECT_EQ(PC->ActivePage(), nullptr);
  EXPECT_EQ(PC->TabIndex(), -1);
}

TEST_F(PagesTest, PageIndexMovesAPageWithoutAnEvent) {
  TcxTabSheet* First = PC->Pages(0);
  Take();
  First->SetPageIndex(2);
  EXPECT_EQ(PC->Pages(2), First);
  EXPECT_EQ(PC->ActivePage(), First);
  EXPECT_EQ(PC->TabIndex(), 2);
  EXPECT_EQ(PC->Tabs()->Get(2), "First");
  EXPECT_EQ(Take(), std::vector<std::string>{});
  for (int Bad : {4, -1}) {
    try {
      First->SetPageIndex(Bad);
      ADD_FAILURE();
    } catch (const EListError& E) {
      EXPECT_EQ(E.Message(), std::to_string(Bad) + " is an invalid PageIndex value.  PageIndex must be between 0 and 3");
    }
  }
  EXPECT_EQ(First->PageIndex(), 2);
}

TEST_F(PagesTest, APageOfAnotherControlIsNotActivated) {
  TcxPageControl* Other = MakePageControl(Form, {"Elsewhere"});
  PC->SetActivePage(Other->Pages(0));
  EXPECT_EQ(PC->ActivePage(), PC->Pages(0));
  EXPECT_EQ(Take(), std::vector<std::string>{});
}

TEST_F(PagesTest, PagesTellWhenTheyShowAndHide) {
  struct TShowLog {
    std::vector<std::string>* Log;
    bool Raise = false;
    void Show(TObject* S) {
      Log->push_back("show:" + static_cast<TcxTabSheet*>(S)->Caption());
      if (Raise) throw Exception("show failed");
    }
    void Hide(TObject* S) { Log->push_back("hide:" + static_cast<TcxTabSheet*>(S)->Caption()); }
    void Error(TObject*, const Exception& E) { Log->push_back("error:" + E.Message()); }
  } Shows{&Log};
  for (int I = 0; I < PC->PageCount(); ++I) {
    PC->Pages(I)->OnShow = TNotifyEvent(&Shows, &TShowLog::Show);
    PC->Pages(I)->OnHide = TNotifyEvent(&Shows, &TShowLog::Hide);
  }
  PC->OnChange = nullptr;
  PC->OnPageChanging = nullptr;
  ClickTab(PC, 2);
  EXPECT_EQ(Take(), (std::vector<std::string>{"hide:First", "show:Third"}));
  Application().OnException = TExceptionEvent(&Shows, &TShowLog::Error);
  Shows.Raise = true;
  ClickTab(PC, 1);
  Application().OnException = nullptr;
  EXPECT_EQ(Take(), (std::vector<std::string>{"hide:Third", "show:Second", "error:show failed"}));
  EXPECT_EQ(PC->ActivePage(), PC->Pages(1));
  // Hiding the form hides the page.
  Shows.Raise = false;
  Form->Hide();
  Pump();
  EXPECT_EQ(Take(), (std::vector<std::string>{"hide:Second"}));
}

// ---- The main window's page controls --------------------------------------------------------------------

namespace {

// cxPageControl1 with the pages Project, Build and Brelvox_Tags.XML; on Project, pcKMLItem with
// its tabs at the bottom. Every page holds an edit.
class MainWindowPagesTest : public PageControlTest {
protected:
  void SetUp() override {
    PageControlTest::SetUp();
    Form = MakeForm(10, 10, 640, 460);
    Outer = new TcxPageControl(Form);
    Outer->SetParent(Form);
    Outer->SetAlign(alClient);
    Outer->SetTabHeight(25);
    Outer->LookAndFeel()->SetNativeStyle(true);
    Outer->SetStyle(9);
    for (const char* Caption : {"Project", "Build", "Brelvox_Tags.XML"}) AddPage(Outer, Caption);
    Inner = new TcxPageControl(Form);
    Inner->SetParent(Outer->Pages(0));
    Inner->SetBounds(10, 40, 400, 300);
    Inner->SetTabPosition(tpBottom);
    Inner->SetStyle(9);
    for (const char* Caption : {"Properties", "Vertices", "XML", "Shape"}) AddPage(Inner, Caption);
    Outer->OnChange = TNotifyEvent(this, &MainWindowPagesTest::OuterChange);
    Inner->OnChange = TNotifyEvent(this, &MainWindowPagesTest::InnerChange);
    Form->Show();
    Pump();
  }
  TEdit* AddPage(TcxPageControl* APC, const char* ACaption) {
    auto* Page = new TcxTabSheet(Form);
    Page->SetCaption(ACaption);
    Page->SetPageControl(APC);
    auto* Edit = new TEdit(Form);
    Edit->SetParent(Page);
    Edit->SetBounds(8, 8, 100, 22);
    Editors[ACaption] = Edit;
    return Edit;
  }
  // As the main window's handlers do: read the page that became active.
  void OuterChange(TObject*) { Log.push_back("outer:" + Outer->ActivePage()->Caption()); }
  void InnerChange(TObject*) { Log.push_back("inner:" + Inner->ActivePage()->Caption()); }
  std::vector<std::string> Take() {
    std::vector<std::string> R;
    R.swap(Log);
    return R;
  }
  // The edits that are on the screen now.
  std::vector<std::string> ShownEditors() {
    std::vector<std::string> R;
    for (const auto& [Caption, Edit] : Editors)
      if (Edit->Showing()) R.push_back(Caption);
    return R;
  }

  TForm* Form = nullptr;
  TcxPageControl* Outer = nullptr;
  TcxPageControl* Inner = nullptr;
  std::map<std::string, TEdit*> Editors;
  std::vector<std::string> Log;
};

}  // namespace

TEST_F(MainWindowPagesTest, ClicksAndKeysSwitchOnePageControlAtATime) {
  EXPECT_EQ(Outer->ActivePage()->Caption(), "Project");
  EXPECT_EQ(Inner->ActivePage()->Caption(), "Properties");
  EXPECT_EQ(ShownEditors(), (std::vector<std::string>{"Project", "Properties"}));
  ClickTab(Inner, 2);
  EXPECT_EQ(Take(), std::vector<std::string>{"inner:XML"});
  EXPECT_EQ(ShownEditors(), (std::vector<std::string>{"Project", "XML"}));
  // The arrow keys on the focused inner control.
  Inner->SetFocus();
  Key(VK_RIGHT);
  EXPECT_EQ(Take(), std::vector<std::string>{"inner:Shape"});
  Key(VK_LEFT);
  Key(VK_LEFT);
  EXPECT_EQ(Take(), (std::vector<std::string>{"inner:XML", "inner:Vertices"}));
  // Build and back on the outer control keeps the inner page.
  ClickTab(Outer, 1);
  EXPECT_EQ(ShownEditors(), std::vector<std::string>{"Build"});
  ClickTab(Outer, 0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"outer:Build", "outer:Project"}));
  EXPECT_EQ(Inner->ActivePage()->Caption(), "Vertices");
  EXPECT_EQ(ShownEditors(), (std::vector<std::string>{"Project", "Vertices"}));
  Outer->SetFocus();
  Key(VK_RIGHT);
  EXPECT_EQ(Take(), std::vector<std::string>{"outer:Build"});
}

TEST_F(MainWindowPagesTest, ANarrowWindowScrollsTheTabRowWithoutChangingThePage) {
  Form->SetBounds(10, 10, 170, 400);
  Pump();
  ASSERT_TRUE(Outer->NavigatorButtons().Contains(nbBottomRight));
  ClickTab(Outer, 0);
  auto* Painter = static_cast<TcxPCStandardPainter*>(Outer->Painter());
  TRect Arrow{};
  for (const auto& P : Painter->ButtonPositions())
    if (P.Button == nbBottomRight) Arrow = P.Bounds;
  ClickAt(Outer->ClientToScreen(TPoint{(Arrow.left + Arrow.right) / 2, (Arrow.top + Arrow.bottom) / 2}));
  EXPECT_EQ(Outer->FirstVisibleTab(), 1);
  // The wheel over the row, with an edit of the page focused.
  Editors["Project"]->SetFocus();
  const TPoint Row = TabCentre(Outer, 1);
  InjectMouseMove(Row.x, Row.y);
  InjectMouseWheel(120);
  Pump();
  EXPECT_EQ(Outer->FirstVisibleTab(), 0);
  EXPECT_EQ(Outer->ActivePage()->Caption(), "Project");
  EXPECT_EQ(Take(), std::vector<std::string>{});
}
