// The vertical grid set up and filled as the application's placemark properties (a library
// object): check-box and masked rows under two categories, values as the application sets them,
// and the edit handler reading the focused row back.

#include <gtest/gtest.h>

#include <functional>

#include "VGridTestUtil.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "platform/vcl/Dialogs.h"

namespace {

struct TEditedRecord {
  std::string Caption;
  std::string FocusedCaption;
  std::string Value;
};

class TPropertiesHandler : public TObject {
public:
  TcxVerticalGrid* Grid = nullptr;
  std::vector<TEditedRecord> Log;
  void Edited(TObject*, TcxCustomEditorRowProperties* ARowProperties) {
    TEditedRecord R;
    R.Caption = ARowProperties->Caption();
    auto* F = dynamic_cast<TcxEditorRow*>(Grid->GetFocusedRow());
    R.FocusedCaption = F ? F->Properties()->Caption() : std::string();
    R.Value = F ? VarToStr(F->Properties()->Value()) : std::string();
    Log.push_back(R);
  }
};

class VGridEndToEndTest : public vgtest::VGridTest {
protected:
  TcxVerticalGrid* G = nullptr;
  TcxCategoryRow* LastCategory = nullptr;
  TPropertiesHandler Handler;

  void SetUp() override {
    vgtest::VGridTest::SetUp();
    G = MakeGrid(300, 420);
    G->SetName("vgProperties");
    G->LookAndFeel()->SetKind(lfStandard);
    G->OptionsView()->SetRowHeaderWidth(150);
    Handler.Grid = G;
    G->OnEdited = TcxVerticalGridChangedEvent(&Handler, &TPropertiesHandler::Edited);
  }
  void TearDown() override {
    G->OnEdited = TcxVerticalGridChangedEvent();
    vgtest::VGridTest::TearDown();
  }

