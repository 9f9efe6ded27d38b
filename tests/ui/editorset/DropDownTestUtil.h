#pragma once
// The drop-down editors' fixture: a form with combo boxes and popup editors, the keys and
// mouse of a user, and a log of the popup events with their close reasons.

#include <string>
#include <vector>

#include "ButtonTestUtil.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/editorset/cxDropDownEditPopupEdit.h"

namespace ddtest {

class DropDownTest : public estest::EditorSetTest {
protected:
  template <class T = TcxComboBox>
  T* MakeCombo(std::initializer_list<const char*> AItems = {}, int AX = 20, int AY = 20, int AWidth = 120) {
    if (!Form) {
      Form = MakeForm(0, 0, 500, 400);
      Form->Show();
    }
    auto* E = new T(Form);
    E->SetParent(Form);
    E->SetBounds(AX, AY, AWidth, 21);
    for (const char* Item : AItems) E->Properties()->Items()->Add(Item);
    Watch(E);
    Pump();
    return E;
  }
  void Watch(TcxCustomDropDownEdit* E) {
    E->Properties()->OnInitPopup = TNotifyEvent(this, &DropDownTest::InitPopup);
    E->Properties()->OnPopup = TNotifyEvent(this, &DropDownTest::Popup);
    E->Properties()->OnCloseUp = TNotifyEvent(this, &DropDownTest::CloseUp);
    E->Properties()->OnPopupFinalized = TNotifyEvent(this, &DropDownTest::Finalized);
    E->Properties()->OnClosePopup = TcxEditClosePopupEvent(this, &DropDownTest::ClosePopup);
    E->Properties()->OnChange = TNotifyEvent(this, &DropDownTest::Change);
    E->OnClick = TNotifyEvent(this, &DropDownTest::Clicked);
  }
  void InitPopup(TObject*) { Events.push_back("init"); }
  void Popup(TObject*) { Events.push_back("popup"); }
  void CloseUp(TObject*) { Events.push_back("closeup"); }
  void Finalized(TObject*) { Events.push_back("final"); }
  void ClosePopup(TcxCustomEdit*, TcxEditCloseUpReason AReason) {
    Events.push_back("close " + std::to_string(int(AReason)));
    Reasons.push_back(AReason);
  }
  void Change(TObject*) { ++Changes; }
  void Clicked(TObject*) { ++Clicks; }
  std::string Log() const {
    std::string S;
    for (const std::string& E : Events) S += (S.empty() ? "" : " ") + E;
    return S;
  }
  void Key(UINT AKey) {
    InjectKeyPress(AKey);
    Pump();
  }
  void AltKey(UINT AKey) {
    InjectKey(VK_MENU, true);
    InjectKeyPress(AKey);
    InjectKey(VK_MENU, false);
    Pump();
  }
  void Type(const char* AText) {
    InjectText(AText);
    Pump();
  }
  // Opens the popup by F4 and lets the queued open request run.
  void Open(TcxCustomDropDownEdit* E) {
    E->SetFocus();
    Pump();
    Key(VK_F4);
  }
  void ClickAt(TControl* C, int X, int Y) {
    const TPoint P = C->ClientToScreen(TPoint{X, Y});
    InjectClick(P.x, P.y);
    Pump();
  }
  TForm* Form = nullptr;
  std::vector<std::string> Events;
  std::vector<TcxEditCloseUpReason> Reasons;
  int Changes = 0, Clicks = 0;
};

}  // namespace ddtest
