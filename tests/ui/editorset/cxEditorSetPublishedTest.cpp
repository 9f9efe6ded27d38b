// What the editor set's classes publish, so form text can name it: the check box, combo box,
// popup editor, push button, blob editor and image editor with their settings objects.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ButtonTestUtil.h"
#include "platform/classes/TypInfo.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxBlobEdit.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/editorset/cxDropDownEditPopupEdit.h"
#include "ui/editorset/cxImage.h"

namespace {

std::vector<std::string> Words(const char* AList) {
  std::istringstream In(AList);
  std::vector<std::string> Result;
  for (std::string W; In >> W;) Result.push_back(W);
  return Result;
}

// Events every editor control publishes.
const char* const kEditorEvents =
    "OnClick OnContextPopup OnDragDrop OnDragOver OnEditing OnEndDock OnEndDrag OnEnter OnExit OnKeyDown "
    "OnKeyPress OnKeyUp OnMouseDown OnMouseEnter OnMouseLeave OnMouseMove OnMouseUp OnStartDock OnStartDrag";

const char* const kComboControl =
    "Properties Anchors AutoSize BeepOnEnter Constraints DragCursor DragKind DragMode Enabled ImeMode ImeName "
    "ParentColor ParentFont ParentShowHint PopupMenu ShowHint Style StyleDisabled StyleFocused StyleHot TabOrder "
    "TabStop Text Visible OnDblClick";

TEST(EditorSetPublishedTest, EachClassPublishesItsList) {
  const std::string ComboControl = std::string(kComboControl) + " ItemIndex " + kEditorEvents;
  const std::string PopupControl = std::string(kComboControl) + " " + kEditorEvents;
  const std::string CheckControl =
      std::string("Action Anchors AutoSize Caption Checked Constraints DragCursor DragKind DragMode Enabled "
                  "ParentBackground ParentColor ParentFont ParentShowHint PopupMenu Properties ShowHint State Style "
                  "StyleDisabled StyleFocused StyleHot TabOrder TabStop Transparent Visible ") +
      kEditorEvents;
  const struct {
    TClass Class;
    std::string Names;
  } Cases[] = {
      {TcxCheckBoxProperties::StaticClass(),
       "Alignment AllowGrayed AssignedValues Caption ClearKey DisplayChecked DisplayUnchecked DisplayGrayed "
       "FullFocusRect Glyph GlyphCount ImmediatePost MultiLine NullStyle ReadOnly UseAlignmentWhenInplace "
       "ValueChecked ValueGrayed ValueUnchecked OnChange OnEditValueChanged"},
      {TcxCheckBox::StaticClass(), CheckControl},
      {TcxComboBoxProperties::StaticClass(),
       "DropDownListStyle DropDownRows ItemHeight Revertable DropDownAutoWidth DropDownSizeable DropDownWidth Items "
       "Sorted OnDrawItem OnMeasureItem Alignment AssignedValues AutoSelect BeepOnError ButtonGlyph CaseInsensitive "
       "CharCase ClearKey HideSelection IgnoreMaskBlank ImeMode ImeName ImmediateDropDown ImmediatePost "
       "ImmediateUpdateText IncrementalSearch MaskKind EditMask MaxLength OEMConvert PopupAlignment "
       "PostPopupValueOnTab ReadOnly UseLeftAlignmentOnEditing ValidateOnEnter OnChange OnCloseUp "
       "OnEditValueChanged OnInitPopup OnNewLookupDisplayText OnPopup OnValidate"},
      {TcxComboBox::StaticClass(), ComboControl},
      {TcxPopupEditProperties::StaticClass(),
       "Alignment AssignedValues AutoSelect BeepOnError ButtonGlyph CaseInsensitive CharCase ClearKey EchoMode "
       "HideSelection IgnoreMaskBlank ImeMode ImeName ImmediateDropDown ImmediatePopup IncrementalSearch LookupItems "
       "LookupItemsSorted MaxLength MaskKind EditMask OEMConvert PasswordChar PopupAlignment PopupAutoSize "
       "PopupClientEdge PopupControl PopupHeight PopupMinHeight PopupMinWidth PopupSizeable PopupSysPanelStyle "
       "PopupWidth ReadOnly UseLeftAlignmentOnEditing ValidateOnEnter OnChange OnCloseQuery OnCloseUp "
       "OnEditValueChanged OnInitPopup OnPopup OnValidate"},
      {TcxPopupEdit::StaticClass(), PopupControl},
      {TcxBlobEditProperties::StaticClass(),
       "AlwaysSaveData AssignedValues BlobEditKind BlobPaintStyle ClearKey ImeMode ImeName ImmediatePopup "
       "ImmediatePost MemoAutoReplace MemoCharCase MemoMaxLength MemoOEMConvert MemoScrollBars MemoWantReturns "
       "MemoWantTabs MemoWordWrap PictureAutoSize PictureFilter PictureGraphicClassName PictureTransparency "
       "PopupHeight PopupWidth ReadOnly ShowExPopupItems ShowPicturePopup OnAssignPicture OnButtonClick OnChange "
       "OnCloseQuery OnCloseUp OnEditValueChanged OnGetGraphicClass OnInitPopup OnPopup OnValidate"},
      {TcxBlobEdit::StaticClass(),
       "AutoSize BeepOnEnter BiDiMode ImeMode ImeName ParentBiDiMode ParentColor ParentFont PopupMenu Properties "
       "ShowHint Style StyleDisabled StyleFocused StyleHot TabOrder TabStop Text Anchors Constraints DragCursor "
       "DragKind DragMode Enabled ParentShowHint Visible OnClick OnContextPopup OnDblClick OnDragDrop OnDragOver "
       "OnEditing OnEndDock OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp "
       "OnStartDock OnStartDrag"},
      {TcxImageProperties::StaticClass(),
       "AssignedValues Caption Center ClearKey CustomFilter GraphicClassName GraphicTransparency ImmediatePost "
       "PopupMenuLayout ReadOnly ShowFocusRect Stretch OnAssignPicture OnChange OnCustomClick OnEditValueChanged "
       "OnGetGraphicClass"},
      {TcxImage::StaticClass(),
       "AutoSize Picture Properties Style StyleDisabled StyleFocused StyleHot ParentColor PopupMenu TabOrder TabStop "
       "Align Anchors Constraints DragCursor DragKind DragMode Enabled ParentShowHint Visible OnClick OnContextPopup "
       "OnDblClick OnDragDrop OnDragOver OnEditing OnEndDock OnEndDrag OnEnter OnExit OnGetGraphicClass OnKeyDown "
       "OnKeyPress OnKeyUp OnMouseDown OnMouseMove OnMouseUp OnStartDock OnStartDrag"},
      {TcxButton::StaticClass(),
       "Kind Colors DropDownMenu Glyph NumGlyphs Layout Margin Spacing LookAndFeel PopupAlignment PopupMenu "
       "UseSystemPaint OnDropDownMenuPopup OnGetDrawParams Action Anchors BiDiMode Cancel Caption Constraints "
       "Default Enabled ModalResult ParentShowHint ParentBiDiMode ShowHint TabOrder TabStop Visible OnEnter OnExit "
       "Align DragCursor DragKind DragMode Font ParentFont WordWrap OnClick OnContextPopup OnDragDrop OnDragOver "
       "OnEndDock OnEndDrag OnKeyDown OnKeyPress OnKeyUp OnMouseActivate OnMouseDown OnMouseEnter "
       "OnMouseLeave OnMouseMove OnMouseUp OnStartDock OnStartDrag Left Top Width Height Hint HelpContext"},
  };
  for (const auto& C : Cases) {
    std::string Missing;
    for (const std::string& Name : Words(C.Names.c_str()))
      if (!IsPublishedProp(C.Class, Name)) Missing += " " + Name;
    EXPECT_EQ(Missing, "") << C.Class->ClassName();
  }
}

class TOptionsForm : public TForm {
  BX_CLASS(TOptionsForm, TForm)
public:
  explicit TOptionsForm(TComponent* AOwner) : TForm(AOwner, 0) {}
};

const char* const kOptionsForm =
    "object OptionsForm: TOptionsForm\n"
    "  ClientWidth = 400\n"
    "  ClientHeight = 200\n"
    "  object Lent: TPanel\n"
    "    Visible = False\n"
    "  end\n"
    "  object cbRun: TcxCheckBox\n"
    "    Caption = 'Run SDK tools'\n"
    "    Constraints.MinWidth = 150\n"
    "    ParentBackground = False\n"
    "    DragKind = dkDock\n"
    "  end\n"
    "  object cbFeature: TcxComboBox\n"
    "    Top = 30\n"
    "    Constraints.MaxWidth = 90\n"
    "    BeepOnEnter = False\n"
    "    Properties.CaseInsensitive = False\n"
    "    Properties.MaxLength = 12\n"
    "    Properties.ImmediateDropDown = False\n"
    "  end\n"
    "  object peOptions: TcxPopupEdit\n"
    "    Top = 60\n"
    "    Properties.PopupControl = Lent\n"
    "    Properties.EchoMode = eemPassword\n"
    "  end\n"
    "end\n";

using EditorSetPublishedFormTest = estest::EditorSetTest;

// Form text naming what the controls and their settings publish reads into them.
TEST_F(EditorSetPublishedFormTest, AFormTextSetsThePublishedValues) {
  RegisterClass(TPanel::StaticClass());
  RegisterClass(TcxCheckBox::StaticClass());
  RegisterClass(TcxComboBox::StaticClass());
  RegisterClass(TcxPopupEdit::StaticClass());
  RegisterFormResource("TOptionsForm", kOptionsForm);
  std::unique_ptr<TOptionsForm> F(CreateFormOf<TOptionsForm>(nullptr));
  auto* Run = static_cast<TcxCheckBox*>(F->FindComponent("cbRun"));
  auto* Feature = static_cast<TcxComboBox*>(F->FindComponent("cbFeature"));
  auto* Options = static_cast<TcxPopupEdit*>(F->FindComponent("peOptions"));
  ASSERT_TRUE(Run && Feature && Options);
  EXPECT_EQ(Run->Constraints()->MinWidth(), 150);
  EXPECT_GE(Run->Width(), 150);
  EXPECT_FALSE(Run->ParentBackground());
  EXPECT_EQ(Run->DragKind(), dkDock);
  EXPECT_EQ(Feature->Constraints()->MaxWidth(), 90);
  EXPECT_LE(Feature->Width(), 90);
  EXPECT_FALSE(Feature->BeepOnEnter());
  EXPECT_FALSE(Feature->Properties()->CaseInsensitive());
  EXPECT_EQ(Feature->Properties()->MaxLength(), 12);
  EXPECT_FALSE(Feature->Properties()->ImmediateDropDown());
  EXPECT_EQ(Options->Properties()->PopupControl(), F->FindComponent("Lent"));
  EXPECT_EQ(Options->Properties()->EchoMode(), eemPassword);
}

}  // namespace
