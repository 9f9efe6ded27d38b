#include "app/BrelvoxApp.h"

#include "app/uMainForm.h"
#include "app/uMainFormInternal.h"
#include "platform/controls/NativeControls.h"
#include "platform/controls/UxTheme.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/Screen.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/editorset/cxEditorSetStartUp.h"
#include "ui/foundation/cxContainer.h"
#include "ui/foundation/cxControls.h"
#include "ui/foundation/dxUxThemePlatform.h"
#include "ui/shell/cxShellComboBox.h"

TBrelvoxApplication::TBrelvoxApplication(bool AShowOnScreen, TAppLook ALook) {
  if (AShowOnScreen) {
    FOnScreen = std::make_unique<TFormResponder>();
    FOnScreenScope = std::make_unique<TModalResponderScope>(*FOnScreen);
  }
  // The look first: the controls made later ask the provider whether visual styles are on,
  // and the bar manager and the scroll bars hear of a change only when it was there first.
  switch (ALook) {
    case TAppLook::Setting: UxTheme::ReloadVisualStylesSetting(); break;
    case TAppLook::Classic: UxTheme::SetVisualStylesEnabledForSession(false); break;
    case TAppLook::Themed: UxTheme::SetVisualStylesEnabledForSession(true); break;
  }
  dxInstallPlatformThemeProvider();
  InitNativeControls();
  bx_app::StartPageControls();
  dxBarInitialize();
  // Every editor kind (the shell combo box's too), repository item class and default editor
  // before the first form.
  cxProvideShellComboBoxUnit();
  cxStartEditorUnits();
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
  cxStopEditorUnits();
  dxBarFinalize();
  bx_app::EndPageControls();
  cxFinalizeContainer();
  cxFinalizeControls();
  dxSetThemeProvider(nullptr);
  UxTheme::SetVisualStylesEnabledForSession(FVisualStylesBefore);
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
