#pragma once
// A small editor for the framework's tests: settings that validate and compare values, and an
// editor hosting a native single-line edit as its inner edit (or none, for the editors that only
// paint). A log records the button and value hooks in the order they ran.

#include <string>
#include <vector>

#include "platform/vcl/StdCtrls.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"
#include "ui/editors/cxEdit.h"
#include "ui/editors/cxEditPaintUtils.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/foundation/ControlsTestUtil.h"

namespace edittest {

class TTestEdit;

class TTestEditProperties : public TcxCustomEditProperties {
  BX_CLASS(TTestEditProperties, TcxCustomEditProperties)
public:
  static void PublishProperties(TPublisher<TTestEditProperties>& P) {
    using T = TTestEditProperties;
    P.Property("Buttons", &T::Buttons, &T::SetButtons);
    P.Property("ReadOnly", &T::GetReadOnly, &T::SetReadOnly).Stored(&T::IsReadOnlyStored);
    P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter).Default(false);
    P.Property("ClickKey", &T::ClickKey, &T::SetClickKey).Default(0x4000 | 13);
  }
  explicit TTestEditProperties(TPersistent* AOwner) : TcxCustomEditProperties(AOwner) {}
  bool CanValidate() override { return true; }
  bool CanCompareEditValue() override { return true; }
  bool KeepsEntryValue() override { return true; }
  TClass GetContainerClass() override;
  void GetValueDisplayText(const Variant& AEditValue, String& AText) override { AText = VarToStr(AEditValue); }
};

// The native edit inside the test editor: it hands its keys to the editor first.
class TTestInnerEdit : public TCustomEdit, public IcxCustomInnerEdit {
  BX_CLASS(TTestInnerEdit, TCustomEdit)
public:
  explicit TTestInnerEdit(TComponent* AOwner) : TCustomEdit(AOwner) { SetBorderStyle(bsNone); }
  ~TTestInnerEdit() override { ClearObjectLinks(this); }
  TcxCustomEdit* Edit() const { return dynamic_cast<TcxCustomEdit*>(Owner()); }

  TWinControl* GetControl() override { return this; }
  TcxContainer* GetControlContainer() override { return Edit(); }
  LRESULT CallNativeWindowProc(UINT, WPARAM, LPARAM) override { return 0; }
  Variant GetEditValue() override { return Variant(Text()); }
  void SetEditValue(const Variant& Value) override { SetText(VarToStr(Value)); }
  TNotifyEvent GetOnChange() override { return OnChange; }
  void SetOnChange(const TNotifyEvent& Value) override { OnChange = Value; }
  bool GetReadOnly() override { return ReadOnly(); }
  void SetReadOnly(bool Value) override { TCustomEdit::SetReadOnly(Value); }
  void FreezeBounds(bool) override {}
  void FocusWithoutAutoSelect() override { SetFocus(); }
  void SetParent(TWinControl* AParent) override { TCustomEdit::SetParent(AParent); }

  void Dispatch(TMessage& M) override {
    TCustomEdit::Dispatch(M);
    if (M.Msg == WM_GETDLGCODE && !(GetKeyState(VK_CONTROL) < 0)) M.Result |= DLGC_WANTTAB;
  }

protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override {
    TcxObjectLinkScope Link(this);
    if (TcxCustomEdit* E = Edit()) E->KeyDown(Key, Shift);
    if (!Link.Alive()) Key = 0;
    if (Key != 0) TCustomEdit::KeyDown(Key, Shift);
  }
  void KeyPress(uint32_t& Key) override {
    TcxObjectLinkScope Link(this);
    if (TcxCustomEdit* E = Edit()) E->KeyPress(Key);
    if (!Link.Alive()) Key = 0;
    if (Key != 0) TCustomEdit::KeyPress(Key);
  }
  void KeyUp(uint16_t& Key, TShiftState Shift) override {
    TcxObjectLinkScope Link(this);
    if (TcxCustomEdit* E = Edit()) E->KeyUp(Key, Shift);
    if (!Link.Alive()) Key = 0;
    if (Key != 0) TCustomEdit::KeyUp(Key, Shift);
  }
};

// An unbound binding that records what the editor posts.
// Its data enters edit mode when the user starts a change and leaves it when the value is posted.
class TTestDataBinding : public TcxEditDataBinding {
  BX_CLASS(TTestDataBinding, TcxEditDataBinding)
public:
  using TcxEditDataBinding::TcxEditDataBinding;
  std::vector<String> Posts;
  bool FailPost = false;
  bool Editing = false;
  bool SetEditMode() override {
    Editing = true;
    return true;
  }
  bool IsModified() override { return Editing; }
  void SetStoredValue(const Variant& AValue) override {
    if (FailPost) throw Exception("The data refused the value");
    Posts.push_back(VarToStr(AValue));
    Editing = false;
  }
};

