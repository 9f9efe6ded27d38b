#pragma once
// Message boxes and message dialogs. Every modal question of the program goes through one
// replaceable responder: the window system installs the one that shows real dialogs, tests
// install one that records the question and returns a scripted answer. Callers never know
// which one answers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/Windows.h"

// Buttons.
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
// Icons.
// (MB_OK, MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION and MB_ICONASTERISK come with the
// window system's header.)
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0xF0;
// Default button.
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;
// Modality.
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_TOPMOST = 0x40000;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Message dialog kinds and buttons of the class library.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : uint32_t {
  mbYes = 1 << 0, mbNo = 1 << 1, mbOK = 1 << 2, mbCancel = 1 << 3, mbAbort = 1 << 4,
  mbRetry = 1 << 5, mbIgnore = 1 << 6, mbAll = 1 << 7, mbNoToAll = 1 << 8,
  mbYesToAll = 1 << 9, mbHelp = 1 << 10
};
using TMsgDlgButtons = uint32_t;
// Modal results of message dialogs (mrYes = IDYES and so on).
constexpr int mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrAbort = IDABORT,
              mrRetry = IDRETRY, mrIgnore = IDIGNORE, mrYes = IDYES, mrNo = IDNO, mrAll = 8,
              mrNoToAll = 9, mrYesToAll = 10;

// One modal question as the responder sees it. Owner is the owning window's handle value
// (0 for none); Flags are the MB_ flags (message dialogs are mapped to them as well).
struct TMessageBoxRequest {
  std::string Text;
  std::string Caption;
  UINT Flags = 0;
  uintptr_t Owner = 0;
  // The answers of the MB_ button set, in button order (IDOK alone for an unknown set).
  std::vector<int> Answers() const;
  // Button of the MB_DEFBUTTONn flag as an answer code (IDYES, IDNO...).
  int DefaultAnswer() const;
};

class IModalResponder {
public:
  virtual ~IModalResponder() = default;
  // Shows the question and returns the answer (an ID... code).
  virtual int MessageBox(const TMessageBoxRequest& Request) = 0;
};

// The responder in use. Without one installed, a program whose message loop runs
// (TApplication::Run) shows the question as a modal dialog form on the screen; otherwise the
// question is answered with its default button and the text is written to standard error, so
// a program without a screen (or a test) never blocks on a question nobody can see.
IModalResponder& ModalResponder();
// Installs a responder for the lifetime of the scope object (scopes nest).
class TModalResponderScope {
public:
  explicit TModalResponderScope(IModalResponder& Responder);
  ~TModalResponderScope();
  TModalResponderScope(const TModalResponderScope&) = delete;
  TModalResponderScope& operator=(const TModalResponderScope&) = delete;

private:
  IModalResponder* FPrevious;
};

// A responder for tests: records every question and answers from a script (first in, first
// out); with the script exhausted it answers the question's default button.
class TScriptedResponder : public IModalResponder {
public:
  std::vector<TMessageBoxRequest> Requests;
  std::vector<int> Answers;
  int MessageBox(const TMessageBoxRequest& Request) override;
};

// The responder that shows every question as a modal dialog form (the default responder
// uses it while the application's loop runs).
class TFormResponder : public IModalResponder {
public:
  int MessageBox(const TMessageBoxRequest& Request) override;
};

class TForm;
// The dialog form of a question: the text, an icon by the MB_ICON flag, the buttons of the
// MB_ button set (the MB_DEFBUTTONn one focused and answering Enter; Esc answers Cancel, or OK
// when OK is the only button). ShowModal returns the ID... answer. The caller owns the form.
TForm* CreateMessageBoxForm(const TMessageBoxRequest& Request);

// The platform's message box: Owner, text, caption, MB_ flags; returns the ID... answer.
int MessageBox(uintptr_t Owner, const std::string& Text, const std::string& Caption, UINT Flags);
// The class library's message dialog; the caption is the dialog kind's ("Information",
// "Warning", "Error", "Confirm") or the application title for mtCustom. Returns the mr... result.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
               int HelpCtx = 0);
// The class library's simple message box with the application title and an OK button.
void ShowMessage(const std::string& Msg);
