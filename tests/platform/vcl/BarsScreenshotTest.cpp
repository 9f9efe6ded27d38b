// A form with the tool bar, page control, splitter, bevels, speed buttons, scroll bars and a
// virtual list box, captured in both looks (visual styles on and off) and compared with small
// reference images. Run with BX_UPDATE_REFERENCES=1 to rewrite the references after a
// deliberate change of the look; a mismatch leaves the capture in the test output.

#include <filesystem>

#include "VclTestUtil.h"
#include "platform/controls/NativeControls.h"
#include "platform/controls/SettingsScope.h"
#include "platform/controls/UxTheme.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/ScreenReference.h"

namespace {

const char* kFormFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kScreenWidth = 440, kScreenHeight = 320;

class BarsScreenshotTest : public VclTest {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(kFormFont)) GTEST_SKIP() << "form font missing: " << kFormFont;
    VclTest::SetUp();
    ShutdownScreen();
    InitScreen(kScreenWidth, kScreenHeight);
    InitNativeControls();
    // The visual-styles setting lives in a settings store of the test's own.
    FConfig = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/vcl/bars-screenshot-config");
  }
  void TearDown() override {
    if (!FConfig) return;
    FForms.clear();
    FConfig.reset();
    VclTest::TearDown();
  }

  static void VirtualData(void*, TWinControl*, int Index, String& Text) { Text = "Row " + std::to_string(Index); }
  void Data(TWinControl* c, int Index, String& Text) { VirtualData(this, c, Index, Text); }

  void BuildForm() {
    TForm* f = MakeForm(0, 0, 420, 300);
    f->SetCaption("Bars");
    // Tool bar: plain, checked, separator, divider, drop-down; flat with captions.
    auto* bar = new TToolBar(f);
    bar->SetParent(f);
    bar->SetFlat(true);
    bar->SetShowCaptions(true);
    bar->SetList(true);
    bar->SetAutoSize(true);
    struct TB {
      const char* Caption;
      TToolButtonStyle Style;
      bool Down, Enabled;
    };
    for (TB b : {TB{"Add", tbsButton, false, true}, TB{"Check", tbsCheck, true, true}, TB{"", tbsSeparator, false, true},
                 TB{"Off", tbsButton, false, false}, TB{"", tbsDivider, false, true}, TB{"More", tbsDropDown, false, true}}) {
      auto* t = new TToolButton(f);
      t->SetParent(bar);
      t->SetStyle(b.Style);
      t->SetCaption(b.Caption);
      t->SetDown(b.Down);
      t->SetEnabled(b.Enabled);
    }
    // Left: a virtual list, then a splitter, then the pages.
    auto* list = new TListBox(f);
    list->SetParent(f);
    list->SetAlign(alLeft);
    list->SetWidth(90);
    list->SetStyle(lbVirtual);
    list->SetCount(40);
    list->OnData = TLBGetDataEvent(this, &BarsScreenshotTest::Data);
    list->SetItemIndex(2);
    auto* split = new TSplitter(f);
    split->SetParent(f);
    split->SetLeft(95);
    split->SetWidth(5);
    split->SetBeveled(true);
    auto* pages = new TPageControl(f);
    pages->SetParent(f);
    pages->SetAlign(alClient);
    TTabSheet* first = nullptr;
    for (const char* caption : {"Controls", "Second", "Hidden", "Third"}) {
      auto* s = new TTabSheet(f);
      s->SetPageControl(pages);
      s->SetCaption(caption);
      if (String(caption) == "Hidden") s->SetTabVisible(false);
      if (!first) first = s;
    }
    pages->SetActivePage(first);
    // On the first page: bevels, speed buttons, scroll bars.
    int x = 8;
    for (TBevelShape shape : {bsBox, bsFrame, bsTopLine, bsLeftLine}) {
      auto* b = new TBevel(f);
      b->SetParent(first);
      b->SetBounds(x, 8, 36, 28);
      b->SetShape(shape);
      b->SetStyle(x > 60 ? bsRaised : bsLowered);
      x += 44;
    }
    auto glyph = std::make_unique<TBitmap>(10, 10);
    glyph->Canvas()->Brush()->SetColor(clFuchsia);
    glyph->Canvas()->FillRect(TRect{0, 0, 10, 10});
    glyph->Canvas()->Brush()->SetColor(clNavy);
    glyph->Canvas()->FillRect(TRect{2, 2, 8, 8});
    struct TS {
      const char* Caption;
      bool Flat, Down, Enabled;
    };
    x = 8;
    for (TS s : {TS{"Up", false, false, true}, TS{"Down", false, true, true}, TS{"Flat", true, true, true},
                 TS{"Off", false, false, false}}) {
      auto* b = new TSpeedButton(f);
      b->SetParent(first);
      b->SetBounds(x, 46, 48, 26);
      b->SetGroupIndex(s.Down ? x : 0);
      b->SetCaption(s.Caption);
      b->SetGlyph(glyph.get());
      b->SetFlat(s.Flat);
      b->SetDown(s.Down);
      b->SetEnabled(s.Enabled);
      x += 52;
    }
    auto* h = new TScrollBar(f);
    h->SetParent(first);
    h->SetBounds(8, 84, 180, 17);
    h->SetParams(30, 0, 99);
    h->SetPageSize(20);
    auto* v = new TScrollBar(f);
    v->SetParent(first);
    v->SetKind(sbVertical);
    v->SetBounds(200, 84, 17, 80);
    v->SetPosition(60);
    f->Show();
    InjectMouseMove(kScreenWidth - 2, kScreenHeight - 2);
    Pump();
  }

  void Check(const std::string& name) {
    Pump();
    UpdateScreen();
    ExpectScreenMatchesReference("tests/platform/vcl/data", "vcl", name);
  }

  std::unique_ptr<TFreshSettingsScope> FConfig;
};

TEST_F(BarsScreenshotTest, BarsAndPagesInBothLooks) {
  BuildForm();
  ASSERT_TRUE(UxTheme::IsThemeActive());
  Check("bars-styled");
  UxTheme::SetVisualStylesEnabled(false);
  Check("bars-classic");
}

}  // namespace
