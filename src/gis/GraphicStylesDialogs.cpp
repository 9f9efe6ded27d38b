// The style windows and their frames.

#include "gis/GraphicStylesDialogs.h"

#include <algorithm>

#include "gis/DrawMarkUnit.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Keys.h"

namespace {

const char* const kFrameGraphicStylesResource =
    "object FrameGraphicStyles: TFrameGraphicStyles\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 206\n"
    "  Height = 252\n"
    "  TabOrder = 0\n"
    "  object Label2: TLabel\n"
    "    Left = 122\n"
    "    Top = 11\n"
    "    Width = 31\n"
    "    Height = 13\n"
    "    Caption = 'Width:'\n"
    "  end\n"
    "  object ComboBoxLines: TComboBox\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 108\n"
    "    Height = 20\n"
    "    Style = csOwnerDrawFixed\n"
    "    ItemHeight = 14\n"
    "    TabOrder = 0\n"
    "    OnChange = ComboBoxLinesChange\n"
    "    OnDrawItem = ComboBoxLinesDrawItem\n"
    "    Items.Strings = (\n"
    "      '1'\n"
    "      '2'\n"
    "      '3'\n"
    "      '4'\n"
    "      '5'\n"
    "      '6')\n"
    "  end\n"
    "  object SpinEditLineWidth: TSpinEdit\n"
    "    Left = 158\n"
    "    Top = 8\n"
    "    Width = 42\n"
    "    Height = 21\n"
    "    MaxValue = 20\n"
    "    MinValue = 1\n"
    "    TabOrder = 1\n"
    "    Value = 1\n"
    "    OnChange = SpinEditLineWidthChange\n"
    "  end\n"
    "  object GroupBox6: TGroupBox\n"
    "    Left = 8\n"
    "    Top = 36\n"
    "    Width = 192\n"
    "    Height = 210\n"
    "    Caption = 'Fill Style:'\n"
    "    TabOrder = 2\n"
    "    object ListBoxFill: TListBox\n"
    "      Left = 8\n"
    "      Top = 18\n"
    "      Width = 176\n"
    "      Height = 184\n"
    "      Style = lbOwnerDrawFixed\n"
    "      ItemHeight = 35\n"
    "      TabOrder = 0\n"
    "      OnClick = ListBoxFillClick\n"
    "      OnDrawItem = ListBoxFillDrawItem\n"
    "      Items.Strings = (\n"
    "        '1'\n        '2'\n        '3'\n        '4'\n        '5'\n        '6'\n        '7'\n        '8'\n"
    "        '9'\n        '10'\n        '11'\n        '12'\n        '13'\n        '14'\n        '15'\n        '16'\n"
    "        '17'\n        '18'\n        '19'\n        '20'\n        '21'\n        '22'\n        '23'\n        '24')\n"
    "    end\n"
    "  end\n"
    "end\n";

// The mark buttons stand in the panel in the order 0, 6, 12, 13, 7, 1, ... of their names: a
// grid of three columns filled in a snake, so that the k-th button of the panel is mark kind k.
String PointFrameResource() {
  String s =
      "object FramePointStyles: TFramePointStyles\n"
      "  Left = 0\n"
      "  Top = 0\n"
      "  Width = 200\n"
      "  Height = 206\n"
      "  TabOrder = 0\n"
      "  object PanelButtons: TPanel\n"
      "    Left = 8\n"
      "    Top = 8\n"
      "    Width = 85\n"
      "    Height = 192\n"
      "    BevelOuter = bvLowered\n"
      "    TabOrder = 0\n";
  for (int k = 0; k < TFramePointStyles::MarkButtonCount; ++k) {
    const int row = k / 3;
    const int column = row % 2 == 0 ? k % 3 : 2 - k % 3;
    const int name = column * 6 + row;
    s += "    object SpeedButton" + IntToStr(name) + ": TSpeedButton\n";
    s += "      Left = " + IntToStr(2 + column * 27) + "\n";
    s += "      Top = " + IntToStr(2 + row * 27) + "\n";
    s += "      Width = 27\n      Height = 27\n      GroupIndex = 1\n      OnClick = SpeedButton0Click\n    end\n";
  }
  s +=
      "    object SpeedButtonRichTextSymbol: TSpeedButton\n"
      "      Left = 2\n"
      "      Top = 165\n"
      "      Width = 81\n"
      "      Height = 25\n"
      "      Caption = 'Symbol'\n"
      "      NumGlyphs = 2\n"
      "      OnClick = SpeedButtonRichTextSymbolClick\n"
      "    end\n"
      "  end\n"
      "  object Label1: TLabel\n"
      "    Left = 102\n"
      "    Top = 40\n"
      "    Width = 23\n"
      "    Height = 13\n"
      "    Caption = 'Size:'\n"
      "  end\n"
      "  object FillShapeCheckBox: TCheckBox\n"
      "    Left = 102\n"
      "    Top = 10\n"
      "    Width = 92\n"
      "    Height = 17\n"
      "    Caption = 'Fill Shapes'\n"
      "    TabOrder = 1\n"
      "    OnClick = FillShapeCheckBoxClick\n"
      "  end\n"
      "  object PointSizeSpinEdit: TSpinEdit\n"
      "    Left = 136\n"
      "    Top = 36\n"
      "    Width = 42\n"
      "    Height = 21\n"
      "    EditorEnabled = False\n"
      "    MaxLength = 1\n"
      "    MaxValue = 7\n"
      "    MinValue = 1\n"
      "    TabOrder = 2\n"
      "    Value = 1\n"
      "    OnChange = PointSizeSpinEditChange\n"
      "  end\n"
      "end\n";
  return s;
}

const char* const kGraphicStylesOnlyFormResource =
    "object GraphicStylesOnlyForm: TGraphicStylesOnlyForm\n"
    "  Left = 200\n"
    "  Top = 120\n"
    "  BorderStyle = bsToolWindow\n"
    "  Caption = 'Colors'\n"
    "  ClientWidth = 232\n"
    "  ClientHeight = 292\n"
    "  ShowHint = True\n"
    "  OnCreate = FormCreate\n"
    "  inline FrameGraphicStyles: TFrameGraphicStyles\n"
    "    Left = 0\n"
    "    Top = 0\n"
    "  end\n"
    "  object SpeedButtonColorLines: TSpeedButtonColor\n"
    "    Left = 8\n"
    "    Top = 258\n"
    "    Width = 40\n"
    "    Height = 26\n"
    "    Hint = 'Line'\n"
    "    Caption = 'Line'\n"
    "    Color = clBlack\n"
    "    OnClick = SpeedButtonColorLinesClick\n"
    "  end\n"
    "  object SpeedButtonColorShapeFill: TSpeedButtonColor\n"
    "    Left = 52\n"
    "    Top = 258\n"
    "    Width = 40\n"
    "    Height = 26\n"
    "    Hint = 'Fill'\n"
    "    Caption = 'Fill'\n"
    "    Color = clAqua\n"
    "    OnClick = SpeedButtonColorShapeFillClick\n"
    "  end\n"
    "  object SpeedButtonColorBitmapBackground: TSpeedButtonColor\n"
    "    Left = 96\n"
    "    Top = 258\n"
    "    Width = 74\n"
    "    Height = 26\n"
    "    Hint = 'Background'\n"
    "    Caption = 'Background'\n"
    "    Color = clWhite\n"
    "    OnClick = SpeedButtonColorBitmapBackgroundClick\n"
    "  end\n"
    "  object ButtonApply: TButton\n"
    "    Left = 174\n"
    "    Top = 258\n"
    "    Width = 50\n"
    "    Height = 26\n"
    "    Caption = '&Apply'\n"
    "    ModalResult = 1\n"
    "    TabOrder = 1\n"
    "  end\n"
    "  object ColorsDialog: TColorDialog\n"
    "  end\n"
    "  object ColorDialog1: TColorDialog\n"
    "  end\n"
    "end\n";

String PointTypeOnlyFormResource() {
  String s =
      "object PointTypeOnlyForm: TPointTypeOnlyForm\n"
      "  Left = 200\n"
      "  Top = 120\n"
      "  BorderIcons = [biSystemMenu]\n"
      "  BorderStyle = bsToolWindow\n"
      "  Caption = 'Points'\n"
      "  ClientWidth = 200\n"
      "  ClientHeight = 244\n"
      "  KeyPreview = True\n"
      "  ShowHint = True\n"
      "  OnCreate = FormCreate\n"
        "  OnKeyDown = FormKeyDown\n"
      "  inline FramePnts: TFramePointStyles\n"
      "    Left = 0\n"
      "    Top = 0\n"
      "    inherited PanelButtons: TPanel\n";
  for (int name = 0; name < TFramePointStyles::MarkButtonCount; ++name)
    s += "      inherited SpeedButton" + IntToStr(name) + ": TSpeedButton\n        OnClick = Frame11SpeedButton0Click\n      end\n";
  s +=
      "      inherited SpeedButtonRichTextSymbol: TSpeedButton\n"
      "        OnClick = Frame11SpeedButtonRichTextSymbolClick\n"
      "      end\n"
      "    end\n"
      "  end\n"
      "  object SpeedButtonColorLines: TSpeedButtonColor\n"
      "    Left = 8\n"
      "    Top = 212\n"
      "    Width = 44\n"
      "    Height = 26\n"
      "    Hint = 'Line'\n"
      "    Caption = 'Line'\n"
      "    Color = clBlack\n"
      "    OnClick = SpeedButtonColorLinesClick\n"
      "  end\n"
      "  object SpeedButtonColorShapeFill: TSpeedButtonColor\n"
      "    Left = 56\n"
      "    Top = 212\n"
      "    Width = 44\n"
      "    Height = 26\n"
      "    Hint = 'Fill'\n"
      "    Caption = 'Fill'\n"
      "    Color = clAqua\n"
      "    OnClick = SpeedButtonColorShapeFillClick\n"
      "  end\n"
      "  object ButtonApply: TButton\n"
      "    Left = 136\n"
      "    Top = 212\n"
      "    Width = 56\n"
      "    Height = 26\n"
      "    Caption = '&Apply'\n"
      "    ModalResult = 1\n"
      "    TabOrder = 1\n"
      "  end\n"
      "  object ColorsDialog: TColorDialog\n"
      "  end\n"
      "end\n";
  return s;
}

const char* const kFormMarkFontResource =
    "object FormMarkFont: TFormMarkFont\n"
    "  Left = 220\n"
    "  Top = 140\n"
    "  BorderStyle = bsSizeToolWin\n"
    "  Caption = 'Mark Symbol Font Character'\n"
    "  ClientWidth = 264\n"
    "  ClientHeight = 262\n"
    "  OnShow = FormShow\n"
    "  object ListBoxFontChar: TListBox\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 248\n"
    "    Height = 212\n"
    "    Anchors = [akLeft, akTop, akRight, akBottom]\n"
    "    Columns = 4\n"
    "    Font.Height = -16\n"
    "    Font.Name = 'Wingdings'\n"
    "    ParentFont = False\n"
    "    TabOrder = 0\n"
    "  end\n"
    "  object BitBtn1: TBitBtn\n"
    "    Left = 8\n"
    "    Top = 228\n"
    "    Width = 75\n"
    "    Height = 26\n"
    "    Anchors = [akLeft, akBottom]\n"
    "    Caption = '&Font'\n"
    "    TabOrder = 1\n"
    "    OnClick = BitBtn1Click\n"
    "  end\n"
    "  object BitBtn2: TBitBtn\n"
    "    Left = 100\n"
    "    Top = 228\n"
    "    Width = 75\n"
    "    Height = 26\n"
    "    Anchors = [akRight, akBottom]\n"
    "    Kind = bkCancel\n"
    "    Caption = 'Cancel'\n"
    "    TabOrder = 2\n"
    "  end\n"
    "  object BitBtn3: TBitBtn\n"
    "    Left = 181\n"
    "    Top = 228\n"
    "    Width = 75\n"
    "    Height = 26\n"
    "    Anchors = [akRight, akBottom]\n"
    "    Kind = bkOK\n"
    "    Caption = 'Accept'\n"
    "    TabOrder = 3\n"
    "  end\n"
    "  object FontDialog: TFontDialog\n"
    "  end\n"
    "end\n";

template <class T>
T* Part(const TComponent* Owner, const char* Name) {
  return dynamic_cast<T*>(const_cast<TComponent*>(Owner)->FindComponent(Name));
}

// Runs the window's colour dialog from the colour button Sender; true when a colour was chosen
// (then shown on the button and in Colour).
bool ChooseButtonColour(TComponent* Window, TObject* Sender, TColor& Colour) {
  auto* button = dynamic_cast<TSpeedButtonColor*>(Sender);
  auto* dialog = Part<TColorDialog>(Window, "ColorsDialog");
  if (!dialog || !button) return false;
  dialog->SetColor(button->Color());
  if (!dialog->Execute()) return false;
  button->SetColor(dialog->Color());
  button->Invalidate();
  Colour = dialog->Color();
  return true;
}

// Copies Styles into a style window's own style (made when missing) and shows its colours on
// the window's colour buttons.
void LoadWindowStyles(TComponent* Window, std::unique_ptr<TGraphicStyles>& Own, TGraphicStyles* Styles) {
  if (!Own) Own = std::make_unique<TGraphicStyles>();
  if (Styles) Own->AssignStyles(Styles);
  if (auto* b = Part<TSpeedButtonColor>(Window, "SpeedButtonColorLines")) b->SetColor(Own->Pen()->Color());
  if (auto* b = Part<TSpeedButtonColor>(Window, "SpeedButtonColorShapeFill")) b->SetColor(Own->Brush()->Color());
  if (auto* b = Part<TSpeedButtonColor>(Window, "SpeedButtonColorBitmapBackground"))
    b->SetColor(Own->Brush()->BackgroundColor());
}

// Keeps a window inside the screen: pulled left or up when it would pass the right or bottom.
void KeepOnScreen(TCustomForm* Form, int Inset) {
  const int w = Screen().Width(), h = Screen().Height();
  if (Form->Left() + Form->Width() > w) Form->SetLeft(std::max(0, w - Inset - Form->Width()));
  if (Form->Top() + Form->Height() > h) Form->SetTop(std::max(0, h - Inset - Form->Height()));
}

}  // namespace

