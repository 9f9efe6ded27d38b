// The "Colors", "Points" and "Mark Symbol Font Character" windows.

#include <filesystem>
#include <functional>

#include "GisTestUtil.h"
#include "gis/DrawMarkUnit.h"
#include "gis/GraphicStylesDialogs.h"
#include "platform/controls/NativeControls.h"
#include "platform/controls/SettingsScope.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/Text.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenReference.h"

namespace {

constexpr const char* kStyleDialogFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class StyleDialogs : public gistest::GisScreenTest {
protected:
  void SetUp() override {
    gistest::GisScreenTest::SetUp();
    if (std::filesystem::exists(kStyleDialogFont)) SetTextFontFileOverride(kStyleDialogFont);
    InitNativeControls();
    // The classic look, kept in a settings store of the test's own.
    FSettings = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/gis/style-dialogs-config");
    UxTheme::SetVisualStylesEnabled(false);
    RegisterGraphicStylesDialogs();
  }
  void TearDown() override {
    Application().OnIdle = nullptr;
    gistest::GisScreenTest::TearDown();
    FSettings.reset();
    SetTextFontFileOverride("");
  }
  std::unique_ptr<TFreshSettingsScope> FSettings;
  // Runs Step once the modal loop is idle, then the loop goes on until the form closes.
  int ShowModalWith(TCustomForm* Form, std::function<void()> Step) {
    struct TIdle {
      std::function<void()> Step;
      int Calls = 0;
      void Idle(TObject*, bool& Done) {
        Done = false;
        if (++Calls == 2 && Step) Step();
      }
    } idle{std::move(Step)};
    Application().OnIdle = TIdleEvent(&idle, &TIdle::Idle);
    const int result = Form->ShowModal();
    Application().OnIdle = nullptr;
    return result;
  }
  static void Style(TGraphicStyles& s, int FillStyle, TColor Pen, TColor Fill) {
    s.Brush()->SetFillStyle(Byte(FillStyle));
    s.Brush()->SetColor(Fill);
    s.Pen()->SetColor(Pen);
  }
};

TEST_F(StyleDialogs, ColorsWindowEditsACopyOfLineAndFill) {
  std::unique_ptr<TGraphicStylesOnlyForm> form(CreateFormOf<TGraphicStylesOnlyForm>(nullptr));
  EXPECT_EQ(form->Caption(), "Colors");
  TGraphicStyles layer;
  Style(layer, 12, clRed, clLime);
  layer.Brush()->SetBackgroundColor(clYellow);
  form->SetStyles(&layer);
  TFrameGraphicStyles* frame = form->Frame();
  ASSERT_NE(frame, nullptr);
  // The fill list offers the styles 0 to 23 (no pattern 24) and shows the style's.
  ASSERT_EQ(frame->ListBoxFill()->Count(), 24);
  EXPECT_EQ(frame->ListBoxFill()->ItemHeight(), 35);
  EXPECT_EQ(frame->ListBoxFill()->ItemIndex(), 12);
  EXPECT_EQ(frame->ComboBoxLines()->Items()->Count(), 6);
  EXPECT_EQ(static_cast<TSpeedButtonColor*>(form->FindComponent("SpeedButtonColorShapeFill"))->Color(), clLime);
  EXPECT_EQ(static_cast<TSpeedButtonColor*>(form->FindComponent("SpeedButtonColorBitmapBackground"))->Color(),
            clYellow);
  // A width above 1 makes the line solid; back to 1 the line style stays.
  frame->ComboBoxLines()->SetItemIndex(2);
  frame->ComboBoxLinesChange(frame->ComboBoxLines());
  EXPECT_EQ(form->GetStyles()->Pen()->LineStyle(), 2);
  frame->SpinEditLineWidth()->SetValue(3);
  EXPECT_EQ(form->GetStyles()->Pen()->Width(), 3);
  EXPECT_EQ(form->GetStyles()->Pen()->LineStyle(), 0);
  frame->ComboBoxLines()->SetItemIndex(4);
  frame->ComboBoxLinesChange(frame->ComboBoxLines());
  frame->SpinEditLineWidth()->SetValue(1);
  EXPECT_EQ(form->GetStyles()->Pen()->LineStyle(), 4);
  // A click in the fill list sets the fill; the layer's own style never changes.
  frame->ListBoxFill()->SetItemIndex(20);
  frame->ListBoxFillClick(frame->ListBoxFill());
  EXPECT_EQ(form->GetStyles()->Brush()->FillStyle(), 20);
  EXPECT_EQ(layer.Brush()->FillStyle(), 12);
  EXPECT_EQ(layer.Pen()->Width(), 1);
}

TEST_F(StyleDialogs, PointsWindowShowsEveryMarkInPanelOrder) {
  std::unique_ptr<TPointTypeOnlyForm> form(CreateFormOf<TPointTypeOnlyForm>(nullptr));
  EXPECT_EQ(form->Caption(), "Points");
  TGraphicStyles layer;
  Style(layer, 0, clBlack, clBlue);
  layer.SetPointKind(5);
  layer.SetPointSize(4);
  form->SetStyles(&layer);
  TFramePointStyles* frame = form->Frame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->PointSizeSpinEdit()->Value(), 4);
  EXPECT_TRUE(frame->FillShapeCheckBox()->Checked());
  // The k-th button of the panel is mark kind k: its glyph is that mark, and kind 5's is down.
  for (int k = 0; k < TFramePointStyles::MarkButtonCount; ++k) {
    TSpeedButton* b = frame->MarkButton(k);
    ASSERT_NE(b, nullptr) << k;
    EXPECT_EQ(b->Width(), 27);
    EXPECT_EQ(b->Down(), k == 5) << k;
    TGraphicStyles probe;
    probe.AssignStyles(form->GetStyles());
    probe.SetPointKind(Byte(k));
    TBitmap expected(23, 23);
    expected.Canvas()->Brush()->SetColor(clBtnFace);
    expected.Canvas()->FillRect(TRect{0, 0, 23, 23});
    expected.Canvas()->Brush()->SetColor(clBlue);
    expected.Canvas()->Pen()->SetColor(clBlack);
    probe.DrawPoint(nullptr, expected.Canvas(), TPoint{11, 11});
    int differ = 0;
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 23; ++x)
        differ += expected.Canvas()->Pixels(x, y) != b->Glyph()->Canvas()->Pixels(x, y);
    EXPECT_EQ(differ, 0) << "mark " << k;
  }
  EXPECT_EQ(form->GetStyles()->PointKind(), 5);
  // Names and places: the first row holds 0, 6, 12, the second 13, 7, 1 from the left.
  EXPECT_EQ(frame->MarkButton(0)->Name(), "SpeedButton0");
  EXPECT_EQ(frame->MarkButton(3)->Name(), "SpeedButton13");
  EXPECT_GT(frame->MarkButton(3)->Left(), frame->MarkButton(5)->Left());
  // A character mark (18 and above) shows no pressed button.
  layer.SetPointKind(18);
  form->SetStyles(&layer);
  for (int k = 0; k < TFramePointStyles::MarkButtonCount; ++k) EXPECT_FALSE(frame->MarkButton(k)->Down()) << k;
  // The check box clears the fill; the size above 7 is ignored.
  frame->FillShapeCheckBox()->SetChecked(false);
  EXPECT_EQ(form->GetStyles()->Brush()->FillStyle(), 1);
  frame->PointSizeSpinEdit()->SetText("6");
  EXPECT_EQ(form->GetStyles()->PointSize(), 6);
}

