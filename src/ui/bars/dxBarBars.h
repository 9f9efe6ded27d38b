#pragma once
// Bars: each TdxBar of the manager's TdxBars is a toolbar or the main menu: its item links, its
// options, where it is docked (a form-edge site or a placed dock control) or where it floats,
// and its visibility. A visible bar owns a bar window made through its links; hiding the bar
// frees the window after the window wrote its last position back. TdxBars owns the four
// form-edge dock sites and runs the drag of a bar with the mouse, deciding where it docks.

#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Windows.h"
#include "ui/bars/dxBarTypes.h"

class TFont;
class TBitmap;

class TdxBar : public TCollectionItem {
  BX_CLASS(TdxBar, TCollectionItem)
public:
  static void PublishProperties(TPublisher<TdxBar>& P);
  explicit TdxBar(TCollection* Collection);
  ~TdxBar() override;
  void Assign(TPersistent* Source) override;

  TdxBars* Bars() const;
  TdxBarManager* BarManager() const;
  TdxBarManager* GetBarManager() const { return BarManager(); }
  // The bar window while the bar is visible, else null.
  TdxBarControl* Control() const;
  TdxBarControl* GetBarControl() const { return Control(); }
  TdxBarItemLinks* ItemLinks() const { return FItemLinks.get(); }
  void SetItemLinks(TdxBarItemLinks* Value);