  void AddCategoryRow(const std::string& ACaption) {
    LastCategory = G->Add<TcxCategoryRow>();
    LastCategory->Properties()->SetCaption(ACaption);
  }
  // The application's row kinds: 0 check box, 1 integer, 2 text, 3 number.
  void AddEditorRow(const std::string& ACaption, bool AReadOnly, int AKind, const std::string& AHint,
                    const std::string& AMask, int AMin, int AMax, const std::string& AItems = {}) {
    auto* R = G->AddChild<TcxEditorRow>(LastCategory);
    R->Properties()->SetCaption(ACaption);
    R->Properties()->SetHint(AHint);
    if (AKind == 0) {
      R->Properties()->SetEditPropertiesClass(TcxCheckBoxProperties::StaticClass());
      auto* P = static_cast<TcxCheckBoxProperties*>(R->Properties()->EditProperties());
      P->SetValueChecked(Variant("True"));
      P->SetValueUnchecked(Variant("False"));
      P->SetNullStyle(nssInactive);
      P->SetReadOnly(AReadOnly);
      return;
    }
    if (AKind == 2 && !AItems.empty() && !AReadOnly) {
      R->Properties()->SetEditPropertiesClass(TcxComboBoxProperties::StaticClass());
      auto* P = static_cast<TcxComboBoxProperties*>(R->Properties()->EditProperties());
      P->Items()->SetCommaText(AItems);
      P->SetDropDownListStyle(lsEditFixedList);
      return;
    }
    R->Properties()->SetEditPropertiesClass(TcxMaskEditProperties::StaticClass());
    auto* P = static_cast<TcxMaskEditProperties*>(R->Properties()->EditProperties());
    if (!AMask.empty()) {
      P->SetMaskKind(emkRegExpr);
      P->SetEditMask(AMask);
    }
    if ((AKind == 1 || AKind == 3) && AMax > AMin) {
      P->SetMinValue(AMin);
      P->SetMaxValue(AMax);
    }
    P->SetReadOnly(AReadOnly);
  }
  void SetRowValue(const std::string& ACaption, const Variant& AValue) {
    auto* R = dynamic_cast<TcxEditorRow*>(G->GetRowByCaption(ACaption));
    ASSERT_NE(R, nullptr) << ACaption;
    R->Properties()->SetValue(AValue);
  }
  std::string RowValue(const std::string& ACaption) {
    auto* R = dynamic_cast<TcxEditorRow*>(G->GetRowByCaption(ACaption));
    return R ? VarToStr(R->Properties()->Value()) : std::string("<none>");
  }
  // A library object placemark (feature type 14), as the application builds it.
  void BuildLibraryObject() {
    G->ClearRows();
    AddCategoryRow("General");
    AddEditorRow("Name", true, 2, "Name of object", "", 0, 0);
    AddEditorRow("KML Object Type", true, 2, "Folder, polygon or polyline", "", 0, 0);
    AddCategoryRow("Feature");
    AddEditorRow("Tag", true, 2, "The tag used to identify feature", "", 0, 0);
    AddEditorRow("AltitudeIsAgl", false, 0,
                 "If set then altitude is AGL (Above ground level) otherwise altitude is MSL (Mean Sea Level)", "",
                 0, 0);
    AddEditorRow("AltitudeVariance", false, 1, "Random variance (in meters) applied to Altitude", "[0-9]{0,5}", 0, 0);
    AddEditorRow("Pitch", false, 3, "Pitch", "[0-9]{0,3}", 0, 360);
    AddEditorRow("PitchVariance", false, 1, "Random variance applied to Pitch", "[0-9]{0,3}", 0, 180);
    AddEditorRow("Heading", false, 3, "Heading when HeadingType=FIXED", "[0-9]{0,3}", 0, 360);
    AddEditorRow("HeadingType", false, 2, "If ELEVATION then vertice elevation determines heading", "", 0, 0,
                 "TRACK,FIXED,RANDOM,ELEVATION");
    AddEditorRow("HeadingVariance", false, 1, "Random variance applied to heading", "[0-9]{0,3}", 0, 180);
    AddEditorRow("ImageComplexity", false, 2, "", "", 0, 0, "VERY_SPARSE,SPARSE,NORMAL,DENSE,VERY_DENSE");
    AddEditorRow("Scale", false, 3, "Scale applied to object", "[0-9]{0,1}.[0-9]{0,2}", 0, 0);
    SetRowValue("Name", Variant("Hangar"));
    SetRowValue("KML Object Type", Variant("Polygon"));
    SetRowValue("Tag", Variant("LIB_HANGAR"));
    SetRowValue("AltitudeIsAgl", Variant(true));
    SetRowValue("AltitudeVariance", Variant(Integer(0)));
    SetRowValue("Pitch", Variant(Integer(0)));
    SetRowValue("PitchVariance", Variant(Integer(0)));
    SetRowValue("Heading", Variant(Integer(0)));
    SetRowValue("HeadingType", Variant("FIXED"));
    SetRowValue("HeadingVariance", Variant(Integer(0)));
    SetRowValue("ImageComplexity", Variant("NORMAL"));
    SetRowValue("Scale", Variant(Integer(1)));
    G->SetFocus();
    Pump();
  }
  TcxCustomRow* Row(const std::string& ACaption) { return G->GetRowByCaption(ACaption); }
  // The screen point of a row's value.
  TPoint ScreenPoint(TcxCustomRow* ARow) { return At(G, RowPoint(ARow).x, RowPoint(ARow).y); }
  // The mouse moved, pressed or released, each in a turn of the message loop of its own.
  void MouseTo(const TPoint& P) {
    InjectMouseMove(P.x, P.y);
    Pump();
  }
  void MouseButton(bool ADown) {
    InjectMouseButton(0, ADown);
    Pump();
  }
  // Replaces the one-digit value of the open editor with AText.
  void Retype(const std::string& AText) {
    Key(VK_END);
    Key(VK_BACK);
    Type(AText);
  }
  void KeyWith(UINT AModifier, UINT AKey) {
    InjectKey(AModifier, true);
    InjectKeyPress(AKey);
    InjectKey(AModifier, false);
    Pump();
  }
};

TEST_F(VGridEndToEndTest, BuiltAsTheApplicationDoes) {
  BuildLibraryObject();
  EXPECT_EQ(G->Rows()->Count(), 14);
  EXPECT_EQ(G->Root()->Count(), 2);
  EXPECT_EQ(Row("Pitch")->ParentRow(), Row("Feature"));
  EXPECT_EQ(RowValue("Name"), "Hangar");
  EXPECT_EQ(RowValue("pitch"), "0");
  EXPECT_EQ(G->DataController()->GetRecordCount(), 1);
  EXPECT_EQ(G->ItemCount(), 12);
  // Rebuilding (as every focus change of the tree does) starts from nothing.
  BuildLibraryObject();
  EXPECT_EQ(G->Rows()->Count(), 14);
  EXPECT_EQ(G->ItemCount(), 12);
}

TEST_F(VGridEndToEndTest, AnEntryChosenFromTheListIsPosted) {
  BuildLibraryObject();
  EXPECT_EQ(RowValue("HeadingType"), "FIXED");
  ClickRow(G, Row("HeadingType"));
  ASSERT_NE(Editor(G), nullptr);
  KeyWith(VK_CONTROL, 'A');
  Type("RANDOM");
  // An open list takes the first Enter (closing with its row); the next one posts.
  if (auto* D = dynamic_cast<TcxCustomDropDownEdit*>(Editor(G)); D && D->HasOpenPopup()) {
    Key(VK_RETURN);
    EXPECT_FALSE(D->HasOpenPopup());
    EXPECT_EQ(RowValue("HeadingType"), "FIXED");
  }
  Key(VK_RETURN);
  EXPECT_EQ(RowValue("HeadingType"), "RANDOM");
  ASSERT_FALSE(Handler.Log.empty());
  EXPECT_EQ(Handler.Log.back().Caption, "HeadingType");
  EXPECT_EQ(Handler.Log.back().Value, "RANDOM");
}

TEST_F(VGridEndToEndTest, TypingAValueAndEnterPostsItOnceAndKeepsTheRow) {
  BuildLibraryObject();
  ClickRow(G, Row("Pitch"));
  ASSERT_NE(Editor(G), nullptr);
  EXPECT_EQ(G->GetFocusedRow(), Row("Pitch"));
  Retype("45");
  Key(VK_RETURN);
  ASSERT_EQ(Handler.Log.size(), 1u);
  EXPECT_EQ(Handler.Log[0].Caption, "Pitch");
  EXPECT_EQ(Handler.Log[0].FocusedCaption, "Pitch");
  EXPECT_EQ(Handler.Log[0].Value, "45");
  EXPECT_EQ(G->GetFocusedRow(), Row("Pitch"));
  EXPECT_EQ(RowValue("Pitch"), "45");
}

TEST_F(VGridEndToEndTest, AValueOutOfRangeIsRefusedAndNothingIsPosted) {
  BuildLibraryObject();
  ClickRow(G, Row("Pitch"));
  ASSERT_NE(Editor(G), nullptr);
  Retype("400");
  const size_t Questions = FResponder.Requests.size();
  Key(VK_RETURN);
  EXPECT_GT(FResponder.Requests.size(), Questions);
  EXPECT_NE(Editor(G), nullptr);
  EXPECT_TRUE(Handler.Log.empty());
  EXPECT_EQ(RowValue("Pitch"), "0");
  EXPECT_EQ(G->GetFocusedRow(), Row("Pitch"));
}

// A real mouse: the move, the press and the release each come in their own turn of the message
// loop. The press opens the box's editor; releasing inside it toggles at once.
TEST_F(VGridEndToEndTest, ClickingTheCheckBoxStoresFalse) {
  BuildLibraryObject();
  EXPECT_EQ(RowValue("AltitudeIsAgl"), "True");
  auto* R = Row("AltitudeIsAgl");
  const TPoint P = ScreenPoint(R);
  MouseTo(TPoint{P.x - 5, P.y});
  MouseTo(P);
  MouseButton(true);
  ASSERT_NE(Editor(G), nullptr);
  MouseButton(false);
  auto* Box = dynamic_cast<TcxCustomCheckBox*>(Editor(G));
  ASSERT_NE(Box, nullptr);
  EXPECT_FALSE(Box->Checked());
  EXPECT_TRUE(Handler.Log.empty());
  ClickRow(G, Row("Pitch"));
  EXPECT_EQ(RowValue("AltitudeIsAgl"), "False");
  ASSERT_EQ(Handler.Log.size(), 1u);
  EXPECT_EQ(Handler.Log[0].Caption, "AltitudeIsAgl");
  EXPECT_EQ(Handler.Log[0].Value, "False");
  // One click back on the unfocused row: True again, posted when the row is left.
  Handler.Log.clear();
  ClickRow(G, R);
  ClickRow(G, Row("Pitch"));
  EXPECT_EQ(RowValue("AltitudeIsAgl"), "True");
  // The Pitch editor that the first click left tells of its end too, unchanged.
  ASSERT_EQ(Handler.Log.size(), 2u);
  EXPECT_EQ(Handler.Log[0].Caption, "Pitch");
  EXPECT_EQ(Handler.Log[1].Caption, "AltitudeIsAgl");
  EXPECT_EQ(Handler.Log[1].Value, "True");
}

// A press on the box moved off the row before the release is no click: nothing toggles.
TEST_F(VGridEndToEndTest, APressOnTheCheckBoxReleasedOutsideTogglesNothing) {
  BuildLibraryObject();
  const TPoint P = ScreenPoint(Row("AltitudeIsAgl")), Off = ScreenPoint(Row("Pitch"));
  MouseTo(P);
  MouseButton(true);
  MouseTo(Off);
  MouseButton(false);
  if (auto* Box = dynamic_cast<TcxCustomCheckBox*>(Editor(G))) {
    EXPECT_TRUE(Box->Checked());
  }
  G->SetFocusedRow(Row("Pitch"));
  Pump();
  EXPECT_EQ(RowValue("AltitudeIsAgl"), "True");
  for (const TEditedRecord& E : Handler.Log) EXPECT_EQ(E.Value, "True") << E.Caption;
}

TEST_F(VGridEndToEndTest, TypingIntoAReadOnlyRowChangesNothing) {
  BuildLibraryObject();
  ClickRow(G, Row("Name"));
  Type("xyz");
  Key(VK_RETURN);
  EXPECT_EQ(RowValue("Name"), "Hangar");
  // Leaving the editor with Enter is an edit that ends (the handler hears of it), but it brings
  // the value unchanged.
  for (const TEditedRecord& R : Handler.Log) EXPECT_EQ(R.Value, "Hangar");
}

TEST_F(VGridEndToEndTest, ClickingAnotherRowPostsWhileTheEditedRowIsStillFocused) {
  BuildLibraryObject();
  ClickRow(G, Row("Heading"));
  ASSERT_NE(Editor(G), nullptr);
  Retype("90");
  ClickRow(G, Row("PitchVariance"));
  ASSERT_EQ(Handler.Log.size(), 1u);
  EXPECT_EQ(Handler.Log[0].Caption, "Heading");
  EXPECT_EQ(Handler.Log[0].FocusedCaption, "Heading");
  EXPECT_EQ(Handler.Log[0].Value, "90");
  EXPECT_EQ(G->GetFocusedRow(), Row("PitchVariance"));
}

TEST_F(VGridEndToEndTest, RowAndCaptionHints) {
  BuildLibraryObject();
  TcxCustomRowHeaderInfo* H = Row("HeadingVariance")->ViewInfo()->HeaderInfo();
  ASSERT_GT(H->CaptionsInfo.Count(), 0);
  TRect HintRect{};
  String Text;
  EXPECT_TRUE(H->CaptionsInfo.Items(0)->GetHint(&GetSharedScreenCanvas(), TPoint{}, HintRect, Text));
  EXPECT_EQ(Text, "Random variance applied to heading");
  // Without a hint, a caption wider than its (narrowed) header is its own hint.
  auto* Cat = dynamic_cast<TcxCategoryRow*>(Row("General"));
  ASSERT_NE(Cat, nullptr);
  G->OptionsView()->SetRowHeaderWidth(40);
  auto* K = dynamic_cast<TcxEditorRow*>(Row("KML Object Type"));
  K->Properties()->SetHint("");
  Pump();
  TcxRowCaptionInfo* C = K->ViewInfo()->HeaderInfo()->CaptionsInfo.Items(0);
  EXPECT_TRUE(C->GetHint(&GetSharedScreenCanvas(), TPoint{}, HintRect, Text));
  EXPECT_EQ(Text, "KML Object Type");
  G->OptionsView()->SetRowHeaderWidth(250);
  Pump();
  C = K->ViewInfo()->HeaderInfo()->CaptionsInfo.Items(0);
  EXPECT_FALSE(C->GetHint(&GetSharedScreenCanvas(), TPoint{}, HintRect, Text));
}

TEST_F(VGridEndToEndTest, ClearRowsWithAnEditorOpen) {
  BuildLibraryObject();
  ClickRow(G, Row("Heading"));
  Type("7");
  G->ClearRows();
  Pump();
  EXPECT_EQ(G->GetFocusedRow(), nullptr);
  EXPECT_EQ(Editor(G), nullptr);
  EXPECT_EQ(G->DataController()->GetRecordCount(), 1);
  EXPECT_EQ(G->ItemCount(), 0);
}

// The real message box, placed over a given screen point instead of the screen's centre, with
// steps run while it waits for an answer.
class TBoxOverPointResponder : public IModalResponder {
public:
  TPoint Over;
  std::function<void(TForm*)> WhileShown;
  std::vector<std::string> Texts;
  int MessageBox(const TMessageBoxRequest& Request) override {
    Texts.push_back(Request.Text);
    std::unique_ptr<TForm> Box(CreateMessageBoxForm(Request));
    // The caret falls on the plain face left of the icon.
    Box->SetPosition(poDesigned);
    Box->HandleNeeded();
    const TPoint Client = Box->ClientToScreen(TPoint{0, 0});
    Box->SetLeft(Over.x - 6 - (Client.x - Box->Left()));
    Box->SetTop(Over.y - 20 - (Client.y - Box->Top()));
    TForm* Shown = Box.get();
    cxtest::TIdleScript Script({[] {}, [&] { WhileShown(Shown); }, [] { InjectKeyPress(VK_RETURN); }});
    return Box->ShowModal();
  }
};

// While the refusal of a value is shown, the editor's caret blinks nowhere: the box over it
// keeps its own face through several blinks.
TEST_F(VGridEndToEndTest, TheCaretOfARefusedValueNeverShowsOverTheMessageBox) {
  BuildLibraryObject();
  ClickRow(G, Row("Pitch"));
  ASSERT_NE(Editor(G), nullptr);
  Retype("400");
  POINT Caret{};
  ASSERT_TRUE(GetCaretPos(&Caret));
  TWinControl* Inner = dynamic_cast<TWinControl*>(Editor(G)->InnerControl());
  ASSERT_NE(Inner, nullptr);
  const TPoint CaretOnScreen = Inner->ClientToScreen(TPoint{Caret.x, Caret.y});
  TBoxOverPointResponder Box;
  Box.Over = CaretOnScreen;
  std::vector<std::string> Faults;
  Box.WhileShown = [&](TForm* AShown) {
    const uint32_t Face = ColorToRGB(AShown->Color());
    for (int Phase = 0; Phase < 4; ++Phase) {
      for (int Y = 0; Y < 8; ++Y) {
        const uint32_t P = ScreenPixel(CaretOnScreen.x, CaretOnScreen.y + Y);
        const uint32_t Want = ((Face & 0xFF) << 16) | (Face & 0xFF00) | ((Face >> 16) & 0xFF);
        if (P != Want) Faults.push_back("phase " + std::to_string(Phase) + " y " + std::to_string(Y));
      }
      FClock.Advance(GetCaretBlinkTime() + 1);
      ProcessMessages();
      UpdateScreen();
    }
  };
  {
    TModalResponderScope Scope(Box);
    Key(VK_RETURN);
  }
  ASSERT_EQ(Box.Texts.size(), 1u);
  EXPECT_EQ(Box.Texts[0], "Value out of bounds.");
  EXPECT_TRUE(Faults.empty()) << Faults.size() << " caret pixels, first at " << (Faults.empty() ? "" : Faults[0]);
  // Answered, the editor has the focus and its caret back.
  Pump();
  ASSERT_NE(Editor(G), nullptr);
  EXPECT_TRUE(Editor(G)->Focused());
  EXPECT_TRUE(GetCaretPos(&Caret));
}

// Leaving a refused value by a click on another row: the error is told, the editor stays open on
// its row with the text as typed, and the click moves nothing. The box is a real one: it takes
// the focus from the editor while it waits.
TEST_F(VGridEndToEndTest, AClickAwayFromARefusedValueLeavesTheEditorOpenOnItsRow) {
  BuildLibraryObject();
  ClickRow(G, Row("Pitch"));
  ASSERT_NE(Editor(G), nullptr);
  Retype("400");
  // The real box, answered by Enter.
  TBoxOverPointResponder Box;
  Box.Over = At(G, 10, 10);
  Box.WhileShown = [](TForm*) {};
  {
    TModalResponderScope Scope(Box);
    ClickRow(G, Row("HeadingType"));
    Pump();
  }
  ASSERT_FALSE(Box.Texts.empty());
  EXPECT_EQ(Box.Texts[0], "Value out of bounds.");
  EXPECT_EQ(Box.Texts.size(), 1u);
  EXPECT_EQ(G->GetFocusedRow(), Row("Pitch"));
  ASSERT_NE(Editor(G), nullptr);
  EXPECT_EQ(G->Controller()->EditingController()->EditingItem(),
            dynamic_cast<TcxEditorRow*>(Row("Pitch"))->Properties()->EditContainer());
  EXPECT_EQ(Editor(G)->GetEditingText(), "400");
  EXPECT_TRUE(Handler.Log.empty());
  EXPECT_EQ(RowValue("Pitch"), "0");
}

}  // namespace
