// The shell combo box: its settings, what values show and store, typed text, the drop-down tree
// by keys and mouse, the links with a shell list and tree, a grid cell, and its look.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/controls/ImageList.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenReference.h"
#include "ShellControlsTestUtil.h"
#include "ui/editors/InplaceTestGrid.h"
#include "ui/editors/cxEditStartUp.h"
#include "ui/editorset/cxFilterControlUtils.h"
#include "ui/shell/cxShellComboBox.h"

using namespace shelltest;

namespace {

class cxShellComboTest : public ShellTest {
protected:
  void TearDown() override {
    ShellTest::TearDown();
    cxFinalizeEdit();
  }
  // A shell combo box on a form, rooted at a folder of the test tree ("" for the desktop).
  TcxShellComboBox* MakeCombo(const std::string& RootRel, int AWidth = 220) {
    if (!FForm) {
      FForm = MakeForm(0, 0, 500, 400);
      FForm->Show();
    }
    auto* C = new TcxShellComboBox(FForm);
    C->SetBounds(10, 10, AWidth, 21);
    SetRoot(C->Properties(), RootRel);
    C->SetParent(FForm);
    C->HandleNeeded();
    return C;
  }
  void SetRoot(TcxCustomShellComboBoxProperties* P, const std::string& RootRel) {
    if (RootRel.empty()) return;
    P->Root()->SetCustomPath(RootRel == "/" ? String("/") : FTree->Path(RootRel));
    P->Root()->SetBrowseFolder(bfCustomPath);
  }
  void Pick(TcxCustomShellComboBox* C, const std::string& Rel) {
    TPidlPtr P(ParsePath(FTree->Path(Rel)));
    ASSERT_TRUE(P) << Rel;
    C->SetEditValueFromPidl(P.get(), String());
  }
  void Key(UINT AKey) {
    InjectKeyPress(AKey);
    ProcessMessages();
  }
  void AltKey(UINT AKey) {
    InjectKey(VK_MENU, true);
    InjectKeyPress(AKey);
    InjectKey(VK_MENU, false);
    ProcessMessages();
  }
  static String Value(TcxCustomEdit* C) { return VarToStr(C->EditValue()); }
  // Opens the drop-down by F4 and runs the steps, one each time its loop waits for input; a
  // drop-down still open after them is cancelled.
  void OpenWith(TcxCustomShellComboBox* C, cxtest::TSteps ASteps, bool AFocus = true) {
    size_t Next = 0;
    SetIdleHandler([&] {
      if (Next < ASteps.size())
        ASteps[Next++]();
      else if (C->DroppedDown())
        C->PostClosePopup(crCancel);
    });
    if (AFocus) {
      C->SetFocus();
      ProcessMessages();
    }
    Key(VK_F4);
    ProcessMessages();
    SetIdleHandler(nullptr);
    EXPECT_EQ(Next, ASteps.size()) << "steps left";
  }
  static void AltPress(UINT AKey) {
    InjectKey(VK_MENU, true);
    InjectKeyPress(AKey);
    InjectKey(VK_MENU, false);
  }
  TForm* FForm = nullptr;
};

TEST_F(cxShellComboTest, DefaultsRegistrationAndCopying) {
  TcxShellComboBoxProperties P(nullptr);
  EXPECT_TRUE(P.DropDownSizeable());
  EXPECT_FALSE(P.FastSearch());
  EXPECT_FALSE(P.IncrementalSearch());
  EXPECT_EQ(P.Root()->BrowseFolder(), bfDesktop);
  EXPECT_EQ(P.ShowFullPath(), sfpNever);
  EXPECT_TRUE(P.StoreRelativePath());
  EXPECT_EQ(P.TreeViewOptions(), (TcxPopupShellTreeViewOptions{tvoContextMenus, tvoHotTrack, tvoShowButtons,
                                                                tvoShowLines, tvoShowRoot, tvoShowToolTip}));
  EXPECT_EQ(P.ViewOptions(), TcxShellComboBoxViewOptions{});
  EXPECT_FALSE(P.ImmediateDropDown());
  EXPECT_FALSE(P.PopupAutoSize());
  EXPECT_TRUE(P.ValidateOnEnter());
  EXPECT_EQ(P.LookupFlags(), cxEnumFolders);

  // The registrations belong to the combo box's place in the editor units' start-up list: none
  // before the list starts (making settings registers nothing), both while it runs, none after.
  TcxRegisteredClasses* Registry = GetEditPropertiesRegistry();
  const TClass Settings = TcxShellComboBoxProperties::StaticClass();
  EXPECT_LT(Registry->GetIndexByClass(Settings), 0);
  EXPECT_NE(FilterEditsController()->FindHelperClass(Settings), TcxFilterShellComboBoxHelper::StaticClass());
  cxProvideShellComboBoxUnit();
  EXPECT_STREQ(cxEditUnitName(TcxEditUnit::ShellComboBox), "cxShellComboBox");
  cxStartEditUnits();
  const Integer Index = Registry->GetIndexByClass(Settings);
  ASSERT_GE(Index, 0);
  EXPECT_EQ(Registry->CaptionOf(Index), "ShellComboBox|Represents a combo box with a dropdown shell tree view");
  EXPECT_EQ(Registry->DescriptionOf(Index), "ShellComboBox");
  EXPECT_EQ(FilterEditsController()->FindHelperClass(Settings), TcxFilterShellComboBoxHelper::StaticClass());
  cxStopEditUnits();
  EXPECT_LT(GetEditPropertiesRegistry()->GetIndexByClass(Settings), 0);
  EXPECT_NE(FilterEditsController()->FindHelperClass(Settings), TcxFilterShellComboBoxHelper::StaticClass());
  cxSetEditUnitSteps(TcxEditUnit::ShellComboBox, nullptr, nullptr, nullptr);

  // Every writer tells the settings' listeners once per real change.
  int Changes = 0;
  struct TCounter {
    int* Count;
    void Changed(TObject*) { ++*Count; }
  } Counter{&Changes};
  P.OnPropertiesChanged = TcxEditPropertiesChangedEvent(&Counter, &TCounter::Changed);
  const std::function<void()> Writers[] = {
      [&] { P.SetDropDownSizeable(false); }, [&] { P.SetDropDownWidth(300); }, [&] { P.SetFastSearch(true); },
      [&] { P.SetShowFullPath(sfpAlways); }, [&] { P.SetStoreRelativePath(false); },
      [&] { P.SetTreeViewOptions({tvoShowRoot}); }, [&] { P.SetViewOptions({scvoShowFiles, scvoShowHidden}); },
  };
  for (const auto& W : Writers) {
    const int Before = Changes;
    W();
    EXPECT_EQ(Changes, Before + 1);
    W();  // the same value again
    EXPECT_EQ(Changes, Before + 1);
  }
  EXPECT_EQ(P.LookupFlags(), cxEnumFolders | cxEnumNonFolders | cxEnumHidden);

  P.Root()->SetCustomPath(FTree->Path("home"));
  P.Root()->SetBrowseFolder(bfCustomPath);
  TcxShellComboBoxProperties Copy(nullptr);
  Changes = 0;
  TCounter CopyCounter{&Changes};
  Copy.OnPropertiesChanged = TcxEditPropertiesChangedEvent(&CopyCounter, &TCounter::Changed);
  Copy.Assign(&P);
  EXPECT_EQ(Changes, 1);  // one update bracket
  EXPECT_FALSE(Copy.DropDownSizeable());
  EXPECT_EQ(Copy.DropDownWidth(), 300);
  EXPECT_TRUE(Copy.FastSearch());
  EXPECT_EQ(Copy.ShowFullPath(), sfpAlways);
  EXPECT_FALSE(Copy.StoreRelativePath());
  EXPECT_EQ(Copy.TreeViewOptions(), TcxPopupShellTreeViewOptions{tvoShowRoot});
  EXPECT_EQ(Copy.ViewOptions(), (TcxShellComboBoxViewOptions{scvoShowFiles, scvoShowHidden}));
  EXPECT_EQ(Copy.Root()->BrowseFolder(), bfCustomPath);
  EXPECT_EQ(Copy.Root()->CustomPath(), FTree->Path("home"));
}

// What is stored for a folder: empty for the root, the rest below the root only where the path
// goes on at a separator, else the full path; virtual folders by marker and names.
TEST_F(cxShellComboTest, TheStoredValueOfAFolder) {
  FTree->MakeDir("home/r/a/b");
  FTree->MakeDir("home/rx/y");
  FTree->MakeDir("home/Desktop2/x");
  const struct {
    const char* Root;  // "" desktop, "/" the file system's root
    bool Relative;
    const char* Folder;
    std::string Stored;
  } Cases[] = {
      {"home/r", true, "home/r", ""},
      {"home/r", true, "home/r/a", "a"},
      {"home/r", true, "home/r/a/b", "a/b"},
      {"home/r", false, "home/r/a", FTree->Path("home/r/a")},
      {"home", true, "home/rx/y", "rx/y"},
      {"/", true, "home", FTree->Path("home").substr(1)},
      // Siblings whose names start like the root are not below it.
      {"", true, "home/Desktop2/x", FTree->Path("home/Desktop2/x")},
  };
  for (const auto& K : Cases) {
    auto* C = MakeCombo(K.Root);
    C->Properties()->SetStoreRelativePath(K.Relative);
    Pick(C, K.Folder);
    EXPECT_EQ(Value(C), K.Stored) << K.Root << " " << K.Folder;
    EXPECT_EQ(C->Path(), FTree->Path(K.Folder));
    EXPECT_GE(C->IconIndex(), 0);
    // The stored value leads back to the same folder.
    TPidlPtr Back(C->ActiveProperties()->EditValueToPidl(C->EditValue()));
    if (!Value(C).empty()) {
      ASSERT_TRUE(Back) << Value(C);
      EXPECT_EQ(PathOf(Back.get()), FTree->Path(K.Folder));
    }
    delete C;
  }
  // The desktop's folder is home/Desktop: the case above is the one a text prefix got wrong.
  TcxShellComboBoxProperties P(nullptr);
  P.Root()->EnsureResolved();
  EXPECT_EQ(PidlToPath(P.Root()->Pidl()), FTree->Path("home/Desktop"));
}

TEST_F(cxShellComboTest, AVirtualFolderIsStoredByNamesAndFoundAgain) {
  LPITEMIDLIST Raw = nullptr;
  ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &Raw)));
  TPidlPtr Computer(Raw);
  const String Name = PidlDisplayText(Computer.get(), false);
  for (bool Relative : {true, false}) {
    auto* C = MakeCombo("");
    C->Properties()->SetStoreRelativePath(Relative);
    C->SetEditValueFromPidl(Computer.get(), String());
    EXPECT_EQ(Value(C), String(Relative ? cxNamesFromRootMarker : cxNamesFromDesktopMarker) + "\\" + Name);
    EXPECT_EQ(C->Text(), Name);
    TPidlPtr Back(C->ActiveProperties()->EditValueToPidl(C->EditValue()));
    EXPECT_TRUE(PidlsEqual(Back.get(), Computer.get()));
    // Shown again from the stored value alone.
    C->SetEditValue(Variant(Value(C)));
    EXPECT_EQ(C->Text(), Name);
    EXPECT_TRUE(PidlsEqual(C->AbsolutePidl(), Computer.get()));
    delete C;
  }
}

