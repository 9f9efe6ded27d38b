#include "platform/vcl/Dialogs.h"

#include <cstdio>

#include "platform/vcl/Forms.h"

namespace {

class TDefaultResponder : public IModalResponder {
public:
  int MessageBox(const TMessageBoxRequest& Request) override {
    if (Application().Running()) {
      TFormResponder forms;
      return forms.MessageBox(Request);
    }
    std::fprintf(stderr, "[%s] %s\n", Request.Caption.c_str(), Request.Text.c_str());
    return Request.DefaultAnswer();
  }
};

TDefaultResponder DefaultResponder;
IModalResponder* CurrentResponder = &DefaultResponder;

}  // namespace

std::vector<int> TMessageBoxRequest::Answers() const {
  switch (Flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

int TMessageBoxRequest::DefaultAnswer() const {
  std::vector<int> answers = Answers();
  size_t index = (Flags & MB_DEFMASK) >> 8;
  return index < answers.size() ? answers[index] : answers.front();
}

IModalResponder& ModalResponder() { return *CurrentResponder; }

TModalResponderScope::TModalResponderScope(IModalResponder& Responder)
    : FPrevious(CurrentResponder) {
  CurrentResponder = &Responder;
}

TModalResponderScope::~TModalResponderScope() { CurrentResponder = FPrevious; }

int TScriptedResponder::MessageBox(const TMessageBoxRequest& Request) {
  Requests.push_back(Request);
  if (Answers.empty()) return Request.DefaultAnswer();
  int answer = Answers.front();
  Answers.erase(Answers.begin());
  return answer;
}

int MessageBox(uintptr_t Owner, const std::string& Text, const std::string& Caption, UINT Flags) {
  TMessageBoxRequest request{Text, Caption, Flags, Owner};
  return ModalResponder().MessageBox(request);
}

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int) {
  UINT flags = 0;
  std::string caption;
  switch (DlgType) {
    case TMsgDlgType::mtWarning: flags |= MB_ICONWARNING; caption = "Warning"; break;
    case TMsgDlgType::mtError: flags |= MB_ICONERROR; caption = "Error"; break;
    case TMsgDlgType::mtInformation: flags |= MB_ICONINFORMATION; caption = "Information"; break;
    case TMsgDlgType::mtConfirmation: flags |= MB_ICONQUESTION; caption = "Confirm"; break;
    case TMsgDlgType::mtCustom: caption = Application().Title(); break;
  }
  const bool yes = Buttons & mbYes, no = Buttons & mbNo, ok = Buttons & mbOK,
             cancel = Buttons & mbCancel;
  if (yes && no && cancel) flags |= MB_YESNOCANCEL;
  else if (yes && no) flags |= MB_YESNO;
  else if (ok && cancel) flags |= MB_OKCANCEL;
  else if ((Buttons & mbRetry) && cancel) flags |= MB_RETRYCANCEL;
  else if (Buttons & mbAbort) flags |= MB_ABORTRETRYIGNORE;
  else flags |= MB_OK;
  return MessageBox(Application().ActiveWindow(), Msg, caption, flags);
}

void ShowMessage(const std::string& Msg) {
  MessageBox(Application().ActiveWindow(), Msg, Application().Title(), MB_OK);
}
