// The tool bar: layout in rows, check buttons and groups, clicks, menu items, drawing.

#include "VclTestUtil.h"
#include "platform/controls/NativeControls.h"
#include "platform/controls/SettingsScope.h"
#include "platform/controls/UxTheme.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

namespace {

class ToolBarTest : public VclTest {
protected:
  void SetUp() override {
    VclTest::SetUp();
    InitNativeControls();
    // The visual-styles setting lives in a settings store of the test's own.
    FConfig = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/vcl/toolbar-config");
    Form = MakeForm(50, 50, 400, 300);
    Bar = new TToolBar(Form);
    Bar->SetParent(Form);
  }
  void TearDown() override {
    FForms.clear();
    FConfig.reset();
    VclTest::TearDown();
  }
  TToolButton* Add(TToolButtonStyle Style = tbsButton, const char* Caption = "") {
    auto* b = new TToolButton(Form);
    b->SetParent(Bar);
    b->SetStyle(Style);
    b->SetCaption(Caption);
    b->OnClick = TNotifyEvent(this, &ToolBarTest::Clicked);
    return b;
  }
  void Clicked(TObject* Sender) { Clicks.push_back(Sender); }
  void Click(TControl* c) {
    const TPoint p = At(c, c->Width() / 2, c->Height() / 2);
    InjectClick(p.x, p.y);
    Pump();
  }
  TForm* Form = nullptr;
  TToolBar* Bar = nullptr;
  std::vector<TObject*> Clicks;
  std::unique_ptr<TFreshSettingsScope> FConfig;
};

TEST_F(ToolBarTest, ButtonsAreLaidOutInRowsThatWrap) {
  std::vector<TToolButton*> b;
  for (int i = 0; i < 3; ++i) b.push_back(Add());
  b.push_back(Add(tbsSeparator));
  for (int i = 0; i < 3; ++i) b.push_back(Add());
  b.push_back(Add(tbsDivider));
  b.push_back(Add(tbsDropDown));
  EXPECT_EQ(Bar->ButtonCount(), 9);
  EXPECT_EQ(Bar->Align(), alTop);
  EXPECT_EQ(Bar->Width(), 400 - (Form->Width() - Form->ClientWidth()));
  // One row: buttons 23 wide, separators as wide as they are, drop-downs with an arrow part.
  int x = 0;
  for (TToolButton* t : b) {
    EXPECT_EQ(t->Left(), x);
    EXPECT_EQ(t->Top(), 0);
    EXPECT_EQ(t->Height(), 22);
    x += t->Width();
  }
  EXPECT_EQ(b[0]->Width(), 23);
  EXPECT_EQ(b[3]->Width(), 8);
  EXPECT_EQ(b[8]->Width(), 23 + 12);
  EXPECT_EQ(Bar->RowCount(), 1);
  // Narrow: the buttons wrap into rows; AutoSize fits the height.
  Bar->SetAutoSize(true);
  Bar->SetAlign(alNone);
  Bar->SetWidth(80);
  // 23 + 23 + 23 + 8 fit in 80; the fourth button starts the next row.
  EXPECT_EQ(Bar->RowCount(), 3);
  EXPECT_EQ(b[3]->Top(), 0);
  EXPECT_EQ(b[4]->Top(), 22);
  EXPECT_EQ(b[4]->Left(), 0);
  EXPECT_EQ(b[8]->Top(), 44);
  for (TToolButton* t : b) EXPECT_LE(t->Left() + t->Width(), 80);
  EXPECT_EQ(Bar->Height(), 3 * 22);
  // Not wrapable: one row whatever the width.
  Bar->SetWrapable(false);
  EXPECT_EQ(Bar->RowCount(), 1);
  EXPECT_EQ(b[8]->Top(), 0);
  // Wrap breaks the row after a button; hidden buttons take no room.
  b[1]->SetWrap(true);
  EXPECT_EQ(Bar->RowCount(), 2);
  EXPECT_EQ(b[2]->Left(), 0);
  EXPECT_EQ(b[2]->Top(), 22);
  b[2]->SetVisible(false);
  EXPECT_EQ(b[3]->Left(), 0);
  EXPECT_EQ(b[3]->Top(), 22);
  // Captions widen every button alike.
  Bar->SetWrapable(true);
  Bar->SetWidth(1000);
  b[1]->SetWrap(false);
  b[0]->SetCaption("A much longer caption");
  Bar->SetShowCaptions(true);
  EXPECT_GT(b[0]->Width(), 60);
  EXPECT_EQ(b[1]->Width(), b[0]->Width());
  // Freeing a button lays out the others.
  delete b[0];
  EXPECT_EQ(Bar->ButtonCount(), 8);
  EXPECT_EQ(b[1]->Left(), 0);
}

TEST_F(ToolBarTest, AutoSizeButtonsFitTheirOwnImageAndCaption) {
  auto* Images = new TImageList(Form);
  TBitmap Glyph;
  Glyph.SetSize(16, 16);
  Images->AddMasked(&Glyph, clNone);
  Bar->SetImages(Images);
  Bar->SetList(true);
  Bar->SetShowCaptions(true);
  TToolButton* Shared = Add(tbsButton, "Shared");
  TToolButton* Short = Add(tbsButton, "Up");
  TToolButton* Long = Add(tbsButton, "A much longer caption");
  TToolButton* Glyphed = Add(tbsButton, "Up");
  TToolButton* GlyphOnly = Add();
  for (TToolButton* b : {Short, Long, Glyphed, GlyphOnly}) b->SetAutoSize(true);
  Glyphed->SetImageIndex(0);
  GlyphOnly->SetImageIndex(0);
  auto TextWidth = [this](const char* Text) {
    TBitmap Measure;
    Measure.Canvas()->Font()->Assign(Bar->Font());
    return Measure.Canvas()->TextWidth(Text);
  };
  const int Up = TextWidth("Up");
  const int LongText = TextWidth("A much longer caption");
  // The shared width follows only the captions of the buttons that are not AutoSize (room for
  // an image included).
  EXPECT_EQ(Shared->Width(), 16 + 4 + TextWidth("Shared") + 8);
  EXPECT_EQ(Short->Width(), Up + 8);
  EXPECT_EQ(Long->Width(), LongText + 8);
  EXPECT_EQ(Glyphed->Width(), 16 + 4 + Up + 8);
  EXPECT_EQ(GlyphOnly->Width(), 16 + 7);
  // All in one row, side by side, one height.
  int x = 0;
  for (TToolButton* b : {Shared, Short, Long, Glyphed, GlyphOnly}) {
    EXPECT_EQ(b->Left(), x);
    EXPECT_EQ(b->Top(), 0);
    EXPECT_EQ(b->Height(), Shared->Height());
    x += b->Width();
  }
  // A caption that changes resizes its button alone.
  Short->SetCaption("Down");
  EXPECT_EQ(Short->Width(), TextWidth("Down") + 8);
  EXPECT_EQ(Long->Left(), Short->Left() + Short->Width());
  EXPECT_EQ(Shared->Width(), 16 + 4 + TextWidth("Shared") + 8);
  // Captions below the images: the wider of the two.
  Bar->SetList(false);
  EXPECT_EQ(Glyphed->Width(), std::max(16, TextWidth("Up")) + 8);
}

TEST_F(ToolBarTest, CheckButtonsToggleAndGroupsKeepOneDown) {
  auto* a = Add(tbsCheck, "a");
  auto* b = Add(tbsCheck, "b");
  auto* c = Add(tbsCheck, "c");
  Add(tbsSeparator);
  auto* d = Add(tbsCheck, "d");  // grouped, but beyond the separator: a group of its own
  auto* plain = Add(tbsButton, "p");
  for (TToolButton* t : {a, b, c, d}) t->SetGrouped(true);
  Form->Show();
  Pump();
  Click(a);
  EXPECT_TRUE(a->Down());
  Click(b);
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(b->Down());
  Click(b);  // stays down
  EXPECT_TRUE(b->Down());
  Click(d);
  EXPECT_TRUE(d->Down());
  EXPECT_TRUE(b->Down());
  c->SetDown(true);  // in code too
  EXPECT_FALSE(b->Down());
  c->SetAllowAllUp(true);
  Click(c);
  EXPECT_FALSE(c->Down());
  // An ungrouped check button toggles alone.
  d->SetGrouped(false);
  Click(d);
  EXPECT_FALSE(d->Down());
  Click(d);
  EXPECT_TRUE(d->Down());
  // A plain button clicks once, only when released over it, and never stays down.
  Clicks.clear();
  Click(plain);
  EXPECT_EQ(Clicks, std::vector<TObject*>{plain});
  EXPECT_FALSE(plain->Down());
  const TPoint p = At(plain, 5, 5);
  InjectMouseMove(p.x, p.y);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_TRUE(plain->Pressed());
  InjectMouseMove(p.x, p.y + 100);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(plain->Pressed());
  EXPECT_EQ(Clicks.size(), 1u);
  // Disabled buttons do nothing.
  plain->SetEnabled(false);
  Click(plain);
  EXPECT_EQ(Clicks.size(), 1u);
}

TEST_F(ToolBarTest, AButtonWithAMenuItemShowsAndClicksIt) {
  auto* item = new TMenuItem(Form);
  item->SetCaption("Reload");
  item->SetHint("Reload the file");
  int clicked = 0;
  struct THit {
    int* N;
    void Hit(TObject*) { ++*N; }
  } hit{&clicked};
  item->OnClick = TNotifyEvent(&hit, &THit::Hit);
  auto* b = Add();
  b->SetMenuItem(item);
  EXPECT_EQ(b->Caption(), "Reload");
  EXPECT_EQ(b->Hint(), "Reload the file");
  Form->Show();
  Pump();
  Click(b);
  EXPECT_EQ(clicked, 1);
  delete item;
  EXPECT_EQ(b->MenuItem(), nullptr);
  Click(b);
  EXPECT_EQ(clicked, 1);
}

TEST_F(ToolBarTest, ButtonsAreDrawnInBothLooks) {
  Form->SetColor(clAqua);
  Bar->SetFlat(true);
  Bar->SetColor(clYellow);
  auto* check = Add(tbsCheck);
  auto* plain = Add();
  auto* divider = Add(tbsDivider);
  check->SetDown(true);
  Form->Show();
  auto px = [&](TControl* c, int x, int y) {
    const TPoint p = At(c, x, y);
    return ScreenPixel(p.x, p.y) & 0xFFFFFF;
  };
  for (bool themed : {false, true}) {
    UxTheme::SetVisualStylesEnabled(themed);
    InjectMouseMove(At(Bar, 300, 5).x, At(Bar, 300, 5).y);
    Pump();
    // Flat: a plain button is the bar until the mouse comes; a down one is drawn.
    EXPECT_EQ(px(plain, 0, 0), 0xFFFF00u) << themed;
    EXPECT_NE(px(check, 0, 0), 0xFFFF00u) << themed;
    EXPECT_NE(px(check, 5, 5), 0xFFFF00u) << themed;
    const int mid = divider->Width() / 2;
    EXPECT_TRUE(px(divider, mid - 1, 10) != 0xFFFF00u || px(divider, mid, 10) != 0xFFFF00u) << themed;
    EXPECT_EQ(px(divider, 0, 10), 0xFFFF00u) << themed;
    const TPoint p = At(plain, 10, 10);
    InjectMouseMove(p.x, p.y);
    Pump();
    EXPECT_TRUE(plain->Hot());
    EXPECT_NE(px(plain, 0, 0) == 0xFFFF00u && px(plain, 1, 1) == 0xFFFF00u, true) << themed;
  }
  UxTheme::SetVisualStylesEnabled(true);
}

TEST_F(ToolBarTest, ADropDownButtonOpensItsMenu) {
  auto* menu = new TPopupMenu(Form);
  auto* first = new TMenuItem(Form);
  first->SetCaption("First");
  menu->Items()->Add(first);
  auto* drop = Add(tbsDropDown, "More");
  drop->SetDropdownMenu(menu);
  // The menu's command frees the button while the menu runs.
  struct TKill {
    TToolButton** Button;
    int Runs = 0;
    void Hit(TObject*) {
      ++Runs;
      delete *Button;
      *Button = nullptr;
    }
  };
  TToolButton* victim = drop;
  TKill kill{&victim};
  first->OnClick = TNotifyEvent(&kill, &TKill::Hit);
  Form->Show();
  Pump();
  bool injected = false;
  SetIdleHandler([&] {
    if (injected) return;
    injected = true;
    InjectMouseButton(0, false);
    InjectKeyPress(VK_DOWN);
    InjectKeyPress(VK_RETURN);
  });
  // A press on the arrow part opens the menu (the button's OnClick does not run).
  const TPoint p = At(drop, drop->Width() - 4, drop->Height() / 2);
  InjectMouseMove(p.x, p.y);
  InjectMouseButton(0, true);
  Pump();
  SetIdleHandler(nullptr);
  EXPECT_TRUE(injected);
  EXPECT_EQ(kill.Runs, 1);
  EXPECT_EQ(victim, nullptr);
  EXPECT_EQ(Bar->ButtonCount(), 0);
  EXPECT_TRUE(Clicks.empty());
}

}  // namespace
