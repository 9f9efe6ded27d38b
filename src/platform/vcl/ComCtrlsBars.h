#pragma once
// Page control with tab sheets, tool bar with tool buttons.

#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"

// ---- Tab control ----------------------------------------------------------------------------------
enum TTabPosition { tpTop, tpBottom };
BX_ENUM_NAMES(TTabPosition, "tpTop", "tpBottom")
using TTabChangingEvent = Event<void(TObject* Sender, bool& AllowChange)>;

// The class library's side of the native tab control ("SysTabControl32"): the tabs (a caption
// and an image each), the selected tab, and the user's changes of it, which ask CanChange
// (OnChanging) first and tell Change (OnChange) after. The children are laid out in the display
// area (DisplayRect) below or above the tabs.
class TCustomTabControl : public TWinControl {
  BX_CLASS(TCustomTabControl, TWinControl)
public:
  static void PublishProperties(TPublisher<TCustomTabControl>& P);
  explicit TCustomTabControl(TComponent* AOwner);
  ~TCustomTabControl() override;

  int TabCount() const { return int(FTabs.size()); }
  // The selected tab (-1: none). Setting it tells nothing.
  int TabIndex() const;
  void SetTabIndex(int Value);
  TTabPosition TabPosition() const { return FTabPosition; }
  void SetTabPosition(TTabPosition Value);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value);
  // Fixed tab sizes (0: fitted to the caption / the font).
  int TabHeight() const { return FTabHeight; }
  void SetTabHeight(int Value);
  int TabWidth() const { return FTabWidth; }
  void SetTabWidth(int Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);

  // The area for the pages / children (client coordinates).
  TRect DisplayRect();
  // A tab's rectangle (client coordinates); empty for a bad index.
  TRect TabRect(int Index);
  int IndexOfTabAt(int X, int Y);
  int RowCount();

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

  void AdjustClientRect(TRect& Rect) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;

protected:
  struct TTabInfo {
    String Caption;
    int ImageIndex = -1;
  };
  // Replaces the tabs and selects Index (tells nothing).
  void SetTabs(const std::vector<TTabInfo>& Tabs, int Index);
  virtual bool CanChange();
  virtual void Change();
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;

private:
  void PushTabs();
  void ImageListChange(TObject* Sender);
  void UpdateFont();
  std::vector<TTabInfo> FTabs;
  int FTabIndex = -1;  // kept while there is no window
  TTabPosition FTabPosition = tpTop;
  bool FMultiLine = false, FHotTrack = false;
  int FTabHeight = 0, FTabWidth = 0;
  TCustomImageList* FImages = nullptr;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  std::unique_ptr<TBrush> FStripBrush;  // the parent's colour behind the tabs
};

// ---- Page control ---------------------------------------------------------------------------------
class TPageControl;

// One page of a page control: a container shown while it is the active page. A page with
// TabVisible false keeps its place among the pages but has no tab.
class TTabSheet : public TWinControl {
  BX_CLASS(TTabSheet, TWinControl)
public:
  static void PublishProperties(TPublisher<TTabSheet>& P);
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TPageControl* Value);
  // The place among the page control's pages (-1 without a page control).
  int PageIndex() const;
  void SetPageIndex(int Value);
  // The index of the page's tab (-1 when it has none).
  int TabIndex() const;
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);

  void SetParent(TWinControl* AParent) override;
  void Dispatch(TMessage& Message) override;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;

private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
  bool FTabVisible = true;
  int FImageIndex = -1;
};

// Pages with a tab each: clicking a tab (or Ctrl+Tab / Ctrl+Shift+Tab while the focus is in the
// control) shows its page, after OnChanging allowed it; OnChange follows. ActivePage set in code
// changes the page without the events.
class TPageControl : public TCustomTabControl {
  BX_CLASS(TPageControl, TCustomTabControl)
public:
  static void PublishProperties(TPublisher<TPageControl>& P);
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  int PageCount() const { return int(FPages.size()); }
  TTabSheet* Pages(int Index) const;
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* Value);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Value);
  // The next (or previous) page after CurPage, wrapping; with CheckTabVisible only pages that
  // have a tab. Null when none.
  TTabSheet* FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const;
  // Moves to the next page as the user does (OnChanging may refuse; OnChange follows).
  void SelectNextPage(bool GoForward, bool CheckTabVisible = true);

  void AlignControls(TControl* AControl, TRect& Rect) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Loaded() override;
  void Dispatch(TMessage& Message) override;

protected:
  void Change() override;

private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void MovePage(TTabSheet* Page, int NewIndex);
  void UpdateTabs();
  void ChangeActivePage(TTabSheet* Page);
  void CMDialogKey(TMessage& Message) override;
  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
};

