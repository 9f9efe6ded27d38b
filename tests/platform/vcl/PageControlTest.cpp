// The page control and its tab sheets: switching by mouse and keys, refusing a change, hidden
// tabs, the display area, streaming.

#include "VclTestUtil.h"
#include "platform/controls/NativeControls.h"
#include "platform/controls/SettingsScope.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/UxTheme.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class PageControlTest : public VclTest {
protected:
  void SetUp() override {
    VclTest::SetUp();
    InitNativeControls();
    // The visual-styles setting lives in a settings store of the test's own.
    FConfig = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/vcl/pages-config");
    Form = MakeForm(50, 50, 420, 300);
    PC = new TPageControl(Form);
    PC->SetParent(Form);
    PC->SetBounds(10, 10, 380, 220);
    for (const char* caption : {"First", "Second", "Third", "Fourth"}) {
      auto* s = new TTabSheet(Form);
      s->SetPageControl(PC);
      s->SetCaption(caption);
      auto* e = new TEdit(Form);
      e->SetParent(s);
      e->SetBounds(10, 10, 100, 21);
      Sheets.push_back(s);
      Edits.push_back(e);
    }
    PC->OnChange = TNotifyEvent(this, &PageControlTest::Changed);
    PC->OnChanging = TTabChangingEvent(this, &PageControlTest::Changing);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    FForms.clear();
    FConfig.reset();
    VclTest::TearDown();
  }
  void Changed(TObject*) { Log.push_back("change:" + PC->ActivePage()->Caption()); }
  void Changing(TObject*, bool& Allow) {
    Log.push_back("changing:" + PC->ActivePage()->Caption());
    Allow = !Refuse;
  }
  void ClickTab(int Tab) {
    const TRect r = PC->TabRect(Tab);
    const TPoint p = At(PC, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    InjectClick(p.x, p.y);
    Pump();
  }
  void CtrlTab(bool Shift = false) {
    InjectKey(VK_CONTROL, true);
    if (Shift) InjectKey(VK_SHIFT, true);
    InjectKeyPress(VK_TAB);
    if (Shift) InjectKey(VK_SHIFT, false);
    InjectKey(VK_CONTROL, false);
    Pump();
  }

  TForm* Form = nullptr;
  TPageControl* PC = nullptr;
  std::vector<TTabSheet*> Sheets;
  std::vector<TEdit*> Edits;
  std::vector<String> Log;
  bool Refuse = false;
  std::unique_ptr<TFreshSettingsScope> FConfig;
};

TEST_F(PageControlTest, TheFirstPageIsActiveAndFillsTheDisplayArea) {
  EXPECT_EQ(PC->PageCount(), 4);
  EXPECT_EQ(PC->ActivePage(), Sheets[0]);
  EXPECT_EQ(PC->ActivePageIndex(), 0);
  EXPECT_EQ(PC->TabIndex(), 0);
  EXPECT_EQ(PC->TabCount(), 4);
  EXPECT_TRUE(Sheets[0]->Visible());
  EXPECT_FALSE(Sheets[1]->Visible());
  const TRect d = PC->DisplayRect();
  EXPECT_EQ(Sheets[0]->BoundsRect(), d);
  // Below the tabs and inside the frame.
  EXPECT_GE(d.top, PC->TabRect(0).bottom);
  EXPECT_GT(d.left, 0);
  EXPECT_LT(d.right, PC->Width());
  EXPECT_EQ(Sheets[2]->PageIndex(), 2);
  EXPECT_EQ(PC->Pages(3), Sheets[3]);
  EXPECT_THROW(PC->Pages(4), EListError);
  // Tabs side by side, the hit test finds them.
  EXPECT_EQ(PC->TabRect(1).left, PC->TabRect(0).right);
  const TRect t2 = PC->TabRect(2);
  EXPECT_EQ(PC->IndexOfTabAt(t2.left + 3, t2.top + 3), 2);
  EXPECT_EQ(PC->IndexOfTabAt(5, PC->Height() - 5), -1);
  // Tabs at the bottom: the display area moves up.
  PC->SetTabPosition(tpBottom);
  Pump();
  EXPECT_LT(PC->DisplayRect().top, d.top);
  EXPECT_GE(PC->TabRect(0).top, PC->DisplayRect().bottom);
  EXPECT_EQ(Sheets[0]->BoundsRect(), PC->DisplayRect());
}

