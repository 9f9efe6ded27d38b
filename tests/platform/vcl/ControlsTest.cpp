#include "VclTestUtil.h"

#include "platform/controls/NativeControls.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace {

TRect WindowBounds(TWinControl* c) {
  RECT r;
  GetWindowRect(c->Handle(), &r);
  POINT pts[2] = {{r.left, r.top}, {r.right, r.bottom}};
  MapWindowPoints(nullptr, GetParent(c->Handle()), pts, 2);
  return Rect(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
}

void ExpectBounds(TControl* c, int l, int t, int w, int h) {
  EXPECT_EQ(c->Left(), l) << c->Name();
  EXPECT_EQ(c->Top(), t) << c->Name();
  EXPECT_EQ(c->Width(), w) << c->Name();
  EXPECT_EQ(c->Height(), h) << c->Name();
}

using ControlsTest = VclTest;

TEST_F(ControlsTest, AlignedPanelsLayOutAndFollowResize) {
  TForm* f = MakeForm(10, 10, 400, 300);
  auto panel = [&](const char* name, TAlign align, int size) {
    auto* p = new TPanel(f);
    p->SetName(name);
    p->SetParent(f);
    p->SetBounds(0, 0, size, size);
    p->SetAlign(align);
    return p;
  };
  TPanel* top = panel("Top", alTop, 40);
  TPanel* bottom = panel("Bottom", alBottom, 30);
  TPanel* left = panel("Left", alLeft, 50);
  TPanel* right = panel("Right", alRight, 60);
  TPanel* client = panel("Client", alClient, 10);
  auto* anchored = new TPanel(f);
  anchored->SetParent(client);
  anchored->SetBounds(5, 5, 20, 20);
  anchored->SetAnchors(TAnchors{akRight, akBottom});
  // Nested alignment: the inner panel fills its parent inside the bevel.
  auto* inner = new TPanel(f);
  inner->SetParent(left);
  inner->SetAlign(alClient);

  f->Show();
  Pump();
  auto check = [&] {
    int cw = f->ClientWidth(), ch = f->ClientHeight();
    ExpectBounds(top, 0, 0, cw, 40);
    ExpectBounds(bottom, 0, ch - 30, cw, 30);
    ExpectBounds(left, 0, 40, 50, ch - 70);
    ExpectBounds(right, cw - 60, 40, 60, ch - 70);
    ExpectBounds(client, 50, 40, cw - 110, ch - 70);
    ExpectBounds(inner, 1, 1, 48, ch - 72);
    EXPECT_TRUE(WindowBounds(client) == client->BoundsRect());
    EXPECT_TRUE(WindowBounds(bottom) == bottom->BoundsRect());
  };
  check();
  int cw0 = client->ClientWidth(), ch0 = client->ClientHeight();
  f->SetBounds(10, 10, 500, 420);
  Pump();
  check();
  ExpectBounds(anchored, 5 + client->ClientWidth() - cw0, 5 + client->ClientHeight() - ch0, 20, 20);

  // Hiding an aligned panel gives its room to the others; DisableAlign defers the work.
  f->DisableAlign();
  top->Hide();
  EXPECT_EQ(left->Top(), 40);
  f->EnableAlign();
  EXPECT_EQ(left->Top(), 0);
  EXPECT_EQ(client->Top(), 0);

  // Constraints hold against alignment.
  left->Constraints()->SetMaxWidth(30);
  f->Realign();
  EXPECT_EQ(left->Width(), 30);
  EXPECT_EQ(client->Left(), 30);
}

TEST_F(ControlsTest, TabAndShiftTabFollowTabOrder) {
  TForm* f = MakeForm();
  auto* a = new TProbe(f);
  auto* b = new TProbe(f);
  auto* c = new TProbe(f);
  auto* skipped = new TProbe(f);
  auto* disabled = new TProbe(f);
  auto* panel = new TPanel(f);
  auto* inPanel = new TProbe(f);
  for (TWinControl* x : std::initializer_list<TWinControl*>{a, b, c, skipped, disabled, panel}) x->SetParent(f);
  inPanel->SetParent(panel);
  skipped->SetTabStop(false);
  disabled->SetEnabled(false);
  b->SetTabOrder(0);  // b, a, c, skipped, disabled, panel(inPanel)
  f->Show();
  Pump();
  EXPECT_EQ(f->ActiveControl(), b);
  EXPECT_EQ(GetFocus(), b->Handle());
  std::vector<TWinControl*> seen;
  for (int i = 0; i < 4; ++i) {
    InjectKeyPress(VK_TAB);
    Pump();
    seen.push_back(TWinControl::FindControl(GetFocus()));
  }
  EXPECT_EQ(seen, (std::vector<TWinControl*>{a, c, inPanel, b}));
  EXPECT_EQ(f->ActiveControl(), b);
  InjectKey(VK_SHIFT, true);
  InjectKeyPress(VK_TAB);
  InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(GetFocus(), inPanel->Handle());
  EXPECT_EQ(Screen().ActiveControl(), inPanel);
}

TEST_F(ControlsTest, SelectFirstFocusesTheFirstTabStop) {
  TForm* f = MakeForm();
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  auto* noStop = new TProbe(f);
  auto* first = new TProbe(f);
  auto* second = new TProbe(f);
  for (TProbe* p : {noStop, first, second}) p->SetParent(panel);
  noStop->SetTabStop(false);
  auto* outside = new TProbe(f);
  outside->SetParent(f);
  f->Show();
  Pump();
  outside->SetFocus();
  panel->SelectFirst();
  Pump();
  EXPECT_EQ(f->ActiveControl(), first);
  EXPECT_EQ(GetFocus(), first->Handle());
  first->SetTabStop(false);
  second->SetTabStop(false);
  outside->SetFocus();
  panel->SelectFirst();
  EXPECT_EQ(f->ActiveControl(), noStop) << "without a tab stop, the first control that can take the focus";
}

TEST_F(ControlsTest, ShowingChangesAreAnnounced) {
  TForm* f = MakeForm();
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  auto* child = new TProbe(f);
  child->Watch = {CM_SHOWINGCHANGED};
  child->SetParent(panel);
  auto showingLog = [&] {
    std::vector<bool> r;
    for (const TMessage& m : child->Log) {
      (void)m;
      r.push_back(child->Showing());
    }
    child->Log.clear();
    return r;
  };
  Pump();
  EXPECT_TRUE(child->Log.empty()) << "nothing shows while the form is hidden";
  f->Show();
  Pump();
  EXPECT_EQ(child->Log.size(), 1u);
  EXPECT_TRUE(child->Showing());
  child->Log.clear();
  panel->SetVisible(false);
  EXPECT_EQ(showingLog(), std::vector<bool>{false}) << "a parent hidden hides the child";
  child->SetVisible(false);
  EXPECT_TRUE(child->Log.empty()) << "no change while the parent is hidden";
  panel->SetVisible(true);
  EXPECT_TRUE(child->Log.empty());
  child->SetVisible(true);
  EXPECT_EQ(showingLog(), std::vector<bool>{true});
  child->SetBounds(5, 5, 40, 20);
  EXPECT_TRUE(child->Log.empty()) << "moving is no change";
  f->Hide();
  EXPECT_EQ(showingLog(), std::vector<bool>{false});
  f->Show();
  EXPECT_EQ(showingLog(), std::vector<bool>{true});
  child->SetParent(nullptr);
  EXPECT_EQ(showingLog(), std::vector<bool>{false}) << "taken off its parent";
  delete child;
}

TEST_F(ControlsTest, DialogCodeKeepsArrowsInTheControlThatWantsThem) {
  TForm* f = MakeForm();
  auto* a = new TProbe(f);
  auto* b = new TProbe(f);
  a->SetParent(f);
  b->SetParent(f);
  a->Watch = {WM_KEYDOWN};
  f->Show();
  Pump();
  ASSERT_EQ(GetFocus(), a->Handle());
  // Without DLGC_WANTARROWS the arrow moves the focus.
  InjectKeyPress(VK_RIGHT);
  Pump();
  EXPECT_EQ(GetFocus(), b->Handle());
  a->SetFocus();
  Pump();
  a->DlgCode = DLGC_WANTARROWS;
  a->Log.clear();
  InjectKeyPress(VK_RIGHT);
  InjectKeyPress(VK_DOWN);
  Pump();
  EXPECT_EQ(GetFocus(), a->Handle());
  ASSERT_EQ(a->Log.size(), 2u);
  EXPECT_EQ(a->Log[0].WParam, VK_RIGHT);
  // Tab still moves on: arrows only were asked for.
  InjectKeyPress(VK_TAB);
  Pump();
  EXPECT_EQ(GetFocus(), b->Handle());
}

TEST_F(ControlsTest, MouseEnterAndLeaveArriveOnceEach) {
  TForm* f = MakeForm(0, 0, 400, 300);
  auto* p = new TProbe(f);
  p->SetParent(f);
  p->SetBounds(10, 10, 100, 50);
  p->Watch = {CM_MOUSEENTER, CM_MOUSELEAVE};
  auto* s = new TShape(f);
  s->SetParent(f);
  s->SetBounds(200, 10, 50, 50);
  int entered = 0, left = 0;
  struct H {
    int *e, *l;
    void Enter(TObject*) { ++*e; }
    void Leave(TObject*) { ++*l; }
  } h{&entered, &left};
  p->OnMouseEnter = TNotifyEvent(&h, &H::Enter);
  p->OnMouseLeave = TNotifyEvent(&h, &H::Leave);
  f->Show();
  Pump();
  for (int x : {20, 30, 40, 50}) {
    TPoint pt = At(p, x, 20);
    InjectMouseMove(pt.x, pt.y);
    Pump();
  }
  EXPECT_EQ(p->Count(CM_MOUSEENTER, LPARAM(p)), 1);
  EXPECT_EQ(p->Count(CM_MOUSELEAVE, LPARAM(p)), 0);
  for (int x : {5, 10, 20}) {
    TPoint pt = At(s, x, 10);
    InjectMouseMove(pt.x, pt.y);
    Pump();
  }
  EXPECT_EQ(p->Count(CM_MOUSELEAVE, LPARAM(p)), 1);
  EXPECT_EQ(s->Log, (std::vector<UINT>{CM_MOUSEENTER}));
  TPoint off = At(f, 300, 200);
  InjectMouseMove(off.x, off.y);
  Pump();
  InjectMouseMove(700, 550);  // off the form
  Pump();
  EXPECT_EQ(s->Log, (std::vector<UINT>{CM_MOUSEENTER, CM_MOUSELEAVE}));
  EXPECT_EQ(p->Count(CM_MOUSEENTER, LPARAM(p)), 1);
  EXPECT_EQ(p->Count(CM_MOUSELEAVE, LPARAM(p)), 1);
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(MouseControl(), nullptr);
}

TEST_F(ControlsTest, NotificationsAreReflectedToTheChild) {
  TForm* f = MakeForm();
  auto* p = new TProbe(f);
  p->SetParent(f);
  p->Watch = {CN_COMMAND, CN_NOTIFY, CN_CTLCOLORSTATIC, CN_HSCROLL, CN_DRAWITEM};
  f->Show();
  HWND child = p->Handle();
  SendMessage(f->Handle(), WM_COMMAND, MAKEWPARAM(0, 5), LPARAM(child));
  struct {
    HWND from;
    UINT_PTR id;
    UINT code;
  } header{child, 0, 7};
  SendMessage(f->Handle(), WM_NOTIFY, 0, LPARAM(&header));
  SendMessage(f->Handle(), WM_CTLCOLORSTATIC, 0, LPARAM(child));
  SendMessage(f->Handle(), WM_HSCROLL, SB_LINEDOWN, LPARAM(child));
  SetWindowLongPtr(child, GWL_ID, 42);
  SendMessage(f->Handle(), WM_DRAWITEM, 42, 0);
  ASSERT_EQ(p->Log.size(), 5u);
  EXPECT_EQ(p->Log[0].Msg, CN_COMMAND);
  EXPECT_EQ(p->Log[0].WParam, MAKEWPARAM(0, 5));
  EXPECT_EQ(p->Log[1].Msg, CN_NOTIFY);
  EXPECT_EQ(p->Log[2].Msg, CN_CTLCOLORSTATIC);
  EXPECT_EQ(p->Log[3].Msg, CN_HSCROLL);
  EXPECT_EQ(p->Log[4].Msg, CN_DRAWITEM);
  EXPECT_EQ(CN_DRAWITEM, 0xBC2Bu);
  EXPECT_EQ(CM_MOUSEENTER, 0xB013u);
  EXPECT_EQ(CM_MOUSELEAVE, 0xB014u);
  // A message from an unknown sender goes to the default handling, not to a child.
  SendMessage(f->Handle(), WM_COMMAND, 0, 0);
  EXPECT_EQ(p->Log.size(), 5u);
}

TEST_F(ControlsTest, ParentColorFontAndChangeMessages) {
  TForm* f = MakeForm();
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  auto* p = new TProbe(f);
  p->SetParent(panel);
  p->Watch = {CM_COLORCHANGED, CM_FONTCHANGED, CM_ENABLEDCHANGED, CM_VISIBLECHANGED, CM_TEXTCHANGED};
  EXPECT_TRUE(p->ParentColor());
  panel->SetColor(clRed);
  EXPECT_EQ(p->Color(), clRed);
  EXPECT_TRUE(p->ParentColor());
  p->SetColor(clBlue);
  EXPECT_FALSE(p->ParentColor());
  panel->SetColor(clGreen);
  EXPECT_EQ(p->Color(), clBlue);

  f->Font()->SetSize(14);
  EXPECT_EQ(panel->Font()->Size(), 14);
  EXPECT_EQ(p->Font()->Size(), 14);
  EXPECT_TRUE(p->ParentFont());
  p->Font()->SetName("Arial");
  EXPECT_FALSE(p->ParentFont());
  f->Font()->SetSize(9);
  EXPECT_EQ(p->Font()->Size(), 14);

  p->Log.clear();
  p->SetEnabled(false);
  p->SetVisible(false);
  p->SetCaption("x");
  p->SetCaption("x");
  std::vector<UINT> msgs;
  for (auto& m : p->Log) msgs.push_back(m.Msg);
  EXPECT_EQ(msgs, (std::vector<UINT>{CM_ENABLEDCHANGED, CM_VISIBLECHANGED, CM_TEXTCHANGED}));
}

TEST_F(ControlsTest, WindowsOnDemandRecreationAndCoordinates) {
  TForm* f = MakeForm(50, 60, 300, 200);
  auto* p = new TProbe(f);
  p->SetParent(f);
  p->SetBounds(10, 20, 40, 30);
  p->SetCaption("Hello");
  EXPECT_FALSE(p->HandleAllocated());
  EXPECT_FALSE(f->HandleAllocated());
  HWND h = p->Handle();  // the parent's window comes first
  EXPECT_TRUE(f->HandleAllocated());
  EXPECT_EQ(GetParent(h), f->Handle());
  EXPECT_EQ(GetWindowTextString(h), "Hello");
  EXPECT_EQ(TWinControl::FindControl(h), p);
  p->RecreateWnd();
  EXPECT_NE(p->Handle(), h);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(GetWindowTextString(p->Handle()), "Hello");
  f->RecreateWnd();
  EXPECT_TRUE(p->HandleAllocated());
  EXPECT_EQ(GetParent(p->Handle()), f->Handle());

  TPoint origin = f->ClientOrigin();
  TPoint s = p->ClientToScreen(TPoint{1, 2});
  EXPECT_EQ(s.x, origin.x + 11);
  EXPECT_EQ(s.y, origin.y + 22);
  TPoint back = p->ScreenToClient(s);
  EXPECT_EQ(back.x, 1);
  EXPECT_EQ(back.y, 2);
  auto* shape = new TShape(f);
  shape->SetParent(f);
  shape->SetBounds(100, 50, 30, 30);
  EXPECT_EQ(shape->ClientToParent(TPoint{3, 4}).x, 103);
  EXPECT_EQ(f->ControlAtPos(TPoint{110, 60}, false), shape);
  EXPECT_EQ(f->ControlAtPos(TPoint{15, 25}, false, true), p);
  EXPECT_EQ(f->ControlAtPos(TPoint{15, 25}, false, false), nullptr);

  // A control without a parent has no window to be made in.
  TProbe orphan(nullptr);
  EXPECT_THROW(orphan.Handle(), EInvalidOperation);
  // Removing a control from its parent destroys its window.
  HWND ph = p->Handle();
  p->SetParent(nullptr);
  EXPECT_FALSE(IsWindow(ph));
  EXPECT_FALSE(p->HandleAllocated());
  delete p;
}

TEST_F(ControlsTest, GraphicControlsPaintOnTheirParent) {
  TForm* f = MakeForm(0, 0, 300, 200);
  f->SetColor(clWhite);
  auto* s = new TShape(f);
  s->SetParent(f);
  s->SetBounds(20, 30, 10, 10);
  f->Show();
  Pump();
  TPoint in = At(s, 5, 5), out = At(s, 15, 5);
  EXPECT_EQ(ScreenPixel(in.x, in.y), 0xFF0000u);
  EXPECT_EQ(ScreenPixel(out.x, out.y), 0xFFFFFFu);
  s->SetLeft(40);
  Pump();
  EXPECT_EQ(ScreenPixel(in.x, in.y), 0xFFFFFFu);
  TPoint moved = At(s, 5, 5);
  EXPECT_EQ(ScreenPixel(moved.x, moved.y), 0xFF0000u);
}

TEST_F(ControlsTest, ClicksAndMouseEventsOfGraphicControls) {
  TForm* f = MakeForm(0, 0, 300, 200);
  auto* s = new TShape(f);
  s->SetParent(f);
  s->SetBounds(20, 30, 40, 40);
  std::vector<String> log;
  struct H {
    std::vector<String>* log;
    void Click(TObject*) { log->push_back("click"); }
    void Down(TObject*, TMouseButton b, TShiftState, int x, int y) {
      log->push_back("down" + std::to_string(int(b)) + ":" + std::to_string(x) + "," + std::to_string(y));
    }
    void Up(TObject*, TMouseButton, TShiftState, int, int) { log->push_back("up"); }
  } h{&log};
  s->OnClick = TNotifyEvent(&h, &H::Click);
  s->OnMouseDown = TMouseEvent(&h, &H::Down);
  s->OnMouseUp = TMouseEvent(&h, &H::Up);
  f->Show();
  Pump();
  TPoint p = At(s, 5, 6);
  InjectClick(p.x, p.y);
  Pump();
  EXPECT_EQ(log, (std::vector<String>{"down0:5,6", "click", "up"}));
  // Released outside: no click, but the mouse-up still reaches the control (it has the capture).
  log.clear();
  InjectMouseMove(p.x, p.y);
  InjectMouseButton(0, true);
  TPoint away = At(f, 200, 150);
  InjectMouseMove(away.x, away.y);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(log, (std::vector<String>{"down0:5,6", "up"}));
}

// A control made of parts hears of its drag settings however they are written (code or form data).
struct TDragSettingsPanel : TPanel {
  using TPanel::TPanel;
  std::vector<String> Heard;
  void SetDragMode(TDragMode Value) override {
    TPanel::SetDragMode(Value);
    Heard.push_back("mode");
  }
  void SetDragKind(TDragKind Value) override {
    TPanel::SetDragKind(Value);
    Heard.push_back("kind");
  }
};

TEST_F(ControlsTest, DragSettingsReachDescendantsAndChildrenFlip) {
  TForm* f = MakeForm(10, 10, 300, 200);
  auto* p = new TDragSettingsPanel(f);
  p->SetParent(f);
  p->SetBounds(0, 0, 200, 100);
  TControl* asControl = p;
  asControl->SetDragMode(dmAutomatic);
  SetEnumProp(p, "DragKind", "dkDock");
  EXPECT_EQ(p->DragMode(), dmAutomatic);
  EXPECT_EQ(p->DragKind(), dkDock);
  EXPECT_EQ(p->Heard, (std::vector<String>{"mode", "kind"}));

  // Mirroring: positions inside the client area, alLeft and alRight swapped; nested children
  // only with AllLevels.
  f->Show();
  auto* a = new TPanel(f);
  a->SetParent(p);
  a->SetBounds(10, 5, 30, 20);
  auto* side = new TPanel(f);
  side->SetParent(p);
  side->SetWidth(25);
  side->SetAlign(alLeft);
  auto* inner = new TPanel(f);
  inner->SetParent(a);
  inner->SetBounds(2, 2, 6, 6);
  const int cw = p->ClientWidth(), sideLeft = side->Left();
  p->FlipChildren(false);
  EXPECT_EQ(a->Left(), cw - 40);
  EXPECT_EQ(side->Align(), alRight);
  EXPECT_EQ(side->Left() + side->Width(), cw - sideLeft);
  EXPECT_EQ(inner->Left(), 2);
  p->FlipChildren(true);
  EXPECT_EQ(a->Left(), 10);
  EXPECT_EQ(side->Align(), alLeft);
  EXPECT_EQ(side->Left(), sideLeft);
  EXPECT_EQ(inner->Left(), a->ClientWidth() - 8);
}

}  // namespace