// ---- TSpeedButtonColor ---------------------------------------------------------------------------

void TSpeedButtonColor::PublishProperties(TPublisher<TSpeedButtonColor>& P) {
  P.Property("Color", &TSpeedButtonColor::Color, &TSpeedButtonColor::SetColor);
}

void TSpeedButtonColor::Paint() {
  TSpeedButton::Paint();
  TCanvas* c = Canvas();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(TRect{2, 2, Width() - 3, Height() - 3});
}

// ---- TFrameGraphicStyles -------------------------------------------------------------------------

void TFrameGraphicStyles::PublishProperties(TPublisher<TFrameGraphicStyles>& P) {
  P.Method("ListBoxFillDrawItem", &TFrameGraphicStyles::ListBoxFillDrawItem);
  P.Method("ComboBoxLinesDrawItem", &TFrameGraphicStyles::ComboBoxLinesDrawItem);
  P.Method("ComboBoxLinesChange", &TFrameGraphicStyles::ComboBoxLinesChange);
  P.Method("SpinEditLineWidthChange", &TFrameGraphicStyles::SpinEditLineWidthChange);
  P.Method("ListBoxFillClick", &TFrameGraphicStyles::ListBoxFillClick);
}

TFrameGraphicStyles::TFrameGraphicStyles(TComponent* AOwner) : TFrame(AOwner) {}

