#pragma once
// Item controls: the light view object (no window) of one shown link in one bar control. It
// answers the bar's questions about the item's state (caption, glyph, enabled, shortcut, hint),
// paints through the manager's painter and turns the bar's events into item actions. The bar
// control makes one per shown link through the item-class registry and frees it when the link
// goes or is hidden.

#include "platform/classes/Classes.h"
#include "platform/gdi/GdiScope.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarTypes.h"

class TBitmap;
class TCustomImageList;
class TdxBarWindowItem;
class TdxBarCustomCombo;

class TdxBarItemControl : public TObject {
  BX_CLASS(TdxBarItemControl, TObject)
public:
  // Made from the registry's class reference with the link.
  using TOwnerType = TdxBarItemLink;
  explicit TdxBarItemControl(TdxBarItemLink* ALink);
  ~TdxBarItemControl() override;

  TdxBarItemLink* Link() const { return FLink; }
  TCustomdxBarControl* Bar() const { return FBar; }
  TCustomdxBarControl* Parent() const { return FBar; }
  TdxBarItem* Item() const;
  TdxBarManager* BarManager() const;
  TdxBarItemControlPainterClass Painter() const;
  // Pixels a menu opened from this control rises above it (none unless the control sits in a menu).
  int SubMenuRaise() const;

  // The flags the bar's layout and menu mode keep.
  bool LineBreak = false;
  bool LineEnd = false;
  bool Active() const { return FActive; }
  // Set by the bar's layout on the last control of each row and of the window.
  bool EndsRow() const { return LineEnd; }

  virtual String GetCaption() const;
  virtual TBitmap* GetGlyph() const;
  virtual int GetImageIndex() const;
  virtual String GetHint() const;
  virtual TShortCut GetShortCut() const;
  virtual bool IsEnabled() const;
  virtual int GetWidth() const { return 0; }
  virtual int GetHeight() const { return 0; }
  // Whether the keyboard selection may rest on the control.
  virtual bool CanSelect() const { return true; }
  // Whether a shortcut or an accelerator may click the control directly (an accelerator that
  // is not unique, or a control that cannot, only selects it).
  virtual bool CanClickByAccel() const { return true; }
  virtual bool CanClick() const { return IsEnabled(); }
  // Whether choosing the control closes the open menus (a sub-menu or an editor keeps them).
  virtual bool CloseMenusOnClick() const { return true; }
  virtual bool MayListInQuickCustomization() const { return true; }
  // A control that hosts a window (edit, combo) and whether that window is being edited.
  virtual bool IsWindowControl() const { return false; }
  virtual bool IsEditing() const { return false; }
  // Runs the item's click (the keyboard's choice or a released mouse press).
  virtual void Click(bool AKeyboard);
  // A key the control takes itself while it is selected in menu mode (before the bar's own
  // handling; on a vertical toolbar the arrows come turned).
  virtual bool WantsKey(UINT AKey) const { return false; }
  virtual void KeyDown(UINT AKey) {}
  virtual void ControlActivate();
  virtual void ControlInactivate();
  // Repaints the control in its bar.
  virtual void Repaint();
  virtual void Paint(const TRect& ARect, int APaintType) {}
  // Controls that draw themselves (editors) instead of the bar's item drawing.
  virtual bool PaintsItself() const { return false; }
  virtual void PaintItem(HDC DC, const TdxBarItemControlPainter::TItemState& S) {}

  // Refreshes pushed by the item and the link.
  virtual void CaptionChanged() { Changed(); }
  virtual void EnabledChanged() { Repaint(); }
  virtual void GlyphChanged() { Repaint(); }
  virtual void ShortCutChanged() {}
  virtual void VisibleChanged() { Changed(); }
  virtual void WidthChanged() { Changed(); }
  virtual void PaintStyleChanged() { Changed(); }
  virtual void BeginGroupChanged() { Changed(); }
  // The bar lays itself out again.
  virtual void Changed();

protected:
  // The click in its order: a button in a menu sounds, the link is marked used, the menus
  // close, a check button then turns (AToggleDown) and the item runs, its handler seeing the
  // new state. The control, and the item, may go at any step; the later ones then stop.
  void RunClick(bool AToggleDown);

  TdxBarItemLink* FLink;
  TCustomdxBarControl* FBar;
  bool FActive = false;
};