namespace {

using ControlsCanvasTest = VclTest;

TEST_F(ControlsCanvasTest, CanvasesDrawOutsidePaintingAndMessageWindows) {
  TForm* f = MakeForm(0, 0, 300, 200);
  f->SetColor(clWhite);
  auto* p = new TProbe(f);
  p->SetParent(f);
  p->SetBounds(10, 10, 50, 50);
  auto* s = new TShape(f);
  s->SetParent(f);
  s->SetBounds(100, 10, 20, 20);
  f->Show();
  Pump();
  p->Canvas()->Brush()->SetColor(clBlue);
  p->Canvas()->FillRect(Rect(0, 0, 5, 5));
  s->Canvas()->Brush()->SetColor(clLime);
  s->Canvas()->FillRect(Rect(0, 0, 40, 40));  // clipped to the control
  UpdateScreen();
  TPoint a = At(p, 2, 2), b = At(s, 19, 19), c = At(s, 21, 5);
  EXPECT_EQ(ScreenPixel(a.x, a.y), 0x0000FFu);
  EXPECT_EQ(ScreenPixel(b.x, b.y), 0x00FF00u);
  EXPECT_EQ(ScreenPixel(c.x, c.y), 0xFFFFFFu);
  TControlCanvas::FreeDeviceContexts();
  EXPECT_FALSE(p->Canvas()->HandleAllocated());

  struct H {
    int Got = 0;
    void Proc(TMessage& M) {
      if (M.Msg == WM_USER + 1) {
        ++Got;
        M.Result = 7;
      }
    }
  } h;
  HWND w = AllocateHWnd(TWndMethod(&h, &H::Proc));
  EXPECT_EQ(SendMessage(w, WM_USER + 1, 0, 0), 7);
  PostMessage(w, WM_USER + 1, 0, 0);
  Pump();
  EXPECT_EQ(h.Got, 2);
  DeallocateHWnd(w);
  EXPECT_FALSE(IsWindow(w));
}

}  // namespace

