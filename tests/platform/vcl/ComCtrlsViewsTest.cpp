// The tree view and list view of the class library over the native controls: nodes and items
// kept in step with the native ones, the events, virtual lists, and what they draw.

#include "VclTestUtil.h"

#include <filesystem>
#include <map>

#include "platform/controls/UxTheme.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TreeView.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenReference.h"

namespace {

// Records the events of a tree view.
struct TTreeEvents {
  std::vector<String> Log;
  bool AllowExpand = true, AllowCollapse = true, AllowChange = true, AllowEdit = true;
  String EditedTo;  // when set, OnEdited replaces the text with this
  int Freed = 0;
  // OnExpanding: a node announcing children gets them now ("<text>.1", "<text>.2").
  bool Fill = true;
  void Expanding(TObject*, TTreeNode* Node, bool& Allow) {
    Log.push_back("expanding " + Node->Text());
    Allow = AllowExpand;
    if (Allow && Fill && Node->Count() == 0 && Node->Text() != "empty") {
      auto* t = static_cast<TCustomTreeView*>(Node->TreeView());
      t->Items()->AddChild(Node, Node->Text() + ".1");
      t->Items()->AddChild(Node, Node->Text() + ".2")->SetHasChildren(true);
    }
  }
  void Expanded(TObject*, TTreeNode* Node) { Log.push_back("expanded " + Node->Text()); }
  void Collapsing(TObject*, TTreeNode* Node, bool& Allow) {
    Log.push_back("collapsing " + Node->Text());
    Allow = AllowCollapse;
  }
  void Collapsed(TObject*, TTreeNode* Node) { Log.push_back("collapsed " + Node->Text()); }
  void Changing(TObject*, TTreeNode* Node, bool& Allow) {
    Log.push_back("changing " + (Node ? Node->Text() : String("-")));
    Allow = AllowChange;
  }
  void Change(TObject*, TTreeNode* Node) { Log.push_back("change " + (Node ? Node->Text() : String("-"))); }
  void Editing(TObject*, TTreeNode* Node, bool& Allow) {
    Log.push_back("editing " + Node->Text());
    Allow = AllowEdit;
  }
  void Edited(TObject*, TTreeNode* Node, String& S) {
    Log.push_back("edited " + Node->Text() + " -> " + S);
    if (!EditedTo.empty()) S = EditedTo;
  }
  void Deletion(TObject*, TTreeNode* Node) {
    Log.push_back("deletion " + Node->Text());
    delete static_cast<int*>(Node->Data());
    Node->SetData(nullptr);
    ++Freed;
  }
  void Attach(TCustomTreeView* t) {
    t->OnExpanding = TTVExpandingEvent(this, &TTreeEvents::Expanding);
    t->OnExpanded = TTVExpandedEvent(this, &TTreeEvents::Expanded);
    t->OnCollapsing = TTVCollapsingEvent(this, &TTreeEvents::Collapsing);
    t->OnCollapsed = TTVExpandedEvent(this, &TTreeEvents::Collapsed);
    t->OnChanging = TTVChangingEvent(this, &TTreeEvents::Changing);
    t->OnChange = TTVChangedEvent(this, &TTreeEvents::Change);
    t->OnEditing = TTVEditingEvent(this, &TTreeEvents::Editing);
    t->OnEdited = TTVEditedEvent(this, &TTreeEvents::Edited);
    t->OnDeletion = TTVExpandedEvent(this, &TTreeEvents::Deletion);
  }
  bool Saw(const String& s) const { return std::find(Log.begin(), Log.end(), s) != Log.end(); }
};

struct TListEvents {
  std::vector<String> Log;
  bool AllowEdit = true;
  int Freed = 0;
  void SelectItem(TObject*, TListItem* Item, bool Selected) {
    Log.push_back((Selected ? "select " : "unselect ") + Item->Caption());
  }
  void ColumnClick(TObject*, TListColumn* Column) { Log.push_back("column " + Column->Caption()); }
  void Editing(TObject*, TListItem* Item, bool& Allow) {
    Log.push_back("editing " + Item->Caption());
    Allow = AllowEdit;
  }
  void Edited(TObject*, TListItem* Item, String& S) { Log.push_back("edited " + Item->Caption() + " -> " + S); }
  void Deletion(TObject*, TListItem* Item) {
    Log.push_back("deletion " + Item->Caption());
    delete static_cast<int*>(Item->Data());
    ++Freed;
  }
  void Compare(TObject*, TListItem* a, TListItem* b, int, int& c) {
    c = *static_cast<int*>(a->Data()) - *static_cast<int*>(b->Data());
  }
  void Attach(TCustomListView* l) {
    l->OnSelectItem = TLVSelectItemEvent(this, &TListEvents::SelectItem);
    l->OnColumnClick = TLVColumnClickEvent(this, &TListEvents::ColumnClick);
    l->OnEditing = TLVEditingEvent(this, &TListEvents::Editing);
    l->OnEdited = TLVEditedEvent(this, &TListEvents::Edited);
    l->OnDeletion = TLVDeletedEvent(this, &TListEvents::Deletion);
  }
};

class ComCtrlsViewsTest : public VclTest {
protected:
  TForm* Form() {
    if (!FForm) {
      FForm = MakeForm(50, 50, 420, 320);
      FForm->Show();
    }
    return FForm;
  }
  TTreeView* MakeTree(int w = 200, int h = 200) {
    auto* t = new TTreeView(Form());
    t->SetParent(Form());
    t->SetBounds(10, 10, w, h);
    return t;
  }
  TListView* MakeList(TViewStyle style, int w = 300, int h = 200) {
    auto* l = new TListView(Form());
    l->SetParent(Form());
    l->SetBounds(10, 10, w, h);
    l->SetViewStyle(style);
    return l;
  }
  // The texts of the native tree's items at one level, in order.
  static std::vector<String> NativeLevel(TCustomTreeView* t, HTREEITEM parent) {
    std::vector<String> out;
    HTREEITEM i = parent ? TreeView_GetChild(t->Handle(), parent) : TreeView_GetRoot(t->Handle());
    for (; i; i = TreeView_GetNextSibling(t->Handle(), i)) {
      char buffer[128] = {};
      TVITEM item;
      item.mask = TVIF_HANDLE | TVIF_TEXT;
      item.hItem = i;
      item.pszText = buffer;
      item.cchTextMax = sizeof(buffer);
      TreeView_GetItem(t->Handle(), &item);
      out.push_back(buffer);
    }
    return out;
  }
  static std::vector<String> Texts(TTreeNode* parent, TTreeNodes* nodes) {
    std::vector<String> out;
    for (TTreeNode* n = parent ? parent->GetFirstChild() : nodes->GetFirstNode(); n; n = n->GetNextSibling())
      out.push_back(n->Text());
    return out;
  }
  static String NativeText(TCustomListView* l, int i, int sub = 0) {
    char buffer[128] = {};
    ListView_GetItemText(l->Handle(), i, sub, buffer, sizeof(buffer));
    return buffer;
  }
  void ClickAt(TControl* c, TPoint p) {
    TPoint s = At(c, p.x, p.y);
    InjectClick(s.x, s.y);
    Pump();
    FClock.Advance(1000);  // the next click is no double click
  }
  void Key(UINT vk) {
    InjectKeyPress(vk);
    Pump();
  }
  static TPoint Middle(const TRect& r) { return TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

  TForm* FForm = nullptr;
  // Outlive the controls (freed with the form when the test ends).
  TTreeEvents FTreeEvents;
  TListEvents FListEvents;
};

// ---- Tree view ------------------------------------------------------------------------------------

TEST_F(ComCtrlsViewsTest, TreeNodesAndNativeItemsStayInStep) {
  auto* t = new TTreeView(Form());
  TTreeNodes* items = t->Items();
  // Nodes made before the window exists come with it.
  TTreeNode* b = items->Add(nullptr, "b");
  TTreeNode* a = items->AddFirst(b, "a");
  TTreeNode* b2 = items->AddChild(b, "b2");
  items->AddChildFirst(b, "b1");
  EXPECT_FALSE(t->HandleAllocated());
  t->SetParent(Form());
  t->SetBounds(10, 10, 200, 200);
  t->HandleNeeded();
  EXPECT_EQ(NativeLevel(t, nullptr), (std::vector<String>{"a", "b"}));
  EXPECT_EQ(NativeLevel(t, b->ItemId()), (std::vector<String>{"b1", "b2"}));
  // ... and so do nodes made afterwards, wherever they go.
  TTreeNode* c = items->Insert(b, "ab");
  items->Add(a, "z");
  items->AddChild(b2, "deep");
  EXPECT_EQ(NativeLevel(t, nullptr), (std::vector<String>{"a", "ab", "b", "z"}));
  EXPECT_EQ(Texts(nullptr, items), NativeLevel(t, nullptr));
  EXPECT_EQ(items->Count(), 7);
  EXPECT_EQ(int(TreeView_GetCount(t->Handle())), 7);
  EXPECT_EQ(items->Item(4)->Text(), "b2");
  EXPECT_EQ(items->Item(5)->Text(), "deep");
  EXPECT_EQ(items->Item(5)->Level(), 2);
  EXPECT_EQ(items->Item(5)->AbsoluteIndex(), 5);
  EXPECT_EQ(items->GetNode(b2->ItemId()), b2);
  EXPECT_EQ(b2->Parent(), b);
  EXPECT_EQ(b2->Index(), 1);
  EXPECT_TRUE(b->HasChildren());
  EXPECT_THROW(items->Item(7), EListError);
  // Text, images and state go to the native item.
  c->SetText("changed");
  EXPECT_EQ(NativeLevel(t, nullptr)[1], "changed");
  c->SetCut(true);
  EXPECT_TRUE(TreeView_GetItemState(t->Handle(), c->ItemId(), TVIS_CUT));
  c->SetOverlayIndex(1);
  EXPECT_EQ(TreeView_GetItemState(t->Handle(), c->ItemId(), TVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(2));
  // Expansion and selection live in the window, and survive a new window.
  b->Expand(false);
  b2->Expand(false);
  t->SetSelected(b2);
  EXPECT_TRUE(b->Expanded());
  EXPECT_EQ(t->Selected(), b2);
  t->SetBorderStyle(bsNone);  // a new window
  EXPECT_EQ(NativeLevel(t, nullptr), (std::vector<String>{"a", "changed", "b", "z"}));
  EXPECT_EQ(items->Count(), 7);
  EXPECT_TRUE(b->Expanded());
  EXPECT_TRUE(b2->Expanded());
  EXPECT_TRUE(c->Cut());
  EXPECT_EQ(t->Selected(), b2);
  EXPECT_EQ(items->GetNode(b2->ItemId()), b2);
  // Moving a node moves its subtree.
  b2->MoveTo(a, naAddChild);
  EXPECT_EQ(NativeLevel(t, a->ItemId()), (std::vector<String>{"b2"}));
  EXPECT_EQ(NativeLevel(t, b2->ItemId()), (std::vector<String>{"deep"}));
  EXPECT_EQ(NativeLevel(t, b->ItemId()), (std::vector<String>{"b1"}));
  EXPECT_EQ(b2->Parent(), a);
  EXPECT_EQ(items->Count(), 7);
  b->MoveTo(a, naInsert);  // before a
  EXPECT_EQ(NativeLevel(t, nullptr), (std::vector<String>{"b", "a", "changed", "z"}));
  c->MoveTo(nullptr, naAddFirst);
  EXPECT_EQ(NativeLevel(t, nullptr), (std::vector<String>{"changed", "b", "a", "z"}));
  a->MoveTo(b2, naAddChild);  // not into its own subtree
  EXPECT_EQ(a->Parent(), nullptr);
  // Every node knows its place after the moves and after a deletion before it.
  for (int I = 0; I < items->RootCount(); ++I) EXPECT_EQ(items->Root(I)->Index(), I);
  TTreeNode* gone = items->AddFirst(c, "gone");
  EXPECT_EQ(c->Index(), 1);
  EXPECT_EQ(c->GetPrevSibling(), gone);
  gone->Delete();
  for (int I = 0; I < items->RootCount(); ++I) EXPECT_EQ(items->Root(I)->Index(), I);
  EXPECT_EQ(c->GetPrevSibling(), nullptr);
  // Full expansion reaches every level; a copy of the nodes goes to another tree.
  t->FullExpand();
  EXPECT_TRUE(a->Expanded() && b2->Expanded() && b->Expanded());
  t->FullCollapse();
  EXPECT_FALSE(a->Expanded() || b2->Expanded() || b->Expanded());
  TTreeView* other = MakeTree();
  other->SetItems(items);
  EXPECT_EQ(other->Items()->Count(), 7);
  EXPECT_EQ(NativeLevel(other, nullptr), (std::vector<String>{"changed", "b", "a", "z"}));
  TTreeNode* copiedA = other->Items()->Root(2);
  EXPECT_EQ(NativeLevel(other, copiedA->ItemId()), (std::vector<String>{"b2"}));
  EXPECT_EQ(copiedA->Item(0)->Item(0)->Text(), "deep");
  // A tree that does not restore its nodes loses them with its window, telling each.
  TTreeEvents& ev = FTreeEvents;
  other->OnDeletion = TTVExpandedEvent(&ev, &TTreeEvents::Deletion);
  other->SetCreateWndRestores(false);
  other->SetBorderStyle(bsNone);
  EXPECT_EQ(other->Items()->Count(), 0);
  EXPECT_EQ(ev.Freed, 7);
}

TEST_F(ComCtrlsViewsTest, ExpandingOnDemandAsksTheHandlersWhichMayRefuse) {
  TTreeView* t = MakeTree();
  TTreeEvents& ev = FTreeEvents;
  ev.Attach(t);
  TTreeNode* top = t->Items()->Add(nullptr, "top");
  top->SetHasChildren(true);
  TTreeNode* empty = t->Items()->Add(nullptr, "empty");
  empty->SetHasChildren(true);
  EXPECT_EQ(top->Count(), 0);
  EXPECT_TRUE(top->HasChildren());
  // Refused: nothing listed, nothing expanded.
  ev.AllowExpand = false;
  top->Expand(false);
  EXPECT_FALSE(top->Expanded());
  EXPECT_EQ(top->Count(), 0);
  EXPECT_EQ(ev.Log, (std::vector<String>{"expanding top"}));
  // Allowed: the handler lists the children, then the node opens and tells.
  ev.AllowExpand = true;
  ev.Log.clear();
  top->Expand(false);
  EXPECT_TRUE(top->Expanded());
  EXPECT_EQ(Texts(top, t->Items()), (std::vector<String>{"top.1", "top.2"}));
  EXPECT_EQ(NativeLevel(t, top->ItemId()), (std::vector<String>{"top.1", "top.2"}));
  EXPECT_EQ(ev.Log, (std::vector<String>{"expanding top", "expanded top"}));
  // The button of the mouse asks the same handlers.
  TTreeNode* second = top->Item(1);
  ev.Log.clear();
  TVHITTESTINFO ht;
  TRect label = second->DisplayRect(true);
  int x = label.left - t->Indent() / 2 - 1;
  ht.pt = POINT{label.left - 5, Middle(label).y};
  for (int px = label.left - 1; px > 0; --px) {
    ht.pt.x = px;
    TreeView_HitTest(t->Handle(), &ht);
    if (ht.flags & TVHT_ONITEMBUTTON) break;
  }
  ASSERT_TRUE(ht.flags & TVHT_ONITEMBUTTON) << x;
  EXPECT_TRUE(t->GetHitTestInfoAt(ht.pt.x, ht.pt.y).Contains(htOnButton));
  ClickAt(t, TPoint{ht.pt.x, ht.pt.y});
  EXPECT_TRUE(second->Expanded());
  EXPECT_EQ(ev.Log, (std::vector<String>{"expanding top.2", "expanded top.2"}));
  // Collapsing may be refused too.
  ev.Log.clear();
  ev.AllowCollapse = false;
  top->Collapse(false);
  EXPECT_TRUE(top->Expanded());
  ev.AllowCollapse = true;
  top->Collapse(true);
  EXPECT_FALSE(top->Expanded());
  EXPECT_FALSE(second->Expanded());
  EXPECT_TRUE(ev.Saw("collapsed top"));
  // A node whose handler lists nothing loses its button.
  empty->Expand(false);
  EXPECT_FALSE(empty->Expanded());
  EXPECT_FALSE(empty->HasChildren());
}

TEST_F(ComCtrlsViewsTest, SelectionTellsChangingAndChangeAndHitTestsFindNodes) {
  TTreeView* t = MakeTree();
  TTreeEvents& ev = FTreeEvents;
  ev.Attach(t);
  TTreeNode* a = t->Items()->Add(nullptr, "alpha");
  TTreeNode* b = t->Items()->Add(nullptr, "beta");
  t->SetSelected(a);
  EXPECT_EQ(t->Selected(), a);
  EXPECT_TRUE(a->Selected());
  EXPECT_EQ(ev.Log, (std::vector<String>{"changing alpha", "change alpha"}));
  // A click on a label selects; a refused change keeps the old node.
  ev.Log.clear();
  TPoint pb = Middle(b->DisplayRect(true));
  EXPECT_EQ(t->GetNodeAt(pb.x, pb.y), b);
  EXPECT_TRUE(t->GetHitTestInfoAt(pb.x, pb.y).Contains(htOnLabel));
  EXPECT_TRUE(t->GetHitTestInfoAt(pb.x, pb.y).Contains(htOnItem));
  EXPECT_EQ(t->GetNodeAt(pb.x, 190), nullptr);
  EXPECT_TRUE(t->GetHitTestInfoAt(pb.x, 190).Contains(htNowhere));
  ev.AllowChange = false;
  ClickAt(t, pb);
  EXPECT_EQ(t->Selected(), a);
  EXPECT_EQ(ev.Log, (std::vector<String>{"changing beta"}));
  ev.AllowChange = true;
  ClickAt(t, pb);
  EXPECT_EQ(t->Selected(), b);
  EXPECT_TRUE(ev.Saw("change beta"));
  // The arrow keys move the selection.
  t->SetFocus();
  ev.Log.clear();
  Key(VK_UP);
  EXPECT_EQ(t->Selected(), a);
  EXPECT_EQ(ev.Log, (std::vector<String>{"changing alpha", "change alpha"}));
  Key(VK_DOWN);
  EXPECT_EQ(t->Selected(), b);
  // Deleting the selected node moves the selection on, and tells.
  ev.Log.clear();
  b->Delete();
  EXPECT_EQ(t->Selected(), a);
  EXPECT_TRUE(ev.Saw("deletion beta"));
  t->SetSelected(nullptr);
  EXPECT_EQ(t->Selected(), nullptr);
  // The top item scrolls; a right click selects with RightClickSelect.
  for (int n = 0; n < 40; ++n) t->Items()->Add(nullptr, "n" + std::to_string(n));
  TTreeNode* n20 = t->Items()->Item(21);
  t->SetTopItem(n20);
  EXPECT_EQ(t->TopItem(), n20);
  EXPECT_EQ(t->GetNodeAt(Middle(n20->DisplayRect(true)).x, Middle(n20->DisplayRect(true)).y), n20);
  t->SetRightClickSelect(true);
  TPoint pn = At(t, Middle(n20->DisplayRect(true)).x, Middle(n20->DisplayRect(true)).y);
  InjectClick(pn.x, pn.y, 1);
  Pump();
  EXPECT_EQ(t->Selected(), n20);
}

TEST_F(ComCtrlsViewsTest, ChangeDelayAnnouncesOnlyWhereTheSelectionStopped) {
  TTreeView* t = MakeTree();
  TTreeEvents& ev = FTreeEvents;
  ev.Attach(t);
  TTreeNode* a = t->Items()->Add(nullptr, "alpha");
  TTreeNode* b = t->Items()->Add(nullptr, "beta");
  TTreeNode* c = t->Items()->Add(nullptr, "gamma");
  t->SetChangeDelay(300);
  t->SetSelected(a);
  t->SetSelected(b);
  EXPECT_FALSE(ev.Saw("change alpha"));
  FClock.Advance(200);
  Pump();
  t->SetSelected(c);  // restarts the delay
  FClock.Advance(200);
  Pump();
  EXPECT_FALSE(ev.Saw("change gamma"));
  FClock.Advance(150);
  Pump();
  EXPECT_TRUE(ev.Saw("change gamma"));
  EXPECT_FALSE(ev.Saw("change alpha"));
  EXPECT_FALSE(ev.Saw("change beta"));
  // A node deleted while its change waits is announced as none.
  ev.Log.clear();
  t->SetSelected(a);
  a->Delete();
  FClock.Advance(400);
  Pump();
  EXPECT_FALSE(ev.Saw("change alpha"));
  t->SetChangeDelay(0);
  t->SetSelected(b);
  EXPECT_TRUE(ev.Saw("change beta"));
}

TEST_F(ComCtrlsViewsTest, LabelEditingThroughTheEditBoxAcceptsAndCancels) {
  TTreeView* t = MakeTree();
  TTreeEvents& ev = FTreeEvents;
  ev.Attach(t);
  TTreeNode* a = t->Items()->Add(nullptr, "alpha");
  t->SetFocus();
  // Accepted with Enter; OnEdited may change the text.
  ASSERT_TRUE(a->EditText());
  EXPECT_TRUE(t->IsEditing());
  ASSERT_TRUE(t->EditHandle());
  EXPECT_EQ(GetWindowTextString(t->EditHandle()), "alpha");
  SetWindowText(t->EditHandle(), "renamed");
  Key(VK_RETURN);
  EXPECT_FALSE(t->IsEditing());
  EXPECT_EQ(a->Text(), "renamed");
  EXPECT_EQ(NativeLevel(t, nullptr)[0], "renamed");
  EXPECT_TRUE(ev.Saw("edited alpha -> renamed"));
  ev.EditedTo = "Fixed";
  ASSERT_TRUE(a->EditText());
  SetWindowText(t->EditHandle(), "typed");
  a->EndEdit(false);
  EXPECT_EQ(a->Text(), "Fixed");
  // Cancelled with Esc: no change, no OnEdited.
  ev.Log.clear();
  ASSERT_TRUE(a->EditText());
  SetWindowText(t->EditHandle(), "lost");
  Key(VK_ESCAPE);
  EXPECT_EQ(a->Text(), "Fixed");
  EXPECT_EQ(ev.Log, (std::vector<String>{"editing Fixed"}));
  // OnEditing refuses: no edit box; nor in a read-only tree.
  ev.AllowEdit = false;
  EXPECT_FALSE(a->EditText());
  EXPECT_FALSE(t->IsEditing());
  ev.AllowEdit = true;
  t->SetReadOnly(true);
  EXPECT_FALSE(a->EditText());
  EXPECT_FALSE(t->IsEditing());
}

TEST_F(ComCtrlsViewsTest, DeletionNoticesFreeTheNodesData) {
  TTreeEvents& ev = FTreeEvents;
  {
    TTreeView* t = MakeTree();
    ev.Attach(t);
    TTreeNodes* items = t->Items();
    TTreeNode* a = items->AddObject(nullptr, "a", new int(1));
    items->AddChildObject(a, "a1", new int(2));
    items->AddChildObject(items->AddChildObject(a, "a2", new int(3)), "a21", new int(4));
    TTreeNode* b = items->AddObject(nullptr, "b", new int(5));
    items->AddChildObject(b, "b1", new int(6));
    items->AddObject(nullptr, "c", new int(7));
    // Deleting a node tells its children first.
    a->Delete();
    EXPECT_EQ(ev.Freed, 4);
    EXPECT_EQ(ev.Log, (std::vector<String>{"deletion a1", "deletion a21", "deletion a2", "deletion a"}));
    EXPECT_EQ(items->Count(), 3);
    b->DeleteChildren();
    EXPECT_EQ(ev.Freed, 5);
    EXPECT_FALSE(b->HasChildren());
    items->AddChildObject(b, "b2", new int(8));
    items->Clear();
    EXPECT_EQ(ev.Freed, 8);
    EXPECT_EQ(items->Count(), 0);
    EXPECT_EQ(int(TreeView_GetCount(t->Handle())), 0);
    // A node freed directly leaves the tree the same way.
    TTreeNode* e = items->AddObject(nullptr, "e", new int(11));
    items->AddChildObject(e, "e1", new int(12));
    ev.Log.clear();
    delete e;
    EXPECT_EQ(ev.Log, (std::vector<String>{"deletion e1", "deletion e"}));
    EXPECT_EQ(items->Count(), 0);
    EXPECT_EQ(int(TreeView_GetCount(t->Handle())), 0);
    // The nodes left when the tree goes are told too.
    items->AddObject(nullptr, "d", new int(9));
    items->AddChildObject(items->GetFirstNode(), "d1", new int(10));
    ev.Log.clear();
    delete t;
  }
  EXPECT_EQ(ev.Freed, 12);
  EXPECT_EQ(ev.Log, (std::vector<String>{"deletion d1", "deletion d"}));
}

// A branch is as deep as what the tree shows (a folder tree, a document): expanding, collapsing,
// making the window, painting, making it again and freeing a chain of nodes far deeper than the
// stack could follow by recursion. (The chain is opened while the tree has no window: each
// expansion of a live tree lays out all its rows again.)
TEST_F(ComCtrlsViewsTest, AVeryDeepChainExpandsPaintsCollapsesAndGoes) {
  constexpr int kDepth = 40000;
  TTreeEvents& ev = FTreeEvents;
  auto* t = new TTreeView(Form());
  t->SetBounds(10, 10, 200, 200);
  t->OnDeletion = TTVExpandedEvent(&ev, &TTreeEvents::Deletion);
  auto buildChain = [&] {
    TTreeNode* n = nullptr;
    for (int i = 0; i < kDepth; ++i) n = t->Items()->AddChildObject(n, i == 0 ? "top" : "n", new int(i));
    return n;
  };
  TTreeNode* deepest = buildChain();
  ASSERT_EQ(t->Items()->Count(), kDepth);
  ASSERT_FALSE(t->HandleAllocated());
  t->FullExpand();
  EXPECT_TRUE(deepest->Parent()->Expanded());
  t->FullCollapse();
  EXPECT_FALSE(t->Items()->GetFirstNode()->Expanded());
  EXPECT_FALSE(deepest->Parent()->Expanded());
  t->FullExpand();
  t->SetParent(Form());
  t->HandleNeeded();
  EXPECT_TRUE(deepest->Parent()->Expanded());
  EXPECT_EQ(int(TreeView_GetCount(t->Handle())), kDepth);
  t->Repaint();  // the rows of the whole open chain
  Pump();
  t->RecreateWnd();  // the nodes keep their state through a new window
  t->HandleNeeded();
  EXPECT_TRUE(deepest->Parent()->Expanded());
  t->Items()->GetFirstNode()->Collapse(false);
  t->Items()->Clear();
  EXPECT_EQ(ev.Freed, kDepth);
  EXPECT_EQ(int(TreeView_GetCount(t->Handle())), 0);
  // A branch freed directly, one deleted, and the rest with the view.
  buildChain();
  delete t->Items()->GetFirstNode()->Item(0);
  EXPECT_EQ(ev.Freed, 2 * kDepth - 1);
  t->Items()->GetFirstNode()->Delete();
  buildChain();
  t->Items()->GetFirstNode()->Delete();
  EXPECT_EQ(ev.Freed, 3 * kDepth);
  EXPECT_EQ(t->Items()->Count(), 0);
  buildChain();
  delete t;
  EXPECT_EQ(ev.Freed, 4 * kDepth);
}

TEST_F(ComCtrlsViewsTest, TreeSortsItsNodesAndTheNativeItems) {
  TTreeView* t = MakeTree();
  TTreeNodes* items = t->Items();
  for (const char* s : {"pear", "Apple", "fig"}) items->Add(nullptr, s);
  TTreeNode* fig = items->Root(2);
  for (const char* s : {"z", "b", "M"}) items->AddChild(fig, s);
  t->AlphaSort(true);
  EXPECT_EQ(Texts(nullptr, items), (std::vector<String>{"Apple", "fig", "pear"}));
  EXPECT_EQ(NativeLevel(t, nullptr), (std::vector<String>{"Apple", "fig", "pear"}));
  EXPECT_EQ(NativeLevel(t, fig->ItemId()), (std::vector<String>{"b", "M", "z"}));
  // A custom order (longest first), only at the top.
  t->CustomSort([](LPARAM a, LPARAM b, LPARAM) {
    return int(reinterpret_cast<TTreeNode*>(b)->Text().size()) - int(reinterpret_cast<TTreeNode*>(a)->Text().size());
  }, 0, false);
  EXPECT_EQ(NativeLevel(t, nullptr), (std::vector<String>{"Apple", "pear", "fig"}));
  EXPECT_EQ(items->Root(1)->Text(), "pear");
  // A sorted tree puts new nodes in their place.
  t->SetSortType(stText);
  items->Add(nullptr, "banana");
  EXPECT_EQ(NativeLevel(t, nullptr), (std::vector<String>{"Apple", "banana", "fig", "pear"}));
}

TEST_F(ComCtrlsViewsTest, CheckBoxesAndImagesAskedFromTheNodes) {
  TTreeView* t = MakeTree();
  t->SetCheckBoxes(true);
  TTreeNode* a = t->Items()->Add(nullptr, "alpha");
  TTreeNode* b = t->Items()->Add(nullptr, "beta");
  EXPECT_FALSE(a->Checked());
  std::vector<TTreeNode*> toggled;
  struct TCheck {
    std::vector<TTreeNode*>* Out;
    void Changed(TObject*, TTreeNode* n) { Out->push_back(n); }
  } check{&toggled};
  t->OnCheckChanged = TTVCheckChangedEvent(&check, &TCheck::Changed);
  TRect la = a->DisplayRect(true);
  ClickAt(t, TPoint{la.left - 8, Middle(la).y});
  EXPECT_TRUE(a->Checked());
  EXPECT_EQ(toggled, (std::vector<TTreeNode*>{a}));
  b->SetChecked(true);
  EXPECT_TRUE(b->Checked());
  EXPECT_EQ(TreeView_GetCheckState(t->Handle(), b->ItemId()), 1);
  // Images: each node's own index, asked for while drawing (OnGetImageIndex may set it).
  TImageList images(16, 16);
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(32, 16);
  bmp->Canvas()->Brush()->SetColor(clRed);
  bmp->Canvas()->FillRect(Rect(0, 0, 16, 16));
  bmp->Canvas()->Brush()->SetColor(clBlue);
  bmp->Canvas()->FillRect(Rect(16, 0, 32, 16));
  images.Add(bmp.get(), nullptr);
  t->SetImages(&images);
  struct TImages {
    int Asked = 0;
    void Get(TObject*, TTreeNode* n) {
      ++Asked;
      n->SetImageIndex(n->Text() == "alpha" ? 0 : 1);
    }
  } im;
  t->OnGetImageIndex = TTVExpandedEvent(&im, &TImages::Get);
  t->Invalidate();
  Pump();
  EXPECT_GT(im.Asked, 0);
  EXPECT_EQ(a->ImageIndex(), 0);
  TRect ia = a->DisplayRect(true), ib = b->DisplayRect(true);
  TPoint pa = At(t, ia.left - 10, Middle(ia).y), pb = At(t, ib.left - 10, Middle(ib).y);
  EXPECT_EQ(ScreenPixel(pa.x, pa.y) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(ScreenPixel(pb.x, pb.y) & 0xFFFFFF, 0x0000FFu);
  t->SetImages(nullptr);
  // An image list that goes while shown is forgotten.
  auto* owned = new TImageList(Form());
  owned->Add(bmp.get(), nullptr);
  t->SetImages(owned);
  auto* l = MakeList(vsSmallIcon);
  l->SetSmallImages(owned);
  l->Items()->Add()->SetImageIndex(0);
  Pump();
  delete owned;
  EXPECT_EQ(t->Images(), nullptr);
  EXPECT_EQ(l->SmallImages(), nullptr);
  t->Invalidate();
  l->Invalidate();
  Pump();
}

// ---- List view -------------------------------------------------------------------------------------

TEST_F(ComCtrlsViewsTest, ReportViewShowsColumnsSubItemsAndSelection) {
  TListView* l = MakeList(vsReport);
  TListEvents& ev = FListEvents;
  ev.Attach(l);
  TListColumn* name = l->Columns()->Add();
  name->SetCaption("Name");
  name->SetWidth(120);
  TListColumn* size = l->Columns()->Add();
  size->SetCaption("Size");
  size->SetWidth(70);
  size->SetAlignment(taRightJustify);
  for (int n = 0; n < 4; ++n) {
    TListItem* it = l->Items()->Add();
    it->SetCaption("file" + std::to_string(n));
    it->SubItems()->Add(std::to_string(n * 100));
  }
  char buffer[32] = {};
  LVCOLUMN col;
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  col.pszText = buffer;
  col.cchTextMax = sizeof(buffer);
  ASSERT_TRUE(SendMessage(l->Handle(), LVM_GETCOLUMN, 1, reinterpret_cast<LPARAM>(&col)));
  EXPECT_STREQ(buffer, "Size");
  EXPECT_EQ(col.cx, 70);
  EXPECT_EQ(col.fmt, LVCFMT_RIGHT);
  EXPECT_EQ(ListView_GetItemCount(l->Handle()), 4);
  EXPECT_EQ(NativeText(l, 2), "file2");
  EXPECT_EQ(NativeText(l, 2, 1), "200");
  // A subitem changed later shows.
  l->Items()->Item(2)->SubItems()->Put(0, "big");
  EXPECT_EQ(NativeText(l, 2, 1), "big");
  // Selection: by property and by click, single by default.
  l->SetSelected(l->Items()->Item(1));
  EXPECT_EQ(l->Selected(), l->Items()->Item(1));
  EXPECT_EQ(l->ItemIndex(), 1);
  EXPECT_EQ(ev.Log, (std::vector<String>{"select file1"}));
  TPoint p3 = Middle(l->Items()->Item(3)->DisplayRect(drLabel));
  EXPECT_EQ(l->GetItemAt(p3.x, p3.y), l->Items()->Item(3));
  EXPECT_TRUE(l->GetHitTestInfoAt(p3.x, p3.y).Contains(htOnLabel));
  EXPECT_EQ(l->GetItemAt(p3.x, 190), nullptr);
  ClickAt(l, p3);
  EXPECT_EQ(l->Selected(), l->Items()->Item(3));
  EXPECT_EQ(l->SelCount(), 1);
  EXPECT_TRUE(l->Items()->Item(3)->Focused());
  EXPECT_EQ(l->ItemFocused(), l->Items()->Item(3));
  // Multi-select.
  l->SetMultiSelect(true);
  l->Items()->Item(0)->SetSelected(true);
  EXPECT_EQ(l->SelCount(), 2);
  l->SelectAll();
  EXPECT_EQ(l->SelCount(), 4);
  l->ClearSelection();
  EXPECT_EQ(l->SelCount(), 0);
  EXPECT_EQ(l->Selected(), nullptr);
  // The header tells which column was clicked.
  ev.Log.clear();
  ClickAt(l, TPoint{150, 4});
  EXPECT_EQ(ev.Log, (std::vector<String>{"column Size"}));
  // Removing a column removes it from the window.
  delete l->Columns()->Items(1);
  EXPECT_FALSE(SendMessage(l->Handle(), LVM_GETCOLUMN, 1, reinterpret_cast<LPARAM>(&col)));
  // The list view's cells fit a caption set after the item came.
  l->SetViewStyle(vsList);
  l->Items()->Item(0)->SetCaption("a rather long caption");
  TRect cell = l->Items()->Item(0)->DisplayRect(drLabel);
  HDC dc = GetDC(l->Handle());
  HGDIOBJ old = SelectObject(dc, l->Font()->Handle());
  SIZE extent{};
  GetTextExtentPoint32(dc, "a rather long caption", &extent);
  SelectObject(dc, old);
  ReleaseDC(l->Handle(), dc);
  EXPECT_GE(cell.right - cell.left, extent.cx);
  // Views switch without losing items.
  for (TViewStyle v : {vsIcon, vsSmallIcon, vsList, vsReport}) {
    l->SetViewStyle(v);
    EXPECT_EQ(DWORD(GetWindowLongPtr(l->Handle(), GWL_STYLE)) & LVS_TYPEMASK, DWORD(v == vsIcon ? LVS_ICON : v == vsSmallIcon ? LVS_SMALLICON : v == vsList ? LVS_LIST : LVS_REPORT));
    EXPECT_EQ(ListView_GetItemCount(l->Handle()), 4);
  }
}

TEST_F(ComCtrlsViewsTest, ListSortsItsItemsWithTheNativeOnes) {
  TListView* l = MakeList(vsReport);
  TListEvents& ev = FListEvents;
  ev.Attach(l);
  l->Columns()->Add()->SetCaption("Name");
  int n = 0;
  for (const char* s : {"delta", "Alpha", "charlie", "bravo"}) {
    TListItem* it = l->Items()->Add();
    it->SetCaption(s);
    it->SetData(new int(10 - n++));
  }
  l->AlphaSort();
  std::vector<String> want{"Alpha", "bravo", "charlie", "delta"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(l->Items()->Item(i)->Caption(), want[size_t(i)]);
    EXPECT_EQ(NativeText(l, i), want[size_t(i)]);
    EXPECT_EQ(l->Items()->Item(i)->Index(), i);
  }
  // OnCompare decides when set (here: by the data, the order of insertion reversed).
  l->OnCompare = TLVCompareEvent(&ev, &TListEvents::Compare);
  l->AlphaSort();
  want = {"bravo", "charlie", "Alpha", "delta"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(NativeText(l, i), want[size_t(i)]);
  l->CustomSort([](LPARAM a, LPARAM b, LPARAM) {
    return int(reinterpret_cast<TListItem*>(a)->Caption().size()) - int(reinterpret_cast<TListItem*>(b)->Caption().size());
  }, 0);
  EXPECT_EQ(NativeText(l, 0), "bravo");
  EXPECT_EQ(l->Items()->Item(0)->Caption(), "bravo");
  EXPECT_EQ(l->Items()->Item(3)->Caption(), "charlie");
  EXPECT_EQ(l->FindCaption(0, "CH", true, true, false), l->Items()->Item(3));
  EXPECT_EQ(l->FindCaption(0, "charlie", false, true, false), l->Items()->Item(3));
  EXPECT_EQ(l->FindCaption(0, "ch", false, true, false), nullptr);
  // Deletion notices free the data: one item, then all, then the control.
  l->Items()->Delete(0);
  EXPECT_EQ(ev.Freed, 1);
  EXPECT_EQ(ListView_GetItemCount(l->Handle()), 3);
  l->Items()->Item(0)->Delete();
  EXPECT_EQ(ev.Freed, 2);
  TListItem* gone = l->Items()->Item(1);
  String next = l->Items()->Item(0)->Caption();
  delete gone;  // freed directly: told, and gone from the window too
  EXPECT_EQ(ev.Freed, 3);
  EXPECT_EQ(l->Items()->Count(), 1);
  EXPECT_EQ(ListView_GetItemCount(l->Handle()), 1);
  EXPECT_EQ(NativeText(l, 0), next);
  l->Items()->Add()->SetData(new int(3));
  l->Items()->Clear();
  EXPECT_EQ(ev.Freed, 5);
  EXPECT_EQ(ListView_GetItemCount(l->Handle()), 0);
  l->Items()->Add()->SetData(new int(1));
  l->Items()->Add()->SetData(new int(2));
  delete l;
  EXPECT_EQ(ev.Freed, 7);
}

TEST_F(ComCtrlsViewsTest, ListLabelEditingAcceptsAndCancels) {
  TListView* l = MakeList(vsList);
  TListEvents& ev = FListEvents;
  ev.Attach(l);
  TListItem* a = l->Items()->Add();
  a->SetCaption("first");
  l->SetFocus();
  ASSERT_TRUE(a->EditCaption());
  ASSERT_TRUE(l->IsEditing());
  SetWindowText(l->EditHandle(), "second");
  Key(VK_RETURN);
  EXPECT_EQ(a->Caption(), "second");
  EXPECT_EQ(NativeText(l, 0), "second");
  ASSERT_TRUE(a->EditCaption());
  SetWindowText(l->EditHandle(), "third");
  Key(VK_ESCAPE);
  EXPECT_EQ(a->Caption(), "second");
  EXPECT_EQ(ev.Log, (std::vector<String>{"editing first", "edited first -> second", "editing second"}));
  ev.AllowEdit = false;
  EXPECT_FALSE(a->EditCaption());
}

// A virtual list's rows, made up on request.
struct TRows {
  int Fetched = 0;
  std::vector<std::pair<int, int>> Hints;
  void Data(TObject*, TListItem* Item) {
    ++Fetched;
    Item->SetCaption("row " + std::to_string(Item->Index()));
    Item->SubItems()->Add(std::to_string(Item->Index() * 2));
    Item->SetImageIndex(Item->Index() % 2);
  }
  void Hint(TObject*, int From, int To) { Hints.emplace_back(From, To); }
  void Find(TObject*, TItemFind Find, const String& S, const TPoint&, void*, int Start, TSearchDirection, bool,
            int& Index) {
    // "row N" is row N.
    if (Find != ifData && S.rfind("row ", 0) == 0) Index = std::stoi(S.substr(4));
    Found.push_back(Start);
  }
  std::vector<int> Found;
};

TEST_F(ComCtrlsViewsTest, OwnerDataListAsksForItsRows) {
  TListView* l = MakeList(vsReport);
  l->Columns()->Add()->SetCaption("Row");
  l->Columns()->Add()->SetCaption("Twice");
  TRows rows;
  l->OnData = TLVOwnerDataEvent(&rows, &TRows::Data);
  l->OnDataHint = TLVOwnerDataHintEvent(&rows, &TRows::Hint);
  l->OnDataFind = TLVOwnerDataFindEvent(&rows, &TRows::Find);
  l->SetOwnerData(true);
  EXPECT_THROW(l->Items()->Add(), EInvalidOperation);
  l->Items()->SetCount(100000);
  EXPECT_EQ(l->Items()->Count(), 100000);
  EXPECT_EQ(ListView_GetItemCount(l->Handle()), 100000);
  EXPECT_EQ(NativeText(l, 77777), "row 77777");
  EXPECT_EQ(NativeText(l, 77777, 1), "155554");
  EXPECT_EQ(l->Items()->Item(42)->Caption(), "row 42");
  EXPECT_THROW(l->Items()->Item(100000), EListError);
  // Drawing asks for the rows shown only, with a hint first.
  rows.Fetched = 0;
  l->Invalidate();
  Pump();
  EXPECT_GT(rows.Fetched, 3);
  EXPECT_LT(rows.Fetched, 200);
  ASSERT_FALSE(rows.Hints.empty());
  EXPECT_EQ(rows.Hints.back().first, 0);
  // Selection belongs to the rows.
  l->Items()->Item(500)->SetSelected(true);
  EXPECT_EQ(l->Selected()->Index(), 500);
  EXPECT_EQ(l->Selected()->Caption(), "row 500");
  EXPECT_EQ(l->SelCount(), 1);
  // Finding asks OnDataFind.
  TListItem* found = l->FindCaption(0, "row 321", false, true, false);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Index(), 321);
  EXPECT_EQ(rows.Found, (std::vector<int>{0}));
  // Scrolling: by whole rows.
  l->Scroll(0, 40 * 17);
  EXPECT_GT(l->TopItem()->Index(), 20);
  l->Items()->SetCount(10);
  EXPECT_EQ(ListView_GetItemCount(l->Handle()), 10);
  EXPECT_EQ(l->Selected(), nullptr);
}

TEST_F(ComCtrlsViewsTest, CustomDrawColoursRowsOfBothViews) {
  TListView* l = MakeList(vsReport);
  l->Columns()->Add()->SetWidth(100);
  l->Columns()->Add()->SetWidth(100);
  for (int n = 0; n < 3; ++n) {
    TListItem* it = l->Items()->Add();
    it->SetCaption("item");
    it->SubItems()->Add("sub");
  }
  struct TDraw {
    void Item(TCustomListView* Sender, TListItem* Item, TCustomDrawState, bool&) {
      if (Item->Index() == 1) Sender->Canvas()->Brush()->SetColor(clYellow);
    }
    void Sub(TCustomListView* Sender, TListItem* Item, int SubItem, TCustomDrawState, bool& DefaultDraw) {
      if (Item->Index() == 1 && SubItem == 1) Sender->Canvas()->Brush()->SetColor(clLime);
      if (Item->Index() == 2 && SubItem == 1) DefaultDraw = false;
    }
    void Node(TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState, bool&) {
      if (Node->Text() == "marked") Sender->Canvas()->Brush()->SetColor(clAqua);
    }
  } draw;
  l->OnCustomDrawItem = TLVCustomDrawItemEvent(&draw, &TDraw::Item);
  l->OnCustomDrawSubItem = TLVCustomDrawSubItemEvent(&draw, &TDraw::Sub);
  Pump();
  TRect r1 = l->Items()->Item(1)->DisplayRect(drLabel);
  TPoint label = At(l, r1.right - 2, r1.top + 1), sub = At(l, 190, r1.top + 1);
  EXPECT_EQ(ScreenPixel(label.x, label.y) & 0xFFFFFF, 0xFFFF00u);
  EXPECT_EQ(ScreenPixel(sub.x, sub.y) & 0xFFFFFF, 0x00FF00u);
  // A skipped cell stays blank.
  TRect r2 = l->Items()->Item(2)->DisplayRect(drBounds);
  int ink = 0;
  for (int y = r2.top; y < r2.bottom; ++y)
    for (int x = 106; x < 196; ++x) {
      TPoint p = At(l, x, y);
      ink += (ScreenPixel(p.x, p.y) & 0xFFFFFF) != 0xFFFFFFu;
    }
  EXPECT_EQ(ink, 0);

  l->SetVisible(false);
  TTreeView* t = MakeTree();
  t->Items()->Add(nullptr, "plain");
  TTreeNode* marked = t->Items()->Add(nullptr, "marked");
  t->OnCustomDrawItem = TTVCustomDrawItemEvent(&draw, &TDraw::Node);
  Pump();
  TRect rm = marked->DisplayRect(true);
  TPoint pm = At(t, rm.right - 2, rm.top + 1);
  EXPECT_EQ(ScreenPixel(pm.x, pm.y) & 0xFFFFFF, 0x00FFFFu);
}

TEST_F(ComCtrlsViewsTest, AutomaticDragStartsWhenTheTreeTellsOfADrag) {
  TTreeView* t = MakeTree();
  t->SetDragMode(dmAutomatic);
  TTreeNode* a = t->Items()->Add(nullptr, "alpha");
  TTreeNode* b = t->Items()->Add(nullptr, "beta");
  // A click still selects.
  ClickAt(t, Middle(b->DisplayRect(true)));
  EXPECT_EQ(t->Selected(), b);
  EXPECT_FALSE(Dragging());
  // Pressing on a node and moving drags the tree, with that node selected.
  struct TEnd {
    int Ended = 0;
    void End(TObject*, TObject*, int, int) { ++Ended; }
  } end;
  t->OnEndDrag = TEndDragEvent(&end, &TEnd::End);
  TPoint pa = At(t, Middle(a->DisplayRect(true)).x, Middle(a->DisplayRect(true)).y);
  InjectMouseMove(pa.x, pa.y);
  InjectMouseButton(0, true);
  Pump();
  InjectMouseMove(pa.x + 15, pa.y + 15);
  Pump();
  EXPECT_TRUE(Dragging());
  EXPECT_EQ(DragSourceControl(), t);
  EXPECT_EQ(t->Selected(), a);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(Dragging());
  EXPECT_EQ(end.Ended, 1);
  t->OnEndDrag = nullptr;
}

// A tree that gives every node a tip.
class TTipTree : public TTreeView {
  BX_CLASS(TTipTree, TTreeView)
public:
  explicit TTipTree(TComponent* AOwner) : TTreeView(AOwner) {}

protected:
  String GetInfoTip(TTreeNode* Node) override { return "tip of " + Node->Text(); }
};

TEST_F(ComCtrlsViewsTest, InfoTipsComeFromTheControl) {
  auto* t = new TTipTree(Form());
  t->SetParent(Form());
  t->SetBounds(10, 10, 200, 200);
  t->SetShowInfoTips(true);
  TTreeNode* a = t->Items()->Add(nullptr, "alpha");
  char buffer[64] = {};
  NMTVGETINFOTIP tip;
  tip.hdr.hwndFrom = t->Handle();
  tip.hdr.code = TVN_GETINFOTIP;
  tip.pszText = buffer;
  tip.cchTextMax = 8;  // cut to fit
  tip.hItem = a->ItemId();
  tip.lParam = reinterpret_cast<LPARAM>(a);
  SendMessage(Form()->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
  EXPECT_STREQ(buffer, "tip of ");
  EXPECT_TRUE(GetWindowLongPtr(t->Handle(), GWL_STYLE) & TVS_INFOTIP);
  t->SetToolTips(false);
  EXPECT_TRUE(GetWindowLongPtr(t->Handle(), GWL_STYLE) & TVS_NOTOOLTIPS);

  // A list view's tips come from OnInfoTip, asked when the mouse comes over an item.
  t->SetVisible(false);
  TListView* l = MakeList(vsReport);
  l->Columns()->Add()->SetWidth(100);
  l->Items()->Add()->SetCaption("first");
  l->SetShowInfoTips(true);
  struct TTips {
    std::vector<String> Asked;
    void Tip(TObject*, TListItem* Item, String& S) {
      Asked.push_back(Item->Caption());
      S = "about " + Item->Caption();
    }
  } tips;
  l->OnInfoTip = TLVInfoTipEvent(&tips, &TTips::Tip);
  TPoint p = At(l, Middle(l->Items()->Item(0)->DisplayRect(drLabel)).x, Middle(l->Items()->Item(0)->DisplayRect(drLabel)).y);
  InjectMouseMove(p.x, p.y);
  Pump();
  EXPECT_EQ(tips.Asked, (std::vector<String>{"first"}));
  l->OnInfoTip = nullptr;
}

// Rows that show themselves cut while asked for: the state they set tells its change without
// asking for the row again and again.
struct TCutRows {
  int Fetched = 0;
  void Data(TObject*, TListItem* Item) {
    ++Fetched;
    Item->SetCaption("row " + std::to_string(Item->Index()));
    Item->SetCut(Item->Index() % 2 == 1);
  }
};

TEST_F(ComCtrlsViewsTest, VirtualRowsMaySetTheirStateWhileAskedFor) {
  TListView* l = MakeList(vsList);
  TCutRows rows;
  l->OnData = TLVOwnerDataEvent(&rows, &TCutRows::Data);
  l->SetOwnerData(true);
  l->Items()->SetCount(20);
  Pump();
  EXPECT_GT(rows.Fetched, 0);
  EXPECT_LT(rows.Fetched, 200);
  EXPECT_TRUE(ListView_GetItemState(l->Handle(), 1, LVIS_CUT));
  EXPECT_FALSE(ListView_GetItemState(l->Handle(), 2, LVIS_CUT));
  // Drawing again settles: the states are already set.
  rows.Fetched = 0;
  l->Invalidate();
  Pump();
  int once = rows.Fetched;
  rows.Fetched = 0;
  Pump();
  EXPECT_EQ(rows.Fetched, 0);
  EXPECT_GT(once, 0);
}

TEST_F(ComCtrlsViewsTest, FormResourcesNameTheViewsAndTheirColumns) {
  const char* text =
      "object ViewsForm: TForm\n"
      "  ClientWidth = 300\n"
      "  ClientHeight = 200\n"
      "  object Tree1: TTreeView\n"
      "    Left = 0\n"
      "    Top = 0\n"
      "    Width = 100\n"
      "    Height = 200\n"
      "    ShowLines = False\n"
      "    ReadOnly = True\n"
      "    Indent = 25\n"
      "  end\n"
      "  object List1: TListView\n"
      "    Left = 100\n"
      "    Top = 0\n"
      "    Width = 200\n"
      "    Height = 200\n"
      "    Columns = <\n"
      "      item\n"
      "        Caption = 'Name'\n"
      "        Width = 120\n"
      "      end\n"
      "      item\n"
      "        Alignment = taRightJustify\n"
      "        Caption = 'Size'\n"
      "      end>\n"
      "    RowSelect = True\n"
      "    ViewStyle = vsReport\n"
      "  end\n"
      "end\n";
  TForm f(nullptr, 0);
  TextToComponent(text, &f);
  auto* tree = dynamic_cast<TTreeView*>(f.FindComponent("Tree1"));
  auto* list = dynamic_cast<TListView*>(f.FindComponent("List1"));
  ASSERT_TRUE(tree && list);
  EXPECT_FALSE(tree->ShowLines());
  EXPECT_TRUE(tree->ReadOnly());
  EXPECT_EQ(tree->Indent(), 25);
  ASSERT_EQ(list->Columns()->Count(), 2);
  EXPECT_EQ(list->Column(0)->Caption(), "Name");
  EXPECT_EQ(list->Column(0)->Width(), 120);
  EXPECT_EQ(list->Column(1)->Alignment(), taRightJustify);
  EXPECT_EQ(list->ViewStyle(), vsReport);
  EXPECT_TRUE(list->RowSelect());
  // The window shows what was read.
  list->HandleNeeded();
  EXPECT_EQ(SendMessage(list->Handle(), LVM_GETCOLUMNWIDTH, 0, 0), 120);
  EXPECT_FALSE(GetWindowLongPtr(tree->Handle(), GWL_STYLE) & TVS_HASLINES);
  EXPECT_FALSE(GetWindowLongPtr(tree->Handle(), GWL_STYLE) & TVS_EDITLABELS);
  // And written back.
  String back = ComponentToText(&f);
  EXPECT_NE(back.find("Caption = 'Size'"), String::npos) << back;
  EXPECT_NE(back.find("ViewStyle = vsReport"), String::npos) << back;
  EXPECT_NE(back.find("ShowLines = False"), String::npos) << back;
}

TEST_F(ComCtrlsViewsTest, ForeignNativeItemsAreLeftAlone) {
  // Items put into the windows behind the controls' backs name no node or item: the controls
  // ignore them instead of following their lParam.
  TTreeView* t = MakeTree();
  TTreeEvents& ev = FTreeEvents;
  ev.Attach(t);
  t->Items()->Add(nullptr, "mine");
  TVINSERTSTRUCT is;
  is.hParent = TVI_ROOT;
  is.hInsertAfter = TVI_LAST;
  is.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE;
  is.item.pszText = const_cast<char*>("stranger");
  is.item.iImage = I_IMAGECALLBACK;
  is.item.lParam = 0x1234;
  HTREEITEM stranger = TreeView_InsertItem(t->Handle(), &is);
  ASSERT_TRUE(stranger);
  Pump();
  TreeView_SelectItem(t->Handle(), stranger);
  EXPECT_EQ(t->Selected(), nullptr);
  EXPECT_TRUE(ev.Saw("change -"));
  TreeView_DeleteItem(t->Handle(), stranger);
  EXPECT_EQ(t->Items()->Count(), 1);

  TListView* l = MakeList(vsReport);
  l->Columns()->Add();
  l->Items()->Add()->SetCaption("mine");
  LVITEM it;
  it.mask = LVIF_TEXT | LVIF_PARAM;
  it.iItem = 1;
  it.pszText = const_cast<char*>("stranger");
  it.lParam = 0x5678;
  ASSERT_EQ(ListView_InsertItem(l->Handle(), &it), 1);
  Pump();
  ListView_SetItemState(l->Handle(), 1, LVIS_SELECTED, LVIS_SELECTED);
  ListView_DeleteItem(l->Handle(), 1);
  EXPECT_EQ(l->Items()->Count(), 1);
  EXPECT_EQ(ListView_GetItemCount(l->Handle()), 1);
}

// ---- Reference images -------------------------------------------------------------------------------

const char* kViewsFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class ComCtrlsViewsPictureTest : public VclTest {
protected:
  // The pictures show the classic look, whatever the visual-style setting says.
  void SetUp() override {
    if (!std::filesystem::exists(kViewsFont)) GTEST_SKIP() << "font missing: " << kViewsFont;
    VclTest::SetUp();
    FStyled = UxTheme::VisualStylesEnabled();
    UxTheme::SetVisualStylesEnabledForSession(false);
    ShutdownScreen();
    InitScreen(420, 220);
  }
  void TearDown() override {
    UxTheme::SetVisualStylesEnabledForSession(FStyled);
    VclTest::TearDown();
  }
  bool FStyled = false;
  // Compares the screen with the reference image (BX_UPDATE_REFERENCES=1 rewrites it).
  void Compare(const std::string& name) {
    ExpectScreenMatchesReference("tests/platform/vcl/data", "vcl", name);
  }
};

TEST_F(ComCtrlsViewsPictureTest, TreeAndReportListLookAsBefore) {
  TForm* f = MakeForm(0, 0, 420, 220);
  f->SetBorderStyle(bsNone);
  f->SetColor(clBtnFace);
  auto* t = new TTreeView(f);
  t->SetParent(f);
  t->SetBounds(8, 8, 160, 200);
  t->SetHideSelection(false);
  TTreeNodes* n = t->Items();
  TTreeNode* root = n->Add(nullptr, "Scenery");
  TTreeNode* roads = n->AddChild(root, "Roads");
  n->AddChild(roads, "Highway");
  n->AddChild(roads, "Street");
  TTreeNode* water = n->AddChild(root, "Water");
  water->SetHasChildren(true);
  n->AddChild(root, "Objects");
  root->Expand(false);
  roads->Expand(false);
  t->SetSelected(roads);

  auto* l = new TListView(f);
  l->SetParent(f);
  l->SetBounds(176, 8, 236, 200);
  l->SetViewStyle(vsReport);
  l->SetRowSelect(true);
  l->SetHideSelection(false);
  TListColumn* c1 = l->Columns()->Add();
  c1->SetCaption("Name");
  c1->SetWidth(120);
  TListColumn* c2 = l->Columns()->Add();
  c2->SetCaption("Type");
  c2->SetWidth(90);
  const char* rows[][2] = {{"Lake Shore", "Water"}, {"Main Road", "Road"}, {"Tower", "Object"}};
  for (auto& r : rows) {
    TListItem* it = l->Items()->Add();
    it->SetCaption(r[0]);
    it->SubItems()->Add(r[1]);
  }
  l->Items()->Item(1)->SetSelected(true);
  f->Show();
  Pump();
  Compare("views_tree_report");
}

}  // namespace