class TdxBarButtonControl : public TdxBarItemControl {
  BX_CLASS(TdxBarButtonControl, TdxBarItemControl)
public:
  explicit TdxBarButtonControl(TdxBarItemLink* ALink) : TdxBarItemControl(ALink) {}
  // The drop-down menu of a bsDropDown button is open.
  bool DroppedDown = false;
  bool MousePressed = false;
  virtual void DownChanged() { Repaint(); }
  virtual void ButtonStyleChanged() { Changed(); }
  // A bsChecked button toggles Down before its item's click runs; a dropped-down button runs
  // nothing.
  void Click(bool AKeyboard) override;
  // The arrow part of a bsDropDown button at its right end: the manager's arrow width on a
  // toolbar, the menu's arrow column in a menu (0 for other buttons).
  bool IsDropDownStyle() const;
  int GetArrowWidth() const;
  bool IsOnArrow(const TPoint& AClientPoint) const;
  // VK_UP and VK_DOWN on a toolbar, VK_RIGHT in a menu open the drop-down of a bsDropDown
  // button, with its first entry selected.
  bool WantsKey(UINT AKey) const override;
  void KeyDown(UINT AKey) override;
  void ControlInactivate() override;
  // Opens the button's drop-down menu beside or below the button (nothing while it is open,
  // disabled, or without a menu).
  virtual void DropDown(bool AByMouse);
  void CloseUp();
  // The drop-down menu closed: CloseUp; a press on the arrow that closed it is swallowed
  // with its release, and the bar leaves menu mode unless a key closed the menu.
  void DropDownClosed();

private:
  // The drop-down closes because the button lost the selection: the bar stays in menu mode.
  bool FInactivating = false;
};

// Hosts one native window (an editor) inside the bar window, over the item's editor area. The
// window shows only while the link is edited; otherwise the painter draws the value there.
class TdxBarWinControl : public TdxBarItemControl {
  BX_CLASS(TdxBarWinControl, TdxBarItemControl)
public:
  // The window is made unless the toolbar is being dragged.
  explicit TdxBarWinControl(TdxBarItemLink* ALink);
  ~TdxBarWinControl() override;
  // The control that hosts a window (null for any other window).
  static TdxBarWinControl* FromWindow(HWND AWindow);

  TdxBarWindowItem* WindowItem() const;
  bool IsWindowControl() const override { return true; }
  bool IsEditing() const override { return FEditing; }
  bool CanClickByAccel() const override { return false; }
  bool CloseMenusOnClick() const override { return false; }
  bool Editing() const { return FEditing; }
  HWND Window() const { return FWindow; }
  bool ReadOnly() const;
  // The item area the last paint gave the editor (bar client coordinates).
  const TRect& WindowRect() const { return FWindowRect; }
  // Empty when disabled; WindowRect, with no width when the editor is hidden.
  TRect GetEditorRect() const;
  void SetWindowRect(const TRect& R);

  virtual void CreateWindow() {}
  virtual void DestroyWindow();
  // The whole text of the window (empty without one).
  virtual String GetWindowText() const;
  virtual void SetEditing(bool Value);
  virtual void SetWindowText(const String& S);
  // Every message of the hosted window passes here first.
  virtual void WndProc(TMessage& Message);

  void Click(bool AKeyboard) override;
  void ControlInactivate() override;
  void EnabledChanged() override;
  bool PaintsItself() const override { return true; }

protected:
  // Subclasses the window made by CreateWindow.
  void HookWindow();
  void DefaultHandler(TMessage& Message);
  void RemovePendingChars();
  TdxBarManager* Manager() const { return BarManager(); }
  bool FEditing = false;
  bool FSettingText = false;
  HWND FWindow = nullptr;
  int FAltKeyCount = 0;
  LONG_PTR FOldWindowProc = 0;
  HWND FPrevFocus = nullptr;
  TRect FWindowRect{};
};

class TdxBarEditControl : public TdxBarWinControl {
  BX_CLASS(TdxBarEditControl, TdxBarWinControl)
public:
  explicit TdxBarEditControl(TdxBarItemLink* ALink);
  TdxBarEdit* EditItem() const;
  void CreateWindow() override;
  void SetEditing(bool Value) override;
  void SetWindowText(const String& S) override;
  void WndProc(TMessage& Message) override;
  void Click(bool AKeyboard) override;
  void WidthChanged() override;
  // The caption shows beside the editor: always in menus, on toolbars with ShowCaption.
  bool ShowsCaption() const;
  int CaptionWidth() const;
  int GetHeight() const override;
  int GetMinWidth() const;
  int GetWidth() const override;
  bool IsDrawnSelected() const;
  void PaintItem(HDC DC, const TdxBarItemControlPainter::TItemState& S) override;

protected:
  // Draws caption and frame; answers the editor area.
  TRect PaintEditPart(HDC DC, const TdxBarItemControlPainter::TItemState& S);
  void PaintValue(HDC DC, const TdxBarItemControlPainter::TItemState& S, const TRect& R);
};

class TCustomdxBarComboControl : public TdxBarEditControl {
  BX_CLASS(TCustomdxBarComboControl, TdxBarEditControl)
public:
  explicit TCustomdxBarComboControl(TdxBarItemLink* ALink) : TdxBarEditControl(ALink) {}
  ~TCustomdxBarComboControl() override;
  TCustomdxBarCombo* ComboItem() const;
  bool DroppedDown() const { return FDroppedDown; }
  virtual void SetDroppedDown(bool Value);
  const TRect& ButtonRect() const { return FButtonRect; }
  void WndProc(TMessage& Message) override;
  void ControlInactivate() override;
  void EnabledChanged() override;
  void PaintItem(HDC DC, const TdxBarItemControlPainter::TItemState& S) override;

protected:
  TRect FButtonRect{};
  bool FPressWhileDropped = false;
  bool FDroppedDown = false;
};

