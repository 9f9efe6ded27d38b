// The main window's window-position store and HTTP client, the Help menu (about box, manual,
// forum) and the commands the menus never show (project files, the update check, turning a
// list of library objects into tags).

#include "app/uMainForm.h"

#include <memory>

#include "app/ovcstate.h"
#include "app/ovcstore.h"
#include "app/uAboutForm.h"
#include "app/uMainFormInternal.h"
#include "app/uMainFormSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/DialogsFile.h"
#include "platform/vcl/IdHTTP.h"
#include "platform/win/ShellApi.h"
#include "qor/uQor_String.h"
#include "qor/uQor_XML.h"
#include "ui/bars/dxBarItems.h"

namespace {

// The five characters XML gives a meaning, as entities.
std::string LibraryObjectXmlText(const std::string& Text) {
  std::string Result;
  for (char C : Text) {
    switch (C) {
      case '&': Result += "&amp;"; break;
      case '<': Result += "&lt;"; break;
      case '>': Result += "&gt;"; break;
      case '"': Result += "&quot;"; break;
      case '\'': Result += "&apos;"; break;
      default: Result += C;
    }
  }
  return Result;
}

// The text without the blanks (spaces) around it; tabs and other white space stay.
std::string LibraryObjectTrimBlanks(const std::string& Text) {
  const size_t First = Text.find_first_not_of(' ');
  if (First == std::string::npos) return std::string();
  return Text.substr(First, Text.find_last_not_of(' ') - First + 1);
}

}  // namespace

std::string ConvertLibraryObjectLines(const std::string& Text) {
  std::string Plain = Text;
  for (size_t At = Plain.find("\r\n"); At != std::string::npos; At = Plain.find("\r\n", At)) Plain.erase(At, 1);
  std::string Result;
  size_t Start = 0;
  // Every piece between line feeds is a line, the empty one after a final line feed too.
  for (;;) {
    const size_t End = Plain.find('\n', Start);
    const std::string Line = Plain.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
    const size_t FirstBrace = Line.find('{');
    const std::string Name = LibraryObjectTrimBlanks(Line.substr(0, FirstBrace));
    std::string Guid = "{";
    if (FirstBrace != std::string::npos) {
      const size_t SecondBrace = Line.find('{', FirstBrace + 1);
      const size_t Length = SecondBrace == std::string::npos ? std::string::npos : SecondBrace - FirstBrace - 1;
      Guid += LibraryObjectTrimBlanks(Line.substr(FirstBrace + 1, Length));
    }
    const std::string XmlName = LibraryObjectXmlText(Name);
    if (Start > 0) Result += "\r\n";
    Result += "<tag><tag>SceneryObject_LibraryObject_" + XmlName + "</tag><description>SceneryObject_LibraryObject_" +
              XmlName + "</description><guid>" + LibraryObjectXmlText(Guid) +
              "</guid><Feature>SceneryObject_LibraryObject</Feature></tag>";
    if (End == std::string::npos) break;
    Start = End + 1;
  }
  return Result;
}

void TMainForm::BuildCommands() {
  // The store is switched on by the settings (LoadSettings) before it restores.
  OvcIniFileStore1 = new TOvcIniFileStore(this);
  OvcIniFileStore1->SetName("OvcIniFileStore1");
  // One settings file for the program: the window's place is a section of its own there.
  OvcIniFileStore1->SetIniFileName(kSettingsFileName);
  OvcFormState1 = new TOvcFormState(this);
  OvcFormState1->SetName("OvcFormState1");
  OvcFormState1->SetSection("MainForm");
  OvcFormState1->SetOptions(TOvcFormStateOptions{fsState, fsPosition});
  OvcFormState1->SetStorage(OvcIniFileStore1);
  OvcFormState1->SetActive(false);
  OvcFormState1->HookForm();

  idHTTP = new TIdHTTP(this);
  idHTTP->SetName("idHTTP");
  idHTTP->SetAllowCookies(true);
  idHTTP->ProxyParams()->SetProxyServer("");
  idHTTP->Request()->SetAccept("text/html, */*");
  idHTTP->Request()->SetUserAgent("Mozilla/3.0 (compatible; Indy Library)");
  idHTTP->SetHTTPOptions(TIdHTTPOptions{hoForceEncodeParams});
  UpdateServer = kBrelvoxUpdateServer;

  miSaveWindowPositionAndSize->OnClick = TNotifyEvent(this, &TMainForm::miSaveWindowPositionAndSizeClick);
  miHelpAbout->OnClick = TNotifyEvent(this, &TMainForm::miHelpAboutClick);
  miOnlineManual->OnClick = TNotifyEvent(this, &TMainForm::miOnlineManualClick);
  miHelpForum->OnClick = TNotifyEvent(this, &TMainForm::miHelpForumClick);
  miCheckForUpdate->OnClick = TNotifyEvent(this, &TMainForm::miCheckForUpdateClick);
  miFileOpenProject->OnClick = TNotifyEvent(this, &TMainForm::miFileOpenProjectClick);
  miFileSaveProject->OnClick = TNotifyEvent(this, &TMainForm::miFileSaveProjectClick);
  miDebug_ConvertLibraryObjects->OnClick = TNotifyEvent(this, &TMainForm::miDebug_ConvertLibraryObjectsClick);
}

void TMainForm::miSaveWindowPositionAndSizeClick(TObject*) {
  OvcFormState1->SetActive(miSaveWindowPositionAndSize->Down());
  SettingsChanged();
}

void TMainForm::miHelpAboutClick(TObject*) {
  RegisterAboutForm();
  std::unique_ptr<TAboutForm> About(CreateFormOf<TAboutForm>(this));
  About->ShowModal();
}

void TMainForm::miOnlineManualClick(TObject*) {
  ShellExecute(Handle(), "open", kBrelvoxManualURL, nullptr, nullptr, SW_HIDE);
}

void TMainForm::miHelpForumClick(TObject*) {
  ShellExecute(Handle(), "open", kBrelvoxForumURL, nullptr, nullptr, SW_HIDE);
}

void TMainForm::miCheckForUpdateClick(TObject*) {
  // The reply is not used yet; a failed request raises and is shown.
  (void)idHTTP->Get(UpdateServer + kBrelvoxUpdatePath);
}

void TMainForm::miFileOpenProjectClick(TObject*) {
  if (!fdOpenProject->Execute()) return;
  // The project's files are read and stepped through; the project list stays as it is.
  std::unique_ptr<TQor_XML> Project(new TQor_XML(this));
  Project->SetFilename(fdOpenProject->FileName());
  Project->SetActive(true);
  Project->SelectRoot();
  Project->SelectChildren("KMLFiles");
  if (Project->Eof()) return;
  Project->SelectChildren("KMLFile");
  while (!Project->Eof()) Project->Next();
}

void TMainForm::miFileSaveProjectClick(TObject*) {}

void TMainForm::miDebug_ConvertLibraryObjectsClick(TObject*) {
  bx_app::THourglassScope Busy;
  qorStrToFile("library objects.xml", ConvertLibraryObjectLines(qorFileToStr("library objects.txt")));
}
