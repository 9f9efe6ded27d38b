// The lookup data of a text editor: prefix search, synchronising with the editor's text, the
// moves of the navigation keys, choosing an item; the list window of the drop-down editors; the
// lookup editors' lookup data over their grid.

#include <gtest/gtest.h>

#include <random>

#include "TextEditTestUtil.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/win/SystemInfo.h"
#include "ui/data/cxData.h"
#include "ui/editors/cxTextEdit.h"

using namespace edittest;

namespace {

// An editor whose lookup data has a list window, as the drop-down editors have.
class TListLookupData : public TcxCustomTextEditLookupData {
  BX_CLASS(TListLookupData, TcxCustomTextEditLookupData)
public:
  using TcxCustomTextEditLookupData::TcxCustomTextEditLookupData;
  TListFactory GetListClass() override {
    return [](TComponent* AOwner) -> TcxCustomEditListBox* { return new TcxCustomEditListBox(AOwner); };
  }
};

class TListLookupProperties : public TcxTextEditProperties {
  BX_CLASS(TListLookupProperties, TcxTextEditProperties)
public:
  using TcxTextEditProperties::TcxTextEditProperties;
  TLookupDataFactory GetLookupDataClass() override {
    return [](TcxCustomTextEdit* AEdit) -> TcxCustomTextEditLookupData* { return new TListLookupData(AEdit); };
  }
};

class TListLookupEdit : public TcxTextEdit {
  BX_CLASS(TListLookupEdit, TcxTextEdit)
public:
  explicit TListLookupEdit(TComponent* AOwner) : TcxTextEdit(AOwner) {
    UpdateEditorClasses();
    HandlePropertiesChanged(Properties());
  }
  TClass GetPropertiesClass() override { return TListLookupProperties::StaticClass(); }
};

// A lookup grid stand-in: rows of 16 pixels under a header of 20.
class TFakeLookupProperties : public TcxCustomTextEditProperties, public IcxLookupEditSettings {
  BX_CLASS(TFakeLookupProperties, TcxCustomTextEditProperties)
public:
  using TcxCustomTextEditProperties::TcxCustomTextEditProperties;
  TWinControl* Grid = nullptr;
  TcxCustomDataController* Data = nullptr;
  int FocusedRowShown = 0;
  int Rows = 8;
  TLookupDataFactory GetLookupDataClass() override { return &cxMakeLookupEditLookupData; }
  TWinControl* GetPopupListControl() override { return Grid; }
  TWinControl* GetLookupGrid() override { return Grid; }
  TcxCustomDataController* GetListDataController() override { return Data; }
  int GetListColumnsWidth() override { return 150; }
  int GetPopupHeightForRows(int ARowCount) override { return ARowCount * 16 + 20; }
  bool IsPointOverListRow(const TPoint& P) override {
    return Grid && P.x >= 0 && P.x < Grid->Width() && P.y >= 20 && P.y < Grid->Height();
  }
  void ShowFocusedListRow() override { ++FocusedRowShown; }
  int GetDropDownRows() override { return Rows; }
};

class TFakeLookupEdit : public TcxCustomTextEdit {
  BX_CLASS(TFakeLookupEdit, TcxCustomTextEdit)
public:
  explicit TFakeLookupEdit(TComponent* AOwner) : TcxCustomTextEdit(AOwner) { UpdateEditorClasses(); }
  TClass GetPropertiesClass() override { return TFakeLookupProperties::StaticClass(); }
  TFakeLookupProperties* Fake() const { return static_cast<TFakeLookupProperties*>(Properties()); }
};

class TextEditLookupTest : public EditTest {
protected:
  TcxTextEdit* MakeLookupEdit(std::initializer_list<const char*> AItems) {
    auto* E = MakeEdit<TcxTextEdit>();
    for (const char* Item : AItems) E->Properties()->LookupItems()->Add(Item);
    Watch(E);
    return E;
  }
  void Watch(TcxTextEdit* E) {
    E->QueryLookupData()->SetOnLookupItemChosen(TNotifyEvent(this, &TextEditLookupTest::Chosen));
  }
  void Chosen(TObject*) { ++ChosenCount; }
  int ChosenCount = 0;
};

TEST_F(TextEditLookupTest, PrefixesFindItemsInTheirOwnSpelling) {
  TcxTextEdit* E = MakeLookupEdit({"Apple", "Apricot", "Banana"});
  TcxCustomTextEditLookupData* L = E->LookupData();
  struct TCase {
    const char* Prefix;
    bool FromCurrent;
    bool Found;
    const char* Text;
    const char* Tail;
    int Key;
  };
  const TCase Cases[] = {{"ap", false, true, "Ap", "ple", 0},     {"ap", true, true, "Ap", "ricot", 1},
                         {"ban", false, true, "Ban", "ana", 2},   {"c", false, false, "c", "", -1},
                         {"", false, false, "", "", -1},          {"apples", false, false, "apples", "", -1}};
  for (const TCase& C : Cases) {
    String Text = C.Prefix, Tail;
    if (C.FromCurrent) L->SetKeyIndex(0);
    EXPECT_EQ(L->LocatePrefix(Text, Tail, C.FromCurrent), C.Found) << C.Prefix;
    EXPECT_EQ(Text, C.Text) << C.Prefix;
    EXPECT_EQ(Tail, C.Tail) << C.Prefix;
    EXPECT_EQ(L->CurrentKey(), C.Key) << C.Prefix;
  }
}

TEST_F(TextEditLookupTest, AnEmptyTextKeepsTheKeyOfAnEditListOnlyWithAnEmptyItem) {
  auto* E = MakeEdit<texttest::TListTextEdit>();
  E->SetStyle(esEditList);
  E->Properties()->LookupItems()->Add("Apple");
  E->Properties()->LookupItems()->Add("Banana");
  TcxCustomTextEditLookupData* L = E->LookupData();
  String Text, Tail;
  // No empty item: the empty text clears the key.
  L->SetKeyIndex(1);
  EXPECT_FALSE(L->LocatePrefix(Text, Tail, false));
  EXPECT_EQ(L->CurrentKey(), -1);
  // With an empty item it keeps it, and so does a text that finds nothing.
  E->Properties()->LookupItems()->Add("");
  L->SetKeyIndex(1);
  EXPECT_FALSE(L->LocatePrefix(Text, Tail, false));
  EXPECT_EQ(L->CurrentKey(), 1);
  String Other = "x";
  EXPECT_FALSE(L->LocatePrefix(Other, Tail, false));
  EXPECT_EQ(L->CurrentKey(), 1);
  // The whole text finds nothing: cleared.
  String Whole = "x";
  EXPECT_FALSE(L->LocateText(Whole, Tail, true, false));
  EXPECT_EQ(L->CurrentKey(), -1);
}

TEST_F(TextEditLookupTest, SynchronisingFollowsTheWholeTextSetting) {
  TcxTextEdit* E = MakeLookupEdit({"Apple", "Apricot", "Banana"});
  E->SetText("Ban");
  TcxCustomTextEditLookupData* L = E->LookupData();
  E->Properties()->SetWholeTextLookup(true);
  L->SyncListWithText();
  EXPECT_EQ(L->CurrentKey(), -1);
  E->Properties()->SetWholeTextLookup(false);
  L->SyncListWithText();
  EXPECT_EQ(L->CurrentKey(), 2);
}

TEST_F(TextEditLookupTest, MovesOfTheCurrentKey) {
  TcxTextEdit* E = MakeLookupEdit({"Apple", "Apricot", "Banana"});
  TcxCustomTextEditLookupData* L = E->LookupData();
  struct TCase {
    int From;
    int Direction;
    bool Cyclic;
    int To;
  };
  const TCase Cases[] = {
      {1, lmFirst, false, 0},   {0, lmLast, false, 2},    {0, lmNext, false, 1},     {2, lmNext, false, 2},
      {2, lmNext, true, 0},     {-1, lmNext, false, 0},   {1, lmPrev, false, 0},     {0, lmPrev, false, 0},
      {0, lmPrev, true, 2},     {-1, lmPrev, false, -1},  {-1, lmPrev, true, 2},     {2, lmPageUp, false, 0},
      {0, lmPageUp, false, 0},  {0, lmPageUp, true, 2},   {-1, lmPageUp, false, -1}, {-1, lmPageUp, true, 2},
      {0, lmPageDown, false, 2}, {2, lmPageDown, false, 2}, {2, lmPageDown, true, 0}, {-1, lmPageDown, false, 2},
  };
  for (const TCase& C : Cases) {
    L->SetKeyIndex(C.From);
    L->SelectListItem(-1);
    L->MoveCurrentKey(C.Direction, C.Cyclic);
    EXPECT_EQ(L->CurrentKey(), C.To) << "from " << C.From << " direction " << C.Direction << " cyclic " << C.Cyclic;
  }
  // The editor's text follows the key.
  E->QueryLookupData()->SetOnLookupItemChosen(
      TNotifyEvent(static_cast<TcxCustomTextEdit*>(E), &TcxCustomTextEdit::ApplyLookupSelection));
  L->SetKeyIndex(0);
  L->MoveCurrentKey(lmNext, false);
  EXPECT_EQ(E->Text(), "Apricot");
}

TEST_F(TextEditLookupTest, PagesOfTwentyItems) {
  TcxTextEdit* E = MakeEdit<TcxTextEdit>();
  for (int I = 0; I < 20; ++I) E->Properties()->LookupItems()->Add("Item" + std::to_string(I));
  TcxCustomTextEditLookupData* L = E->LookupData();
  const std::pair<int, int> Cases[] = {{0, 7}, {15, 19}, {-1, 7}, {7, 14}};
  for (const auto& [From, To] : Cases) {
    L->SetKeyIndex(From);
    L->SelectListItem(-1);
    L->MoveCurrentKey(lmPageDown, false);
    EXPECT_EQ(L->CurrentKey(), To) << From;
  }
  L->SetKeyIndex(19);
  L->MoveCurrentKey(lmPageUp, false);
  EXPECT_EQ(L->CurrentKey(), 12);
}

TEST_F(TextEditLookupTest, ChoosingTheCurrentItemRestoresItsText) {
  TcxTextEdit* E = MakeLookupEdit({"Apple", "Apricot", "Banana"});
  TcxCustomTextEditLookupData* L = E->LookupData();
  L->SetCurrentKey(Variant(1));
  EXPECT_EQ(ChosenCount, 1);
  E->QueryLookupData()->SetOnLookupItemChosen(
      TNotifyEvent(static_cast<TcxCustomTextEdit*>(E), &TcxCustomTextEdit::ApplyLookupSelection));
  L->SetCurrentKey(Variant(1));  // changed key: chosen, the text follows
  EXPECT_EQ(E->Text(), "Apricot");
  Watch(E);
  L->SetCurrentKey(Variant(1));  // same key, same text: nothing
  EXPECT_EQ(ChosenCount, 1);
  E->SetText("Apr");
  L->SetKeyIndex(1);
  L->SetCurrentKey(Variant(1));  // same key, the text differs
  EXPECT_EQ(ChosenCount, 2);
  String Text;
  L->GetDisplayTextOfKey(Variant(2), Text);
  EXPECT_EQ(Text, "Banana");
  L->GetDisplayTextOfKey(Variant(3), Text);
  EXPECT_EQ(Text, "");
}

TEST_F(TextEditLookupTest, TheListWindowMeasuresScrollsAndTracksTheMouse) {
  auto* E = MakeEdit<TListLookupEdit>();
  for (int I = 0; I < 30; ++I) E->Properties()->LookupItems()->Add("Item" + std::to_string(I));
  TcxCustomTextEditLookupData* L = E->LookupData();
  L->PrepareList(Form);
  TcxCustomEditListBox* List = L->List();
  ASSERT_TRUE(List);
  List->SetBounds(20, 60, 120, 100);
  Pump();
  EXPECT_EQ(List->Count(), 30);
  List->Canvas()->Font()->Assign(List->Font());
  const int Height = List->Canvas()->TextHeight("Wg");
  EXPECT_EQ(List->MeasureItemHeight(5), Height);
  EXPECT_EQ(List->ItemHeight(), Height);
  EXPECT_EQ(List->GetItemsHeight(4), 4 * Height);
  EXPECT_EQ(List->GetItemText(3), "Item3");
  // The wheel scrolls by the system's wheel lines.
  UINT Lines = 0;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
  const TPoint Inside = At(List, 10, 10);
  InjectMouseMove(Inside.x, Inside.y);
  List->SetFocus();
  Pump();
  InjectMouseWheel(-120);
  Pump();
  EXPECT_EQ(List->TopIndex(), int(Lines));
  // "One page at a time": a page per notch (not four billion line steps).
  SystemParametersInfo(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr, 0);
  InjectMouseWheel(-120);
  Pump();
  SystemParametersInfo(SPI_SETWHEELSCROLLLINES, Lines, nullptr, 0);
  EXPECT_GT(List->TopIndex(), int(Lines) + 1);
  // Hovering selects the item under the mouse and reports it ...
  const TPoint Second = At(List, 10, Height + Height / 2);
  InjectMouseMove(Second.x, Second.y);
  Pump();
  EXPECT_EQ(List->ItemIndex(), List->TopIndex() + 1);
  EXPECT_EQ(L->ListItemIndex(), List->TopIndex() + 1);
  // ... but not while the list holds the mouse.
  SetCapture(List->Handle());
  const TPoint Third = At(List, 10, 2 * Height + Height / 2);
  InjectMouseMove(Third.x, Third.y);
  Pump();
  EXPECT_EQ(List->ItemIndex(), List->TopIndex() + 1);
  ReleaseCapture();
  // Fewer items: entries go from the end.
  E->Properties()->LookupItems()->Clear();
  E->Properties()->LookupItems()->Add("One");
  EXPECT_EQ(List->Count(), 1);
}

TEST_F(TextEditLookupTest, TheLookupEditorsUseTheirGrid) {
  auto* E = MakeEdit<TFakeLookupEdit>();
  auto* L = dynamic_cast<TcxCustomLookupEditLookupData*>(E->LookupData());
  ASSERT_TRUE(L);
  // Without a grid: none, 0 or false.
  EXPECT_EQ(L->GetListControl(), nullptr);
  EXPECT_FALSE(L->IsPointInList(TPoint{0, 0}));
  L->SetListBounds(TRect{0, 0, 10, 10});
  auto* Grid = new TPanel(Form);
  E->Fake()->Grid = Grid;
  EXPECT_EQ(L->GetListControl(), Grid);
  const TSize Size = L->GetListPreferredSize();
  EXPECT_EQ(Size.cx, 150);
  EXPECT_EQ(Size.cy, 8 * 16 + 20);
  // Fewer rows than the drop-down shows: that many, and never less than one.
  TcxDataController Rows(nullptr);
  Rows.SetRecordCount(3);
  E->Fake()->Data = &Rows;
  EXPECT_EQ(L->GetListPreferredSize().cy, 3 * 16 + 20);
  Rows.SetRecordCount(0);
  EXPECT_EQ(L->GetListPreferredSize().cy, 1 * 16 + 20);
  E->Fake()->Data = nullptr;
  L->PrepareList(Form);
  EXPECT_EQ(Grid->Parent(), Form);
  L->SetListBounds(TRect{30, 100, 180, 200});
  EXPECT_EQ(Grid->BoundsRect(), (TRect{30, 100, 180, 200}));
  EXPECT_TRUE(Grid->HandleAllocated());
  EXPECT_EQ(E->Fake()->FocusedRowShown, 1);
  EXPECT_FALSE(L->IsPointInList(At(Grid, 10, 5)));  // the header band
  EXPECT_TRUE(L->IsPointInList(At(Grid, 10, 30)));
  int Fired = 0;
  struct TCounter {
    int* Count;
    void Fire(TObject* Sender) { ++*Count; }
  } Counter{&Fired};
  L->SetOnLookupKeyChanged(TNotifyEvent(&Counter, &TCounter::Fire));
  L->DoLookupKeyChanged();
  EXPECT_EQ(Fired, 1);
}

// The searches of the lookup items against a plain walk over them, on lists with case twins,
// characters outside ASCII, bytes that start no character, empty items and shared prefixes.
TEST(TextEditLookupIndexTest, SearchesAgreeWithAWalkOverTheItems) {
  const char* Pieces[] = {"a", "A", "b", "\xC3\xA4", "\xC3\x84", "\xCE\xA3", "\xCF\x83", "\xFF", "z", " "};
  std::mt19937 Random(7);
  const auto RandomText = [&](int AMaxLength) {
    String S;
    const int Length = int(Random() % unsigned(AMaxLength + 1));
    for (int I = 0; I < Length; ++I) S += Pieces[Random() % std::size(Pieces)];
    return S;
  };
  const auto WalkPrefix = [](TStringList& AItems, const String& APrefix, int AStart) {
    const size_t Count = Utf8Length(APrefix);
    if (Count == 0) return -1;
    for (int I = std::max(AStart, 0); I < AItems.Count(); ++I) {
      const String Item = AItems.Get(I);
      if (Utf8Length(Item) >= Count && AnsiSameText(Item.substr(0, Utf8ByteOffset(Item, Count)), APrefix)) return I;
    }
    return -1;
  };
  const auto WalkText = [](TStringList& AItems, const String& AText) {
    for (int I = 0; I < AItems.Count(); ++I)
      if (AnsiSameText(AItems.Get(I), AText)) return I;
    return -1;
  };
  for (int Round = 0; Round < 40; ++Round) {
    TcxTextEditProperties P(nullptr);
    TStringList* Items = P.LookupItems();
    const int Count = 1 + int(Random() % 70);
    for (int I = 0; I < Count; ++I) Items->Add(RandomText(4));
    for (int Query = 0; Query < 60; ++Query) {
      const String Text = RandomText(3);
      const int Start = int(Random() % unsigned(Count + 2)) - 1;
      ASSERT_EQ(P.FindLookupPrefix(Text, Start), WalkPrefix(*Items, Text, Start)) << Round << " " << Text << " " << Start;
      ASSERT_EQ(P.FindLookupItem(Text), WalkText(*Items, Text)) << Round << " " << Text;
    }
    // Every change is seen by the next search, also inside an update bracket.
    Items->Insert(0, "Zebra");
    EXPECT_EQ(P.FindLookupPrefix("ZE", 0), 0);
    Items->BeginUpdate();
    Items->Delete(0);
    Items->Add("zeppelin");
    EXPECT_EQ(P.FindLookupPrefix("ze", 0), Items->Count() - 1);
    EXPECT_EQ(P.FindLookupItem("ZEPPELIN"), Items->Count() - 1);
    Items->EndUpdate();
    EXPECT_EQ(P.FindLookupPrefix("zeb", 0), -1);
    Items->Put(Items->Count() - 1, "zebra");
    EXPECT_EQ(P.FindLookupItem("Zebra"), Items->Count() - 1);
    EXPECT_EQ(P.FindLookupItem("zeppelin"), -1);
  }
}

}  // namespace
