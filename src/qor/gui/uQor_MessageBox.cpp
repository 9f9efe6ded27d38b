#include "qor/gui/uQor_MessageBox.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

namespace {

int Confirm(const std::string& Text, UINT Buttons, bool Warning) {
  UINT flags = Buttons | (Warning ? MB_ICONWARNING : MB_ICONQUESTION) | MB_TASKMODAL | MB_TOPMOST;
  return MessageBox(Application().ActiveWindow(), Text, Application().Title(), flags);
}

}  // namespace

void qorMBInformation(const std::string& Text) {
  MessageDlg(Text, TMsgDlgType::mtInformation, mbOK, 0);
}

bool qorMBConfirmYesNo(const std::string& Text, bool Warning) {
  return Confirm(Text, MB_YESNO | MB_DEFBUTTON2, Warning) == IDYES;
}

bool qorMBConfirmYesNoCancel(const std::string& Text, int DefaultButton, bool Warning) {
  UINT defaultFlag;
  switch (DefaultButton) {
    case 1: defaultFlag = MB_DEFBUTTON1; break;
    case 2: defaultFlag = MB_DEFBUTTON2; break;
    case 3: defaultFlag = MB_DEFBUTTON3; break;
    default: throw Exception("qorMBConfirmYesNoCancel - DefaultButton out of range");
  }
  int answer = Confirm(Text, MB_YESNOCANCEL | defaultFlag, Warning);
  if (answer == IDCANCEL) Abort();
  return answer == IDYES;
}
