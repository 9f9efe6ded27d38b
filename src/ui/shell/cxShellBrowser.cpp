#include "ui/shell/cxShellBrowser.h"

#include "platform/gdi/Primitives.h"
#include "platform/vcl/FileCtrl.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"

TcxShellBrowserDlg::TcxShellBrowserDlg(TComponent* AOwner) : TForm(AOwner, 0) {
  SetBounds(0, 0, 316, 392);
  SetPosition(poScreenCenter);
  SetCaption("Browse for Folder");
  SetBorderStyle(bsSizeable);
  SetBorderIcons(TBorderIcons{biSystemMenu});
  Constraints()->SetMinWidth(250);
  Constraints()->SetMinHeight(300);
  SetColor(clBtnFace);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);

  lblFolder = new TLabel(this);
  lblFolder->SetParent(this);
  lblFolder->SetBounds(12, 8, 66, 13);
  lblFolder->SetCaption("Current Folder");

  cxStv = new TcxShellTreeView(this);
  cxStv->SetParent(this);
  cxStv->SetBounds(12, 56, 284, 261);
  cxStv->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
  cxStv->SetHideSelection(false);
  cxStv->SetIndent(19);
  cxStv->Options()->SetShowNonFolders(false);
  cxStv->SetRightClickSelect(true);
  cxStv->SetTabOrder(0);
  cxStv->OnChange = TTVChangedEvent(this, &TcxShellBrowserDlg::cxStvChange);

  cxTeFolder = new TcxShellBrowserFolderEdit(this);
  cxTeFolder->SetParent(this);
  cxTeFolder->SetBounds(12, 24, 284, 21);
  cxTeFolder->SetAnchors(TAnchors{akLeft, akTop, akRight});
  cxTeFolder->Properties()->SetReadOnly(true);
  cxTeFolder->Style()->SetColor(clWindow);
  cxTeFolder->SetTabOrder(1);

  cxButton1 = MakeButton(139, "OK", mrOk, 2);
  cxButton1->SetDefault(true);
  cxButton2 = MakeButton(219, "Cancel", mrCancel, 3);
  cxButton2->SetCancel(true);  // Esc closes the dialog as Cancel does

  SetActiveControl(cxStv->InnerTreeView());
  OnPaint = TNotifyEvent(this, &TcxShellBrowserDlg::FormPaint);
  OnResize = TNotifyEvent(this, &TcxShellBrowserDlg::FormResize);

  SetPopupMode(pmAuto);
  // The tree is built at once, for its default root (the desktop).
  cxStv->InnerTreeView()->HandleNeeded();
  FLookAndFeel = std::make_unique<TcxLookAndFeel>(this);
  cxStv->Style()->LookAndFeel()->SetMasterLookAndFeel(FLookAndFeel.get());
  cxStv->LookAndFeel()->SetMasterLookAndFeel(FLookAndFeel.get());
  cxTeFolder->Style()->LookAndFeel()->SetMasterLookAndFeel(FLookAndFeel.get());
  cxButton1->LookAndFeel()->SetMasterLookAndFeel(FLookAndFeel.get());
  cxButton2->LookAndFeel()->SetMasterLookAndFeel(FLookAndFeel.get());
  FormCreate(this);
}

TcxShellBrowserButton* TcxShellBrowserDlg::MakeButton(int ALeft, const String& ACaption, int AModalResult,
                                                      int ATabOrder) {
  auto* B = new TcxShellBrowserButton(this);
  B->SetParent(this);
  B->SetBounds(ALeft, 323, 75, 25);
  B->SetAnchors(TAnchors{akRight, akBottom});
  B->SetCaption(ACaption);
  B->SetModalResult(AModalResult);
  B->SetTabOrder(ATabOrder);
  return B;
}

TcxShellBrowserDlg::~TcxShellBrowserDlg() {
  // The controls go before the look and feel they follow.
  DestroyComponents();
}

void TcxShellBrowserDlg::FormCreate(TObject*) {
  FSizeGripWidth = GetSystemMetrics(SM_CXVSCROLL);
  FSizeGripHeight = GetSystemMetrics(SM_CYHSCROLL);
  FormResize(this);
}

void TcxShellBrowserDlg::UpdateFolderEdit() {
  String Path = cxStv->Path();
  if (Path.empty()) {
    cxTeFolder->SetText("");
    return;
  }
  Canvas()->SetFont(Font());
  cxTeFolder->SetText(MinimizeName(Path, Canvas(), cxTeFolder->Width()));
}

void TcxShellBrowserDlg::cxStvChange(TObject*, TTreeNode*) { UpdateFolderEdit(); }

void TcxShellBrowserDlg::FormResize(TObject*) {
  UpdateFolderEdit();
  TRect C = ClientRect();
  FSizeGripRect = TRect{C.right - FSizeGripWidth, C.bottom - FSizeGripHeight, C.right, C.bottom};
  Invalidate();
}

void TcxShellBrowserDlg::FormPaint(TObject*) {
  RECT R{FSizeGripRect.left, FSizeGripRect.top, FSizeGripRect.right, FSizeGripRect.bottom};
  HDC DC = Canvas()->Handle();
  if (FLookAndFeel->GetNativeStyle() && AreThemesAvailable({tokScrollBar})) {
    if (HTHEME Theme = OpenCachedTheme(tokScrollBar)) {
      DrawThemeBackground(Theme, DC, 10, 1, R);
      return;
    }
  }
  DrawFrameControl(DC, &R, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

void TcxShellBrowserDlg::WndProc(TMessage& M) {
  TForm::WndProc(M);
  if (M.Msg == WM_NCHITTEST && HandleAllocated()) {
    POINT P{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
    ::ScreenToClient(Handle(), &P);
    if (P.x >= FSizeGripRect.left && P.x < FSizeGripRect.right && P.y >= FSizeGripRect.top &&
        P.y < FSizeGripRect.bottom)
      M.Result = HTBOTTOMRIGHT;
  }
}