TListBox* TFrameGraphicStyles::ListBoxFill() const { return Part<TListBox>(this, "ListBoxFill"); }
TComboBox* TFrameGraphicStyles::ComboBoxLines() const { return Part<TComboBox>(this, "ComboBoxLines"); }
TSpinEdit* TFrameGraphicStyles::SpinEditLineWidth() const { return Part<TSpinEdit>(this, "SpinEditLineWidth"); }

void TFrameGraphicStyles::SetStyles(TGraphicStyles* Styles) {
  FStyles = Styles;
  RefreshStyles();
}

void TFrameGraphicStyles::RefreshStyles() {
  if (FStyles) {
    if (TListBox* fill = ListBoxFill()) fill->SetItemIndex(FStyles->Brush()->FillStyle());
    if (TComboBox* lines = ComboBoxLines()) lines->SetItemIndex(int(FStyles->Pen()->Style()));
  }
  Invalidate();
  if (TListBox* fill = ListBoxFill()) fill->Invalidate();
}

void TFrameGraphicStyles::ListBoxFillDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State) {
  auto* list = dynamic_cast<TListBox*>(Control);
  if (!FStyles || !list) return;
  TGraphicStyles temp;
  TCanvas* c = list->Canvas();
  c->Pen()->SetWidth(1);
  c->Pen()->SetMode(pmCopy);
  c->Pen()->SetColor(FStyles->Pen()->Color());
  if (Index >= 8) {
    temp.AssignStyles(FStyles);
    temp.Brush()->SetFillStyle(Byte(std::min(Index, 255)));
    c->Brush()->SetBitmap(temp.Brush()->PatternBitmap());
  } else {
    c->Brush()->SetBitmap(nullptr);
    c->Brush()->SetStyle(TBrushStyle(std::max(0, Index)));
    c->Brush()->SetColor(Index == 1 ? FStyles->Pen()->Color() : FStyles->Brush()->Color());
  }
  c->Rectangle(TRect{Rect.left, Rect.top, Rect.right, Rect.top + list->ItemHeight()});
  c->Brush()->SetBitmap(nullptr);
  if (State.Contains(odSelected)) {
    c->Pen()->SetWidth(2);
    c->Pen()->SetMode(pmNot);
    c->Pen()->SetColor(clHighlight);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(TRect{Rect.left + 3, Rect.top + 3, Rect.right - 2, Rect.bottom - 2});
    c->Pen()->SetMode(pmCopy);
    c->Pen()->SetWidth(1);
  }
}

