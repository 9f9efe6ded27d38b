#include "ui/shell/cxShellBrowserDialog.h"

#include "platform/vcl/Forms.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/shell/cxShellBrowser.h"

void TcxDlgShellRoot::PublishProperties(TPublisher<TcxDlgShellRoot>& P) {
  P.Property("CustomPath", &TcxDlgShellRoot::CustomPath, &TcxDlgShellRoot::SetCustomPath);
  P.Property("BrowseFolder", &TcxDlgShellRoot::BrowseFolder, &TcxDlgShellRoot::SetBrowseFolder).Default(bfDesktop);
}

void TcxDlgShellRoot::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxDlgShellRoot*>(Source)) {
    FCustomPath = S->FCustomPath;
    FBrowseFolder = S->FBrowseFolder;
  } else {
    TPersistent::Assign(Source);
  }
}

void TcxDlgShellOptions::PublishProperties(TPublisher<TcxDlgShellOptions>& P) {
  P.Property("ContextMenus", &TcxDlgShellOptions::GetContextMenus, &TcxDlgShellOptions::SetContextMenus).Default(true);
  P.Property("ShowFolders", &TcxDlgShellOptions::GetShowFolders, &TcxDlgShellOptions::SetShowFolders).Default(true);
  P.Property("ShowHidden", &TcxDlgShellOptions::GetShowHidden, &TcxDlgShellOptions::SetShowHidden).Default(false);
  P.Property("ShowNonFolders", &TcxDlgShellOptions::GetShowNonFolders, &TcxDlgShellOptions::SetShowNonFolders)
      .Default(false);
  P.Property("ShowToolTip", &TcxDlgShellOptions::GetShowToolTip, &TcxDlgShellOptions::SetShowToolTip).Default(true);
  P.Property("TrackShellChanges", &TcxDlgShellOptions::GetTrackShellChanges,
             &TcxDlgShellOptions::SetTrackShellChanges)
      .Default(true);
}

void TcxDlgShellOptions::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxDlgShellOptions*>(Source)) {
    ContextMenus = S->ContextMenus;
    ShowFolders = S->ShowFolders;
    ShowHidden = S->ShowHidden;
    ShowNonFolders = S->ShowNonFolders;
    ShowToolTip = S->ShowToolTip;
    TrackShellChanges = S->TrackShellChanges;
  } else {
    TPersistent::Assign(Source);
  }
}

TcxCustomShellBrowserDialog::TcxCustomShellBrowserDialog(TComponent* AOwner)
    : TComponent(AOwner),
      FLookAndFeel(std::make_unique<TcxLookAndFeel>(this)),
      FRoot(std::make_unique<TcxDlgShellRoot>()),
      FOptions(std::make_unique<TcxDlgShellOptions>()) {}

TcxCustomShellBrowserDialog::~TcxCustomShellBrowserDialog() = default;

void TcxCustomShellBrowserDialog::SetLookAndFeel(TcxLookAndFeel* Value) { FLookAndFeel->Assign(Value); }

TcxShellBrowserDlg* TcxCustomShellBrowserDialog::CreateDialogForm() { return new TcxShellBrowserDlg(&Application()); }

bool TcxCustomShellBrowserDialog::Execute() {
  TCursor OldCursor = Screen().Cursor();
  Screen().SetCursor(crHourGlass);
  struct TEnd {
    TcxCustomShellBrowserDialog* D;
    TCursor Cursor;
    ~TEnd() {
      delete D->FDlg;
      D->FDlg = nullptr;
      Screen().SetCursor(Cursor);
    }
  } End{this, OldCursor};
  FDlg = CreateDialogForm();
  if (!FTitle.empty()) FDlg->SetCaption(FTitle);
  if (!FFolderLabelCaption.empty()) FDlg->lblFolder->SetCaption(FFolderLabelCaption);
  TcxShellOptions* Options = FDlg->cxStv->Options();
  Options->SetShowFolders(FOptions->ShowFolders);
  Options->SetShowToolTip(FOptions->ShowToolTip);
  Options->SetTrackShellChanges(FOptions->TrackShellChanges);
  Options->SetContextMenus(FOptions->ContextMenus);
  Options->SetShowNonFolders(FOptions->ShowNonFolders);
  Options->SetShowHidden(FOptions->ShowHidden);
  FDlg->cxStv->Root()->SetBrowseFolder(FRoot->BrowseFolder());
  FDlg->cxStv->Root()->SetCustomPath(FRoot->CustomPath());
  FDlg->cxStv->SetShowButtons(FShowButtons);
  FDlg->cxStv->SetShowInfoTips(FShowInfoTips);
  FDlg->cxStv->SetShowLines(FShowLines);
  FDlg->cxStv->SetShowRoot(FShowRoot);
  FDlg->cxStv->SetPath(FPath);
  FDlg->LookAndFeel()->SetMasterLookAndFeel(FLookAndFeel.get());
  // The normal cursor while the form is up.
  Screen().SetCursor(OldCursor);
  bool Result = FDlg->ShowModal() == mrOk;
  if (Result) FPath = FDlg->cxStv->Path();
  return Result;
}

void TcxShellBrowserDialog::PublishProperties(TPublisher<TcxShellBrowserDialog>& P) {
  P.Property("FolderLabelCaption", &TcxShellBrowserDialog::FolderLabelCaption,
             &TcxShellBrowserDialog::SetFolderLabelCaption);
  P.Property("Path", &TcxShellBrowserDialog::Path, &TcxShellBrowserDialog::SetPath);
  P.Property("ShowButtons", &TcxShellBrowserDialog::ShowButtons, &TcxShellBrowserDialog::SetShowButtons).Default(true);
  P.Property("ShowInfoTips", &TcxShellBrowserDialog::ShowInfoTips, &TcxShellBrowserDialog::SetShowInfoTips)
      .Default(false);
  P.Property("ShowLines", &TcxShellBrowserDialog::ShowLines, &TcxShellBrowserDialog::SetShowLines).Default(true);
  P.Property("ShowRoot", &TcxShellBrowserDialog::ShowRoot, &TcxShellBrowserDialog::SetShowRoot).Default(true);
  P.Property("Title", &TcxShellBrowserDialog::Title, &TcxShellBrowserDialog::SetTitle);
}
