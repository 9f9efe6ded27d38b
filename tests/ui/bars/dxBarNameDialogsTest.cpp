// The name dialog of toolbars and categories, driven through its entry routine, and the names
// new items get.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/rtl/Lists.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarCustForm.h"
#include "ui/bars/dxBarNameDialogs.h"
#include "ui/bars/dxBarUnit.h"

using namespace bartest;

namespace {

class BarNameDialogTest : public BarsTest {
protected:
  static TButton* OK() { return dynamic_cast<TButton*>(dxBarNameDialog()->FindComponent("BOK")); }
  static TEdit* NameEdit() { return dynamic_cast<TEdit*>(dxBarNameDialog()->FindComponent("EName")); }
  static TLabel* NameLabel() { return dynamic_cast<TLabel*>(dxBarNameDialog()->FindComponent("LName")); }
};

// Captions by kind and operation; the edit starts with the name and has the focus; Esc keeps
// the name.
TEST_F(BarNameDialogTest, CaptionsByKindAndOperation) {
  const struct {
    int Kind, Operation;
    const char *Caption, *Label;
  } cases[] = {{0, 0, "Add Toolbar", "&Toolbar name:"},      {0, 1, "Rename Toolbar", "&Toolbar name:"},
               {1, 0, "Add Category", "&Category name:"},    {1, 1, "Insert Category", "&Category name:"},
               {1, 2, "Rename Category", "&Category name:"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Caption);
    std::string caption, label, ok, cancel, text;
    bool focused = false;
    cxtest::TIdleScript script({[&] {
                                  TForm* d = dxBarNameDialog();
                                  caption = d->Caption();
                                  label = NameLabel()->Caption();
                                  ok = OK()->Caption();
                                  cancel = dynamic_cast<TButton*>(d->FindComponent("BCancel"))->Caption();
                                  text = NameEdit()->Text();
                                  focused = NameEdit()->Focused();
                                },
                                [&] { InjectKeyPress(VK_ESCAPE); }});
    String name = "Toolbar 1";
    EXPECT_FALSE(ShowBarNameDialog(name, c.Kind, c.Operation, nullptr, nullptr));
    EXPECT_EQ(name, "Toolbar 1");
    EXPECT_EQ(caption, c.Caption);
    EXPECT_EQ(label, c.Label);
    EXPECT_EQ(ok, "OK");
    EXPECT_EQ(cancel, "Cancel");
    EXPECT_EQ(text, "Toolbar 1");
    EXPECT_TRUE(focused);
    EXPECT_EQ(dxBarNameDialog(), nullptr);
  }
}

// OK is enabled exactly while the name is not empty: Enter on an empty name does nothing.
TEST_F(BarNameDialogTest, AnEmptyNameKeepsOKDisabled) {
  bool enabledEmpty = true, enabledTyped = false, stillOpen = false;
  cxtest::TIdleScript script({[&] {
                                enabledEmpty = OK()->Enabled();
                                InjectKeyPress(VK_RETURN);
                              },
                              [&] {
                                stillOpen = dxBarNameDialog() != nullptr;
                                NameEdit()->SetText("Mine");
                                enabledTyped = OK()->Enabled();
                              },
                              [&] { InjectKeyPress(VK_RETURN); }});
  String name;
  EXPECT_TRUE(ShowBarNameDialog(name, 1, 0, nullptr, nullptr));
  EXPECT_FALSE(enabledEmpty);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(enabledTyped);
  EXPECT_EQ(name, "Mine");
}

// The refusal is a box of its own above the dialog, which stays on top of the other windows:
// the box stands above it, has the keyboard, and Enter closes the box alone.
TEST_F(BarNameDialogTest, TheRefusalStandsAboveTheDialog) {
  MakeMenuForm();
  TFormResponder forms;
  TModalResponderScope answers(forms);
  HWND dialog = nullptr, box = nullptr;
  bool aboveDialog = false, boxActive = false, stillOpen = false;
  cxtest::TIdleScript script({[&] {
                                dialog = dxBarNameDialog()->Handle();
                                NameEdit()->SetText("Standard");
                                InjectKeyPress(VK_RETURN);
                              },
                              [&] {
                                box = GetActiveWindow();
                                boxActive = box && box != dialog;
                                for (HWND below = GetWindow(box, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT))
                                  if (below == dialog) aboveDialog = true;
                                InjectKeyPress(VK_RETURN);
                              },
                              [&] {
                                stillOpen = dxBarNameDialog() != nullptr && !IsWindow(box);
                                NameEdit()->SetText("Drawing");
                                InjectKeyPress(VK_RETURN);
                              }});
  String name = "Toolbar 1";
  EXPECT_TRUE(ShowBarNameDialog(name, 0, 0, nullptr, FMenu.Manager));
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(boxActive);
  EXPECT_TRUE(aboveDialog);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(name, "Drawing");
}

// A toolbar name another bar has is refused with the message and the dialog stays; a toolbar
// keeps its own name; category names are not compared.
TEST_F(BarNameDialogTest, ADuplicateToolbarNameIsRefused) {
  TForm* form = MakeMenuForm();
  (void)form;
  TdxBarManager* M = FMenu.Manager;
  Application().SetTitle("Brelvox");
  FResponder.Requests.clear();
  bool stillOpen = false;
  cxtest::TIdleScript script({[&] {
                                NameEdit()->SetText("Standard");
                                InjectKeyPress(VK_RETURN);
                              },
                              [&] {
                                stillOpen = dxBarNameDialog() != nullptr;
                                NameEdit()->SetText("Drawing");
                              },
                              [&] { InjectKeyPress(VK_RETURN); }});
  String name = "Toolbar 1";
  EXPECT_TRUE(ShowBarNameDialog(name, 0, 0, nullptr, M));
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(name, "Drawing");
  ASSERT_EQ(FResponder.Requests.size(), 1u);
  EXPECT_EQ(FResponder.Requests[0].Text, "A toolbar named 'Standard' already exists. Type another name.");
  EXPECT_EQ(FResponder.Requests[0].Caption, "Brelvox");
  EXPECT_EQ(FResponder.Requests[0].Flags, UINT(MB_OK | MB_ICONERROR));

  // Renaming a toolbar to its own caption, and a category named like a toolbar: accepted.
  for (int kind : {0, 1}) {
    FResponder.Requests.clear();
    cxtest::TIdleScript again({[&] { InjectKeyPress(VK_RETURN); }});
    String own = "Standard";
    EXPECT_TRUE(ShowBarNameDialog(own, kind, kind == 0 ? 1 : 2, FMenu.Standard, M));
    EXPECT_EQ(own, "Standard");
    EXPECT_TRUE(FResponder.Requests.empty());
  }
}

// New items are named after their class with the smallest free number, names compared
// without regard to case; numbers with a leading zero or other text after the name do not count.
TEST_F(BarsTest, NewItemsTakeTheSmallestFreeNumber) {
  TForm* form = MakeForm();
  TdxBarManager* M = MakeMainMenu(form).Manager;
  EXPECT_EQ(dxBarNewItemName(M, "TdxBarButton"), "dxBarButton1");
  const struct {
    const char* Add;
    const char* Expected;
  } steps[] = {{"dxBarButton1", "dxBarButton2"}, {"DXBARBUTTON2", "dxBarButton3"}, {"dxBarButton4", "dxBarButton3"},
               {"dxBarButton03", "dxBarButton3"}, {"dxBarButton3x", "dxBarButton3"}, {"dxBarButton3", "dxBarButton5"}};
  for (const auto& s : steps) {
    auto* b = new TdxBarButton(form);
    b->SetName(s.Add);
    EXPECT_EQ(dxBarNewItemName(M, "TdxBarButton"), s.Expected) << "after " << s.Add;
  }
  EXPECT_EQ(dxBarNewItemName(M, "TdxBarSubItem"), "dxBarSubItem1");
  // Asked to, names other components of the form have are skipped as well.
  (new TComponent(form))->SetName("dxBarSubItem1");
  EXPECT_EQ(dxBarNewItemName(M, "TdxBarSubItem"), "dxBarSubItem1");
  EXPECT_EQ(dxBarNewItemName(M, "TdxBarSubItem", form), "dxBarSubItem2");
}

}  // namespace