void TFrameGraphicStyles::ComboBoxLinesDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState) {
  auto* combo = dynamic_cast<TComboBox*>(Control);
  if (!combo) return;
  TCanvas* c = combo->Canvas();
  TSpinEdit* width = SpinEditLineWidth();
  c->Pen()->SetStyle(TPenStyle(std::clamp(Index, 0, int(psInsideFrame))));
  c->Pen()->SetWidth(width ? std::max(1, width->Value()) : 1);
  c->Pen()->SetMode(pmCopy);
  c->Pen()->SetColor(FStyles ? FStyles->Pen()->Color() : TColor(0xFF0000));
  const int y = Rect.top + combo->ItemHeight() / 2;
  c->MoveTo(0, y);
  c->LineTo(Rect.right, y);
  c->Pen()->SetWidth(1);
  c->Pen()->SetStyle(psSolid);
}

void TFrameGraphicStyles::ComboBoxLinesChange(TObject*) {
  TComboBox* lines = ComboBoxLines();
  if (!FStyles || !lines || lines->ItemIndex() < 0) return;
  FStyles->Pen()->SetLineStyle(Byte(lines->ItemIndex()));
}

void TFrameGraphicStyles::SpinEditLineWidthChange(TObject*) {
  TSpinEdit* width = SpinEditLineWidth();
  if (!FStyles || !width) return;
  const int value = width->Value();
  FStyles->Pen()->SetWidth(value);
  if (value > 1) FStyles->Pen()->SetLineStyle(0);
  if (TComboBox* lines = ComboBoxLines()) lines->Invalidate();
}