// The test editor: its value is the inner edit's text (an empty text is Null).
class TTestEdit : public TcxCustomEdit {
  BX_CLASS(TTestEdit, TcxCustomEdit)
public:
  static void PublishProperties(TPublisher<TTestEdit>& P) {
    P.Property("Properties", &TTestEdit::Properties, &TTestEdit::SetProperties);
    P.Property("AutoSize", &TTestEdit::AutoSize, &TTestEdit::SetAutoSize).Default(true);
  }
  explicit TTestEdit(TComponent* AOwner) : TcxCustomEdit(AOwner) { UpdateEditorClasses(); }

  TTestEditProperties* Properties() const { return static_cast<TTestEditProperties*>(TcxCustomEdit::Properties()); }
  void SetProperties(TTestEditProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TTestInnerEdit* Inner() const { return dynamic_cast<TTestInnerEdit*>(InnerControl()); }
  std::vector<std::string> Log;

  TClass GetPropertiesClass() override { return TTestEditProperties::StaticClass(); }
  TClass GetInnerEditClass() override { return TTestInnerEdit::StaticClass(); }
  TcxEditDataBindingClass GetDataBindingClass() override { return &cxMakeEditDataBinding<TTestDataBinding>; }
  TTestDataBinding* Binding() const { return static_cast<TTestDataBinding*>(DataBinding()); }
  String GetEditingText() override { return Inner() ? Inner()->Text() : String(); }
  // Text put into the inner edit by the editor itself is no typing.
  void SynchronizeDisplayValue() override { SetInnerEditValue(GetEditValue()); }
  void SetInnerEditValue(const Variant& Value) override {
    if (!Inner()) return;
    FSettingText = true;
    Inner()->SetText(VarToStr(Value));
    FSettingText = false;
  }
  void ContentChanged(TObject* Sender) override {
    if (!FSettingText) TcxCustomEdit::ContentChanged(Sender);
  }
  void DisplayValueToEditValue(const Variant& ADisplayValue) override {
    Variant Value;
    PrepareValue(ADisplayValue, Value, Focused());
    if (VarToStr(Value).empty()) Value = Null();
    ApplyEditValue(Value, false);
  }
  void SelectAll() override {
    if (Inner() && Inner()->HandleAllocated()) Inner()->SelectAll();
  }
  bool IsInnerEditShown() override { return true; }
  bool IsValueChangingChar(char32_t AKey) override { return AKey >= 32; }
  void HandleButtonClick(int AIndex) override { Log.push_back("down " + std::to_string(AIndex)); }
  void HandleButtonUp(int AIndex) override { Log.push_back("up " + std::to_string(AIndex)); }
  void DoButtonClick(int AIndex) override {
    Log.push_back("click " + std::to_string(AIndex));
    TcxCustomEdit::DoButtonClick(AIndex);
  }

private:
  bool FSettingText = false;
};

inline TClass TTestEditProperties::GetContainerClass() { return TTestEdit::StaticClass(); }

// An editor without inner edit: only frame and buttons.
class TTestPaintEdit : public TTestEdit {
  BX_CLASS(TTestPaintEdit, TTestEdit)
public:
  explicit TTestPaintEdit(TComponent* AOwner) : TTestEdit(AOwner) { UpdateEditorClasses(); }
  TClass GetInnerEditClass() override { return nullptr; }
};

class EditTest : public cxtest::ControlsTest {
protected:
  void TearDown() override {
    cxtest::ControlsTest::TearDown();
    cxFinalizeEdit();
    cxFinalizeEditPaintUtils();
    cxFinalizeEditUtils();
  }
  // A shown form with one test editor at (AX, AY) of size 120 x 21.
  template <class T = TTestEdit>
  T* MakeEdit(int AX = 20, int AY = 20, int AWidth = 120, int AHeight = 21) {
    if (!Form) {
      Form = MakeForm(0, 0, 400, 300);
      Form->Show();
    }
    auto* E = new T(Form);
    E->SetAutoSize(false);
    E->SetParent(Form);
    E->SetBounds(AX, AY, AWidth, AHeight);
    Pump();
    return E;
  }
  void MoveTo(TControl* C, int X, int Y) {
    const TPoint P = At(C, X, Y);
    InjectMouseMove(P.x, P.y);
    Pump();
  }
  TForm* Form = nullptr;
};

}  // namespace edittest
