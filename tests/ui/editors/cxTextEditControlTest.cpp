// The text editor control: typing and the value flow, the inner edit shown only while useful,
// clipboard commands guarded by the editing style and the maximum length, the text messages, the
// lookup items by index, and handlers that free the editor.

#include <gtest/gtest.h>

#include "TextEditTestUtil.h"
#include "platform/controls/NativeControls.h"

using namespace texttest;

namespace {

class TextEditControlTest : public TextEditTest {
protected:
  void SetClipboard(const std::string& AText) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardText(AText);
    CloseClipboard();
  }
};

TEST_F(TextEditControlTest, TypingChangesTheTextAndLeavingSetsTheValue) {
  TcxTextEdit* E = MakeTextEdit();
  TcxTextEdit* Other = MakeTextEdit(20, 60);
  EXPECT_EQ(E->Width(), 120);
  auto* Fresh = new TcxTextEdit(nullptr);
  EXPECT_EQ(Fresh->Width(), 121);
  delete Fresh;
  E->SetFocus();
  Pump();
  Type("abc");
  EXPECT_EQ(E->Text(), "abc");
  EXPECT_EQ(Events, (std::vector<std::string>{"change", "change", "change"}));
  EXPECT_TRUE(E->EditModified());
  Events.clear();
  Other->SetFocus();
  Pump();
  EXPECT_EQ(VarToStr(E->EditValue()), "abc");
  EXPECT_EQ(Events, (std::vector<std::string>{"value"}));
  // From code: the text, then both events.
  Events.clear();
  E->SetEditValue(Variant("xyz"));
  EXPECT_EQ(E->Text(), "xyz");
  EXPECT_EQ(Events, (std::vector<std::string>{"change", "value"}));
  Events.clear();
  E->SetEditValue(Variant("xyz"));
  EXPECT_TRUE(Events.empty());
  // Character case applies to what is accepted.
  E->Properties()->SetCharCase(ecUpperCase);
  E->SetText("low");
  EXPECT_EQ(E->Text(), "LOW");
  EXPECT_EQ(VarToStr(E->EditValue()), "LOW");
}

TEST_F(TextEditControlTest, TheInnerEditShowsOnlyWhileItIsUseful) {
  struct TCase {
    const char* Name;
    TAlignment Alignment;
    int Style;
    bool Focused;
    bool Shown;
  };
  const TCase Cases[] = {{"left, unfocused", taLeftJustify, esEdit, false, true},
                         {"right, unfocused", taRightJustify, esEdit, false, false},
                         {"centre, unfocused", taCenter, esEdit, false, false},
                         {"centre, focused", taCenter, esEdit, true, true},
                         {"edit list", taRightJustify, esEditList, true, true},
                         {"fixed list", taLeftJustify, esFixedList, true, false},
                         {"no edit", taLeftJustify, esNoEdit, true, false}};
  for (const TCase& C : Cases) {
    auto* E = MakeTextEdit<TListTextEdit>();
    TcxTextEdit* Other = MakeTextEdit(20, 60);
    E->SetStyle(C.Style);
    E->Properties()->GetAlignment()->SetHorz(C.Alignment);
    (C.Focused ? static_cast<TWinControl*>(E) : Other)->SetFocus();
    Pump();
    EXPECT_EQ(E->IsInnerEditShown(), C.Shown) << C.Name;
    delete E;
    delete Other;
  }
  // The switches of descendants win.
  TcxTextEdit* E = MakeTextEdit();
  E->ForcePaintedText = true;
  EXPECT_FALSE(E->IsInnerEditShown());
  E->ForceInnerEdit = true;
  EXPECT_FALSE(E->IsInnerEditShown());
  E->ForcePaintedText = false;
  E->Properties()->GetAlignment()->SetHorz(taRightJustify);
  EXPECT_TRUE(E->IsInnerEditShown());
}

