#pragma once
// The folder-browser form: a shell tree, a read-only edit showing the selected folder's path
// (shortened to the edit's width), OK and Cancel, and a size grip in the bottom-right corner.
//

#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editorset/cxButtons.h"
#include "ui/shell/cxShellTreeView.h"

class TcxLookAndFeel;
using TcxShellBrowserFolderEdit = TcxTextEdit;
using TcxShellBrowserButton = TcxButton;

class TcxShellBrowserDlg : public TForm {
  BX_CLASS(TcxShellBrowserDlg, TForm)
public:
  explicit TcxShellBrowserDlg(TComponent* AOwner);
  ~TcxShellBrowserDlg() override;

  TLabel* lblFolder;
  TcxShellTreeView* cxStv;
  TcxShellBrowserFolderEdit* cxTeFolder;
  TcxShellBrowserButton* cxButton1;
  TcxShellBrowserButton* cxButton2;

  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel.get(); }
  // The size grip's rectangle in client coordinates.
  const TRect& SizeGripRect() const { return FSizeGripRect; }

  void WndProc(TMessage& Message) override;

protected:
  void FormCreate(TObject* Sender);
  void FormPaint(TObject* Sender);
  void FormResize(TObject* Sender);
  void cxStvChange(TObject* Sender, TTreeNode* Node);

private:
  void UpdateFolderEdit();
  TcxShellBrowserButton* MakeButton(int ALeft, const String& ACaption, int AModalResult, int ATabOrder);
  std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
  int FSizeGripWidth = 0, FSizeGripHeight = 0;
  TRect FSizeGripRect{};
};