TEST_F(StyleDialogs, PointsWindowAnswersEnterAndEscape) {
  std::unique_ptr<TPointTypeOnlyForm> form(CreateFormOf<TPointTypeOnlyForm>(nullptr));
  TGraphicStyles layer;
  Style(layer, 0, clBlack, clBlue);
  layer.SetPointKind(2);
  form->SetStyles(&layer);
  // Escape: Cancel, and the layer's style is as it was.
  EXPECT_EQ(ShowModalWith(form.get(), [] { InjectKeyPress(VK_ESCAPE); }), mrCancel);
  EXPECT_EQ(layer.PointKind(), 2);
  // Enter keeps the pressed mark and closes with OK.
  form->SetStyles(&layer);
  form->Frame()->MarkButton(9)->SetDown(true);
  EXPECT_EQ(ShowModalWith(form.get(), [] { InjectKeyPress(VK_RETURN); }), mrOk);
  EXPECT_EQ(form->GetStyles()->PointKind(), 9);
  // A click on a mark chooses it and closes with OK at once.
  form->SetStyles(&layer);
  TSpeedButton* mark = form->Frame()->MarkButton(14);
  EXPECT_EQ(ShowModalWith(form.get(),
                          [mark] {
                            const TPoint p = mark->ClientToScreen(TPoint{10, 10});
                            InjectClick(p.x, p.y);
                          }),
            mrOk);
  EXPECT_EQ(form->GetStyles()->PointKind(), 14);
}

TEST_F(StyleDialogs, MarkFontWindowOffersTheCharacters33To255) {
  std::unique_ptr<TFormMarkFont> form(CreateFormOf<TFormMarkFont>(nullptr));
  EXPECT_EQ(form->Caption(), "Mark Symbol Font Character");
  TListBox* list = form->ListBoxFontChar();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Columns(), 4);
  int count = 0, first = 0, last = 0, chosen = 0;
  const int result = ShowModalWith(form.get(), [&] {
    count = list->Count();
    first = form->ChosenChar();
    list->SetItemIndex(list->Count() - 1);
    last = form->ChosenChar();
    list->SetItemIndex(65 - 33);
    chosen = form->ChosenChar();
    InjectKeyPress(VK_RETURN);  // "Accept" is the default button
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(count, 223);
  EXPECT_EQ(first, 33);
  EXPECT_EQ(last, 255);
  EXPECT_EQ(chosen, 65);
}

TEST_F(StyleDialogs, TheWindowsAsDrawn) {
  if (!std::filesystem::exists(kStyleDialogFont)) GTEST_SKIP() << "test font missing";
  std::unique_ptr<TGraphicStylesOnlyForm> colors(CreateFormOf<TGraphicStylesOnlyForm>(nullptr));
  TGraphicStyles line;
  Style(line, 9, clMaroon, clTeal);
  colors->SetStyles(&line);
  colors->SetBounds(10, 10, colors->Width(), colors->Height());
  colors->Show();
  std::unique_ptr<TPointTypeOnlyForm> points(CreateFormOf<TPointTypeOnlyForm>(nullptr));
  TGraphicStyles point;
  Style(point, 0, clNavy, clYellow);
  point.SetPointKind(4);
  point.SetPointSize(3);
  points->SetStyles(&point);
  points->SetBounds(250, 10, points->Width(), points->Height());
  points->Show();
  std::unique_ptr<TFormMarkFont> font(CreateFormOf<TFormMarkFont>(nullptr));
  font->SetBounds(480, 10, font->Width(), font->Height());
  font->Show();
  Pump();
  ExpectScreenMatchesReference("tests/gis/reference", "gis", "style-dialogs");
}

}  // namespace
