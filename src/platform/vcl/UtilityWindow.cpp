#include "platform/vcl/UtilityWindow.h"

#include "platform/vcl/Controls.h"
#include "platform/win/Screen.h"

TUtilityWindow::TUtilityWindow(TUtilityWindowMethod Method) : FMethod(Method) {
  FStartHandler = AddScreenStartHandler([this] { Make(); });
  if (ScreenInitialized()) Make();
}

TUtilityWindow::~TUtilityWindow() {
  RemoveScreenStartHandler(FStartHandler);
  if (FHandle && ScreenInitialized() && IsWindow(FHandle)) DeallocateHWnd(FHandle);
}

HWND TUtilityWindow::Handle() const { return FHandle && IsWindow(FHandle) ? FHandle : nullptr; }

void TUtilityWindow::Make() { FHandle = AllocateHWnd(FMethod); }