void TFrameGraphicStyles::ListBoxFillClick(TObject*) {
  TListBox* fill = ListBoxFill();
  if (!FStyles || !fill || fill->ItemIndex() < 0) return;
  FStyles->Brush()->SetFillStyle(Byte(fill->ItemIndex()));
}

// ---- TFramePointStyles ---------------------------------------------------------------------------

void TFramePointStyles::PublishProperties(TPublisher<TFramePointStyles>& P) {
  P.Method("SpeedButton0Click", &TFramePointStyles::SpeedButton0Click);
  P.Method("FillShapeCheckBoxClick", &TFramePointStyles::FillShapeCheckBoxClick);
  P.Method("PointSizeSpinEditChange", &TFramePointStyles::PointSizeSpinEditChange);
  P.Method("SpeedButtonRichTextSymbolClick", &TFramePointStyles::SpeedButtonRichTextSymbolClick);
}

TFramePointStyles::TFramePointStyles(TComponent* AOwner) : TFrame(AOwner) {}

TSpeedButton* TFramePointStyles::MarkButton(int Kind) const {
  auto* panel = Part<TPanel>(this, "PanelButtons");
  if (!panel || Kind < 0 || Kind >= MarkButtonCount || Kind >= panel->ControlCount()) return nullptr;
  return dynamic_cast<TSpeedButton*>(panel->Controls(Kind));
}

TCheckBox* TFramePointStyles::FillShapeCheckBox() const { return Part<TCheckBox>(this, "FillShapeCheckBox"); }
TSpinEdit* TFramePointStyles::PointSizeSpinEdit() const { return Part<TSpinEdit>(this, "PointSizeSpinEdit"); }

void TFramePointStyles::Loaded() {
  TFrame::Loaded();
  auto* symbol = Part<TSpeedButton>(this, "SpeedButtonRichTextSymbol");
  if (!symbol || !symbol->Glyph()->Empty()) return;
  // Two images: up, and greyed for the disabled button; olive (bottom left) is transparent.
  TBitmap glyph(32, 16);
  TCanvas* c = glyph.Canvas();
  c->Brush()->SetColor(clOlive);
  c->FillRect(TRect{0, 0, 32, 16});
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetStyle(TFontStyles{fsBold});
  c->Font()->SetHeight(-13);
  c->Font()->SetColor(clNavy);
  c->TextOut(3, 0, "A");
  c->Font()->SetColor(clGray);
  c->TextOut(19, 0, "A");
  symbol->SetGlyph(&glyph);
  symbol->SetNumGlyphs(2);
}

void TFramePointStyles::SetStyles(TGraphicStyles* Styles) {
  FStyles = Styles;
  RefreshStyles();
}