TEST_F(cxShellComboTest, DisplayTextsByFastSearchFullPathAndFocus) {
  FTree->MakeDir("home/d/a/b");
  FTree->MakeDir("home/d/B");
  FTree->MakeDir("home/d/b");
  FTree->MakeLink("home/d/a", "home/d/lnk");
  TcxShellComboBoxProperties P(nullptr);
  SetRoot(&P, "home/d");
  const String Full = FTree->Path("home/d/a");
  const String Names = String(cxNamesFromRootMarker) + "\\a\\b";
  const struct {
    Variant Value;
    bool Fast;
    TcxShellComboBoxShowFullPath FullPath;
    bool Focused;
    String Text;
    bool Icon;
    int Overlay;
  } Cases[] = {
      {Variant("a"), false, sfpNever, false, "a", true, -1},
      {Variant("a"), false, sfpAlways, true, Full, true, -1},
      {Variant("a"), false, sfpNotFocused, false, Full, true, -1},
      {Variant("a"), false, sfpNotFocused, true, "a", true, -1},
      {Variant("lnk"), false, sfpNever, false, "lnk", true, 1},
      {Variant("missing"), false, sfpNever, false, "missing", false, -1},
      {Variant(""), false, sfpNever, false, "d", true, -1},
      {Null(), false, sfpNever, false, "", false, -1},
      {Variant(Names), false, sfpNever, false, "b", true, -1},
      {Variant("a/b"), true, sfpAlways, false, "b", false, -1},
      {Variant("x\\y\\"), true, sfpNever, false, "y", false, -1},
      {Variant(Names), true, sfpNever, true, "b", false, -1},
      {Variant(""), true, sfpNever, false, "d", false, -1},
      {Null(), true, sfpNever, false, "", false, -1},
  };
  for (const auto& K : Cases) {
    P.SetFastSearch(K.Fast);
    P.SetShowFullPath(K.FullPath);
    const TcxShellComboBoxDisplay D = P.GetDisplayText(K.Value, K.Focused);
    const String Label = VarIsNull(K.Value) ? String("null") : VarToStr(K.Value);
    EXPECT_EQ(D.Text, K.Text) << Label << " fast " << K.Fast;
    EXPECT_EQ(D.IconIndex >= 0, K.Icon) << Label;
    EXPECT_EQ(D.OverlayIndex, K.Overlay) << Label;
  }
  // The comparison is exact: names that differ in case are two folders.
  P.SetFastSearch(false);
  P.SetShowFullPath(sfpNever);
  EXPECT_TRUE(P.CompareDisplayValues(Variant("a"), Variant("a")));
  EXPECT_FALSE(P.CompareDisplayValues(Variant("b"), Variant("B")));
  // Same text, another icon: a folder and a link named like it.
  FTree->MakeDir("home/d/c");
  FTree->MakeLink("home/d/b", "home/d/c/b");
  EXPECT_EQ(P.GetDisplayText(Variant("c/b"), false).Text, "b");
  EXPECT_FALSE(P.CompareDisplayValues(Variant("b"), Variant("c/b")));
}

