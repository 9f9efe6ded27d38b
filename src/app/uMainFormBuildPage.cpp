// The main window's settings file and its Build page: folder fields with their dialogs, the
// option boxes, the Backups menu check, and the build itself.

#include "app/uMainForm.h"

#include "app/ovcstate.h"
#include "app/uMainFormBuildHost.h"
#include "app/uMainFormSettings.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/ShellApi.h"
#include "qor/uQor_Variant.h"
#include "qor/uQor_XML.h"
#include "app/uMainFormTags.h"
#include "scenery/uBuild.h"
#include "ui/bars/dxBarItems.h"
#include "ui/editors/cxMemo.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/grids/cxTL.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/shell/cxShellBrowserDialog.h"

void TMainForm::LoadSettings() {
  // The window-position store's old file of its own joins the settings file first; when it
  // cannot, the old file stays for a later start and this one goes on without it.
  try {
    MergeLegacyStoreFile(kSettingsFileName, kLegacyStoreFileName);
  } catch (const Exception&) {
  }
  const TMainFormSettings S = LoadSettingsFile(kSettingsFileName);
  SetFolder(eFSXFolder, S.FSXFolder);
  SetFolder(eTerrainSDKFolder, S.TerrainSDKFolder);
  SetFolder(eBGLCompSDKFolder, S.BGLCompSDKFolder);
  SetFolder(eFWToolsFolder, S.FWToolsFolder);
  SetFolder(eOutputFolder, S.OutputFolder);
  // In this order: a stored "RunSDKTools" off unchecks and disables the copy box (its click
  // handler) before the copy value is set.
  cbAutoReverse->SetChecked(S.AutoReverse);
  cbRunSDKTools->SetChecked(S.RunSDKTools);
  cbCopyToFSX->SetChecked(S.CopyToFSX);
  miSaveWindowPositionAndSize->SetDown(S.RememberWindowPositionAndSize);
  // The store restores the window's place after FormCreate only when this is on.
  OvcFormState1->SetActive(miSaveWindowPositionAndSize->Down());
  // Every row that exists goes in first; then the first one's file opens. A file that fails to
  // open is shown and stays listed, and the start goes on: the other rows, the tags and the
  // close that writes them all back do not depend on it.
  const TcxTreeListFocusedChangedEvent Handler = tlProject->OnFocusedNodeChanged;
  tlProject->OnFocusedNodeChanged = nullptr;
  bool First = true;
  try {
    for (const String& File : S.KmlFiles) {
      if (!FileExists(File)) continue;
      AddProjectFile(File, First);
      First = false;
    }
  } catch (...) {
    tlProject->OnFocusedNodeChanged = Handler;
    throw;
  }
  tlProject->OnFocusedNodeChanged = Handler;
  FSettingsLoaded = true;
  if (!S.Problems.empty()) {
    String Text = "The settings file " + ResolveConfigFileName(kSettingsFileName) + " was read with changes:";
    for (const String& Problem : S.Problems) Text += "\r\n" + Problem;
    MessageDlg(Text, TMsgDlgType::mtWarning, mbOK, 0);
  }
  if (!First) {
    try {
      tlProjectFocusedNodeChanged(this);
    } catch (...) {
      Application().HandleException(this);
    }
  }
}

TMainFormSettings TMainForm::CurrentSettings() {
  TMainFormSettings S;
  S.KmlFiles = ProjectFiles();
  S.FSXFolder = FolderOf(eFSXFolder);
  S.TerrainSDKFolder = FolderOf(eTerrainSDKFolder);
  S.BGLCompSDKFolder = FolderOf(eBGLCompSDKFolder);
  S.FWToolsFolder = FolderOf(eFWToolsFolder);
  S.OutputFolder = FolderOf(eOutputFolder);
  S.AutoReverse = cbAutoReverse->Checked();
  S.RunSDKTools = cbRunSDKTools->Checked();
  S.CopyToFSX = cbCopyToFSX->Checked();
  S.RememberWindowPositionAndSize = miSaveWindowPositionAndSize->Down();
  return S;
}

void TMainForm::SaveSettings() { SaveSettingsFile(CurrentSettings(), kSettingsFileName); }

void TMainForm::SettingsChanged() {
  if (!FSettingsLoaded) return;
  try {
    SaveSettings();
  } catch (...) {
    Application().HandleException(this);
  }
}

String TMainForm::FolderOf(TcxTextEdit* AField) const {
  const String Text = AField->Text();
  for (const TFolderBytes& F : FFolderBytes)
    if (F.Field == AField && F.Shown == Text) return F.Stored;
  return Text;
}

void TMainForm::SetFolder(TcxTextEdit* AField, const String& AFolder) {
  AField->SetText(AFolder);
  for (TFolderBytes& F : FFolderBytes)
    if (F.Field == AField) {
      F.Stored = AFolder;
      F.Shown = AField->Text();
      return;
    }
  FFolderBytes.push_back(TFolderBytes{AField, AFolder, AField->Text()});
}

void TMainForm::cbRunSDKToolsClick(TObject* Sender) {
  // Copying to the simulator is possible only when the tools run.
  if (!cbRunSDKTools->Checked()) cbCopyToFSX->SetChecked(false);
  cbCopyToFSX->SetEnabled(cbRunSDKTools->Checked());
  SettingsChanged();
}

void TMainForm::cbCopyToFSXClick(TObject* Sender) { SettingsChanged(); }

void TMainForm::miSaveBackupsClick(TObject* Sender) {
  XML_KML1->SetSaveBackups(miSaveBackups->Down());
  XML_Tags1->SetSaveBackups(miSaveBackups->Down());
}

void TMainForm::ChooseFolder(TcxShellBrowserDialog* ADialog, TcxTextEdit* AField) {
  ADialog->SetPath(FolderOf(AField));
  if (!ADialog->Execute()) return;
  const String Folder = ADialog->Path();
  // OK with no folder chosen (nothing selected, or a place that is no folder of the file
  // system, such as the drives): the field keeps its folder.
  if (Folder.empty()) return;
  // The settings file could not keep it, and the window could then never be closed.
  if (!IsStorableSettingsValue(Folder))
    throw Exception("The folder name " + Folder + " holds a line break; choose a folder without one");
  SetFolder(AField, Folder);
  SettingsChanged();
}

void TMainForm::OpenFolder(TcxTextEdit* AField) {
  ShellExecute(Handle(), "open", FolderOf(AField).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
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
  TMainFormBuildHost Host(*this);
  RunBuild(Host);
}
