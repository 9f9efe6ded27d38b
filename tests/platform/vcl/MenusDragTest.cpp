#include "VclTestUtil.h"

#include <utility>

#include "platform/gdi/SysColors.h"
#include "platform/vcl/Menus.h"

namespace {

using MenusDragTest = VclTest;

TEST_F(MenusDragTest, PopupMenuOpenedWithTheKeyboardRunsItsItemAfterClosing) {
  TForm* f = MakeForm(0, 0, 300, 200);
  auto* p = new TProbe(f);
  p->SetParent(f);
  auto* menu = new TPopupMenu(f);
  auto* one = new TMenuItem(f);
  one->SetCaption("&One");
  auto* line = new TMenuItem(f);
  line->SetCaption("-");
  auto* two = new TMenuItem(f);
  two->SetCaption("&Two");
  menu->Items()->Add(one);
  menu->Items()->Add(line);
  menu->Items()->Add(two);
  p->SetPopupMenu(menu);
  std::vector<String> log;
  struct H {
    std::vector<String>* log;
    TPopupMenu* menu;
    void One(TObject*) { log->push_back("one"); }
    void Two(TObject*) { log->push_back(menu->Active() ? "two while open" : "two"); }
    void Popup(TObject*) { log->push_back("popup"); }
    void Close(TObject*) { log->push_back("close"); }
  } h{&log, menu};
  one->OnClick = TNotifyEvent(&h, &H::One);
  two->OnClick = TNotifyEvent(&h, &H::Two);
  menu->OnPopup = TNotifyEvent(&h, &H::Popup);
  menu->OnClose = TNotifyEvent(&h, &H::Close);
  f->Show();
  Pump();
  ASSERT_EQ(GetFocus(), p->Handle());
  InjectKeyPress(VK_APPS);
  InjectKeyPress(VK_DOWN);
  InjectKeyPress(VK_DOWN);  // the separator is skipped
  InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(log, (std::vector<String>{"popup", "close", "two"}));
  EXPECT_EQ(menu->PopupComponent(), p);
  EXPECT_FALSE(menu->Active());

  // Esc closes without running anything; a hot key runs its item.
  log.clear();
  InjectKeyPress(VK_APPS);
  InjectKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_EQ(log, (std::vector<String>{"popup", "close"}));
  log.clear();
  InjectKeyPress(VK_APPS);
  InjectChar('o');
  Pump();
  EXPECT_EQ(log, (std::vector<String>{"popup", "close", "one"}));
  EXPECT_EQ(GetFocus(), p->Handle());
}

TEST_F(MenusDragTest, PopupMenuByMouseAndSubMenus) {
  TForm* f = MakeForm(0, 0, 300, 200);
  auto* menu = new TPopupMenu(f);
  auto* sub = new TMenuItem(f);
  sub->SetCaption("More");
  auto* deep = new TMenuItem(f);
  deep->SetCaption("Deep");
  sub->Add(deep);
  auto* plain = new TMenuItem(f);
  plain->SetCaption("Plain");
  menu->Items()->Add(plain);
  menu->Items()->Add(sub);
  int deepClicks = 0, plainClicks = 0;
  struct H {
    int *d, *p;
    void Deep(TObject*) { ++*d; }
    void Plain(TObject*) { ++*p; }
  } h{&deepClicks, &plainClicks};
  deep->OnClick = TNotifyEvent(&h, &H::Deep);
  plain->OnClick = TNotifyEvent(&h, &H::Plain);
  f->SetPopupMenu(menu);
  f->Show();
  Pump();
  // Keyboard into the sub-menu.
  InjectKeyPress(VK_DOWN);
  InjectKeyPress(VK_DOWN);
  InjectKeyPress(VK_RIGHT);
  InjectKeyPress(VK_RETURN);
  menu->Popup(100, 100);
  EXPECT_EQ(deepClicks, 1);
  // A click on the first item (the menu starts at the popup point).
  InjectClick(110, 110);
  menu->Popup(100, 100);
  EXPECT_EQ(plainClicks, 1);
  // A click outside dismisses it.
  InjectClick(20, 20);
  menu->Popup(100, 100);
  EXPECT_EQ(plainClicks, 1);
  EXPECT_EQ(deepClicks, 1);
}

// The drag tests' layout on F: the source at the top left, the target further on.
template <class TSource, class TTarget>
std::pair<TSource*, TTarget*> AddSourceAndTarget(TForm* F) {
  auto* source = new TSource(F);
  source->SetParent(F);
  source->SetBounds(10, 10, 60, 40);
  auto* target = new TTarget(F);
  target->SetParent(F);
  target->SetBounds(200, 100, 80, 60);
  return {source, target};
}

struct TDragLog {
  std::vector<String> Log;
  TObject* OverSource = nullptr;
  TObject* OverSender = nullptr;
  TObject* DropSource = nullptr;
  TObject* DropSender = nullptr;
  TObject* EndTarget = reinterpret_cast<TObject*>(1);
  TObject* EndSender = nullptr;
  void Over(TObject* Sender, TObject* Source, int, int, TDragState State, bool& Accept) {
    static const char* names[] = {"enter", "leave", "move"};
    Log.push_back(names[State]);
    OverSource = Source;
    OverSender = Sender;
    Accept = true;
  }
  void Drop(TObject* Sender, TObject* Source, int, int) {
    Log.push_back("drop");
    DropSource = Source;
    DropSender = Sender;
  }
  void StartDrag(TObject*, TDragObject*&) { Log.push_back("start"); }
  void End(TObject* Sender, TObject* Target, int, int) {
    Log.push_back("end");
    EndSender = Sender;
    EndTarget = Target;
  }
};

TEST_F(MenusDragTest, DragFromOneControlToAnotherAndEscCancels) {
  TForm* f = MakeForm(0, 0, 400, 300);
  auto [source, target] = AddSourceAndTarget<TProbe, TProbe>(f);
  source->SetDragMode(dmAutomatic);
  TDragLog d;
  target->OnDragOver = TDragOverEvent(&d, &TDragLog::Over);
  target->OnDragDrop = TDragDropEvent(&d, &TDragLog::Drop);
  source->OnEndDrag = TEndDragEvent(&d, &TDragLog::End);
  f->Show();
  Pump();
  TPoint from = At(source, 5, 5), to = At(target, 10, 10);
  InjectMouseMove(from.x, from.y);
  InjectMouseButton(0, true);
  InjectMouseMove(to.x - 5, to.y);
  InjectMouseMove(to.x, to.y);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(d.Log, (std::vector<String>{"enter", "move", "move", "move", "drop", "end"}));
  EXPECT_EQ(d.OverSource, source);
  EXPECT_EQ(d.OverSender, target);
  EXPECT_EQ(d.DropSource, source);
  EXPECT_EQ(d.DropSender, target);
  EXPECT_EQ(d.EndSender, source);
  EXPECT_EQ(d.EndTarget, target);
  EXPECT_FALSE(Dragging());
  EXPECT_EQ(GetCapture(), nullptr);

  // Esc ends the drag without a drop; the target hears that the drag left.
  d.Log.clear();
  InjectMouseMove(from.x, from.y);
  InjectMouseButton(0, true);
  InjectMouseMove(to.x, to.y);
  InjectKeyPress(VK_ESCAPE);
  InjectMouseButton(0, false);
  Pump();
  ASSERT_GE(d.Log.size(), 4u);
  EXPECT_EQ(d.Log.front(), "enter");
  EXPECT_EQ(std::find(d.Log.begin(), d.Log.end(), "drop"), d.Log.end());
  EXPECT_EQ(d.Log[d.Log.size() - 2], "leave");
  EXPECT_EQ(d.Log.back(), "end");
  EXPECT_EQ(d.EndTarget, nullptr);
  EXPECT_FALSE(Dragging());
}

TEST_F(MenusDragTest, DragWithThresholdAndARefusingTarget) {
  TForm* f = MakeForm(0, 0, 400, 300);
  auto [source, target] = AddSourceAndTarget<TShape, TShape>(f);
  TDragLog d;
  struct R {
    void Over(TObject*, TObject*, int, int, TDragState, bool& Accept) { Accept = false; }
  } refuse;
  target->OnDragOver = TDragOverEvent(&refuse, &R::Over);
  target->OnDragDrop = TDragDropEvent(&d, &TDragLog::Drop);
  source->OnEndDrag = TEndDragEvent(&d, &TDragLog::End);
  struct S {
    TControl* c;
    void Down(TObject*, TMouseButton, TShiftState, int, int) { c->BeginDrag(false, 10); }
  } starter{source};
  source->OnMouseDown = TMouseEvent(&starter, &S::Down);
  f->Show();
  Pump();
  TPoint from = At(source, 5, 5), to = At(target, 10, 10);
  InjectMouseMove(from.x, from.y);
  InjectMouseButton(0, true);
  InjectMouseMove(from.x + 3, from.y);  // below the threshold: nothing yet
  Pump();
  EXPECT_TRUE(Dragging());
  EXPECT_EQ(GetCursorSystemId(GetCursor()) == IDC_NO, false);
  InjectMouseMove(to.x, to.y);
  Pump();
  EXPECT_EQ(GetCursorSystemId(GetCursor()), IDC_NO);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(d.Log, (std::vector<String>{"end"}));
  EXPECT_EQ(d.EndTarget, nullptr);
}

}  // namespace