TEST_F(cxShellComboTest, TypedTextByKind) {
  FTree->MakeDir("home/t/a/a1");
  FTree->MakeDir("home/t/b");
  FTree->MakeDir("home/t/c/c1/c2");
  auto* C = MakeCombo("home/t");
  const struct {
    std::string Typed;
    const char* Stored;   // null: kept as typed, without icon
    const char* Folder;
  } Cases[] = {
      {"a", "a", "home/t/a"},
      {"a/a1", "a/a1", "home/t/a/a1"},
      {FTree->Path("home/t/b"), "b", "home/t/b"},
      {FTree->Path("home/t/b") + "/", "b", "home/t/b"},
      {"", "", "home/t"},
      {"nosuch", nullptr, nullptr},
      {FTree->Path("media/usb"), nullptr, nullptr},  // outside the root
  };
  for (const auto& K : Cases) {
    C->DisplayValueToEditValue(Variant(K.Typed));
    if (!K.Stored) {
      EXPECT_EQ(Value(C), K.Typed);
      EXPECT_EQ(C->Text(), K.Typed);
      EXPECT_EQ(C->IconIndex(), -1) << K.Typed;
      EXPECT_EQ(C->AbsolutePidl(), nullptr);
      continue;
    }
    EXPECT_EQ(Value(C), K.Stored) << K.Typed;
    EXPECT_EQ(C->Path(), FTree->Path(K.Folder));
    EXPECT_GE(C->IconIndex(), 0);
  }
  // A name found only as an expanded node of the drop-down.
  C->DisplayValueToEditValue(Variant(""));
  OpenWith(C, {[&] {
    ASSERT_TRUE(C->DroppedDown());
    TTreeNode* Top = C->PopupTreeView()->InnerTreeView()->Items()->GetFirstNode();
    ASSERT_TRUE(Top && Top->Count() == 3);
    TTreeNode* Cn = Top->Item(2);
    Cn->Expand(false);
    ASSERT_GT(Cn->Count(), 0);
    Cn->Item(0)->Expand(false);
    InjectKeyPress(VK_ESCAPE);
  }});
  ASSERT_FALSE(C->DroppedDown());
  C->DisplayValueToEditValue(Variant("c2"));
  EXPECT_EQ(Value(C), "c/c1/c2");
  // Typed by the user and taken with Enter.
  C->SetFocus();
  ProcessMessages();
  C->SetText("a/a1");
  C->SetChangedInSession(true);
  C->SetPendingChange(true);
  Key(VK_RETURN);
  EXPECT_EQ(Value(C), "a/a1");
  EXPECT_EQ(C->Text(), "a1");
}

