#pragma once
// The bar manager: the non-visual component of a form that owns its command system (items,
// categories, bars with their links, dock sites, popup menus and their links to controls, the
// background bitmaps), fixes the drawing style and the painter, keeps fonts, image lists and
// colour brushes, dispatches item clicks and bar events, and follows the messages of its owner
// form. One manager per form; every live manager stands in the global manager list, and the
// first one installs the thread hooks that give the menus the keyboard and outside clicks.

#include <functional>
#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"
#include "ui/bars/dxBarTypes.h"

class TCustomImageList;
class TChangeLink;
class TcxLookAndFeel;
class TdxThemeChangedNotificator;
class TStrings;
class TReader;
class TWriter;
namespace bx_ui_bars {
struct TManagerListeners;
}

// The manager's categories: the strings are the names, the objects hold each category's
// visibility (created on the first write). Inserting, deleting, moving and exchanging keep
// the items' category numbers right; every change tells the manager's designer.
class TdxBarCategoryData : public TObject {
  BX_CLASS(TdxBarCategoryData, TObject)
public:
  TdxBarItemVisible ItemsVisible = ivAlways;
  TdxBarItemVisible PendingItemsVisible = ivAlways;
  bool HasPending = false;
  bool Visible = true;
};

class TdxBarManagerCategories : public TStringList {
  BX_CLASS(TdxBarManagerCategories, TStringList)
public:
  explicit TdxBarManagerCategories(TdxBarManager* ABarManager);
  ~TdxBarManagerCategories() override;

  TdxBarManager* BarManager() const { return FBarManager; }
  void Clear() override;
  void Delete(Integer Index) override;
  void Insert(Integer Index, const String& S) override;
  void Exchange(Integer Index1, Integer Index2) override;
  void Move(Integer CurIndex, Integer NewIndex) override;
  // Every item of category From gets To (nothing for From outside the list or a negative To).
  void MoveCategoryItems(Integer FromIndex, Integer ToIndex);
  // "ItemsVisibles" and "Visibles" beside the strings, always written (the manager defines them
  // as its own, under "Categories.").
  void DefineProperties(TFiler* Filer);
  TdxBarCategoryData* Data(Integer Index) const;
  TdxBarCategoryData* NeededData(Integer Index);

protected:
  void Changed() override;

private:
  void ReadItemsVisibles(TReader* Reader);
  void WriteItemsVisibles(TWriter* Writer);
  void ReadVisibles(TReader* Reader);
  void WriteVisibles(TWriter* Writer);
  void FreeData(Integer Index);
  // Items of categories AFirst..ALast move by AShift; those of AMoved (if any) go to AMovedTo.
  void Renumber(int AFirst, int ALast, int AShift, int AMoved = -1, int AMovedTo = -1);
  TdxBarManager* FBarManager;
  bool FMoving = false;
};

// The process-wide list of live managers, in registration order.
class TdxBarManagerList : public TObject {
  BX_CLASS(TdxBarManagerList, TObject)
public:
  TdxBarManagerList() = default;
  // Frees every remaining manager, then the list.
  ~TdxBarManagerList() override;
  int Count() const { return int(FItems.size()); }
  // Null outside 0..Count-1.
  TdxBarManager* Items(int Index) const;
  void Add(TdxBarManager* AManager);
  void Remove(TdxBarManager* AManager);
  int IndexOf(const TdxBarManager* AManager) const;
  // The first manager that is customizing or designing, or null.
  TdxBarManager* FirstCustomizingManager() const;

private:
  std::vector<TdxBarManager*> FItems;
};

// The live manager whose owner form is AForm; null for null or before the unit started.
TdxBarManager* ManagerOfForm(const TCustomForm* AForm);

class TdxBarManager : public TComponent {
  BX_CLASS(TdxBarManager, TComponent)
public:
  static void PublishProperties(TPublisher<TdxBarManager>& P);
  // Raises Exception "TdxBarManager should have as its Owner - TForm (TCustomForm)" for an
  // owner that is no form (null: the application's main form) and "A Form should contain only
  // a single TdxBarManager" for a form that has one; the first manager stays intact.
  explicit TdxBarManager(TComponent* AOwner);
  ~TdxBarManager() override;