namespace {

using MainMenuTest = VclTest;

TEST_F(MainMenuTest, MenuBarTakesItsRoomAndOpensByMouseAndAltKey) {
  TForm* f = MakeForm(50, 50, 400, 300);
  f->Show();
  Pump();
  int plainHeight = f->ClientHeight();
  auto* menu = new TMainMenu(f);
  auto* file = new TMenuItem(f);
  file->SetCaption("&File");
  auto* open = new TMenuItem(f);
  open->SetCaption("&Open");
  auto* help = new TMenuItem(f);
  help->SetCaption("&Help");
  file->Add(open);
  menu->Items()->Add(file);
  menu->Items()->Add(help);
  std::vector<String> log;
  struct H {
    std::vector<String>* log;
    void Open(TObject*) { log->push_back("open"); }
    void Help(TObject*) { log->push_back("help"); }
  } h{&log};
  open->OnClick = TNotifyEvent(&h, &H::Open);
  help->OnClick = TNotifyEvent(&h, &H::Help);
  auto* panel = new TProbe(f);
  panel->SetParent(f);
  panel->SetAlign(alClient);
  f->SetMenu(menu);
  Pump();
  EXPECT_EQ(f->ClientHeight(), plainHeight - 20);
  EXPECT_EQ(panel->Height(), plainHeight - 20);
  std::vector<TRect> items = f->MenuBarItemRects();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].bottom, f->ClientOrigin().y);
  EXPECT_EQ(ScreenPixel(items[1].right + 5, items[1].top + 2), [] {
    COLORREF c = GetSysColor(COLOR_MENU);
    return uint32_t(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
  }());

  InjectClick(items[1].left + 3, items[1].top + 5);
  Pump();
  EXPECT_EQ(log, (std::vector<String>{"help"}));
  InjectKey(VK_MENU, true);
  InjectKeyPress('F');
  InjectKey(VK_MENU, false);
  InjectKeyPress(VK_DOWN);
  InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(log, (std::vector<String>{"help", "open"}));
  // Taking the menu away gives the room back.
  f->SetMenu(nullptr);
  Pump();
  EXPECT_EQ(f->ClientHeight(), plainHeight);
}

}  // namespace

