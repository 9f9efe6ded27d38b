// The image combo box: values mapped to items (first of equal values, unknown values with the
// defaults, mixed value kinds, Boolean against "True"), images given to new items, keys and clicks
// choosing items, text finding nothing without descriptions, the list's preferred width and
// multi-line rows, runtime settings copied; reference images closed and open in both alignments.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "DropDownTestUtil.h"
#include "platform/rtl/Variants.h"
#include "platform/win/ScreenReference.h"
#include "ui/editorset/cxImageComboBox.h"

namespace {

class ImageComboTest : public ddtest::DropDownTest {
protected:
  TForm* EnsureForm() {
    if (!Form) {
      Form = MakeForm(0, 0, 400, 300);
      Form->SetBorderStyle(bsNone);
      Form->SetColor(clBtnFace);
      Form->Font()->SetName("Tahoma");
      Form->Font()->SetHeight(-11);
      Form->Show();
    }
    return Form;
  }
  // Five 12 x 12 squares: red, green, blue, yellow, fuchsia.
  TImageList* MakeImages() {
    auto* Images = new TImageList(EnsureForm());
    Images->SetSize(12, 12);
    for (TColor C : {TColor(clRed), TColor(clLime), TColor(clBlue), TColor(clYellow), TColor(clFuchsia)}) {
      TBitmap B(12, 12);
      B.Canvas()->Brush()->SetColor(clWhite);
      B.Canvas()->FillRect(TRect{0, 0, 12, 12});
      B.Canvas()->Brush()->SetColor(C);
      B.Canvas()->FillRect(TRect{1, 1, 11, 11});
      Images->Add(&B, nullptr);
    }
    return Images;
  }
  TcxImageComboBox* MakeImageCombo(int AX = 10, int AY = 10, int AWidth = 140) {
    auto* E = new TcxImageComboBox(EnsureForm());
    E->SetParent(Form);
    E->SetBounds(AX, AY, AWidth, 21);
    Watch(E);
    Pump();
    return E;
  }
  static void AddItem(TcxCustomImageComboBoxProperties* P, const char* ADescription, const Variant& AValue,
                      int AImage = -2) {
    TcxImageComboBoxItem* I = P->Items()->Add();
    I->SetDescription(ADescription);
    I->SetValue(AValue);
    if (AImage != -2) I->SetImageIndex(AImage);
  }
};

TEST_F(ImageComboTest, ValuesMapToTheFirstMatchingItem) {
  TcxImageComboBoxProperties P(nullptr);
  AddItem(&P, "Red", Variant(1));
  AddItem(&P, "Green", Variant(2));
  AddItem(&P, "Again two", Variant(2.0));
  AddItem(&P, "Blue", Variant(String("blue")));
  AddItem(&P, "Yes", Variant(true));
  AddItem(&P, "None", Null());
  P.SetDefaultDescription("(unknown)");
  P.SetDefaultImageIndex(4);
  const struct {
    Variant Value;
    int Item;
    const char* Text;
  } cases[] = {
      {Variant(1), 0, "Red"},
      {Variant(2), 1, "Green"},  // the first of two equal values
      {Variant(2.0), 1, "Green"},
      {Variant(String("blue")), 3, "Blue"},
      {Variant(String("True")), 4, "Yes"},  // a Boolean compares as text
      {Null(), 5, "None"},
      {Variant(7), -1, "(unknown)"},
      {Variant(String("BLUE")), -1, "(unknown)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(P.FindItemByValue(c.Value), c.Item) << VarToStr(c.Value);
    EXPECT_EQ(P.DescriptionOfValue(c.Value), c.Text) << VarToStr(c.Value);
  }
  // Strings only and numbers only use the index; both answer as the walk.
  TcxImageComboBoxProperties S(nullptr);
  for (int I = 0; I < 50; ++I) AddItem(&S, "x", Variant(String("v" + std::to_string(I % 40))));
  EXPECT_EQ(S.FindItemByValue(Variant(String("v7"))), 7);
  EXPECT_EQ(S.FindItemByValue(Variant(String("v45"))), -1);
  EXPECT_EQ(S.FindItemByValue(Variant(7)), -1);
  S.Items()->Items(3)->SetValue(Variant(String("v7")));
  EXPECT_EQ(S.FindItemByValue(Variant(String("v7"))), 3);  // the index follows the change
  // Display without descriptions: the image only.
  String D;
  int Image = -1;
  P.SetShowDescriptions(false);
  P.GetDisplayOfValue(Variant(7), D, Image);
  EXPECT_EQ(D, "");
  EXPECT_EQ(Image, 4);
  EXPECT_EQ(P.FindItemByText("Red"), -1);
  String Text;
  P.GetValueDisplayText(Variant(1), Text);
  EXPECT_EQ(Text, "Red");  // for grids and filters, whatever ShowDescriptions says
  P.SetShowDescriptions(true);
  EXPECT_EQ(P.FindItemByText("gREEN"), 1);
  // Prefixes from a start item; the lower-case copies follow a changed description.
  EXPECT_EQ(P.FindItemByPrefix("g", 0), 1);
  EXPECT_EQ(P.FindItemByPrefix("G", 2), -1);
  EXPECT_EQ(P.FindItemByPrefix("", 0), -1);
  P.Items()->Items(4)->SetDescription("Grey");
  EXPECT_EQ(P.FindItemByPrefix("gr", 2), 4);
  EXPECT_EQ(P.FindItemByText("grey"), 4);
  EXPECT_EQ(P.GetOperationFlags(), 0x31C | 0x20 | 0x40);
}

// The prefix index answers as a walk from the start item would, for every prefix and start:
// duplicates, empty texts, prefixes longer than the texts, texts past the last match, and a
// count that is no power of two.
TEST(TextPrefixIndexTest, AnswersAsTheWalk) {
  const std::vector<String> Texts = {"apron", "", "ap", "runway", "apron", "taxiway", "apron b", "a",
                                     "run", "runway 09", "z", "apron", "\xc3\xa9" "cole", "ta"};
  TcxTextPrefixIndex Index;
  Index.Build(Texts);
  const char* Prefixes[] = {"", "a", "ap", "apron", "apron ", "apron bb", "r", "run", "runway", "t", "ta",
                            "x", "z", "zz", "\xc3", "\xc3\xa9"};
  for (const char* Prefix : Prefixes)
    for (int Start = -1; Start <= int(Texts.size()); ++Start) {
      int Walk = -1;
      for (int I = std::max(Start, 0); I < int(Texts.size()) && Walk < 0; ++I)
        if (Texts[size_t(I)].compare(0, std::strlen(Prefix), Prefix) == 0) Walk = I;
      EXPECT_EQ(Index.Find(Prefix, Start), Walk) << "\"" << Prefix << "\" from " << Start;
    }
  Index.Build({});
  EXPECT_EQ(Index.Find("a", 0), -1);
}

TEST_F(ImageComboTest, NewItemsTakeTheirImages) {
  TcxImageComboBoxProperties P(nullptr);
  P.SetImages(MakeImages());
  for (int I = 0; I < 6; ++I) P.Items()->Add();
  for (int I = 0; I < 6; ++I) EXPECT_EQ(P.Items()->Items(I)->ImageIndex(), I < 5 ? I : -1) << I;
  // The list freed: the property forgets it.
  delete P.Images();
  EXPECT_EQ(P.Images(), nullptr);
}

TEST_F(ImageComboTest, TheEditorShowsItemsAndDefaults) {
  TcxImageComboBox* E = MakeImageCombo();
  TcxCustomImageComboBoxProperties* P = E->Properties();
  P->SetImages(MakeImages());
  AddItem(P, "Red", Variant(1));
  AddItem(P, "Green", Variant(2));
  AddItem(P, "Blue", Variant(3));
  P->SetDefaultDescription("none");
  P->SetDefaultImageIndex(4);
  E->SetEditValue(Variant(2));
  EXPECT_EQ(E->Text(), "Green");
  EXPECT_EQ(E->ItemIndex(), 1);
  EXPECT_EQ(E->CurrentImageIndex(), 1);
  E->SetEditValue(Variant(9));
  EXPECT_EQ(E->Text(), "none");
  EXPECT_EQ(E->ItemIndex(), -1);
  EXPECT_EQ(E->CurrentImageIndex(), 4);
  // Keys step through the items; the value is the item's.
  E->SetFocus();
  Pump();
  Key(VK_DOWN);
  EXPECT_EQ(E->Text(), "Red");
  EXPECT_EQ(VarToStr(E->EditValue()), "1");
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(VarToStr(E->EditValue()), "3");
  // Typing searches the descriptions (and opens the list); the value follows the chosen item.
  Type("g");
  EXPECT_EQ(E->Text(), "Green");
  EXPECT_EQ(E->ItemIndex(), 1);
  if (E->DroppedDown()) Key(VK_RETURN);
  EXPECT_EQ(VarToStr(E->EditValue()), "2");
  // A click on a row of the open list chooses it.
  Open(E);
  ASSERT_TRUE(E->DroppedDown());
  TcxCustomComboBoxListBox* L = E->ListBox();
  const TRect R = L->ItemRect(2);
  ClickAt(L, (R.left + R.right) / 2, (R.top + R.bottom) / 2);
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(VarToStr(E->EditValue()), "3");
  EXPECT_GT(Changes, 0);
}

TEST_F(ImageComboTest, TheListMeasuresImagesAndDescriptions) {
  TcxImageComboBox* E = MakeImageCombo(10, 10, 100);
  TcxCustomImageComboBoxProperties* P = E->Properties();
  AddItem(P, "Short", Variant(1));
  AddItem(P, "A considerably longer description", Variant(2));
  Open(E);
  ASSERT_TRUE(E->DroppedDown());
  auto* LD = static_cast<TcxImageComboBoxLookupData*>(E->LookupData());
  const int WithoutImages = LD->GetListPreferredSize().cx;
  Key(VK_ESCAPE);
  P->SetImages(MakeImages());
  Open(E);
  const int WithImages = LD->GetListPreferredSize().cx;
  EXPECT_EQ(WithImages - WithoutImages, 12 + 8 - 4);
  EXPECT_GE(E->ListBox()->MeasureItemHeight(-1), 14);
  Key(VK_ESCAPE);
  // Multi-line rows wrap in the editor's width and grow; the preferred width is 0.
  P->SetMultiLineText(true);
  Open(E);
  ASSERT_TRUE(E->DroppedDown());
  auto* L = static_cast<TcxImageComboBoxListBox*>(E->ListBox());
  EXPECT_EQ(LD->GetListPreferredSize().cx, 0);
  EXPECT_GT(L->MeasureItemHeight(1), L->MeasureItemHeight(0));
  EXPECT_EQ(E->PopupWindow()->Width(), E->Width());
  Key(VK_ESCAPE);
}

TEST_F(ImageComboTest, SettingsCopiedAndRegistration) {
  TcxImageComboBoxProperties A(nullptr), B(nullptr);
  AddItem(&A, "One", Variant(1));
  A.SetImageAlign(iaRight);
  A.SetMultiLineText(true);
  A.SetDefaultDescription("d");
  B.Assign(&A);
  ASSERT_EQ(B.Items()->Count(), 1);
  EXPECT_EQ(B.Items()->Items(0)->Description(), "One");
  EXPECT_EQ(B.ImageAlign(), iaRight);
  EXPECT_TRUE(B.MultiLineText());
  EXPECT_EQ(B.DefaultDescription(), "d");
  EXPECT_EQ(B.DropDownListStyle(), lsFixedList);
  cxImageComboBoxRegister();
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  const int I = R->GetIndexByClass(TcxImageComboBoxProperties::StaticClass());
  ASSERT_GE(I, 0);
  EXPECT_EQ(R->CaptionOf(I),
            "ImageComboBox|Represents an editor displaying the list of images and text strings within the dropdown "
            "window");
  cxImageComboBoxUnregister();
}

TEST_F(ImageComboTest, ClosedAndOpen) {
  TImageList* Images = MakeImages();
  auto Fill = [&](TcxImageComboBox* E) {
    TcxCustomImageComboBoxProperties* P = E->Properties();
    P->SetImages(Images);
    AddItem(P, "Red", Variant(1));
    AddItem(P, "Green", Variant(2));
    AddItem(P, "Blue and a long description that wraps", Variant(3));
    AddItem(P, "Yellow", Variant(4));
  };
  TcxImageComboBox* Left = MakeImageCombo(10, 10, 130);
  Fill(Left);
  Left->SetEditValue(Variant(2));
  TcxImageComboBox* Right = MakeImageCombo(10, 40, 130);
  Fill(Right);
  Right->Properties()->SetImageAlign(iaRight);
  Right->SetEditValue(Variant(4));
  TcxImageComboBox* ImagesOnly = MakeImageCombo(10, 70, 60);
  Fill(ImagesOnly);
  ImagesOnly->Properties()->SetShowDescriptions(false);
  ImagesOnly->SetEditValue(Variant(1));
  TcxImageComboBox* Open1 = MakeImageCombo(160, 10, 130);
  Fill(Open1);
  Open1->Properties()->SetMultiLineText(true);
  Open1->SetEditValue(Variant(3));
  Open(Open1);
  ASSERT_TRUE(Open1->DroppedDown());
  InjectMouseMove(395, 295);
  Pump();
  ExpectBitmapMatchesReference(Capture(Form)->Handle(), "tests/ui/editorset", "ui_editorset", "cxImageComboBoxes");
  Key(VK_ESCAPE);
}

}  // namespace