namespace {

int BaseCreates = 0;
LRESULT BaseProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_CREATE) ++BaseCreates;
  if (msg == WM_USER + 5) return 99;
  return DefWindowProc(h, msg, w, l);
}

class TSubclassed : public TWinControl {
  BX_CLASS(TSubclassed, TWinControl)
public:
  explicit TSubclassed(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 40, 20); }
  int Mine = 0;
  void Dispatch(TMessage& M) override {
    if (M.Msg == WM_USER + 6) {
      ++Mine;
      M.Result = 1;
      return;
    }
    TWinControl::Dispatch(M);
  }

protected:
  void CreateParams(TCreateParams& P) override {
    TWinControl::CreateParams(P);
    CreateSubClass(P, "TestNativeBase");
  }
};

using SubclassTest = VclTest;

TEST_F(SubclassTest, ASubclassedControlHandsItsDefaultsToTheBaseClass) {
  WNDCLASS wc;
  wc.lpfnWndProc = &BaseProc;
  wc.lpszClassName = "TestNativeBase";
  wc.style = CS_DBLCLKS | CS_HREDRAW;
  ASSERT_TRUE(RegisterClass(&wc));
  BaseCreates = 0;
  TForm* f = MakeForm();
  auto* c = new TSubclassed(f);
  c->SetParent(f);
  c->SetCaption("native");
  HWND h = c->Handle();
  EXPECT_EQ(BaseCreates, 1);
  EXPECT_EQ(SendMessage(h, WM_USER + 5, 0, 0), 99);
  EXPECT_EQ(SendMessage(h, WM_USER + 6, 0, 0), 1);
  EXPECT_EQ(c->Mine, 1);
  EXPECT_EQ(GetWindowTextString(h), "native");
  EXPECT_EQ(TWinControl::FindControl(h), c);
  EXPECT_EQ(UINT(GetClassLongPtr(h, GCL_STYLE)) & CS_HREDRAW, CS_HREDRAW);
  c->RecreateWnd();
  EXPECT_EQ(BaseCreates, 2);
  EXPECT_EQ(SendMessage(c->Handle(), WM_USER + 5, 0, 0), 99);
}

}  // namespace

