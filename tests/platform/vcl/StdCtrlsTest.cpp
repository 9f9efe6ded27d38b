#include <algorithm>
#include <functional>

#include "VclTestUtil.h"
#include "platform/controls/NativeControls.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class StdCtrlsTest : public VclTest {
protected:
  void SetUp() override {
    VclTest::SetUp();
    InitNativeControls();
  }
};

struct TCounter {
  int N = 0;
  std::vector<String> Texts;
  void Hit(TObject* Sender) {
    ++N;
    if (auto* e = dynamic_cast<TCustomEdit*>(Sender)) Texts.push_back(e->Text());
  }
};

struct TIdleSteps {
  std::vector<std::function<void()>> Steps;
  size_t Next = 0;
  void Idle(TObject*, bool& Done) {
    Done = false;
    if (Next < Steps.size()) Steps[Next++]();
  }
};

// ---- Label ----------------------------------------------------------------------------------

TEST_F(StdCtrlsTest, LabelSizesToItsCaptionAndDrawsIt) {
  TForm* f = MakeForm();
  f->SetColor(clWhite);
  auto* l = new TLabel(f);
  l->SetParent(f);
  l->SetBounds(10, 10, 5, 5);
  l->SetCaption("Hello world");
  EXPECT_GT(l->Width(), 30);
  EXPECT_GT(l->Height(), 5);
  const int wide = l->Width();
  l->SetCaption("Hi");
  EXPECT_LT(l->Width(), wide);
  // Right-aligned autosize keeps the right edge.
  l->SetAlignment(taRightJustify);
  const int right = l->Left() + l->Width();
  l->SetCaption("Hello world");
  EXPECT_EQ(l->Left() + l->Width(), right);
  // Word wrap keeps the width and grows the height.
  l->SetAlignment(taLeftJustify);
  l->SetWordWrap(true);
  l->SetWidth(30);
  l->SetCaption("one two three four five");
  EXPECT_EQ(l->Width(), 30);
  EXPECT_GT(l->Height(), 2 * 10);

  l->SetWordWrap(false);
  l->SetCaption("MMMM");
  l->SetColor(clYellow);
  f->Show();
  Pump();
  TPoint o = At(f, l->Left(), l->Top());
  int dark = 0, yellow = 0;
  for (int y = 0; y < l->Height(); ++y)
    for (int x = 0; x < l->Width(); ++x) {
      uint32_t p = ScreenPixel(o.x + x, o.y + y) & 0xFFFFFF;
      if (p != 0xFFFF00) ++dark;
      if (p == 0xFFFF00) ++yellow;
    }
  EXPECT_GT(dark, 10);
  EXPECT_GT(yellow, 10);
  // The text is drawn with the font it was measured with: its ink stays inside the fitted width.
  const int fitted = l->Width();
  l->SetAutoSize(false);
  l->SetWidth(fitted * 3);
  Pump();
  int rightmost = -1;
  for (int y = 0; y < l->Height(); ++y)
    for (int x = 0; x < l->Width(); ++x)
      if ((ScreenPixel(o.x + x, o.y + y) & 0xFFFFFF) != 0xFFFF00) rightmost = std::max(rightmost, x);
  EXPECT_GE(rightmost, fitted / 2);
  EXPECT_LT(rightmost, fitted);
  l->SetAutoSize(true);
  // Transparent: no fill of its own.
  l->SetTransparent(true);
  Pump();
  yellow = 0;
  for (int y = 0; y < l->Height(); ++y)
    for (int x = 0; x < l->Width(); ++x) {
      uint32_t p = ScreenPixel(o.x + x, o.y + y) & 0xFFFFFF;
      if (p == 0xFFFF00) ++yellow;
    }
  EXPECT_EQ(yellow, 0);
}

TEST_F(StdCtrlsTest, LabelLayoutPlacesTheTextVertically) {
  TForm* f = MakeForm();
  auto* l = new TLabel(f);
  l->SetParent(f);
  l->SetAutoSize(false);
  l->SetBounds(10, 10, 80, 60);
  l->SetColor(clWhite);
  l->SetCaption("MMM");
  f->Show();
  // The rows with ink: top third, middle or bottom third by Layout.
  auto inkRows = [&](int from, int to) {
    Pump();
    TPoint o = At(f, l->Left(), l->Top());
    int ink = 0;
    for (int y = from; y < to; ++y)
      for (int x = 0; x < l->Width(); ++x)
        if ((ScreenPixel(o.x + x, o.y + y) & 0xFFFFFF) != 0xFFFFFF) ++ink;
    return ink;
  };
  EXPECT_GT(inkRows(0, 20), 0);
  EXPECT_EQ(inkRows(40, 60), 0);
  l->SetLayout(tlBottom);
  EXPECT_EQ(inkRows(0, 20), 0);
  EXPECT_GT(inkRows(40, 60), 0);
  l->SetLayout(tlCenter);
  EXPECT_EQ(inkRows(0, 15), 0);
  EXPECT_EQ(inkRows(45, 60), 0);
  EXPECT_GT(inkRows(15, 45), 0);
}