  // ---- State ----
  bool IsLoading() const;
  bool IsDestroying() const;
  bool IsDesigning() const { return FDesigning; }
  bool IsCustomizing() const { return FIsCustomizing; }
  bool IsCustomizingOrDesigning() const { return FIsCustomizing || FDesigning; }
  TCustomForm* OwnerForm() const { return FOwnerForm; }
  bool OwnerActive() const { return FOwnerActive; }
  // Locks (or unlocks) the layout of every dock site and bar; a change applies once (see the
  // source). Callers keep the previous value and give it back.
  void SetLockUpdate(bool Value);
  bool LockUpdate() const { return FLockUpdate; }
  // Tells the form designer that the manager changed (nothing at run time).
  void DesignerModified();
  bool Modified() const { return FModified; }
  // Switched off while an action's values are copied into an item that the action does not
  // load (an item's Action writer).
  bool DesignerNotifications() const { return FDesignerNotifications; }
  void SetDesignerNotifications(bool Value) { FDesignerNotifications = Value; }
  // The item control under the mouse or the keyboard selection across the bars of the manager.
  TdxBarItemControl* SelectedItemControl() const { return FSelectedItemControl; }
  void SetSelectedItemControl(TdxBarItemControl* Value);
  // An item control goes: the manager forgets it without repainting it.
  void ForgetItemControl(TdxBarItemControl* AControl) {
    if (FSelectedItemControl == AControl) FSelectedItemControl = nullptr;
  }
  // The bar control that holds the keyboard menu mode (null when none).
  TCustomdxBarControl* KeyboardMenuBarControl() const { return FKeyboardMenuBarControl; }
  void SetKeyboardMenuBarControl(TCustomdxBarControl* Value) { FKeyboardMenuBarControl = Value; }
  // Set while a drop-down menu is dragged off its bar: the keyboard hook leaves keys alone.
  bool MenuDragging() const { return FMenuDragging; }
  void SetMenuDragging(bool Value) { FMenuDragging = Value; }
  // The item and link dragged while customizing (nothing sets them outside customizing).
  TdxBarItem* DraggingItem() const { return FDraggingItem; }
  TdxBarItemLink* DraggingItemLink() const { return FDraggingItemLink; }
  void SetDragging(TdxBarItem* AItem, TdxBarItemLink* ALink);
  bool IsDragging() const { return FDraggingItem != nullptr; }
  // Closes the open menu chain of the bar control with the menu focus (nothing without one).
  void CloseAllMenus();
  // The customize dialog lists the item's category again when it shows it.
  void ItemChanged(TdxBarItem* AItem);
  bool CanResetBars() const { return FReadStateCount == 1 && FAllowReset; }
  int ReadStateCount() const { return FReadStateCount; }

  // ---- Groups ----
  int GroupCount() const { return int(FGroups.size()); }
  TdxBarGroup* Groups(int Index) const {
    return Index >= 0 && Index < GroupCount() ? FGroups[size_t(Index)] : nullptr;
  }
  // Appends the group (once) and makes this its manager.
  void AddGroup(TdxBarGroup* AGroup);
  void RemoveGroup(TdxBarGroup* AGroup);
  // A new group owned by the owner form, added to the manager.
  TdxBarGroup* CreateGroup();

  // ---- Collections ----
  int ItemCount() const { return int(FItems.size()); }
  TdxBarItem* Items(int Index) const;
  void MoveItem(int CurIndex, int NewIndex);
  void ExchangeItems(int Index1, int Index2);
  // Case-insensitive; null when none.
  TdxBarItem* ItemByName(const String& AName) const;
  // Clears AList and adds the items of the category; returns their count.
  int CategoryItems(int ACategory, TList* AList) const;
  int VisibleCategoryItems(int ACategory, TList* AList) const;
  // Items register themselves when they get the manager and leave when freed (no search: an
  // item knows its position).
  void AddItem(TdxBarItem* AItem);
  void RemoveItem(TdxBarItem* AItem);
  int IndexOfItem(const TdxBarItem* AItem) const;