TEST_F(TextEditControlTest, APasteKeepsToTheMaximumLength) {
  TcxTextEdit* E = MakeTextEdit();
  E->Properties()->SetMaxLength(5);
  E->SetText("abcdefg");  // code is not limited
  EXPECT_EQ(E->Text(), "abcdefg");
  E->SetFocus();
  Pump();
  SetClipboard("XY");
  // The part before the caret already exceeds the limit: refused.
  E->SetSelection(6, 0);
  E->InnerControl()->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(E->Text(), "abcdefg");
  String New;
  int Caret = 0;
  E->SetUserAction(true);
  EXPECT_FALSE(E->CanInsertText("XY", New, Caret));
  E->SetSelection(2, 0);
  EXPECT_TRUE(E->CanInsertText("XY", New, Caret));
  EXPECT_EQ(New, "abXYc");
  EXPECT_EQ(Caret, 4);
  E->SetUserAction(false);
  // From code the whole text goes in.
  E->SetSelection(2, 0);
  E->PasteFromClipboard();
  EXPECT_EQ(E->Text(), "abXYcdefg");
  EXPECT_EQ(E->GetSelectionStart(), 4);
  // A user paste into a short text inserts what fits.
  E->SetText("ab");
  E->SetSelection(2, 0);
  SetClipboard("XYZWV");
  E->InnerControl()->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(E->Text(), "abXYZ");
}

TEST_F(TextEditControlTest, AFixedListRefusesAPastedStranger) {
  auto* E = MakeTextEdit<TListTextEdit>(20, 20, {"Red", "Green"});
  E->SetStyle(esFixedList);
  E->SetText("Red");
  E->SetFocus();
  Pump();
  SetClipboard("Blue");
  E->InnerControl()->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(E->Text(), "Red");
  SetClipboard("green");
  E->InnerControl()->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(E->Text(), "green");
  // Cut and clear do not empty a fixed list's text either way.
  E->SetSelection(0, 2);
  E->Perform(WM_CLEAR, 0, 0);
  EXPECT_EQ(E->Text(), "green");
}

TEST_F(TextEditControlTest, ClipboardCommandsFromCode) {
  TcxTextEdit* E = MakeTextEdit();
  E->SetText("hello world");
  E->SetFocus();
  Pump();
  E->SetSelection(0, 6);
  E->CutToClipboard();
  EXPECT_EQ(E->Text(), "world");
  E->SetSelection(5, 0);
  E->PasteFromClipboard();
  EXPECT_EQ(E->Text(), "worldhello ");
  E->SetSelection(0, 5);
  E->DeleteSelection();
  EXPECT_EQ(E->Text(), "hello ");
  EXPECT_EQ(E->GetSelectionStart(), 0);
  E->SetSelection(0, 5);
  E->CopyToClipboard();
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardText(), "hello");
  CloseClipboard();
  // Read-only: a cut copies.
  E->Properties()->SetReadOnly(true);
  E->SetSelection(0, 1);
  E->InnerControl()->Perform(WM_CUT, 0, 0);
  EXPECT_EQ(E->Text(), "hello ");
}

TEST_F(TextEditControlTest, TextMessages) {
  TcxTextEdit* E = MakeTextEdit();
  E->SetText("h\xC3\xA9llo");  // é takes two bytes
  char Buffer[16] = "xxxxxxxxxxxxxxx";
  EXPECT_EQ(E->Perform(WM_GETTEXT, 1, reinterpret_cast<LPARAM>(Buffer)), 0);
  EXPECT_STREQ(Buffer, "");
  EXPECT_EQ(E->Perform(WM_GETTEXT, 0, reinterpret_cast<LPARAM>(Buffer)), 0);
  // A buffer ending inside é gets the whole characters before it.
  EXPECT_EQ(E->Perform(WM_GETTEXT, 3, reinterpret_cast<LPARAM>(Buffer)), 1);
  EXPECT_STREQ(Buffer, "h");
  EXPECT_EQ(E->Perform(WM_GETTEXT, 4, reinterpret_cast<LPARAM>(Buffer)), 3);
  EXPECT_STREQ(Buffer, "h\xC3\xA9");
  EXPECT_EQ(E->Perform(WM_GETTEXT, sizeof(Buffer), reinterpret_cast<LPARAM>(Buffer)), 6);
  EXPECT_EQ(E->Perform(WM_GETTEXTLENGTH, 0, 0), 6);
  EXPECT_EQ(E->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("new")), 1);
  EXPECT_EQ(E->Text(), "new");
  auto* List = MakeTextEdit<TListTextEdit>(20, 60, {"Red"});
  List->SetStyle(esFixedList);
  EXPECT_EQ(List->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Blue")), 0);
  EXPECT_EQ(List->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("red")), 1);
}