TEST_F(StdCtrlsTest, LabelAcceleratorFocusesItsControl) {
  TForm* f = MakeForm();
  auto* l = new TLabel(f);
  l->SetParent(f);
  l->SetCaption("&Name");
  auto* e = new TEdit(f);
  e->SetParent(f);
  e->SetTop(40);
  auto* other = new TEdit(f);
  other->SetParent(f);
  other->SetTop(80);
  l->SetFocusControl(e);
  f->Show();
  Pump();
  other->SetFocus();
  EXPECT_EQ(f->Perform(CM_DIALOGCHAR, 'x'), 0);
  EXPECT_TRUE(other->Focused());
  EXPECT_NE(f->Perform(CM_DIALOGCHAR, 'n'), 0);
  EXPECT_TRUE(e->Focused());
  // Without ShowAccelChar the "&" is a plain character.
  other->SetFocus();
  l->SetShowAccelChar(false);
  EXPECT_EQ(f->Perform(CM_DIALOGCHAR, 'n'), 0);
  EXPECT_TRUE(other->Focused());
  // Freeing the focus control clears the reference.
  delete e;
  EXPECT_EQ(l->FocusControl(), nullptr);
  l->SetShowAccelChar(true);
  EXPECT_EQ(f->Perform(CM_DIALOGCHAR, 'n'), 0);
  // Typed with Alt while another control has the focus.
  auto* target = new TEdit(f);
  target->SetParent(f);
  target->SetTop(120);
  l->SetFocusControl(target);
  other->SetFocus();
  Pump();
  InjectKey(VK_MENU, true);
  InjectKeyPress('N');
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_TRUE(target->Focused());
}

// ---- Edit -----------------------------------------------------------------------------------

TEST_F(StdCtrlsTest, EditTextAndChangeEvents) {
  TForm* f = MakeForm();
  auto* e = new TEdit(f);
  TCounter c;
  e->OnChange = TNotifyEvent(&c, &TCounter::Hit);
  e->SetText("before");  // no window yet
  EXPECT_EQ(c.N, 1);
  EXPECT_EQ(e->Text(), "before");
  e->SetParent(f);
  f->Show();
  Pump();
  ASSERT_TRUE(e->HandleAllocated());
  EXPECT_EQ(GetWindowTextString(e->Handle()), "before");
  EXPECT_EQ(c.N, 1);
  e->SetText("after");
  EXPECT_EQ(c.N, 2);
  e->SetText("after");
  EXPECT_EQ(c.N, 2);
  // Typing: one change per character, the text live.
  e->SetFocus();
  e->SelectAll();
  InjectText("xy");
  Pump();
  EXPECT_EQ(e->Text(), "xy");
  EXPECT_EQ(c.N, 4);
  EXPECT_EQ(c.Texts.back(), "xy");
  EXPECT_TRUE(e->Modified());
  e->SetModified(false);
  EXPECT_FALSE(e->Modified());
  // The text, selection and modified flag survive a new window.
  e->SetText("héllo");
  e->SetSelStart(1);
  e->SetSelLength(3);
  EXPECT_EQ(e->SelText(), "éll");
  e->SetBorderStyle(bsNone);
  EXPECT_EQ(e->Text(), "héllo");
  EXPECT_EQ(e->SelStart(), 1);
  EXPECT_EQ(e->SelLength(), 3);
  e->SetSelText("ipp");
  EXPECT_EQ(e->Text(), "hippo");
  EXPECT_EQ(e->Caption(), "hippo");
}

TEST_F(StdCtrlsTest, EditLimitsReadOnlyPasswordAndCase) {
  TForm* f = MakeForm();
  auto* e = new TEdit(f);
  e->SetParent(f);
  e->SetMaxLength(3);
  f->Show();
  Pump();
  e->SetFocus();
  InjectText("abcdef");
  Pump();
  EXPECT_EQ(e->Text(), "abc");
  e->SetMaxLength(0);
  e->SetReadOnly(true);
  InjectText("zz");
  Pump();
  EXPECT_EQ(e->Text(), "abc");
  e->SetReadOnly(false);
  e->SetPasswordChar('*');
  EXPECT_EQ(SendMessage(e->Handle(), EM_GETPASSWORDCHAR, 0, 0), '*');
  EXPECT_EQ(e->Text(), "abc");
  e->SetCharCase(ecUpperCase);
  EXPECT_EQ(e->Text(), "ABC");
  EXPECT_EQ(e->PasswordChar(), uint32_t('*'));
  EXPECT_EQ(SendMessage(e->Handle(), EM_GETPASSWORDCHAR, 0, 0), '*');
}

// A native control paints on its control's colour with its font's colour; read-only and
// disabled edits keep the colour (a disabled one writes grey).
TEST_F(StdCtrlsTest, EditsPaintInTheirControlsColours) {
  TForm* f = MakeForm();
  struct TCase {
    const char* What;
    TColor Color;
    bool ReadOnly, Enabled;
    uint32_t Back;  // 0xRRGGBB
    bool GreyText;
  };
  const TCase Cases[] = {
      {"default", clWindow, false, true, 0xFFFFFF, false},
      {"read-only", clWindow, true, true, 0xFFFFFF, false},
      {"yellow", clYellow, false, true, 0xFFFF00, false},
      {"disabled yellow", clYellow, false, false, 0xFFFF00, true},
  };
  std::vector<TEdit*> Edits;
  int Top = 10;
  for (const TCase& C : Cases) {
    auto* e = new TEdit(f);
    e->SetParent(f);
    e->SetBounds(10, Top, 150, 21);
    e->SetText("MMMM");
    e->SetColor(C.Color);
    e->Font()->SetColor(clRed);
    e->SetReadOnly(C.ReadOnly);
    e->SetEnabled(C.Enabled);
    Edits.push_back(e);
    Top += 30;
  }
  f->Show();
  for (TEdit* e : Edits) e->SetSelLength(0);  // the focused one shows no selection
  Pump();
  for (size_t I = 0; I < Edits.size(); ++I) {
    SCOPED_TRACE(Cases[I].What);
    const TPoint o = Edits[I]->ClientToScreen(TPoint{0, 0});
    const TRect r = Edits[I]->ClientRect();
    EXPECT_EQ(ScreenPixel(o.x + r.right - 3, o.y + r.bottom / 2) & 0xFFFFFF, Cases[I].Back);
    // The text: red ink, or grey when disabled.
    const COLORREF g = ColorToRGB(clGrayText);
    const uint32_t GreyInk = uint32_t(GetRValue(g)) << 16 | uint32_t(GetGValue(g)) << 8 | GetBValue(g);
    bool Red = false, Grey = false;
    for (int y = 0; y < r.bottom; ++y)
      for (int x = 0; x < r.right / 2; ++x) {
        const uint32_t p = ScreenPixel(o.x + x, o.y + y) & 0xFFFFFF;
        Red = Red || p == 0xFF0000;
        Grey = Grey || p == GreyInk;
      }
    EXPECT_EQ(Red, !Cases[I].GreyText);
    EXPECT_EQ(Grey, Cases[I].GreyText);
  }
}

