// The editor control: embedded buttons under the mouse and the keyboard, handlers that free
// the editor, auto size by alignment, size streaming, and the repository item.

#include <gtest/gtest.h>

#include "EditTestUtil.h"
#include "platform/rtl/Streams.h"
#include "ui/data/cxFilterConsts.h"

using namespace edittest;

namespace {

class EditControlTest : public EditTest {
protected:
  // An editor 120 x 21 with an ellipsis button on its right and a click log.
  TTestEdit* MakeButtonEdit() {
    TTestEdit* E = MakeEdit();
    E->Style()->SetTransparentBorder(false);
    E->Style()->SetBorderStyle(ebsSingle);
    TcxEditButton* B = E->Properties()->Buttons()->Add();
    B->SetKind(bkEllipsis);
    B->SetWidth(16);
    E->Properties()->OnButtonClick = TcxEditButtonClickEvent(this, &EditControlTest::ButtonClicked);
    Pump();
    return E;
  }
  void ButtonClicked(TObject*, int AIndex) { Clicks.push_back(AIndex); }
  std::vector<int> Clicks;
};

TEST_F(EditControlTest, ReleasingElsewhereOnlyLetsTheButtonUp) {
  TTestEdit* E = MakeButtonEdit();
  const TRect B = E->ViewInfo()->Button(0)->Bounds;
  ASSERT_EQ(B, (TRect{103, 1, 119, 20}));
  MoveTo(E, 110, 10);
  EXPECT_EQ(E->ViewInfo()->Button(0)->Data.State, ebsSelected);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_EQ(E->ViewInfo()->Button(0)->Data.State, ebsPressed);
  EXPECT_EQ(E->CapturedButtonIndex(), 0);
  MoveTo(E, 40, 10);
  EXPECT_EQ(E->ViewInfo()->Button(0)->Data.State, ebsNormal);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(E->Log, (std::vector<std::string>{"down 0", "up 0"}));
  EXPECT_TRUE(Clicks.empty());
  // Over it: up, then the click, in that order.
  E->Log.clear();
  MoveTo(E, 110, 10);
  InjectMouseButton(0, true);
  Pump();
  MoveTo(E, 40, 10);  // away and back while held: the captured button is pressed again
  MoveTo(E, 112, 12);
  EXPECT_EQ(E->ViewInfo()->Button(0)->Data.State, ebsPressed);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(E->Log, (std::vector<std::string>{"down 0", "up 0", "down 0", "up 0", "click 0"}));
  EXPECT_EQ(Clicks, (std::vector<int>{0}));
  EXPECT_EQ(E->ViewInfo()->Button(0)->Data.State, ebsSelected);
}

TEST_F(EditControlTest, ADoubleClickOnAButtonIsASecondPressAndClick) {
  TTestEdit* E = MakeButtonEdit();
  int DoubleClicks = 0;
  struct THost {
    int* Count;
    void DblClick(TObject*) { ++*Count; }
  } Host{&DoubleClicks};
  E->OnDblClick = TNotifyEvent(&Host, &THost::DblClick);
  const TPoint P = At(E, 110, 10);
  InjectClick(P.x, P.y);
  Pump();
  InjectClick(P.x, P.y);  // within the double-click time: WM_LBUTTONDBLCLK
  Pump();
  EXPECT_EQ(Clicks, (std::vector<int>{0, 0}));
  EXPECT_EQ(E->Log, (std::vector<std::string>{"down 0", "up 0", "click 0", "down 0", "up 0", "click 0"}));
  EXPECT_EQ(DoubleClicks, 0);
  // Elsewhere it is the control's double click.
  const TPoint Q = At(E, 20, 10);
  InjectClick(Q.x, Q.y);
  InjectClick(Q.x, Q.y);
  Pump();
  EXPECT_EQ(DoubleClicks, 0);  // the inner edit took those clicks
}

TEST_F(EditControlTest, AcceleratorOfATextButtonClicksIt) {
  TTestEdit* E = MakeButtonEdit();
  TcxEditButton* Go = E->Properties()->Buttons()->Add();
  Go->SetKind(bkText);
  Go->SetCaption("&Go");
  Pump();
  ASSERT_EQ(E->ViewInfo()->ButtonCount(), 2);
  E->Perform(CM_DIALOGCHAR, 'x', 0);
  EXPECT_TRUE(Clicks.empty());
  EXPECT_EQ(E->Perform(CM_DIALOGCHAR, 'g', 0), 1);
  EXPECT_EQ(Clicks, (std::vector<int>{1}));
  // A disabled button does not answer.
  Go->SetEnabled(false);
  Pump();
  EXPECT_EQ(E->Perform(CM_DIALOGCHAR, 'g', 0), 0);
  EXPECT_EQ(Clicks.size(), 1u);
  // Typed with Alt on the form.
  Go->SetEnabled(true);
  Pump();
  E->SetFocus();
  Pump();
  InjectKey(VK_MENU, true);
  InjectKeyPress('G');
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(Clicks, (std::vector<int>{1, 1}));
}

TEST_F(EditControlTest, TheClickKeyClicksTheDefaultButton) {
  TTestEdit* E = MakeButtonEdit();
  E->SetFocus();
  Pump();
  InjectKey(VK_CONTROL, true);
  InjectKeyPress(VK_RETURN);
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_TRUE(Clicks.empty());  // no default button yet
  E->Properties()->Buttons()->Items(0)->SetDefault(true);
  E->Inner()->SetText("abc");
  InjectKey(VK_CONTROL, true);
  InjectKeyPress(VK_RETURN);
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(Clicks, (std::vector<int>{0}));
  EXPECT_EQ(E->Inner()->Text(), "abc");  // the key typed nothing
}

TEST_F(EditControlTest, AButtonHandlerMayFreeTheEditor) {
  TTestEdit* E = MakeButtonEdit();
  struct THost {
    TTestEdit* Edit;
    void Click(TObject*, int) { delete Edit; }
  } Host{E};
  E->Properties()->OnButtonClick = TcxEditButtonClickEvent(&Host, &THost::Click);
  const TPoint P = At(E, 110, 10);
  InjectClick(P.x, P.y);
  Pump();  // nothing runs on after the editor went
  EXPECT_EQ(Form->ControlCount(), 0);
  MoveTo(Form, 10, 10);
}

TEST_F(EditControlTest, AutoSizeFollowsTheAlignment) {
  TTestEdit* E = MakeEdit(10, 10, 80, 40);
  E->Style()->SetTransparentBorder(false);
  E->Style()->SetBorderStyle(ebs3D);
  E->SetAutoSize(true);
  Pump();
  EXPECT_EQ(E->Height(), 4);  // the frame alone: this editor measures no content
  EXPECT_EQ(E->Width(), 80);  // width only with automatic button width
  E->SetHeight(40);
  EXPECT_EQ(E->Height(), 4);
  E->SetAlign(alLeft);
  E->SetHeight(40);
  Pump();
  EXPECT_EQ(E->Height(), Form->ClientHeight());  // the alignment decides the height
  E->SetAlign(alNone);
  E->Properties()->SetButtonsViewStyle(bvsButtonsAutoWidth);
  TcxEditButton* B = E->Properties()->Buttons()->Add();
  B->SetWidth(30);
  Pump();
  EXPECT_EQ(E->Width(), 30 + 4);  // grows with its buttons as well as it shrinks
  B->SetWidth(10);
  Pump();
  EXPECT_EQ(E->Width(), 10 + 4);
  E->SetAlign(alTop);
  Pump();
  EXPECT_EQ(E->Width(), Form->ClientWidth());
}

TEST_F(EditControlTest, HeightAndWidthAreStoredUnlessAutoSizeDecidesThem) {
  TTestEdit* E = MakeEdit(10, 10, 80, 25);
  E->SetName("Edit1");
  auto Text = [&] { return ComponentToText(E); };
  String T = Text();
  EXPECT_NE(T.find("Height = 25"), String::npos) << T;
  EXPECT_NE(T.find("Width = 80"), String::npos) << T;
  E->SetAutoSize(true);
  T = Text();
  EXPECT_EQ(T.find("Height ="), String::npos) << T;
  EXPECT_NE(T.find("Width ="), String::npos) << T;
  E->Properties()->SetButtonsViewStyle(bvsButtonsAutoWidth);
  T = Text();
  EXPECT_EQ(T.find("Width ="), String::npos) << T;
  // Read back.
  E->SetAutoSize(false);
  E->Properties()->SetButtonsViewStyle(bvsNormal);
  E->SetBounds(10, 10, 77, 33);
  T = Text();
  auto* Copy = new TTestEdit(Form);
  Copy->SetParent(Form);
  TextToComponent(T, Copy);
  EXPECT_EQ(Copy->Width(), 77);
  EXPECT_EQ(Copy->Height(), 33);
}

// ---- Repository items -------------------------------------------------------------------------------------------

class TTestRepositoryItem : public TcxEditRepositoryItem {
  BX_CLASS(TTestRepositoryItem, TcxEditRepositoryItem)
public:
  static void PublishProperties(TPublisher<TTestRepositoryItem>& P) {
    P.Property("Properties", &TTestRepositoryItem::TestProperties, &TTestRepositoryItem::SetTestProperties);
  }
  explicit TTestRepositoryItem(TComponent* AOwner) : TcxEditRepositoryItem(AOwner) { RecreateProperties(); }
  TClass GetEditPropertiesClass() override { return TTestEditProperties::StaticClass(); }
  TTestEditProperties* TestProperties() const { return static_cast<TTestEditProperties*>(Properties()); }
  void SetTestProperties(TTestEditProperties* Value) { SetProperties(Value); }
};

class TOtherProperties : public TcxCustomEditProperties {
  BX_CLASS(TOtherProperties, TcxCustomEditProperties)
public:
  explicit TOtherProperties(TPersistent* AOwner) : TcxCustomEditProperties(AOwner) {}
};

class TOtherRepositoryItem : public TcxEditRepositoryItem {
  BX_CLASS(TOtherRepositoryItem, TcxEditRepositoryItem)
public:
  explicit TOtherRepositoryItem(TComponent* AOwner) : TcxEditRepositoryItem(AOwner) { RecreateProperties(); }
  TClass GetEditPropertiesClass() override { return TOtherProperties::StaticClass(); }
};

TEST_F(EditControlTest, RepositoryItemsLendTheirSettings) {
  TTestEdit* E = MakeEdit();
  auto* Repository = new TcxEditRepository(Form);
  auto* Item = static_cast<TTestRepositoryItem*>(Repository->CreateItem(TTestRepositoryItem::StaticClass()));
  EXPECT_EQ(Item->Repository(), Repository);
  EXPECT_EQ(Repository->Count(), 1);
  E->SetRepositoryItem(Item);
  EXPECT_EQ(E->GetEffectiveProperties(), Item->Properties());
  EXPECT_EQ(Item->ListenerCount(), 1);
  // Both the own and the item's handlers run, own first.
  std::vector<int> Order;
  struct THost {
    std::vector<int>* Order;
    int Id;
    void Change(TObject*) { Order->push_back(Id); }
  } Own{&Order, 1}, Lent{&Order, 2};
  E->Properties()->OnChange = TNotifyEvent(&Own, &THost::Change);
  Item->Properties()->OnChange = TNotifyEvent(&Lent, &THost::Change);
  E->SetEditValue(Variant("x"));
  EXPECT_EQ(Order, (std::vector<int>{1, 2}));
  // A settings change of the item reaches the editor.
  Item->Properties()->SetReadOnly(true);
  EXPECT_TRUE(E->Inner()->ReadOnly());
  // An item of another settings class is refused and the old one stays.
  auto* Other = Repository->CreateItem(TOtherRepositoryItem::StaticClass());
  EXPECT_THROW(E->SetRepositoryItem(Other), Exception);
  EXPECT_EQ(E->RepositoryItem(), Item);
  try {
    E->SetRepositoryItem(Other);
  } catch (const Exception& X) {
    EXPECT_EQ(X.Message(), "The repository item is not acceptable");
  }
  // Freeing the repository frees its items; the editor falls back to its own settings.
  delete Repository;
  EXPECT_EQ(E->RepositoryItem(), nullptr);
  EXPECT_EQ(E->GetEffectiveProperties(), E->Properties());
  EXPECT_FALSE(E->Inner()->ReadOnly());
}

TEST_F(EditControlTest, ALoadedItemJoinsTheRepositoryOfItsParent) {
  RegisterClasses({TcxEditRepository::StaticClass(), TTestRepositoryItem::StaticClass()});
  auto Repository = std::make_unique<TcxEditRepository>(nullptr);
  Repository->SetName("Repository");
  auto* Item = new TTestRepositoryItem(Repository.get());
  Item->SetName("Item1");
  Item->SetRepository(Repository.get());
  Item->Properties()->SetValidateOnEnter(true);
  const String Text = ComponentToText(Repository.get());
  EXPECT_NE(Text.find("object Item1: TTestRepositoryItem"), String::npos) << Text;
  auto Loaded = std::make_unique<TcxEditRepository>(nullptr);
  TextToComponent(Text, Loaded.get());
  ASSERT_EQ(Loaded->Count(), 1);
  EXPECT_EQ(Loaded->Items(0)->Name(), "Item1");
  EXPECT_TRUE(Loaded->Items(0)->Properties()->ValidateOnEnter());
  // While loading, the parent setter does nothing.
  TTestRepositoryItem Loose(nullptr);
  Loose.IncludeState(csLoading);
  Loose.SetParentComponent(Repository.get());
  EXPECT_EQ(Loose.Repository(), nullptr);
  Loose.ExcludeState(csLoading);
  Loose.SetParentComponent(Repository.get());
  EXPECT_EQ(Loose.Repository(), Repository.get());
  Loose.SetRepository(nullptr);
}

TEST(EditRoutines, SharedRoutines) {
  for (char32_t C : {U'\0', U'\t', U'\n', U'\f', U'\r', U' '}) EXPECT_TRUE(IsSpaceChar(C)) << int(C);
  for (char32_t C : {U'\v', U'\b', U'a', U'\u00A0'}) EXPECT_FALSE(IsSpaceChar(C)) << int(C);
  EXPECT_TRUE(VarEqualsSameType(Variant(3), Variant(3)));
  EXPECT_FALSE(VarEqualsSameType(Variant(3), Variant("3")));
  EXPECT_FALSE(VarEqualsSameType(Variant(3), Variant(3.0)));
  EXPECT_EQ(ShiftStateToMouseKeyFlags({ssShift, ssCtrl, ssLeft, ssRight, ssMiddle, ssAlt, ssDouble}),
            WPARAM(MK_SHIFT | MK_CONTROL | MK_LBUTTON | MK_RBUTTON | MK_MBUTTON));
  EXPECT_EQ(ButtonCodeToShiftFlag(0), TShiftState{});
  EXPECT_EQ(ButtonCodeToShiftFlag(3), TShiftState{ssMiddle});
  EXPECT_EQ(MouseButtonToShiftFlag(mbRight), TShiftState{ssRight});
  TSize S{3, 9};
  EnlargeSize(S, TSize{5, 2});
  EXPECT_EQ(S.cx, 5);
  EXPECT_EQ(S.cy, 9);
}

TEST_F(EditControlTest, TheRegistryIsSortedByCaption) {
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  R->Register(TOtherProperties::StaticClass(), "TextEdit|Represents a single line text editor");
  R->Register(TTestEditProperties::StaticClass(), "ButtonEdit|Represents an edit control with embedded buttons");
  R->Register(TTestEditProperties::StaticClass(), "ButtonEdit|Again");  // once only
  ASSERT_EQ(R->Count(), 2);
  EXPECT_EQ(R->DescriptionOf(0), "ButtonEdit");
  EXPECT_EQ(R->DescriptionOf(1), "TextEdit");
  EXPECT_EQ(R->FindByClassName("TOtherProperties"), TOtherProperties::StaticClass());
  EXPECT_EQ(GetDefaultEditRepository(), GetDefaultEditRepository());
  // The start-up registrations: the mouse-wheel cursor and the filter captions' route.
  EXPECT_NE(Screen().Cursors(crcxEditMouseWheel), Screen().Cursors(crDefault));
  EXPECT_TRUE(bool(FilterCaptionTranslator));
}

}  // namespace