void TFramePointStyles::RefreshStyles() {
  if (!FStyles) return;
  TSpeedButton* first = MarkButton(0);
  if (!first) return;
  TComponentWatch self(this);
  if (TSpinEdit* size = PointSizeSpinEdit(); size && size->Value() != FStyles->PointSize()) {
    size->SetValue(FStyles->PointSize());
    if (!self) return;
  }
  if (TCheckBox* fill = FillShapeCheckBox()) {
    fill->SetChecked(FStyles->Brush()->Style() == bsSolid);
    if (!self) return;
  }
  const int w = std::max(1, first->Width() - 4), h = std::max(1, first->Height() - 4);
  const Byte kind = FStyles->PointKind();
  for (int k = 0; k < MarkButtonCount; ++k) {
    TSpeedButton* button = MarkButton(k);
    if (!button) continue;
    TBitmap image(w, h);
    TCanvas* c = image.Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(TRect{0, 0, w, h});
    c->Brush()->SetColor(FStyles->Brush()->Color());
    c->Brush()->SetStyle(FStyles->Brush()->Style());
    c->Pen()->SetStyle(FStyles->Pen()->Style());
    c->Pen()->SetColor(FStyles->Pen()->Color());
    FStyles->SetPointKind(Byte(k));
    FStyles->DrawPoint(nullptr, c, TPoint{w / 2, h / 2});
    button->SetGlyph(&image);
  }
  FStyles->SetPointKind(kind);
  if (kind < MarkButtonCount) {
    if (TSpeedButton* down = MarkButton(kind)) down->SetDown(true);
  } else {
    for (int k = 0; k < MarkButtonCount; ++k)
      if (TSpeedButton* b = MarkButton(k); b && b->Down()) {
        b->SetAllowAllUp(true);
        b->SetDown(false);
        b->SetAllowAllUp(false);
      }
  }
}

void TFramePointStyles::ApplyFill() {
  if (!FStyles) return;
  TCheckBox* fill = FillShapeCheckBox();
  FStyles->Brush()->SetFillStyle(fill && fill->Checked() ? 0 : 1);
}

void TFramePointStyles::SpeedButton0Click(TObject* Sender) {
  if (auto* clicked = dynamic_cast<TSpeedButton*>(Sender)) clicked->SetDown(true);
  Repaint();
  if (!FStyles) return;
  for (int k = 0; k < MarkButtonCount; ++k)
    if (TSpeedButton* b = MarkButton(k); b && b->Down()) {
      FStyles->SetPointKind(Byte(k));
      break;
    }
  ApplyFill();
}

void TFramePointStyles::FillShapeCheckBoxClick(TObject*) {
  if (!FStyles) return;
  ApplyFill();
  RefreshStyles();
}

void TFramePointStyles::PointSizeSpinEditChange(TObject*) {
  TSpinEdit* size = PointSizeSpinEdit();
  if (!FStyles || !size) return;
  int value = 1;
  try {
    Integer typed = 0;
    if (!TryStrToInt(Trim(size->Text()), typed)) throw EConvertError("'" + size->Text() + "' is not a valid integer value");
    value = int(typed);
  } catch (const EConvertError&) {
    size->SetValue(1);
    return;
  }
  if (value > 7) return;
  FStyles->SetPointSize(value);
  RefreshStyles();
}

void TFramePointStyles::SpeedButtonRichTextSymbolClick(TObject*) {
  std::unique_ptr<TFormMarkFont> form(CreateFormOf<TFormMarkFont>(nullptr));
  // At the frame's place on the screen, pulled inside it with 20 pixels to spare.
  const TPoint origin = ClientToScreen(TPoint{0, 0});
  form->SetLeft(origin.x);
  form->SetTop(origin.y);
  KeepOnScreen(form.get(), 20);
  TListBox* list = form->ListBoxFontChar();
  if (FStyles && list) list->Font()->Assign(FStyles->MarkFont());
  if (form->ShowModal() != mrOk || !FStyles) return;
  const int chosen = form->ChosenChar();
  FStyles->SetPointKind(18);
  if (list) FStyles->MarkFont()->Assign(list->Font());
  if (chosen > 0) FStyles->SetMarkChar(Byte(chosen));
}

// ---- TGraphicStylesOnlyForm ----------------------------------------------------------------------

void TGraphicStylesOnlyForm::PublishProperties(TPublisher<TGraphicStylesOnlyForm>& P) {
  P.Method("FormCreate", &TGraphicStylesOnlyForm::FormCreate);
  P.Method("FormDestroy", &TGraphicStylesOnlyForm::FormDestroy);
  P.Method("SpeedButtonColorLinesClick", &TGraphicStylesOnlyForm::SpeedButtonColorLinesClick);
  P.Method("SpeedButtonColorShapeFillClick", &TGraphicStylesOnlyForm::SpeedButtonColorShapeFillClick);
  P.Method("SpeedButtonColorBitmapBackgroundClick", &TGraphicStylesOnlyForm::SpeedButtonColorBitmapBackgroundClick);
}