// The native edit draws with the control's font: an underline set before or after the window
// exists shows as a row of ink under the text, and a larger font makes the text taller.
TEST_F(StdCtrlsTest, EditsDrawWithTheirControlsFont) {
  TForm* f = MakeForm();
  auto InkRows = [](TWinControl* e) {
    const TPoint o = e->ClientToScreen(TPoint{0, 0});
    const TRect r = e->ClientRect();
    std::vector<int> Rows;  // inked pixels per row
    for (int y = 0; y < r.bottom; ++y) {
      int n = 0;
      for (int x = 0; x < r.right; ++x) n += (ScreenPixel(o.x + x, o.y + y) & 0xFFFFFF) == 0x0000FF;
      Rows.push_back(n);
    }
    return Rows;
  };
  auto* Before = new TEdit(f);
  Before->SetParent(f);
  Before->SetBounds(10, 10, 150, 21);
  Before->SetText("iiiiiiii");
  Before->Font()->SetColor(clBlue);
  Before->Font()->SetStyle(TFontStyles{fsUnderline});
  auto* After = new TEdit(f);
  After->SetParent(f);
  After->SetBounds(10, 40, 150, 21);
  After->SetText("iiiiiiii");
  After->Font()->SetColor(clBlue);
  f->Show();
  for (TEdit* e : {Before, After}) e->SetSelLength(0);
  Pump();
  // Eight "i" ink at most eight pixels of a row: only an underline runs under all of them.
  auto WidestRow = [](const std::vector<int>& Rows) { return *std::max_element(Rows.begin(), Rows.end()); };
  EXPECT_GT(WidestRow(InkRows(Before)), 12);
  EXPECT_LE(WidestRow(InkRows(After)), 8);
  const std::vector<int> Plain = InkRows(After);
  After->Font()->SetStyle(TFontStyles{fsUnderline});
  Pump();
  EXPECT_GT(WidestRow(InkRows(After)), 12);
  After->Font()->SetStyle(TFontStyles{});
  After->Font()->SetHeight(-20);
  Pump();
  auto InkedRows = [](const std::vector<int>& Rows) {
    return std::count_if(Rows.begin(), Rows.end(), [](int n) { return n > 0; });
  };
  EXPECT_GT(InkedRows(InkRows(After)), InkedRows(Plain) + 3);
}

TEST_F(StdCtrlsTest, EditOemConversionAndInputMethodSettings) {
  TForm* f = MakeForm();
  auto* e = new TEdit(f);
  e->SetParent(f);
  e->SetText("kept");
  f->Show();
  Pump();
  EXPECT_FALSE(GetWindowLongPtr(e->Handle(), GWL_STYLE) & ES_OEMCONVERT);
  e->SetOEMConvert(true);
  EXPECT_TRUE(GetWindowLongPtr(e->Handle(), GWL_STYLE) & ES_OEMCONVERT);
  EXPECT_EQ(e->Text(), "kept");
  // Stored and streamed; no input method acts on them.
  EXPECT_EQ(e->ImeMode(), imDontCare);
  e->SetImeMode(imChinese);
  e->SetImeName("Pinyin");
  e->SetName("Edit1");
  const String Text = ComponentToText(e);
  EXPECT_NE(Text.find("ImeMode = imChinese"), String::npos) << Text;
  EXPECT_NE(Text.find("ImeName = 'Pinyin'"), String::npos) << Text;
  EXPECT_NE(Text.find("OEMConvert = True"), String::npos) << Text;
  auto* copy = new TEdit(f);
  copy->SetParent(f);
  TextToComponent(Text, copy);
  EXPECT_EQ(copy->ImeMode(), imChinese);
  EXPECT_EQ(copy->ImeName(), "Pinyin");
  EXPECT_TRUE(copy->OEMConvert());
}

TEST_F(StdCtrlsTest, EditClipboard) {
  TForm* f = MakeForm();
  auto* e = new TEdit(f);
  e->SetParent(f);
  e->SetText("cut me");
  f->Show();
  Pump();
  e->SetSelStart(0);
  e->SetSelLength(4);
  e->CutToClipboard();
  EXPECT_EQ(e->Text(), "me");
  e->SetSelStart(2);
  e->PasteFromClipboard();
  EXPECT_EQ(e->Text(), "mecut ");
  e->SelectAll();
  e->CopyToClipboard();
  e->ClearSelection();
  EXPECT_EQ(e->Text(), "");
  e->PasteFromClipboard();
  EXPECT_EQ(e->Text(), "mecut ");
  EXPECT_TRUE(e->CanUndo());
}

TEST_F(StdCtrlsTest, TabbingIntoAnEditSelectsItsText) {
  TForm* f = MakeForm();
  auto* a = new TEdit(f);
  a->SetParent(f);
  auto* b = new TEdit(f);
  b->SetParent(f);
  b->SetTop(40);
  b->SetText("select me");
  f->Show();
  Pump();
  a->SetFocus();
  Pump();
  InjectKeyPress(VK_TAB);
  Pump();
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(b->SelText(), "select me");
  b->SetAutoSelect(false);
  a->SetFocus();
  b->SetSelStart(0);
  InjectKeyPress(VK_TAB);
  Pump();
  EXPECT_TRUE(b->Focused());
  EXPECT_EQ(b->SelLength(), 0);
}

