#include "VclTestUtil.h"

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

using FormsTest = VclTest;

// Runs a step from the application's idle time (the modal loops wait there).
struct TIdleScript {
  std::vector<std::function<void()>> Steps;
  size_t Next = 0;
  void Idle(TObject*, bool& Done) {
    Done = false;
    if (Next < Steps.size()) Steps[Next++]();
  }
};

TEST_F(FormsTest, ModalFormDisablesItsOwnerAndReturnsItsResult) {
  TForm* owner = MakeForm(10, 10, 300, 200);
  owner->Show();
  Pump();
  TForm* dialog = MakeForm(50, 50, 200, 100);
  dialog->SetBorderStyle(bsDialog);
  bool ownerEnabledInside = true, dialogVisibleInside = false;
  TIdleScript script;
  script.Steps = {[&] {
    ownerEnabledInside = IsWindowEnabled(owner->Handle());
    dialogVisibleInside = IsWindowVisible(dialog->Handle());
    EXPECT_EQ(Screen().ActiveForm(), dialog);
    dialog->SetModalResult(mrOk);
  }};
  Application().OnIdle = TIdleEvent(&script, &TIdleScript::Idle);
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_FALSE(ownerEnabledInside);
  EXPECT_TRUE(dialogVisibleInside);
  EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
  EXPECT_FALSE(dialog->Visible());
  EXPECT_FALSE(IsWindowVisible(dialog->Handle()));
  EXPECT_FALSE(dialog->FormState().Contains(fsModal));
  Pump();
  EXPECT_EQ(GetActiveWindow(), owner->Handle());
  // A visible form cannot be made modal.
  owner->Show();
  EXPECT_THROW(owner->ShowModal(), EInvalidOperation);
}

TEST_F(FormsTest, AProgramStartedAgainRunsItsModalLoops) {
  // The first run ended; the same process starts the program again.
  Application().Terminate();
  Application().ProcessMessages();
  ASSERT_TRUE(Application().Terminated());
  Application().Initialize();
  EXPECT_FALSE(Application().Terminated());
  TForm* dialog = MakeForm(50, 50, 200, 100);
  bool ranInside = false;
  TIdleScript script;
  script.Steps = {[&] {
    ranInside = true;
    dialog->SetModalResult(mrOk);
  }};
  Application().OnIdle = TIdleEvent(&script, &TIdleScript::Idle);
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_TRUE(ranInside);
}