// ---- Tool bar -------------------------------------------------------------------------------------
class TToolBar;
class TMenuItem;
class TPopupMenu;

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
BX_ENUM_NAMES(TToolButtonStyle, "tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider")

// A button of a tool bar; the tool bar places and sizes it. tbsCheck buttons toggle Down on a
// click; a run of neighbouring Grouped check buttons keeps one down (all up only with AllowAllUp).
// tbsDropDown shows DropdownMenu from its arrow (from the whole button when it has no OnClick).
// Separators leave a gap; dividers draw a line in it. A button with a MenuItem takes its caption,
// hint, image and enabled state from it and clicks it. An AutoSize button is as wide as its own
// image and caption need instead of the bar's shared button width.
class TToolButton : public TGraphicControl {
  BX_CLASS(TToolButton, TGraphicControl)
public:
  static void PublishProperties(TPublisher<TToolButton>& P);
  explicit TToolButton(TComponent* AOwner);
  ~TToolButton() override;

  TToolBar* ToolBar() const { return FToolBar; }
  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle Value);
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  // A line break after the button.
  bool Wrap() const { return FWrap; }
  void SetWrap(bool Value);
  bool Indeterminate() const { return FIndeterminate; }
  void SetIndeterminate(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  TPopupMenu* DropdownMenu() const { return FDropdownMenu; }
  void SetDropdownMenu(TPopupMenu* Value);
  TMenuItem* MenuItem() const { return FMenuItem; }
  void SetMenuItem(TMenuItem* Value);
  // The index among the tool bar's buttons (-1 without a tool bar).
  int Index() const;
  // Pressed by the mouse right now; the mouse is over it.
  bool Pressed() const { return FPressed; }
  bool Hot() const { return FHot; }

  void Click() override;
  void SetParent(TWinControl* AParent) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Dispatch(TMessage& Message) override;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Shows the drop-down menu under the button; true when there was one.
  virtual bool CheckMenuDropdown();

private:
  friend class TToolBar;
  void UpdateGroup();
  void Changed();
  TToolBar* FToolBar = nullptr;
  TToolButtonStyle FStyle = tbsButton;
  bool FGrouped = false, FDown = false, FAllowAllUp = false, FWrap = false, FIndeterminate = false;
  bool FAutoSize = false;
  int FImageIndex = -1;
  TPopupMenu* FDropdownMenu = nullptr;
  TMenuItem* FMenuItem = nullptr;
  bool FPressed = false, FHot = false, FTracking = false;
};

// A bar of tool buttons laid out in rows: each button ButtonWidth x ButtonHeight (wider to fit
// the captions of the buttons that are not AutoSize when ShowCaptions; an AutoSize button fits
// its own image and caption), separators as wide as they are; a row is full when the next
// button does not fit the width (Wrapable) or after a button with Wrap. AutoSize fits the height
// to the rows. Flat bars draw their buttons only under the mouse or when down.
class TToolBar : public TCustomControl {
  BX_CLASS(TToolBar, TCustomControl)
public:
  static void PublishProperties(TPublisher<TToolBar>& P);
  explicit TToolBar(TComponent* AOwner);
  ~TToolBar() override;

  int ButtonCount() const { return int(FButtons.size()); }
  TToolButton* Buttons(int Index) const;
  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int Value);
  int ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* Value);
  bool ShowCaptions() const { return FShowCaptions; }
  void SetShowCaptions(bool Value);
  // Captions right of the images instead of below.
  bool List() const { return FList; }
  void SetList(bool Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  bool Wrapable() const { return FWrapable; }
  void SetWrapable(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  int Indent() const { return FIndent; }
  void SetIndent(int Value);
  // The number of rows of the last layout.
  int RowCount() const { return FRowCount; }
  // Places the buttons again (done by itself on every change).
  void RepositionButtons();

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Loaded() override;
  void Dispatch(TMessage& Message) override;

protected:
  void Paint() override;
  void Resize() override;

private:
  friend class TToolButton;
  void InsertButton(TToolButton* Button);
  void RemoveButton(TToolButton* Button);
  void ImageListChange(TObject* Sender);
  // The size of a push button (captions included).
  TPoint ButtonSize();
  // The width of an AutoSize button: its own image and caption.
  int AutoButtonWidth(TToolButton* Button);
  std::vector<TToolButton*> FButtons;
  int FButtonWidth = 23, FButtonHeight = 22, FIndent = 0;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FDisabledImages = nullptr;
  std::unique_ptr<TChangeLink> FImageChangeLink;
  bool FShowCaptions = false, FList = false, FFlat = false, FWrapable = true, FAutoSize = false;
  bool FRepositioning = false;
  int FRowCount = 1;
};

// Registers the page control and tool bar classes for form streaming (done when the program loads).
void RegisterComCtrlsBars();