  int DockControlCount() const { return int(FDockControls.size()); }
  TdxDockControl* DockControls(int Index) const;
  void AddDockControl(TdxDockControl* ADockControl);
  void RemoveDockControl(TdxDockControl* ADockControl);
  int PopupMenuCount() const { return int(FPopupMenus.size()); }
  TdxBarPopupMenu* PopupMenus(int Index) const;
  void AddPopupMenu(TdxBarPopupMenu* AMenu);
  void RemovePopupMenu(TdxBarPopupMenu* AMenu);

  TdxBar* BarByCaption(const String& ACaption) const;
  TdxBar* BarByName(const String& AName) const;
  TdxBar* MainMenuBar() const { return FMainMenuBar; }
  void SetMainMenuBar(TdxBar* ABar) { FMainMenuBar = ABar; }
  TdxBarControl* MainMenuControl() const;
  // At design time n itself; at run time the index of the n-th visible category, -1 when fewer.
  int VisibleCategoryToIndex(int N) const;

  // ---- Categories ----
  TdxBarItemVisible CategoryItemsVisible(int Index) const;
  void SetCategoryItemsVisible(int Index, TdxBarItemVisible Value);
  bool CategoryVisible(int Index) const;
  void SetCategoryVisible(int Index, bool Value);

  // ---- Deferred bar showing (while the owner form's window is made again) ----
  void BeginDeferredBarShow();
  void DeferBarShow(TdxBar* ABar);
  void UndeferBarShow(TdxBar* ABar);
  void ShowDeferredBars(TdxDockControl* ADockControl);
  void EndDeferredBarShow();
  bool HasDeferredBars() const { return FDeferredBars != nullptr; }
  // Names the later parts use for the same.
  void RememberHiddenBar(TdxBar* ABar) { DeferBarShow(ABar); }

  // ---- Hints ----
  // Asks for the hint of the selected item control (or AText), or cancels it.
  void RequestHint(bool AShow, const String& AText = "");
  void ShowItemHint();
  // Set while a menu is torn off into its floating bar.
  bool IsDetachingMenu() const { return FDetachingMenu; }
  void SetDetachingMenu(bool Value) { FDetachingMenu = Value; }

  // ---- Layout storage (dxBarLayoutStorage.cpp) ----
  // The bars, their links and a few options kept in the settings store under the key made
  // from ARegistryPath (a path naming the root saves and loads nothing), or in the sections of
  // an INI file prefixed by the owner form's and the manager's names (a bare file name lives in
  // the configuration folder). Each save writes its file once; nothing happens for an empty
  // path or name. Loading walks the keys and sections that exist.
  void SaveLayoutToRegistry(const String& ARegistryPath);
  void LoadLayoutFromRegistry(const String& ARegistryPath);
  void SaveLayoutToIniFile(const String& AFileName);
  void LoadLayoutFromIniFile(const String& AFileName);
  // The owner-qualified name of a dock control ("Form1.dxBarDockControl1") and back: a path
  // with a "." starts at a global component (a form by name), one without at the owner form;
  // another class than a dock control raises EInvalidCast; null when nothing has that name.
  String DockControlPath(TdxBarDockControl* ADockControl) const;
  TdxBarDockControl* DockControlByPath(const String& APath) const;
  // A new form without owner (the caller frees it) holding a fresh manager read from the owner
  // form's resource, events left out and storage off; null when the form has no resource.
  TCustomForm* LoadDesignCopy();
  // True while a design copy is read (its manager neither loads nor saves a layout).
  static bool ReadingDesignCopy();
  // Every link list takes back the designed most-recently-used state.
  void ResetAllLinksFromDesignCopy();
  // Asks first; Yes resets the usage data of every link list.
  void ResetUsageData();
  int LayoutSaveCount() const { return FLayoutSaveCount; }
  // The layouts saved by every manager of the process so far (a manager saves as its form
  // goes, so its own count goes with it).
  static int ProcessLayoutSaveCount();
  // The owner form goes: the layout is stored once (not at design time).
  void SaveLayoutOnOwnerDestruction();

