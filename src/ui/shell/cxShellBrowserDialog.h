#pragma once
// The folder-browser dialog component: Execute shows the "Browse for Folder" form modally over
// a shell tree rooted as Root says, starting at Path; OK brings the chosen folder back in Path.

#include <memory>

#include "platform/classes/Classes.h"
#include "ui/shell/cxShellCommon.h"

class TcxLookAndFeel;
class TcxShellBrowserDlg;

// The root the dialog's tree gets: values only.
class TcxDlgShellRoot : public TPersistent {
  BX_CLASS(TcxDlgShellRoot, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxDlgShellRoot>& P);
  const String& CustomPath() const { return FCustomPath; }
  void SetCustomPath(const String& Value) { FCustomPath = Value; }
  TcxBrowseFolder BrowseFolder() const { return FBrowseFolder; }
  void SetBrowseFolder(TcxBrowseFolder Value) { FBrowseFolder = Value; }
  void Assign(TPersistent* Source) override;

private:
  String FCustomPath;
  TcxBrowseFolder FBrowseFolder = bfDesktop;
};

// The options the dialog's tree gets: values only.
class TcxDlgShellOptions : public TPersistent {
  BX_CLASS(TcxDlgShellOptions, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxDlgShellOptions>& P);
  void Assign(TPersistent* Source) override;
  bool ContextMenus = true;
  bool ShowFolders = true;
  bool ShowHidden = false;
  bool ShowNonFolders = false;
  bool ShowToolTip = true;
  bool TrackShellChanges = true;

private:
  bool GetContextMenus() const { return ContextMenus; }
  void SetContextMenus(bool V) { ContextMenus = V; }
  bool GetShowFolders() const { return ShowFolders; }
  void SetShowFolders(bool V) { ShowFolders = V; }
  bool GetShowHidden() const { return ShowHidden; }
  void SetShowHidden(bool V) { ShowHidden = V; }
  bool GetShowNonFolders() const { return ShowNonFolders; }
  void SetShowNonFolders(bool V) { ShowNonFolders = V; }
  bool GetShowToolTip() const { return ShowToolTip; }
  void SetShowToolTip(bool V) { ShowToolTip = V; }
  bool GetTrackShellChanges() const { return TrackShellChanges; }
  void SetTrackShellChanges(bool V) { TrackShellChanges = V; }
};

class TcxCustomShellBrowserDialog : public TComponent {
  BX_CLASS(TcxCustomShellBrowserDialog, TComponent)
public:
  explicit TcxCustomShellBrowserDialog(TComponent* AOwner);
  ~TcxCustomShellBrowserDialog() override;

  // True when the user closed the form with OK. An invalid root raises (the form is freed
  // first).
  bool Execute();
  // The form while Execute runs (null otherwise).
  TcxShellBrowserDlg* DialogForm() const { return FDlg; }

  const String& FolderLabelCaption() const { return FFolderLabelCaption; }
  void SetFolderLabelCaption(const String& Value) { FFolderLabelCaption = Value; }
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel.get(); }
  void SetLookAndFeel(TcxLookAndFeel* Value);
  const String& Path() const { return FPath; }
  void SetPath(const String& Value) { FPath = Value; }
  TcxDlgShellRoot* Root() const { return FRoot.get(); }
  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool Value) { FShowButtons = Value; }
  TcxDlgShellOptions* Options() const { return FOptions.get(); }
  bool ShowInfoTips() const { return FShowInfoTips; }
  void SetShowInfoTips(bool Value) { FShowInfoTips = Value; }
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool Value) { FShowLines = Value; }
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool Value) { FShowRoot = Value; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }

protected:
  virtual TcxShellBrowserDlg* CreateDialogForm();

private:
  TcxShellBrowserDlg* FDlg = nullptr;
  String FFolderLabelCaption;
  std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
  String FPath;
  std::unique_ptr<TcxDlgShellRoot> FRoot;
  bool FShowButtons = true;
  std::unique_ptr<TcxDlgShellOptions> FOptions;
  bool FShowInfoTips = false;
  bool FShowLines = true;
  bool FShowRoot = true;
  String FTitle;
};

class TcxShellBrowserDialog : public TcxCustomShellBrowserDialog {
  BX_CLASS(TcxShellBrowserDialog, TcxCustomShellBrowserDialog)
public:
  static void PublishProperties(TPublisher<TcxShellBrowserDialog>& P);
  using TcxCustomShellBrowserDialog::TcxCustomShellBrowserDialog;
};
