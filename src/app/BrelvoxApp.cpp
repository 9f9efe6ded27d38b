#include "app/BrelvoxApp.h"

#include "app/uMainForm.h"
#include "app/uMainFormInternal.h"
#include "platform/controls/NativeControls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/Screen.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxContainer.h"
#include "ui/foundation/cxControls.h"

TBrelvoxApplication::TBrelvoxApplication(bool AShowOnScreen) {
  if (AShowOnScreen) {
    FOnScreen = std::make_unique<TFormResponder>();
    FOnScreenScope = std::make_unique<TModalResponderScope>(*FOnScreen);
  }
  InitNativeControls();
  bx_app::StartPageControls();
  dxBarInitialize();
  Application().Initialize();
  Application().SetTitle("Brelvox");
  SetDesktopCloseHandler(&TBrelvoxApplication::DesktopCloseRequested);
}

TBrelvoxApplication::~TBrelvoxApplication() {
  SetDesktopCloseHandler({});
  if (TMainForm* Form = MainForm()) {
    Application().SetMainForm(nullptr);
    delete Form;
  }
  dxBarFinalize();
  bx_app::EndPageControls();
  cxFinalizeContainer();
  cxFinalizeControls();
  FOnScreenScope.reset();
}

TMainForm* TBrelvoxApplication::CreateMainForm() {
  auto* Form = Application().CreateForm<TMainForm>();
  Application().SetMainForm(Form);
  Form->Show();
  return Form;
}

TMainForm* TBrelvoxApplication::MainForm() const { return dynamic_cast<TMainForm*>(Application().MainForm()); }

void TBrelvoxApplication::PaintFirstFrame() {
  Application().ProcessMessages();
  UpdateScreen();
}

void TBrelvoxApplication::Run() { Application().Run(); }

void TBrelvoxApplication::DesktopCloseRequested() {
  TCustomForm* Form = Application().MainForm();
  if (!Form) {
    PostQuitMessage(0);
    return;
  }
  HWND Window = Form->Handle();
  if (!IsWindowEnabled(Window)) return;
  MSG Waiting;
  if (PeekMessage(&Waiting, Window, WM_CLOSE, WM_CLOSE, PM_NOREMOVE)) return;
  PostMessage(Window, WM_CLOSE, 0, 0);
}
