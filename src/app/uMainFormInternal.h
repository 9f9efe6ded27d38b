#pragma once
// What the main window's sources share. The page control's names (its tab positions, its
// painters' point lists) clash with the class library's tool bar and with the scenery's
// vertex lists, so the pages are made and reached in a source of their own that includes
// neither (compiled apart from the batch).

#include "platform/gdi/Types.h"

class TComponent;
class TWinControl;
class TcxTabSheet;
class TMainForm;

namespace bx_app {

// The page controls of the window with their pages: cxPageControl1 (Project, Build, tags) in
// AParent, and pcKMLItem (Properties, Vertices, XML, Shape; tabs at the bottom) filling
// AParent.
void BuildMainPages(TMainForm& AForm, TWinControl* AParent);
void BuildKMLItemPages(TMainForm& AForm, TWinControl* AParent);
// A page as the parent of the controls on it.
TWinControl* PageParent(TcxTabSheet* APage);
// Shows a page in its page control; whether it is the shown one.
void ActivatePage(TcxTabSheet* APage);
bool IsActivePage(TcxTabSheet* APage);
// Where a page's tab is on the screen (empty while its page control is not laid out).
RECT PageTabScreenRect(TcxTabSheet* APage);
// Whether the page's control draws its tabs in the platform's visual style.
bool PageTabsDrawNative(TcxTabSheet* APage);
// The page control's painters, started before any window and ended after the last.
void StartPageControls();
void EndPageControls();

// The busy cursor of the whole program for the life of the scope; the previous cursor comes
// back however the scope ends.
class THourglassScope {
public:
  THourglassScope();
  ~THourglassScope();
  THourglassScope(const THourglassScope&) = delete;
  THourglassScope& operator=(const THourglassScope&) = delete;

private:
  int FPrevious;  // a TCursor
};

}  // namespace bx_app