namespace {
class TPaintCounter : public TGraphicControl {
  BX_CLASS(TPaintCounter, TGraphicControl)
public:
  explicit TPaintCounter(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(10, 10, 40, 20); }
  int Paints = 0;

protected:
  void Paint() override { ++Paints; }
};
}  // namespace

TEST_F(ControlsTest, ThemeChangeRepaintsGraphicControls) {
  TForm* f = MakeForm();
  auto* counter = new TPaintCounter(f);
  counter->SetParent(f);
  f->Show();
  Pump();
  const int before = counter->Paints;
  ASSERT_GT(before, 0);
  SendMessage(f->Handle(), WM_THEMECHANGED, 0, 0);
  Pump();
  EXPECT_GT(counter->Paints, before);
}

TEST_F(ControlsTest, Ctl3DFollowsTheParentUntilSetAndAnnouncesChanges) {
  TForm* f = MakeForm();
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  auto* p = new TProbe(f);
  p->Watch = {CM_CTL3DCHANGED, CM_PARENTCTL3DCHANGED};
  p->SetParent(panel);
  EXPECT_TRUE(p->Ctl3D());
  EXPECT_TRUE(p->ParentCtl3D());

  f->SetCtl3D(false);  // reaches the probe through the panel
  EXPECT_FALSE(panel->Ctl3D());
  EXPECT_FALSE(p->Ctl3D());
  EXPECT_TRUE(p->ParentCtl3D());
  EXPECT_EQ(p->Count(CM_CTL3DCHANGED, 0), 1);

  p->SetCtl3D(true);
  EXPECT_FALSE(p->ParentCtl3D());
  f->SetCtl3D(true);
  f->SetCtl3D(false);
  EXPECT_TRUE(p->Ctl3D());  // its own value stays
  EXPECT_EQ(p->Count(CM_CTL3DCHANGED, 0), 2);

  p->SetParentCtl3D(true);  // takes the parent's again at once
  EXPECT_FALSE(p->Ctl3D());
  EXPECT_EQ(p->Count(CM_CTL3DCHANGED, 0), 3);

  // A control put on a parent takes the parent's value.
  auto* q = new TProbe(f);
  q->SetParent(panel);
  EXPECT_FALSE(q->Ctl3D());
}

