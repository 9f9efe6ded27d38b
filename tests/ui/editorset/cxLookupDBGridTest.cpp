// The lookup grid over a data set: columns from field names, default captions and widths from
// the fields, ColumnByFieldName, rows from the data set, and the grid-mode bar following RecNo.

#include <string>
#include <vector>

#include "ButtonTestUtil.h"
#include "platform/db/MemDS.h"
#include "platform/gdi/Text.h"
#include "ui/editorset/cxDBLookupComboBox.h"
#include "ui/editorset/cxLookupDBGrid.h"
#include "ui/foundation/cxScrollBar.h"
#include "ui/foundation/cxGraphics.h"

namespace {

class LookupDBGridTest : public estest::EditorSetTest {
protected:
  void SetUp() override {
    EditorSetTest::SetUp();
    Tags = std::make_unique<TMemoryDataSet>(nullptr);
    Tags->FieldDefs()->Add("Name", ftString, 20);
    Tags->FieldDefs()->Add("Code", ftInteger);
    std::vector<std::vector<Variant>> Rows;
    for (int I = 1; I <= 50; ++I) Rows.push_back({Variant(String("Tag") + std::to_string(I)), Variant(I)});
    Tags->AddRecords(std::move(Rows));
    Tags->Open();
    Source = std::make_unique<TDataSource>(nullptr);
    Source->SetDataSet(Tags.get());
    Form = MakeForm(0, 0, 400, 300);
    Form->Show();
    Grid = new TcxLookupDBGrid(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(10, 10, 250, 200);
    Grid->SetDataSource(Source.get());
    Grid->SetKeyFieldNames("Code");
  }
  void TearDown() override {
    delete Grid;
    Source.reset();
    Tags.reset();
    EditorSetTest::TearDown();
  }
  std::unique_ptr<TMemoryDataSet> Tags;
  std::unique_ptr<TDataSource> Source;
  TForm* Form = nullptr;
  TcxLookupDBGrid* Grid = nullptr;
};

TEST_F(LookupDBGridTest, ColumnsFromFieldNamesAndTheirDefaults) {
  Grid->SetListFieldNames("Name;Code");
  ASSERT_EQ(Grid->Columns()->Count(), 2);
  EXPECT_EQ(Grid->Columns()->Items(0)->FieldName(), "Name");
  EXPECT_EQ(Grid->Columns()->Items(1)->FieldName(), "Code");
  EXPECT_EQ(Grid->Columns()->Items(0)->GetField(), Tags->FieldByName("Name"));
  EXPECT_EQ(Grid->Columns()->Items(0)->Caption(), "Name");
  EXPECT_EQ(Grid->Columns()->ColumnByFieldName("cODE"), Grid->Columns()->Items(1));
  EXPECT_EQ(Grid->Columns()->ColumnByFieldName("Other"), nullptr);
  EXPECT_EQ(Grid->RowCount(), 50);
  EXPECT_EQ(Grid->DataController()->GetDisplayText(2, 0), "Tag3");
  // Width: "0" times DisplayWidth plus 4, at least the header's width for the caption.
  Tags->FieldByName("Code")->SetDisplayWidth(10);
  Tags->FieldByName("Code")->SetDisplayLabel("A long code caption here");
  TcxLookupDBGridColumn* Code = Grid->Columns()->Items(1);
  const int Zero = GetFontTextWidth(*Grid->Font(), "0");
  EXPECT_GE(Code->Width(), Zero * 10 + 4);
  Grid->Options()->SetShowHeader(false);
  EXPECT_EQ(Code->Width(), std::max(Zero * 10 + 4, Code->MinWidth()));
  Grid->Options()->SetShowHeader(true);
  EXPECT_GT(Code->Width(), GetFontTextWidth(*Grid->Font(), "A long code caption here"));
  // In a font whose "0" is 7 pixels wide, DisplayWidth 10 under a short caption gives 74.
  Tags->FieldByName("Code")->SetDisplayLabel("No");
  int Size = 6;
  while (Size < 20 && (Grid->Font()->SetSize(Size), GetFontTextWidth(*Grid->Font(), "0")) != 7) ++Size;
  ASSERT_EQ(GetFontTextWidth(*Grid->Font(), "0"), 7);
  EXPECT_EQ(Code->Width(), 74);
  // A name no field has: the caption is the name, the width 64 (at least MinWidth).
  Grid->SetListFieldNames("Missing");
  ASSERT_EQ(Grid->Columns()->Count(), 1);
  EXPECT_EQ(Grid->Columns()->Items(0)->Caption(), "Missing");
  EXPECT_EQ(Grid->Columns()->Items(0)->Width(), 64);
  Grid->Columns()->Items(0)->SetMinWidth(80);
  EXPECT_EQ(Grid->Columns()->Items(0)->Width(), 80);
  Grid->SetListFieldNames("");
  EXPECT_EQ(Grid->Columns()->Count(), 0);
  // Copying a column copies its field name first.
  Grid->SetListFieldNames("Name;Code");
  Grid->Columns()->Items(1)->Assign(Grid->Columns()->Items(0));
  EXPECT_EQ(Grid->Columns()->Items(1)->FieldName(), "Name");
}

// Grid mode over a sequenced data set: the bar is the data set's records; tracking the thumb
// waits, its release moves the data set.
TEST_F(LookupDBGridTest, GridModeBarFollowsRecNo) {
  Grid->SetListFieldNames("Name");
  Grid->DBDataController()->ModeSettings()->SetGridMode(true);
  Pump();
  Tags->First();
  int Position = 20;
  Grid->HandleScroll(sbVertical, scTrack, Position);
  EXPECT_EQ(Tags->RecNo(), 1);
  Position = 20;
  Grid->HandleScroll(sbVertical, scPosition, Position);
  EXPECT_EQ(Tags->RecNo(), 21);
  EXPECT_EQ(Position, 20);
  Grid->HandleScroll(sbVertical, scLineDown, Position);
  EXPECT_EQ(Tags->RecNo(), 22);
  EXPECT_EQ(Position, 21);
}

// Grid mode over more records than the window holds: page steps of the bar and Page Down go on
// past the last loaded row to the data set's last record (and back up to its first).
TEST_F(LookupDBGridTest, GridModePagesPastTheLoadedWindow) {
  std::vector<std::vector<Variant>> Rows;
  for (int I = 51; I <= 260; ++I) Rows.push_back({Variant(String("Tag") + std::to_string(I)), Variant(I)});
  Tags->Close();
  Tags->AddRecords(std::move(Rows));
  Tags->Open();
  Grid->SetListFieldNames("Name");
  Grid->DBDataController()->ModeSettings()->SetGridMode(true);
  Grid->DBDataController()->ModeSettings()->SetGridModeBufferCount(40);
  Pump();
  for (const bool ByKey : {false, true}) {
    SCOPED_TRACE(ByKey ? "Page Down" : "bar page step");
    Tags->First();
    Grid->DataController()->FocusRow(0);
    int Position = 0, Steps = 0;
    while (Tags->RecNo() < Tags->RecordCount() && Steps < 200) {
      if (ByKey)
        SendMessage(Grid->Handle(), WM_KEYDOWN, VK_NEXT, 0);
      else
        Grid->HandleScroll(sbVertical, scPageDown, Position);
      Pump();
      ++Steps;
    }
    EXPECT_EQ(Tags->RecNo(), 260);
    EXPECT_LT(Steps, 60);
    Steps = 0;
    while (Tags->RecNo() > 1 && Steps < 200) {
      if (ByKey)
        SendMessage(Grid->Handle(), WM_KEYDOWN, VK_PRIOR, 0);
      else
        Grid->HandleScroll(sbVertical, scPageUp, Position);
      Pump();
      ++Steps;
    }
    EXPECT_EQ(Tags->RecNo(), 1);
    EXPECT_LT(Steps, 60);
  }
}

// On the screen: dragging the bar's thumb moves neither the data set nor the rows (the bar keeps
// the record number); the release sets the record number to the thumb's position.
TEST_F(LookupDBGridTest, GridModeThumbDragWaitsForTheRelease) {
  Grid->SetListFieldNames("Name");
  Grid->DBDataController()->ModeSettings()->SetGridMode(true);
  Grid->DBDataController()->ModeSettings()->SetGridModeBufferCount(20);
  Tags->First();
  Pump();
  ASSERT_TRUE(Grid->IsVScrollBarVisible());
  TcxScrollBar* Bar = Grid->VScrollBar();
  const TRect Thumb = Bar->PartRect(spkThumb);
  ASSERT_FALSE(RectIsEmpty(Thumb));
  const TPoint Start = Bar->ClientToScreen(TPoint{(Thumb.left + Thumb.right) / 2, (Thumb.top + Thumb.bottom) / 2});
  const int Top = Grid->TopRowIndex();
  const String FirstShown = Grid->DataController()->GetDisplayText(Grid->FocusedRowIndex(), 0);
  InjectMouseMove(Start.x, Start.y);
  InjectMouseButton(0, true);
  Pump();
  ASSERT_EQ(Bar->PressedPart(), spkThumb);
  InjectMouseMove(Start.x, Start.y + 60);
  Pump();
  // The thumb follows the mouse; the bar's position stays the record number minus 1.
  EXPECT_EQ(Bar->PartRect(spkThumb).top, Thumb.top + 60);
  const int Dragged = Bar->PositionFromThumb();
  EXPECT_GT(Dragged, 5);
  EXPECT_EQ(Bar->Position(), 0);
  EXPECT_EQ(Tags->RecNo(), 1);  // tracking is inert
  EXPECT_EQ(Grid->TopRowIndex(), Top);
  EXPECT_EQ(Grid->DataController()->GetDisplayText(Grid->FocusedRowIndex(), 0), FirstShown);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(Tags->RecNo(), Dragged + 1);  // the release moves the data set to the thumb's record
  EXPECT_EQ(Grid->DataController()->GetDisplayText(Grid->FocusedRowIndex(), 0),
            String("Tag") + std::to_string(Dragged + 1));
  EXPECT_EQ(Bar->Position(), Dragged);
}

// Copying lookup combo box settings: the list source and columns come before the inherited
// settings, so the display column of the source survives (it would be clamped to the columns
// there are).
TEST_F(LookupDBGridTest, ComboSettingsCopyTheListBeforeTheDisplayColumn) {
  TcxLookupComboBoxProperties From(nullptr), To(nullptr);
  From.SetListSource(Source.get());
  From.SetKeyFieldNames("Code");
  From.SetListFieldNames("Code;Name");
  From.SetListFieldIndex(1);
  From.SetGridMode(true);
  From.SetIncrementalFiltering(false);
  From.ListOptions()->SetGridLines(glNone);
  To.Assign(&From);
  EXPECT_EQ(To.ListSource(), Source.get());
  EXPECT_EQ(To.KeyFieldNames(), "Code");
  EXPECT_EQ(To.ListFieldNames(), "Code;Name");
  EXPECT_EQ(To.ListFieldIndex(), 1);
  EXPECT_TRUE(To.GridMode());
  EXPECT_FALSE(To.IncrementalFiltering());
  EXPECT_EQ(To.ListOptions()->GridLines(), glNone);
  String Text;
  To.GetKeyDisplayText(Variant(7), Text);
  EXPECT_EQ(Text, "Tag7");
}

// A closed grid-mode lookup combo box over a list data set that another control moves: the
// combo box looks its key's text up without leaving the data set on the key's record.
TEST_F(LookupDBGridTest, AGridModeComboLeavesASharedListWhereItIs) {
  auto* E = new TcxLookupComboBox(Form);
  E->SetParent(Form);
  E->SetBounds(10, 220, 150, 21);
  E->Properties()->SetListSource(Source.get());
  E->Properties()->SetKeyFieldNames("Code");
  E->Properties()->SetListFieldNames("Name");
  E->Properties()->SetGridMode(true);
  E->SetEditValue(Variant(3));
  Pump();
  EXPECT_EQ(E->GetEditingText(), "Tag3");
  Tags->First();
  Tags->MoveBy(30);
  Pump();
  EXPECT_EQ(Tags->RecNo(), 31);
  E->Properties()->Changed();  // the key's text read anew
  Pump();
  EXPECT_EQ(Tags->RecNo(), 31);
  EXPECT_EQ(E->GetEditingText(), "Tag3");
  delete E;
}

}  // namespace