namespace {

using DragObjectsTest = VclTest;

TEST_F(DragObjectsTest, SuppliedDragObjectsStayTheirMakersUnlessAutoFree) {
  TForm* f = MakeForm(0, 0, 400, 300);
  auto [source, target] = AddSourceAndTarget<TProbe, TProbe>(f);
  source->SetDragMode(dmAutomatic);
  TDragLog d;
  target->OnDragOver = TDragOverEvent(&d, &TDragLog::Over);
  target->OnDragDrop = TDragDropEvent(&d, &TDragLog::Drop);
  struct TMine : TDragObject {
    int finished = 0;
    void Finished(TObject*, int, int, bool) override { ++finished; }
  } mine;
  struct S {
    TDragObject* give;
    void Start(TObject*, TDragObject*& o) { o = give; }
  } starter{&mine};
  source->OnStartDrag = TStartDragEvent(&starter, &S::Start);
  f->Show();
  Pump();
  TPoint from = At(source, 5, 5), to = At(target, 10, 10);
  InjectMouseMove(from.x, from.y);
  InjectMouseButton(0, true);
  InjectMouseMove(to.x, to.y);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(mine.finished, 1);  // still alive: the caller owns it
  EXPECT_EQ(d.DropSource, &mine);  // not a control object: the object itself is the source
  // An Ex object is freed by the manager (the sanitizer checks there is no leak).
  starter.give = nullptr;
  struct S2 {
    TControl* c;
    void Start(TObject*, TDragObject*& o) { o = new TDragControlObjectEx(c); }
  } ex{source};
  source->OnStartDrag = TStartDragEvent(&ex, &S2::Start);
  InjectMouseMove(from.x, from.y);
  InjectMouseButton(0, true);
  InjectMouseMove(to.x, to.y);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(d.DropSource, source);
}

}  // namespace