struct TScaler : TProbe {
  using TProbe::TProbe;
  void Scale(int M, int D) { ChangeScale(M, D); }
};

TEST_F(ControlsTest, ScalingFlagsWithoutFontLeaveTheFont) {
  TForm* f = MakeForm();
  auto* s = new TScaler(f);
  TControl* p = s;
  p->SetParent(f);
  p->SetBounds(10, 10, 40, 20);
  p->Font()->SetSize(10);
  EXPECT_TRUE(p->ScalingFlags().Contains(sfFont));
  p->SetScalingFlags({sfLeft, sfTop, sfWidth, sfHeight});
  s->Scale(2, 1);
  EXPECT_EQ(p->Width(), 80);
  EXPECT_EQ(p->Font()->Size(), 10);
  p->SetScalingFlags(cxAllScalingFlags);
  s->Scale(2, 1);
  EXPECT_EQ(p->Font()->Size(), 20);
}

namespace {

class MouseActivateTest : public VclTest {
protected:
  void SetUp() override {
    VclTest::SetUp();
    InitNativeControls();
  }
};

// A press on a control of an inactive form: the control's answer decides whether the form is
// activated and whether the press still reaches the control; maDefault leaves it to the parent
// (here a panel), and activates the form when nobody decides. A button takes the focus with the
// press, which activates its form whatever the answer was.
TEST_F(MouseActivateTest, TheAnswerDecidesActivationAndWhetherThePressIsDropped) {
  TForm* other = MakeForm(450, 50, 200, 150);
  TForm* f = MakeForm(0, 0, 300, 200);
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  panel->SetBounds(10, 10, 250, 150);
  auto* inner = new TPanel(f);
  inner->SetParent(panel);
  inner->SetBounds(20, 30, 80, 25);
  auto* b = new TButton(f);
  b->SetParent(panel);
  b->SetBounds(120, 30, 80, 25);
  struct H {
    TMouseActivate Answer = maDefault, PanelAnswer = maDefault;
    int Presses = 0, Asked = 0, PanelAsked = 0;
    TMouseButton Button = mbMiddle;
    TPoint Where{-1, -1};
    int Hit = -1;
    void Ask(TObject*, TMouseButton AButton, TShiftState, int X, int Y, int HitTest, TMouseActivate& R) {
      ++Asked;
      Button = AButton;
      Where = TPoint{X, Y};
      Hit = HitTest;
      R = Answer;
    }
    void AskPanel(TObject*, TMouseButton, TShiftState, int, int, int, TMouseActivate& R) {
      ++PanelAsked;
      R = PanelAnswer;
    }
    void Down(TObject*, TMouseButton, TShiftState, int, int) { ++Presses; }
    void Click(TObject*) { ++Presses; }
  } h;
  inner->OnMouseActivate = TMouseActivateEvent(&h, &H::Ask);
  inner->OnMouseDown = TMouseEvent(&h, &H::Down);
  b->OnMouseActivate = TMouseActivateEvent(&h, &H::Ask);
  b->OnClick = TNotifyEvent(&h, &H::Click);
  panel->OnMouseActivate = TMouseActivateEvent(&h, &H::AskPanel);
  f->Show();
  other->Show();
  Pump();
  struct Case {
    TMouseActivate Answer, PanelAnswer;
    bool Activated, Reached, PanelAsked;
  };
  const Case cases[] = {
      {maDefault, maDefault, true, true, true},
      {maActivate, maNoActivate, true, true, false},
      {maActivateAndEat, maDefault, true, false, false},
      {maNoActivate, maDefault, false, true, false},
      {maNoActivateAndEat, maDefault, false, false, false},
      {maDefault, maNoActivateAndEat, false, false, true},
  };
  for (TControl* target : {static_cast<TControl*>(inner), static_cast<TControl*>(b)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(int(c.Answer) * 10 + int(c.PanelAnswer)) + (target == b ? " button" : " panel"));
      SetActiveWindow(other->Handle());
      Pump();
      ASSERT_EQ(GetActiveWindow(), other->Handle());
      h = H{};
      h.Answer = c.Answer;
      h.PanelAnswer = c.PanelAnswer;
      const TPoint p = At(target, 7, 9);
      InjectClick(p.x, p.y);
      Pump();
      EXPECT_EQ(h.Asked, 1);
      EXPECT_EQ(h.Button, mbLeft);
      EXPECT_EQ(h.Where, (TPoint{7, 9}));
      EXPECT_EQ(h.Hit, HTCLIENT);
      EXPECT_EQ(h.PanelAsked, c.PanelAsked ? 1 : 0);
      const bool activated = c.Activated || (target == b && c.Reached);
      EXPECT_EQ(GetActiveWindow(), activated ? f->Handle() : other->Handle());
      EXPECT_EQ(h.Presses, c.Reached ? 1 : 0);
    }
  }
  // A press inside the active form asks nobody.
  SetActiveWindow(f->Handle());
  Pump();
  h = H{};
  const TPoint p = At(inner, 7, 9);
  InjectClick(p.x, p.y);
  Pump();
  EXPECT_EQ(h.Asked, 0);
  EXPECT_EQ(h.Presses, 1);
  // The right button is named as such.
  SetActiveWindow(other->Handle());
  Pump();
  h = H{};
  h.Answer = maNoActivateAndEat;
  InjectClick(p.x, p.y, 1);
  Pump();
  EXPECT_EQ(h.Button, mbRight);
}