TEST_F(TextEditControlTest, ItemIndexSelectsAnItemAndClicksOnlyOnAChange) {
  TcxTextEdit* E = MakeTextEdit(20, 20, {"Apple", "Apricot", "Banana"});
  EXPECT_EQ(E->ItemIndex(), -1);
  E->SetItemIndex(1);
  EXPECT_EQ(E->Text(), "Apricot");
  EXPECT_EQ(VarToStr(E->EditValue()), "Apricot");
  EXPECT_EQ(Clicks, 1);
  E->SetItemIndex(1);
  EXPECT_EQ(Clicks, 1);
  E->SetItemIndex(7);  // out of range: nothing
  EXPECT_EQ(E->ItemIndex(), 1);
  EXPECT_EQ(Clicks, 1);
  E->SetItemIndex(-1);
  EXPECT_EQ(E->ItemIndex(), -1);
  EXPECT_EQ(E->Text(), "");
  EXPECT_EQ(Clicks, 2);
}

TEST_F(TextEditControlTest, ANewLookupTextIsToldWhenTheValueIsTaken) {
  TcxTextEdit* E = MakeTextEdit(20, 20, {"Apple"});
  TcxTextEdit* Other = MakeTextEdit(20, 60);
  std::vector<String> Told;
  struct THandler {
    std::vector<String>* Told;
    void New(TObject*, const String& AText) { Told->push_back(AText); }
  } H{&Told};
  E->Properties()->OnNewLookupDisplayText = TcxNewLookupDisplayTextEvent(&H, &THandler::New);
  E->SetFocus();
  Pump();
  Type("zebra");
  Other->SetFocus();
  Pump();
  EXPECT_EQ(Told, (std::vector<String>{"zebra"}));
  E->SetFocus();
  Pump();
  E->SelectAll();
  Type("ap");  // completes to Apple
  Other->SetFocus();
  Pump();
  EXPECT_EQ(Told.size(), 1u);
}

TEST_F(TextEditControlTest, HandlersMayFreeTheEditor) {
  struct TFreer {
    TcxTextEdit* Edit = nullptr;
    void Free(TObject*) {
      delete Edit;
      Edit = nullptr;
    }
    void FreeOnKey(TObject*, uint16_t& Key, TShiftState) { Free(nullptr); }
    void FreeOnChar(TObject*, uint32_t& Key) { Free(nullptr); }
  };
  // A key handler, a change handler during typing with completion, a click while stepping.
  for (int Case = 0; Case < 4; ++Case) {
    SCOPED_TRACE(Case);
    TFreer F;
    auto* E = MakeTextEdit<TListTextEdit>(20, 20, {"Apple", "Banana"});
    E->SetStyle(esEditList);
    F.Edit = E;
    switch (Case) {
      case 0: E->OnKeyDown = TKeyEvent(&F, &TFreer::FreeOnKey); break;
      case 1: E->OnKeyPress = TKeyPressEvent(&F, &TFreer::FreeOnChar); break;
      case 2: E->Properties()->OnChange = TNotifyEvent(&F, &TFreer::Free); break;
      case 3: E->OnClick = TNotifyEvent(&F, &TFreer::Free); break;
    }
    E->SetFocus();
    Pump();
    if (Case == 0 || Case == 3) {
      Key(VK_DOWN);
    } else {
      Type("b");
    }
    EXPECT_EQ(F.Edit, nullptr);
    Pump();
  }
  // Pasting with a change handler that frees the editor.
  TFreer F;
  TcxTextEdit* E = MakeTextEdit();
  F.Edit = E;
  E->SetFocus();
  Pump();
  SetClipboard("pasted");
  E->Properties()->OnChange = TNotifyEvent(&F, &TFreer::Free);
  E->InnerControl()->Perform(WM_PASTE, 0, 0);
  EXPECT_EQ(F.Edit, nullptr);
}

