// The main window's page controls (see uMainFormInternal.h for why they live here alone).

#include "app/uMainForm.h"
#include "app/uMainFormInternal.h"
#include "ui/pagecontrol/cxPC.h"
#include "ui/pagecontrol/cxPCPainters.h"

namespace {

TcxTabSheet* AddMainFormPage(TComponent* AOwner, TcxPageControl* APages, const char* AName, const char* ACaption) {
  auto* Page = new TcxTabSheet(AOwner);
  Page->SetName(AName);
  Page->SetCaption(ACaption);
  Page->SetPageControl(APages);
  return Page;
}

}  // namespace

namespace bx_app {

void BuildMainPages(TMainForm& AForm, TWinControl* AParent) {
  auto* Pages = new TcxPageControl(&AForm);
  Pages->SetName("cxPageControl1");
  Pages->SetParent(AParent);
  Pages->SetAlign(alClient);
  // The style follows the look and feel (the form's controller): themed tabs while visual
  // styles are on, ultra flat ones without them.
  Pages->SetTabHeight(25);
  AForm.cxPageControl1 = Pages;
  AForm.tsProject = AddMainFormPage(&AForm, Pages, "tsProject", "Project");
  AForm.tsBuild = AddMainFormPage(&AForm, Pages, "tsBuild", "Build");
  AForm.tsOptions = AddMainFormPage(&AForm, Pages, "tsOptions", "Brelvox_Tags.XML");
  Pages->SetActivePage(AForm.tsProject);
}

void BuildKMLItemPages(TMainForm& AForm, TWinControl* AParent) {
  auto* Pages = new TcxPageControl(&AForm);
  Pages->SetName("pcKMLItem");
  Pages->SetParent(AParent);
  Pages->SetAlign(alClient);
  Pages->SetTabPosition(tpBottom);
  AForm.pcKMLItem = Pages;
  AForm.tsProperties = AddMainFormPage(&AForm, Pages, "tsProperties", "Properties");
  AForm.tsVertices = AddMainFormPage(&AForm, Pages, "tsVertices", "Vertices");
  AForm.tsXML = AddMainFormPage(&AForm, Pages, "tsXML", "XML");
  AForm.tsShape = AddMainFormPage(&AForm, Pages, "tsShape", "Shape");
  Pages->SetActivePage(AForm.tsProperties);
  Pages->OnChange = TNotifyEvent(&AForm, &TMainForm::pcKMLItemChange);
}

TWinControl* PageParent(TcxTabSheet* APage) { return APage; }

void ActivatePage(TcxTabSheet* APage) {
  if (APage && APage->PageControl()) APage->PageControl()->SetActivePage(APage);
}

bool IsActivePage(TcxTabSheet* APage) {
  return APage && APage->PageControl() && APage->PageControl()->ActivePage() == APage;
}

RECT PageTabScreenRect(TcxTabSheet* APage) {
  TcxPageControl* Pages = APage ? APage->PageControl() : nullptr;
  if (!Pages || !Pages->HandleAllocated()) return TRect{};
  const TRect R = Pages->Tabs()->Tabs(APage->PageIndex())->GetVisibleBounds();
  const TPoint TopLeft = Pages->ClientToScreen(TPoint{R.left, R.top});
  return TRect{TopLeft.x, TopLeft.y, TopLeft.x + R.right - R.left, TopLeft.y + R.bottom - R.top};
}

bool PageTabsDrawNative(TcxTabSheet* APage) {
  return APage && APage->PageControl() && APage->PageControl()->Painter()->IsNativePainting();
}

void StartPageControls() { cxInitializePCPainters(); }
void EndPageControls() { cxFinalizePCPainters(); }

}  // namespace bx_app