TGraphicStylesOnlyForm::TGraphicStylesOnlyForm(TComponent* AOwner) : TForm(AOwner) {}
// The form's own style goes before its controls (the form's destruction, not an event a base
// class would raise when this class is already gone).
TGraphicStylesOnlyForm::~TGraphicStylesOnlyForm() { FormDestroy(this); }

TFrameGraphicStyles* TGraphicStylesOnlyForm::Frame() const {
  return Part<TFrameGraphicStyles>(this, "FrameGraphicStyles");
}

void TGraphicStylesOnlyForm::FormCreate(TObject*) { FStyles = std::make_unique<TGraphicStyles>(); }

void TGraphicStylesOnlyForm::FormDestroy(TObject*) {
  if (TFrameGraphicStyles* frame = Frame()) frame->SetStyles(nullptr);
  FStyles.reset();
}

void TGraphicStylesOnlyForm::SetStyles(TGraphicStyles* Styles) {
  LoadWindowStyles(this, FStyles, Styles);
  if (TFrameGraphicStyles* frame = Frame()) frame->SetStyles(FStyles.get());
}

void TGraphicStylesOnlyForm::SpeedButtonColorLinesClick(TObject* Sender) {
  TColor colour = clNone;
  if (!FStyles || !ChooseButtonColour(this, Sender, colour)) return;
  FStyles->Pen()->SetColor(colour);
  if (TFrameGraphicStyles* frame = Frame()) frame->RefreshStyles();
}

void TGraphicStylesOnlyForm::SpeedButtonColorShapeFillClick(TObject* Sender) {
  TColor colour = clNone;
  if (!FStyles || !ChooseButtonColour(this, Sender, colour)) return;
  FStyles->Brush()->SetColor(colour);
  if (TFrameGraphicStyles* frame = Frame()) frame->RefreshStyles();
}

void TGraphicStylesOnlyForm::SpeedButtonColorBitmapBackgroundClick(TObject* Sender) {
  TColor colour = clNone;
  if (!FStyles || !ChooseButtonColour(this, Sender, colour)) return;
  FStyles->Brush()->SetBackgroundColor(colour);
  if (TFrameGraphicStyles* frame = Frame()) frame->RefreshStyles();
}

// ---- TPointTypeOnlyForm --------------------------------------------------------------------------

void TPointTypeOnlyForm::PublishProperties(TPublisher<TPointTypeOnlyForm>& P) {
  P.Method("FormCreate", &TPointTypeOnlyForm::FormCreate);
  P.Method("FormDestroy", &TPointTypeOnlyForm::FormDestroy);
  P.Method("FormKeyDown", &TPointTypeOnlyForm::FormKeyDown);
  P.Method("SpeedButtonColorLinesClick", &TPointTypeOnlyForm::SpeedButtonColorLinesClick);
  P.Method("SpeedButtonColorShapeFillClick", &TPointTypeOnlyForm::SpeedButtonColorShapeFillClick);
  P.Method("Frame11SpeedButton0Click", &TPointTypeOnlyForm::Frame11SpeedButton0Click);
  P.Method("Frame11SpeedButtonRichTextSymbolClick", &TPointTypeOnlyForm::Frame11SpeedButtonRichTextSymbolClick);
}

TPointTypeOnlyForm::TPointTypeOnlyForm(TComponent* AOwner) : TForm(AOwner) {}
TPointTypeOnlyForm::~TPointTypeOnlyForm() { FormDestroy(this); }

TFramePointStyles* TPointTypeOnlyForm::Frame() const { return Part<TFramePointStyles>(this, "FramePnts"); }

void TPointTypeOnlyForm::FormCreate(TObject*) { FStyles = std::make_unique<TGraphicStyles>(); }

void TPointTypeOnlyForm::FormDestroy(TObject*) {
  if (TFramePointStyles* frame = Frame()) frame->SetStyles(nullptr);
  FStyles.reset();
}

void TPointTypeOnlyForm::SetStyles(TGraphicStyles* Styles) {
  LoadWindowStyles(this, FStyles, Styles);
  if (TFramePointStyles* frame = Frame()) frame->SetStyles(FStyles.get());
}