  // ---- Owner form ----
  void HandleOwnerFormMessage(UINT Msg, WPARAM WParam, LPARAM LParam);
  void UpdateFloatingBarsVisibility(bool AActive, bool AForce, HWND AOtherWindow);
  void FitFloatingBarsToWorkArea();
  void UpdateMDIMenu();
  void MergeMDIChildMenu(HWND AChildWindow, bool AActivate, bool ASkipMerge, bool AKeepLock);
  HWND ActiveMDIChild() const;
  bool IsMDIChildMaximized() const { return FMDIChildMaximized; }

  // ---- Customizing: on only while a customize dialog shows (see the quick-customization unit) ----
  void SetCustomizing(bool Value);
  // The modal drag of a link (ALink) or of a command without a link (ALink null) while
  // customizing; returns when the drag ends (dxBarDragLinks.cpp).
  void BarItemDragAndDrop(TdxBarItem* AItem, TdxBarItemLink* ALink);
  // The window that holds the mouse during the drag: the customize dialog while it is open, else
  // the application's window when visible, else the owner form's.
  HWND DragCaptureWindow() const;

  // ---- Appearance ----
  TdxBarManagerStyle GetRealStyle() const;
  bool SupportsRecentItems() const { return GetRealStyle() != bmsStandard; }
  bool ShowsRecentItemsFirst() const { return SupportsRecentItems() && FMenusShowRecentItemsFirst; }
  bool UsesLargeImages() const;
  bool StyleIsFlat() const { return FStyle == bmsFlat; }
  bool ThemesAvailable() const { return FThemesAvailable; }
  virtual TdxBarItemControlPainterClass GetPainterClass() const;
  TdxBarItemControlPainterClass PainterClass() const { return FPainterClass; }
  void UpdatePainter();
  void StyleChanged();
  void CalcImageSizes();
  void LargeIconsChanged();
  void ApplySystemFont();
  void ImagesChanged();
  void HotImagesChanged();
  void LargeImagesChanged();
  void DisabledImagesChanged();
  void DisabledLargeImagesChanged();
  void CreateColorCaches();
  void ReleaseColorCaches();
  void RecreateColorCaches();
  void RefreshBarsAndDocks();
  // The flat colours (nearest solid screen colours) and their brushes.
  TColor FlatBorderColor() const;
  TColor FlatFaceColor() const;
  TColor FlatPressedColor() const;
  TColor FlatPressedHotColor() const;
  TColor FlatHotColor() const;
  HBRUSH FlatBorderBrush() const { return FFlatBrushes[0]; }
  HBRUSH FlatFaceBrush() const { return FFlatBrushes[1]; }
  HBRUSH FlatPressedBrush() const { return FFlatBrushes[2]; }
  HBRUSH FlatPressedHotBrush() const { return FFlatBrushes[3]; }
  HBRUSH FlatHotBrush() const { return FFlatBrushes[4]; }
  HBRUSH ThemedToolbarBrush() const { return FThemedToolbarBrush; }
  // Painter metrics of a bar window's frame, and the frame of a floating bar.
  int BarBorderWidth() const;
  int BarBorderHeight() const;
  int FloatingFrameMetric(TdxBar* ABar) const;
  // The metrics cached from the painter.
  int GripOffset() const { return FGripOffset; }
  int GripSize() const { return FGripSize; }
  int MenuSeparatorIndent() const { return FMenuSeparatorIndent; }
  int ImageSize() const { return FImageSize; }
  int ButtonWidth() const { return FButtonWidth; }
  int ButtonHeight() const { return FButtonHeight; }
  int ArrowWidth() const { return FArrowWidth; }
  // The font handle the bars draw with (see the font rules in the source).
  HFONT BarFontHandle() const { return FBarFontHandle; }