// Relative text is looked for in the drop-down's selected folder first; a special folder's name
// is found anywhere below the root.
TEST_F(cxShellComboTest, TypedTextFromTheSelectedFolderAndSpecialFolderNames) {
  FTree.reset();
  FTree = std::make_unique<TShellTestTree>("XDG_MUSIC_DIR=\"$HOME/x/Tunes\"\n");
  FTree->MakeDir("home/x/Tunes");
  FTree->MakeDir("home/a/a1");
  cxShellRefillSpecialFolderTable();
  bool Listed = false;
  for (const auto& Row : cxShellSpecialFolderTable()) Listed = Listed || Row.DisplayName == "Tunes";
  ASSERT_TRUE(Listed);
  auto* C = MakeCombo("home");
  C->DisplayValueToEditValue(Variant("Tunes"));
  EXPECT_EQ(Value(C), "x/Tunes");
  EXPECT_EQ(C->Path(), FTree->Path("home/x/Tunes"));
  // "a1" lies in the folder the drop-down selects, not in the root.
  Pick(C, "home/a");
  OpenWith(C, {[&] { InjectKeyPress(VK_ESCAPE); }});
  ASSERT_TRUE(C->PopupTreeView());
  EXPECT_EQ(C->PopupTreeView()->InnerTreeView()->Path(), FTree->Path("home/a"));
  C->DisplayValueToEditValue(Variant("a1"));
  EXPECT_EQ(Value(C), "a/a1");
  // A stored relative value is still found from the root whatever is selected.
  C->DisplayValueToEditValue(Variant("x"));
  EXPECT_EQ(Value(C), "x");
}