TEST_F(TextEditControlTest, MeasureEditTextAndMargins) {
  TcxTextEdit* E = MakeTextEdit();
  TcxCanvas& Canvas = GetContainerScreenCanvas();
  std::unique_ptr<TcxCustomEditViewData> Data = E->Properties()->CreateViewData(E->Style(), false);
  auto* Text = static_cast<TcxCustomTextEditViewData*>(Data.get());
  Canvas.SetFont(*E->Style()->GetEffectiveFont());
  const int Line = Canvas.TextHeight("Zg");
  const int Width = Canvas.TextWidth("Hello");
  TSize Size;
  TcxEditSizeProperties Unlimited;
  MeasureEditText(Canvas, Text, "Hello", Size, false, Unlimited, Text->GetTextFlags());
  EXPECT_EQ(Size.cx, Width);
  EXPECT_EQ(Size.cy, Line);
  MeasureEditText(Canvas, Text, "", Size, false, Unlimited, Text->GetTextFlags());
  EXPECT_EQ(Size.cx, 0);
  EXPECT_EQ(Size.cy, Line);
  // With the extra size of the margins (1 + 1 wide, 1 + 3 high standalone).
  MeasureEditText(Canvas, Text, "Hello", Size, true, Unlimited, Text->GetTextFlags());
  EXPECT_EQ(Size.cx, Width + 2);
  EXPECT_EQ(Size.cy, Line + 4);
  // A width limit wraps into rows.
  TcxEditSizeProperties Narrow;
  Narrow.Width = Canvas.TextWidth("Hello") + 2;
  MeasureEditText(Canvas, Text, "Hello Hello Hello", Size, false, Narrow, Text->GetTextFlags());
  EXPECT_EQ(Size.cy, 3 * Line);
  Narrow.MaxLineCount = 2;
  MeasureEditText(Canvas, Text, "Hello Hello Hello", Size, false, Narrow, Text->GetTextFlags());
  EXPECT_EQ(Size.cy, 2 * Line);
  // Margins per style.
  EXPECT_EQ(GetDefaultTextMargins(false), (TRect{1, 1, 1, 3}));
  EXPECT_EQ(GetDefaultTextMargins(true), (TRect{1, 1, 1, 1}));
  EXPECT_EQ(GetTextEditViewDataMargins(Text), (TRect{1, 1, 1, 3}));
  auto* List = MakeTextEdit<TListTextEdit>(20, 60);
  List->SetStyle(esFixedList);
  std::unique_ptr<TcxCustomEditViewData> ListData = List->Properties()->CreateViewData(List->Style(), false);
  auto* ListText = static_cast<TcxCustomTextEditViewData*>(ListData.get());
  EXPECT_EQ(GetTextEditViewDataMargins(ListText), (TRect{2, 2, 1, 2}));
  ListText->HorzAlignment = taRightJustify;
  EXPECT_EQ(GetTextEditViewDataMargins(ListText), (TRect{1, 2, 2, 2}));
  std::unique_ptr<TcxCustomEditViewData> InPlace = List->Properties()->CreateViewData(List->Style(), true);
  EXPECT_EQ(GetTextEditViewDataMargins(static_cast<TcxCustomTextEditViewData*>(InPlace.get())), (TRect{1, 1, 1, 1}));
  // The auto size of a standalone editor: the text line, the margins and the border.
  E->SetAutoSize(true);
  EXPECT_EQ(E->Height(), Line + 4 + 4);
}

TEST_F(TextEditControlTest, TheCaretCharacterIndexFollowsTheCaret) {
  TcxTextEdit* E = MakeTextEdit();
  E->SetFocus();
  Pump();
  EXPECT_EQ(E->GetCaretCharIndex(), 0);  // empty text
  E->SetText("h\xC3\xA9llo w\xC3\xB6rld");
  for (int Caret : {0, 1, 2, 5, 11}) {
    E->SetSelection(Caret, 0);
    EXPECT_EQ(E->GetCaretCharIndex(), Caret) << Caret;
  }
}

TEST_F(TextEditControlTest, AFixedListPaintsTheCompletedTailAsSelectedDuringAMatchOnly) {
  auto* List = MakeTextEdit<TListTextEdit>(20, 20, {"Apple", "Banana"});
  List->SetStyle(esFixedList);
  List->SetFocus();
  Pump();
  Type("b");
  ASSERT_TRUE(List->IsSearchMatch());
  TcxCustomTextEditViewInfo* V = List->GetViewInfo();
  EXPECT_EQ(V->SelStart, 1);
  EXPECT_EQ(V->SelLength, 5);
  EXPECT_EQ(V->SelBackgroundColor, clHighlight);
  EXPECT_EQ(V->SelTextColor, clHighlightText);
  // When the match ends nothing is painted as selected any more.
  List->SetSearchMatchState(false);
  EXPECT_EQ(List->GetViewInfo()->SelLength, 0);
  // Without the fixed-list selection no match paints a selection.
  List->Properties()->SetFixedListSelection(false);
  List->SetText("");
  Type("a");
  EXPECT_EQ(List->Text(), "Apple");
  EXPECT_EQ(List->GetViewInfo()->SelLength, 0);
}

}  // namespace