  // ---- Events through their dispatchers ----
  virtual void DoClickItem(TdxBarItem* AItem);
  virtual bool CanDock(TdxBar* ABar, TdxBarDockingStyle AStyle, TdxDockControl* ADockControl);
  virtual void DoBarAfterReset(TdxBar* ABar);
  virtual void DoBarBeforeReset(TdxBar* ABar);
  virtual void DoBarClose(TdxBar* ABar);
  virtual void DoBarDockingStyleChange(TdxBar* ABar);
  virtual void DoCloseButtonClick();
  virtual void DoHelpButtonClick();
  virtual void DoShowCustomizingPopup(TdxBarItemLinks* ALinks);
  virtual void DoShowToolbarsPopup(TdxBarItemLinks* ALinks);
  // The list of toolbars at a screen point (the routine of the quick-customization unit).
  void ShowToolbarsPopup(TWinControl* AControl, const TPoint& AScreenPoint);

  // ---- Recent items ----
  // The use count a link marked MostRecentlyUsed gets: 0 at 100 per cent, else the smallest
  // n >= 1 with n * (100 - MostRecentItemsPercents) div 100 > 0.
  int RecentItemsThreshold() const { return FRecentItemsThreshold; }

  // ---- TComponent ----
  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void ReadState(TReader* Reader) override;
  void SetName(const String& NewName) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  // ---- Published properties ----
  bool AllowCallFromAnotherForm() const { return FAllowCallFromAnotherForm; }
  void SetAllowCallFromAnotherForm(bool Value) { FAllowCallFromAnotherForm = Value; }
  bool AllowReset() const { return FAllowReset; }
  void SetAllowReset(bool Value) { FAllowReset = Value; }
  bool AlwaysMerge() const { return FAlwaysMerge; }
  void SetAlwaysMerge(bool Value) { FAlwaysMerge = Value; }
  bool AlwaysSaveText() const { return FAlwaysSaveText; }
  void SetAlwaysSaveText(bool Value) { FAlwaysSaveText = Value; }
  bool AutoDockColor() const { return FAutoDockColor; }
  void SetAutoDockColor(bool Value);
  bool AutoHideEmptyBars() const { return FAutoHideEmptyBars; }
  void SetAutoHideEmptyBars(bool Value);
  bool Scaled() const { return FScaled; }
  void SetScaled(bool Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  TdxBarBackgrounds* Backgrounds() const { return FBackgrounds.get(); }
  void SetBackgrounds(TdxBarBackgrounds* Value);
  TdxBars* Bars() const { return FBars.get(); }
  void SetBars(TdxBars* Value);
  int ButtonArrowWidth() const { return FButtonArrowWidth; }
  void SetButtonArrowWidth(int Value);
  bool CanCustomize() const { return FCanCustomize; }
  void SetCanCustomize(bool Value) { FCanCustomize = Value; }
  TdxBarManagerCategories* CategoriesList() const { return FCategories.get(); }
  TStrings* Categories() const;
  void SetCategories(TStrings* Value);
  TColor DockColor() const;
  void SetDockColor(TColor Value);
  bool FlatCloseButton() const { return FFlatCloseButton; }
  void SetFlatCloseButton(bool Value);
  TBitmap* HelpButtonGlyph() const { return FHelpButtonGlyph.get(); }
  void SetHelpButtonGlyph(TBitmap* Value);
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value) { FHelpContext = Value; }
  bool HideFloatingBarsWhenInactive() const { return FHideFloatingBarsWhenInactive; }
  void SetHideFloatingBarsWhenInactive(bool Value);
  TCustomImageList* HotImages() const { return FHotImages; }
  void SetHotImages(TCustomImageList* Value);
  TColor ImageListBkColor() const { return FImageListBkColor; }
  void SetImageListBkColor(TColor Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* DisabledImages() const { return FDisabledImages; }
  void SetDisabledImages(TCustomImageList* Value);
  TCustomImageList* DisabledLargeImages() const { return FDisabledLargeImages; }
  void SetDisabledLargeImages(TCustomImageList* Value);
  const String& IniFileName() const { return FIniFileName; }
  void SetIniFileName(const String& Value) { FIniFileName = Value; }
  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* Value);
  int LargeButtonArrowWidth() const { return FLargeButtonArrowWidth; }
  void SetLargeButtonArrowWidth(int Value);
  bool LargeIcons() const { return FLargeIcons; }
  void SetLargeIcons(bool Value);
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel.get(); }
  void SetLookAndFeel(TcxLookAndFeel* Value);
  bool MakeDisabledImagesFaded() const { return FMakeDisabledImagesFaded; }
  void SetMakeDisabledImagesFaded(bool Value);
  TdxBarMenuAnimations MenuAnimations() const { return FMenuAnimations; }
  void SetMenuAnimations(TdxBarMenuAnimations Value);
  bool MenusShowRecentItemsFirst() const { return FMenusShowRecentItemsFirst; }
  void SetMenusShowRecentItemsFirst(bool Value);
  Byte MostRecentItemsPercents() const { return FMostRecentItemsPercents; }
  void SetMostRecentItemsPercents(Byte Value);
  TdxBarDockingStyles NotDocking() const { return FNotDocking; }
  void SetNotDocking(TdxBarDockingStyles Value);
  TdxBarPopupMenuLinks* PopupMenuLinks() const { return FPopupMenuLinks.get(); }
  void SetPopupMenuLinks(TdxBarPopupMenuLinks* Value);
  const String& RegistryPath() const { return FRegistryPath; }
  void SetRegistryPath(const String& Value) { FRegistryPath = Value; }
  bool ShowCloseButton() const { return FShowCloseButton; }
  void SetShowCloseButton(bool Value);
  bool ShowFullMenusAfterDelay() const { return FShowFullMenusAfterDelay; }
  void SetShowFullMenusAfterDelay(bool Value);
  bool ShowHelpButton() const { return FShowHelpButton; }
  void SetShowHelpButton(bool Value) { FShowHelpButton = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ShowHintForDisabledItems() const { return FShowHintForDisabledItems; }
  void SetShowHintForDisabledItems(bool Value) { FShowHintForDisabledItems = Value; }
  bool ShowShortCutInHint() const { return FShowShortCutInHint; }
  void SetShowShortCutInHint(bool Value);
  bool StoreInIniFile() const { return FStoreInIniFile; }
  void SetStoreInIniFile(bool Value) { FStoreInIniFile = Value; }
  bool StoreInRegistry() const { return FStoreInRegistry; }
  void SetStoreInRegistry(bool Value) { FStoreInRegistry = Value; }
  bool StretchGlyphs() const { return FStretchGlyphs; }
  void SetStretchGlyphs(bool Value) { FStretchGlyphs = Value; }
  TdxBarManagerStyle Style() const { return FStyle; }
  void SetStyle(TdxBarManagerStyle Value);
  bool SunkenBorder() const { return FSunkenBorder; }
  void SetSunkenBorder(bool Value);
  bool UseF10ForMenu() const { return FUseF10ForMenu; }
  void SetUseF10ForMenu(bool Value) { FUseF10ForMenu = Value; }
  bool UseFullReset() const { return FUseFullReset; }
  void SetUseFullReset(bool Value) { FUseFullReset = Value; }
  bool UseLargeImagesForLargeIcons() const { return FUseLargeImagesForLargeIcons; }
  void SetUseLargeImagesForLargeIcons(bool Value);
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool Value);
  int WaitForDockingTime() const { return FWaitForDockingTime; }
  void SetWaitForDockingTime(int Value);

  TdxBarEvent OnBarAdd;
  TdxBarEvent OnBarDelete;
  TdxBarEvent OnBarAfterReset;
  TdxBarEvent OnBarBeforeReset;
  TdxBarEvent OnBarClose;
  TdxBarEvent OnBarDockingStyleChange;
  TdxBarEvent OnBarVisibleChange;
  TdxBarItemLinkEvent OnItemLinkAdd;
  TdxBarItemLinkEvent OnItemLinkChange;
  TdxBarItemLinkEvent OnItemLinkDelete;
  TNotifyEvent OnCloseButtonClick;
  TNotifyEvent OnHelpButtonClick;
  TdxBarDockingEvent OnDocking;
  TNotifyEvent OnHideCustomizingForm;
  TNotifyEvent OnShowCustomizingForm;
  TdxBarMenuMergeEvent OnMenuMerge;
  TdxBarShowPopupEvent OnShowCustomizingPopup;
  TdxBarShowPopupEvent OnShowToolbarsPopup;
  TdxBarItemEvent OnClickItem;

