// The check box editor: state values and the state they read as, refused writes, copying
// settings, toggling by code, mouse, Space and accelerator with the order of its events,
// loading, the action link, and reference images of its looks.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ButtonTestUtil.h"
#include "platform/classes/Classes.h"
#include "platform/classes/TypInfo.h"
#include "platform/gdi/Rects.h"
#include "platform/vcl/ActnList.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenReference.h"
#include "ui/editorset/cxCheckBoxEdit.h"

using namespace estest;

namespace {

using CheckBoxTest = EditorSetTest;

// Records the box's events in order.
struct TCheckEvents {
  std::vector<std::string> Log;
  void Click(TObject*) { Log.push_back("click"); }
  void Change(TObject*) { Log.push_back("change"); }
  void ValueChanged(TObject*) { Log.push_back("value"); }
  void Attach(TcxCheckBox* ABox) {
    ABox->OnClick = TNotifyEvent(this, &TCheckEvents::Click);
    ABox->Properties()->OnChange = TNotifyEvent(this, &TCheckEvents::Change);
    ABox->Properties()->OnEditValueChanged = TNotifyEvent(this, &TCheckEvents::ValueChanged);
  }
  std::string Text() const {
    std::string s;
    for (const std::string& e : Log) s += (s.empty() ? "" : " ") + e;
    return s;
  }
};

TEST(CheckBoxProperties, StateValuesAndTheStatesTheyRead) {
  TcxCheckBoxProperties p(nullptr);
  // The defaults: Boolean values; anything else, 1 included, reads grayed.
  const struct {
    Variant Value;
    TcxCheckBoxState State;
  } defaults[] = {{Variant(true), cbsChecked},   {Variant(false), cbsUnchecked}, {Null(), cbsGrayed},
                  {Variant(1), cbsGrayed},       {Variant("True"), cbsChecked},  {Variant("maybe"), cbsGrayed}};
  for (const auto& c : defaults) EXPECT_EQ(p.GetStateByValue(c.Value), c.State) << VarToStr(c.Value);
  String text;
  p.GetValueDisplayText(Variant(true), text);
  EXPECT_EQ(text, "True");
  p.GetValueDisplayText(Null(), text);
  EXPECT_EQ(text, "");

  // "Y" / "N".
  p.SetValueChecked(Variant("Y"));
  p.SetValueUnchecked(Variant("N"));
  EXPECT_EQ(p.GetStateByValue(Variant("Y")), cbsChecked);
  EXPECT_EQ(p.GetStateByValue(Variant("N")), cbsUnchecked);
  EXPECT_EQ(p.GetStateByValue(Variant("X")), cbsGrayed);
  EXPECT_EQ(p.GetStateByValue(Null()), cbsGrayed);
  EXPECT_TRUE(p.AcceptsEditValue(Variant("Y")));
  EXPECT_FALSE(p.AcceptsEditValue(Variant("X")));
  Variant shown;
  p.PrepareDisplayValue(Variant("N"), shown, false);
  EXPECT_EQ(shown.AsInteger(), 0);
}

TEST(CheckBoxProperties, WritesThatBreakTheStateValuesAreRefused) {
  TcxCheckBoxProperties p(nullptr);
  int changes = 0;
  struct TCount {
    int* N;
    void Hit(TObject*) { ++*N; }
  } count{&changes};
  p.OnPropertiesChanged = TcxEditPropertiesChangedEvent(&count, &TCount::Hit);
  p.SetValueUnchecked(Variant(true));  // equals ValueChecked
  p.SetValueChecked(Null());
  p.SetValueGrayed(Null());  // the current value: nothing changes
  p.SetValueGrayed(Variant(false));
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(VarIsNull(p.ValueGrayed()));
  EXPECT_EQ(p.ValueUnchecked().VarType(), varBoolean);
  p.SetValueGrayed(Variant(2));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(p.ValueGrayed().AsInteger(), 2);
}

TEST(CheckBoxProperties, AssignCopiesSwappedStateValues) {
  TcxCheckBoxProperties source(nullptr), copy(nullptr);
  // Swap checked and unchecked through a free value.
  source.SetValueGrayed(Variant(2));
  source.SetValueChecked(Variant("tmp"));
  source.SetValueUnchecked(Variant(true));
  source.SetValueChecked(Variant(false));
  ASSERT_EQ(source.GetStateByValue(Variant(false)), cbsChecked);
  source.SetAllowGrayed(true);
  source.SetNullStyle(nssInactive);
  source.SetDisplayChecked("Yes");
  copy.Assign(&source);
  EXPECT_EQ(copy.GetStateByValue(Variant(false)), cbsChecked);
  EXPECT_EQ(copy.GetStateByValue(Variant(true)), cbsUnchecked);
  EXPECT_EQ(copy.ValueGrayed().AsInteger(), 2);
  EXPECT_TRUE(copy.AllowGrayed());
  EXPECT_EQ(copy.NullStyle(), nssInactive);
  EXPECT_EQ(copy.DisplayChecked(), "Yes");
}

class CheckBoxFormTest : public CheckBoxTest {
protected:
  TcxCheckBox* MakeBox(TForm* AForm, int X, int Y, const String& ACaption) {
    auto* box = new TcxCheckBox(AForm);
    box->SetParent(AForm);
    box->SetLeft(X);
    box->SetTop(Y);
    box->SetCaption(ACaption);
    return box;
  }
  void ClickAt(TControl* AControl, int X, int Y) {
    const TPoint p = AControl->ClientToScreen(TPoint{X, Y});
    InjectClick(p.x, p.y);
    Pump();
  }
};

TEST_F(CheckBoxFormTest, TogglingCyclesWithAndWithoutGrayed) {
  TForm* f = MakeForm();
  TcxCheckBox* box = MakeBox(f, 10, 10, "Box");
  EXPECT_EQ(box->Width(), 121);
  EXPECT_EQ(box->State(), cbsUnchecked);
  const struct {
    bool AllowGrayed;
    Variant Start;
    TcxCheckBoxState Steps[3];
  } cases[] = {
      {false, Null(), {cbsChecked, cbsUnchecked, cbsChecked}},
      {true, Variant(false), {cbsGrayed, cbsChecked, cbsUnchecked}},
  };
  for (const auto& c : cases) {
    box->Properties()->SetAllowGrayed(c.AllowGrayed);
    box->SetEditValue(c.Start);
    for (TcxCheckBoxState expected : c.Steps) {
      box->Toggle();
      EXPECT_EQ(box->State(), expected) << c.AllowGrayed;
    }
  }
  box->SetChecked(true);
  EXPECT_EQ(box->EditValue().VarType(), varBoolean);
  box->Properties()->SetValueChecked(Variant("Y"));
  box->Properties()->SetValueUnchecked(Variant("N"));
  box->SetChecked(true);
  EXPECT_EQ(VarToStr(box->EditValue()), "Y");
}

TEST_F(CheckBoxFormTest, EventsByCodeAndByTheUser) {
  TForm* f = MakeForm();
  TcxCheckBox* box = MakeBox(f, 10, 10, "Box");
  f->Show();
  Pump();
  TCheckEvents events;
  events.Attach(box);
  box->SetChecked(true);
  EXPECT_EQ(events.Text(), "value click change");
  events.Log.clear();
  box->SetChecked(true);  // no change, no event
  EXPECT_EQ(events.Text(), "");
  box->Toggle();
  EXPECT_EQ(events.Text(), "click change value");
}

TEST_F(CheckBoxFormTest, MouseTogglesOnReleaseInsideOnlyAndDoubleClicksToggleTwice) {
  TForm* f = MakeForm();
  TcxCheckBox* box = MakeBox(f, 10, 10, "Box");
  f->Show();
  Pump();
  TCheckEvents events;
  events.Attach(box);
  // Pressed, dragged out, released outside.
  TPoint p = box->ClientToScreen(TPoint{8, 8});
  InjectMouseMove(p.x, p.y);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_EQ(box->ViewInfo()->GlyphState, cgsPressed);
  p = box->ClientToScreen(TPoint{200, 200});
  InjectMouseMove(p.x, p.y);
  Pump();
  EXPECT_EQ(box->ViewInfo()->GlyphState, cgsNormal);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(box->State(), cbsUnchecked);
  EXPECT_EQ(events.Text(), "");
  // Released inside.
  ClickAt(box, 8, 8);
  EXPECT_EQ(box->State(), cbsChecked);
  EXPECT_EQ(events.Text(), "click change value");
  // A double click is two presses: two toggles.
  events.Log.clear();
  p = box->ClientToScreen(TPoint{8, 8});
  InjectClick(p.x, p.y);
  InjectClick(p.x, p.y);
  Pump();
  EXPECT_EQ(box->State(), cbsChecked);
  EXPECT_EQ(events.Text(), "click change value click change value");
}

TEST_F(CheckBoxFormTest, SpaceTogglesOnReleaseAndTheAcceleratorToggles) {
  TForm* f = MakeForm();
  TcxCheckBox* box = MakeBox(f, 10, 10, "&Run");
  auto* other = MakeBox(f, 10, 40, "Other");
  f->Show();
  other->SetFocus();
  Pump();
  EXPECT_NE(f->Perform(CM_DIALOGCHAR, 'r'), 0);
  EXPECT_TRUE(box->Focused());
  EXPECT_EQ(box->State(), cbsChecked);
  InjectKey(VK_SPACE, true);
  Pump();
  EXPECT_EQ(box->ViewInfo()->GlyphState, cgsPressed);
  EXPECT_EQ(box->State(), cbsChecked);
  InjectKey(VK_SPACE, false);
  Pump();
  EXPECT_EQ(box->State(), cbsUnchecked);
  EXPECT_FALSE(box->SpaceHeld());
}

TEST_F(CheckBoxFormTest, TheFocusRectangleGoesWithTheFocus) {
  TForm* f = MakeForm();
  TcxCheckBox* box = MakeBox(f, 10, 10, "Focus");
  TcxCheckBox* other = MakeBox(f, 10, 40, "Other");
  f->Show();
  other->SetFocus();
  Pump();
  auto unfocused = Capture(box);
  box->SetFocus();
  Pump();
  ASSERT_FALSE(IsRectEmpty(&box->ViewInfo()->FocusRect));
  auto focused = Capture(box);
  other->SetFocus();
  Pump();
  auto after = Capture(box);
  int differing = 0, stale = 0;
  for (int y = 0; y < box->Height(); ++y)
    for (int x = 0; x < box->Width(); ++x) {
      differing += focused->Canvas()->Pixels(x, y) != unfocused->Canvas()->Pixels(x, y);
      stale += after->Canvas()->Pixels(x, y) != unfocused->Canvas()->Pixels(x, y);
    }
  EXPECT_GT(differing, 10);
  EXPECT_EQ(stale, 0);
  // A box without a caption shows none, and neither does a centred glyph.
  box->SetCaption("");
  box->SetFocus();
  Pump();
  EXPECT_TRUE(IsRectEmpty(&box->ViewInfo()->FocusRect));
  box->SetCaption("Centred");
  box->Properties()->SetAlignment(taCenter);
  Pump();
  ASSERT_TRUE(box->Focused());
  EXPECT_TRUE(IsRectEmpty(&box->ViewInfo()->FocusRect));
  // The whole text rectangle when asked for, grown by one pixel.
  box->Properties()->SetAlignment(taLeftJustify);
  box->Properties()->SetFullFocusRect(true);
  Pump();
  const TRect text = box->ViewInfo()->TextRect, focus = box->ViewInfo()->FocusRect;
  EXPECT_EQ(focus.left, text.left - 1);
  EXPECT_EQ(focus.top, text.top - 1);
  EXPECT_EQ(focus.right, std::min<int>(text.right + 1, box->Width() - 1));
}

TEST_F(CheckBoxFormTest, LoadingAStoredStateFiresNoClick) {
  RegisterClass(TcxCheckBox::StaticClass());
  TForm* f = MakeForm();
  auto* box = new TcxCheckBox(f);
  TCheckEvents events;
  events.Attach(box);
  TextToComponent("object Box: TcxCheckBox\n  State = cbsChecked\nend\n", box);
  EXPECT_EQ(box->State(), cbsChecked);
  EXPECT_EQ(events.Text(), "");
  // An unbound box loaded without a state starts unchecked, never grayed.
  auto* plain = new TcxCheckBox(f);
  plain->SetEditValue(Null());
  TextToComponent("object Plain: TcxCheckBox\nend\n", plain);
  EXPECT_EQ(plain->State(), cbsUnchecked);
}

TEST_F(CheckBoxFormTest, ActionLinksTheCheckedState) {
  TForm* f = MakeForm();
  TcxCheckBox* box = MakeBox(f, 10, 10, "Linked");
  auto* action = new TAction(f);
  action->SetCaption("Linked");
  int executed = 0;
  struct TCount {
    int* N;
    void Hit(TObject*) { ++*N; }
  } count{&executed};
  action->OnExecute = TNotifyEvent(&count, &TCount::Hit);
  action->SetChecked(true);
  box->SetAction(action);
  EXPECT_EQ(box->ActionLink()->ClassType(), TcxCheckBoxActionLink::StaticClass());
  EXPECT_TRUE(box->Checked());
  action->SetChecked(false);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(executed, 0);  // following the action runs it no second time
}

// Form data keeps only what differs from the defaults: display texts compared case-sensitively,
// state values by exact type, and the box's state unless its action already gives it.
TEST_F(CheckBoxFormTest, StorageKeepsOnlyWhatDiffersFromTheDefaults) {
  TcxCheckBoxProperties p(nullptr);
  const auto stored = [](const TObject* AObject, const char* AName) {
    PPropInfo info = GetPropInfo(AObject, AName);
    return info && IsStoredProp(AObject, info);
  };
  for (const char* name : {"DisplayChecked", "DisplayUnchecked", "DisplayGrayed", "ValueChecked", "ValueUnchecked",
                           "ValueGrayed", "Caption"})
    EXPECT_FALSE(stored(&p, name)) << name;
  const struct {
    const char* Name;
    std::function<void(TcxCheckBoxProperties&)> Write;
    bool Stored;
  } cases[] = {
      {"DisplayChecked", [](TcxCheckBoxProperties& q) { q.SetDisplayChecked("true"); }, true},
      {"DisplayChecked", [](TcxCheckBoxProperties& q) { q.SetDisplayChecked("True"); }, false},
      {"DisplayUnchecked", [](TcxCheckBoxProperties& q) { q.SetDisplayUnchecked("Off"); }, true},
      {"DisplayGrayed", [](TcxCheckBoxProperties& q) { q.SetDisplayGrayed("?"); }, true},
      {"ValueChecked", [](TcxCheckBoxProperties& q) { q.SetValueChecked(Variant(1)); }, true},
      {"ValueChecked", [](TcxCheckBoxProperties& q) { q.SetValueChecked(Variant("True")); }, true},
      {"ValueChecked", [](TcxCheckBoxProperties& q) { q.SetValueChecked(Variant(true)); }, false},
      {"ValueUnchecked", [](TcxCheckBoxProperties& q) { q.SetValueUnchecked(Variant(0)); }, true},
      {"ValueUnchecked", [](TcxCheckBoxProperties& q) { q.SetValueUnchecked(Variant(false)); }, false},
      {"ValueGrayed", [](TcxCheckBoxProperties& q) { q.SetValueGrayed(Variant(2)); }, true},
      {"ValueGrayed", [](TcxCheckBoxProperties& q) { q.SetValueGrayed(Null()); }, false},
      {"Caption", [](TcxCheckBoxProperties& q) { q.SetCaption("Legacy"); }, false},
  };
  for (const auto& c : cases) {
    c.Write(p);
    EXPECT_EQ(stored(&p, c.Name), c.Stored) << c.Name;
  }

  // The box: Checked never; State unless the action's Checked maps to it.
  TForm* f = MakeForm();
  TcxCheckBox* box = MakeBox(f, 10, 10, "Stored");
  box->SetChecked(true);
  EXPECT_FALSE(stored(box, "Checked"));
  EXPECT_TRUE(stored(box, "State"));
  auto* action = new TAction(f);
  action->SetChecked(true);
  box->SetAction(action);
  EXPECT_FALSE(stored(box, "State"));
  box->SetState(cbsGrayed);
  EXPECT_TRUE(stored(box, "State"));
  action->SetChecked(false);
  box->SetState(cbsUnchecked);
  EXPECT_FALSE(stored(box, "State"));
}

// Auto size keeps the width and fits the height to the larger of the glyph (plus 4) and the
// caption in its text rectangle: one line, or with MultiLine every line the caption wraps into.
TEST_F(CheckBoxFormTest, AutoSizeFitsTheHeightToTheGlyphOrTheCaption) {
  TForm* f = MakeForm(0, 0, 400, 300);
  f->Show();
  const String longCaption = "Copy the built scenery into the simulator folder afterwards";
  const struct {
    int FontSize;
    bool MultiLine;
    const char* Caption;
    int Lines;  // 0: the glyph sets the height; 1: one caption line; 3: at least three lines
  } cases[] = {
      {8, false, "Box", 0},
      {8, false, longCaption.c_str(), 0},
      {28, false, "Box", 1},
      {8, true, "Box", 0},
      {8, true, longCaption.c_str(), 3},
  };
  int fixed = -1;  // the editor's fixed part around the content, the same in every case
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Caption) + (c.MultiLine ? " multi-line" : ""));
    TcxCheckBox* box = MakeBox(f, 10, 10, c.Caption);
    box->Style()->Font()->SetSize(c.FontSize);
    box->Properties()->SetMultiLine(c.MultiLine);
    box->SetAutoSize(true);
    Pump();
    EXPECT_EQ(box->Width(), 121);
    const TRect glyph = box->ViewInfo()->CheckRect;
    TBitmap probe(8, 8);
    probe.Canvas()->SetFont(box->Style()->Font());
    const int line = probe.Canvas()->TextHeight("Gg");
    if (c.Lines == 0) {
      EXPECT_GT(glyph.bottom - glyph.top + 4, line);
      if (fixed < 0) fixed = box->Height() - (glyph.bottom - glyph.top + 4);
      EXPECT_EQ(box->Height(), glyph.bottom - glyph.top + 4 + fixed);
    } else if (c.Lines == 1) {
      // The line fits the text rectangle, which the client area holds with its margins.
      const TcxCustomCheckBoxViewInfo* v = box->ViewInfo();
      const int margins = (v->ClientRect.bottom - v->ClientRect.top) - (v->TextRect.bottom - v->TextRect.top);
      EXPECT_EQ(v->TextRect.bottom - v->TextRect.top, line);
      EXPECT_EQ(box->Height(), line + margins + fixed);
    } else {
      EXPECT_GE(box->Height(), c.Lines * line + fixed);
      // The text rectangle holds the whole wrapped caption, and its last line is painted.
      const TRect text = box->ViewInfo()->TextRect;
      TRect wrapped{0, 0, text.right - text.left, 0};
      DrawText(probe.Canvas()->Handle(), c.Caption, &wrapped, DT_WORDBREAK | DT_CALCRECT);
      EXPECT_LE(wrapped.bottom - wrapped.top, text.bottom - text.top);
      auto shot = Capture(box);
      int ink = 0;
      for (int y = text.top + (wrapped.bottom - wrapped.top) - line; y < text.bottom; ++y)
        for (int x = text.left; x < text.right; ++x) ink += (shot->Canvas()->Pixels(x, y) & 0xFFFFFF) == 0;
      EXPECT_GT(ink, 10);
    }
    delete box;
  }
}

