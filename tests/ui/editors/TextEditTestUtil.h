#pragma once
// Text editors for the tests: list styles as the combo boxes have them, and a fixture that
// records the change events, the clicks and what reaches the after-key-down handler.

#include <string>
#include <vector>

#include "EditTestUtil.h"
#include "ui/editors/cxTextEdit.h"

namespace texttest {

// Settings of a given editing style (the combo boxes' list styles).
class TStyledTextProperties : public TcxTextEditProperties {
  BX_CLASS(TStyledTextProperties, TcxTextEditProperties)
public:
  using TcxTextEditProperties::TcxTextEditProperties;
  int Style = esEdit;
  int GetEditingStyle() override { return Style; }
  void Assign(TPersistent* Source) override {
    if (auto* S = dynamic_cast<TStyledTextProperties*>(Source)) Style = S->Style;
    TcxTextEditProperties::Assign(Source);
  }
};

// A text editor of a list style that steps through its items, as the combo boxes do.
class TListTextEdit : public TcxTextEdit {
  BX_CLASS(TListTextEdit, TcxTextEdit)
public:
  explicit TListTextEdit(TComponent* AOwner) : TcxTextEdit(AOwner) {
    UpdateEditorClasses();
    HandlePropertiesChanged(Properties());
  }
  TClass GetPropertiesClass() override { return TStyledTextProperties::StaticClass(); }
  TStyledTextProperties* Styled() const { return static_cast<TStyledTextProperties*>(Properties()); }
  void SetStyle(int AStyle) {
    Styled()->Style = AStyle;
    Styled()->Changed();
  }
  bool CanChangeValueByLookup(bool) override { return true; }
};

class TextEditTest : public edittest::EditTest {
protected:
  template <class T = TcxTextEdit>
  T* MakeTextEdit(int AX = 20, int AY = 20, std::initializer_list<const char*> AItems = {}) {
    auto* E = MakeEdit<T>(AX, AY);
    for (const char* Item : AItems) E->Properties()->LookupItems()->Add(Item);
    Watch(E);
    return E;
  }
  void Watch(TcxCustomTextEdit* E) {
    E->Properties()->OnChange = TNotifyEvent(this, &TextEditTest::Change);
    E->Properties()->OnEditValueChanged = TNotifyEvent(this, &TextEditTest::EditValueChanged);
    E->OnClick = TNotifyEvent(this, &TextEditTest::Clicked);
    E->OnAfterKeyDown = TcxEditAfterKeyDownEvent(this, &TextEditTest::AfterKeyDown);
  }
  void Change(TObject*) { Events.push_back("change"); }
  void EditValueChanged(TObject*) { Events.push_back("value"); }
  void Clicked(TObject*) { ++Clicks; }
  // Modifier keys are left out.
  void AfterKeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (Key != VK_CONTROL && Key != VK_SHIFT && Key != VK_MENU) AfterKeys.push_back(Key);
  }
  void Type(const char* AText) {
    InjectText(AText);
    Pump();
  }
  void Key(UINT AKey) {
    InjectKeyPress(AKey);
    Pump();
  }
  void CtrlKey(UINT AKey) {
    InjectKey(VK_CONTROL, true);
    InjectKeyPress(AKey);
    InjectKey(VK_CONTROL, false);
    Pump();
  }
  std::vector<std::string> Events;
  std::vector<uint16_t> AfterKeys;
  int Clicks = 0;
};

}  // namespace texttest