namespace {

class BarAddItemDialogTest : public BarsTest {
protected:
  template <class T>
  static T* Part(const char* AName) {
    return dynamic_cast<T*>(dxBarAddItemDialog()->FindComponent(AName));
  }
  static std::string Lines(TComboBox* ACombo) {
    std::string s;
    for (int i = 0; i < ACombo->Items()->Count(); ++i) s += (i ? "," : "") + ACombo->Items()->Get(i);
    return s;
  }
};

// The lists: the categories with the given one chosen (the first outside the list), the item
// classes visible in customizing with the first chosen and its proposed name; Esc makes nothing.
TEST_F(BarAddItemDialogTest, TheListsAndTheProposedName) {
  TForm* form = MakeForm();
  TdxBarManager* M = MakeMainMenu(form).Manager;
  M->Categories()->Add("File");
  M->Categories()->Add("Help");
  std::string classes;
  for (int i = 0; i < VisibleItemClassCount(); ++i) classes += (i ? "," : "") + std::string(VisibleItemClass(i)->Name);
  ASSERT_GT(VisibleItemClassCount(), 1);
  const struct {
    int Category, Chosen;
  } cases[] = {{1, 1}, {2, 2}, {-1, 0}, {3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Category);
    const int items = M->ItemCount();
    std::string categoryLines, classLines, caption, name, secondName, title, texts;
    int chosen = -1, chosenClass = -1;
    bool focused = false, dialogLike = false;
    cxtest::TIdleScript script({[&] {
                                  TForm* d = dxBarAddItemDialog();
                                  title = d->Caption();
                                  for (const char* part : {"Label1", "Label2", "Label3", "Label4"})
                                    texts += Part<TLabel>(part)->Caption() + "|";
                                  for (const char* part : {"BOk", "BCancel"}) texts += Part<TButton>(part)->Caption() + "|";
                                  dialogLike = d->BorderStyle() == bsDialog && d->FormStyle() == fsStayOnTop &&
                                               d->Position() == poScreenCenter;
                                  categoryLines = Lines(Part<TComboBox>("ComboBox2"));
                                  chosen = Part<TComboBox>("ComboBox2")->ItemIndex();
                                  classLines = Lines(Part<TComboBox>("ComboBox1"));
                                  chosenClass = Part<TComboBox>("ComboBox1")->ItemIndex();
                                  name = Part<TEdit>("Edit1")->Text();
                                  caption = Part<TEdit>("Edit2")->Text();
                                  focused = Part<TEdit>("Edit1")->Focused();
                                  // Another type proposes a name of its own.
                                  TComboBox* types = Part<TComboBox>("ComboBox1");
                                  types->SetItemIndex(1);
                                  types->OnChange(types);
                                  secondName = Part<TEdit>("Edit1")->Text();
                                },
                                [&] { InjectKeyPress(VK_ESCAPE); }});
    EXPECT_EQ(ShowAddItemDialog(M, c.Category), nullptr);
    EXPECT_EQ(title, "Add New Tarnplex Item");
    EXPECT_EQ(texts, "Name:|Caption:|Type:|Category:|OK|Cancel|");
    EXPECT_TRUE(dialogLike);
    EXPECT_EQ(categoryLines, "Default,File,Help");
    EXPECT_EQ(chosen, c.Chosen);
    EXPECT_EQ(classLines, classes);
    EXPECT_EQ(chosenClass, 0);
    EXPECT_EQ(name, String(VisibleItemClass(0)->Name).substr(1) + "1");
    EXPECT_EQ(secondName, String(VisibleItemClass(1)->Name).substr(1) + "1");
    EXPECT_EQ(caption, "New Item");
    EXPECT_TRUE(focused);
    EXPECT_EQ(M->ItemCount(), items);
  }
}

// OK makes the item on the owner form with the name, category and caption; a name the form
// already has frees the attempt, proposes a new name and keeps the dialog open.
TEST_F(BarAddItemDialogTest, OKMakesTheItemAndATakenNameIsRefused) {
  TForm* form = MakeForm();
  TdxBarManager* M = MakeMainMenu(form).Manager;
  M->Categories()->Add("File");
  const int items = M->ItemCount();
  bool stillOpen = false;
  std::string proposed;
  cxtest::TIdleScript script({[&] {
                                Part<TEdit>("Edit1")->SetText("miExit");
                                Part<TEdit>("Edit2")->SetText("Quit");
                                InjectKeyPress(VK_RETURN);
                              },
                              [&] {
                                stillOpen = dxBarAddItemDialog() != nullptr;
                                proposed = Part<TEdit>("Edit1")->Text();
                              },
                              [&] { InjectKeyPress(VK_RETURN); }});
  TdxBarItem* item = ShowAddItemDialog(M, 1);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(proposed, String(VisibleItemClass(0)->Name).substr(1) + "1");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->ClassType(), VisibleItemClass(0));
  EXPECT_EQ(item->Name(), proposed);
  EXPECT_EQ(item->Owner(), form);
  EXPECT_EQ(item->BarManager(), M);
  EXPECT_EQ(item->Category(), 1);
  EXPECT_EQ(item->Caption(), "Quit");
  EXPECT_EQ(M->ItemCount(), items + 1);
  EXPECT_EQ(dynamic_cast<TdxBarButton*>(form->FindComponent("miExit"))->Caption(), "&Exit");
}