// In a cell without a caption the glyph is centred unless the cell follows the alignment.
TEST_F(CheckBoxFormTest, InPlaceGlyphIsCentredUnlessTheAlignmentIsFollowed) {
  const struct {
    bool UseAlignment;
    TAlignment Alignment;
    int Where;  // -1 left, 0 centred, 1 right
  } cases[] = {
      {false, taLeftJustify, 0}, {false, taRightJustify, 0}, {true, taCenter, 0},
      {true, taLeftJustify, -1}, {true, taRightJustify, 1},
  };
  TcxEditStyle style(nullptr, false);
  for (const auto& c : cases) {
    TcxCheckBoxProperties p(nullptr);
    p.SetUseAlignmentWhenInplace(c.UseAlignment);
    p.SetAlignment(c.Alignment);
    std::unique_ptr<TcxCustomEditViewData> data = p.CreateViewData(&style, true);
    TcxCustomCheckBoxViewInfo v;
    data->CalculateViewInfo(GetContainerScreenCanvas(), TRect{0, 0, 61, 21}, false, &v, {}, 0, TPoint{-1, -1});
    const TRect area = v.ClientRect, check = v.CheckRect;
    const int g = check.right - check.left;
    ASSERT_GT(g, 0);
    EXPECT_EQ(check.top - area.top, (area.bottom - area.top - (check.bottom - check.top)) / 2);
    const int expected = c.Where < 0   ? area.left + 2
                         : c.Where > 0 ? area.right - 2 - g
                                       : area.left + 2 + (area.right - area.left - 2 - g) / 2;
    EXPECT_EQ(check.left, expected) << c.UseAlignment << " " << int(c.Alignment);
    EXPECT_TRUE(v.Text.empty());
  }
}