TEST_F(StdCtrlsTest, MemoLinesAreAViewOfTheText) {
  TForm* f = MakeForm();
  auto* m = new TMemo(f);
  m->SetParent(f);
  m->Lines()->Add("one");
  m->Lines()->Add("two");
  EXPECT_EQ(m->Text(), "one\r\ntwo\r\n");
  f->Show();
  Pump();
  EXPECT_EQ(GetWindowTextString(m->Handle()), "one\r\ntwo\r\n");
  EXPECT_TRUE(GetWindowLongPtr(m->Handle(), GWL_STYLE) & ES_MULTILINE);
  m->Lines()->Insert(1, "middle");
  m->Lines()->Put(0, "first");
  ASSERT_EQ(m->Lines()->Count(), 3);
  EXPECT_EQ(m->Lines()->Get(0), "first");
  EXPECT_EQ(m->Lines()->Get(1), "middle");
  m->Lines()->Delete(2);
  EXPECT_EQ(m->Text(), "first\r\nmiddle\r\n");
  EXPECT_THROW(m->Lines()->Get(5), EListError);
  // Typed lines show in Lines; Enter stays in the memo.
  m->Lines()->Clear();
  EXPECT_EQ(m->Lines()->Count(), 0);
  m->SetFocus();
  InjectText("ab");
  InjectKeyPress(VK_RETURN);
  InjectText("cd");
  Pump();
  ASSERT_EQ(m->Lines()->Count(), 2);
  EXPECT_EQ(m->Lines()->Get(1), "cd");
  EXPECT_EQ(m->CaretPos().y, 1);
  // Without WantReturns Enter adds no line; Ctrl+Enter does.
  m->SetWantReturns(false);
  InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(m->Lines()->Count(), 2);
  InjectKey(VK_CONTROL, true);
  InjectKeyPress(VK_RETURN);
  InjectKey(VK_CONTROL, false);
  InjectText("e");
  Pump();
  EXPECT_EQ(m->Lines()->Count(), 3);
  m->SetWantReturns(true);
  // Scroll bars and word wrap come with a new window; the text stays.
  m->SetScrollBars(ssBoth);
  m->SetWordWrap(false);
  EXPECT_TRUE(GetWindowLongPtr(m->Handle(), GWL_STYLE) & ES_AUTOHSCROLL);
  EXPECT_EQ(m->Lines()->Get(0), "ab");
}

// ---- Buttons --------------------------------------------------------------------------------

TEST_F(StdCtrlsTest, ButtonClickDefaultCancelAndModalResult) {
  TForm* f = MakeForm();
  auto* edit = new TEdit(f);
  edit->SetParent(f);
  auto* ok = new TButton(f);
  ok->SetParent(f);
  ok->SetBounds(10, 50, 75, 25);
  ok->SetCaption("OK");
  ok->SetDefault(true);
  auto* cancel = new TButton(f);
  cancel->SetParent(f);
  cancel->SetBounds(100, 50, 75, 25);
  cancel->SetCancel(true);
  TCounter okClicks, cancelClicks;
  ok->OnClick = TNotifyEvent(&okClicks, &TCounter::Hit);
  cancel->OnClick = TNotifyEvent(&cancelClicks, &TCounter::Hit);
  f->Show();
  Pump();
  // A mouse click.
  TPoint p = At(ok, 10, 10);
  InjectClick(p.x, p.y);
  Pump();
  EXPECT_EQ(okClicks.N, 1);
  // Enter in the edit clicks the default button, Esc the cancel one.
  edit->SetFocus();
  Pump();
  InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(okClicks.N, 2);
  InjectKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_EQ(cancelClicks.N, 1);
  // Enter on a focused button clicks that one.
  cancel->SetFocus();
  Pump();
  InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(cancelClicks.N, 2);
  EXPECT_EQ(okClicks.N, 2);
  // A memo keeps Enter for itself.
  auto* memo = new TMemo(f);
  memo->SetParent(f);
  memo->SetBounds(200, 100, 100, 60);
  memo->SetFocus();
  Pump();
  ASSERT_TRUE(memo->Focused());
  EXPECT_NE(memo->Perform(WM_GETDLGCODE) & DLGC_WANTALLKEYS, 0);
  InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(okClicks.N, 2);
  EXPECT_EQ(memo->Text(), "\r\n");
  // The caption's accelerator clicks the button.
  ok->SetCaption("&Go");
  EXPECT_NE(f->Perform(CM_DIALOGCHAR, 'g'), 0);
  EXPECT_EQ(okClicks.N, 3);
  EXPECT_TRUE(ok->Focused());
  f->Hide();

  // ModalResult closes a modal form.
  TForm* dlg = MakeForm(50, 50, 200, 120);
  auto* yes = new TButton(dlg);
  yes->SetParent(dlg);
  yes->SetModalResult(mrYes);
  TIdleSteps steps;
  steps.Steps = {[&] { SendMessage(yes->Handle(), BM_CLICK, 0, 0); }};
  Application().OnIdle = TIdleEvent(&steps, &TIdleSteps::Idle);
  EXPECT_EQ(dlg->ShowModal(), mrYes);
  Application().OnIdle = nullptr;
}