void TPointTypeOnlyForm::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key == VK_ESCAPE) {
    Key = 0;
    SetModalResult(mrCancel);
  } else if (Key == VK_RETURN) {
    Key = 0;
    // The pressed mark applies as a click of it does.
    if (TFramePointStyles* frame = Frame()) {
      TSpeedButton* pressed = nullptr;
      for (int k = 0; k < TFramePointStyles::MarkButtonCount && !pressed; ++k)
        if (TSpeedButton* b = frame->MarkButton(k); b && b->Down()) pressed = b;
      if (pressed) frame->SpeedButton0Click(pressed);
    }
    SetModalResult(mrOk);
  }
}

void TPointTypeOnlyForm::SpeedButtonColorLinesClick(TObject* Sender) {
  TColor colour = clNone;
  if (!FStyles || !ChooseButtonColour(this, Sender, colour)) return;
  FStyles->Pen()->SetColor(colour);
  if (TFramePointStyles* frame = Frame()) frame->RefreshStyles();
}

void TPointTypeOnlyForm::SpeedButtonColorShapeFillClick(TObject* Sender) {
  TColor colour = clNone;
  if (!FStyles || !ChooseButtonColour(this, Sender, colour)) return;
  FStyles->Brush()->SetColor(colour);
  if (TFramePointStyles* frame = Frame()) frame->RefreshStyles();
}

void TPointTypeOnlyForm::Frame11SpeedButton0Click(TObject* Sender) {
  TComponentWatch self(this);
  if (TFramePointStyles* frame = Frame()) frame->SpeedButton0Click(Sender);
  if (!self) return;
  SetModalResult(mrOk);
}

void TPointTypeOnlyForm::Frame11SpeedButtonRichTextSymbolClick(TObject* Sender) {
  TComponentWatch self(this);
  if (TFramePointStyles* frame = Frame()) frame->SpeedButtonRichTextSymbolClick(Sender);
  if (!self) return;
  SetModalResult(mrOk);
}

// ---- TFormMarkFont -------------------------------------------------------------------------------

void TFormMarkFont::PublishProperties(TPublisher<TFormMarkFont>& P) {
  P.Method("FormShow", &TFormMarkFont::FormShow);
  P.Method("BitBtn1Click", &TFormMarkFont::BitBtn1Click);
}

TFormMarkFont::TFormMarkFont(TComponent* AOwner) : TForm(AOwner) {}

TListBox* TFormMarkFont::ListBoxFontChar() const { return Part<TListBox>(this, "ListBoxFontChar"); }

int TFormMarkFont::ChosenChar() const {
  TListBox* list = ListBoxFontChar();
  if (!list) return 0;
  const int i = list->ItemIndex();
  if (i < 0 || i >= list->Count()) return 0;
  const String item = list->Items()->Get(i);
  size_t pos = 0;
  const char32_t c = item.empty() ? 0 : Utf8DecodeReplacing(item, pos);
  return c <= 255 ? int(c) : 0;
}

void TFormMarkFont::FormShow(TObject*) {
  TListBox* list = ListBoxFontChar();
  if (!list) return;
  list->Items()->BeginUpdate();
  list->Items()->Clear();
  for (char32_t c = 33; c <= 255; ++c) list->Items()->Add(Utf8Encode(c));
  list->Items()->EndUpdate();
  list->SetItemIndex(0);
}

void TFormMarkFont::BitBtn1Click(TObject*) {
  auto* dialog = Part<TFontDialog>(this, "FontDialog");
  TListBox* list = ListBoxFontChar();
  if (!dialog || !list) return;
  dialog->SetFont(list->Font());
  if (dialog->Execute()) list->Font()->Assign(dialog->Font());
}

void RegisterGraphicStylesDialogs() {
  static const bool kRegistered = [] {
    RegisterVclClasses();
    RegisterClasses({TSpeedButtonColor::StaticClass(), TFrameGraphicStyles::StaticClass(),
                     TFramePointStyles::StaticClass(), TGraphicStylesOnlyForm::StaticClass(),
                     TPointTypeOnlyForm::StaticClass(), TFormMarkFont::StaticClass(), TColorDialog::StaticClass(),
                     TFontDialog::StaticClass()});
    RegisterFormResource("TFrameGraphicStyles", kFrameGraphicStylesResource);
    static const String kPointFrame = PointFrameResource();
    RegisterFormResource("TFramePointStyles", kPointFrame.c_str());
    RegisterFormResource("TGraphicStylesOnlyForm", kGraphicStylesOnlyFormResource);
    static const String kPointForm = PointTypeOnlyFormResource();
    RegisterFormResource("TPointTypeOnlyForm", kPointForm.c_str());
    RegisterFormResource("TFormMarkFont", kFormMarkFontResource);
    return true;
  }();
  (void)kRegistered;
}