TEST_F(PageControlTest, ClickingATabShowsItsPageUnlessOnChangingRefuses) {
  ClickTab(2);
  EXPECT_EQ(PC->ActivePage(), Sheets[2]);
  EXPECT_TRUE(Sheets[2]->Visible());
  EXPECT_FALSE(Sheets[0]->Visible());
  EXPECT_EQ(Sheets[2]->BoundsRect(), PC->DisplayRect());
  EXPECT_EQ(Log, (std::vector<String>{"changing:First", "change:Third"}));
  Log.clear();
  Refuse = true;
  ClickTab(1);
  EXPECT_EQ(PC->ActivePage(), Sheets[2]);
  EXPECT_EQ(PC->TabIndex(), 2);
  EXPECT_EQ(Log, (std::vector<String>{"changing:Third"}));
  // Setting the page in code asks nobody.
  Log.clear();
  PC->SetActivePageIndex(3);
  EXPECT_EQ(PC->ActivePage(), Sheets[3]);
  EXPECT_EQ(PC->TabIndex(), 3);
  EXPECT_TRUE(Log.empty());
  // Clicking the active tab changes nothing.
  Refuse = false;
  ClickTab(3);
  EXPECT_TRUE(Log.empty());
}

TEST_F(PageControlTest, CtrlTabMovesBetweenPagesWhileTheFocusIsInside) {
  Edits[0]->SetFocus();
  Pump();
  CtrlTab();
  EXPECT_EQ(PC->ActivePage(), Sheets[1]);
  // The focus moved onto the new page.
  EXPECT_TRUE(Edits[1]->Focused());
  CtrlTab(true);
  CtrlTab(true);
  EXPECT_EQ(PC->ActivePage(), Sheets[3]);  // wraps around
  EXPECT_EQ(Log, (std::vector<String>{"changing:First", "change:Second", "changing:Second", "change:First",
                                      "changing:First", "change:Fourth"}));
  // Refused: the page stays.
  Refuse = true;
  CtrlTab();
  EXPECT_EQ(PC->ActivePage(), Sheets[3]);
  Refuse = false;
  // Hidden tabs are skipped.
  Sheets[0]->SetTabVisible(false);
  CtrlTab();
  EXPECT_EQ(PC->ActivePage(), Sheets[1]);
  // A page control on a page, holding the focus, takes Ctrl+Tab before the outer one.
  auto* inner = new TPageControl(Form);
  inner->SetParent(Sheets[1]);
  inner->SetBounds(0, 40, 200, 100);
  std::vector<TTabSheet*> innerSheets;
  for (int i = 0; i < 2; ++i) {
    auto* s = new TTabSheet(Form);
    s->SetPageControl(inner);
    innerSheets.push_back(s);
  }
  Pump();
  inner->SetFocus();
  Pump();
  CtrlTab();
  EXPECT_EQ(inner->ActivePage(), innerSheets[1]);
  EXPECT_EQ(PC->ActivePage(), Sheets[1]);
  // With the focus outside the page control, Ctrl+Tab is not the page control's.
  auto* outside = new TEdit(Form);
  outside->SetParent(Form);
  outside->SetBounds(10, 240, 80, 21);
  outside->SetFocus();
  Pump();
  CtrlTab();
  EXPECT_EQ(PC->ActivePage(), Sheets[1]);
}