  // ---- Published ----
  bool AllowClose() const { return FAllowClose; }
  void SetAllowClose(bool Value);
  bool AllowCustomizing() const { return FAllowCustomizing; }
  void SetAllowCustomizing(bool Value) { FAllowCustomizing = Value; }
  bool AllowQuickCustomizing() const { return FAllowQuickCustomizing; }
  void SetAllowQuickCustomizing(bool Value);
  bool AllowReset() const { return FAllowReset; }
  void SetAllowReset(bool Value) { FAllowReset = Value; }
  Byte AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(Byte Value);
  TBitmap* BackgroundBitmap() const { return FBackgroundBitmap.get(); }
  void SetBackgroundBitmap(TBitmap* Value);
  TdxBarBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TdxBarBorderStyle Value);
  const String& Caption() const { return FCaption; }
  // Refused (without a message) when another bar has this caption.
  void SetCaption(const String& Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TdxBarDockControl* DockControl() const { return FDockControl; }
  void SetDockControl(TdxBarDockControl* Value);
  TdxBarDockControl* DockedDockControl() const { return FDockedDockControl; }
  void SetDockedDockControl(TdxBarDockControl* Value);
  TdxBarDockingStyle DockedDockingStyle() const;
  void SetDockedDockingStyle(TdxBarDockingStyle Value);
  int DockedLeft() const { return FDockedLeft; }
  void SetDockedLeft(int Value);
  int DockedTop() const { return FDockedTop; }
  void SetDockedTop(int Value);
  TdxBarDockingStyle DockingStyle() const;
  void SetDockingStyle(TdxBarDockingStyle Value);
  int FloatLeft() const { return FFloatLeft; }
  void SetFloatLeft(int Value);
  int FloatTop() const { return FFloatTop; }
  void SetFloatTop(int Value);
  int FloatClientWidth() const { return FFloatClientWidth; }
  void SetFloatClientWidth(int Value);
  int FloatClientHeight() const { return FFloatClientHeight; }
  void SetFloatClientHeight(int Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value);
  bool Hidden() const { return FHidden; }
  void SetHidden(bool Value);
  bool IsMainMenu() const { return FIsMainMenu; }
  void SetIsMainMenu(bool Value);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);
  const String& Name() const { return FName; }
  void SetName(const String& Value) { FName = Value; }
  TdxBarDockingStyles NotDocking() const { return FNotDocking; }
  void SetNotDocking(TdxBarDockingStyles Value);
  bool OneOnRow() const { return FOneOnRow; }
  void SetOneOnRow(bool Value) { FOneOnRow = Value; }
  bool RotateWhenVertical() const { return FRotateWhenVertical; }
  void SetRotateWhenVertical(bool Value);
  int Row() const { return FRow; }
  void SetRow(int Value) { FRow = Value < 0 ? 0 : Value; }
  bool ShowMark() const { return FShowMark; }
  void SetShowMark(bool Value);
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool Value);
  bool UseOwnFont() const { return FUseOwnFont; }
  void SetUseOwnFont(bool Value);
  bool UseRecentItems() const { return FUseRecentItems; }
  void SetUseRecentItems(bool Value);
  bool UseRestSpace() const { return FUseRestSpace; }
  void SetUseRestSpace(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool WholeRow() const { return FWholeRow; }
  void SetWholeRow(bool Value);

  // ---- Operations ----
  // A form-edge site counts as none; the same side or another placed site writes DockControl,
  // else DockingStyle.
  void ChangeDockingState(TdxBarDockingStyle AStyle, TdxDockControl* ADockControl);
  void ApplyDocking(TdxBarDockingStyle AStyle, TdxDockControl* ADockControl) { ChangeDockingState(AStyle, ADockControl); }
  // The effective dock site: DockControl, else the form-edge site of DockingStyle (null floating).
  TdxDockControl* RealDockControl() const;
  // Takes back the designed links (everything with the manager's UseFullReset) from the owner
  // form's design copy; nothing without one or for a bar the design did not have.
  void Reset();
  // Asks "Are you sure you want to reset the changes made to the '<caption>' toolbar?" (OK,
  // Cancel) first; false when the bar cannot be reset or the answer was not OK.
  bool ResetWithConfirmation();
  // False when the bar's or the manager's NotDocking holds all five sides.
  bool CanMove() const;
  bool CanDock() const { return CanMove(); }
  bool CanClose() const;
  bool CanReset() const { return FLoaded && FAllowReset; }
  bool IsStatusBar() const;
  bool HasSizeGrip() const;
  bool ShowsSizeGrip() const { return HasSizeGrip(); }
  int GetNonClientWidth(TdxBarDockingStyle AStyle) const;
  int GetNonClientHeight(TdxBarDockingStyle AStyle) const;
  bool FindShortCut(TShortCut AShortCut);
  void SetUniqueName(const String& AText);
  void AddDetachingSubItem(TCustomdxBarSubItem* AItem);
  void RemoveDetachingSubItem(TCustomdxBarSubItem* AItem);
  // The repaint of the bar window is held back while set (the manager's lock, a reset).
  bool UpdateLocked() const { return FUpdateLocked; }
  void SetUpdateLocked(bool Value);
  bool HiddenAsEmpty() const { return FHiddenAsEmpty; }
  void SetHiddenAsEmpty(bool Value) { FHiddenAsEmpty = Value; }
  bool LoadedFromForm() const { return FLoaded; }
  // The manager's Loaded applies what the form resource held: DockControl, else DockingStyle,
  // then Visible.
  void MarkLoaded() { FLoaded = true; }
  void ApplyPendingState();
  // The font rebuilt from the manager (bars with UseOwnFont refresh their own).
  void ManagerFontChanged();
  HFONT RotatedFont() const { return FRotatedFont; }

private:
  friend class TdxBars;
  friend class TdxBarManager;
  void FontChanged(TObject* Sender);
  void BackgroundChanged(TObject* Sender);
  void BuildRotatedFont();
  void FreeRotatedFont();
  void ShowWindowOf();
  void HideWindowOf();
  void RebuildWindow();
  bool Loading() const;
  void LinksChanged();

  bool FAllowClose = true, FAllowCustomizing = true, FAllowQuickCustomizing = true, FAllowReset = true;
  Byte FAlphaBlendValue = 255;
  std::unique_ptr<TBitmap> FBackgroundBitmap;
  TdxBarBorderStyle FBorderStyle = bbsSingle;
  String FCaption;
  TColor FColor = clDefault;
  TdxBarDockControl* FDockControl = nullptr;
  TdxBarDockControl* FDockedDockControl = nullptr;
  TdxBarDockingStyle FDockedDockingStyle = dsTop;
  int FDockedLeft = 0, FDockedTop = 0;
  TdxBarDockingStyle FDockingStyle = dsNone;
  HFONT FRotatedFont = nullptr;
  int FFloatLeft = 0, FFloatTop = 0, FFloatClientWidth = 0, FFloatClientHeight = 0;
  std::unique_ptr<TFont> FFont;
  std::vector<TCustomdxBarSubItem*> FDetachingSubItems;
  bool FHidden = false;
  bool FFontChanging = false;
  bool FHiddenAsEmpty = false;
  bool FIsMainMenu = false;
  bool FLoaded = false;
  std::unique_ptr<TdxBarItemLinks> FItemLinks;
  TdxBarDockControl* FPendingDockControl = nullptr;
  TdxBarDockingStyle FPendingDockingStyle = dsNone;
  bool FPendingVisible = false;
  bool FHasPendingDockControl = false, FHasPendingDockingStyle = false, FHasPendingVisible = false;
  bool FUpdateLocked = false;
  String FName;
  TdxBarDockingStyles FNotDocking;
  bool FMultiLine = false, FOneOnRow = false, FRotateWhenVertical = true;
  int FRow = 0;
  bool FShowMark = true, FSizeGrip = true, FUseOwnFont = false, FUseRecentItems = true, FUseRestSpace = false;
  bool FVisible = false, FWholeRow = false;
  bool FDockingGuard = false;
};