// An enter or click handler that frees its button (focus set by code, by Tab, by a click; the
// click itself): the focus change and the native mouse handling stop without touching it.
TEST_F(StdCtrlsTest, AnEnterOrClickHandlerMayFreeItsButton) {
  struct H {
    TButton* button = nullptr;
    int calls = 0;
    void Free(TObject*) {
      ++calls;
      delete button;
      button = nullptr;
    }
  };
  enum { ByCode, ByTab, ByClick, ClickHandler };
  for (int path = ByCode; path <= ClickHandler; ++path) {
    TForm* f = MakeForm();
    auto* other = new TEdit(f);
    other->SetParent(f);
    other->SetBounds(10, 10, 80, 24);
    H h;
    h.button = new TButton(f);
    h.button->SetParent(f);
    h.button->SetBounds(10, 50, 80, 24);
    f->Show();
    other->SetFocus();
    Pump();
    if (path == ClickHandler) h.button->OnClick = TNotifyEvent(&h, &H::Free);
    else h.button->OnEnter = TNotifyEvent(&h, &H::Free);
    const TPoint p = At(h.button, 20, 12);
    switch (path) {
      case ByCode: h.button->SetFocus(); break;
      case ByTab: InjectKeyPress(VK_TAB); break;
      default: InjectClick(p.x, p.y); break;
    }
    Pump();
    EXPECT_EQ(h.calls, 1) << path;
    EXPECT_EQ(h.button, nullptr) << path;
    other->SetFocus();
    Pump();
    EXPECT_TRUE(other->Focused()) << path;
  }
}