#include "platform/vcl/ImgList.h"

namespace {

using MenuImagesTest = VclTest;

TEST_F(MenuImagesTest, PopupItemsShowTheirImagesAndFreedListsAreLetGo) {
  TForm* f = MakeForm(0, 0, 300, 200);
  auto* images = new TImageList(f);
  images->SetWidth(16);
  images->SetHeight(16);
  TBitmap bmp;
  bmp.SetSize(16, 16);
  bmp.Canvas()->Brush()->SetColor(clLime);
  bmp.Canvas()->FillRect(Rect(0, 0, 16, 16));
  images->Add(&bmp, nullptr);
  auto* menu = new TPopupMenu(f);
  menu->SetImages(images);
  auto* item = new TMenuItem(f);
  item->SetCaption("Image");
  item->SetImageIndex(0);
  menu->Items()->Add(item);
  f->Show();
  Pump();
  uint32_t seen = 0;
  struct TLook {
    uint32_t* seen;
    bool done = false;
    void Idle(TObject*, bool& Wait) {
      Wait = false;
      if (done) return;
      done = true;
      UpdateScreen();
      *seen = ScreenPixel(100 + 1 + 2 + 8, 100 + 1 + 2 + 10);
      InjectKeyPress(VK_ESCAPE);
    }
  } look{&seen};
  Application().OnIdle = TIdleEvent(&look, &TLook::Idle);
  menu->Popup(100, 100);
  Application().OnIdle = nullptr;
  EXPECT_EQ(seen, 0x00FF00u);
  delete images;
  EXPECT_EQ(menu->Images(), nullptr);
}

// An item's own bitmap shows where the image list gives none; a transparent one leaves its
// transparent colour out; an image of the list wins over it.
TEST_F(MenuImagesTest, PopupItemsShowTheirOwnBitmaps) {
  TForm* f = MakeForm(0, 0, 300, 200);
  auto* menu = new TPopupMenu(f);
  auto* item = new TMenuItem(f);
  item->SetCaption("Own");
  EXPECT_FALSE(item->HasBitmap());
  TBitmap bmp;
  bmp.SetPixelFormat(pf24bit);
  bmp.SetSize(16, 16);
  bmp.Canvas()->Brush()->SetColor(clFuchsia);
  bmp.Canvas()->FillRect(Rect(0, 0, 16, 16));
  bmp.Canvas()->Brush()->SetColor(clBlue);
  bmp.Canvas()->FillRect(Rect(4, 4, 12, 12));
  bmp.SetTransparent(true);  // the bottom-left colour: magenta
  item->SetBitmap(&bmp);
  EXPECT_TRUE(item->HasBitmap());
  EXPECT_NE(item->Bitmap(), &bmp) << "a copy";
  menu->Items()->Add(item);
  f->Show();
  Pump();
  struct TLook {
    uint32_t centre = 0, corner = 0;
    bool done = false;
    void Idle(TObject*, bool& Wait) {
      Wait = false;
      if (done) return;
      done = true;
      UpdateScreen();
      // The 16 x 16 bitmap at (2, 2) of the row.
      centre = ScreenPixel(100 + 1 + 2 + 8, 100 + 1 + 2 + 8);
      corner = ScreenPixel(100 + 1 + 2 + 1, 100 + 1 + 2 + 1);
      InjectKeyPress(VK_ESCAPE);
    }
  } look;
  Application().OnIdle = TIdleEvent(&look, &TLook::Idle);
  menu->Popup(100, 100);
  Application().OnIdle = nullptr;
  EXPECT_EQ(look.centre, 0x0000FFu);
  EXPECT_NE(look.corner, 0xFF00FFu) << "the transparent colour is left out";
  item->SetBitmap(nullptr);
  EXPECT_FALSE(item->HasBitmap());
}

}  // namespace

