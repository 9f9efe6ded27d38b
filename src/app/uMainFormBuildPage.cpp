// The main window's settings file and its Build page: folder fields with their dialogs, the
// option boxes, the Backups menu check, and the build itself.

#include "app/uMainForm.h"

#include "app/ovcstate.h"
#include "app/uMainFormBuildHost.h"
#include "app/uMainFormSettings.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/win/ShellApi.h"
#include "qor/uQor_Variant.h"
#include "qor/uQor_XML.h"
#include "app/uMainFormTags.h"
#include "scenery/uBuild.h"
#include "ui/bars/dxBarItems.h"
#include "ui/editors/cxMemo.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/shell/cxShellBrowserDialog.h"

void TMainForm::LoadSettings() {
  const TMainFormSettings S = LoadSettingsFile(kSettingsFileName);
  eFSXFolder->SetText(S.FSXFolder);
  eTerrainSDKFolder->SetText(S.TerrainSDKFolder);
  eBGLCompSDKFolder->SetText(S.BGLCompSDKFolder);
  eFWToolsFolder->SetText(S.FWToolsFolder);
  eOutputFolder->SetText(S.OutputFolder);
  // In this order: a stored "RunSDKTools" off unchecks and disables the copy box (its click
  // handler) before the copy value is set.
  cbAutoReverse->SetChecked(S.AutoReverse);
  cbRunSDKTools->SetChecked(S.RunSDKTools);
  cbCopyToFSX->SetChecked(S.CopyToFSX);
  miSaveWindowPositionAndSize->SetDown(S.RememberWindowPositionAndSize);
  // The store restores the window's place after FormCreate only when this is on.
  OvcFormState1->SetActive(miSaveWindowPositionAndSize->Down());
  bool First = true;
  for (const String& File : S.KmlFiles) {
    if (!FileExists(File)) continue;
    AddProjectFile(File, First);
    First = false;
  }
}

TMainFormSettings TMainForm::CurrentSettings() {
  TMainFormSettings S;
  S.KmlFiles = ProjectFiles();
  S.FSXFolder = eFSXFolder->Text();
  S.TerrainSDKFolder = eTerrainSDKFolder->Text();
  S.BGLCompSDKFolder = eBGLCompSDKFolder->Text();
  S.FWToolsFolder = eFWToolsFolder->Text();
  S.OutputFolder = eOutputFolder->Text();
  S.AutoReverse = cbAutoReverse->Checked();
  S.RunSDKTools = cbRunSDKTools->Checked();
  S.CopyToFSX = cbCopyToFSX->Checked();
  S.RememberWindowPositionAndSize = miSaveWindowPositionAndSize->Down();
  return S;
}

void TMainForm::SaveSettings() { SaveSettingsFile(CurrentSettings(), kSettingsFileName); }

void TMainForm::cbRunSDKToolsClick(TObject* Sender) {
  // Copying to the simulator is possible only when the tools run.
  if (!cbRunSDKTools->Checked()) cbCopyToFSX->SetChecked(false);
  cbCopyToFSX->SetEnabled(cbRunSDKTools->Checked());
}

void TMainForm::miSaveBackupsClick(TObject* Sender) {
  XML_KML1->SetSaveBackups(miSaveBackups->Down());
  XML_Tags1->SetSaveBackups(miSaveBackups->Down());
}

void TMainForm::ChooseFolder(TcxShellBrowserDialog* ADialog, TcxTextEdit* AField) {
  ADialog->SetPath(AField->Text());
  if (ADialog->Execute()) AField->SetText(ADialog->Path());
}

void TMainForm::OpenFolder(TcxTextEdit* AField) {
  ShellExecute(Handle(), "open", AField->Text().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void TMainForm::butChooseFSXFolderClick(TObject*) { ChooseFolder(sbFSXFolder, eFSXFolder); }
void TMainForm::butChooseTerrainSDKFolderClick(TObject*) { ChooseFolder(sbTerrainSDKFolder, eTerrainSDKFolder); }
void TMainForm::butChooseBGLCompSDKFolderClick(TObject*) { ChooseFolder(sbBGLCompSDKFolder, eBGLCompSDKFolder); }
void TMainForm::butChooseFWToolsFolderClick(TObject*) { ChooseFolder(sbFWToolsFolder, eFWToolsFolder); }
void TMainForm::butChooseOutputFolderClick(TObject*) { ChooseFolder(sbOutputFolder, eOutputFolder); }
void TMainForm::butOpenFSXFolderClick(TObject*) { OpenFolder(eFSXFolder); }
void TMainForm::butOpenOutputFolderClick(TObject*) { OpenFolder(eOutputFolder); }

void TMainForm::ClearLog() { memLog->Lines()->Clear(); }
void TMainForm::AddLogLine(const String& ALine) { memLog->Lines()->Add(ALine); }

std::vector<String> TMainForm::BuildLog() const {
  std::vector<String> Lines;
  for (int I = 0; I < memLog->Lines()->Count(); ++I) Lines.push_back(memLog->Lines()->Strings(I));
  return Lines;
}

void TMainForm::butBuildClick(TObject* Sender) {
  PostOpenEditors();
  TMainFormBuildHost Host(*this);
  RunBuild(Host);
}