TEST_F(cxShellComboTest, TheDropDownByKeysAndMouse) {
  FTree->MakeDir("home/k/a");
  FTree->MakeDir("home/k/b");
  FTree->MakeDir("home/k/c");
  auto* C = MakeCombo("home/k");
  int Changes = 0;
  struct TCounter {
    int* Count;
    void Changed(TObject*) { ++*Count; }
  } Counter{&Changes};
  C->Properties()->OnEditValueChanged = TNotifyEvent(&Counter, &TCounter::Changed);
  Pick(C, "home/k/a");
  EXPECT_EQ(Changes, 1);
  Pick(C, "home/k/a");  // the same folder: no change
  EXPECT_EQ(Changes, 1);
  auto Tree = [&] { return C->PopupTreeView()->InnerTreeView(); };
  OpenWith(C, {[&] {
                 ASSERT_TRUE(Tree()->Selected());
                 EXPECT_EQ(Tree()->Path(), FTree->Path("home/k/a"));
                 EXPECT_EQ(C->LookupIndex(), 1);
                 InjectKeyPress(VK_DOWN);
               },
               [&] {
                 // Moving in the tree shows the folder's full path; the value waits for Enter.
                 EXPECT_EQ(Tree()->Path(), FTree->Path("home/k/b"));
                 EXPECT_EQ(C->LookupIndex(), 2);
                 EXPECT_EQ(C->Text(), FTree->Path("home/k/b"));
                 EXPECT_EQ(Value(C), "a");
                 InjectKeyPress(VK_RETURN);
               }});
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(Value(C), "b");
  EXPECT_EQ(C->Text(), "b");
  EXPECT_EQ(Changes, 2);
  // Escape gives the old value back.
  OpenWith(C, {[&] { InjectKeyPress(VK_DOWN); },
               [&] {
                 EXPECT_EQ(C->Text(), FTree->Path("home/k/c"));
                 InjectKeyPress(VK_ESCAPE);
               }});
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(Value(C), "b");
  EXPECT_EQ(C->Text(), "b");
  // Alt+Up closes and takes the folder.
  OpenWith(C, {[&] { InjectKeyPress(VK_DOWN); }, [&] { AltPress(VK_UP); }});
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(Value(C), "c");
  // A click on a node's label takes it; on its icon alone nothing closes.
  TRect Label{};
  OpenWith(C, {[&] {
                 TTreeNode* A = Tree()->Items()->GetFirstNode()->Item(0);
                 Label = A->DisplayRect(true);
                 const TPoint Icon = Tree()->ClientToScreen(TPoint{Label.left - 8, (Label.top + Label.bottom) / 2});
                 InjectClick(Icon.x, Icon.y);
               },
               [&] {
                 EXPECT_TRUE(C->DroppedDown());
                 const TPoint On = Tree()->ClientToScreen(TPoint{Label.left + 3, (Label.top + Label.bottom) / 2});
                 InjectClick(On.x, On.y);
               }});
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(Value(C), "a");
}