class TdxBars : public TCollection {
  BX_CLASS(TdxBars, TCollection)
public:
  // Makes the four form-edge dock sites of the manager (parented to its owner form).
  explicit TdxBars(TdxBarManager* ABarManager);
  ~TdxBars() override;
  TdxBar* Items(int Index) const { return ItemsAs<TdxBar>(Index); }
  TdxBar* Add();
  TPersistent* GetOwner() const override;
  TdxBarManager* BarManager() const { return FBarManager; }

  // The form-edge site of a side (null for dsNone or once it is gone).
  TdxDockControl* DockControls(TdxBarDockingStyle AStyle) const;
  void ClearDockControl(TdxDockControl* ADockControl);
  int DockingZoneSize() const { return 23; }
  bool Restoring() const { return FRestoring; }
  void SetRestoring(bool Value) { FRestoring = Value; }
  bool Loading() const { return FLoading; }
  void SetLoading(bool Value) { FLoading = Value; }

  // ---- Dragging a bar with the mouse ----
  // Runs the drag loop of the window (only when its bar CanMove); Esc keeps the bar where it
  // is. A handler or message that frees the window, its bar or the manager ends the loop quietly.
  void DragBar(TdxBarControl* AWindow);
  void MoveBarTo(TdxBarControl* AWindow, TPoint APoint);
  TdxBarDockingStyle FindDockSite(TdxBar* ABar, TPoint APoint, TdxDockControl*& ADockControl);
  bool Dragging() const { return FDragging; }
  TdxBarControl* DraggedWindow() const { return FDraggedWindow; }
  void SetDraggedWindow(TdxBarControl* Value) { FDraggedWindow = Value; }
  TdxBarDockingStyle StartSide() const { return FStartSide; }
  const TPoint& GrabOffset() const { return FGrabOffset; }
  const TPoint& GripPoint() const { return FGripPoint; }
  bool TimerPass() const { return FTimerPass; }

protected:
  void Update(TCollectionItem* Item) override {}

private:
  friend class TdxBar;
  static void CALLBACK_DockingTimer(HWND, UINT, UINT_PTR, DWORD);
  void KillDockingTimer();

  TdxBarManager* FBarManager;
  TdxDockControl* FDockControls[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  bool FTimerPass = false;
  bool FRestoring = false;
  bool FLoading = false;
  bool FDragging = false;
  TdxBarControl* FDraggedWindow = nullptr;
  TdxBarDockingStyle FStartSide = dsNone;
  TPoint FGrabOffset{}, FGripPoint{};
  TPoint FLastPoint{};
};

// The lowest number from 1 upward that, appended to AText, gives a name no bar of the manager
// has (AText itself when free); case-sensitive.
String MakeUniqueBarName(TdxBarManager* ABarManager, const String& AText);