// A component of the form that is not an item but has the name an item would get: the dialog
// proposes the next free name, so OK works at once (the taken name could never be made).
TEST_F(BarAddItemDialogTest, TheProposedNameIsFreeOnTheForm) {
  TForm* form = MakeForm();
  TdxBarManager* M = MakeMainMenu(form).Manager;
  const String base = String(VisibleItemClass(0)->Name).substr(1);
  (new TComponent(form))->SetName(base + "1");
  std::string proposed;
  cxtest::TIdleScript script({[&] {
                                proposed = Part<TEdit>("Edit1")->Text();
                                InjectKeyPress(VK_RETURN);
                              },
                              [&] {
                                if (dxBarAddItemDialog()) InjectKeyPress(VK_ESCAPE);
                              }});
  TdxBarItem* item = ShowAddItemDialog(M, 0);
  EXPECT_EQ(proposed, base + "2");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->Name(), base + "2");
}

}  // namespace

namespace {

class BarAddGroupItemsTest : public BarsTest {
protected:
  // A manager with the categories Default (no items), File (Open, Save), Empty and Help
  // (About), and the groups gFile (holding Save), gHelp and gAll.
  TdxBarGroup* MakeGroups() {
    TForm* form = MakeForm(40, 40, 300, 200);
    auto* M = new TdxBarManager(form);
    M->SetName("dxBarManager1");
    for (const char* c : {"File", "Empty", "Help"}) M->Categories()->Add(c);
    FOpen = Button(M, "bOpen", "Open", ivAlways);
    FSave = Button(M, "bSave", "Save", ivAlways);
    FAbout = Button(M, "bAbout", "About", ivAlways);
    FOpen->SetCategory(1);
    FSave->SetCategory(1);
    FAbout->SetCategory(3);
    TdxBarGroup* group = M->CreateGroup();
    group->SetName("gFile");
    group->Add(FSave);
    FHelpGroup = M->CreateGroup();
    FHelpGroup->SetName("gHelp");
    M->CreateGroup()->SetName("gAll");
    return group;
  }
  static TListBox* List() { return dynamic_cast<TListBox*>(dxBarAddGroupItemsDialog()->FindComponent("lbGroupItems")); }
  static std::string Lines(TListBox* AList) {
    std::string s;
    for (int i = 0; i < AList->Items()->Count(); ++i) s += (i ? "," : "") + AList->Items()->Get(i);
    return s;
  }
  TdxBarButton *FOpen = nullptr, *FSave = nullptr, *FAbout = nullptr;
  TdxBarGroup* FHelpGroup = nullptr;
};

// The lines: the other groups under their header, then each category that has items with its
// items; with one group no group header. OK adds the chosen entries (a chosen header adds
// nothing); Esc adds nothing.
TEST_F(BarAddGroupItemsTest, TheLinesAndTheChosenEntries) {
  TdxBarGroup* group = MakeGroups();
  std::string lines, title;
  int height = 0;
  LRESULT erased = 0;
  bool redrawn = false;
  cxtest::TIdleScript script({[&] {
                                title = dxBarAddGroupItemsDialog()->Caption();
                                lines = Lines(List());
                                height = List()->ItemHeight();
                                // Its background is left to the lines; a width change draws it anew.
                                const HWND wnd = List()->Handle();
                                HDC dc = GetDC(wnd);
                                erased = SendMessage(wnd, WM_ERASEBKGND, WPARAM(dc), 0);
                                ReleaseDC(wnd, dc);
                                redrawn = (GetClassLongPtr(wnd, GCL_STYLE) & CS_HREDRAW) != 0;
                                for (int i : {0, 1, 3, 7}) List()->SetSelected(i, true);
                                InjectKeyPress(VK_RETURN);
                              }});
  TList chosen;
  EXPECT_TRUE(ShowAddGroupItemsDialog(group, &chosen));
  EXPECT_EQ(title, "Add Group Items");
  EXPECT_EQ(lines, "~< Groups >,gHelp,gAll,~File,Open,Save,~Help,About");
  TBitmap measure(1, 1);
  EXPECT_EQ(height, measure.Canvas()->TextHeight("Qq") + 2);
  EXPECT_EQ(erased, 1);
  EXPECT_TRUE(redrawn);
  ASSERT_EQ(chosen.Count(), 2);
  EXPECT_EQ(chosen.Items(0), static_cast<TObject*>(FHelpGroup));
  EXPECT_EQ(chosen.Items(1), static_cast<TObject*>(FAbout));

  chosen.Clear();
  cxtest::TIdleScript cancel({[&] {
                                List()->SetSelected(4, true);
                                InjectKeyPress(VK_ESCAPE);
                              }});
  EXPECT_FALSE(ShowAddGroupItemsDialog(group, &chosen));
  EXPECT_EQ(chosen.Count(), 0);

  // The only group of its manager: no group lines.
  delete FHelpGroup;
  delete group->BarManager()->Groups(1);
  cxtest::TIdleScript alone({[&] {
                               lines = Lines(List());
                               InjectKeyPress(VK_ESCAPE);
                             }});
  EXPECT_FALSE(ShowAddGroupItemsDialog(group, &chosen));
  EXPECT_EQ(lines, "~File,Open,Save,~Help,About");
}

// Opened while customizing, the add-item and add-group-items dialogs take the customize
// dialog's font.
TEST_F(BarAddGroupItemsTest, TheDialogsTakeTheCustomizeDialogsFont) {
  TdxBarGroup* group = MakeGroups();
  TdxBarManager* M = group->BarManager();
  M->Font()->SetName("DejaVu Serif");
  M->SetCanCustomize(true);
  M->SetCustomizing(true);
  Pump();
  ASSERT_TRUE(CustomizingForm());
  ASSERT_EQ(CustomizingForm()->Font()->Name(), "DejaVu Serif");
  std::string addItemFont, addGroupFont;
  {
    cxtest::TIdleScript script({[&] {
      addItemFont = dxBarAddItemDialog()->Font()->Name();
      InjectKeyPress(VK_ESCAPE);
    }});
    EXPECT_EQ(ShowAddItemDialog(M, 0), nullptr);
  }
  {
    cxtest::TIdleScript script({[&] {
      addGroupFont = dxBarAddGroupItemsDialog()->Font()->Name();
      InjectKeyPress(VK_ESCAPE);
    }});
    TList chosen;
    EXPECT_FALSE(ShowAddGroupItemsDialog(group, &chosen));
  }
  EXPECT_EQ(addItemFont, "DejaVu Serif");
  EXPECT_EQ(addGroupFont, "DejaVu Serif");
  M->SetCustomizing(false);
}

// Drawing: headers without their "~" on the button face; an item's caption and name in halves
// split by a line in the text colour (the highlight text's when chosen); an entry the group has
// already greyed on the window colour; the button face below the last line.
TEST_F(BarAddGroupItemsTest, TheLinesAsDrawn) {
  TdxBarGroup* group = MakeGroups();
  auto screenOf = [](TColor AColor) {
    const COLORREF c = ColorToRGB(AColor);
    return 0xFF000000u | uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
  };
  const uint32_t face = screenOf(clBtnFace), window = screenOf(clWindow), text = screenOf(clWindowText),
                 highlightText = screenOf(clHighlightText);
  std::map<std::string, std::vector<uint32_t>> rows;
  int middle = 0, width = 0;
  cxtest::TIdleScript script({[&] {
                                TListBox* list = List();
                                list->SetSelected(4, true);  // Open
                                list->Update();
                                for (int i : {3, 4, 5}) {
                                  const TRect r = list->ItemRect(i);
                                  const TPoint o = list->ClientToScreen(TPoint{r.left, r.top});
                                  rows[list->Items()->Get(i)] =
                                      ScreenPixels(TRect{o.x, o.y, o.x + r.right - r.left, o.y + r.bottom - r.top});
                                }
                                width = list->ItemRect(4).right - list->ItemRect(4).left;
                                middle = width / 2;
                                const TRect last = list->ItemRect(list->Items()->Count() - 1);
                                const TPoint below = list->ClientToScreen(TPoint{0, last.bottom});
                                rows["below"] = ScreenPixels(TRect{below.x, below.y, below.x + list->ClientWidth(),
                                                                   below.y + list->ClientHeight() - last.bottom});
                                ExpectWindowShot(dxBarAddGroupItemsDialog()->Handle(), 0, "dxBarAddGroupItems");
                                InjectKeyPress(VK_ESCAPE);
                              }});
  TList chosen;
  EXPECT_FALSE(ShowAddGroupItemsDialog(group, &chosen));
  ASSERT_EQ(rows.size(), 4u);
  auto count = [](const std::vector<uint32_t>& APixels, uint32_t AColor) {
    return std::count(APixels.begin(), APixels.end(), AColor);
  };
  // The header: face and its text, nothing of the window colour.
  EXPECT_GT(count(rows["~File"], face), 0);
  EXPECT_EQ(count(rows["~File"], window), 0);
  // Below the last line: the face only.
  ASSERT_FALSE(rows["below"].empty());
  EXPECT_EQ(count(rows["below"], face), long(rows["below"].size()));
  // The line between the halves: every pixel of the column, in the text colour or, chosen, in
  // the highlight text's.
  auto column = [&](const std::vector<uint32_t>& APixels) {
    const size_t w = size_t(width);
    std::vector<uint32_t> c;
    for (size_t y = 0; (y + 1) * w <= APixels.size(); ++y) c.push_back(APixels[y * w + size_t(middle)]);
    return c;
  };
  for (uint32_t p : column(rows["Save"])) EXPECT_EQ(p, text);
  for (uint32_t p : column(rows["Open"])) EXPECT_EQ(p, highlightText);
  // Save is in the group already: its text in the face colour on the window colour, no dark text.
  EXPECT_GT(count(rows["Save"], face), 0);
  EXPECT_GT(count(rows["Save"], window), 0);
  EXPECT_EQ(count(rows["Save"], text), long(column(rows["Save"]).size()));
}

}  // namespace