// The drop-down's selection index comes from a numbering made once per expand or collapse, not
// from a walk per step: Down through a large open folder costs the same per step.
TEST_F(cxShellComboTest, DownThroughALargeFolderNumbersTheNodesOnce) {
  for (int I = 0; I < 300; ++I) FTree->MakeDir("home/n/big/f" + std::to_string(1000 + I));
  auto* C = MakeCombo("home/n");
  Pick(C, "home/n/big");
  TcxPopupShellTreeView* T = nullptr;
  TTreeNode* Big = nullptr;
  int Start = -1, Numberings = -1;
  cxtest::TSteps Steps{[&] {
                         T = C->PopupTreeView();
                         Big = T->InnerTreeView()->Selected();
                         ASSERT_TRUE(Big);
                         Big->Expand(false);
                         ASSERT_EQ(Big->Count(), 300);
                         Start = C->LookupIndex();
                         InjectKeyPress(VK_DOWN);
                       },
                       [&] {
                         Numberings = T->NumberingCount();
                         InjectKeyPress(VK_DOWN);
                       }};
  for (int I = 2; I < 150; ++I) Steps.push_back([&] { InjectKeyPress(VK_DOWN); });
  Steps.push_back([&] {
    EXPECT_EQ(C->LookupIndex(), Start + 150);
    EXPECT_EQ(T->NumberingCount(), Numberings);
    EXPECT_EQ(T->InnerTreeView()->Selected()->Text(), "f1149");
    // Collapsing renews the numbering.
    Big->Collapse(false);
    EXPECT_EQ(T->VisibleIndexOf(Big), 1);
    EXPECT_GT(T->NumberingCount(), Numberings);
    InjectKeyPress(VK_ESCAPE);
  });
  OpenWith(C, Steps);
}

