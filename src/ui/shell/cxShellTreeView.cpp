#include "ui/shell/cxShellTreeView.h"

#include "platform/controls/CommCtrl.h"

namespace {

// The inner tree of a container: its scrolling keeps the container's bars in step.
class TcxShellTreeContainerInner : public TcxInnerShellTreeView {
public:
  using TcxInnerShellTreeView::TcxInnerShellTreeView;
  void WndProc(TMessage& M) override {
    TcxObjectLinkScope Link(this);
    // Tab is the dialog's; Enter goes to the container first, and no further.
    if ((M.Msg == WM_KEYDOWN || M.Msg == WM_KEYUP) && M.WParam == VK_TAB) return;
    TcxInnerShellTreeView::WndProc(M);
    if (!Link.Alive()) return;
    if (M.Msg == WM_GETDLGCODE) {
      M.Result |= DLGC_WANTCHARS;
      if (GetKeyState(VK_CONTROL) >= 0) M.Result |= DLGC_WANTTAB;
      return;
    }
    bool Scrolled = false;
    switch (M.Msg) {
      case WM_VSCROLL: case WM_HSCROLL: case WM_MOUSEWHEEL: case WM_WINDOWPOSCHANGED: case WM_KEYDOWN:
      case TVM_ENSUREVISIBLE: case TVM_EXPAND: case TVM_SELECTITEM: case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK:
        Scrolled = true;
        break;
      case CN_NOTIFY: {
        // Only what moves the rows: painting notices would keep the bars busy for ever.
        const UINT Code = reinterpret_cast<const NMHDR*>(M.LParam)->code;
        Scrolled = Code == TVN_ITEMEXPANDED || Code == TVN_SELCHANGED || Code == TVN_ENDLABELEDIT;
        break;
      }
      default: break;
    }
    if (Scrolled)
      if (TcxContainer* C = Container(); C && !C->IsDestroying()) C->PostScrollBarsUpdate();
    switch (M.Msg) {
      case WM_SETFOCUS: case WM_KILLFOCUS:
        if (TcxContainer* C = Container(); C && !C->IsDestroying()) C->DoFocusChanged();
        break;
      default: break;
    }
  }
};

}  // namespace

TcxCustomShellTreeView::TcxCustomShellTreeView(TComponent* AOwner) : TcxContainer(AOwner) {
  FInnerTreeView = new TcxShellTreeContainerInner(this);
  FInnerTreeView->SetContainer(this);
  FInnerTreeView->SetBorderStyle(bsNone);
  FInnerTreeView->SetParent(this);
  FInnerTreeView->OnAddFolder = [this](TObject*, TcxShellFolder* F, bool& Can) {
    if (OnAddFolder) OnAddFolder(this, F, Can);
  };
  FInnerTreeView->OnChange = TTVChangedEvent(this, &TcxCustomShellTreeView::InnerChange);
  FInnerTreeView->OnChanging = TTVChangingEvent(this, &TcxCustomShellTreeView::InnerChanging);
  FInnerTreeView->OnCollapsed = TTVExpandedEvent(this, &TcxCustomShellTreeView::InnerCollapsed);
  FInnerTreeView->OnCollapsing = TTVCollapsingEvent(this, &TcxCustomShellTreeView::InnerCollapsing);
  FInnerTreeView->OnEdited = TTVEditedEvent(this, &TcxCustomShellTreeView::InnerEdited);
  FInnerTreeView->OnEditing = TTVEditingEvent(this, &TcxCustomShellTreeView::InnerEditing);
  FInnerTreeView->OnExpanded = TTVExpandedEvent(this, &TcxCustomShellTreeView::InnerExpanded);
  FInnerTreeView->OnExpanding = TTVExpandingEvent(this, &TcxCustomShellTreeView::InnerExpanding);
  SetInnerControl(FInnerTreeView);
  SetBounds(Left(), Top(), 121, 97);
}

TcxCustomShellTreeView::~TcxCustomShellTreeView() = default;

void TcxCustomShellTreeView::SetIndent(int Value) {
  if (Value == FInnerTreeView->Indent()) return;
  FInnerTreeView->SetIndent(Value);
  UpdateScrollBars(false);
}

void TcxCustomShellTreeView::SetFocus() { FInnerTreeView->SetFocus(); }

void TcxCustomShellTreeView::HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {
  if (!FInnerTreeView->HandleAllocated()) return;
  // The bar's scroll is replayed to the native tree; its new position becomes the bar's.
  UINT Msg = AKind == sbHorizontal ? WM_HSCROLL : WM_VSCROLL;
  TMessage M{Msg, MAKEWPARAM(int(ACode), APosition), 0, 0};
  FInnerTreeView->DefaultHandler(M);
  APosition = GetScrollPos(FInnerTreeView->Handle(), AKind == sbHorizontal ? SB_HORZ : SB_VERT);
}