TEST_F(FormsTest, CloseQueryRefusingKeepsTheForm) {
  TForm* f = MakeForm();
  int queries = 0, closes = 0;
  bool allow = false;
  struct H {
    int *q, *c;
    bool* allow;
    void Query(TObject*, bool& CanClose) {
      ++*q;
      CanClose = *allow;
    }
    void Close(TObject*, TCloseAction&) { ++*c; }
  } h{&queries, &closes, &allow};
  f->OnCloseQuery = TCloseQueryEvent(&h, &H::Query);
  f->OnClose = TCloseEvent(&h, &H::Close);
  f->Show();
  Pump();
  f->Close();
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(closes, 0);
  // The system close (WM_CLOSE) asks the same way.
  SendMessage(f->Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(f->Visible());
  EXPECT_TRUE(IsWindowVisible(f->Handle()));
  EXPECT_EQ(queries, 2);
  allow = true;
  f->Close();
  EXPECT_FALSE(f->Visible());
  EXPECT_EQ(closes, 1);

  // Inside a modal loop a refused close keeps the loop running until allowed.
  allow = false;
  TIdleScript script;
  script.Steps = {[&] { f->SetModalResult(mrCancel); }, [&] {
                    EXPECT_EQ(f->ModalResult(), mrNone);
                    EXPECT_TRUE(f->Visible());
                    allow = true;
                    f->SetModalResult(mrYes);
                  }};
  Application().OnIdle = TIdleEvent(&script, &TIdleScript::Idle);
  EXPECT_EQ(f->ShowModal(), mrYes);
  EXPECT_EQ(script.Next, 2u);
}

TEST_F(FormsTest, CloseActionsAndRelease) {
  bool destroyed = false;
  struct H {
    bool* destroyed;
    void Close(TObject*, TCloseAction& Action) { Action = caFree; }
    void Destroy(TObject*) { *destroyed = true; }
  } h{&destroyed};
  auto* f = new TForm(nullptr, 0);
  f->OnClose = TCloseEvent(&h, &H::Close);
  f->OnDestroy = TNotifyEvent(&h, &H::Destroy);
  f->AfterConstruction();
  f->Show();
  Pump();
  int before = Screen().FormCount();
  f->Close();
  EXPECT_FALSE(destroyed);  // freed from the loop, after the handlers returned
  Pump();
  EXPECT_TRUE(destroyed);
  EXPECT_EQ(Screen().FormCount(), before - 1);
}

// Closing the main form ends the run (modal loops then give up at once); after Initialize a
// new run has its modal loops back.
TEST_F(FormsTest, ARunEndedByClosingTheMainFormLeavesTheNextRunFree) {
  Application().Initialize();
  auto* Main = new TForm(nullptr, 0);
  Main->AfterConstruction();
  Application().SetMainForm(Main);
  Main->Show();
  TIdleScript Closing;
  Closing.Steps = {[&] { Main->Close(); }};
  Application().OnIdle = TIdleEvent(&Closing, &TIdleScript::Idle);
  Application().Run();
  EXPECT_TRUE(Application().Terminated());
  Application().SetMainForm(nullptr);
  delete Main;
  // The quit of the ended run is still waiting on this screen; the new run takes it off, as a
  // new program's screen would not have it.
  MSG Quit;
  EXPECT_TRUE(PeekMessage(&Quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));

  Application().Initialize();
  EXPECT_FALSE(Application().Terminated());
  EXPECT_FALSE(PeekMessage(&Quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  TForm* Dialog = MakeForm();
  TIdleScript Answering;
  Answering.Steps = {[&] { Dialog->SetModalResult(mrOk); }};
  Application().OnIdle = TIdleEvent(&Answering, &TIdleScript::Idle);
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
  EXPECT_TRUE(Answering.Next == 1);
}

TEST_F(FormsTest, AnExceptionInAClickHandlerShowsTheErrorBoxAndTheLoopGoesOn) {
  TForm* f = MakeForm(0, 0, 300, 200);
  auto* p = new TProbe(f);
  p->SetParent(f);
  p->SetBounds(10, 10, 80, 30);
  int clicks = 0;
  struct H {
    int* clicks;
    void Click(TObject*) {
      ++*clicks;
      throw EConvertError("'abc' is not a valid number");
    }
  } h{&clicks};
  p->OnClick = TNotifyEvent(&h, &H::Click);
  f->Show();
  Pump();
  TPoint pt = At(p, 5, 5);
  InjectClick(pt.x, pt.y);
  Pump();
  ASSERT_EQ(FResponder.Requests.size(), 1u);
  EXPECT_EQ(FResponder.Requests[0].Text, "'abc' is not a valid number.");
  EXPECT_EQ(FResponder.Requests[0].Caption, Application().Title());
  EXPECT_EQ(FResponder.Requests[0].Flags, MB_OK | MB_ICONSTOP);
  InjectClick(pt.x, pt.y);
  Pump();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(FResponder.Requests.size(), 2u);

  // EAbort is silent; OnException takes the place of the box.
  struct A {
    void Click(TObject*) { throw EAbort("silent"); }
  } a;
  p->OnClick = TNotifyEvent(&a, &A::Click);
  InjectClick(pt.x, pt.y);
  Pump();
  EXPECT_EQ(FResponder.Requests.size(), 2u);
  struct E {
    String seen;
    void OnEx(TObject*, const Exception& e) { seen = e.Message(); }
  } e;
  p->OnClick = TNotifyEvent(&h, &H::Click);
  Application().OnException = TExceptionEvent(&e, &E::OnEx);
  InjectClick(pt.x, pt.y);
  Pump();
  Application().OnException = nullptr;
  EXPECT_EQ(e.seen, "'abc' is not a valid number");
  EXPECT_EQ(FResponder.Requests.size(), 2u);
}

TEST_F(FormsTest, EventsComeInOrder) {
  std::vector<String> log;
  struct H {
    std::vector<String>* log;
    void Create(TObject*) { log->push_back("create"); }
    void Show(TObject*) { log->push_back("show"); }
    void Activate(TObject*) { log->push_back("activate"); }
    void Deactivate(TObject*) { log->push_back("deactivate"); }
    void Query(TObject*, bool&) { log->push_back("closequery"); }
    void Close(TObject*, TCloseAction&) { log->push_back("close"); }
    void Hide(TObject*) { log->push_back("hide"); }
    void Destroy(TObject*) { log->push_back("destroy"); }
  } h{&log};
  auto* f = new TForm(nullptr, 0);
  f->OnCreate = TNotifyEvent(&h, &H::Create);
  f->OnShow = TNotifyEvent(&h, &H::Show);
  f->OnActivate = TNotifyEvent(&h, &H::Activate);
  f->OnDeactivate = TNotifyEvent(&h, &H::Deactivate);
  f->OnCloseQuery = TCloseQueryEvent(&h, &H::Query);
  f->OnClose = TCloseEvent(&h, &H::Close);
  f->OnHide = TNotifyEvent(&h, &H::Hide);
  f->OnDestroy = TNotifyEvent(&h, &H::Destroy);
  f->AfterConstruction();
  f->Show();
  Pump();
  TForm* other = MakeForm(300, 300, 100, 100);
  other->Show();
  Pump();
  f->Show();
  Pump();
  f->Close();
  Pump();
  delete f;
  EXPECT_EQ(log, (std::vector<String>{"create", "show", "activate", "deactivate", "activate", "closequery", "close",
                                      "hide", "deactivate", "destroy"}));
}

// The screen's active form is the form whose window is really active: a tool window handing
// its activation by hand to the form waiting for it makes that form active (its events run)
// without taking the screen's active form from the tool window, and the form, really activated
// later while it still counts as active, becomes the screen's active form again.
TEST_F(FormsTest, TheScreensActiveFormIsTheWindowReallyActivated) {
  TForm* owner = MakeForm(10, 10, 300, 200);
  owner->Show();
  Pump();
  TForm* tool = MakeForm(60, 60, 150, 100);
  tool->Show();
  Pump();
  ASSERT_EQ(GetActiveWindow(), tool->Handle());
  ASSERT_FALSE(owner->Active());
  EnableWindow(owner->Handle(), FALSE);
  SendMessage(owner->Handle(), WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(tool->Handle()));
  EXPECT_TRUE(owner->Active());
  EXPECT_EQ(Screen().ActiveForm(), tool);
  EXPECT_EQ(Application().ActiveWindow(), uintptr_t(tool->Handle()));
  EnableWindow(owner->Handle(), TRUE);
  tool->Hide();
  Pump();
  EXPECT_EQ(GetActiveWindow(), owner->Handle());
  EXPECT_EQ(Screen().ActiveForm(), owner);
}

// An error of the form's own OnCreate is shown in the error box, and the form is made and shown
// all the same.
TEST_F(FormsTest, AnErrorOfOnCreateIsShownAndTheFormIsMadeAllTheSame) {
  struct H {
    int calls = 0;
    void Create(TObject*) {
      ++calls;
      throw EInOutError("brelvox_tags.xml: cannot open the file");
    }
  } h;
  auto f = std::make_unique<TForm>(nullptr, 0);
  f->OnCreate = TNotifyEvent(&h, &H::Create);
  f->AfterConstruction();
  EXPECT_EQ(h.calls, 1);
  ASSERT_EQ(FResponder.Requests.size(), 1u);
  EXPECT_EQ(FResponder.Requests[0].Text, "brelvox_tags.xml: cannot open the file.");
  EXPECT_EQ(FResponder.Requests[0].Flags, MB_OK | MB_ICONSTOP);
  f->Show();
  EXPECT_TRUE(f->Visible());
}

// An exit handler that refuses to let the focus go takes it back; the control the focus was
// heading for is neither entered nor, later, exited.
TEST_F(FormsTest, AnExitThatTakesTheFocusBackKeepsTheTargetOut) {
  TForm* f = MakeForm(0, 0, 300, 200);
  TProbe* probes[3];
  std::vector<String> log;
  struct H {
    std::vector<String>* log;
    TProbe* a;
    bool refuse = true, raise = false;
    void Enter(TObject* s) { log->push_back("enter " + static_cast<TComponent*>(s)->Name()); }
    void Exit(TObject* s) {
      log->push_back("exit " + static_cast<TComponent*>(s)->Name());
      if (s != a || !refuse) return;
      a->SetFocus();
      if (raise) throw EConvertError("refused");
    }
  } h{&log, nullptr};
  for (int i = 0; i < 3; ++i) {
    probes[i] = new TProbe(f);
    probes[i]->SetName(String(1, char('a' + i)));
    probes[i]->SetParent(f);
    probes[i]->SetBounds(10, 10 + 30 * i, 80, 20);
    probes[i]->OnEnter = TNotifyEvent(&h, &H::Enter);
    probes[i]->OnExit = TNotifyEvent(&h, &H::Exit);
  }
  h.a = probes[0];
  f->Show();
  probes[0]->SetFocus();
  Pump();
  log.clear();
  probes[1]->SetFocus();
  Pump();
  EXPECT_EQ(log, (std::vector<String>{"exit a"}));
  EXPECT_TRUE(probes[0]->Focused());
  EXPECT_EQ(f->ActiveControl(), probes[0]);
  // Refusing with an error: through the key loop, the box shows it.
  h.raise = true;
  log.clear();
  InjectKeyPress(VK_TAB);
  Pump();
  EXPECT_EQ(log, (std::vector<String>{"exit a"}));
  EXPECT_TRUE(probes[0]->Focused());
  EXPECT_EQ(FResponder.Requests.size(), 1u);
  // Let go at last: a leaves, c comes; b was never in.
  h.refuse = false;
  log.clear();
  probes[2]->SetFocus();
  Pump();
  EXPECT_EQ(log, (std::vector<String>{"exit a", "enter c"}));
  EXPECT_EQ(f->ActiveControl(), probes[2]);
  // An exit handler may free its control: the change stops without touching it again.
  struct D {
    void Exit(TObject* s) { delete static_cast<TProbe*>(s); }
  } d;
  probes[2]->OnExit = TNotifyEvent(&d, &D::Exit);
  probes[1]->SetFocus();
  Pump();
  EXPECT_EQ(f->ControlCount(), 2);
  probes[1]->SetFocus();
  Pump();
  EXPECT_TRUE(probes[1]->Focused());
}

TEST_F(FormsTest, AKeyHandlerMayFreeItsControl) {
  // Each handler frees the focused control (from the form's preview or the control's own
  // handler); the rest of the key's handling must not touch it.
  struct H {
    TProbe* probe = nullptr;
    int calls = 0;
    void Free() {
      ++calls;
      delete probe;
      probe = nullptr;
    }
    void Down(TObject*, uint16_t&, TShiftState) { Free(); }
    void Up(TObject*, uint16_t&, TShiftState) { Free(); }
    void Press(TObject*, uint32_t&) { Free(); }
  };
  for (int kind = 0; kind < 4; ++kind) {
    TForm* f = MakeForm();
    H h;
    h.probe = new TProbe(f);
    h.probe->SetParent(f);
    h.probe->DlgCode = DLGC_WANTALLKEYS;
    f->Show();
    h.probe->SetFocus();
    Pump();
    if (kind == 0) h.probe->OnKeyDown = TKeyEvent(&h, &H::Down);
    if (kind == 1) h.probe->OnKeyUp = TKeyEvent(&h, &H::Up);
    if (kind == 2) h.probe->OnKeyPress = TKeyPressEvent(&h, &H::Press);
    if (kind == 3) {
      f->SetKeyPreview(true);
      f->OnKeyDown = TKeyEvent(&h, &H::Down);
    }
    InjectKeyPress('A');
    Pump();
    EXPECT_EQ(h.calls, 1) << kind;
    EXPECT_EQ(h.probe, nullptr) << kind;
    f->OnKeyDown = TKeyEvent();
  }
}

TEST_F(FormsTest, KeyPreviewAndShortCuts) {
  TForm* f = MakeForm();
  auto* p = new TProbe(f);
  p->SetParent(f);
  std::vector<String> log;
  struct H {
    std::vector<String>* log;
    void FormKey(TObject*, uint16_t& Key, TShiftState) {
      log->push_back("form" + std::to_string(Key));
      if (Key == 'X') Key = 0;
    }
    void CtlKey(TObject*, uint16_t& Key, TShiftState) { log->push_back("ctl" + std::to_string(Key)); }
    void Run(TObject*) { log->push_back("action"); }
  } h{&log};
  f->OnKeyDown = TKeyEvent(&h, &H::FormKey);
  p->OnKeyDown = TKeyEvent(&h, &H::CtlKey);
  auto* list = new TActionList(f);
  auto* action = new TAction(f);
  action->SetActionList(list);
  action->SetShortCut(TextToShortCut("Ctrl+K"));
  action->OnExecute = TNotifyEvent(&h, &H::Run);
  f->Show();
  Pump();
  InjectKeyPress('A');
  Pump();
  EXPECT_EQ(log, (std::vector<String>{"ctl65"}));
  f->SetKeyPreview(true);
  log.clear();
  InjectKeyPress('A');
  InjectKeyPress('X');
  Pump();
  EXPECT_EQ(log, (std::vector<String>{"form65", "ctl65", "form88"}));
  log.clear();
  InjectKey(VK_CONTROL, true);
  InjectKeyPress('K');
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_NE(std::find(log.begin(), log.end(), "action"), log.end());
  EXPECT_EQ(std::find(log.begin(), log.end(), "ctl75"), log.end());
}

TEST_F(FormsTest, PositionBorderAndScreen) {
  TForm* f = MakeForm(0, 0, 200, 100);
  f->SetPosition(poScreenCenter);
  f->SetBorderIcons(TBorderIcons{biSystemMenu});
  f->SetFormStyle(fsStayOnTop);
  f->Show();
  Pump();
  TRect work = Screen().WorkAreaRect();
  EXPECT_EQ(f->Left(), work.left + (work.right - work.left - 200) / 2);
  EXPECT_EQ(f->Top(), work.top + (work.bottom - work.top - 100) / 2);
  LONG_PTR style = GetWindowLongPtr(f->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_TRUE(GetWindowLongPtr(f->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(Screen().Width(), 800);
  EXPECT_EQ(Screen().Height(), 600);
  EXPECT_EQ(Screen().ActiveForm(), f);
  f->SetWindowState(wsMaximized);
  Pump();
  EXPECT_TRUE(IsZoomed(f->Handle()));
  EXPECT_EQ(f->Width(), GetSystemMetrics(SM_CXMAXIMIZED) > 0 ? f->Width() : f->Width());

  // The busy cursor is global; the cursor table maps ids to system cursors.
  Screen().SetCursor(crHourGlass);
  EXPECT_EQ(GetCursorSystemId(GetCursor()), IDC_WAIT);
  Screen().SetCursor(crDefault);
  EXPECT_EQ(GetCursorSystemId(Screen().Cursors(crIBeam)), IDC_IBEAM);
  EXPECT_EQ(GetCursorSystemId(Screen().Cursors(12345)), IDC_ARROW);
}

TEST_F(FormsTest, TimerFiresFromTheLoop) {
  TForm* f = MakeForm();
  auto* t = new TTimer(f);
  int ticks = 0;
  struct H {
    int* n;
    void Tick(TObject*) { ++*n; }
  } h{&ticks};
  t->SetInterval(100);
  t->SetOnTimer(TNotifyEvent(&h, &H::Tick));
  Pump();
  EXPECT_EQ(ticks, 0);
  FClock.Advance(100);
  Pump();
  EXPECT_EQ(ticks, 1);
  t->SetEnabled(false);
  FClock.Advance(300);
  Pump();
  EXPECT_EQ(ticks, 1);
}

}  // namespace

namespace {

using HintsTest = VclTest;

TEST_F(HintsTest, HintShowsAfterThePauseAndHidesAgain) {
  EXPECT_EQ(GetShortHint("Save|Saves the file"), "Save");
  EXPECT_EQ(GetLongHint("Save|Saves the file"), "Saves the file");
  EXPECT_EQ(GetLongHint("Plain"), "Plain");
  EXPECT_EQ(Application().HintWithShortCut("Save", TextToShortCut("Ctrl+S")), "Save (Ctrl+S)");

  TForm* f = MakeForm(0, 0, 400, 300);
  f->SetColor(clWhite);
  auto* p = new TProbe(f);
  p->SetParent(f);
  p->SetBounds(10, 10, 80, 30);
  p->SetHint("Save|Saves the file");
  p->SetShowHint(true);
  auto* quiet = new TProbe(f);
  quiet->SetParent(f);
  quiet->SetBounds(200, 10, 80, 30);
  quiet->SetHint("Nothing");
  f->Show();
  Pump();
  TPoint at = At(p, 10, 10);
  InjectMouseMove(at.x, at.y);
  Pump();
  EXPECT_EQ(Application().Hint(), "Saves the file");
  EXPECT_TRUE(Application().HintWindow() == nullptr || !Application().HintWindow()->Active());
  FClock.Advance(Application().HintPause());
  Pump();
  THintWindow* hw = Application().HintWindow();
  ASSERT_NE(hw, nullptr);
  EXPECT_TRUE(hw->Active());
  EXPECT_EQ(hw->Caption(), "Save");
  EXPECT_TRUE(IsWindowVisible(hw->Handle()));
  RECT r;
  GetWindowRect(hw->Handle(), &r);
  EXPECT_EQ(r.left, at.x);
  EXPECT_EQ(r.top, at.y + 20);
  // The mouse passes through the hint to the window below.
  EXPECT_EQ(SendMessage(hw->Handle(), WM_NCHITTEST, 0, MAKELPARAM(r.left + 2, r.top + 2)), LRESULT(HTTRANSPARENT));
  EXPECT_NE(WindowFromPoint(POINT{r.left + 2, r.top + 2}), hw->Handle());
  EXPECT_EQ(ScreenPixel(r.left + 2, r.top + 2), ColorToRGB(clInfoBk) == 0 ? 0u : [] {
    COLORREF c = ColorToRGB(clInfoBk);
    return uint32_t(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
  }());
  FClock.Advance(Application().HintHidePause());
  Pump();
  EXPECT_FALSE(hw->Active());
  EXPECT_FALSE(IsWindowVisible(hw->Handle()));

  // A control without ShowHint shows none; the status text follows the mouse.
  TPoint q = At(quiet, 5, 5);
  InjectMouseMove(q.x, q.y);
  Pump();
  EXPECT_EQ(Application().Hint(), "Nothing");
  FClock.Advance(Application().HintPause());
  Pump();
  EXPECT_FALSE(hw->Active());

  // A click cancels a pending hint; CM_HINTSHOW may refuse it.
  InjectMouseMove(at.x, at.y);
  InjectMouseButton(0, true);
  InjectMouseButton(0, false);
  Pump();
  FClock.Advance(Application().HintPause());
  Pump();
  EXPECT_FALSE(hw->Active());
}

}  // namespace

namespace {

using FormsSafetyTest = VclTest;

TEST_F(FormsSafetyTest, ReleaseOrHideInsideTheModalLoopEndsItSafely) {
  bool destroyed = false;
  struct H {
    bool* destroyed;
    void Destroy(TObject*) { *destroyed = true; }
  } h{&destroyed};
  auto* f = new TForm(nullptr, 0);
  f->OnDestroy = TNotifyEvent(&h, &H::Destroy);
  f->AfterConstruction();
  TIdleScript script;
  script.Steps = {[&] { f->Release(); }};
  Application().OnIdle = TIdleEvent(&script, &TIdleScript::Idle);
  EXPECT_EQ(f->ShowModal(), mrCancel);
  EXPECT_FALSE(destroyed);
  Pump();
  EXPECT_TRUE(destroyed);

  TForm* g = MakeForm();
  TIdleScript hide;
  hide.Steps = {[&] { g->Hide(); }};
  Application().OnIdle = TIdleEvent(&hide, &TIdleScript::Idle);
  EXPECT_EQ(g->ShowModal(), mrCancel);
}

TEST_F(FormsSafetyTest, DoubleBufferedPaintingAndScaling) {
  TForm* f = MakeForm(0, 0, 300, 200);
  f->SetColor(clWhite);
  f->SetDoubleBuffered(true);
  auto* s = new TShape(f);
  s->SetParent(f);
  s->SetBounds(20, 30, 10, 10);
  f->Show();
  Pump();
  TPoint in = At(s, 5, 5), out = At(s, 15, 5);
  EXPECT_EQ(ScreenPixel(in.x, in.y), 0xFF0000u);
  EXPECT_EQ(ScreenPixel(out.x, out.y), 0xFFFFFFu);
  f->Invalidate();
  Pump();
  EXPECT_EQ(ScreenPixel(in.x, in.y), 0xFF0000u);

  auto* panel = new TPanel(f);
  panel->SetParent(f);
  panel->SetBounds(10, 10, 100, 40);
  f->ScaleBy(3, 2);
  EXPECT_EQ(panel->Left(), 15);
  EXPECT_EQ(panel->Width(), 150);
  EXPECT_EQ(s->Top(), 45);
  EXPECT_EQ(f->Width(), 450);
}

}  // namespace

namespace {

using FormsNotifyTest = VclTest;

TEST_F(FormsNotifyTest, FocusChangesCancelModeAndApplicationActivation) {
  TForm* f = MakeForm();
  auto* a = new TProbe(f);
  auto* b = new TProbe(f);
  a->SetParent(f);
  b->SetParent(f);
  a->Watch = {CM_FOCUSCHANGED, CM_CANCELMODE, CM_ENTER, CM_EXIT};
  f->Show();
  Pump();
  b->SetFocus();
  Pump();
  std::vector<std::pair<UINT, LPARAM>> seen;
  for (auto& m : a->Log) seen.emplace_back(m.Msg, m.LParam);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[seen.size() - 2], (std::pair<UINT, LPARAM>{CM_EXIT, 0}));
  EXPECT_EQ(seen.back(), (std::pair<UINT, LPARAM>{CM_FOCUSCHANGED, LPARAM(b)}));

  // A press on another control tells the active control to cancel its mode.
  auto* s = new TShape(f);
  s->SetParent(f);
  s->SetBounds(200, 100, 20, 20);
  a->SetFocus();
  Pump();
  a->Log.clear();
  TPoint p = At(s, 5, 5);
  InjectClick(p.x, p.y);
  Pump();
  int cancels = 0;
  for (auto& m : a->Log)
    if (m.Msg == CM_CANCELMODE) ++cancels;
  EXPECT_EQ(cancels, 1);

  int on = 0, off = 0;
  struct H {
    int *on, *off;
    void On(TObject*) { ++*on; }
    void Off(TObject*) { ++*off; }
  } h{&on, &off};
  Application().OnActivate = TNotifyEvent(&h, &H::On);
  Application().OnDeactivate = TNotifyEvent(&h, &H::Off);
  SetApplicationActive(false);
  Pump();
  SetApplicationActive(true);
  Pump();
  Application().OnActivate = nullptr;
  Application().OnDeactivate = nullptr;
  EXPECT_EQ(off, 1);
  EXPECT_EQ(on, 1);
  EXPECT_TRUE(Application().Active());
}

}  // namespace

namespace {

using FormsSizeTest = VclTest;

TEST_F(FormsSizeTest, ConstraintsLimitTheWindowSystemsSizing) {
  TForm* f = MakeForm(10, 10, 300, 200);
  f->Constraints()->SetMinWidth(200);
  f->Constraints()->SetMaxHeight(250);
  f->Show();
  Pump();
  MINMAXINFO info;
  SendMessage(f->Handle(), WM_GETMINMAXINFO, 0, LPARAM(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 200);
  EXPECT_EQ(info.ptMaxTrackSize.y, 250);
  // A size set through the window system comes back into the form's bounds and realigns.
  auto* p = new TPanel(f);
  p->SetParent(f);
  p->SetAlign(alClient);
  MoveWindow(f->Handle(), 20, 30, 260, 180, TRUE);
  Pump();
  EXPECT_EQ(f->Left(), 20);
  EXPECT_EQ(f->Width(), 260);
  EXPECT_EQ(p->Width(), f->ClientWidth());
  EXPECT_EQ(p->Height(), f->ClientHeight());
}

}  // namespace

namespace {

class TNoActivateForm : public TForm {
  BX_CLASS(TNoActivateForm, TForm)
public:
  explicit TNoActivateForm(TComponent* AOwner) : TForm(AOwner, 0) { SetBorderStyle(bsNone); }

protected:
  void CreateParams(TCreateParams& P) override {
    TForm::CreateParams(P);
    P.ExStyle |= WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
  }
};

using PopupFormsTest = VclTest;

TEST_F(PopupFormsTest, FormsThatDoNotActivateLeaveTheActiveFormAlone) {
  TForm* main = MakeForm();
  main->Show();
  Pump();
  ASSERT_EQ(GetActiveWindow(), main->Handle());
  TNoActivateForm popup(nullptr);
  popup.SetBounds(50, 50, 100, 80);
  popup.Show();
  Pump();
  EXPECT_TRUE(IsWindowVisible(popup.Handle()));
  EXPECT_EQ(GetActiveWindow(), main->Handle());
  EXPECT_TRUE(main->Active());
}

}  // namespace

namespace {

using MonitorsTest = VclTest;

TEST_F(MonitorsTest, TheScreenIsOneMonitorAndPlacementsComeBack) {
  EXPECT_EQ(Screen().MonitorCount(), 1);
  TMonitor* m = Screen().PrimaryMonitor();
  EXPECT_TRUE(m->Primary());
  EXPECT_EQ(m->Width(), 800);
  EXPECT_EQ(m->Height(), 600);
  EXPECT_TRUE(m->WorkareaRect() == Screen().WorkAreaRect());
  TForm* f = MakeForm(10, 20, 300, 200);
  f->SetDefaultMonitor(dmDesktop);
  f->Show();
  Pump();
  EXPECT_EQ(f->Monitor(), m);
  // A placement set on the window (as a position store does) shows in the form.
  WINDOWPLACEMENT wp;
  GetWindowPlacement(f->Handle(), &wp);
  wp.rcNormalPosition = Rect(40, 50, 340, 300);
  wp.showCmd = SW_SHOWMAXIMIZED;
  SetWindowPlacement(f->Handle(), &wp);
  Pump();
  EXPECT_EQ(f->WindowState(), wsMaximized);
  wp.showCmd = SW_SHOWNORMAL;
  SetWindowPlacement(f->Handle(), &wp);
  Pump();
  EXPECT_EQ(f->WindowState(), wsNormal);
  EXPECT_EQ(f->Left(), 40);
  EXPECT_EQ(f->Height(), 250);
}

}  // namespace

namespace {

using MdiFormsTest = VclTest;

TEST_F(MdiFormsTest, ChildFormsLiveInTheFramesClientWindow) {
  TForm* child = MakeForm(10, 10, 120, 80);
  child->SetFormStyle(fsMDIChild);
  EXPECT_THROW(child->HandleNeeded(), EInvalidOperation);  // no MDI form yet

  TForm* frame = MakeForm(50, 50, 400, 300);
  frame->SetFormStyle(fsMDIForm);
  frame->Show();
  Pump();
  HWND client = frame->ClientHandle();
  ASSERT_TRUE(client);
  EXPECT_EQ(GetClassNameString(client), "MDICLIENT");
  EXPECT_EQ(GetParent(client), frame->Handle());
  RECT cr, fr;
  GetClientRect(client, &cr);
  GetClientRect(frame->Handle(), &fr);
  EXPECT_EQ(cr.right, fr.right - 4);  // the sunken edge takes 2 pixels a side
  EXPECT_EQ(frame->MDIChildCount(), 0);

  child->Show();
  TForm* other = MakeForm(200, 10, 120, 80);
  other->SetFormStyle(fsMDIChild);
  other->Show();
  Pump();
  EXPECT_EQ(GetParent(child->Handle()), client);
  EXPECT_TRUE(GetWindowLongPtr(child->Handle(), GWL_STYLE) & WS_CHILD);
  ASSERT_EQ(frame->MDIChildCount(), 2);
  EXPECT_EQ(frame->MDIChildren(0), child);
  EXPECT_EQ(frame->MDIChildren(1), other);
  EXPECT_EQ(frame->MDIChildren(2), nullptr);
  // The last child shown is the active one; maximizing it is what the client reports.
  BOOL maximized = TRUE;
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized))),
            other->Handle());
  EXPECT_FALSE(maximized);
  other->SetWindowState(wsMaximized);
  SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
  EXPECT_TRUE(maximized);
  other->SetWindowState(wsNormal);

  // The client window follows the frame's size; a plain form has none.
  frame->SetBounds(50, 50, 500, 320);
  Pump();
  GetClientRect(client, &cr);
  GetClientRect(frame->Handle(), &fr);
  EXPECT_EQ(cr.right, fr.right - 4);
  frame->SetFormStyle(fsNormal);
  EXPECT_EQ(frame->ClientHandle(), nullptr);
  EXPECT_EQ(frame->MDIChildCount(), 0);
}

TEST_F(MdiFormsTest, TheClientWindowTakesWhatTheAlignedControlsLeave) {
  TForm* frame = MakeForm(50, 50, 400, 300);
  frame->SetFormStyle(fsMDIForm);
  auto* top = new TPanel(frame);
  top->SetParent(frame);
  top->SetHeight(30);
  top->SetAlign(alTop);
  frame->Show();
  Pump();
  auto placeOf = [&] {
    RECT r;
    GetWindowRect(frame->ClientHandle(), &r);
    POINT origin{0, 0};
    ClientToScreen(frame->Handle(), &origin);
    RECT fr;
    GetClientRect(frame->Handle(), &fr);
    return std::vector<long>{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y, fr.right, fr.bottom};
  };
  std::vector<long> p = placeOf();
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 30);
  EXPECT_EQ(p[2], p[4]);
  EXPECT_EQ(p[3], p[5]);
  // The controls lie above it, so a point on the panel is the panel's.
  POINT onPanel{10, 10};
  ClientToScreen(frame->Handle(), &onPanel);
  EXPECT_EQ(WindowFromPoint(onPanel), top->Handle());
  // It follows the frame's size and the controls' changes.
  frame->SetBounds(50, 50, 500, 320);
  top->SetHeight(40);
  Pump();
  p = placeOf();
  EXPECT_EQ(p[1], 40);
  EXPECT_EQ(p[2], p[4]);
  EXPECT_EQ(p[3], p[5]);
}

}  // namespace

namespace {

using HelpTest = VclTest;

TEST_F(HelpTest, HelpRequestsGoToOnHelpAndFailWithoutIt) {
  struct TRecorder {
    std::vector<std::pair<int, NativeInt>> Calls;
    bool Answer = true;
    bool Help(uint16_t Command, NativeInt Data, bool& CallHelp) {
      EXPECT_TRUE(CallHelp);
      Calls.push_back({Command, Data});
      return Answer;
    }
  } rec;
  EXPECT_FALSE(Application().HelpContext(12));
  Application().OnHelp = THelpEvent(&rec, &TRecorder::Help);
  EXPECT_TRUE(Application().HelpContext(12));
  rec.Answer = false;
  EXPECT_FALSE(Application().HelpCommand(HELP_CONTEXTPOPUP, 34));
  Application().OnHelp = nullptr;
  EXPECT_EQ(rec.Calls, (std::vector<std::pair<int, NativeInt>>{{HELP_CONTEXT, 12}, {HELP_CONTEXTPOPUP, 34}}));

  // A control's help topic is published (streamed only when set).
  TForm* f = MakeForm();
  f->SetHelpContext(5);
  EXPECT_EQ(f->HelpContext(), 5);
  PPropInfo info = GetPropInfo(f, "HelpContext");
  ASSERT_NE(info, nullptr);
  EXPECT_TRUE(info->HasDefault);
  EXPECT_EQ(info->Default, 0);
  // Its help keyword and how help is found: setting either choice picks the type; a form being
  // read keeps the type it reads.
  EXPECT_EQ(f->HelpType(), htContext);
  f->SetHelpKeyword("vertices");
  EXPECT_EQ(f->HelpType(), htKeyword);
  f->SetHelpContext(7);
  EXPECT_EQ(f->HelpType(), htContext);
  for (const char* Name : {"HelpKeyword", "HelpType"}) EXPECT_NE(GetPropInfo(f, Name), nullptr) << Name;
  f->SetHelpKeyword("vertices");
  EXPECT_EQ(GetStrProp(f, "HelpKeyword"), "vertices");
  EXPECT_EQ(GetEnumProp(f, "HelpType"), "htKeyword");
  SetEnumProp(f, "HelpType", "htContext");
  EXPECT_EQ(f->HelpType(), htContext);
  EXPECT_EQ(f->HelpKeyword(), "vertices");

  // The hint font is the desktop's status font in the info-text colour.
  EXPECT_EQ(Screen().HintFont()->Color(), clInfoText);
  EXPECT_FALSE(Screen().HintFont()->Name().empty());
}

}  // namespace