// Combo, tree and list linked: each move shows in the other two, and none is echoed back.
TEST_F(cxShellComboTest, LinkedWithATreeAndAList) {
  FTree->MakeDir("home/l/a/a1");
  FTree->MakeDir("home/l/b");
  auto* C = MakeCombo("home/l");
  auto* T = new TcxShellTreeView(FForm);
  T->SetBounds(0, 40, 200, 300);
  T->Root()->SetCustomPath(FTree->Path("home/l"));
  T->Root()->SetBrowseFolder(bfCustomPath);
  T->SetParent(FForm);
  T->HandleNeeded();
  auto* L = new TcxShellListView(FForm);
  L->SetBounds(210, 40, 280, 300);
  L->Root()->SetCustomPath(FTree->Path("home/l"));
  L->Root()->SetBrowseFolder(bfCustomPath);
  L->SetParent(FForm);
  L->HandleNeeded();
  T->SetShellListView(L);
  C->SetShellTreeView(T);
  C->SetShellListView(L);
  EXPECT_EQ(T->InnerTreeView()->ComboBox(), C);
  EXPECT_EQ(L->InnerListView()->ComboBox(), C);
  // Messages of the link that reach the combo box.
  int Selects = 0;
  struct THook {
    TWndMethod Old;
    int* Selects;
    void Proc(TMessage& M) {
      if (M.Msg == SHM_SELECTFOLDER) ++*Selects;
      Old(M);
    }
  } Hook{C->WindowProc, &Selects};
  C->WindowProc = TWndMethod(&Hook, &THook::Proc);

  // A pick in the tree.
  T->SetPath(FTree->Path("home/l/a"));
  TTreeNode* A = T->InnerTreeView()->Selected();
  ASSERT_TRUE(A);
  T->InnerTreeView()->SetSelected(T->InnerTreeView()->Items()->GetFirstNode());
  Selects = 0;
  T->InnerTreeView()->SetSelected(A);
  EXPECT_EQ(Value(C), "a");
  EXPECT_EQ(L->Root()->GetParsingPath(), FTree->Path("home/l/a"));
  EXPECT_EQ(Selects, 1);
  // A folder opened in the list, then Backspace.
  TcxInnerShellListView* I = L->InnerListView();
  ASSERT_EQ(I->Items()->Count(), 1);
  I->SetItemIndex(0);
  I->SetFocus();
  Key(VK_RETURN);
  EXPECT_EQ(Value(C), "a/a1");
  EXPECT_EQ(T->Path(), FTree->Path("home/l/a/a1"));
  Key(VK_BACK);
  EXPECT_EQ(Value(C), "a");
  EXPECT_EQ(T->Path(), FTree->Path("home/l/a"));
  // Typed in the combo box: both follow, and nothing comes back.
  Selects = 0;
  C->DisplayValueToEditValue(Variant("b"));
  EXPECT_EQ(T->Path(), FTree->Path("home/l/b"));
  EXPECT_EQ(L->Root()->GetParsingPath(), FTree->Path("home/l/b"));
  EXPECT_EQ(Selects, 0);
  // A drop-down pick moves both.
  OpenWith(C, {[&] { InjectKeyPress(VK_UP); }, [&] { InjectKeyPress(VK_RETURN); }});
  EXPECT_EQ(Value(C), "a");
  EXPECT_EQ(T->Path(), FTree->Path("home/l/a"));
  EXPECT_EQ(L->Root()->GetParsingPath(), FTree->Path("home/l/a"));
  EXPECT_EQ(Selects, 0);
  // A new root in the tree comes to the combo box.
  T->Root()->SetCustomPath(FTree->Path("home/l/a"));
  EXPECT_EQ(C->Properties()->Root()->CustomPath(), FTree->Path("home/l/a"));
  // Either side may be freed first.
  C->WindowProc = Hook.Old;
  delete L;
  EXPECT_EQ(C->ShellListView(), nullptr);
  C->DisplayValueToEditValue(Variant("a1"));
  EXPECT_EQ(T->Path(), FTree->Path("home/l/a/a1"));
  delete C;
  EXPECT_EQ(T->InnerTreeView()->ComboBox(), nullptr);
  T->SetPath(FTree->Path("home/l/a"));
  EXPECT_EQ(T->Path(), FTree->Path("home/l/a"));
}

// In a grid cell: the cell paints icon and name, and the editor posts the relative path.
TEST_F(cxShellComboTest, InPlaceOnAGrid) {
  FTree->MakeDir("home/g/maps");
  FTree->MakeDir("home/g/tiles");
  FForm = MakeForm(0, 0, 400, 300);
  FForm->Show();
  auto* Props = new TcxShellComboBoxProperties(nullptr);
  SetRoot(Props, "home/g");
  auto* G = new edittest::TTestGrid(FForm, Props);
  G->Cells = {"maps", "tiles"};
  G->SetBounds(0, 0, 200, 2 * edittest::TTestGrid::RowHeight);
  G->SetParent(FForm);
  ProcessMessages();
  UpdateScreen();
  // Row 0: an icon one pixel inside the cell's left edge, then the name.
  auto Drawn = [&](int X0, int X1, int Row) {
    const TPoint O = G->ClientToScreen(TPoint{0, Row * edittest::TTestGrid::RowHeight});
    const uint32_t Back = ScreenPixel(O.x + 150, O.y + 10);
    int Count = 0;
    for (int Y = 2; Y < 18; ++Y)
      for (int X = X0; X < X1; ++X) Count += ScreenPixel(O.x + X, O.y + Y) != Back;
    return Count;
  };
  EXPECT_GT(Drawn(1, 18, 0), 20);   // the icon
  EXPECT_GT(Drawn(21, 60, 0), 10);  // the name
  EXPECT_EQ(Drawn(17, 21, 0), 0);   // the gap
  // Editing row 0: a pick from the drop-down posts the path relative to the root.
  const TPoint Cell = G->ClientToScreen(TPoint{100, 10});
  InjectClick(Cell.x, Cell.y);
  ProcessMessages();
  auto* E = dynamic_cast<TcxCustomShellComboBox*>(G->Editor());
  ASSERT_TRUE(E);
  EXPECT_EQ(E->Path(), FTree->Path("home/g/maps"));
  OpenWith(E, {[&] { InjectKeyPress(VK_DOWN); }, [&] { InjectKeyPress(VK_RETURN); }}, false);
  EXPECT_FALSE(E->DroppedDown());
  Key(VK_RETURN);
  EXPECT_EQ(G->Cells[0], "tiles");
}