namespace {

using MenuRefsTest = VclTest;

TEST_F(MenuRefsTest, PopupComponentsAreLetGoWhenFreed) {
  auto* f = new TForm(nullptr, 0);
  auto* menu = new TPopupMenu(f);
  auto* p = new TProbe(f);  // made after the menu: freed first by the form
  p->SetParent(f);
  p->SetPopupMenu(menu);
  menu->SetPopupComponent(p);
  auto* q = new TProbe(f);
  q->SetParent(f);
  menu->SetPopupComponent(q);
  delete q;
  EXPECT_EQ(menu->PopupComponent(), nullptr);
  menu->SetPopupComponent(p);
  delete f;  // the sanitizer checks that nobody touches a freed component
}

// A control of one form watches a menu of another as its context menu. The menu popping up for
// that control, or for it and then another one, must not end the control's watch: freeing the
// menu clears the control's reference. Freeing the control clears the menu's.
TEST_F(MenuRefsTest, PoppingUpForAControlKeepsItsWatchOnTheMenu) {
  enum { ForIt, ForItThenAnother, ForItThenControlFreed };
  for (int c : {ForIt, ForItThenAnother, ForItThenControlFreed}) {
    SCOPED_TRACE(c);
    auto* menus = new TForm(nullptr, 0);
    auto* controls = new TForm(nullptr, 0);
    auto* menu = new TPopupMenu(menus);
    auto* p = new TProbe(controls);
    p->SetParent(controls);
    p->SetPopupMenu(menu);
    auto* q = new TProbe(controls);
    q->SetParent(controls);
    menu->SetPopupComponent(p);
    if (c == ForItThenAnother) menu->SetPopupComponent(q);
    if (c == ForItThenControlFreed) {
      delete p;
      EXPECT_EQ(menu->PopupComponent(), nullptr);
    } else {
      delete menu;
      EXPECT_EQ(p->PopupMenu(), nullptr);
    }
    delete controls;
    delete menus;  // the sanitizer checks that nobody touches a freed component
  }
}

}  // namespace