TEST_F(PageControlTest, HiddenTabsKeepTheirPageButNotTheTab) {
  Sheets[1]->SetTabVisible(false);
  EXPECT_EQ(PC->TabCount(), 3);
  EXPECT_EQ(Sheets[1]->TabIndex(), -1);
  EXPECT_EQ(Sheets[2]->TabIndex(), 1);
  EXPECT_EQ(Sheets[1]->PageIndex(), 1);
  // The second tab now shows the third page.
  ClickTab(1);
  EXPECT_EQ(PC->ActivePage(), Sheets[2]);
  // Hiding the active page's tab moves to the next page with a tab.
  Sheets[2]->SetTabVisible(false);
  EXPECT_EQ(PC->ActivePage(), Sheets[3]);
  EXPECT_EQ(PC->TabIndex(), 1);
  Sheets[1]->SetTabVisible(true);
  EXPECT_EQ(PC->TabCount(), 3);
  EXPECT_EQ(PC->TabIndex(), 2);
  // Captions and order follow the pages.
  Sheets[3]->SetPageIndex(0);
  EXPECT_EQ(PC->Pages(0), Sheets[3]);
  EXPECT_EQ(PC->TabIndex(), 0);
  char text[32] = {};
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  Sheets[1]->SetCaption("Renamed");
  SendMessage(PC->Handle(), TCM_GETITEM, 2, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(text, "Renamed");
  // Freeing the active page activates another; freeing the control frees its pages.
  delete Sheets[3];
  EXPECT_EQ(PC->PageCount(), 3);
  ASSERT_NE(PC->ActivePage(), nullptr);
  EXPECT_TRUE(PC->ActivePage()->Visible());
  delete PC;
  EXPECT_EQ(Form->FindComponent(""), nullptr);
}

TEST_F(PageControlTest, PagesAreDrawnInBothLooks) {
  // The selected tab shows the face colour; the body is framed. Both looks draw something
  // other than the form's colour in the tab strip.
  Form->SetColor(clAqua);
  for (bool themed : {false, true}) {
    UxTheme::SetVisualStylesEnabled(themed);
    Pump();
    const TRect t = PC->TabRect(1);
    const TPoint edge = At(PC, t.left + 4, t.top + 1);
    EXPECT_NE(ScreenPixel(edge.x, edge.y) & 0xFFFFFF, 0x00FFFFu) << themed;
    const TPoint gap = At(PC, PC->Width() - 3, 1);
    EXPECT_EQ(ScreenPixel(gap.x, gap.y) & 0xFFFFFF, 0x00FFFFu) << themed;
  }
  // Images of the tabs come from the image list.
  auto* images = new TImageList(Form);
  images->SetSize(8, 8);
  TBitmap red(8, 8);
  red.Canvas()->Brush()->SetColor(clRed);
  red.Canvas()->FillRect(TRect{0, 0, 8, 8});
  images->Add(&red, nullptr);
  const int plainWidth = PC->TabRect(2).right - PC->TabRect(2).left;
  PC->SetImages(images);
  Sheets[2]->SetImageIndex(0);
  Pump();
  const TRect t = PC->TabRect(2);
  EXPECT_GT(t.right - t.left, plainWidth);
  int red_ = 0;
  for (int y = t.top; y < t.bottom; ++y)
    for (int x = t.left; x < t.right; ++x) {
      const TPoint p = At(PC, x, y);
      red_ += (ScreenPixel(p.x, p.y) & 0xFFFFFF) == 0xFF0000u;
    }
  EXPECT_EQ(red_, 64);
  // A graphic control straight on the page control (beside the tabs) shows above it.
  auto* bevel = new TBevel(Form);
  bevel->SetParent(PC);
  bevel->SetBounds(PC->Width() - 40, 2, 30, 10);
  Pump();
  const TPoint corner = At(PC, PC->Width() - 40, 2);
  EXPECT_EQ(ScreenPixel(corner.x, corner.y) & 0xFFFFFF, [] {
    const COLORREF v = ColorToRGB(clBtnShadow);
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
  }());
  // Freeing the image list leaves the tabs without images.
  delete images;
  EXPECT_EQ(PC->Images(), nullptr);
  Pump();
  UxTheme::SetVisualStylesEnabled(true);
}

TEST_F(PageControlTest, PagesAddedBeforeTheControlHasAParent) {
  auto* pc = new TPageControl(Form);
  auto* a = new TTabSheet(Form);
  a->SetPageControl(pc);
  auto* b = new TTabSheet(Form);
  b->SetPageControl(pc);
  EXPECT_EQ(pc->ActivePage(), a);
  EXPECT_FALSE(pc->HandleAllocated());
  pc->SetParent(Form);
  pc->SetBounds(0, 0, 200, 150);
  Pump();
  EXPECT_EQ(a->BoundsRect(), pc->DisplayRect());
  EXPECT_LT(pc->DisplayRect().bottom - pc->DisplayRect().top, 150);
  // Moving a page to another page control.
  b->SetPageControl(PC);
  EXPECT_EQ(pc->PageCount(), 1);
  EXPECT_EQ(PC->PageCount(), 5);
  EXPECT_EQ(b->Parent(), PC);
  b->SetPageControl(nullptr);
  EXPECT_EQ(PC->PageCount(), 4);
  EXPECT_EQ(b->PageIndex(), -1);
}

class TPagesForm : public TForm {
  BX_CLASS(TPagesForm, TForm)
public:
  explicit TPagesForm(TComponent* AOwner) : TForm(AOwner, 0) {}
};

const char* const kPages =
    "object PagesForm: TPagesForm\n"
    "  ClientWidth = 279\n"
    "  ClientHeight = 200\n"
    "  object PageControl1: TPageControl\n"
    "    Left = 0\n"
    "    Top = 0\n"
    "    Width = 279\n"
    "    Height = 150\n"
    "    ActivePage = Page2\n"
    "    object Page1: TTabSheet\n"
    "      Caption = 'Rows'\n"
    "    end\n"
    "    object Page2: TTabSheet\n"
    "      Caption = 'Categories'\n"
    "      ImageIndex = 1\n"
    "      object Button1: TSpeedButton\n"
    "        Left = 4\n"
    "        Top = 4\n"
    "        GroupIndex = 1\n"
    "        Down = True\n"
    "      end\n"
    "    end\n"
    "    object Page3: TTabSheet\n"
    "      Caption = 'Hidden'\n"
    "      TabVisible = False\n"
    "    end\n"
    "  end\n"
    "  object Bevel: TBevel\n"
    "    Left = 11\n"
    "    Top = 160\n"
    "    Width = 260\n"
    "    Height = 4\n"
    "    Shape = bsTopLine\n"
    "  end\n"
    "  object Splitter1: TSplitter\n"
    "    Left = 0\n"
    "    Top = 170\n"
    "    Height = 20\n"
    "    MinSize = 40\n"
    "  end\n"
    "  object ToolBar1: TToolBar\n"
    "    ShowCaptions = True\n"
    "    object butAdd: TToolButton\n"
    "      Caption = 'Add KML'\n"
    "      Wrap = True\n"
    "    end\n"
    "    object Sep1: TToolButton\n"
    "      Style = tbsSeparator\n"
    "    end\n"
    "    object butSave: TToolButton\n"
    "      Caption = 'Save'\n"
    "      Enabled = False\n"
    "    end\n"
    "  end\n"
    "  object ScrollBar1: TScrollBar\n"
    "    Left = 20\n"
    "    Top = 180\n"
    "    Max = 50\n"
    "    Position = 20\n"
    "  end\n"
    "end\n";

TEST_F(PageControlTest, PagesAreReadFromAFormResource) {
  RegisterFormResource("TPagesForm", kPages);
  std::unique_ptr<TPagesForm> f(CreateFormOf<TPagesForm>(nullptr));
  UnregisterFormResource("TPagesForm");
  auto* pc = static_cast<TPageControl*>(f->FindComponent("PageControl1"));
  ASSERT_NE(pc, nullptr);
  ASSERT_EQ(pc->PageCount(), 3);
  EXPECT_EQ(pc->ActivePage(), f->FindComponent("Page2"));
  EXPECT_EQ(pc->Pages(1)->ImageIndex(), 1);
  EXPECT_FALSE(pc->Pages(2)->TabVisible());
  EXPECT_EQ(pc->TabCount(), 2);
  EXPECT_EQ(pc->TabIndex(), 1);
  EXPECT_TRUE(pc->Pages(1)->Visible());
  EXPECT_FALSE(pc->Pages(0)->Visible());
  auto* button = static_cast<TSpeedButton*>(f->FindComponent("Button1"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->Down());
  EXPECT_EQ(static_cast<TBevel*>(f->FindComponent("Bevel"))->Shape(), bsTopLine);
  EXPECT_EQ(static_cast<TSplitter*>(f->FindComponent("Splitter1"))->MinSize(), 40);
  EXPECT_EQ(static_cast<TScrollBar*>(f->FindComponent("ScrollBar1"))->Position(), 20);
  auto* bar = static_cast<TToolBar*>(f->FindComponent("ToolBar1"));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->ButtonCount(), 3);
  EXPECT_EQ(bar->Buttons(1)->Style(), tbsSeparator);
  EXPECT_EQ(bar->Buttons(2)->Top(), bar->Buttons(0)->Height());  // after the line break
  EXPECT_FALSE(bar->Buttons(2)->Enabled());
  // Written back with the pages in their order.
  const String text = ComponentToText(f.get());
  const size_t p1 = text.find("object Page1"), p2 = text.find("object Page2"), p3 = text.find("object Page3");
  EXPECT_TRUE(p1 < p2 && p2 < p3) << text;
  EXPECT_NE(text.find("ActivePage = Page2"), String::npos) << text;
  EXPECT_NE(text.find("TabVisible = False"), String::npos) << text;
  EXPECT_LT(text.find("object butAdd"), text.find("object Sep1"));
  EXPECT_LT(text.find("object Sep1"), text.find("object butSave"));
}

}  // namespace