// The closed box (icon and name, the full path unfocused, FastSearch) and the open one.
TEST_F(cxShellComboTest, TheLookOnTheScreen) {
  if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) GTEST_SKIP() << "test font missing";
  FTree->MakeDir("home/v/maps/north");
  FTree->MakeDir("home/v/tiles");
  auto Capture = [&](const TRect& W, const char* Name) {
    TBitmap Captured(W.right - W.left, W.bottom - W.top);
    Surface* Sf = GetBitmapSurface(Captured.Handle());
    for (int y = W.top; y < W.bottom; ++y)
      for (int x = W.left; x < W.right; ++x) Sf->SetPixel32(x - W.left, y - W.top, 0xFF000000u | ScreenPixel(x, y));
    ExpectBitmapMatchesReference(Captured.Handle(), "tests/ui/shell", "ui_shell", Name);
  };
  auto WindowRect = [](TWinControl* W) {
    RECT R;
    GetWindowRect(W->Handle(), &R);
    return TRect{R.left, R.top, R.right, R.bottom};
  };
  auto* Plain = MakeCombo("home/v", 180);
  Pick(Plain, "home/v/maps");
  // The full path is the machine's: a fixed folder keeps the image the same everywhere.
  const std::string Fixed = "/tmp/bx-shell-combo-look/north";
  std::filesystem::create_directories(Fixed);
  struct TRemove {
    ~TRemove() { std::filesystem::remove_all("/tmp/bx-shell-combo-look"); }
  } Remove;
  auto* Full = MakeCombo("/", 180);
  Full->SetTop(40);
  Full->Properties()->SetShowFullPath(sfpNotFocused);
  TPidlPtr FixedPidl(ParsePath(Fixed));
  ASSERT_TRUE(FixedPidl);
  Full->SetEditValueFromPidl(FixedPidl.get(), String());
  EXPECT_EQ(Value(Full), Fixed.substr(1));
  EXPECT_EQ(Full->Text(), Fixed);
  auto* Fast = MakeCombo("home/v", 180);
  Fast->SetTop(70);
  Fast->Properties()->SetFastSearch(true);
  Fast->SetEditValue(Variant("maps/north"));
  FForm->SetFocus();
  ProcessMessages();
  UpdateScreen();
  // Icon geometry: one pixel inside the client area, centred; the text after width + 4.
  auto* V = dynamic_cast<TcxShellComboBoxViewInfo*>(Plain->ViewInfo());
  ASSERT_TRUE(V);
  EXPECT_EQ(V->IconRect.left, V->ClientRect.left + 1);
  EXPECT_EQ(V->IconRect.right - V->IconRect.left, 16);
  EXPECT_EQ(V->IconRect.top - V->ClientRect.top, V->ClientRect.bottom - V->IconRect.bottom);
  EXPECT_GE(V->TextRect.left, V->IconRect.right + 4);
  auto* FV = dynamic_cast<TcxShellComboBoxViewInfo*>(Fast->ViewInfo());
  ASSERT_TRUE(FV);
  EXPECT_EQ(FV->IconRect.right, FV->IconRect.left);  // FastSearch: no icon outside editing
  EXPECT_EQ(Fast->Text(), "north");
  TRect All = WindowRect(Plain);
  All.bottom = WindowRect(Fast).bottom;
  Capture(All, "cxShellComboClosed");
  // Open on the current folder, with the grip.
  OpenWith(Plain, {[&] { Plain->PopupTreeView()->InnerTreeView()->Selected()->Expand(false); },
                   [&] {
                     UpdateScreen();
                     TRect Both = WindowRect(Plain);
                     const TRect Popup = WindowRect(Plain->PopupWindow());
                     Both.bottom = Popup.bottom;
                     Both.right = std::max(Both.right, Popup.right);
                     Capture(Both, "cxShellComboOpen");
                     InjectKeyPress(VK_ESCAPE);
                   }});
}

}  // namespace