// A handler that frees the control ends the activation step quietly.
TEST_F(MouseActivateTest, AHandlerFreeingTheControlEndsQuietly) {
  TForm* other = MakeForm(450, 50, 200, 150);
  TForm* f = MakeForm(0, 0, 300, 200);
  auto* b = new TButton(f);
  b->SetParent(f);
  b->SetBounds(20, 30, 80, 25);
  struct H {
    TButton* Victim;
    void Ask(TObject*, TMouseButton, TShiftState, int, int, int, TMouseActivate& R) {
      delete Victim;
      R = maActivate;
    }
  } h{b};
  b->OnMouseActivate = TMouseActivateEvent(&h, &H::Ask);
  f->Show();
  other->Show();
  Pump();
  SetActiveWindow(other->Handle());
  Pump();
  const TPoint p = At(f, 40, 40);
  InjectClick(p.x, p.y);
  Pump();
  EXPECT_EQ(f->ControlCount(), 0);
}

}  // namespace

TEST_F(ControlsTest, OnlyTheLeftButtonCapturesTheMouse) {
  TForm* form = MakeForm(20, 20, 300, 200);
  auto* probe = new TProbe(form);
  probe->SetParent(form);
  probe->SetBounds(20, 20, 100, 60);
  form->Show();
  Pump();
  ASSERT_TRUE(probe->ControlStyle().Contains(csCaptureMouse));
  const TPoint p = At(probe, 30, 30);
  // Held, the left button captures; released, it lets go.
  InjectMouseMove(p.x, p.y);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_EQ(GetCapture(), probe->Handle());
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  // A right or middle click leaves nothing behind, so the next click elsewhere goes where it is.
  for (int button : {1, 2}) {
    InjectMouseButton(button, true);
    Pump();
    EXPECT_EQ(GetCapture(), nullptr) << button;
    InjectMouseButton(button, false);
    Pump();
    EXPECT_EQ(GetCapture(), nullptr) << button;
  }
}

