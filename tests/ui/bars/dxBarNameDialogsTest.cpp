// The name dialog of toolbars and categories, driven through its entry routine, and the names
// new items get.

#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarNameDialogs.h"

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
}

}  // namespace