TEST_F(CheckBoxFormTest, ReferenceImagesOfTheLooks) {
  TForm* f = MakeForm(0, 0, 280, 170);
  f->SetBorderStyle(bsNone);
  TcxCheckBox* left = MakeBox(f, 4, 4, "Left");
  left->SetChecked(true);
  TcxCheckBox* right = MakeBox(f, 4, 30, "Right");
  right->Properties()->SetAlignment(taRightJustify);
  TcxCheckBox* centred = MakeBox(f, 140, 4, "Centred");
  centred->Properties()->SetAlignment(taCenter);
  centred->SetEditValue(Null());
  // Auto-sized to every line of its caption.
  TcxCheckBox* multi = MakeBox(f, 4, 56, "A caption long enough for three lines");
  multi->Properties()->SetMultiLine(true);
  TcxCheckBox* disabled = MakeBox(f, 140, 30, "Disabled");
  disabled->SetChecked(true);
  disabled->SetEnabled(false);
  TcxCheckBox* focused = MakeBox(f, 140, 56, "Focused");
  TcxCheckBox* flat = MakeBox(f, 140, 82, "Flat grey");
  flat->Style()->SetBorderStyle(ebsUltraFlat);
  flat->SetEditValue(Null());
  f->Show();
  focused->SetFocus();
  Pump();
  ExpectBitmapMatchesReference(Capture(f)->Handle(), "tests/ui/editorset", "ui_editorset", "cxCheckBoxes");
}

}  // namespace