private:
  friend class TdxBars;
  void CheckOwner(TComponent* AOwner);
  void FontChanged(TObject* Sender);
  void ImageListChanged(TObject* Sender);
  void HelpButtonGlyphChanged(TObject* Sender);
  void SetImageList(TCustomImageList*& AField, TChangeLink* ALink, TCustomImageList* Value);
  void RefreshItemsImages(int AKind);
  void RecalcThreshold();
  void RelayoutBarControls();
  void RepaintBarControls();
  void ReadDockControlHeights(TReader* Reader);
  void WriteDockControlHeights(TWriter* Writer);
  bool MenuBelongsToMDIChild(TCustomdxBarControl* AMenu) const;
  void HandleHelp(LPARAM LParam);

  bool FConstructionFailed = true;
  bool FConstructed = false;
  bool FDesigning = false;
  bool FStyleChanging = false;
  bool FModified = false;
  bool FRealigning = false;
  bool FFontApplying = false;
  bool FIsCustomizing = false;
  bool FCreatingOwnerHandle = false;
  bool FLockUpdate = false;
  bool FOwnerActive = false;
  bool FUpdatingFloatingBars = false;
  bool FMenuDragging = false;
  bool FMDIChildMaximized = false;
  bool FDesignerNotifications = true;
  bool FSavedMainMenuVisible = true;
  bool FLayoutSavedOnDestruction = false;
  int FReadStateCount = 0;
  int FLayoutSaveCount = 0;
  TCustomForm* FOwnerForm = nullptr;
  HWND FLastMDIChild = nullptr;

  bool FAllowCallFromAnotherForm = false, FAllowReset = true, FAlwaysMerge = false, FAlwaysSaveText = false,
       FAutoDockColor = true, FAutoHideEmptyBars = false, FCanCustomize = true, FFlatCloseButton = false,
       FHideFloatingBarsWhenInactive = true, FLargeIcons = false, FMakeDisabledImagesFaded = false,
       FMenusShowRecentItemsFirst = true, FScaled = true, FShowCloseButton = false, FShowFullMenusAfterDelay = true,
       FShowHelpButton = false, FShowHint = true, FShowHintForDisabledItems = true, FShowShortCutInHint = false,
       FStoreInIniFile = false, FStoreInRegistry = false, FStretchGlyphs = true, FSunkenBorder = false,
       FUseF10ForMenu = true, FUseFullReset = false, FUseLargeImagesForLargeIcons = false, FUseSystemFont = false;
  int FButtonArrowWidth = 11, FLargeButtonArrowWidth = 13, FWaitForDockingTime = 21, FHelpContext = 0;
  Byte FMostRecentItemsPercents = 95;
  int FRecentItemsThreshold = 20;
  TColor FDockColor = clBtnFace;
  TColor FImageListBkColor = TColor(0xFF00FF);
  TdxBarMenuAnimations FMenuAnimations = maNone;
  TdxBarDockingStyles FNotDocking;
  TdxBarManagerStyle FStyle = bmsEnhanced;
  String FIniFileName, FRegistryPath;

  std::unique_ptr<TdxBarBackgrounds> FBackgrounds;
  std::unique_ptr<TdxBars> FBars;
  std::unique_ptr<TdxBarManagerCategories> FCategories;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TBitmap> FHelpButtonGlyph;
  std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
  std::unique_ptr<bx_ui_bars::TManagerListeners> FListeners;
  std::unique_ptr<TdxThemeChangedNotificator> FThemeNotificator;
  std::unique_ptr<TdxBarPopupMenuLinks> FPopupMenuLinks;
  std::unique_ptr<TChangeLink> FImagesLink, FLargeImagesLink, FHotImagesLink, FDisabledImagesLink,
      FDisabledLargeImagesLink;
  TCustomImageList *FImages = nullptr, *FLargeImages = nullptr, *FHotImages = nullptr, *FDisabledImages = nullptr,
                   *FDisabledLargeImages = nullptr;
  std::vector<TdxBarItem*> FItems;
  std::vector<TdxBarGroup*> FGroups;
  friend class TdxBarGroup;
  std::vector<TdxDockControl*> FDockControls;
  std::vector<TdxBarPopupMenu*> FPopupMenus;
  std::unique_ptr<std::vector<TdxBar*>> FDeferredBars;
  TdxBar* FMainMenuBar = nullptr;
  TdxBarItemControl* FSelectedItemControl = nullptr;
  TCustomdxBarControl* FKeyboardMenuBarControl = nullptr;
  TdxBarItem* FDraggingItem = nullptr;
  TdxBarItemLink* FDraggingItemLink = nullptr;

  TdxBarItemControlPainterClass FPainterClass = nullptr;
  bool FThemesAvailable = false;
  int FGripOffset = 0, FGripSize = 0, FMenuSeparatorIndent = 0;
  int FImageSize = 16, FButtonWidth = 23, FButtonHeight = 22, FArrowWidth = 11;
  HFONT FBarFontHandle = nullptr;
  bool FDetachingMenu = false;
  HBRUSH FFlatBrushes[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  HBRUSH FThemedToolbarBrush = nullptr;
  bool FColorCachesBuilt = false;
};

