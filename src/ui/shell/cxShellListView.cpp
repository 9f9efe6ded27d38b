#include "ui/shell/cxShellListView.h"

#include "platform/controls/CommCtrl.h"
#include "platform/controls/ListView.h"

namespace {

// The inner list of a container: its scrolling keeps the container's bars in step.
class TcxShellListContainerInner : public TcxInnerShellListView {
public:
  using TcxInnerShellListView::TcxInnerShellListView;
  void WndProc(TMessage& M) override {
    TcxObjectLinkScope Link(this);
    if ((M.Msg == WM_KEYDOWN || M.Msg == WM_KEYUP) && M.WParam == VK_TAB) return;
    TcxInnerShellListView::WndProc(M);
    if (!Link.Alive()) return;
    if (M.Msg == WM_GETDLGCODE) {
      M.Result |= DLGC_WANTCHARS | DLGC_WANTARROWS;
      return;
    }
    switch (M.Msg) {
      case WM_VSCROLL: case WM_HSCROLL: case WM_MOUSEWHEEL: case WM_WINDOWPOSCHANGED: case WM_KEYDOWN:
      case LVM_SCROLL: case LVM_ENSUREVISIBLE: case LVM_SETITEMCOUNT: case WM_LBUTTONDOWN: case SHM_ITEMSPOPULATED:
        if (TcxContainer* C = Container(); C && !C->IsDestroying()) C->PostScrollBarsUpdate();
        break;
      case WM_SETFOCUS: case WM_KILLFOCUS:
        if (TcxContainer* C = Container(); C && !C->IsDestroying()) C->DoFocusChanged();
        break;
      default: break;
    }
  }
};

}  // namespace

void TcxShellListView::PublishProperties(TPublisher<TcxShellListView>& P) {
  P.Property("ViewStyle", &TcxShellListView::ViewStyle, &TcxShellListView::SetViewStyle).Default(vsIcon);
}

TcxCustomShellListView::TcxCustomShellListView(TComponent* AOwner) : TcxContainer(AOwner) {
  FInnerListView = new TcxShellListContainerInner(this);
  FInnerListView->SetContainer(this);
  FInnerListView->SetBorderStyle(bsNone);
  FInnerListView->SetParent(this);
  FInnerListView->OnAddFolder = [this](TObject*, TcxShellFolder* F, bool& Can) {
    if (OnAddFolder) OnAddFolder(this, F, Can);
  };
  FInnerListView->OnBeforeNavigation = [this](TObject*, LPCITEMIDLIST P, const String& S) {
    if (OnBeforeNavigation) OnBeforeNavigation(this, P, S);
  };
  FInnerListView->OnAfterNavigation = [this](TObject*, LPCITEMIDLIST P, const String& S) {
    if (OnAfterNavigation) OnAfterNavigation(this, P, S);
  };
  FInnerListView->OnRootChangedHook = [this](TObject*) {
    UpdateScrollBars(false);
    OnRootChanged(this);
  };
  FInnerListView->OnChange = TLVChangeEvent(this, &TcxCustomShellListView::InnerChange);
  FInnerListView->OnSelectItem = TLVSelectItemEvent(this, &TcxCustomShellListView::InnerSelectItem);
  SetInnerControl(FInnerListView);
  SetBounds(Left(), Top(), 250, 150);
}

TcxCustomShellListView::~TcxCustomShellListView() = default;

void TcxCustomShellListView::SetViewStyle(TViewStyle Value) {
  FInnerListView->SetViewStyle(Value);
  UpdateScrollBars(false);
}

void TcxCustomShellListView::SetFocus() { FInnerListView->SetFocus(); }

void TcxCustomShellListView::HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {
  if (!FInnerListView->HandleAllocated()) return;
  HWND H = FInnerListView->Handle();
  const int Bar = AKind == sbHorizontal ? SB_HORZ : SB_VERT;
  if (ACode == scTrack || ACode == scPosition) {
    // The bar's whole 32-bit position in the list's units: pixels across, rows (or rows of
    // cells) down, whose height the list's first item tells.
    const int Delta = APosition - GetScrollPos(H, Bar);
    if (Delta != 0) {
      if (AKind == sbHorizontal) {
        SendMessage(H, LVM_SCROLL, WPARAM(intptr_t(Delta)), 0);
      } else {
        RECT R{LVIR_BOUNDS, 0, 0, 0};
        const int Unit = SendMessage(H, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&R)) && R.bottom > R.top
                             ? int(R.bottom - R.top)
                             : 1;
        SendMessage(H, LVM_SCROLL, 0, LPARAM(intptr_t(Delta) * Unit));
      }
    }
  } else {
    TMessage M{UINT(AKind == sbHorizontal ? WM_HSCROLL : WM_VSCROLL), MAKEWPARAM(int(ACode), APosition), 0, 0};
    FInnerListView->DefaultHandler(M);
  }
  APosition = GetScrollPos(H, Bar);
}