TEST_F(StdCtrlsTest, CheckBoxStatesAndRadioGroups) {
  TForm* f = MakeForm();
  auto* cb = new TCheckBox(f);
  cb->SetParent(f);
  TCounter clicks;
  cb->OnClick = TNotifyEvent(&clicks, &TCounter::Hit);
  cb->SetChecked(true);  // before the window
  EXPECT_EQ(clicks.N, 1);
  f->Show();
  Pump();
  EXPECT_EQ(SendMessage(cb->Handle(), BM_GETCHECK, 0, 0), LRESULT(BST_CHECKED));
  SendMessage(cb->Handle(), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(cb->State(), cbUnchecked);
  EXPECT_EQ(clicks.N, 2);
  cb->SetAllowGrayed(true);
  const TCheckBoxState cycle[] = {cbChecked, cbGrayed, cbUnchecked};
  for (TCheckBoxState s : cycle) {
    SendMessage(cb->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(cb->State(), s);
    EXPECT_EQ(SendMessage(cb->Handle(), BM_GETCHECK, 0, 0), LRESULT(s));
  }
  EXPECT_EQ(clicks.N, 5);

  auto* panel = new TGroupBox(f);
  panel->SetParent(f);
  panel->SetTop(100);
  panel->SetCaption("Group");
  TRadioButton* r[3];
  for (int i = 0; i < 3; ++i) {
    r[i] = new TRadioButton(f);
    r[i]->SetParent(i < 2 ? static_cast<TWinControl*>(f) : panel);
    r[i]->SetTop(30 + 20 * i);
  }
  r[2]->SetChecked(true);
  r[0]->SetChecked(true);
  Pump();
  SendMessage(r[1]->Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(r[0]->Checked());
  EXPECT_TRUE(r[1]->Checked());
  EXPECT_TRUE(r[2]->Checked()) << "another parent is another group";
  EXPECT_EQ(SendMessage(r[0]->Handle(), BM_GETCHECK, 0, 0), LRESULT(BST_UNCHECKED));
  EXPECT_TRUE(r[1]->TabStop());
  EXPECT_FALSE(r[0]->TabStop());
  // The group box keeps its children below its caption.
  panel->SetBounds(0, 100, 120, 80);
  r[2]->SetAlign(alTop);
  EXPECT_GT(r[2]->Top(), 8);
  EXPECT_EQ(r[2]->Left(), 2);
  Pump();
  EXPECT_TRUE(IsWindowVisible(r[2]->Handle()));
}

// ---- List box -------------------------------------------------------------------------------

TEST_F(StdCtrlsTest, ListBoxItemsAndSelectionWithAndWithoutWindow) {
  TForm* f = MakeForm();
  auto* lb = new TListBox(f);
  TObject tag;
  lb->Items()->Add("b");
  lb->Items()->AddObject("a", &tag);
  lb->SetItemIndex(1);
  EXPECT_EQ(lb->Count(), 2);
  lb->SetParent(f);
  TCounter clicks;
  lb->OnClick = TNotifyEvent(&clicks, &TCounter::Hit);
  f->Show();
  Pump();
  ASSERT_TRUE(lb->HandleAllocated());
  EXPECT_EQ(SendMessage(lb->Handle(), LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(lb->ItemIndex(), 1);
  EXPECT_EQ(lb->Items()->Objects(1), &tag);
  lb->Items()->Insert(0, "c");
  EXPECT_EQ(lb->Items()->Get(0), "c");
  EXPECT_EQ(lb->Items()->IndexOf("a"), 2);
  // Sorting comes with a new window and keeps the items and their objects.
  lb->SetSorted(true);
  ASSERT_EQ(lb->Count(), 3);
  EXPECT_EQ(lb->Items()->Get(0), "a");
  EXPECT_EQ(lb->Items()->Objects(0), &tag);
  EXPECT_EQ(lb->Items()->Add("aa"), 1);
  // A user's click changes the selection and fires OnClick.
  TRect r = lb->ItemRect(2);
  EXPECT_EQ(lb->ItemAtPos(TPoint{r.left + 2, r.top + 1}, true), 2);
  TPoint p = At(lb, r.left + 5, r.top + 2);
  InjectClick(p.x, p.y);
  Pump();
  EXPECT_EQ(lb->ItemIndex(), 2);
  EXPECT_EQ(clicks.N, 1);
  EXPECT_TRUE(lb->Selected(2));
  EXPECT_THROW(lb->Selected(9), EListError);
  lb->Clear();
  EXPECT_EQ(lb->Count(), 0);
  EXPECT_EQ(lb->ItemIndex(), -1);
}

// The item at a point, in a list longer than a 16-bit item number: the rows on screen are found
// wherever the list is scrolled, points off the rows find none.
TEST_F(StdCtrlsTest, ListBoxItemAtPosInALongList) {
  TForm* f = MakeForm();
  auto* lb = new TListBox(f);
  lb->SetParent(f);
  lb->SetBounds(10, 10, 120, 100);
  f->Show();
  Pump();
  lb->Items()->BeginUpdate();
  for (int i = 0; i < 70000; ++i) lb->Items()->Add("row");
  lb->Items()->EndUpdate();
  const int n = lb->Count();
  for (int top : {0, 65530, 69990}) {
    lb->SetTopIndex(top);
    const int shown = lb->TopIndex();
    const TRect first = lb->ItemRect(shown);
    const int h = first.bottom - first.top;
    ASSERT_GT(h, 0);
    struct TCase {
      TPoint at;
      int existing, any;
    };
    const TCase cases[] = {
        {TPoint{2, 1}, shown, shown},
        {TPoint{2, 2 * h + 1}, shown + 2, shown + 2},
        {TPoint{-3, 1}, -1, n},
        {TPoint{2, -1}, -1, n},
        {TPoint{2, 40000}, -1, n},
    };
    for (const TCase& c : cases) {
      EXPECT_EQ(lb->ItemAtPos(c.at, true), c.existing) << top << " " << c.at.y;
      EXPECT_EQ(lb->ItemAtPos(c.at, false), c.any) << top << " " << c.at.y;
    }
  }
}

TEST_F(StdCtrlsTest, ListBoxMultiSelect) {
  TForm* f = MakeForm();
  auto* lb = new TListBox(f);
  lb->SetParent(f);
  for (const char* s : {"a", "b", "c", "d"}) lb->Items()->Add(s);
  lb->SetMultiSelect(true);
  f->Show();
  Pump();
  lb->SetSelected(0, true);
  lb->SetSelected(2, true);
  EXPECT_EQ(lb->SelCount(), 2);
  EXPECT_TRUE(lb->Selected(2));
  EXPECT_FALSE(lb->Selected(1));
  // The selection survives a new window.
  lb->SetExtendedSelect(false);
  EXPECT_EQ(lb->SelCount(), 2);
  EXPECT_TRUE(lb->Selected(0));
  lb->SetSelected(0, false);
  EXPECT_EQ(lb->SelCount(), 1);
}

struct TDrawLog {
  std::vector<int> Drawn;
  bool SawSelected = false;
  void Draw(TWinControl* c, int Index, TRect R, TOwnerDrawState State) {
    Drawn.push_back(Index);
    if (State.Contains(odSelected)) SawSelected = true;
    auto* lb = static_cast<TListBox*>(c);
    lb->Canvas()->Brush()->SetColor(Index == 1 ? clRed : clWhite);
    lb->Canvas()->FillRect(R);
  }
  void Measure(TWinControl*, int Index, int& H) { H = 10 + 5 * Index; }
};

TEST_F(StdCtrlsTest, ListBoxOwnerDraw) {
  TForm* f = MakeForm();
  auto* lb = new TListBox(f);
  lb->SetParent(f);
  lb->SetBounds(10, 10, 100, 120);
  TDrawLog log;
  lb->OnDrawItem = TDrawItemEvent(&log, &TDrawLog::Draw);
  lb->OnMeasureItem = TMeasureItemEvent(&log, &TDrawLog::Measure);
  lb->SetStyle(lbOwnerDrawFixed);
  lb->SetItemHeight(20);
  for (const char* s : {"a", "b", "c"}) lb->Items()->Add(s);
  lb->SetItemIndex(0);
  f->Show();
  Pump();
  EXPECT_NE(std::find(log.Drawn.begin(), log.Drawn.end(), 1), log.Drawn.end());
  EXPECT_TRUE(log.SawSelected);
  TRect r = lb->ItemRect(1);
  EXPECT_EQ(r.bottom - r.top, 20);
  TPoint p = At(lb, r.left + 10, r.top + 10);
  EXPECT_EQ(ScreenPixel(p.x, p.y) & 0xFFFFFF, 0xFF0000u);
  // Variable heights come from OnMeasureItem.
  lb->SetStyle(lbOwnerDrawVariable);
  r = lb->ItemRect(2);
  EXPECT_EQ(r.bottom - r.top, 20);
  r = lb->ItemRect(0);
  EXPECT_EQ(r.bottom - r.top, 10);
}

class TStdForm : public TForm {
  BX_CLASS(TStdForm, TForm)
public:
  explicit TStdForm(TComponent* AOwner) : TForm(AOwner, 0) {}
};

const char* const kStdForm =
    "object StdForm: TStdForm\n"
    "  Caption = 'Std'\n"
    "  object Label1: TLabel\n"
    "    Caption = '&Name'\n"
    "    FocusControl = Edit1\n"
    "    Layout = tlCenter\n"
    "  end\n"
    "  object Edit1: TEdit\n"
    "    Top = 30\n"
    "    Text = 'typed'\n"
    "    MaxLength = 8\n"
    "    CharCase = ecUpperCase\n"
    "  end\n"
    "  object Memo1: TMemo\n"
    "    Top = 60\n"
    "    Lines.Strings = (\n"
    "      'one'\n"
    "      'two')\n"
    "    ScrollBars = ssVertical\n"
    "  end\n"
    "  object Button1: TButton\n"
    "    Caption = 'OK'\n"
    "    Default = True\n"
    "    ModalResult = 1\n"
    "  end\n"
    "  object CheckBox1: TCheckBox\n"
    "    Checked = True\n"
    "  end\n"
    "  object ListBox1: TListBox\n"
    "    Items.Strings = (\n"
    "      'x'\n"
    "      'y')\n"
    "    Style = lbOwnerDrawFixed\n"
    "  end\n"
    "end\n";

TEST_F(StdCtrlsTest, FormResourcesCreateTheStandardControls) {
  RegisterFormResource("TStdForm", kStdForm);
  std::unique_ptr<TStdForm> f(CreateFormOf<TStdForm>(nullptr));
  auto* label = static_cast<TLabel*>(f->FindComponent("Label1"));
  auto* edit = static_cast<TEdit*>(f->FindComponent("Edit1"));
  auto* memo = static_cast<TMemo*>(f->FindComponent("Memo1"));
  auto* button = static_cast<TButton*>(f->FindComponent("Button1"));
  auto* check = static_cast<TCheckBox*>(f->FindComponent("CheckBox1"));
  auto* list = static_cast<TListBox*>(f->FindComponent("ListBox1"));
  ASSERT_TRUE(label && edit && memo && button && check && list);
  EXPECT_EQ(label->FocusControl(), edit);
  EXPECT_EQ(label->Layout(), tlCenter);
  EXPECT_EQ(edit->Text(), "TYPED") << "the case applies to the text read before it";
  EXPECT_EQ(edit->MaxLength(), 8);
  EXPECT_EQ(edit->CharCase(), ecUpperCase);
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->ScrollBars(), ssVertical);
  EXPECT_TRUE(button->Default());
  EXPECT_EQ(button->ModalResult(), mrOk);
  EXPECT_TRUE(check->Checked());
  EXPECT_EQ(list->Items()->Get(1), "y");
  EXPECT_EQ(list->Style(), lbOwnerDrawFixed);
  String text = ComponentToText(f.get());
  EXPECT_NE(text.find("'two'"), String::npos) << text;
  EXPECT_NE(text.find("Default = True"), String::npos) << text;
  EXPECT_NE(text.find("'TYPED'"), String::npos) << text;
  UnregisterFormResource("TStdForm");
}

TEST_F(StdCtrlsTest, StandardControlsAreRegistered) {
  for (const char* name : {"TGroupBox", "TLabel", "TEdit", "TMemo", "TButton", "TCheckBox", "TRadioButton", "TListBox",
                           "TScrollBar", "TBevel", "TSplitter", "TSpeedButton", "TPageControl", "TTabSheet",
                           "TToolBar", "TToolButton"})
    EXPECT_NE(GetClass(name), nullptr) << name;
}

// ---- Virtual list boxes and auto-complete -----------------------------------------------------

struct TVirtualData {
  std::vector<int> Asked;
  std::vector<int> Drawn;
  void Data(TWinControl*, int Index, String& Text) {
    Asked.push_back(Index);
    Text = "Item " + std::to_string(Index);
  }
  void Object(TWinControl*, int Index, TObject*& Obj) { Obj = reinterpret_cast<TObject*>(intptr_t(Index + 1)); }
  int Find(TWinControl*, String Text) { return Text.rfind("Item ", 0) == 0 ? std::atoi(Text.c_str() + 5) : -1; }
  void Draw(TWinControl*, int Index, TRect, TOwnerDrawState) { Drawn.push_back(Index); }
};

TEST_F(StdCtrlsTest, AVirtualListAsksForTheItemsItShows) {
  TForm* f = MakeForm();
  f->Show();
  auto* l = new TListBox(f);
  l->SetParent(f);
  l->SetBounds(10, 10, 150, 100);
  l->SetStyle(lbVirtual);
  l->SetCount(100000);
  TVirtualData data;
  l->OnData = TLBGetDataEvent(&data, &TVirtualData::Data);
  l->OnDataObject = TLBGetDataObjectEvent(&data, &TVirtualData::Object);
  Pump();
  EXPECT_EQ(l->Count(), 100000);
  EXPECT_EQ(l->Items()->Count(), 100000);
  // Only the visible rows were asked for, and drawn.
  ASSERT_FALSE(data.Asked.empty());
  EXPECT_LT(*std::max_element(data.Asked.begin(), data.Asked.end()), 20);
  TPoint o = At(l, 4, 2);
  int ink = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 40; ++x)
      if ((ScreenPixel(o.x + x, o.y + y) & 0xFFFFFF) != 0xFFFFFF) ++ink;
  EXPECT_GT(ink, 10);
  // Items read through the events; adding does nothing.
  EXPECT_EQ(l->Items()->Get(54321), "Item 54321");
  EXPECT_EQ(l->Items()->GetObject(7), reinterpret_cast<TObject*>(intptr_t(8)));
  EXPECT_EQ(l->Items()->Add("x"), -1);
  EXPECT_EQ(l->Count(), 100000);
  EXPECT_EQ(l->Items()->IndexOf("Item 3"), 3);  // the default search goes through OnData
  l->OnDataFind = TLBFindDataEvent(&data, &TVirtualData::Find);
  EXPECT_EQ(l->Items()->IndexOf("Item 99999"), 99999);
  // Selection and scrolling work on the count.
  l->SetItemIndex(500);
  EXPECT_EQ(l->ItemIndex(), 500);
  l->SetTopIndex(99990);
  data.Asked.clear();
  Pump();
  ASSERT_FALSE(data.Asked.empty());
  EXPECT_GE(*std::min_element(data.Asked.begin(), data.Asked.end()), 99000);
  // A new window keeps the count; a smaller count drops the selection beyond it.
  l->SetBorderStyle(bsNone);
  EXPECT_EQ(l->Count(), 100000);
  EXPECT_EQ(l->ItemIndex(), 500);
  l->SetCount(10);
  EXPECT_EQ(l->Count(), 10);
  EXPECT_EQ(l->ItemIndex(), -1);
  // Owner-drawn virtual lists hand the drawing to OnDrawItem.
  l->SetStyle(lbVirtualOwnerDraw);
  l->OnDrawItem = TDrawItemEvent(&data, &TVirtualData::Draw);
  Pump();
  EXPECT_EQ(l->Count(), 10);
  EXPECT_FALSE(data.Drawn.empty());
  // Back to a plain list: no items.
  l->SetStyle(lbStandard);
  EXPECT_EQ(l->Count(), 0);
  l->Items()->Add("real");
  EXPECT_EQ(l->Items()->Get(0), "real");
}

TEST_F(StdCtrlsTest, TypingSelectsTheMatchingItemUntilAPause) {
  TForm* f = MakeForm();
  auto* l = new TListBox(f);
  l->SetParent(f);
  l->SetBounds(10, 10, 150, 100);
  for (const char* s : {"alpha", "beta", "bravo", "brown", "Charlie", "delta"}) l->Items()->Add(s);
  TCounter changes;
  l->OnSelChange = TNotifyEvent(&changes, &TCounter::Hit);
  f->Show();
  l->SetFocus();
  Pump();
  EXPECT_TRUE(l->AutoComplete());
  EXPECT_EQ(l->AutoCompleteDelay(), 500);
  struct TStep {
    const char* Typed;
    unsigned PauseBefore;
    int Expected;
  };
  const TStep steps[] = {
      {"b", 0, 1},    {"r", 100, 2},  {"o", 100, 3},  // "bro": brown
      {"c", 600, 4},                                  // a pause: a new search ("c" finds Charlie)
      {"x", 100, 4},                                  // "cx" matches nothing: the selection stays
      {"\b", 100, 4}, {"h", 100, 4},                  // back to "c", then "ch"
      {"B", 600, 1},                                  // case does not matter
  };
  for (const TStep& s : steps) {
    FClock.Advance(s.PauseBefore);
    if (s.Typed[0] == '\b') InjectKeyPress(VK_BACK);
    else InjectText(s.Typed);
    Pump();
    EXPECT_EQ(l->ItemIndex(), s.Expected) << "after '" << s.Typed << "'";
  }
  EXPECT_EQ(changes.N, 5);
  // A longer delay keeps the typed text longer.
  l->SetAutoCompleteDelay(2000);
  FClock.Advance(3000);
  InjectText("d");
  FClock.Advance(1500);
  InjectText("e");
  Pump();
  EXPECT_EQ(l->ItemIndex(), 5);
  // Virtual lists search through OnDataFind.
  auto* v = new TListBox(f);
  v->SetParent(f);
  v->SetBounds(200, 10, 150, 100);
  v->SetStyle(lbVirtual);
  v->SetCount(50);
  TVirtualData data;
  v->OnData = TLBGetDataEvent(&data, &TVirtualData::Data);
  v->OnDataFind = TLBFindDataEvent(&data, &TVirtualData::Find);
  v->SetFocus();
  Pump();
  FClock.Advance(3000);
  InjectText("Item 42");
  Pump();
  EXPECT_EQ(v->ItemIndex(), 42);
}

TEST_F(StdCtrlsTest, ListBoxColumnsScrollWidthAndTabWidth) {
  TForm* f = MakeForm();
  auto* lb = new TListBox(f);
  lb->SetBounds(10, 10, 200, 100);
  // Kept without a window and handed to it.
  lb->SetColumns(2);
  lb->SetTabWidth(20);
  EXPECT_EQ(lb->Columns(), 2);
  EXPECT_EQ(lb->TabWidth(), 20);
  lb->SetParent(f);
  for (int i = 0; i < 30; ++i) lb->Items()->Add("item\t" + std::to_string(i));
  f->Show();
  Pump();
  DWORD style = DWORD(GetWindowLongPtr(lb->Handle(), GWL_STYLE));
  EXPECT_TRUE(style & LBS_MULTICOLUMN);
  EXPECT_TRUE(style & LBS_USETABSTOPS);
  // Two columns share the client width.
  TRect r = lb->ItemRect(0);
  EXPECT_EQ(r.right - r.left, lb->ClientWidth() / 2);
  const int rows = lb->ClientHeight() / (r.bottom - r.top);
  EXPECT_EQ(lb->ItemAtPos(TPoint{lb->ClientWidth() / 2 + 3, 2}, true), rows);
  // A new size gives the columns new widths.
  lb->SetWidth(300);
  Pump();
  r = lb->ItemRect(0);
  EXPECT_EQ(r.right - r.left, lb->ClientWidth() / 2);
  // Back to one column: the window changes its style, the items stay.
  lb->SetColumns(0);
  style = DWORD(GetWindowLongPtr(lb->Handle(), GWL_STYLE));
  EXPECT_FALSE(style & LBS_MULTICOLUMN);
  EXPECT_EQ(lb->Items()->Count(), 30);
  EXPECT_EQ(lb->ItemAtPos(TPoint{150, 2}, true), 0);
  // The scroll width goes to the window and comes back from it.
  EXPECT_EQ(lb->ScrollWidth(), 0);
  lb->SetScrollWidth(600);
  EXPECT_EQ(lb->ScrollWidth(), 600);
  EXPECT_EQ(SendMessage(lb->Handle(), LB_GETHORIZONTALEXTENT, 0, 0), 600);
  EXPECT_TRUE(GetWindowLongPtr(lb->Handle(), GWL_STYLE) & WS_HSCROLL);
  lb->SetScrollWidth(-5);
  EXPECT_EQ(lb->ScrollWidth(), 0);
  lb->SetTabWidth(0);
  EXPECT_FALSE(GetWindowLongPtr(lb->Handle(), GWL_STYLE) & LBS_USETABSTOPS);
}

TEST_F(StdCtrlsTest, ListBoxDoubleClickIsToldOnce) {
  TForm* f = MakeForm();
  auto* lb = new TListBox(f);
  lb->SetParent(f);
  lb->SetBounds(10, 10, 100, 80);
  for (const char* s : {"a", "b"}) lb->Items()->Add(s);
  f->Show();
  Pump();
  struct TCount {
    int N = 0;
    void Hit(TObject*) { ++N; }
  } count;
  lb->OnDblClick = TNotifyEvent(&count, &TCount::Hit);
  const TPoint p = lb->ClientToScreen(TPoint{20, 5});
  InjectClick(p.x, p.y);
  InjectClick(p.x, p.y);
  Pump();
  EXPECT_EQ(count.N, 1);
}

}  // namespace
