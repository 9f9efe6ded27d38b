// The check list box: the edit value of the states in its formats, toggling by mouse, double
// click and Space, grayed states, adding and sorting items (inside a bracket and one by one), the
// messages passed to the inner list, the integral height and the row geometry.

#include <string>
#include <vector>

#include "ButtonTestUtil.h"
#include "platform/controls/NativeControls.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenReference.h"
#include "ui/editorset/cxCheckListBox.h"

using namespace estest;

namespace {

struct TCheckListEvents {
  int ValueChanges = 0;
  std::vector<std::string> Checks;  // "index:old>new"
  void ValueChanged(TObject*) { ++ValueChanges; }
  void ClickCheck(TObject*, int AIndex, TcxCheckBoxState AOld, TcxCheckBoxState ANew) {
    Checks.push_back(std::to_string(AIndex) + ":" + std::to_string(int(AOld)) + ">" + std::to_string(int(ANew)));
  }
};

class CheckListBoxTest : public EditorSetTest {
protected:
  TcxCheckListBox* MakeList(std::initializer_list<const char*> ATexts, int AHeight = 120) {
    TForm* F = MakeForm();
    auto* L = new TcxCheckListBox(F);
    L->SetParent(F);
    L->SetBounds(10, 10, 160, AHeight);
    for (const char* T : ATexts) L->Items()->Add()->SetText(T);
    F->Show();
    Pump();
    return L;
  }
  // The middle of a row's check and of its text, in screen coordinates.
  static TPoint CheckPoint(TcxCheckListBox* L, int AIndex) {
    TcxCustomInnerCheckListBox* Inner = L->InnerCheckListBox();
    const TRect R = Inner->GetCheckRect(Inner->ItemRect(AIndex), false);
    return Inner->ClientToScreen(TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
  }
  static TPoint TextPoint(TcxCheckListBox* L, int AIndex) {
    TcxCustomInnerCheckListBox* Inner = L->InnerCheckListBox();
    const TRect R = Inner->ItemRect(AIndex);
    return Inner->ClientToScreen(TPoint{R.left + Inner->GetTextOffset() + 20, (R.top + R.bottom) / 2});
  }
  static std::string States(TcxCheckListBox* L) {
    std::string S;
    for (int I = 0; I < L->Items()->Count(); ++I) S += char('0' + int(L->Items()->Items(I)->State()));
    return S;
  }
  static std::string Texts(TcxCheckListBox* L) {
    std::string S;
    for (int I = 0; I < L->Items()->Count(); ++I) S += (I ? "," : "") + L->Items()->Items(I)->Text();
    return S;
  }
};

TEST_F(CheckListBoxTest, CheckingItemsMakesTheIntegerValue) {
  TcxCheckListBox* L = MakeList({"a", "b", "c"});
  EXPECT_EQ(L->EditValue().VarType(), varInt64);
  EXPECT_EQ(L->EditValue().AsInt64(), 0);
  TCheckListEvents E;
  L->OnEditValueChanged = TNotifyEvent(&E, &TCheckListEvents::ValueChanged);
  L->Items()->Items(0)->SetState(cbsChecked);
  L->Items()->Items(2)->SetState(cbsChecked);
  EXPECT_EQ(L->EditValue().VarType(), varInt64);
  EXPECT_EQ(L->EditValue().AsInt64(), 5);
  EXPECT_EQ(E.ValueChanges, 2);
  // Grayed is never kept in the integer format.
  L->Items()->Items(1)->SetState(cbsGrayed);
  EXPECT_EQ(L->Items()->Items(1)->State(), cbsUnchecked);
  EXPECT_EQ(E.ValueChanges, 2);
  // Without a listener the value is made when read.
  L->OnEditValueChanged = TNotifyEvent();
  L->Items()->Items(1)->SetState(cbsChecked);
  EXPECT_EQ(L->EditValue().AsInt64(), 7);
}

// A handler assigned after changes nobody watched is compared with the value just before each
// change, never with the value from before those changes: each kind of change below ends where
// the stale value was, and still counts.
TEST_F(CheckListBoxTest, AHandlerAssignedLateSeesTheNextChange) {
  struct TCase {
    const char* What;
    TcxCheckStatesValueFormat Format;
    std::function<void(TcxCheckListBox*)> Unwatched, Watched;
  };
  const TCase Cases[] = {
      {"state", cvfInteger, [](TcxCheckListBox* L) { L->Items()->Items(0)->SetState(cbsChecked); },
       [](TcxCheckListBox* L) { L->Items()->Items(0)->SetState(cbsUnchecked); }},
      {"added item", cvfStatesString, [](TcxCheckListBox* L) { L->Items()->Delete(2); },
       [](TcxCheckListBox* L) { L->Items()->Add(); }},
      {"deleted item", cvfStatesString, [](TcxCheckListBox* L) { L->Items()->Add(); },
       [](TcxCheckListBox* L) { L->Items()->Delete(3); }},
      {"text", cvfCaptions, [](TcxCheckListBox* L) { L->Items()->Items(0)->SetText("x"); },
       [](TcxCheckListBox* L) { L->Items()->Items(0)->SetText("a"); }},
      {"bracket", cvfInteger, [](TcxCheckListBox* L) { L->Items()->Items(1)->SetState(cbsChecked); },
       [](TcxCheckListBox* L) {
         L->Items()->BeginUpdate();
         L->Items()->Items(1)->SetState(cbsUnchecked);
         L->Items()->EndUpdate();
       }},
  };
  for (const TCase& C : Cases) {
    TcxCheckListBox* L = MakeList({"a", "b", "c"});
    L->SetEditValueFormat(C.Format);
    // The value follows the states from here on.
    L->Items()->Items(0)->SetState(cbsChecked);
    if (C.Format != cvfCaptions) L->Items()->Items(0)->SetState(cbsUnchecked);
    const Variant Start = L->EditValue();
    C.Unwatched(L);
    TCheckListEvents E;
    L->OnEditValueChanged = TNotifyEvent(&E, &TCheckListEvents::ValueChanged);
    C.Watched(L);
    const Variant End = L->EditValue();
    EXPECT_TRUE(End.VarType() == Start.VarType() && End == Start) << C.What;
    EXPECT_EQ(E.ValueChanges, 1) << C.What;
    delete L;
  }
}

TEST_F(CheckListBoxTest, ClicksToggleThroughTheStatesOfTheFormat) {
  TcxCheckListBox* L = MakeList({"one", "two"});
  L->SetAllowGrayed(true);
  TCheckListEvents E;
  L->OnClickCheck() = TcxClickCheckEvent(&E, &TCheckListEvents::ClickCheck);
  const auto Click = [&] {
    const TPoint P = CheckPoint(L, 0);
    InjectClick(P.x, P.y);
    Wait(1000);  // no double click
    return char('0' + int(L->Items()->Items(0)->State()));
  };
  // The integer format: unchecked, checked, unchecked.
  std::string Seen;
  for (int I = 0; I < 2; ++I) Seen += Click();
  EXPECT_EQ(Seen, "10");
  // The states string: unchecked, grayed, checked, unchecked.
  L->SetEditValueFormat(cvfStatesString);
  Seen.clear();
  for (int I = 0; I < 3; ++I) Seen += Click();
  EXPECT_EQ(Seen, "210");
  EXPECT_EQ(E.Checks, (std::vector<std::string>{"0:0>1", "0:1>0", "0:0>2", "0:2>1", "0:1>0"}));
  // A disabled item does not toggle.
  L->Items()->Items(0)->SetEnabled(false);
  EXPECT_EQ(Click(), '0');
  // With automatic dragging the check toggles at the press.
  L->Items()->Items(0)->SetEnabled(true);
  L->SetDragMode(dmAutomatic);
  const TPoint P = CheckPoint(L, 1);
  InjectMouseMove(P.x, P.y);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_EQ(L->Items()->Items(1)->State(), cbsGrayed);
  InjectMouseButton(0, false);
  Pump();
}

TEST_F(CheckListBoxTest, DoubleClickOnTheTextAndSpaceToggle) {
  TcxCheckListBox* L = MakeList({"one", "two"});
  const TPoint T = TextPoint(L, 1);
  InjectClick(T.x, T.y);
  InjectClick(T.x, T.y);
  Pump();
  EXPECT_EQ(L->ItemIndex(), 1);
  EXPECT_EQ(States(L), "01");
  // Space toggles the selected item.
  InjectKeyPress(VK_SPACE);
  Pump();
  EXPECT_EQ(States(L), "00");
  // A read-only list in focus does not toggle.
  L->SetReadOnly(true);
  InjectKeyPress(VK_SPACE);
  Pump();
  EXPECT_EQ(States(L), "00");
}

TEST_F(CheckListBoxTest, WrittenValuesSetTheStatesQuietly) {
  TcxCheckListBox* L = MakeList({"a", "b", "c"});
  TCheckListEvents E;
  L->OnClickCheck() = TcxClickCheckEvent(&E, &TCheckListEvents::ClickCheck);
  L->OnEditValueChanged = TNotifyEvent(&E, &TCheckListEvents::ValueChanged);
  L->SetEditValueFormat(cvfStatesString);
  L->SetEditValue(Variant("101"));
  EXPECT_EQ(States(L), "101");
  EXPECT_TRUE(E.Checks.empty());
  EXPECT_EQ(E.ValueChanges, 1);
  L->SetEditValue(Variant("101"));
  EXPECT_EQ(E.ValueChanges, 1);
  // A badly formed value leaves everything unchecked.
  L->SetEditValue(Variant("1x"));
  EXPECT_EQ(States(L), "000");
  // A value naming captions checks an item added later with that text.
  L->SetEditValueFormat(cvfCaptions);
  L->Items()->Items(1)->SetState(cbsChecked);
  const Variant Captions = L->EditValue();
  L->Items()->Delete(1);
  L->SetEditValue(Captions);
  EXPECT_EQ(States(L), "00");
  L->Items()->Add()->SetText("b");
  EXPECT_EQ(States(L), "001");
  // Switching to the integer format from states turns grayed items unchecked.
  L->SetEditValueFormat(cvfStatesString);
  L->SetEditValue(Variant("201"));
  L->Items()->Items(1)->SetState(cbsChecked);
  EXPECT_EQ(States(L), "211");
  L->SetEditValueFormat(cvfInteger);
  EXPECT_EQ(States(L), "011");
  EXPECT_EQ(L->EditValue().AsInt64(), 6);
}

TEST_F(CheckListBoxTest, SortingAndBrackets) {
  TcxCheckListBox* L = MakeList({});
  L->SetSorted(true);
  for (const char* T : {"pear", "Apple", "banana", "apricot"}) L->Items()->Add()->SetText(T);
  EXPECT_EQ(Texts(L), "Apple,apricot,banana,pear");
  // The list's strings follow (the incremental search uses them).
  EXPECT_EQ(L->InnerCheckListBox()->Items()->Get(3), "pear");
  L->Items()->Items(0)->SetText("zucchini");
  EXPECT_EQ(Texts(L), "apricot,banana,pear,zucchini");
  // Inside a bracket: strings, order and value once at the end.
  int Encodings = 0;
  struct TCount {
    int* N;
    void Encode(TObject*, const TcxCheckStates& S, Variant& V) {
      ++*N;
      V = Variant(int(S.size()));
    }
  } Counter{&Encodings};
  L->OnCheckStatesToEditValue = TcxCheckStatesToEditValueEvent(&Counter, &TCount::Encode);
  L->Items()->Items(0)->SetState(cbsChecked);
  L->Items()->BeginUpdate();
  for (int I = 0; I < 300; ++I) {
    TcxCheckListBoxItem* Item = L->Items()->Add();
    Item->SetText("item " + std::to_string(299 - I));
    Item->SetState(cbsChecked);
  }
  L->Items()->EndUpdate();
  EXPECT_EQ(L->Items()->Items(2)->Text(), "item 0");
  EXPECT_EQ(L->Items()->Items(4)->Text(), "item 10");
  EXPECT_EQ(L->InnerCheckListBox()->Items()->Get(2), "item 0");
  EXPECT_EQ(L->EditValue().AsInteger(), 304);
  EXPECT_EQ(Encodings, 1);
  // Messages of the list box go to the list inside.
  EXPECT_EQ(L->Perform(LB_GETCOUNT, 0, 0), 304);
}

// Watches the inner list for writes that shift its entries: a deletion before the last entry or an
// insertion before the end. Each one moves every entry after it, so a pass of them is quadratic.
struct TShiftSpy {
  TcxCustomInnerCheckListBox* Inner;
  TWndMethod Old;
  int Shifts = 0;
  explicit TShiftSpy(TcxCustomInnerCheckListBox* AInner) : Inner(AInner), Old(AInner->WindowProc) {
    Inner->WindowProc = TWndMethod(this, &TShiftSpy::Proc);
  }
  ~TShiftSpy() { Inner->WindowProc = Old; }
  void Proc(TMessage& M) {
    if (M.Msg == LB_DELETESTRING || M.Msg == LB_INSERTSTRING) {
      const int Count = int(SendMessage(Inner->Handle(), LB_GETCOUNT, 0, 0));
      const int At = int(intptr_t(M.WParam));
      if ((M.Msg == LB_DELETESTRING && At < Count - 1) || (M.Msg == LB_INSERTSTRING && At >= 0 && At < Count)) ++Shifts;
    }
    Old(M);
  }
};

// A bracket brings the inner list's texts along once at its end, by cutting the list where it
// first differs and appending from there: no entry is written in place. The selected row and the
// top row stay where they were, as with writes in place.
TEST_F(CheckListBoxTest, ABracketAppendsTheListsTextsInsteadOfRewritingThem) {
  for (bool Sorted : {false, true}) {
    SCOPED_TRACE(Sorted ? "sorted" : "unsorted");
    TcxCheckListBox* L = MakeList({"m 1", "m 2", "m 3"}, 60);
    L->SetSorted(Sorted);
    L->SetItemIndex(1);
    TcxCustomInnerCheckListBox* Inner = L->InnerCheckListBox();
    TShiftSpy Spy(Inner);
    L->Items()->BeginUpdate();
    // Texts arrive after their items, in descending order, partly before the existing ones.
    for (int I = 0; I < 200; ++I) L->Items()->Add()->SetText((I % 2 ? "a " : "z ") + std::to_string(999 - I));
    L->Items()->EndUpdate();
    EXPECT_EQ(Spy.Shifts, 0);
    ASSERT_EQ(Inner->Items()->Count(), 203);
    for (int I = 0; I < 203; ++I) ASSERT_EQ(Inner->Items()->Get(I), L->Items()->Items(I)->Text()) << I;
    EXPECT_EQ(L->Items()->Items(0)->Text(), Sorted ? "a 800" : "m 1");
    EXPECT_EQ(L->ItemIndex(), 1);
    // Scrolled down, a sort of the whole list keeps the top row.
    Inner->SetTopIndex(150);
    L->Items()->BeginUpdate();
    L->Items()->Items(0)->SetText("zz");
    L->Items()->EndUpdate();
    EXPECT_EQ(Spy.Shifts, 0);
    EXPECT_EQ(Inner->TopIndex(), 150);
    EXPECT_EQ(Inner->Items()->Get(Sorted ? 202 : 0), "zz");
    EXPECT_EQ(L->ItemIndex(), 1);
  }
}

TEST_F(CheckListBoxTest, IntegralHeightAndRowGeometry) {
  TcxCheckListBox* L = MakeList({"a", "b", "c", "d", "e"});
  TcxCustomInnerCheckListBox* Inner = L->InnerCheckListBox();
  const int Row = Inner->GetItemHeight();
  const TRect R = Inner->ItemRect(0);
  EXPECT_EQ(R.bottom - R.top, Row);
  const TSize Check = Inner->GetCheckSize();
  EXPECT_GE(Row, Check.cy + 2);
  // Check 1 pixel in, text after the check's margins and the gap.
  const TRect C = Inner->GetCheckRect(R, false);
  EXPECT_EQ(C.left, R.left + 1);
  EXPECT_EQ(Inner->GetTextOffset(), 1 + 2 + Check.cx);
  EXPECT_EQ(Inner->GetCheckAt(TPoint{C.left + 1, C.top + 1}), 0);
  EXPECT_EQ(Inner->GetCheckAt(TPoint{C.right + 5, C.top + 1}), -1);
  // Without checks: no check, no offset.
  L->SetShowChecks(false);
  EXPECT_EQ(Inner->GetTextOffset(), 0);
  EXPECT_EQ(Inner->GetCheckAt(TPoint{C.left + 1, C.top + 1}), -1);
  L->SetShowChecks(true);
  // Integral height: the largest whole number of rows not above the height asked for.
  const TRect B = L->GetBorderExtent();
  const int Frame = B.top + B.bottom;
  L->SetIntegralHeight(true);
  struct TCase {
    int Asked, Given;
  };
  const TCase Cases[] = {{Frame + 4 * Row + Row / 2, Frame + 4 * Row},
                         {Frame + 2 * Row, Frame + 2 * Row},
                         {Frame + 3, Frame + Row}};
  for (const TCase& Case : Cases) {
    L->SetHeight(Case.Asked);
    EXPECT_EQ(L->Height(), Case.Given) << Case.Asked;
  }
  EXPECT_EQ(L->GetHeightForRows(3), Frame + 3 * Row);
}


// The rows of the check list in the four looks and the native one, every state (unchecked,
// checked, grayed, a disabled item), with the images before the checks (upper line) and after
// them (lower line).
TEST_F(CheckListBoxTest, ReferenceImageOfTheRows) {
  SetVisualStyles(true);
  TForm* F = MakeForm(0, 0, 5 * 124 + 4, 2 * 80 + 4);
  F->SetBorderStyle(bsNone);
  auto* Images = new TImageList(F);
  Images->SetSize(10, 10);
  for (TColor C : {TColor(clRed), TColor(clBlue)}) {
    TBitmap B(10, 10);
    B.Canvas()->Brush()->SetColor(clWhite);
    B.Canvas()->FillRect(TRect{0, 0, 10, 10});
    B.Canvas()->Brush()->SetColor(C);
    B.Canvas()->FillRect(TRect{1, 1, 9, 9});
    Images->Add(&B, nullptr);
  }
  const TcxLookAndFeelKind Kinds[] = {lfStandard, lfFlat, lfUltraFlat, lfOffice11, lfStandard};
  for (int Line = 0; Line < 2; ++Line)
    for (int Look = 0; Look < 5; ++Look) {
      auto* L = new TcxCheckListBox(F);
      L->SetParent(F);
      L->SetBounds(4 + Look * 124, 4 + Line * 80, 120, 76);
      L->Style()->LookAndFeel()->SetKind(Kinds[Look]);
      L->Style()->LookAndFeel()->SetNativeStyle(Look == 4);
      L->SetAllowGrayed(true);
      L->SetEditValueFormat(cvfStatesString);  // keeps the grayed state
      L->SetImages(Images);
      L->SetImageLayout(Line == 0 ? ilBeforeChecks : ilAfterChecks);
      const char* Texts[] = {"Off", "On", "Grayed", "Disabled"};
      const TcxCheckBoxState States[] = {cbsUnchecked, cbsChecked, cbsGrayed, cbsChecked};
      for (int I = 0; I < 4; ++I) {
        TcxCheckListBoxItem* Item = L->Items()->Add();
        Item->SetText(Texts[I]);
        Item->SetState(States[I]);
        Item->SetImageIndex(I % 2);
        if (I == 3) Item->SetEnabled(false);
      }
    }
  F->Show();
  Pump();
  ExpectBitmapMatchesReference(Capture(F)->Handle(), "tests/ui/editorset", "ui_editorset", "cxCheckListRows");
}

// The main window's hidden shape list: the seventeen feature names added one by one as the
// window adds each feature name; nothing is checked, so the value stays a 64-bit 0.
TEST_F(CheckListBoxTest, TheHiddenShapeListTakesTheFeatureNames) {
  const char* Names[] = {"AirportBounds", "Exclusion", "LandClassPoly", "Railroad", "Road", "Shoreline",
                         "Stream", "FreewayTraffic", "Utility", "Waterpoly", "WaterpolyGPS", "PolygonHole",
                         "ExclusionRectangle", "SceneryObject_LibraryObject", "ExtrusionBridge", "LandClass",
                         "WaterClass"};
  TForm* F = MakeForm();
  auto* Shapes = new TcxCheckListBox(F);
  Shapes->SetName("clbShapes");
  Shapes->SetParent(F);
  Shapes->SetBounds(0, 0, 150, 200);
  Shapes->SetVisible(false);
  F->Show();
  TCheckListEvents E;
  Shapes->OnEditValueChanged = TNotifyEvent(&E, &TCheckListEvents::ValueChanged);
  std::string Expected;
  for (const char* Name : Names) {
    Shapes->Items()->Add()->SetText(Name);
    Expected += (Expected.empty() ? "" : ",") + std::string(Name);
  }
  Pump();
  EXPECT_EQ(Texts(Shapes), Expected);  // in the order added
  EXPECT_EQ(States(Shapes), std::string(17, '0'));
  EXPECT_EQ(Shapes->Perform(LB_GETCOUNT, 0, 0), 17);
  EXPECT_EQ(Shapes->InnerCheckListBox()->Items()->Get(13), "SceneryObject_LibraryObject");
  EXPECT_EQ(Shapes->EditValue().VarType(), varInt64);
  EXPECT_EQ(Shapes->EditValue().AsInt64(), 0);
  EXPECT_EQ(E.ValueChanges, 0);
  EXPECT_FALSE(Shapes->Visible());
}

}  // namespace

// A conversion handler may convert another list on the way (a linked list following this one):
// that conversion has states of its own and leaves the ones in hand alone, in both directions.
TEST_F(CheckListBoxTest, AHandlerConvertingAnotherListLeavesTheStatesInHandAlone) {
  TcxCheckListBox* A = MakeList({"a", "b", "c"});
  TcxCheckListBox* B = MakeList({"x", "y", "z", "w"});
  A->SetEditValueFormat(cvfStatesString);
  B->SetEditValueFormat(cvfStatesString);
  struct TFollow {
    TcxCheckListBox* Other;
    std::string Seen;
    void Decode(TObject*, const Variant&, TcxCheckStates& S) {
      S[0] = cbsChecked;
      S[2] = cbsGrayed;
      Other->SetEditValue(Variant("1111"));
    }
    void Encode(TObject*, const TcxCheckStates& S, Variant& V) {
      Other->Items()->Items(3)->SetState(cbsGrayed);
      Seen = VarToStr(Other->EditValue());
      std::string Text;
      for (TcxCheckBoxState State : S) Text += char('0' + int(State));
      V = Variant(Text);
    }
  } Follow{B, {}};
  A->OnEditValueToCheckStates = TcxEditValueToCheckStatesEvent(&Follow, &TFollow::Decode);
  A->OnCheckStatesToEditValue = TcxCheckStatesToEditValueEvent(&Follow, &TFollow::Encode);
  A->SetEditValue(Variant(0));
  EXPECT_EQ(States(A), "102");
  EXPECT_EQ(States(B), "1111");
  A->Items()->Items(1)->SetState(cbsChecked);
  EXPECT_EQ(VarToStr(A->EditValue()), "112");
  EXPECT_EQ(Follow.Seen, "1112");
}
