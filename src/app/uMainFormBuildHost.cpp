#include "app/uMainFormBuildHost.h"

#include "app/uMainForm.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "qor/gui/uQor_MessageBox.h"
#include "qor/gui/uQor_MiscPump.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxProgressBar.h"

void TMainFormBuildHost::AskSaveKml() { FForm.AskSaveKml(); }

std::vector<std::string> TMainFormBuildHost::ProjectFiles() { return FForm.ProjectFiles(); }

std::string TMainFormBuildHost::OutputFolder() { return FForm.FolderOf(FForm.eOutputFolder); }
std::string TMainFormBuildHost::TerrainSDKFolder() { return FForm.FolderOf(FForm.eTerrainSDKFolder); }
std::string TMainFormBuildHost::BGLCompSDKFolder() { return FForm.FolderOf(FForm.eBGLCompSDKFolder); }
std::string TMainFormBuildHost::FWToolsFolder() { return FForm.FolderOf(FForm.eFWToolsFolder); }
std::string TMainFormBuildHost::FSXFolder() { return FForm.FolderOf(FForm.eFSXFolder); }

bool TMainFormBuildHost::RunSDKTools() { return FForm.cbRunSDKTools->Checked(); }
bool TMainFormBuildHost::CopyToFSX() { return FForm.cbCopyToFSX->Checked(); }
bool TMainFormBuildHost::AutoReverse() { return FForm.cbAutoReverse->Checked(); }

const TTagTable& TMainFormBuildHost::Tags() {
  FTags = FForm.TagTable();
  return FTags;
}

std::string TMainFormBuildHost::MetadataTemplate(const std::string& Prefix) {
  TMemo* Memo = FForm.TemplateMemo(Prefix);
  if (!Memo) return {};
  // Every line followed by CR LF, whatever the platform's line break.
  std::string Text;
  for (int I = 0; I < Memo->Lines()->Count(); ++I) Text += Memo->Lines()->Strings(I) + "\r\n";
  return Text;
}

TRandomGenerator& TMainFormBuildHost::RandomGenerator() { return ::RandomGenerator(); }

void TMainFormBuildHost::ClearLog() { FForm.ClearLog(); }
void TMainFormBuildHost::AddLogLine(const std::string& Line) { FForm.AddLogLine(Line); }

void TMainFormBuildHost::SetProgress(double Percent) {
  FForm.ProgressBar->SetPosition(Percent);
  FForm.ProgressBar->Update();
}

void TMainFormBuildHost::SetBusyCursor(bool Busy) { Screen().SetCursor(Busy ? crHourGlass : crDefault); }

void TMainFormBuildHost::SetWindowEnabled(bool Enabled) { FForm.SetEnabled(Enabled); }

void TMainFormBuildHost::ShowSummary(const std::string& Text) { qorMBInformation(Text); }

void TMainFormBuildHost::ShowBuildResult(const std::string& Text, int ErrorCount) {
  if (ErrorCount == 0) ShowSummary(Text);
  else MessageDlg(Text, TMsgDlgType::mtWarning, mbOK, 0);
}

bool TMainFormBuildHost::RunBatchFile(const std::string& BatchFile, const std::string& WorkingDir) {
  return qorExecuteAndWait({BatchFile}, WorkingDir, qorApplicationPump());
}