namespace {

// The sub-menu editor: customizing on, the customize dialog on its commands page; a caption bar
// over the sub-item's menu, as wide as the menu, which opens right under it and follows it when
// it moves; its size held to that; another sub-item re-targets it (the first menu closes);
// closing it closes the menu; the sub-item going takes the editor with it; a bar's links are
// refused.
TEST_F(BarsTest, TheSubMenuEditorHoldsItsMenuUnderIt) {
  MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  M->SetCanCustomize(true);
  // A bar's links have no owner to watch: no editor.
  ShowSubMenuEditor(FMenu.Standard->ItemLinks());
  EXPECT_EQ(dxBarSubMenuEditor(), nullptr);
  ShowSubMenuEditor(FMenu.File->ItemLinks());
  Pump();
  TForm* editor = dxBarSubMenuEditor();
  ASSERT_TRUE(editor);
  EXPECT_TRUE(M->IsCustomizing());
  ASSERT_TRUE(CustomizingForm());
  EXPECT_EQ(CustomizingForm()->Pages()->ActivePage(), CustomizingForm()->Part<TTabSheet>("TabSheet2"));
  EXPECT_EQ(editor->Caption(), "Tarnplex SubMenu Editor");
  EXPECT_EQ(editor->ClientHeight(), 0);
  auto expectMenuUnder = [&](TCustomdxBarSubItem* ASub) {
    TdxBarSubMenuControl* menu = MenuOf(ASub);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->IsShown());
    RECT e, m;
    GetWindowRect(editor->Handle(), &e);
    GetWindowRect(menu->Handle(), &m);
    EXPECT_EQ(m.left, e.left);
    EXPECT_EQ(m.top, e.bottom);
    EXPECT_EQ(m.right - m.left, e.right - e.left);
  };
  expectMenuUnder(FMenu.File);
  const int width = editor->Width(), height = editor->Height();
  MINMAXINFO limits{};
  SendMessage(editor->Handle(), WM_GETMINMAXINFO, 0, LPARAM(&limits));
  EXPECT_EQ(limits.ptMinTrackSize.x, width);
  EXPECT_EQ(limits.ptMaxTrackSize.x, width);
  EXPECT_EQ(limits.ptMinTrackSize.y, height);
  EXPECT_EQ(limits.ptMaxTrackSize.y, height);
  editor->SetBounds(editor->Left() + 30, editor->Top() + 20, width, height);
  Pump();
  expectMenuUnder(FMenu.File);

  ShowSubMenuEditor(FMenu.Help->ItemLinks());
  Pump();
  EXPECT_EQ(dxBarSubMenuEditor(), editor);
  EXPECT_FALSE(MenuOf(FMenu.File) && MenuOf(FMenu.File)->IsShown());
  expectMenuUnder(FMenu.Help);

  editor->Close();
  Pump();
  EXPECT_EQ(dxBarSubMenuEditor(), nullptr);
  EXPECT_FALSE(MenuOf(FMenu.Help) && MenuOf(FMenu.Help)->IsShown());

  ShowSubMenuEditor(FMenu.Options->ItemLinks());
  Pump();
  ASSERT_TRUE(dxBarSubMenuEditor());
  delete FMenu.Options;
  FMenu.Options = nullptr;
  Pump();
  EXPECT_EQ(dxBarSubMenuEditor(), nullptr);
  M->SetCustomizing(false);
}

}  // namespace
