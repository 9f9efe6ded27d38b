#pragma once
// The bar manager's benchmarks stand on one form: a toolbar and a sub-item with the same many
// buttons, every tenth toolbar link beginning a group, the toolbar docked on top and shown.

#include <memory>
#include <string>

#include "platform/controls/NativeControls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/foundation/cxLookAndFeels.h"

namespace benchbars {

struct TOptions {
  const char* CaptionPrefix = "Button ";  // followed by the button's number
  bool MenuGroups = false;                // the sub-item's links begin groups as the toolbar's
};

struct TFixture {
  std::unique_ptr<TForm> Form;
  TdxBarManager* Manager = nullptr;
  TdxBar* Bar = nullptr;
  TdxBarSubItem* Sub = nullptr;

  explicit TFixture(int ACount, TOptions AOptions = {}) {
    static bool Started = false;
    if (!Started) {
      InitScreen(1024, 768);
      InitNativeControls();
      Started = true;
    }
    Form = std::make_unique<TForm>(nullptr, 0);
    Form->SetBounds(0, 0, 900, 600);
    Manager = new TdxBarManager(Form.get());
    Manager->SetStyle(bmsUseLookAndFeel);
    Manager->LookAndFeel()->SetKind(lfUltraFlat);
    Sub = new TdxBarSubItem(Form.get());
    Sub->SetCaption("&Many");
    Bar = Manager->Bars()->Add();
    Bar->SetCaption("Many");
    Bar->SetDockingStyle(dsTop);
    Bar->ItemLinks()->BeginUpdate();
    Sub->ItemLinks()->BeginUpdate();
    // Items without an owner join the first manager, which frees them; owned by the form they
    // would make every insertion notify all the form's components.
    for (int i = 0; i < ACount; ++i) {
      auto* b = new TdxBarButton(nullptr);
      b->SetCaption(AOptions.CaptionPrefix + std::to_string(i));
      Bar->ItemLinks()->AddItem(b)->SetBeginGroup(i % 10 == 0);
      TdxBarItemLink* inMenu = Sub->ItemLinks()->AddItem(b);
      if (AOptions.MenuGroups) inMenu->SetBeginGroup(i % 10 == 0);
    }
    Sub->ItemLinks()->EndUpdate();
    Bar->ItemLinks()->EndUpdate();
    Form->Show();
    Bar->SetVisible(true);
    ProcessMessages();
  }
  ~TFixture() {
    Form.reset();
    ProcessMessages();
  }
  TdxBarItemLinks* Links() const { return Sub->ItemLinks(); }
  TdxBarItemLink* Last() const { return Links()->Items(Links()->Count() - 1); }
};

}  // namespace benchbars