class TdxBarComboControl : public TCustomdxBarComboControl {
  BX_CLASS(TdxBarComboControl, TCustomdxBarComboControl)
public:
  explicit TdxBarComboControl(TdxBarItemLink* ALink) : TCustomdxBarComboControl(ALink) {}
  TdxBarCustomCombo* Combo() const;
  // The string the editor shows while editing.
  int CurItemIndex() const { return FCurItemIndex; }
  // Shows a string in the editor (an invalid index: the item's Text).
  void SetCurItemIndex(int AIndex);
  // Records the current string without touching the editor (the typed text stays).
  void StoreCurItemIndex(int AIndex) { FCurItemIndex = AIndex; }
  void ShowIndex(int AIndex) { SetCurItemIndex(AIndex); }
  void SetEditing(bool Value) override;
  void WndProc(TMessage& Message) override;

private:
  int FCurItemIndex = -1;
};

// The drop-down list of a combo item: a borderless, owner-drawn, top-level list that follows the
// mouse like a menu and hands the chosen index back to the combo.
class TdxBarDropDownListBox : public TCustomListBox {
  BX_CLASS(TdxBarDropDownListBox, TCustomListBox)
public:
  explicit TdxBarDropDownListBox(TdxBarCustomCombo* ACombo);
  TdxBarCustomCombo* Combo() const { return FCombo; }
  // Set when the list opened with the mouse button still down: its release is not a choice.
  bool WaitForCapture = false;
  void Dispatch(TMessage& Message) override;
  // The list takes a copy of the font of the bar control that shows the clicked link (the
  // manager's font when there is none); ListFont is that copy, null before the first drop-down.
  void UseFontOf(TCustomdxBarControl* ABar);
  HFONT ListFont() const { return FFont.Get(); }

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
  void MeasureItem(int Index, int& Height) override;

private:
  void Choose();
  TdxBarCustomCombo* FCombo;
  TGdiObject<HFONT> FFont;
};

class TdxBarSubItemControl : public TdxBarButtonControl {
  BX_CLASS(TdxBarSubItemControl, TdxBarButtonControl)
public:
  explicit TdxBarSubItemControl(TdxBarItemLink* ALink) : TdxBarButtonControl(ALink) {}
  // The sub-menu is opened from the keyboard (its first entry is then selected).
  bool OpenedByKeyboard = false;
  bool OpenedByMouse = false;
  // Opens the sub-menu (the menu window is built by the sub-menu control).
  void DropDown(bool AByMouse) override;
  void Click(bool AKeyboard) override;
  bool CloseMenusOnClick() const override { return false; }
};

class TdxBarContainerItemControl : public TdxBarSubItemControl {
  BX_CLASS(TdxBarContainerItemControl, TdxBarSubItemControl)
public:
  explicit TdxBarContainerItemControl(TdxBarItemLink* ALink) : TdxBarSubItemControl(ALink) {}
};

// "Reset Toolbar" and "Customize..." in "Add or Remove Buttons": an empty check column at the
// left, then the button.
class TdxBarQuickCustExtButtonControl : public TdxBarButtonControl {
  BX_CLASS(TdxBarQuickCustExtButtonControl, TdxBarButtonControl)
public:
  explicit TdxBarQuickCustExtButtonControl(TdxBarItemLink* ALink) : TdxBarButtonControl(ALink) {}
  bool MayListInQuickCustomization() const override { return false; }
  bool PaintsItself() const override { return true; }
  void PaintItem(HDC DC, const TdxBarItemControlPainter::TItemState& S) override;
};

// A toolbar link in "Add or Remove Buttons": its caption, image and shortcut, with a check
// mark in the check column while the link is visible. A click toggles the link and leaves the
// menu open; an accelerator only selects it.
class TdxBarQuickCustItemControl : public TdxBarButtonControl {
  BX_CLASS(TdxBarQuickCustItemControl, TdxBarButtonControl)
public:
  explicit TdxBarQuickCustItemControl(TdxBarItemLink* ALink) : TdxBarButtonControl(ALink) {}
  bool MayListInQuickCustomization() const override { return false; }
  bool CanClickByAccel() const override { return false; }
  bool CloseMenusOnClick() const override { return false; }
  void Click(bool AKeyboard) override;
  String GetHint() const override;
  TShortCut GetShortCut() const override;
  bool PaintsItself() const override { return true; }
  void PaintItem(HDC DC, const TdxBarItemControlPainter::TItemState& S) override;
};

class TSystemMenuSubItemControl : public TdxBarSubItemControl {
  BX_CLASS(TSystemMenuSubItemControl, TdxBarSubItemControl)
public:
  explicit TSystemMenuSubItemControl(TdxBarItemLink* ALink) : TdxBarSubItemControl(ALink) {}
  bool MayListInQuickCustomization() const override { return false; }
  bool CanClick() const override;
};