// A set of items and nested groups whose Enabled and Visible are switched together. A group
// belongs to a manager (streamed as its child); its members are not owned.
class TdxBarGroup : public TComponent {
  BX_CLASS(TdxBarGroup, TComponent)
public:
  static void PublishProperties(TPublisher<TdxBarGroup>& P);
  explicit TdxBarGroup(TComponent* AOwner);
  ~TdxBarGroup() override;

  TdxBarManager* BarManager() const { return FBarManager; }
  int Count() const { return int(FItems.size()); }
  TComponent* Items(int Index) const { return Index >= 0 && Index < Count() ? FItems[size_t(Index)] : nullptr; }
  int IndexOf(TComponent* AComponent) const;
  // Nothing for null, a member, or a component that is neither an item nor a group; a group
  // that is this one or holds it at any depth raises "You cannot create recursive groups".
  void Add(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void MoveMember(int CurIndex, int NewIndex);
  // Whether AGroup is this group or a member group of it at any depth.
  bool Contains(const TdxBarGroup* AGroup) const;
  int Index() const;
  void SetIndex(int Value);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TdxBarItemVisible Visible() const { return FVisible; }
  void SetVisible(TdxBarItemVisible Value);

  // While read from a form text the group is a child of the manager it is read under.
  bool HasParent() const override { return FBarManager != nullptr || ComponentState().Contains(csReading); }
  TComponent* GetParentComponent() const override { return FBarManager; }
  void SetParentComponent(TComponent* Value) override;

protected:
  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  friend class TdxBarManager;
  // Applies Enabled (AEnabled) or Visible to every member, nested groups included.
  void ApplyToMembers(bool AEnabled);
  TdxBarManager* FBarManager = nullptr;
  bool FEnabled = true;
  std::vector<TComponent*> FItems;
  TdxBarItemVisible FVisible = ivAlways;
  std::unique_ptr<TStringList> FNames;
};