namespace {

class TImageSource : public TProbe {
  BX_CLASS(TImageSource, TProbe)
public:
  explicit TImageSource(TComponent* AOwner) : TProbe(AOwner), FImages(new TDragImageList(this)) {
    FImages->SetWidth(12);
    FImages->SetHeight(12);
    TBitmap bmp;
    bmp.SetSize(12, 12);
    bmp.Canvas()->Brush()->SetColor(clLime);
    bmp.Canvas()->FillRect(Rect(0, 0, 12, 12));
    FImages->Add(&bmp, nullptr);
    FImages->SetDragImage(0, 2, 2);
  }
  TDragImageList* GetDragImages() override { return FImages; }

private:
  TDragImageList* FImages;
};

using DragImagesTest = VclTest;

TEST_F(DragImagesTest, TheDragImageFollowsTheCursorAndLetsTheMouseThrough) {
  TForm* f = MakeForm(0, 0, 400, 300);
  f->SetColor(clWhite);
  auto [source, target] = AddSourceAndTarget<TImageSource, TProbe>(f);
  source->SetDragMode(dmAutomatic);
  TDragLog d;
  target->OnDragOver = TDragOverEvent(&d, &TDragLog::Over);
  target->OnDragDrop = TDragDropEvent(&d, &TDragLog::Drop);
  f->Show();
  Pump();
  TPoint from = At(source, 5, 5), to = At(target, 20, 20);
  InjectMouseMove(from.x, from.y);
  InjectMouseButton(0, true);
  InjectMouseMove(to.x, to.y);
  Pump();
  ASSERT_TRUE(Dragging());
  UpdateScreen();
  EXPECT_EQ(ScreenPixel(to.x + 5, to.y + 5), 0x00FF00u);  // the image, hot spot (2, 2) under the cursor
  EXPECT_EQ(ScreenPixel(to.x - 4, to.y - 4), ScreenPixel(to.x - 30, to.y - 4));
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(Dragging());
  EXPECT_EQ(d.DropSender, target);  // the image window did not hide the target
  UpdateScreen();
  EXPECT_NE(ScreenPixel(to.x + 5, to.y + 5), 0x00FF00u);
}

// Counts the drags of it that ended without a drop.
class TCancelProbe : public TImageSource {
  BX_CLASS(TCancelProbe, TImageSource)
public:
  using TImageSource::TImageSource;
  int Canceled = 0, AutoDrags = 0;
  void DragCanceled() override { ++Canceled; }
  void BeginAutoDrag() override {
    ++AutoDrags;
    TImageSource::BeginAutoDrag();
  }
  TDragObject* Object = nullptr;
  void DoStartDrag(TDragObject*& DragObject) override {
    Object = new TDragControlObjectEx(this);
    DragObject = Object;
  }
};

TEST_F(DragImagesTest, AutoDragCancelAndHidingTheImage) {
  TForm* f = MakeForm(0, 0, 400, 300);
  f->SetColor(clWhite);
  auto [source, target] = AddSourceAndTarget<TCancelProbe, TProbe>(f);
  source->SetDragMode(dmAutomatic);
  TDragLog d;
  target->OnDragOver = TDragOverEvent(&d, &TDragLog::Over);
  f->Show();
  Pump();
  TPoint from = At(source, 5, 5), to = At(target, 20, 20);
  InjectMouseMove(from.x, from.y);
  InjectMouseButton(0, true);
  InjectMouseMove(to.x, to.y);
  Pump();
  ASSERT_TRUE(Dragging());
  EXPECT_EQ(source->AutoDrags, 1);
  // The image goes while something paints under it and comes back at the same place.
  source->Object->HideDragImage();
  UpdateScreen();
  EXPECT_NE(ScreenPixel(to.x + 5, to.y + 5), 0x00FF00u);
  source->Object->ShowDragImage();
  UpdateScreen();
  EXPECT_EQ(ScreenPixel(to.x + 5, to.y + 5), 0x00FF00u);

  InjectKeyPress(VK_ESCAPE);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(Dragging());
  EXPECT_EQ(source->Canceled, 1);

  // A dropped drag is no cancel.
  InjectMouseMove(from.x, from.y);
  InjectMouseButton(0, true);
  InjectMouseMove(to.x, to.y);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(source->AutoDrags, 2);
  EXPECT_EQ(source->Canceled, 1);
}

// Refuses its drags from DoStartDrag.
class TRefusingSource : public TProbe {
  BX_CLASS(TRefusingSource, TProbe)
public:
  using TProbe::TProbe;
  TDragObject* Seen = nullptr;
  void DoStartDrag(TDragObject*& DragObject) override {
    DragObject = new TDragControlObjectEx(this);
    Seen = CurrentDragObject();  // none runs yet
    CancelDrag();
  }
};

TEST_F(DragImagesTest, CancelDragFromDoStartDragRefusesTheDrag) {
  TForm* f = MakeForm(0, 0, 400, 300);
  auto [source, target] = AddSourceAndTarget<TRefusingSource, TProbe>(f);
  f->Show();
  Pump();
  source->BeginDrag(true);
  EXPECT_FALSE(Dragging());  // the sanitizer sees that the handed-out object was freed
  EXPECT_EQ(source->Seen, nullptr);
  EXPECT_EQ(CurrentDragObject(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
}

// Docking starts through DoStartDock (OnStartDock may hand over the object); the dock drag visits
// no drag target and ends on release. A source freed by its own start handler never drags.
TEST_F(DragImagesTest, ADockDragStartsThroughDoStartDock) {
  TForm* f = MakeForm(0, 0, 400, 300);
  auto [source, target] = AddSourceAndTarget<TProbe, TProbe>(f);
  source->SetDragKind(dkDock);
  source->SetDragMode(dmAutomatic);
  TDragLog d;
  target->OnDragOver = TDragOverEvent(&d, &TDragLog::Over);
  source->OnStartDrag = TStartDragEvent(&d, &TDragLog::StartDrag);
  struct TDock {
    int Starts = 0;
    TDragDockObject* Mine = nullptr;
    void Start(TObject* Sender, TDragDockObject*& DragObject) {
      ++Starts;
      EXPECT_EQ(DragObject, nullptr);
      Mine = new TDragDockObject(static_cast<TControl*>(Sender));
      Mine->SetAutoFree(true);
      DragObject = Mine;
    }
  } dock;
  source->OnStartDock = TStartDockEvent(&dock, &TDock::Start);
  source->OnEndDock = TEndDragEvent(&d, &TDragLog::End);
  f->Show();
  Pump();
  TPoint from = At(source, 5, 5), to = At(target, 10, 10);
  InjectMouseMove(from.x, from.y);
  InjectMouseButton(0, true);
  InjectMouseMove(to.x, to.y);
  Pump();
  EXPECT_EQ(dock.Starts, 1);
  ASSERT_TRUE(Dragging());
  EXPECT_EQ(CurrentDragObject(), dock.Mine);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(Dragging());
  // Neither OnStartDrag nor the target's OnDragOver; OnEndDock with no target.
  EXPECT_EQ(d.Log, (std::vector<String>{"end"}));
  EXPECT_EQ(d.EndSender, source);
  EXPECT_EQ(d.EndTarget, nullptr);
  EXPECT_EQ(GetCapture(), nullptr);

  // By code, with the object the drag manager makes.
  source->OnStartDock = TStartDockEvent();
  source->BeginDrag(true);
  ASSERT_TRUE(Dragging());
  EXPECT_NE(dynamic_cast<TDragDockObject*>(CurrentDragObject()), nullptr);
  InjectKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(Dragging());

  struct TFreer {
    void Start(TObject* Sender, TDragDockObject*&) { delete Sender; }
  } freer;
  source->OnStartDock = TStartDockEvent(&freer, &TFreer::Start);
  source->BeginDrag(true);
  EXPECT_FALSE(Dragging());
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