namespace {

// A control that fills its client area with one colour.
class TFilledControl : public TCustomControl {
public:
  using TCustomControl::TCustomControl;

protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect(ClientRect());
  }
};

}  // namespace

// WM_PRINTCLIENT draws the client area into the DC it brings, as a paint would (a themed child
// asks its parent so for the background behind it); with PRF_CHECKVISIBLE a hidden window draws
// nothing.
TEST_F(ControlsTest, PrintClientPaintsIntoTheGivenDC) {
  TForm* f = MakeForm(10, 10, 200, 150);
  auto* c = new TFilledControl(f);
  c->SetParent(f);
  c->SetBounds(10, 10, 40, 30);
  f->Show();
  Pump();
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 30);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  auto fill = [&](COLORREF colour) {
    RECT all{0, 0, 40, 30};
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &all, b);
    DeleteObject(b);
  };
  fill(RGB(0, 0, 255));
  SendMessage(c->Handle(), WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 39, 29), RGB(255, 0, 0));
  c->SetVisible(false);
  fill(RGB(0, 0, 255));
  SendMessage(c->Handle(), WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT | PRF_CHECKVISIBLE);
  EXPECT_EQ(GetPixel(dc, 20, 15), RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

namespace {

// A windowed control that keeps its own height whatever it is asked (as an auto-sized editor).
class TFixedHeightControl : public TCustomControl {
public:
  using TCustomControl::TCustomControl;

protected:
  bool CanResize(int& NewWidth, int& NewHeight) override {
    NewHeight = 17;
    return TCustomControl::CanResize(NewWidth, NewHeight);
  }
};

}  // namespace

// The window takes the size the control agrees to, not the one asked for: otherwise the rest of
// the window is painted by nobody and shows what was on the screen before.
TEST_F(ControlsTest, TheWindowTakesTheSizeTheControlAgreesTo) {
  TForm* f = MakeForm(10, 10, 200, 150);
  auto* c = new TFixedHeightControl(f);
  c->SetParent(f);
  f->Show();
  Pump();
  ASSERT_TRUE(c->HandleAllocated());
  c->SetBounds(10, 20, 120, 21);
  EXPECT_EQ(c->Height(), 17);
  RECT r{};
  GetWindowRect(c->Handle(), &r);
  EXPECT_EQ(r.right - r.left, 120);
  EXPECT_EQ(r.bottom - r.top, 17);
}
